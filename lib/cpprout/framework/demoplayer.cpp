#include "cpprout/framework/demoplayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/demoline.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/windowslots.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/loops.h"

namespace {

constexpr int32_t kDemoTimer = 96;

std::string firstword(const std::string& s) { return s.substr(0, s.find(' ')); }
bool beginswith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}
// The line's first word is exactly word ("#demofile", "#text", ...).
bool isplayerline(const std::string& s, const char* word) {
  const size_t n = std::strlen(word);
  return beginswith(s, word) && (s.size() == n || s[n] == ' ' || s[n] == '\t');
}

std::string basenameof(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// One playback: the files, the line buffers and where it stands.
class Player {
 public:
  explicit Player(CmdDemo& d) : demo(d) {}
  void run();

 private:
  bool openfile();      // false: the file counts as ended
  void closefile();
  bool endoffile();     // false: the playback ends
  bool nestedfile(const std::string& line);
  void hideplaybackdialog();
  void endplayback();

  // A file suspended by a "#demofile" line, with the names its lines resolve against.
  struct Suspended {
    std::FILE* file;
    std::string filename;
    std::string demodir;
    std::string shortname;
  };
  bool alreadyplaying(const std::string& full) const;
  void closesuspended();

  CmdDemo& demo;
  std::vector<Suspended> suspended;
  std::string startname;
  std::string shortname;
  std::string lookahead;
  std::string joined;
  int32_t pass = 0;
};

bool Player::openfile() {
  demo.waitstate = 1;
  if (const int32_t opened = opendemofile(demo.filename, 0); opened < 0) {
    if (opened == -2) {
      reportfilefailure(demo.filename, FileResult::notregular, 0);
      return false;
    }
    const std::string text = loadtext(63461) + "\n" + demo.filename;
    appendmessage(text.c_str());
    noterunfailure(text);
    return false;
  }
  demoversion = 0;
  char first[50];
  if (!std::fgets(first, sizeof first, demo.playfile)) {
    closefile();  // an empty file ends without a message
    return false;
  }
  if (std::strstr(first, "#demovers")) {
    const char* p = first;
    while (*p && *p != ' ' && *p != '\t') ++p;
    demoversion = static_cast<int32_t>(std::strtol(p, nullptr, 10));
  }
  if (!std::strchr(first, '\n')) {
    // The rest of an over-long first line is no journal line.
    int c;
    while ((c = std::fgetc(demo.playfile)) != EOF && c != '\n') {
    }
  }
  if (demoversion < 60) {
    // The box is shown even during playback.
    const JournalState state = journalstate;
    journalstate = JournalState::idle;
    warnid(63712);
    journalstate = state;
    noterunfailure(loadtext(63712) + ": " + demo.filename);
    closefile();
    return false;
  }
  char text[600];
  std::snprintf(text, sizeof text, "\nDemo-File: %s\n", shortname.c_str());
  appendmessage(text);
  if (shellhooks.keeponlylist) shellhooks.keeponlylist();
  lookahead.clear();
  return true;
}

void Player::closefile() {
  if (!demo.playfile) return;
  std::fclose(demo.playfile);
  demo.playfile = nullptr;
}

bool Player::endoffile() {
  closefile();
  if (demo.waitstate == 0 || demo.stoprequested) return false;
  if (!suspended.empty()) {
    // The suspended file goes on, and its names resolve against its own directory again.
    Suspended& s = suspended.back();
    demo.playfile = s.file;
    demo.filename = s.filename;
    demo.demodir = s.demodir;
    shortname = s.shortname;
    suspended.pop_back();
    lookahead.clear();
    return true;
  }
  ++pass;
  if (pass < demo.passes) {
    if (!openfile()) return endoffile();
    return true;
  }
  return false;
}

bool Player::nestedfile(const std::string& line) {
  if (static_cast<int32_t>(suspended.size()) >= kDemoNesting) {
    reportfailure(64902, line);
    return true;
  }
  // The second word names the file, relative to the directory of the playing file.
  std::string name = line.substr(std::strlen("#demofile"));
  const size_t b = name.find_first_not_of(" \t");
  if (b == std::string::npos) return true;
  name = decodejournalword(name.substr(b, name.find_first_of(" \t", b) - b));
  {
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && name.size() - dot <= 4)
      name.resize(dot);
    name += ".dem";
  }
  std::string full;
  if (name[0] == '/') {
    full = name;
  } else {
    std::string rest = name;
    if (beginswith(rest, kDemoRelative)) rest = rest.substr(std::strlen(kDemoRelative));
    while (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
    for (char& c : rest)
      if (c == '\\') c = '/';
    const size_t slash = demo.filename.find_last_of('/');
    full = (slash == std::string::npos ? std::string() : demo.filename.substr(0, slash + 1)) + rest;
  }
  if (platform::headless() && !demopauseanswer && alreadyplaying(full)) {
    // A demo that starts itself again loops until the user presses Stop; without a desktop
    // nobody can, so the playback ends here.
    reportfailure(64904, basenameof(full));
    return false;
  }
  suspended.push_back({demo.playfile, demo.filename, demo.demodir, shortname});
  shortname = basenameof(full);
  demo.playfile = nullptr;
  if (full == startname) {
    // A file that names itself starts again from its beginning.
    closesuspended();
  }
  demo.filename = full;
  if (!openfile()) return endoffile();
  return true;
}

bool Player::alreadyplaying(const std::string& full) const {
  std::error_code ec;
  auto same = [&](const std::string& a) {
    if (a == full) return true;
    return std::filesystem::equivalent(a, full, ec);
  };
  if (same(startname) || same(demo.filename)) return true;
  for (const Suspended& s : suspended)
    if (same(s.filename)) return true;
  return false;
}

void Player::closesuspended() {
  for (const Suspended& s : suspended) std::fclose(s.file);
  suspended.clear();
}

void Player::hideplaybackdialog() {
  if (!demo.playbackdialog) return;
  demo.playbackdialog->hide();
  demo.playbackdialog = nullptr;
}

void Player::endplayback() {
  // A VDAFS sheet the demo left open closes as a replayed closing line closes it: without
  // the save question. Left open, its state would refuse the user's next commands.
  if (vdafsactive && shellhooks.vdafsclose) shellhooks.vdafsclose();
  journalstate = JournalState::idle;
  msgid(63465);
  hidedemowindow();
  hideimagesequence();
  if (shellhooks.freeanimation) shellhooks.freeanimation();
  if (shellhooks.deletelistsprefix) shellhooks.deletelistsprefix("text");
  if (shellhooks.deletelistredraw) shellhooks.deletelistredraw("dlgbox_text");
  hideplaybackdialog();
  closefile();
  closesuspended();
  platform::killtimer(kDemoTimer);
}

void Player::run() {
  startname = demo.filename;
  shortname = basenameof(demo.filename);
  demo.finishrequest = 0;
  demo.stoprequested = 0;
  if (journalstate == JournalState::continuous) showdemowindow(0, 0);
  clearplayedmarks();
  if (demo.passes < 1) demo.passes = 1;
  pass = 0;
  bool playing = openfile() || endoffile();
  while (playing) {
    // The next line: a "#" line waiting in the look-ahead, or the next physical line.
    std::string line;
    if (!lookahead.empty() && lookahead[0] == '#') {
      if (demo.playbackdialog && !beginswith(lookahead, firstword(joined))) hideplaybackdialog();
      line = lookahead;
      lookahead.clear();
    } else {
      lookahead.clear();
      const DemoLineRead r = readdemoline(demo.playfile, line);
      if (r == DemoLineRead::end) {
        playing = endoffile();
        continue;
      }
      if (r == DemoLineRead::toolong) {
        reportfailure(64901, shortname);
        continue;
      }
    }
    if (line.size() < 2 || beginswith(line, "//")) continue;
    joined = line;
    if (isplayerline(line, "#demofile")) {
      playing = nestedfile(line);
      continue;
    }
    if (isplayerline(line, "#demovers")) continue;
    if (line[0] != '/') {
      for (;;) {
        const DemoLineRead r = readdemoline(demo.playfile, lookahead);
        if (r == DemoLineRead::end) {
          lookahead.clear();
          break;
        }
        if (r == DemoLineRead::toolong) {
          reportfailure(64901, shortname);
          lookahead.clear();
          continue;
        }
        if (beginswith(lookahead, "#") || beginswith(lookahead, "/") ||
            lookahead.find("_file") != std::string::npos)
          break;
        joined += " " + lookahead;
        lookahead.clear();
      }
    }
    if (isplayerline(joined, "#text")) {
      showtutorialtext(joined);
      continue;
    }
    const int32_t slot = findcommand(joined.c_str());
    if (slot < 0) continue;
    const CommandRecord& record = commandtable[slot];
    int32_t runtype = 1;
    if (demo.showdialogmode != 0) {
      runtype = (demo.everytime == 1 || !commandplayed(slot)) ? 2 : 1;
      if (record.has(kNoPlaybackDialog)) runtype = 1;
      if (demo.playbackdialog && !beginswith(lookahead, firstword(joined)) &&
          !beginswith(lookahead, "#ewahldlg"))
        hideplaybackdialog();
    }
    markplayed(slot);
    shellhooks.runcommand(record.code, runtype, joined.c_str());
    if (demo.stoprequested) break;

    if (journalstate == JournalState::stepping && !record.has(kNoPause)) {
      asknextimage(0, 0);
      if (demo.stoprequested) break;
      if (demo.waitstate == 0) {
        closefile();
        break;
      }
      if (demo.waitstate == 2) {
        journalstate = JournalState::continuous;
        if (demo.delay < 300) demo.delay = 300;
        showdemowindow(0, 0);
      }
    }
    if (journalstate == JournalState::continuous && demo.delay > 0) {
      demo.timerdone = 0;
      platform::starttimer(kDemoTimer, demo.delay, &demotimerproc);
      platform::modalloop(&demo.timerdone);
      if (demo.stoprequested) break;
    }
    if (demo.finishrequest == 1) {
      hidedemowindow();
      closefile();
      break;
    }
    if (demo.finishrequest == 2) {
      journalstate = demo.waitstate == 2 ? JournalState::continuous : JournalState::stepping;
      demo.finishrequest = 0;
    }
  }
  endplayback();
}

}  // namespace

