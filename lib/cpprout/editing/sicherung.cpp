#include "cpprout/editing/sicherung.h"

#include <algorithm>

#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/loads/services.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kAllFilesFilter = 0;

void starttimer(CmdSicherung& c) { c.timerid = startbackuptimer(c.interval, &autosavetimer); }

// Writes all project data under name (message 63573 names it). The command's own work: the
// save of all files asks and warns as the save command does (a file it cannot write).
void writebackup(const std::string& name) {
  msgidf(63573, name.c_str());
  // A backup is a copy beside the project files: what the user saved, and what not, stays
  // as it was (saveallfiles notes no file for it), so that the exit still offers to save
  // unsaved work.
  saveallfiles(name.c_str());
}
}  // namespace

CmdSicherung::CmdSicherung() = default;
// The backups stop with their command: a timer left running would write them on.
CmdSicherung::~CmdSicherung() { stopbackuptimer(timerid); }

int32_t sicherung(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(sicherungcmd);
  return sicherungcmd->run(line, show);
}

void CmdSicherung::createsicherungdlg() {
  if (dialog) return;
  createcommanddialog(dialog, 289, *this);
  setdefaults();
}

int32_t CmdSicherung::run(const char* line, int32_t show) {
  if (!line || show) {
    createsicherungdlg();
    if (dialog) dialog->show();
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
  closecommanddialog(dialog.get(), 0, 1);
}

platform::Dialog* CmdSicherung::dialogwindow() const { return dialog.get(); }

void CmdSicherung::help() { showhelp(289); }

void setautosave() {
  CmdSicherung* c = sicherungcmd.get();
  if (!c || c->runmode != 0) return;
  c->readcontrols();
  if (c->switchon == 1) {
    if (c->basename.empty()) c->choosefile();
    if (c->basename.empty()) return;
    // The backups write over their own two sets again and again; files of those names that
    // this run's backups did not write are replaced only with the user's leave, asked when
    // the backups are switched on. Declined: the file is kept and the backups stay off.
    if (c->basename != c->leavebase) {
      for (int32_t set = 0; set < 2; ++set)
        for (int32_t kind = 1; kind <= 4; ++kind) {
          const std::string name = structfilename(backupname(c->basename, set).c_str(), kind, 0);
          if (!replaceconfirmed(name)) {
            msgidf(66166, name.c_str());
            return;
          }
        }
      c->leavebase = c->basename;
    }
    c->interval = std::clamp(c->interval, 5, kMaxBackupInterval);
    setctlint(c->intervaledit, c->interval);
    stopbackuptimer(c->timerid);
    starttimer(*c);
    if (c->timerid == 0) msgtext("*** Function SetTimer fails");
  } else {
    stopbackuptimer(c->timerid);
  }
  c->close();
}

void autosavetimer() {
  CmdSicherung* c = sicherungcmd.get();
  if (!c) {
    int32_t orphan = kBackupTimer;
    stopbackuptimer(orphan);
    return;
  }
  stopbackuptimer(c->timerid);
  if (c->interval <= 0) c->interval = 10;
  c->interval = std::min(c->interval, kMaxBackupInterval);
  c->alternation = nextbackupset(c->alternation);
  writebackup(backupname(c->basename, c->alternation));
  c->lastsaved = backupdatetext(backupclock());
  c->writecontrols();
  starttimer(*c);
}

void resetbackupcommand() { sicherungcmd.reset(); }
