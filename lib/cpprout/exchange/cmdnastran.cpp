#include "cpprout/exchange/cmdnastran.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/projectdata.h"
#include "cpprout/exchange/assigncheck.h"
#include "cpprout/exchange/leftoutreport.h"
#include "cpprout/exchange/nastranread.h"
#include "cpprout/exchange/nastranwrite.h"
#include "cpprout/exchange/patranread.h"
#include "cpprout/exchange/patranwrite.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/transfer.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/graphics/services.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/loads/services.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/post/services.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kNastranCode = 71;
constexpr int32_t kPatranCode = 64;
constexpr int32_t kUnsavedQuestion = 65701;
constexpr int32_t kInterfaceTitle = 65702;

bool nastranactive() { return nastranmode == 1; }
const char* defaultextension() { return nastranactive() ? ".dat" : ".pat"; }

int32_t runnastran(int32_t code, const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(nastrancmd);
  nastranmode = code == kNastranCode ? 1 : 0;
  nastrancmd->code = code;
  return nastrancmd->run(line, show);
}

// Wrong assignments found by "Check assignments": what the check found (its own messages
// said it too) and where each is mended.
void reportassignmentfaults(const AssignmentFaults& f) {
  std::string text = loadtext(66215);
  char line[200];
  if (!f.wrongmech.empty()) {
    std::snprintf(line, sizeof line, loadtext(66216).c_str(), static_cast<int32_t>(f.wrongmech.count()));
    text += "\r\n" + std::string(line);
    appendelementkinds(text, f.wrongmech);
  }
  if (f.property > 0) {
    std::snprintf(line, sizeof line, loadtext(66218).c_str(), f.property);
    text += "\r\n" + std::string(line);
  }
  if (f.section > 0) {
    std::snprintf(line, sizeof line, loadtext(66219).c_str(), f.section);
    text += "\r\n" + std::string(line);
  }
  if (!f.materials.empty()) {
    std::string ids;
    for (int32_t m : f.materials) ids += "  " + std::to_string(m);
    text += "\r\n" + loadtext(66220) + ids;
  }
  appendkindmends(text, f.wrongmech);
  text += "\r\n" + loadtext(66221);
  msgtext(text.c_str());
  noterunfailure(text);
}

}  // namespace

void reporttransferloads(const TransferLoadReport& r) {
  if (r.systemsdiffer) warnid(63586);
  if (r.result == FileResult::damaged || r.result == FileResult::toolarge) {
    // A damaged load file is said, so that no deck goes out silently without its loads.
    msgid(63410);
    return;
  }
  warnrefusedfile(4, r.result);
  if (r.result != FileResult::ok) return;
  char text[200];
  if (r.missingnodes > 0) {
    std::snprintf(text, sizeof text, loadtext(63641).c_str(), r.missingnodes);
    warntext(text);
  }
  if (r.missingelems > 0) {
    std::snprintf(text, sizeof text, loadtext(63640).c_str(), r.missingelems);
    warntext(text);
  }
}

bool projecttransferrecord(TransferRecord& rec, int32_t transform, bool compact) {
  const FileResult read = getdata_structure(currentfile.c_str(), rec, transform, compact);
  warnrefusedfile(2, read);
  if (read != FileResult::ok) {
    freetransferrecord(rec);
    reportfailure(63239, withextension(currentfile, ".fes"));
    // The file is written from the saved project: say how to get one.
    if (read == FileResult::cannotopen) msgid(64986);
    return false;
  }
  reporttransferloads(rec.loadreport);
  return true;
}

int32_t nastran(const char* line, int32_t show) { return runnastran(kNastranCode, line, show); }
int32_t patran(const char* line, int32_t show) { return runnastran(kPatranCode, line, show); }

int32_t checknastran(const char* /*line*/, int32_t /*show*/) { return checkstructassignments(); }

CmdNastran::CmdNastran() = default;
CmdNastran::~CmdNastran() = default;

void CmdNastran::createnastrandlg() { createcommanddialog(dialog, 300, *this); }

