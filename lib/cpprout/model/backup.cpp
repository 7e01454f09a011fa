#include "cpprout/model/backup.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/loadsave.h"
#include "cpprout/model/structure.h"
#include "platform/dialogs.h"
#include "platform/loops.h"

CmdSicherung* sicherungcmd = nullptr;

namespace {
std::time_t systemclock() { return std::time(nullptr); }

// Longest interval whose milliseconds still fit the timer's int.
constexpr int32_t kMaxInterval = 35000;
constexpr int32_t kAllFilesFilter = 0;

void starttimer(CmdSicherung& c) {
  platform::starttimer(kBackupTimer, c.interval * 60000, [] { autosavetimer(); });
  c.timerid = platform::timerrunning(kBackupTimer) ? kBackupTimer : 0;
}

void stoptimer(CmdSicherung& c) {
  if (c.timerid != 0) platform::killtimer(c.timerid);
  c.timerid = 0;
}
}  // namespace

std::time_t (*backupclock)() = &systemclock;

class DlgSKopie {
 public:
  DlgSKopie() {
    platform::DialogCallbacks callbacks;
    callbacks.command = [](int32_t id) {
      if (!sicherungcmd) return;
      switch (id) {
        case 1: setautosave(); break;
        case 1763: sicherungcmd->choosefile(); break;
        case 1274: sicherungcmd->help(); break;
        case 2: sicherungcmd->close(); break;
        default: break;  // the radios are read on Apply
      }
    };
    callbacks.close = [] {
      if (sicherungcmd) sicherungcmd->close();
    };
    dlg = platform::Dialog::create(289, std::move(callbacks));
    if (!dlg || !sicherungcmd) return;
    sicherungcmd->basestatic = dlg->control(1152);
    sicherungcmd->intervaledit = dlg->control(1570);
    sicherungcmd->laststatic = dlg->control(1829);
    sicherungcmd->switchradios[0] = dlg->control(1017);
    sicherungcmd->switchradios[1] = dlg->control(1507);
  }
  platform::Dialog* dialog() const { return dlg.get(); }

 private:
  std::unique_ptr<platform::Dialog> dlg;
};

CmdSicherung::CmdSicherung() = default;
CmdSicherung::~CmdSicherung() = default;

int32_t sicherung(const char* line, int32_t show) {
  if (!sicherungcmd) sicherungcmd = new CmdSicherung;
  currentdialogcommand = sicherungcmd;
  return sicherungcmd->run(line, show);
}

void CmdSicherung::createsicherungdlg() {
  if (dialog) return;
  dialog = std::make_unique<DlgSKopie>();
  placewindow(dialog->dialog(), 1);
  setdefaults();
}

int32_t CmdSicherung::run(const char* line, int32_t show) {
  if (!line || show) {
    createsicherungdlg();
    if (dialog && dialog->dialog()) dialog->dialog()->show();
  }
  runmode = commandrunmode(line, show);
  // A line carries nothing for this command: it only shows the dialog.
  if (line) runmode = 0;
  return 0;
}

void CmdSicherung::setdefaults() {
  basename.clear();
  alternation = -1;
  interval = 10;
  switchon = 0;
  lastsaved.clear();
  writecontrols();
}

void CmdSicherung::readcontrols() {
  if (runmode != 0) return;
  interval = getctlint(intervaledit);
  switchon = getradioindex(switchradios, 2) == 1 ? 1 : 0;
}

void CmdSicherung::writecontrols() {
  setctltext(basestatic, "");
  showfilename(basename.c_str(), basestatic, 40);
  std::string shown = lastsaved;
  if (!shown.empty() && shown.back() == '\n') shown.pop_back();
  if (!shown.empty()) setctltext(laststatic, shown.c_str());
  setctlint(intervaledit, interval);
  setctlcheck(switchradios[0], switchon == 0 ? 1 : 0);
  setctlcheck(switchradios[1], switchon == 1 ? 1 : 0);
}

void CmdSicherung::choosefile() {
  if (runmode != 0) return;
  basename.clear();
  char path[1024];
  if (filedialog(path, 2, kAllFilesFilter, sizeof path) == 0) return;
  basename = path;
  writecontrols();
}

void CmdSicherung::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog ? dialog->dialog() : nullptr, 0, 1);
}

platform::Dialog* CmdSicherung::dialogwindow() const { return dialog ? dialog->dialog() : nullptr; }

void CmdSicherung::help() { showhelp(289); }

void setautosave() {
  CmdSicherung* c = sicherungcmd;
  if (!c || c->runmode != 0) return;
  c->readcontrols();
  if (c->switchon == 1) {
    if (c->basename.empty()) c->choosefile();
    if (c->basename.empty()) return;
    c->interval = std::clamp(c->interval, 5, kMaxInterval);
    setctlint(c->intervaledit, c->interval);
    stoptimer(*c);
    starttimer(*c);
    if (c->timerid == 0) msgtext("*** Function SetTimer fails");
  } else {
    stoptimer(*c);
  }
  c->close();
}

void autosavetimer() {
  CmdSicherung* c = sicherungcmd;
  if (!c) {
    platform::killtimer(kBackupTimer);
    return;
  }
  stoptimer(*c);
  if (c->interval <= 0) c->interval = 10;
  c->interval = std::min(c->interval, kMaxInterval);
  c->alternation = c->alternation + 1 >= 2 ? 0 : c->alternation + 1;
  const std::string name = c->basename + (c->alternation == 0 ? "_1" : "_2");
  msgidf(63573, name.c_str());
  // A backup is a copy beside the project files: what the user saved, and what not, stays
  // as it was, so that the exit still offers to save unsaved work.
  const int32_t macrosaved = macrostruct.saved, fesaved = festruct.saved;
  const int32_t divissaved = macrostruct.subdivsaved, modified = loadsmodified;
  saveallfiles(name.c_str());
  macrostruct.saved = macrosaved;
  festruct.saved = fesaved;
  macrostruct.subdivsaved = divissaved;
  loadsmodified = modified;
  c->lastsaved = backupdatetext(backupclock());
  c->writecontrols();
  starttimer(*c);
}

std::string backupdatetext(std::time_t t) {
  static const char* const days[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return std::string();
  char text[64];
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[std::clamp(tm.tm_wday, 0, 6)],
                months[std::clamp(tm.tm_mon, 0, 11)], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                1900 + tm.tm_year);
  return text;
}

void resetbackupcommand() {
  if (sicherungcmd) stoptimer(*sicherungcmd);
  if (currentdialogcommand == sicherungcmd) currentdialogcommand = nullptr;
  delete sicherungcmd;
  sicherungcmd = nullptr;
  backupclock = &systemclock;
}
