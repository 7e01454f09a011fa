#include "cpprout/framework/journal.h"

#include <cstring>
#include <filesystem>

#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/demoplayer.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/windowslots.h"
#include "platform/dialogs.h"
#include "platform/loops.h"

// The dialog class of template 233: binds the controls and buttons to democmd.
class DlgDemo {
 public:
  DlgDemo() {
    platform::DialogCallbacks callbacks;
    callbacks.command = [](int32_t id) {
      if (!democmd) return;
      switch (id) {
        case 1595: democmd->play(); break;
        case 1017: democmd->record(); break;
        case 1274: democmd->help(); break;
        case 2: democmd->close(); break;
        default: break;
      }
    };
    callbacks.close = [] {
      if (democmd) democmd->close();
    };
    dlg = platform::Dialog::create(233, std::move(callbacks));
    bind();
  }
  platform::Dialog* dialog() const { return dlg.get(); }

 private:
  void bind() {
    if (!democmd || !dlg) return;
    democmd->captionsbox = dlg->control(1638);
    democmd->showdialogsbox = dlg->control(1600);
    democmd->everytimebox = dlg->control(1649);
    democmd->autopicturebox = dlg->control(1610);
    democmd->delayedit = dlg->control(1570);
    democmd->repetitionsedit = dlg->control(1611);
    democmd->playbutton = dlg->control(1595);
    democmd->recordbutton = dlg->control(1017);
  }
  std::unique_ptr<platform::Dialog> dlg;
};

namespace {

constexpr int32_t kDemoFilter = 8;  // "DemoFile (*.dem)"

// Cuts an extension of at most four characters counting its point (a point in a directory
// name does not count) and appends ".dem".
std::string withdemoextension(std::string name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && name.size() - dot <= 4)
    name.resize(dot);
  return name + ".dem";
}

bool wordboundary(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

CmdDemo::CmdDemo() = default;

CmdDemo::~CmdDemo() {
  if (playfile) std::fclose(playfile);
  if (recordfile) std::fclose(recordfile);
}

int32_t demo(const char* line, int32_t show) {
  if (!democmd) democmd = new CmdDemo;
  currentdialogcommand = democmd;
  return democmd->run(line, show);
}

void CmdDemo::createdemodlg() {
  if (dialog) return;
  dialog = std::make_unique<DlgDemo>();
  placewindow(dialog->dialog(), 1);
}

int32_t CmdDemo::run(const char* line, int32_t show) {
  // A playback cannot start another one from inside: the player's own lines handle nesting.
  if (line && journalstate > 1) {
    msgid(63566);
    return 0;
  }
  if (!line || show) {
    createdemodlg();
    if (dialog && dialog->dialog()) dialog->dialog()->show();
  }
  runmode = 0;
  setdefaults();
  if (!line) return 0;
  // The line is the file name; a journal line carries it as its first value.
  std::string name;
  if (line[0] == '#') {
    const char* p = line;
    while (!wordboundary(*p)) ++p;
    name = readjournalname(p);
  } else {
    name = line;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  }
  if (name.empty()) return 0;
  filename = name;
  runmode = 1;
  appendmessage(("Demofile:  " + filename).c_str());
  play();
  runmode = 0;
  return 0;
}

void CmdDemo::setdefaults() {
  showdialogs = 0;
  dialogdelay = 250;
  autopictures = 0;
  repetitions = 0;
  everytime = 0;
  captions = 0;
  waitstate = 1;
  timerdone = 0;
  writecontrols();
}

void CmdDemo::readcontrols() {
  if (runmode == 1) return;
  captions = getctlcheck(captionsbox);
  showdialogs = getctlcheck(showdialogsbox);
  everytime = getctlcheck(everytimebox);
  autopictures = getctlcheck(autopicturebox);
  dialogdelay = getctlint(delayedit);
  repetitions = getctlint(repetitionsedit);
}

void CmdDemo::writecontrols() {
  if (runmode == 1) return;
  setctlcheck(captionsbox, captions);
  setctlcheck(showdialogsbox, showdialogs);
  setctlcheck(everytimebox, everytime);
  setctlcheck(autopicturebox, autopictures);
  setctlint(delayedit, dialogdelay);
  setctlint(repetitionsedit, repetitions);
  setcaptiontext(recordbutton, journalstate == 1 ? "Close" : "Open");
}

void CmdDemo::close() {
  if (runmode == 1) return;
  closecommanddialog(dialog ? dialog->dialog() : nullptr, 0, 1);
}

void CmdDemo::help() { showhelp(233); }

void CmdDemo::record() {
  if (journalstate == 1) {
    if (recordfile) std::fclose(recordfile);
    recordfile = nullptr;
    journalstate = 0;
    close();
    writecontrols();
    return;
  }
  char path[1024];
  if (filedialog(path, 1, kDemoFilter, sizeof path) == 0) return;
  std::string name = withdemoextension(path);
  if (opendemofile(name, 1) < 0) {
    msgid(63461);
    close();
    return;
  }
  msgid(63462);
  journalstate = 1;
  writecontrols();
  journalwrite("#demovers 60\n");
  close();
}

void CmdDemo::play() {
  if (journalstate == 1) {
    if (recordfile) std::fclose(recordfile);
    recordfile = nullptr;
    journalstate = 0;
  }
  if (runmode != 1) {
    readcontrols();
    char path[1024];
    if (filedialog(path, 0, kDemoFilter, sizeof path) == 0) return;
    filename = path;
  }
  journalstate = 2;
  showdialogmode = showdialogs ? (everytime ? 2 : 1) : 0;
  delay = dialogdelay;
  if (autopictures) journalstate = 3;
  passes = repetitions + 1;
  if (recordfile) {
    std::fclose(recordfile);
    recordfile = nullptr;
  }
  close();
  playdemo();
  journalstate = 0;
  writecontrols();
}

void CmdDemo::journalwrite(const char* text) {
  if (!recordfile || !text) return;
  std::fprintf(recordfile, "%s", text);
  std::fflush(recordfile);
}

int32_t opendemofile(std::string& name, int32_t forwrite) {
  if (!democmd) democmd = new CmdDemo;
  std::FILE*& handle = forwrite ? democmd->recordfile : democmd->playfile;
  if (handle) {
    std::fclose(handle);
    handle = nullptr;
  }
  if (name.find(".dem") == std::string::npos) {
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    name += ".dem";
  }
  handle = std::fopen(name.c_str(), forwrite ? "w" : "r");
  if (!handle) return -1;
  longdemodir(name);
  return 1;
}

void longdemodir(const std::string& name) {
  if (!democmd) democmd = new CmdDemo;
  const size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) {
    std::error_code ec;
    democmd->demodir = std::filesystem::current_path(ec).string();
  } else {
    democmd->demodir = name.substr(0, slash);
  }
}

