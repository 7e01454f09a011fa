#include "cpprout/editing/loadsave.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "cpprout/editing/projectdata.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/graphics/services.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/services.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/services.h"
#include "cpprout/selection/idassignment.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kLoadCode = 5;
constexpr int32_t kSaveCode = 18;
constexpr int32_t kSaveAllCode = 21;
constexpr int32_t kPathSize = 1024;
constexpr int32_t kNoProjectFile = 65700;


bool endswith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The dot of the name's extension: only a dot after the last directory separator counts.
size_t extensiondot(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
  return dot;
}

bool validkind(int32_t kind) { return kind >= 1 && kind <= 4; }

// A replayed line whose "_3" group is missing or empty: refused, the project title kept.
void refusenameless(const char* line) {
  std::string text = line ? line : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  reportfailure(64903, text);
}

// A structure file was read into target: the results of the structure it replaced go, and
// with a structure of elements and nodes the plotted set, the plot geometry and the array
// view of the results go too.
void releasereplaced(const StructureContainer& target) {
  clearpostdata();
  if (target.elemcount <= 0 || target.nodecount <= 0) return;
  dropplottedset();
  freesurfacedata();
  clearpostdata();
  cancelarrayviewifopen();
}

// The question before a save replaces the file of kind under name: the file, what replaces
// it, "Overwrite existing file ?".
std::string replacequestion(int32_t kind, const char* name) {
  return saveline(kind, name ? name : "") + "\r\n" + loadtext(63539);
}

// The kinds of a "#saveall" line: "_1 <title> _2 <kinds written> ".
JournalFields saveallfields(const std::string& base, const std::vector<int32_t>& kinds) {
  JournalFields fields("_1 ");
  fields.name(base) << "_2 ";
  return fields.values(kinds.data(), kinds.size());
}

}  // namespace

int32_t kindfilter(int32_t kind) {
  switch (kind) {
    case 1: return 1;   // macro structure files
    case 2: return 2;   // FE structure files
    case 3: return 4;   // subdivision files
    case 4: return 11;  // load files
    default: return 0;
  }
}

// --- Project files --------------------------------------------------------------------------

FileWarning refusedfilewarning(int32_t kind, FileResult result) {
  const bool version = result == FileResult::wrongversion;
  if (!version && result != FileResult::wrongkind) return {};
  switch (kind) {
    case 1:
    case 2:
      return {version ? "Version-Number is not correct: File can not be read" : loadtext(63530), true};
    case 3:
      return {version ? "Old Version of File can not be read" : "File does not containe division data",
              false};
    case 4:
      return {version ? "Old Version of File can not be read" : "File does not containe load data",
              true};
    default:
      return {};
  }
}

void warnrefusedfile(int32_t kind, FileResult result) {
  const FileWarning w = refusedfilewarning(kind, result);
  if (w.text.empty()) return;
  if (w.always) warnbox(w.text.c_str());
  else warntext(w.text.c_str());
}

FileResult loadprojectfile(int32_t kind, const char* name, int32_t append, int32_t old,
                           int32_t groupswitch, int32_t groupid) {
  if (kind != 3 && kind != 4) {
    const FileResult result = readstructfile(kind, name, append, old, groupswitch, groupid);
    if (result == FileResult::ok) releasereplaced(structbytype(kind));
    warnrefusedfile(kind, result);
    switch (result) {
      case FileResult::wrongversion:
      case FileResult::wrongkind:
      case FileResult::damaged:
      case FileResult::toolarge: warnid(63417); break;
      default: break;
    }
    return result;
  }
  std::string file;
  const FileResult opened = openstructfile(kind, name, old, file);
  if (opened != FileResult::ok) return opened;
  if (kind == 3) {
    const FileResult result = loaddivisfile(file.c_str(), true);
    return result;
  }
  if (festruct.elemcount <= 0) return FileResult::refused;
  return loadloadfile(file.c_str());
}