bool readplayedline(std::string& line) {
  line.clear();
  if (!playing() || !democmd || !democmd->playfile) return false;
  return readdemoline(democmd->playfile, line) == DemoLineRead::line;
}

void CmdDemo::playdemo() {
  Player player(*this);
  player.run();
}

// --- Pause window (dialog 270) and control window (dialog 255) ----------------------------

ImageSequenceWindow::~ImageSequenceWindow() = default;
DemoControlWindow::~DemoControlWindow() = default;

void asknextimage(int32_t quiet, int32_t force) {
  if (!democmd) return;
  if (platform::headless()) {
    // Nobody can answer a window: the pause is counted and answered at once.
    ++demopausecount;
    democmd->waitstate = demopauseanswer ? demopauseanswer() : 1;
    if (democmd->waitstate == 2) democmd->finishrequest = 0;
    return;
  }
  if (quiet == 0 || force == 1) {
    ensurecommand(imagesequencewindow);
    showcommanddialog(imagesequencewindow->dialog, 270, *imagesequencewindow, 7);
  }
  democmd->waitstate = -1;
  platform::waitwhilenegative(&democmd->waitstate);
  if (democmd->waitstate < 0) democmd->waitstate = 0;  // the program is ending
}

void showdemowindow(int32_t quiet, int32_t force) {
  ensurecommand(democontrolwindow);
  createcommanddialog(democontrolwindow->dialog, 255, *democontrolwindow, 7);
  if ((quiet == 0 || force == 1) && democontrolwindow->dialog) democontrolwindow->dialog->show();
}