void relativepath(std::string& name) {
  if (!democmd || democmd->demodir.empty()) return;
  const std::string& dir = democmd->demodir;
  // Only a whole directory counts: /work/demo must not match /work/demo2/x.
  if (name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0 && name[dir.size()] == '/')
    name = kDemoRelative + name.substr(dir.size() + 1);
}

void absolutepath(std::string& name) {
  if (!democmd || democmd->demodir.empty()) return;
  const std::string marker = kDemoRelative;
  std::string rest;
  if (name.compare(0, marker.size(), marker) == 0) {
    rest = name.substr(marker.size());
  } else if (!name.empty() && name[0] == '\\') {
    rest = name.substr(1);
    for (char& c : rest)
      if (c == '\\') c = '/';
  } else {
    return;
  }
  name = democmd->demodir + "/" + rest;
}

void showcaption(const char* german, const char* english) {
  if (journalstate < 2 || !democmd || democmd->captions != 1) return;
  const char* text = languageflag == 1 ? english : german;
  if (!text || std::strlen(text) <= 1) return;
  if (shellhooks.showcaptiontext) shellhooks.showcaptiontext(text);
}

void writejournalline(int32_t code, const std::string& fields) {
  if (journalstate != 1 || !democmd) return;
  const char* keyword = commandname(code);
  if (!keyword) return;
  const std::string line = std::string("#") + keyword + " " + fields + "\n";
  democmd->journalwrite(line.c_str());
}

std::string journalname(const std::string& name) {
  std::string word = name;
  relativepath(word);
  for (char& c : word)
    if (c == ' ') c = '&';
  return word;
}

const char* journalgroup(const char* line, int32_t n) {
  if (!line || n < 1 || n > 9) return nullptr;
  const char tag[3] = {'_', static_cast<char>('0' + n), '\0'};
  for (const char* p = std::strstr(line, tag); p; p = std::strstr(p + 1, tag)) {
    const bool starts = p == line || p[-1] == ' ' || p[-1] == '\t';
    if (starts && wordboundary(p[2])) return p + 2;
  }
  return nullptr;
}

char journalaction(const char* line) {
  if (!line) return 0;
  for (const char* p = std::strchr(line, '$'); p; p = std::strchr(p + 1, '$')) {
    const bool starts = p == line || p[-1] == ' ' || p[-1] == '\t';
    if (starts && p[1] && !wordboundary(p[1]) && wordboundary(p[2])) return p[1];
  }
  return 0;
}

std::string readjournalname(const char* text) {
  if (!text) return {};
  while (*text == ' ' || *text == '\t') ++text;
  const char* end = text;
  while (!wordboundary(*end)) ++end;
  std::string word(text, end);
  if (word.empty() || word[0] == '_') return {};
  for (char& c : word)
    if (c == '&') c = ' ';
  absolutepath(word);
  return word;
}

void stopdemoplayback() {
  if (journalstate < 2) return;
  if (democmd) {
    democmd->stoprequested = 1;
    democmd->waitstate = 0;
    democmd->finishrequest = 1;
    democmd->timerdone = 1;
  }
  journalstate = 0;
  platform::wake();
}

void resetdemorecorder() {
  resetplayerwindows();
  delete democmd;
  democmd = nullptr;
}