FileResult loaddivisfile(const char* file, bool replace) {
  LoadedDivision f;
  const FileResult result = readdivisfile(file, f);
  warnrefusedfile(3, result);
  if (result != FileResult::ok) return result;
  if (f.header[11] == 1) warnid(63713);
  const int32_t records = f.header[0], elements = macrostruct.elemcount;
  if (records != elements) {
    char text[300];
    std::snprintf(text, sizeof text, loadtext(63245).c_str(), elements, records);
    if (!confirmedtext(text)) return FileResult::refused;
  }
  installdivisfile(f, replace);
  return FileResult::ok;
}

FileResult loadloadfile(const char* file) {
  const FileResult result = readloads(file);
  warnrefusedfile(4, result);
  if (result == FileResult::ok && missingloadids() > 0) warnid(63637);
  return result;
}

FileResult saveprojectfile(int32_t kind, const char* name, bool overwrite) {
  const auto write = [kind, name](bool over) {
    return kind == 4 ? writeloadfile(name, over) : writestructfile(kind, name, 0, over);
  };
  FileResult result = write(overwrite);
  // A file that holds these data already is written again without a question; any other is
  // replaced only when the user agrees to the question that names it and what replaces it.
  if (result == FileResult::exists && (fileholdsdata(kind, name) || confirmedtext(replacequestion(kind, name).c_str())))
    result = write(true);
  if (result == FileResult::cannotwrite && (kind == 1 || kind == 2) && !playing()) warnid(63418);
  // What failed, with the old file kept (a full disk, no permission).
  if (result == FileResult::cannotwrite)
    reportfilefailure(name ? structfilename(name, kind, 0) : std::string(), result, lastfileerror);
  return result;
}

bool rewriteloadfile(const char* file, const std::function<void()>& remap) {
  bool rewritten = false;
  withfreshloadtables([&] {
    if (loadloadfile(file) != FileResult::ok) return;
    remap();
    rewritten = saveprojectfile(4, file, false) == FileResult::ok;
  });
  return rewritten;
}

// --- Load ---------------------------------------------------------------------------------

CmdLoadstruct::CmdLoadstruct() = default;
CmdLoadstruct::~CmdLoadstruct() = default;

namespace {
int32_t runload(int32_t kind, const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(loadstructcmd);
  loadstructcmd->kind = kind;
  return loadstructcmd->run(line, show);
}
}  // namespace

int32_t loadstruct(const char* line, int32_t show) {
  return runload(currenttype(), line, show);
}
int32_t loaddivis(const char* line, int32_t show) { return runload(3, line, show); }
int32_t loadloads(const char* line, int32_t show) { return runload(4, line, show); }

void CmdLoadstruct::createloadstructdlg() {
  createcommanddialog(dialog, 151, *this);
}

int32_t CmdLoadstruct::run(const char* line, int32_t show) {
  if (!line || show) {
    createloadstructdlg();
    if (dialog) dialog->show();
  }
  runmode = commandrunmode(line, show);
  setdefaults();
  if (!line) return 0;
  beginreplay("Laden: Struktur aus Datei laden", "Load: Load structure from file", show, dialogwindow());
  int32_t k = kind, flags[2] = {0, 0}, group[2] = {0, 0};
  std::string name;
  // The kind (1 to 4), whether another file and whether to append (0 or 1 each), the file,
  // and "_4": the new group of the loaded elements (lines without it keep the file's groups).
  JournalRecord r(line);
  r.group(1).values(k).field("kind");
  r.group(2).values(flags[0], flags[1]).field("another file, append");
  r.group(3).name(name);
  r.group(4).values(group[0], group[1]).field("new group ID");
  if (!r.read() || (r.has(1) && !journalrange(line, k, 1, 4)) ||
      (r.has(2) && (!journalrange(line, flags[0], 0, 1) || !journalrange(line, flags[1], 0, 1))) ||
      (r.has(4) && !journalrange(line, group[0], 0, 1)) || (r.action() != 0 && r.action() != 't')) {
    if (!journalrefused(line)) refuseunreadable(line);
    close();
    runmode = 0;
    return 0;
  }
  kind = k;
  if (r.has(2)) {
    another = flags[0];
    append = flags[1];
  }
  if (r.has(4) && group[0] == 1) {
    groupswitch = 1;
    groupid = group[1];
  }
  if (name.empty()) {
    // Without its file name the line would load (or retitle) nothing the user named.
    refusenameless(line);
  } else if (r.action() == 't') {
    titlecopy = currentfile = name;  // the project title chosen in the dialog, nothing loaded
    oldformat = 0;
    if (show) writecontrols();
  } else if (validkind(kind)) {
    titlecopy = name;
    if (another == 1)
      othername = name;
    else
      currentfile = name;
    if (show) writecontrols();
    execute();
  }
  close();
  runmode = 0;
  return 0;
}

