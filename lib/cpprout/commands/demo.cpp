#include "cpprout/commands/demo.h"

#include <string>

#include "cpprout/commands/demoplayer.h"
#include "cpprout/commands/startstate.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kDemoFilter = 8;  // "DemoFile (*.dem)"

}  // namespace

std::string withdemoextension(std::string name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && name.size() - dot <= 4)
    name.resize(dot);
  return name + ".dem";
}

Lifelong<DemoState> demostorage;

DemoState::DemoState() = default;
DemoState::~DemoState() = default;
DemoState& DemoState::operator=(DemoState&&) = default;

void resetcommandstate() {
  // Outside the state: the player's timer.
  stopdemotimer();
  demostate = DemoState{};
}

CmdDemo::CmdDemo() = default;
CmdDemo::~CmdDemo() = default;

CmdDemo& ensuredemocommand() {
  ensuredemosession();
  return *ensurecommand(democmd);
}

int32_t demo(const char* line, int32_t show) {
  currentdialogcommand = &ensuredemocommand();
  return democmd->run(line, show);
}

int32_t CmdDemo::run(const char* line, int32_t show) {
  // A playback cannot start another one from inside: the player's own lines handle nesting.
  if (line && playing()) {
    msgid(63566);
    noterunfailure(loadtext(63566));
    return 0;
  }
  if (!line || show) {
    showcommanddialog(dialog, 233, *this);
  }
  runmode = 0;
  setdefaults();
  if (!line) return 0;
  // The line is the file name; a journal line carries it as its first value.
  std::string name;
  if (line[0] == '#') {
    JournalRecord r(line);
    r.group(0).name(name);
    if (!r.read()) return 0;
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
  DemoSession& session = ensuredemosession();
  session.waitstate = 1;
  session.timerdone = 0;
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
  setcaptiontext(recordbutton, journalstate == JournalState::recording ? "Close" : "Open");
}

void CmdDemo::close() {
  if (runmode == 1) return;
  closecommanddialog(dialog.get(), 0, 1);
}

void CmdDemo::help() { showhelp(233); }

void CmdDemo::record() {
  if (journalstate == JournalState::recording) {
    endrecording();
    close();
    writecontrols();
    return;
  }
  // The file chosen gets the extension ".dem": an older file of that name is replaced only
  // with the user's leave (the dialog asked about another name).
  std::string name = recordask.choose(kDemoFilter, withdemoextension);
  if (name.empty() || !recordask.mayreplace(name)) return;
  if (opendemofile(name, 1) < 0) {
    const SafeFileWriter& recording = ensuredemosession().recording;
    reportfilefailure(recording.target().empty() ? name : recording.target(), FileResult::cannotwrite,
                      recording.error());
    close();
    return;
  }
  msgid(63462);
  journalstate = JournalState::recording;
  writecontrols();
  writeversionline();
  // A recording may start mid-session: its first lines set what its replay starts from.
  journalrecordingstart();
  close();
}

void CmdDemo::play() {
  if (journalstate == JournalState::recording) endrecording();
  if (runmode != 1) {
    readcontrols();
    char path[1024];
    if (filedialog(path, 0, kDemoFilter, sizeof path) == 0) return;
    filename = path;
  }
  journalstate = JournalState::stepping;
  showdialogmode = showdialogs ? (everytime ? 2 : 1) : 0;
  DemoSession& session = ensuredemosession();
  session.delay = dialogdelay;
  session.captions = captions;
  if (autopictures) journalstate = JournalState::continuous;
  passes = repetitions + 1;
  closerecording();
  close();
  playdemo();
  journalstate = JournalState::idle;
  writecontrols();
}