void shownextimage() {
  if (democmd) democmd->waitstate = 1;
}

void showautomatically() {
  if (!democmd) return;
  democmd->waitstate = 2;
  democmd->finishrequest = 0;
}

void stopimagesequence() {
  if (democmd) democmd->waitstate = 0;
  hideimagesequence();
}

void hideimagesequence() {
  if (!imagesequencewindow || !imagesequencewindow->dialog) return;
  imagesequencewindow->dialog->hide();
  rememberwindow(imagesequencewindow->dialog.get(), 7);
  if (vdafsactive && shellhooks.vdafsclose) shellhooks.vdafsclose();
}

void demofaster() {
  if (!democmd) return;
  democmd->delay -= 100;
  if (democmd->delay < 20) democmd->delay = 20;
  msgidf(63548, democmd->delay);
  democmd->timerdone = 1;
}

void demoslower() {
  if (!democmd) return;
  democmd->delay += 100;
  msgidf(63548, democmd->delay);
}

void demostepwise() {
  if (!democmd) return;
  democmd->timerdone = 1;
  democmd->waitstate = 1;
  democmd->finishrequest = 2;
  hidedemowindow();
}

void finishdemo() {
  if (!democmd) return;
  democmd->waitstate = 1;
  democmd->finishrequest = 1;
  democmd->timerdone = 1;
  hidedemowindow();
}

void hidedemowindow() {
  if (!democontrolwindow || !democontrolwindow->dialog) return;
  democontrolwindow->dialog->hide();
  rememberwindow(democontrolwindow->dialog.get(), 7);
  if (vdafsactive && shellhooks.vdafsclose) shellhooks.vdafsclose();
}

void demotimerproc() {
  platform::killtimer(kDemoTimer);
  if (democmd) democmd->timerdone = 1;
}

void showtutorialtext(const std::string& line) {
  const char* p = line.c_str() + std::strlen("#text");
  char* end = nullptr;
  const long language = std::strtol(p, &end, 10);
  if (end == p || language != languageflag) return;
  while (*end == ' ' || *end == '\t') ++end;
  char text[kDemoLineSize + 20];
  std::snprintf(text, sizeof text, "\nTutorial: %s", end);
  appendmessage(text);
}

void stopdemotimer() { platform::killtimer(kDemoTimer); }