void CmdLoadstruct::setdefaults() {
  append = 0;
  if (!currentstruct) {
    currentstruct = &macrostruct;
    currentstructtype = kMacroStruct;
  }
  if (currentstructtype == kNoStruct) currentstructtype = kMacroStruct;
  // The dialog loads the project title the program has now, however it was set (the
  // command line, a save, a replay): a copy left from an earlier choice would load nothing
  // or another project. An old-format extension belonged to that earlier choice.
  if (currentfile.size() > 2 && titlecopy != currentfile) {
    titlecopy = currentfile;
    oldformat = 0;
  }
  groupswitch = 0;
  groupid = nextattributeid(*currentstruct, 1);
  writecontrols();
  if (runmode == 0 && currentfile.size() < 2) choosetitle();
}

void CmdLoadstruct::readcontrols() {
  if (runmode != 0) return;
  append = getradioindex(appendradios, 2) == 1 ? 1 : 0;
  groupswitch = getradioindex(groupradios, 2) == 1 ? 1 : 0;
  groupid = getctlint(groupedit);
}

void CmdLoadstruct::writecontrols() {
  static const int32_t captions[5] = {0, 63347, 63348, 63349, 63496};
  if (dialog && validkind(kind)) setcaptiontext(dialog.get(), loadtext(captions[kind]).c_str());
  setctlcheck(appendradios[0], append == 0 ? 1 : 0);
  setctlcheck(appendradios[1], append == 1 ? 1 : 0);
  setctlcheck(groupradios[0], groupswitch == 0 ? 1 : 0);
  setctlcheck(groupradios[1], groupswitch == 1 ? 1 : 0);
  setctlint(groupedit, groupid);
  setctltext(titlestatic, "");
  setctltext(otherstatic, "");
  showfilename(titlecopy.c_str(), titlestatic, 20);
  showfilename(othername.c_str(), otherstatic, 20);
  enablectl(titlebutton, kind == 1 || kind == 2 ? 1 : 0);
  enablectls(appendradios, 2, kind == 4 ? 0 : 1);
}

void CmdLoadstruct::loadproject() {
  if (runmode != 0) return;
  another = 0;
  if (currentfile.size() < 2) choosetitle();
  if (currentfile.size() >= 2) {
    execute();
    return;
  }
  // Subdivision and load files have no title choice of their own here: say why nothing
  // is loaded (a cancelled file dialog is the user's own choice and says nothing).
  if (kind == 3 || kind == 4) refuse(kNoProjectFile);
}

void CmdLoadstruct::loadother() {
  if (runmode != 0) return;
  another = 1;
  if (othername.size() < 2) chooseother();
  if (othername.size() >= 2) execute();
}

