#include "cpprout/commands/demoplayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cpprout/commands/demo.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/commandids.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/demoline.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/pausewindow.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/post/services.h"
#include "cpprout/vdafs/cmdvdafs.h"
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

// A line that made a structure without elements current and left the window without a
// picture (as a demo's first line does): a pause there would show an empty window under the
// demo's first caption, so step playback goes on to the line that shows something.
bool emptyswitch(int32_t code) {
  if (code != kChangestructCode || currentstruct == nullptr || currentstruct->elemcount > 0) return false;
  for (const DisplayListEntry& l : glnames)
    if (l.name[0] != '\0' && l.state == 0) return false;
  return true;
}

std::string basenameof(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// One playback: the files, the line buffers and where it stands.
class Player {
 public:
  explicit Player(CmdDemo& d) : demo(d), session(ensuredemosession()) {}
  void run();

 private:
  bool openfile();      // false: the file counts as ended
  void closefile();
  bool endoffile();     // false: the playback ends
  bool nestedfile(const std::string& line);
  void unknownline(const std::string& line) const;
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
  DemoSession& session;
  std::vector<Suspended> suspended;
  std::string startname;
  std::string shortname;
  std::string lookahead;
  bool lookaheadzero = false;  // the look-ahead line holds a zero byte
  std::string joined;
  int32_t pass = 0;
};

bool Player::openfile() {
  session.waitstate = 1;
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
  if (!std::fgets(first, sizeof first, session.playfile)) {
    closefile();  // an empty file ends without a message
    return false;
  }
  if (std::strstr(first, "#demovers")) {
    // The version is the word after the keyword; a word that is no number is version 0.
    const std::string_view rest(std::strstr(first, "#demovers") + std::strlen("#demovers"));
    const size_t b = rest.find_first_not_of(" \t");
    const std::string_view word = b == std::string_view::npos ? std::string_view() : rest.substr(b, rest.find_first_of(" \t\r\n", b) - b);
    int32_t version = 0;
    demoversion = scanint(word, version) == NumberScan::ok ? version : 0;
  }
  if (!std::strchr(first, '\n')) {
    // The rest of an over-long first line is no journal line.
    int c;
    while ((c = std::fgetc(session.playfile)) != EOF && c != '\n') {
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
  keeponlylist(nullptr);
  lookahead.clear();
  return true;
}

void Player::closefile() {
  if (!session.playfile) return;
  std::fclose(session.playfile);
  session.playfile = nullptr;
}

bool Player::endoffile() {
  closefile();
  if (session.waitstate == 0 || session.stoprequested) return false;
  if (!suspended.empty()) {
    // The suspended file goes on, and its names resolve against its own directory again.
    Suspended& s = suspended.back();
    session.playfile = s.file;
    demo.filename = s.filename;
    session.demodir = s.demodir;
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
  name = withdemoextension(decodejournalword(name.substr(b, name.find_first_of(" \t", b) - b)));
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
  suspended.push_back({session.playfile, demo.filename, session.demodir, shortname});
  shortname = basenameof(full);
  session.playfile = nullptr;
  if (full == startname) {
    // A file that names itself starts again from its beginning.
    closesuspended();
  }
  demo.filename = full;
  if (!openfile()) return endoffile();
  return true;
}

// A line that names no command is skipped as a failure of the run, said with the file, the
// keyword it holds and the line itself: a misspelt keyword never passes as success. A line
// that begins with a blank is a continuation whose journal line a comment ended: skipped
// without a word, as the file's form has it.
void Player::unknownline(const std::string& line) const {
  if (line[0] == ' ' || line[0] == '\t') return;
  constexpr size_t kShownChars = 200;
  std::string shown = line.substr(0, kShownChars);
  if (line.size() > kShownChars) shown += "...";
  char text[600];
  const size_t hash = line.find('#');
  if (hash == std::string::npos) {
    std::snprintf(text, sizeof text, loadtext(65051).c_str(), shortname.c_str(), shown.c_str());
  } else {
    const size_t end = line.find_first_of(" \t$", hash + 1);
    const std::string keyword = line.substr(hash + 1, std::min(end, hash + 1 + kShownChars) - hash - 1);
    std::snprintf(text, sizeof text, loadtext(65050).c_str(), shortname.c_str(), keyword.c_str(), shown.c_str());
  }
  appendmessage(text);
  noterunfailure(text);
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
  if (!session.playbackdialog) return;
  session.playbackdialog->hide();
  session.playbackdialog = nullptr;
}

void Player::endplayback() {
  // A VDAFS sheet the demo left open closes as a replayed closing line closes it: without
  // the save question. Left open, its state would refuse the user's next commands.
  if (vdafsactive) closevdafssheet();
  journalstate = JournalState::idle;
  msgid(63465);
  hidedemowindow();
  endimagesequence();
  freeanimation();
  deletelistsprefix("text", 1, 0);
  deletelistname("dlgbox_text", 1);
  hideplaybackdialog();
  closefile();
  closesuspended();
  platform::killtimer(kDemoTimer);
}

void Player::run() {
  startname = demo.filename;
  shortname = basenameof(demo.filename);
  session.finishrequest = 0;
  session.stoprequested = 0;
  if (journalstate == JournalState::continuous) showdemowindow(0, 0);
  clearplayedmarks();
  if (demo.passes < 1) demo.passes = 1;
  pass = 0;
  bool playing = openfile() || endoffile();
  while (playing) {
    // The next line: a "#" line waiting in the look-ahead, or the next physical line.
    std::string line;
    // A zero byte in the command's line or in one of its continuation lines refuses the
    // command: no value is read up to a zero byte and taken for the whole.
    bool zerobyte = false;
    if (!lookahead.empty() && lookahead[0] == '#') {
      if (session.playbackdialog && !beginswith(lookahead, firstword(joined))) hideplaybackdialog();
      line = lookahead;
      zerobyte = lookaheadzero;
      lookahead.clear();
    } else {
      lookahead.clear();
      const DemoLineRead r = readdemoline(session.playfile, line);
      if (r == DemoLineRead::end) {
        playing = endoffile();
        continue;
      }
      if (r == DemoLineRead::toolong) {
        reportfailure(64901, shortname);
        continue;
      }
      zerobyte = r == DemoLineRead::zerobyte;
    }
    lookaheadzero = false;
    if (line.size() < 2 || beginswith(line, "//")) continue;
    joined = line;
    if (isplayerline(line, "#demofile")) {
      playing = nestedfile(line);
      continue;
    }
    if (isplayerline(line, "#demovers")) continue;
    if (line[0] != '/') {
      for (;;) {
        const DemoLineRead r = readdemoline(session.playfile, lookahead);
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
            lookahead.find("_file") != std::string::npos) {
          lookaheadzero = r == DemoLineRead::zerobyte;
          break;
        }
        zerobyte = zerobyte || r == DemoLineRead::zerobyte;
        joined += " " + lookahead;
        lookahead.clear();
      }
    }
    if (zerobyte) {
      refusezerobyteline(shortname, joined);
      continue;
    }
    if (isplayerline(joined, "#text")) {
      showtutorialtext(joined);
      continue;
    }
    const int32_t slot = findcommand(joined.c_str());
    if (slot < 0) {
      unknownline(joined);
      continue;
    }
    const CommandRecord& record = commandtable[slot];
    int32_t runtype = 1;
    if (demo.showdialogmode != 0) {
      runtype = (demo.everytime == 1 || !commandplayed(slot)) ? 2 : 1;
      if (record.has(kNoPlaybackDialog)) runtype = 1;
      if (session.playbackdialog && !beginswith(lookahead, firstword(joined)) &&
          !beginswith(lookahead, "#ewahldlg"))
        hideplaybackdialog();
    }
    markplayed(slot);
    runcommand(record.code, runtype, joined.c_str());
    // What the main loop does after each command it dispatches: the playback keeps the
    // user-interface thread to itself, so without it the titles would still count the
    // elements the structure had before the demo.
    aftercommand();
    if (session.stoprequested) break;

    if (journalstate == JournalState::stepping && !record.has(kNoPause) && !emptyswitch(record.code)) {
      asknextimage(0, 0);
      if (session.stoprequested) break;
      if (session.waitstate == 0) {
        closefile();
        break;
      }
      if (session.waitstate == 2) {
        journalstate = JournalState::continuous;
        if (session.delay < 300) session.delay = 300;
        showdemowindow(0, 0);
      }
    }
    if (journalstate == JournalState::continuous && session.delay > 0) {
      session.timerdone = 0;
      platform::starttimer(kDemoTimer, session.delay, &demotimerproc);
      platform::modalloop(&session.timerdone);
      if (session.stoprequested) break;
    }
    if (session.finishrequest == 1) {
      hidedemowindow();
      closefile();
      break;
    }
    if (session.finishrequest == 2) {
      journalstate = session.waitstate == 2 ? JournalState::continuous : JournalState::stepping;
      session.finishrequest = 0;
    }
  }
  endplayback();
}

}  // namespace

void CmdDemo::playdemo() {
  Player player(*this);
  player.run();
}

// --- Control window (dialog 255) and the end of a pause ----------------------------------

DemoControlWindow::~DemoControlWindow() = default;

void showdemowindow(int32_t quiet, int32_t force) {
  ensurecommand(democontrolwindow);
  createcommanddialog(democontrolwindow->dialog, 255, *democontrolwindow, 7);
  if ((quiet == 0 || force == 1) && democontrolwindow->dialog) democontrolwindow->dialog->show();
}

void stopimagesequence() {
  if (demosession) demosession->waitstate = 0;
  endimagesequence();
}

void endimagesequence() {
  if (hideimagesequence() && vdafsactive) closevdafssheet();
}

void demofaster() {
  if (!demosession) return;
  demosession->delay -= 100;
  if (demosession->delay < 20) demosession->delay = 20;
  msgidf(63548, demosession->delay);
  demosession->timerdone = 1;
}

void demoslower() {
  if (!demosession) return;
  demosession->delay += 100;
  msgidf(63548, demosession->delay);
}

void demostepwise() {
  if (!demosession) return;
  demosession->timerdone = 1;
  demosession->waitstate = 1;
  demosession->finishrequest = 2;
  hidedemowindow();
}

void finishdemo() {
  if (!demosession) return;
  demosession->waitstate = 1;
  demosession->finishrequest = 1;
  demosession->timerdone = 1;
  hidedemowindow();
}

void hidedemowindow() {
  if (!democontrolwindow || !democontrolwindow->dialog) return;
  democontrolwindow->dialog->hide();
  rememberwindow(democontrolwindow->dialog.get(), 7);
  if (vdafsactive) closevdafssheet();
}

void demotimerproc() {
  platform::killtimer(kDemoTimer);
  if (demosession) demosession->timerdone = 1;
}

void showtutorialtext(const std::string& line) {
  // "#text <language> <text>": the language is the first word.
  const char* p = line.c_str() + std::strlen("#text");
  while (*p == ' ' || *p == '\t') ++p;
  const char* end = p;
  while (*end != '\0' && *end != ' ' && *end != '\t') ++end;
  int32_t language = 0;
  if (scanint(std::string_view(p, static_cast<size_t>(end - p)), language) != NumberScan::ok || language != languageflag) return;
  while (*end == ' ' || *end == '\t') ++end;
  char text[kDemoLineSize + 20];
  std::snprintf(text, sizeof text, "\nTutorial: %s", end);
  appendmessage(text);
}

void stopdemotimer() { platform::killtimer(kDemoTimer); }
