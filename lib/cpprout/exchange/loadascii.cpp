#include "cpprout/exchange/loadascii.h"

#include <algorithm>
#include <cstdio>

#include "cpprout/editing/loadsave.h"
#include "cpprout/exchange/failmessage.h"
#include "cpprout/exchange/loadascii2.h"
#include "cpprout/exchange/readmesh.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/vertfaces.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/post/services.h"
#include "cpprout/selection/idassignment.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kLoadasciiCode = 23;
constexpr int32_t kLeserstCode = 779;
constexpr int32_t kPathSize = 1024;

int32_t runloadascii(int32_t reader, const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(loadasciicmd);
  loadasciicmd->reader = reader;
  return loadasciicmd->run(line, show);
}

// The message of a pair that was not read.
void reportascii(const AsciiReadReport& r) {
  switch (r.fault) {
    case AsciiFault::cannotopen: reportfailure(63239, r.file); break;
    case AsciiFault::notregular: reportfilefailure(r.file, FileResult::notregular, 0); break;
    case AsciiFault::toolarge: reportfiletoolarge(r.file, 0); break;
    case AsciiFault::badwidth: failmessage(65101, r.value); break;
    case AsciiFault::badtype: failmessage(63793, r.value, r.element); break;
    case AsciiFault::incomplete: failmessage(65102, r.element); break;
    case AsciiFault::badnode: failmessage(65103, r.node); break;
    case AsciiFault::noelements:
    case AsciiFault::nonodes: reportfailure(65104, r.file); break;
    case AsciiFault::missingnodes: failmessage(63248, r.value); break;
    case AsciiFault::aborted: failmessage(63300); break;
    case AsciiFault::nonumber: refusefilenumber(r.file, r.line, r.word, r.why); break;
    case AsciiFault::none: break;
  }
}

void reportvertfaces(const std::string& name, const VertFacesReport& r) {
  switch (r.fault) {
    case VertFacesFault::cannotopen: reportfailure(63239, name); break;
    case VertFacesFault::notregular: reportfilefailure(name, FileResult::notregular, 0); break;
    case VertFacesFault::nocount: reportfailure(65106, name); break;
    case VertFacesFault::badline: failmessage(65107, r.line); break;
    case VertFacesFault::nonumber: refusefilenumber(name, r.line, r.word, r.why); break;
    case VertFacesFault::toolarge: {
      const std::string text = counttoolargetext(name, "the count of lines", AnnouncedCount(r.vertices), r.most);
      msgtext(text.c_str());
      noterunfailure(text);
      break;
    }
    case VertFacesFault::nofaces:
      saysettled(r.settled, name);
      refuseemptyread(name);
      break;
    case VertFacesFault::none: break;
  }
}

}  // namespace

int32_t loadascii(const char* line, int32_t show) { return runloadascii(0, line, show); }
int32_t leserst(const char* line, int32_t show) { return runloadascii(1, line, show); }

CmdLoadascii::CmdLoadascii() = default;
CmdLoadascii::~CmdLoadascii() = default;

void CmdLoadascii::createloadasciidlg() { createcommanddialog(dialog, 167, *this); }

platform::Dialog* CmdLoadascii::dialogwindow() const { return dialog.get(); }

int32_t CmdLoadascii::run(const char* line, int32_t show) {
  if (!line || show) {
    createloadasciidlg();
    if (dialog) dialog->show();
  }
  runmode = commandrunmode(line, show);
  setdefaults();
  if (!line) return 0;
  beginreplay("LeseASCII: Elemente von einem ASCII-File lesen", "ReadASCII: Read elements from ASCII file", show,
              dialogwindow());
  JournalRecord r(line);
  static_assert(kAsciiRanges == 4, "the line holds four ranges");
  int32_t v[2 * kAsciiRanges] = {};
  r.group(1).values(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]).field("ID ranges");
  int32_t options[3] = {replacemode, groupmode, groupvalue};
  r.group(3).values(options[0], options[1], options[2]).field("replace, group mode, group ID");
  std::string name;
  r.group(2).name(name);
  if (!r.read()) {
    close();
    runmode = 0;
    return 0;
  }
  for (int32_t k = 0; k < kAsciiRanges; ++k) ranges[k] = {v[2 * k], v[2 * k + 1]};
  replacemode = options[0] != 0 ? 1 : 0;
  groupmode = options[1] != 0 ? 1 : 0;
  groupvalue = options[2];
  filename = name;
  if (filename.empty()) {
    refusenamelessline(line);
  } else {
    if (show) writecontrols();
    execute();
  }
  close();
  runmode = 0;
  return 0;
}

void CmdLoadascii::setdefaults() {
  if (filename.empty()) filename = currentfile;
  for (AsciiIdRange& r : ranges) r = {};
  groupmode = 0;
  replacemode = 0;
  groupvalue = currentstruct ? nextattributeid(*currentstruct, 1) : 1;
  writecontrols();
}