void CmdLoadstruct::choosetitle() {
  if (runmode != 0) return;
  msgid(63294);
  if (kind == 3 || kind == 4) return;
  const std::string previous = currentfile;
  char path[kPathSize];
  if (filedialog(path, 0, kindfilter(kind), kPathSize) == 0) {
    // Cancelling changes nothing: the title stays what it was.
    currentfile = previous;
    return;
  }
  std::string chosen = path;
  titlecopy = chosen;
  oldformat = 0;
  const bool oldmacro = kind == 1 && (endswith(chosen, ".me") || endswith(chosen, ".mp"));
  const bool oldfe = kind == 2 && (endswith(chosen, ".fe") || endswith(chosen, ".fp"));
  if (oldmacro || oldfe) {
    oldformat = 1;
    chosen.resize(chosen.size() - 3);
  } else if (endswith(chosen, ".mes") || endswith(chosen, ".fes")) {
    chosen.resize(chosen.size() - 4);
  }
  currentfile = chosen;
  // A new project title: the data in memory that no file holds may be saved under the
  // previous one first. The question names each file and what replaces it; what a file
  // holds already (loaded and not changed since, or saved under any name) is not written.
  if (previous.size() >= 2 && previous != currentfile) {
    const std::vector<int32_t> kinds = unsavedkinds();
    std::string text = loadtext(63412);
    for (int32_t k : kinds) text += "\r\n" + saveline(k, previous);
    if (!kinds.empty() && confirmedtext(text.c_str())) savekinds(kinds, previous, true);
  }
  titlecopy = currentfile;
  writecontrols();
  writejournalline(kLoadCode, (JournalFields("$t _1 ") << kind << "_3 ").name(currentfile));
}

void CmdLoadstruct::chooseother() {
  if (runmode != 0) return;
  char path[kPathSize];
  if (filedialog(path, 0, kindfilter(kind), kPathSize) == 0) return;
  std::string chosen = path;
  const size_t dot = extensiondot(chosen);
  if (dot != std::string::npos && chosen.size() - dot < 4) chosen.resize(dot);
  othername = chosen;
  writecontrols();
}

void CmdLoadstruct::execute() {
  if (!validkind(kind)) return;
  readcontrols();
  const std::string name = another == 1 ? othername : titlecopy;
  if (name.size() < 2) {
    if (another == 0) refuse(kNoProjectFile);
    return;
  }
  // The file must be there before anything is asked or released.
  const std::string file = structfilename(name.c_str(), kind, oldformat);
  if (!fileexists(file)) {
    reportfailure(63239, file);
    return;
  }
  const bool structure = kind == 1 || kind == 2;
  StructureContainer& target = structbytype(structure ? kind : 1);
  // What the file replaces and no file holds: the user may save it first. A macro structure
  // takes its subdivision data along; the other kinds replace only their own.
  if (append == 0 && !savebeforereplacing(kind == 1 ? std::vector<int32_t>{1, 3} : std::vector<int32_t>{kind}, file)) {
    msgid(63721);
    return;
  }
  if (structure && append == 0 && target.elemcount > 0) {
    // The question says what goes with the structure: the results in memory.
    std::string text = loadtext(kind == 1 ? 63332 : 63736);
    if (hasresults()) text += "\r\n" + loadtext(65863);
    if (!confirmedtext(text.c_str())) {
      msgid(63721);
      return;
    }
  }
  // The structure the user agreed to replace is set aside, not released: the reader
  // installs the file only after reading and checking all of it, and a file it refuses
  // gives the old structure back.
  StructureContainer kept;
  const bool setaside = structure && append == 0 && target.elemcount > 0;
  if (setaside) std::swap(kept, target);
  const FileResult loaded = loadprojectfile(kind, name.c_str(), append, oldformat, groupswitch, groupid);
  if (loaded != FileResult::ok) {
    if (setaside) std::swap(kept, target);
    noterunfailure("Not loaded: " + file);
    close();
    return;
  }
  if (!structure) clearpostdata();
  // The plot dialog was prepared for the structure that is gone: its next plot prepares it
  // again.
  if (structure) forgetplotpreparation();
  // The title names the file the structure came from when it is not the project file.
  if (structure && append == 0) loadedother[kind] = another == 1 ? name : std::string();
  JournalFields fields("_1 ");
  (fields << kind << "_2 " << another << append << "_3 ").name(name);
  if (groupswitch == 1) fields << "_4 1 " << groupid;
  writejournalline(kLoadCode, fields);
  // The current structure was replaced or grew: the picture shows it at once, as after a
  // switch of the current structure, instead of the structure that was there before.
  if (structure && kind == currentstructtype) plotwholestructure(kind);
  close();
}

void CmdLoadstruct::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), 0, 1);
}

