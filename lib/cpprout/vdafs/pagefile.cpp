// The File page of the VDAFS sheet (page 760, dialog 324): the VDAFS text file read whole or
// kind by kind, its statements counted, the store written as text, saved and loaded as the
// binary ".vd" file, all data removed.
//
// Reading or loading replaces all data in memory after the user agreed (63718, 63576). The
// file is read aside first: a file that cannot be opened or is damaged is refused with its
// message and everything in memory stays as it was; a file without a statement to read (an
// empty file, one of another format) replaces nothing either, and a hint says so.
#include <cstdio>
#include <string>
#include <utility>

#include "cpprout/editing/loadsave.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaeval.h"
#include "cpprout/vdafs/vdaplot.h"
#include "cpprout/vdafs/vdareader.h"
#include "cpprout/vdafs/vdawriter.h"
#include "cpprout/vdafs/vdfile.h"

namespace {

constexpr int32_t kPathSize = 1024;
constexpr int32_t kVdaFilter = 16;
constexpr int32_t kVdFilter = 17;

// The answers of the questions before data in memory is replaced.
enum ClearAnswer { kClearStop, kClearRemove, kClearKeep };

std::string chosenfile(int32_t mode, int32_t filter) {
  char path[kPathSize] = {};
  filedialog(path, mode, filter, kPathSize);
  return path;
}

void journalfile(int32_t action, int32_t group, const std::string& path) {
  if (journalstate != JournalState::recording) return;
  JournalFields fields;
  (fields << kVdafsPageFile << "_1 " << action).group(group).name(path);
  writejournalline(kVdafsCode, fields);
}

// A reading that found nothing to add fails, as every reading that gives nothing: the data
// in memory stay.
void refusenothingread(const std::string& path) {
  char text[1400] = {};
  std::snprintf(text, sizeof text, loadtext(64946).c_str(), path.c_str());
  msgtext(text);
  noterunfailure(text);
}

}  // namespace

std::string vdafsfilename(const std::string& path, size_t limit, const char* ext) {
  std::string name = path;
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && name.size() - dot < limit)
    name.resize(dot);
  return name + ext;
}

void VdafsPageFile::close() {
  if (vdafscmd) vdafscmd->close();
}

void VdafsPageFile::getcontrols() {
  for (int k = 0; k < 5; ++k) checkstates[k] = getctlcheck(checks[k]);
}

void VdafsPageFile::setcontrols() {
  for (int k = 0; k < 5; ++k) {
    setctlcheck(checks[k], checkstates[k]);
    setctlint(counttexts[k], counts[k]);
  }
}

bool VdafsPageFile::dataexists() {
  return macrostruct.elemcount > 0 || festruct.elemcount > 0 || vdastore.count > 0;
}

int32_t VdafsPageFile::askclear(int32_t closeflag) {
  if (!dataexists()) return kClearRemove;
  // Data in memory that no file holds may be saved before they go.
  if (!savebeforereplacing({1, 2, 3, 4}, std::string())) {
    if (closeflag) close();
    msgid(63721);
    return kClearStop;
  }
  if (!confirmed(63718)) {
    if (closeflag) close();
    msgid(63721);
    return kClearStop;
  }
  // Refusing the removal itself keeps the data: what is read then comes in beside it.
  return confirmed(63576) ? kClearRemove : kClearKeep;
}

void VdafsPageFile::clearall(bool report) {
  vdafscmd->restoremacro();
  vdafscmd->restorefe();
  vdafshooks.freeall(0);
  vdafscmd->savemacro();
  vdafscmd->savefe();
  if (report) reportvdacounts();
}

int32_t VdafsPageFile::confirmclear(int32_t closeflag) {
  const int32_t answer = askclear(closeflag);
  if (answer == kClearStop) return 1;
  if (answer == kClearRemove) clearall(dataexists());
  return 0;
}

void VdafsPageFile::removeall() {
  const bool existed = dataexists();
  if (existed && !confirmed(63576)) return;
  clearall(existed);
}

namespace {
// The surfaces read are the model when no structure is left beside them (the read cleared
// the model, or there was none): the project is named after the file, as after an import.
void titlevdamodel(const std::string& file) {
  if (macrostruct.elemcount == 0 && festruct.elemcount == 0) titleimportedmodel(file, 0);
}
}  // namespace