void CmdLoadascii::writecontrols() {
  setctltext(titlestatic, "");
  showfilename(filename.c_str(), titlestatic, -35);
  bool active = false;
  for (const AsciiIdRange& r : ranges) active = active || r.from != 0;
  setctltext(selectionstatic, active ? "Selection" : "all");
  setctlcheck(allcheck, active ? 0 : 1);
  setctlcheck(groupradios[0], groupmode == 0 ? 1 : 0);
  setctlcheck(groupradios[1], groupmode == 1 ? 1 : 0);
  setctlint(groupedit, groupvalue);
  setctlcheck(replaceradios[0], replacemode == 0 ? 1 : 0);
  setctlcheck(replaceradios[1], replacemode == 1 ? 1 : 0);
}

void CmdLoadascii::readcontrols() {
  if (runmode != 0) return;
  if (getctlcheck(allcheck))
    for (AsciiIdRange& r : ranges) r = {};
  groupmode = getradioindex(groupradios, 2) == 1 ? 1 : 0;
  replacemode = getradioindex(replaceradios, 2) == 1 ? 1 : 0;
  groupvalue = getctlint(groupedit);
}

void CmdLoadascii::execute() {
  readcontrols();
  if (filename.empty()) newtitle();
  if (filename.empty()) return;
  const int32_t type = currenttype();
  // A file read in place of the structure (or into an empty one) makes the model its own.
  const bool replacing = reader == 1 || replacemode == 0 || structbytype(type).elemcount == 0;
  // What it replaces and no file holds may be saved first.
  if (replacing && !savebeforereplacing(type == 1 ? std::vector<int32_t>{1, 3} : std::vector<int32_t>{2}, filename)) {
    msgid(63721);
    return;
  }
  if (reader == 1) {
    VertFacesReport report;
    const FileCount read = read_vertfaces(filename, type, report);
    if (read.result != FileResult::ok) {
      reportvertfaces(filename, report);
      return;
    }
    clearpostdata();
    saysettled(report.settled, filename);
    msgidf(63272, read.count);
  } else {
    AsciiReadReport report;
    ReadMesh mesh;
    if (readfilepair(filename, mesh, report) != FileResult::ok) {
      reportascii(report);
      return;
    }
    sayduplicatenodes(report.resolved);
    if (report.isolated > 0) settleisolatednodes(mesh, confirmed(63660));
    keepidranges(mesh, ranges);
    const std::string efe = withextension(filename, ".efe");
    SettleReport settled;
    const int32_t count = appendasciimesh(std::move(mesh), AsciiAppend{.target = type, .replace = replacemode == 0,
                                                                      .newgroup = groupmode == 1, .group = groupvalue},
                                          settled);
    saysettled(settled, efe);
    if (count < 0) {
      refuseemptyread(efe);
      return;
    }
    filename = withextension(filename, ".efp");
  }
  if (replacing) titleimportedmodel(filename, type);
  forgetplotpreparation();
  close();
  showstructureread(type);
  if (journalstate != JournalState::recording) return;
  JournalFields fields("_1 ");
  for (const auto& r : ranges) fields << r.from << r.to;
  fields << "_2 ";
  fields.name(filename);
  if (replacemode != 0 || groupmode != 0) fields << "_3 " << replacemode << groupmode << groupvalue;
  writejournalline(reader == 1 ? kLeserstCode : kLoadasciiCode, fields);
}

void CmdLoadascii::newtitle() {
  if (runmode != 0) return;
  char path[kPathSize];
  if (filedialog(path, 0, 3, kPathSize) == 0) {
    msgid(63279);
    return;
  }
  filename = path;
  writecontrols();
}

void CmdLoadascii::all() {
  if (runmode != 0) return;
  for (AsciiIdRange& r : ranges) r = {};
  setctltext(selectionstatic, "all");
  setctlcheck(allcheck, 1);
}

void CmdLoadascii::newselection() {
  if (runmode != 0) return;
  ensurecommand(loadascii2cmd);
  loadascii2cmd->caller = dialog.get();
  if (dialog) dialog->hide();
  currentdialogcommand = loadascii2cmd.get();
  loadascii2cmd->run(nullptr, 0);
  currentdialogcommand = this;
  dialogrunning = 1;
  rangesback();
}

void CmdLoadascii::rangesback() {
  bool active = false;
  for (const AsciiIdRange& r : ranges) active = active || r.from != 0;
  if (!active) {
    all();
    return;
  }
  setctltext(selectionstatic, "Selection");
  setctlcheck(allcheck, 0);
}

void CmdLoadascii::help() { showhelp(1326); }

void CmdLoadascii::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), 0, 1);
}