platform::Dialog* CmdLoadstruct::dialogwindow() const { return dialog.get(); }

void CmdLoadstruct::help() { showhelp(1328); }

// --- Save ---------------------------------------------------------------------------------

CmdSavestruct::CmdSavestruct() = default;
CmdSavestruct::~CmdSavestruct() = default;

namespace {
CmdSavestruct* savecommand(int32_t kind, int32_t titlebutton) {
  currentdialogcommand = ensurecommand(savestructcmd);
  savestructcmd->kind = kind;
  savestructcmd->titlebuttonon = titlebutton;
  return savestructcmd.get();
}
}  // namespace

int32_t savestruct(const char* line, int32_t show) {
  return savecommand(currenttype(), 1)->run(line, show);
}
int32_t savedivis(const char* line, int32_t show) { return savecommand(3, 0)->run(line, show); }
int32_t saveloads(const char* line, int32_t show) { return savecommand(4, 0)->run(line, show); }

int32_t saveall(const char* line, int32_t) {
  CmdSavestruct* c = savecommand(1, 1);
  if (line != nullptr) {
    // A replayed line saves under the title it names; one without (hand-written) under the
    // run's title. "_2" names the kinds the user saved; a line without it (written before
    // the kinds travelled) saves every kind that holds data.
    std::string name;
    std::vector<int32_t> given;
    JournalRecord r(line);
    r.group(1).name(name);
    r.group(2).ints(given, 4).field("kinds");
    if (!r.read() || r.action() != 0) {
      refuseunreadable(line);
      dialogrunning = 0;
      return 0;
    }
    if (!name.empty()) currentfile = name;
    if (currentfile.size() >= 2) {
      std::vector<int32_t> kinds;
      for (const int32_t k : given)
        if (validkind(k)) kinds.push_back(k);
      if (given.empty())
        for (int32_t k = 1; k <= 4; ++k)
          if (datatosave(k)) kinds.push_back(k);
      savekinds(kinds, currentfile, true);
    }
  } else {
    c->saveallaction();
  }
  dialogrunning = 0;
  return 0;
}

void CmdSavestruct::createsavestructdlg() {
  createcommanddialog(dialog, 145, *this);
}

int32_t CmdSavestruct::run(const char* line, int32_t show) {
  if (!line || show) {
    createsavestructdlg();
    if (dialog) dialog->show();
  }
  enablectl(titlebutton, titlebuttonon);
  runmode = commandrunmode(line, show);
  writecontrols();
  if (!line) return 0;
  beginreplay("Sichern: Struktur in Datei sichern", "Save: Save structure to file", show, dialogwindow());
  int32_t k = kind, w = another;
  std::string name;
  // The kind (1 to 4), whether another file (0 or 1), the file.
  JournalRecord r(line);
  r.group(1).values(k).field("kind");
  r.group(2).values(w).field("another file");
  r.group(3).name(name);
  if (!r.read() || (r.has(1) && !journalrange(line, k, 1, 4)) || (r.has(2) && !journalrange(line, w, 0, 1)) ||
      (r.action() != 0 && r.action() != 't')) {
    if (!journalrefused(line)) refuseunreadable(line);
    runmode = 0;
    return 0;
  }
  kind = k;
  another = w;
  if (name.empty()) {
    refusenameless(line);
  } else if (r.action() == 't') {
    currentfile = name;  // the title chosen in the dialog, nothing saved
    if (show) writecontrols();
  } else if (validkind(kind)) {
    if (another == 1)
      othername = name;
    else
      currentfile = name;
    if (show) writecontrols();
    execute();
  }
  runmode = 0;
  return 0;
}

void CmdSavestruct::writecontrols() {
  static const int32_t captions[5] = {0, 63351, 63352, 63353, 63354};
  if (dialog && validkind(kind)) setcaptiontext(dialog.get(), loadtext(captions[kind]).c_str());
  setctltext(titlestatic, "");
  setctltext(otherstatic, "");
  if (currentfile.size() > 1) showfilename(currentfile.c_str(), titlestatic, 23);
  if (othername.size() >= 2) showfilename(othername.c_str(), otherstatic, 23);
}