platform::Dialog* CmdNastran::dialogwindow() const { return dialog.get(); }

int32_t CmdNastran::run(const char* line, int32_t show) {
  if (!line || show) {
    createnastrandlg();
    if (dialog) dialog->show();
  }
  runmode = commandrunmode(line, show);
  fill();
  if (!line) return 0;
  beginreplay("SchreibeNastran: NASTRAN Datei erstellen", "WriteNASTRAN: Write data to NASTRAN file",
              show, dialogwindow());
  JournalRecord r(line);
  std::string name;
  // Lines written before the last two options travelled hold three options: the other two
  // keep their values.
  int32_t v[5] = {geometry, separate, spc1, global, check};
  if (r.action() != 'r') r.group(1).values(v[0], v[1], v[2], v[3], v[4]).orfirst(3).field("write options");
  r.group(2).name(name);
  if (!r.read()) {
    // refused as it was read: nothing is written
  } else if (r.action() == 'r') {
    if (name.empty()) {
      reportfailure(63279, "");
    } else {
      outname = name;
      read();
    }
  } else {
    geometry = v[0] != 0;
    separate = v[1] != 0;
    spc1 = v[2] != 0;
    global = v[3] != 0;
    check = v[4] != 0;
    if (name.empty()) {
      reportfailure(63279, "");
    } else {
      outname = name;
      write();
    }
  }
  close();
  runmode = 0;
  return 0;
}

void CmdNastran::fill() {
  if (runmode != 0) return;
  enablectl(writebutton, 1);
  if (!currentfile.empty()) outname = currentfile;
  extension = defaultextension();
  setctltext(extedit, extension.c_str());
  if (dialog) {
    const char* caption = nastranactive() ? (languageflag == 0 ? "NASTRAN Datei erstellen" : "Write NASTRAN file")
                                          : (languageflag == 0 ? "PATRAN Datei erstellen" : "Write PATRAN file");
    setcaptiontext(dialog.get(), caption);
  }
  setctlcheck(geometrycheck, geometry);
  setctlcheck(separatecheck, separate);
  setctlcheck(spc1check, spc1);
  setctlcheck(globalcheck, global);
  setctlcheck(checkcheck, check);
  composename();
}

void CmdNastran::composename() {
  if (outname.empty()) {
    setctltext(filestatic, "");
    return;
  }
  if (extension.empty()) {
    extension = defaultextension();
    setctltext(extedit, extension.c_str());
  }
  const std::string ext = extension[0] == '.' ? extension : "." + extension;
  outname = withextension(outname, ext.c_str());
  setctltext(filestatic, "");
  showfilename(outname.c_str(), filestatic, -35);
}

void CmdNastran::readcontrols() {
  if (runmode != 0) return;
  char buf[16];
  getctltext(extedit, buf, 10);
  extension = buf;
  geometry = getctlcheck(geometrycheck) ? 1 : 0;
  separate = getctlcheck(separatecheck) ? 1 : 0;
  spc1 = getctlcheck(spc1check) ? 1 : 0;
  global = getctlcheck(globalcheck) ? 1 : 0;
  check = getctlcheck(checkcheck) ? 1 : 0;
  composename();
}

void CmdNastran::newfiletitle() {
  if (runmode != 0) return;
  // The name of a file to read or to write: a new name may be typed (writing asks before it
  // replaces a file). The dialog says which file it asks for, and offers the format's files
  // first.
  msgidf(kInterfaceTitle, nastranactive() ? "NASTRAN" : "PATRAN");
  const platform::FileFilters filters = {
      {nastranactive() ? "NASTRAN bulk data (*.dat)" : "PATRAN neutral file (*.pat)", nastranactive() ? "*.dat" : "*.pat"},
      {"All Files (*.*)", "*.*"}};
  std::string path;
  if (!platform::filedialog(platform::FileDialogMode::save, filters, path) || path.empty()) {
    msgid(63279);
    return;
  }
  outname = path;
  composename();
}