void VdafsPageFile::takestore(VdaStore&& fresh) {
  // The counts of the new store follow at once: the release reports none.
  clearall(false);
  vdastore = std::move(fresh);
}

void VdafsPageFile::frameview() { framevdabox(vdastore.box); }

void VdafsPageFile::showeverything() {
  // What was read is shown at once, every entity into its kind's list as the Plot page draws
  // them; the entities' plotted words (kept in the files) stay as they were.
  if (vdastore.count <= 0 || !picturesfollow()) return;
  deletelists(nullptr, 1, 0);
  int32_t (*const kinds[6])(const char*, int32_t, int32_t, int32_t) = {
      plotvdasurfs, plotvdacurves, plotvdacons, plotvdapoints, plotvdacircles, plotvdafaces};
  for (auto kind : kinds) kind(nullptr, 0, -1, 0);
}

void VdafsPageFile::pickvdafile() {
  if (confirmclear(1) != 0) return;
  vdapath = chosenfile(0, kVdaFilter);
  if (vdapath.size() < 2) return;
  showfilename(vdapath.c_str(), filetext, -36);
  vdpath = vdafsfilename(vdapath, 5, ".vd");
  showfilename(vdpath.c_str(), vdfiletext, -36);
  if (openvdafile(vdapath) != FileResult::ok) return;
  countvdafile(vdapath, counts);
  closevdafile();
  setcontrols();
}

void VdafsPageFile::pickvdfile(int32_t mode) {
  if (mode != 1 && confirmclear(0) != 0) return;
  vdpath = chosenfile(mode == 0 ? 0 : mode == 1 ? 1 : 2, kVdFilter);
  if (vdpath.empty()) return;
  vdpath = vdafsfilename(vdpath, 4, ".vd");
  showfilename(vdpath.c_str(), vdfiletext, -36);
  frameview();
}

void VdafsPageFile::readalltypes() {
  getcontrols();
  int32_t answer = kClearKeep;  // pickvdafile has cleared already
  if (vdapath.size() >= 2) {
    answer = askclear(0);
    if (answer == kClearStop) return;
  } else {
    pickvdafile();
  }
  if (vdapath.size() < 2) return;
  waitcursor(1);
  FileCount read;
  if (answer == kClearRemove) {
    VdaStore aside = std::exchange(vdastore, VdaStore{});
    read = readvdafile(vdapath);
    closevdafile();
    VdaStore fresh = std::exchange(vdastore, std::move(aside));
    // A file without an entity replaces nothing.
    if (read.result == FileResult::ok && read.count > 0) takestore(std::move(fresh));
  } else {
    read = readvdafile(vdapath);
    closevdafile();
  }
  waitcursor(0);
  if (read.result != FileResult::ok) {
    if (runmode != 0) noterunfailure("VDAFS file not read: " + vdapath);
    return;
  }
  if (read.count == 0) {
    refusenothingread(vdapath);
    return;
  }
  titlevdamodel(vdapath);
  reportvdacounts();
  frameview();
  showeverything();
  journalfile(1, 2, vdapath);
}

void VdafsPageFile::readselectedtypes() {
  getcontrols();
  if (vdapath.size() < 2) {
    pickvdafile();
    getcontrols();
  }
  if (vdapath.size() < 2) return;
  if (checkstates[2] != 0) checkstates[0] = 1;  // circles come with the surfaces
  setcontrols();
  using Pass = FileCount (*)(const std::string&);
  struct Kind {
    int32_t check;
    Pass passes[3];
  };
  static const Kind kinds[5] = {{0, {readvdasurfs}},
                                {1, {readvdacurves}},
                                {2, {readvdacircles}},
                                {3, {readvdaconss, readvdasurfs, readvdafaces}},
                                {4, {readvdapoints, readvdapsets}}};
  waitcursor(1);
  bool failed = false;
  int32_t added = 0;
  for (const Kind& k : kinds) {
    if (checkstates[k.check] == 0) continue;
    for (Pass pass : k.passes) {
      if (!pass || failed) continue;
      const FileCount read = pass(vdapath);
      failed = read.result != FileResult::ok;
      added += read.count;
    }
  }
  closevdafile();
  waitcursor(0);
  if (failed) return;
  if (added == 0) {
    refusenothingread(vdapath);
    return;
  }
  countvdaentities(0);
  reportvdacounts();
  updatevdaboxes();
  frameview();
}