void CmdSavestruct::saveproject() {
  if (runmode != 0) return;
  another = 0;
  if (currentfile.size() < 2) choosetitle();
  if (currentfile.size() >= 2) execute();
}

void CmdSavestruct::saveother() {
  if (runmode != 0) return;
  another = 1;
  if (othername.size() < 2) chooseother();
  if (othername.size() >= 2) execute();
}

void CmdSavestruct::choosetitle() {
  if (runmode != 0) return;
  if (kind == 3 || kind == 4) return;
  msgid(63294);
  // A cancelled file dialog keeps the title (the overwrite question comes from the writer).
  char path[kPathSize];
  if (filedialog(path, 2, kindfilter(kind), kPathSize) == 0) return;
  currentfile = path;
  writecontrols();
  writejournalline(kSaveCode, (JournalFields("$t _1 ") << kind << "_3 ").name(currentfile));
}

void CmdSavestruct::chooseother() {
  if (runmode != 0) return;
  char path[kPathSize];
  if (filedialog(path, 2, kindfilter(kind), kPathSize) == 0) return;
  othername = path;
  writecontrols();
}

void CmdSavestruct::execute() {
  if (!validkind(kind)) return;
  const std::string name = another == 1 ? othername : currentfile;
  const bool structure = kind == 1 || kind == 2;
  if (structure && structbytype(kind).elemcount <= 0) {
    msgid(63343);
    return;
  }
  close();
  if (structure) {
    StructureContainer& s = structbytype(kind);
    if (s.elemcount + 20 < s.elemcapacity) compactstruct(kind);
  }
  // Hints on the structure being saved.
  const StructureContainer* s = structure ? &structbytype(kind) : currentstruct;
  if (s && s->hasrows()) {
    bool single = false, elemids = false;
    for (int32_t e = 1; e <= s->elemcount; ++e) {
      single = single || s->row(e)[1] == 1;
      elemids = elemids || s->row(e)[0] != e;
    }
    bool nodeids = false;
    for (int32_t i = 1; i <= s->nodecount && i < static_cast<int32_t>(s->nodeids.size()); ++i)
      nodeids = nodeids || s->nodeids[i] != i;
    if (single) msgid(63646);
    // A hint, no failure: a played line reports it on standard error only.
    if (nodeids) {
      if (playing())
        noterunhint(loadtext(63647));
      else
        warnid(63647);
    }
    if (elemids) msgid(63648);
  }
  const FileResult written = saveprojectfile(kind, name.c_str(), false);
  if (written == FileResult::cannotwrite) {
    // The writer's warning is hidden while a demo plays: the failure is reported here.
    const std::string file = structfilename(name.c_str(), kind, 0);
    char text[600];
    if (structure)
      std::snprintf(text, sizeof text, "%s\r\n%s", loadtext(63418).c_str(), file.c_str());
    else
      std::snprintf(text, sizeof text, loadtext(kind == 3 ? 64961 : 64962).c_str(), file.c_str());
    if (playing() && structure) appendmessage(text);
    noterunfailure(text);
  }
  if (written != FileResult::ok) return;
  if (structure && another == 0) loadedother[kind].clear();
  writejournalline(kSaveCode, (JournalFields("_1 ") << kind << "_2 " << another << "_3 ").name(name));
}

void CmdSavestruct::saveallaction() {
  if (runmode != 0) return;
  if (currentfile.size() < 2) choosetitle();
  if (currentfile.size() < 2) return;
  // What the project files hold already is not written again.
  std::vector<int32_t> kinds;
  for (int32_t k = 1; k <= 4; ++k)
    if (datatosave(k) && !fileholdsdata(k, currentfile)) kinds.push_back(k);
  if (kinds.empty()) {
    msgid(65864);
    return;
  }
  savekinds(kinds, currentfile, false);
}

void CmdSavestruct::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), 0, 1);
}

platform::Dialog* CmdSavestruct::dialogwindow() const { return dialog.get(); }