void CmdNastran::write() {
  // Demo projects are not written over while a demo plays on by itself.
  if (journalstate == JournalState::continuous && currentfile.find("demo") != std::string::npos) return;
  readcontrols();
  geometryonly = geometry;
  const int32_t running = code;
  if (!currentstruct || currentstruct->elemcount <= 0) {
    msgid(63305);
    noterunfailure("No elements to write");
    return;
  }
  // The file is made from the project's files: data in memory that differs from them is
  // saved first (the user agreeing), or nothing is written, so that no file leaves out what
  // the user sees in memory while it says it was created.
  if (!unsavedprojectkinds().empty()) {
    if (!saveprojectforexport()) return;
  } else if (!playing() && !confirmed(63582)) {
    warnid(63642);
    msgid(64986);
    return;
  }
  // The project title was chosen just now: the file takes its name.
  if (outname.empty() && !currentfile.empty()) {
    outname = currentfile;
    composename();
  }
  if (outname.empty()) newfiletitle();
  if (outname.empty()) {
    noterunfailure("No output file");
    return;
  }
  // An existing deck is replaced only when the user agrees (a playing demo agrees).
  if (fileexists(outname) && !confirmed(63539)) return;
  // So are the property and load files written beside a NASTRAN deck.
  if (nastranactive() && separate && !geometry)
    for (const char* ext : {".nprop", ".nload"})
      if (const std::string sibling = nastransibling(outname, ext); !replaceconfirmed(sibling)) {
        msgidf(66166, sibling.c_str());
        return;
      }
  // The output must be writable before anything is built: the new file goes beside it
  // first (nothing of the old file is touched by the trial).
  {
    SafeFileWriter probe;
    if (!probe.open(outname)) {
      reportfilefailure(outname, FileResult::cannotwrite, probe.error());
      return;
    }
  }
  TransferRecord rec;
  // The NASTRAN deck is written element by element from the file's rows.
  if (!projecttransferrecord(rec, global, nastranactive())) return;
  FileResult result = FileResult::ok;
  // Elements the file would leave out: none is written then (an older file stays as it
  // was), since a file that lacks them is no model of the structure.
  ElementKinds leftout;
  const int32_t total = rec.elemcount;
  if (nastranactive()) {
    if (check && !geometry) expandtransferrecord(rec);
    // Wrong assignments found by the check fail the write alike, on the desktop and in a
    // replay: no answer of a question lets a deck through that a replay would stop.
    AssignmentFaults faults;
    if (check && !geometry && checkrecordassignments(rec, &faults) != 0) {
      freetransferrecord(rec);
      reportassignmentfaults(faults);
      return;
    }
    result = writenastran(outname.c_str(), rec, currentfile.c_str(), geometry, separate, spc1, &leftout);
  } else {
    const std::time_t now = nastranclock ? nastranclock() : std::time(nullptr);
    result = writepatran(outname, rec, currentfile, geometry, separate, &now, &leftout);
  }
  freetransferrecord(rec);
  if (result == FileResult::refused) {
    // The file was made from the saved FE structure, whose IDs the elements have.
    refuseleftout(nastranactive() ? "NASTRAN" : "PATRAN", leftout, total, festruct, 66230);
    return;
  }
  if (result == FileResult::toolarge) {
    const std::string text = "*** An ID does not fit the 8 columns of a PATRAN file: " + outname + " not written";
    msgtext(text.c_str());
    noterunfailure(text);
    return;
  }
  if (result == FileResult::damaged) {  // the structure file changed while it was read
    reportfailure(63239, withextension(currentfile, ".fes"));
    return;
  }
  if (result != FileResult::ok) {
    const char* sibling = nastranactive() ? ".nprop" : ".pprop";
    const std::string failed = result == FileResult::siblingfailed ? nastransibling(outname, sibling) : outname;
    reportfilefailure(failed, FileResult::cannotwrite, lastfileerror);
    return;
  }
  msgidf(nastranactive() ? 63623 : 65830, outname.c_str());
  close();
  if (journalstate == JournalState::recording) {
    JournalFields fields("_1 ");
    writejournalline(running, (fields << geometry << separate << spc1 << global << check << "_2 ").name(outname));
  }
}

