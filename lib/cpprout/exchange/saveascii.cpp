/*
 * Writes the elements of the current structure type to a pair of ASCII files, .efe and .efp.
 * Control enters through saveascii and reaches run, which either opens the dialog and returns, or
 * replays a journal line by reading its name and calling execute. Both paths share filename and
 * runmode: the dialog's handlers work only while runmode is 0, and execute takes whatever name
 * filename holds by then.
 */
#include "cpprout/exchange/saveascii.h"

#include "cpprout/exchange/asciipair.h"
#include "cpprout/exchange/failmessage.h"
#include "cpprout/exchange/leftoutreport.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/state.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kSaveasciiCode = 25;
constexpr int32_t kPathSize = 1024;
}  // namespace

int32_t saveascii(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(saveasciicmd);
  return saveasciicmd->run(line, show);
}

CmdSaveascii::CmdSaveascii() = default;
CmdSaveascii::~CmdSaveascii() = default;

void CmdSaveascii::createsaveasciidlg() { createcommanddialog(dialog, 168, *this); }

platform::Dialog* CmdSaveascii::dialogwindow() const { return dialog.get(); }

int32_t CmdSaveascii::run(const char* line, int32_t show) {
  if (!line || show) {
    createsaveasciidlg();
    if (dialog) dialog->show();
  }
  // Has to be set before all() and execute(): while it is nonzero, newfiletitle, all, selection
  // and close return at once, so a replay neither asks for a name nor changes the selection.
  runmode = commandrunmode(line, show);
  filename = currentfile;
  setctltext(titlestatic, "");
  showfilename(filename.c_str(), titlestatic, -35);
  if (!line) {
    all();
    return 0;
  }
  beginreplay("SchreibeAsSCII: Elementdaten in ein ASCII File schreiben",
              "WriteASCII: Write element data to an ASCII file", show, dialogwindow());
  JournalRecord r(line);
  std::string name;
  r.group(1).name(name);
  if (!r.read()) {
    // refused as it was read
  } else if (name.empty()) {
    // The current file's name, already in filename, does not stand in for a name the line lacks.
    refusenamelessline(line);
  } else {
    filename = name;
    if (show) showfilename(filename.c_str(), titlestatic, -35);
    execute();
  }
  // Called before runmode goes back to 0, so that it leaves the dialog alone in a run whose mode
  // is nonzero.
  close();
  runmode = 0;
  return 0;
}

void CmdSaveascii::execute() {
  if (filename.empty()) newfiletitle();
  if (filename.empty()) return;
  // Both files of the pair replace older files only with the user's leave (the project's
  // title, which the dialog starts with, was never asked about); declined, nothing is written
  // and no line journalled.
  for (const char* extension : {".efe", ".efp"})
    if (!saveask.mayreplace(withextension(filename, extension))) return;
  std::string written, failed;
  ElementKinds leftout;
  const FileResult result = ascii_write(filename, currenttype(), written, failed, leftout);
  if (result == FileResult::empty) {
    failmessage(65105);
    return;
  }
  if (result == FileResult::refused) {
    StructureContainer& s = structbytype(currenttype() == 1 ? 1 : 2);
    int32_t selected = 0;
    // Elements count from 1, so entry 0 of elemselect is passed over; only values above 0 count as
    // selected.
    for (int32_t e = 1; e <= s.elemcount; ++e) selected += s.elemselect[static_cast<size_t>(e)] > 0 ? 1 : 0;
    refuseleftout("ASCII", leftout, selected, s);
    return;
  }
  if (result != FileResult::ok) {
    reportfilefailure(failed, result, lastfileerror);
    return;
  }
  // The journal line below records the name ascii_write reports, not the one asked for.
  filename = written;
  msgid(63580);
  close();
  if (journalstate == JournalState::recording) writejournalline(kSaveasciiCode, JournalFields("_1 ").name(filename));
}

void CmdSaveascii::newfiletitle() {
  if (runmode != 0) return;
  const std::string path = saveask.choose(3, nullptr);
  // A path of 1024 characters or more is treated like a cancelled choice: filename stays as it
  // was, and execute gives up if that is empty.
  if (path.empty() || path.size() >= static_cast<size_t>(kPathSize)) {
    msgid(63279);
    return;
  }
  filename = path;
  setctltext(titlestatic, "");
  showfilename(filename.c_str(), titlestatic, -35);
}

void CmdSaveascii::all() {
  if (runmode != 0) return;
  writectlint(countstatic, selectall(currenttype()));
}

void CmdSaveascii::selection() {
  if (runmode != 0) return;
  writectlint(countstatic, askselection(dialog.get(), currenttype()));
  currentdialogcommand = this;
}

void CmdSaveascii::help() { showhelp(168); }

void CmdSaveascii::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), 0, 1);
}