void VdafsPageFile::loadbinary() {
  int32_t answer = kClearKeep;  // pickvdfile has cleared already
  if (!vdpath.empty()) {
    answer = askclear(0);
    if (answer == kClearStop) return;
  } else {
    pickvdfile(0);
    if (vdpath.empty()) return;
  }
  FileResult result;
  if (answer == kClearRemove) {
    VdaStore aside = std::exchange(vdastore, VdaStore{});
    result = loadvda(vdpath);
    VdaStore fresh = std::exchange(vdastore, std::move(aside));
    if (result == FileResult::ok) takestore(std::move(fresh));
  } else {
    result = loadvda(vdpath);
  }
  if (result != FileResult::ok) {
    if (runmode != 0) noterunfailure("VDAFS binary file not loaded: " + vdpath);
    return;
  }
  titlevdamodel(vdpath);
  frameview();
  showeverything();
  journalfile(2, 3, vdpath);
}

void VdafsPageFile::savebinary() {
  if (vdpath.empty()) {
    pickvdfile(1);
    if (vdpath.empty()) return;
  }
  // A replayed line is the answer the session gave.
  if (runmode == 0 && fileexists(vdpath) && !confirmed(63539)) return;
  if (savevda(vdpath) != FileResult::ok) {
    if (runmode != 0) noterunfailure("VDAFS binary file not saved: " + vdpath);
    return;
  }
  msgid(63726);
  journalfile(3, 3, vdpath);
}

void VdafsPageFile::writevda(const std::string& replayed) {
  // A replayed line names the file and is the answer the session gave. The name written
  // takes the extension: a file of that name the dialog did not ask about is asked about.
  const auto named = [](const std::string& p) { return vdafsfilename(p, 5, ".vda"); };
  ReplaceAsk ask;
  const std::string path = runmode != 0 ? (replayed.empty() ? replayed : named(replayed)) : ask.choose(kVdaFilter, named);
  if (path.empty()) return;
  int32_t k = 0, n = 0;
  vdawriteselection(k, n);
  char text[300];
  std::snprintf(text, sizeof text, loadtext(63717).c_str(), k, n);
  // A refusal writes nothing: a file that exists keeps its contents.
  if (runmode == 0 && (!confirmedtext(text) || !ask.mayreplace(path))) return;
  if (writevdafile(path) != FileResult::ok) {
    if (runmode != 0) noterunfailure("VDAFS file not written: " + path);
    return;
  }
  msgid(63725);
  journalfile(4, 2, path);
}

void VdafsPageFile::showcounts() { reportvdacounts(); }

void VdafsPageFile::help() { showhelp(324); }

void VdafsPageFile::deactivate() { closevdafile(); }

void VdafsPageFile::replay(JournalRecord& r, int32_t show, const VdafsBegin& begin) {
  // The line is read whole first: the action, and the file it names (the VDAFS file of
  // reading all types (1) and of writing (4), the binary file of loading (2) and saving (3)).
  const char* line = r.line();
  const int32_t named = vdafslineaction(r);
  int32_t page = 0, action = 0;
  std::string text, binary;
  r.group(0).values(page);
  r.group(1).values(action).field("action");
  if (named == 1 || named == 4) r.group(2).name(text);
  if (named == 2 || named == 3) r.group(3).name(binary);
  if (!r.read()) return;
  begin();
  runmode = commandrunmode(line, show);
  beginreplay("VDAFS-Datei: VDAFS-Daten laden", "VDAFS-File: Load VDAFS data", show, vdafscmd->sheetwindow());
  if (!text.empty() && action != 4) vdapath = text;
  if (!binary.empty()) vdpath = binary;
  if (show) setcontrols();
  if (((action == 1 || action == 4) && text.empty()) || ((action == 2 || action == 3) && binary.empty())) {
    reportfailure(64903, line);
  } else if (action == 1) {
    readalltypes();
    const int32_t* c = vdastore.counts;
    const int32_t shown[5] = {c[0], c[1], c[6], c[3], c[4] + c[5]};
    for (int k = 0; k < 5; ++k) counts[k] = shown[k];
    setcontrols();
  } else if (action == 2) {
    loadbinary();
  } else if (action == 3) {
    savebinary();
  } else if (action == 4) {
    writevda(text);
  } else {
    reportfailure(64943, line);
  }
  runmode = 0;
}