void CmdSavestruct::help() { showhelp(1335); }

// --- Save all -----------------------------------------------------------------------------

bool savebeforereplacing(std::vector<int32_t> kinds, const std::string& file) {
  // A replay does what the recording did: a save the user made is a line of its own.
  if (playing()) return true;
  std::erase_if(kinds, [](int32_t k) { return !dataunsaved(k); });
  const bool titled = currentfile.size() >= 2;
  // The project file itself loaded again goes back to what it holds: saving into it first
  // would load the data in memory again.
  const FileStamp loading = file.empty() ? FileStamp{} : filestamp(file);
  std::erase_if(kinds, [&](int32_t k) {
    return titled && loading.size >= 0 && filestamp(structfilename(currentfile.c_str(), k, 0)) == loading;
  });
  if (kinds.empty()) return true;
  char head[1400];
  std::snprintf(head, sizeof head, loadtext(65862).c_str(), std::filesystem::path(file).filename().c_str());
  // A file not chosen yet (the reader asks for it after the removal) goes unnamed.
  std::string text = file.empty() ? loadtext(65865) : std::string(head);
  for (int32_t k : kinds) text += "\r\n" + saveline(k, titled ? currentfile : std::string());
  if (!confirmedtext(text.c_str())) return true;  // declined: the removal is asked next
  if (!titled && !chooseprojecttitle(kinds.front() == 2 ? 2 : 1)) return false;
  // A title chosen just now may name files that exist: the save asks before it replaces one.
  return savekinds(kinds, currentfile, titled).size() == kinds.size();
}

std::vector<int32_t> savekinds(const std::vector<int32_t>& kinds, const std::string& base, bool overwrite) {
  std::vector<int32_t> written;
  if (base.size() < 2) return written;
  for (int32_t k : kinds) {
    if (saveprojectfile(k, base.c_str(), overwrite) != FileResult::ok) continue;
    written.push_back(k);
    if ((k == 1 || k == 2) && base == currentfile) loadedother[k].clear();
  }
  if (!written.empty()) writejournalline(kSaveAllCode, saveallfields(base, written));
  return written;
}

int32_t saveallfiles(const char* base) {
  const std::string name = base ? std::string(base) : currentfile;
  const bool overwrite = base != nullptr;
  int32_t written = 0;
  if (macrostruct.elemcount > 0) written += saveprojectfile(1, name.c_str(), overwrite) == FileResult::ok;
  if (festruct.elemcount > 0) written += saveprojectfile(2, name.c_str(), overwrite) == FileResult::ok;
  if (hassubdivisions()) written += saveprojectfile(3, name.c_str(), overwrite) == FileResult::ok;
  if (hasloaddata()) written += saveprojectfile(4, name.c_str(), overwrite) == FileResult::ok;
  // Copies under a base name of their own (the backups) are no saves: the data stay unsaved
  // until the user saves them.
  if (base)
    for (int32_t kind = 1; kind <= 4; ++kind) forgetheldfile(kind, structfilename(name.c_str(), kind, 0));
  return written;
}

bool chooseprojecttitle(int32_t kind) {
  if (currentfile.size() >= 2) return true;
  CmdSavestruct& c = *ensurecommand(savestructcmd);
  const int32_t keptkind = c.kind, keptmode = c.runmode;
  c.kind = kind;
  c.runmode = 0;
  c.choosetitle();
  c.kind = keptkind;
  c.runmode = keptmode;
  return currentfile.size() >= 2;
}

FileResult saveunderprojecttitle(int32_t kind, bool replace) {
  if (!validkind(kind) || currentfile.size() < 2) return FileResult::refused;
  const FileResult written = saveprojectfile(kind, currentfile.c_str(), replace);
  if (written != FileResult::ok) return written;
  if (kind == 1 || kind == 2) loadedother[kind].clear();
  writejournalline(kSaveCode, (JournalFields("_1 ") << kind << "_2 0 _3 ").name(currentfile));
  return written;
}

void resetloadsavecommands() {
  loadstructcmd.reset();
  savestructcmd.reset();
}