std::vector<int32_t> unsavedprojectkinds() {
  std::vector<int32_t> kinds;
  const bool structure = festruct.elemcount > 0 && !fileholdsdata(2, currentfile);
  if (structure) kinds.push_back(2);
  // The structure always goes with its loads: a load file names the structure's IDs.
  if (datatosave(4) && (structure || !fileholdsdata(4, currentfile))) kinds.push_back(4);
  return kinds;
}

bool saveprojectforexport() {
  const std::vector<int32_t> kinds = unsavedprojectkinds();
  if (kinds.empty()) return true;
  std::string what;
  for (int32_t k : kinds) what += (what.empty() ? "" : "; ") + saveline(k, currentfile);
  char text[2400];
  std::snprintf(text, sizeof text, loadtext(kUnsavedQuestion).c_str(), what.c_str());
  if (!confirmedtext(text)) {
    warnid(63642);
    noterunfailure(loadtext(63642));
    return false;
  }
  // The question named the files under the title it had; a title chosen now that differs
  // asks before it replaces a file of its own.
  const std::string named = currentfile;
  if (!chooseprojecttitle(2)) {
    noterunfailure("No project file");
    return false;
  }
  for (int32_t k : kinds) {
    const FileResult saved = saveunderprojecttitle(k, named.size() >= 2 && currentfile == named);
    if (saved != FileResult::ok) {
      // Declined: the older file is kept, and nothing is exported.
      if (saved == FileResult::exists) msgidf(66166, structfilename(currentfile.c_str(), k, 0).c_str());
      noterunfailure(loadtext(63642));
      return false;
    }
  }
  return true;
}

void CmdNastran::read() {
  readcontrols();
  if (outname.size() < 2) newfiletitle();
  if (outname.size() < 2) {
    noterunfailure("No file to read");
    return;
  }
  const int32_t running = code;
  // A NASTRAN deck replaces the current structure. A PATRAN file always becomes the FE
  // structure; with the macro structure current, that is erased as well.
  const bool patran = !nastranactive();
  const bool erasemacro = patran && currentstructtype == kMacroStruct && macrostruct.elemcount > 0;
  // What the file replaces and no file holds may be saved first (a macro structure with its
  // subdivision data).
  std::vector<int32_t> replaced = {patran ? 2 : static_cast<int32_t>(currenttype())};
  if (erasemacro || replaced.front() == 1) replaced.insert(replaced.end(), {1, 3});
  if (!savebeforereplacing(replaced, outname)) {
    msgid(63721);
    return;
  }
  if (patran) {
    if (festruct.elemcount > 0 && !confirmed(63339)) return;
    if (erasemacro && !confirmed(63332)) return;
  } else if (currentstruct && currentstruct->elemcount > 0 &&
             !confirmed(currentstructtype == kFeStruct ? 63339 : 63332)) {
    return;
  }
  // The systems of the deck replace the table; a deck that cannot be used leaves the
  // structure and the table as they were.
  const auto kept = std::make_unique<CoordSystemTable>(coorsystab);
  for (CoordSystem& cs : coorsystab.sys) cs = CoordSystem{};
  const FileResult result = nastranactive() ? readnastran(outname) : readpatran(outname);
  if (result != FileResult::ok) {
    coorsystab = *kept;
    noterunfailure("Not read: " + outname);
    close();
    return;
  }
  if (erasemacro) freestruct(1);
  // The model in memory is the file's now: the project no longer names the files of the
  // model it replaced.
  titleimportedmodel(outname, patran ? 2 : currenttype());
  if (erasemacro) loadedother[1].clear();
  clearpostdata();
  forgetplotpreparation();
  close();
  showstructureread(patran ? kFeStruct : currentstructtype);
  if (journalstate == JournalState::recording) writejournalline(running, JournalFields("$r _2 ").name(outname));
}

void CmdNastran::help() { showhelp(nastranactive() ? 300 : 301); }

void CmdNastran::close() {
  nastranmode = 0;
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), 0, 1);
}
