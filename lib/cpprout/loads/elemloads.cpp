/*
 * Drives the dialog and the journal replay of the command that defines element loads. Both ways
 * fill the same members and end in apply or remove, which use the store functions of elemloadtab.
 * A nonzero runmode marks a replay: readcontrols then returns at once, so the values read from the
 * line are not overwritten by the controls. A load is assigned to whatever is selected when it is
 * applied, so the selection must be made before apply runs, in a replay as well.
 */
#include "cpprout/loads/elemloads.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/loads/elast.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kCode = 47;
constexpr int32_t kTemplate = 164;
// The replay reads each value text with a limit one below this size, that is 100.
constexpr int32_t kTextSize = 101;
constexpr int32_t kBadSurface = 64972;
constexpr int32_t kBadType = 65941;
// The central values: up to the values a record holds (their count should be ICOMP's).
constexpr ListCount kCentralField{"Central load values", 0, kElemLoadValues};
}  // namespace

CmdElemloads::CmdElemloads() = default;
CmdElemloads::~CmdElemloads() = default;

int32_t elemloads(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(elemloadscmd);
  return elemloadscmd->run(line, show);
}

platform::Dialog* CmdElemloads::dialogwindow() const { return dialog.get(); }

// Resets most fields to defaults before a line is read, shows them, and for a null line leaves the
// dialog to the user. With a line it carries out one action, closes and sets runmode back to 0,
// also when the line could not be read.
int32_t CmdElemloads::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  confirmassignednodes(3);
  confirmassignedelems(1);
  if (elemloadtab.capacity == 0) createelemloads(10);
  index = elemloadtab.count + 1;
  eflag = 1;
  gflag = 0;
  loadtype = 1;
  selectmode = elemloadtype = icomp = nodeflags = 0;
  // A replay keeps the selection, because the journal line holds no element or node IDs and apply
  // needs what was selected before it.
  if (runmode == 0) {
    clearelementselection();
    clearnodeselection();
  }
  writecontrols();
  if (line == nullptr) return 0;
  beginreplay("ElementLast: Verteilte Elementlasten definieren", "ElementLoad: Define distributed element loads",
              show, dialogwindow());
  // Apply's line carries the record and both texts; Delete's the first nine values of "_1",
  // of which it reads the index and index2 (the command table keeps no more of its line).
  JournalRecord r(line);
  const char action = r.action();
  if (action != 0 && action != 'd') {
    refuseunreadable(line);
    close();
    runmode = 0;
    return 0;
  }
  int32_t packed = 0;
  std::string texts[2];
  JournalRecord::Group& record = r.group(1).values(loadset, edgeid, packed, index, eflag, gflag, icomp, nodeflags,
                                                   index2, loadtype, spare[0], spare[1]).required();
  // index2 is the ninth value, so the limit cuts off the load type and the two spare words after
  // it.
  if (action == 'd') record.first(9);
  if (action == 0) {
    r.group(2).list(texts[0], kTextSize - 1).field(kCentralField.field);
    r.group(3).list(texts[1], kTextSize - 1).field("Node-related load values");
  }
  if (r.read()) {
    // Undoes the packing done in apply: 1213 gives surface 3, selection mode 1 and element-load
    // type 12.
    surfaceid = packed % 10;
    selectmode = (packed % 100) / 10;
    elemloadtype = packed / 100;
    centraltext = texts[0];
    nodetext = texts[1];
    if (show) writecontrols();
    if (action == 'd') remove();
    else apply();
  }
  close();
  runmode = 0;
  return 0;
}

void CmdElemloads::readcontrols() {
  if (runmode != 0) return;
  loadset = getctlint(loadsetcombo);
  edgeid = getctlint(edgeedit);
  surfaceid = getctlint(surfaceedit);
  index = getctlint(indexcombo);
  index2 = getctlint(index2edit);
  // An empty second index means a single record, so remove then clears from index to index.
  if (index2 == 0) index2 = index;
  elemloadtype = getctlint(typeedit);
  icomp = getctlint(icompedit);
  nodeflags = getctlint(nodeedit);
  eflag = getctlcheck(eflagcheck);
  gflag = getctlcheck(gflagcheck);
  centraltext = controlnumbers(centraledit, kTextSize);
  nodetext = controlnumbers(nodevaluesedit, kTextSize);
  selectmode = getradioindex(selectradios, 2) == 1 ? 1 : 0;
  // No load-type button checked counts as a surface load.
  loadtype = getctlcheck(loadtyperadios[0]) && !getctlcheck(loadtyperadios[1]) ? 0 : 1;
  // Only the ID that belongs to the load type is kept, raised to at least 1; the other one is set
  // to 0 whatever its control holds.
  if (loadtype == 1) {
    if (surfaceid < 1) surfaceid = 1;
    edgeid = 0;
  } else {
    surfaceid = 0;
    if (edgeid < 1) edgeid = 1;
  }
}

// Both buttons of a radio pair are cleared before one is set, so that just one is checked. The
// count shown at the end follows the selection mode and counts nodes or elements.
void CmdElemloads::writecontrols() {
  const std::vector<int32_t> used = usedelemloads();
  fillcombonumbers(indexcombo, used.data(), static_cast<int32_t>(used.size()));
  setctlint(indexcombo, index);
  setctlint(index2edit, index2);
  const std::vector<int32_t> sets = loadsetids();
  fillcombonumbers(loadsetcombo, sets.data(), static_cast<int32_t>(sets.size()));
  setctlint(loadsetcombo, loadset);
  setchecks(loadtyperadios, 2, 0);
  setctlcheck(loadtyperadios[loadtype == 0 ? 0 : 1], 1);
  setchecks(selectradios, 2, 0);
  setctlcheck(selectradios[selectmode == 1 ? 1 : 0], 1);
  setctlint(icompedit, icomp);
  setctltext(centraledit, centraltext.c_str());
  setctlcheck(eflagcheck, eflag);
  setctlcheck(gflagcheck, gflag);
  setctlint(nodeedit, nodeflags);
  setctltext(nodevaluesedit, nodetext.c_str());
  setctlint(edgeedit, edgeid);
  setctlint(surfaceedit, surfaceid);
  setctlint(typeedit, elemloadtype);
  writectlint(countlabel, selectmode == 1 ? selectednodecount() : selectedelementcount());
}

// Fills an entry, tries to store it without replacing, and repeats the store with replace only
// after the user has agreed. Everything that returns early does so before the journal line is
// written, so only loads that were stored are recorded.
void CmdElemloads::apply() {
  readcontrols();
  // The count of central values matters only when EFLAG is set, because storeelemload does not
  // read that text otherwise.
  if (!finitefields({}, {centraltext, nodetext}) || (eflag && !listcount(centraltext, kCentralField))) return;
  ElemLoadEntry e;
  e.index = index;
  e.loadset = loadset;
  e.edgeid = edgeid;
  e.surfaceid = surfaceid;
  e.icomp = icomp;
  e.eflag = eflag;
  e.nodeflags = nodeflags;
  e.gflag = gflag;
  e.loadtype = loadtype;
  e.elemloadtype = elemloadtype;
  e.selectmode = selectmode;
  e.centraltext = centraltext;
  e.nodetext = nodetext;
  ElemLoadStatus status = storeelemload(e, false);
  // storeelemload turns GFLAG on when neither flag was given, and the check box has to show it
  // even if the entry is refused afterwards.
  if (e.gflag != gflag) {
    gflag = e.gflag;
    setctlcheck(gflagcheck, gflag);
  }
  // Reported between the two store attempts, so a replacement does not show the message twice.
  if (e.counthint) msgid(63581);
  if (status == ElemLoadStatus::occupied) {
    if (!confirmreplace(e.index)) return;
    status = storeelemload(e, true);
  }
  switch (status) {
    case ElemLoadStatus::noloadset: warnid(63285); return;
    case ElemLoadStatus::badsurface: {
      msgidf(kBadSurface, surfaceid);
      char text[200];
      std::snprintf(text, sizeof text, loadtext(kBadSurface).c_str(), surfaceid);
      noterunfailure(text);
      return;
    }
    case ElemLoadStatus::badtype: refuse(kBadType, elemloadtype, kMaxElemLoadType); return;
    case ElemLoadStatus::novector: warnid(63364); return;
    case ElemLoadStatus::wrongnodevalues: warnid(63581); return;
    case ElemLoadStatus::nothingselected: warnid(63286); return;
    case ElemLoadStatus::otherkind: warnid(63606); return;
    // Cannot come from the second attempt, since replace is true there.
    case ElemLoadStatus::occupied: return;
    case ElemLoadStatus::stored: break;
  }
  // The index may have been moved to another slot, and the journal must name the one used.
  index = e.index;
  nodeflags = e.nodeflags;
  msgidf(63497, index, elemloadtab.records[index][10]);
  if (journalstate == JournalState::recording) {
    // Surface, selection mode and type share one word: surface 3 on selected nodes with type 12 is
    // written as 10 + 3 + 1200 = 1213.
    JournalFields fields("_1 ");
    fields << loadset << edgeid << selectmode * 10 + surfaceid + elemloadtype * 100 << index << eflag << gflag << icomp
           << nodeflags << index2 << loadtype << spare[0] << spare[1] << "\n _2 ";
    fields.list(floatlist(centraltext)) << "_3 ";
    writejournalline(kCode, fields.list(floatlist(nodetext)));
  }
  newindex();
}

// Interactively the selections are dropped as well, so the next load needs its own selection. A
// replay stops after the indices and leaves selections and controls alone.
void CmdElemloads::newindex() {
  index = firstfreeelemload();
  index2 = 0;
  if (runmode != 0) return;
  clearelementselection();
  clearnodeselection();
  writecontrols();
}

void CmdElemloads::remove() {
  readcontrols();
  // A replayed line is the answer the session gave.
  if (runmode == 0 && !confirmed(63587)) return;
  // An index outside the table deletes nothing and writes no line, but the form still moves on to
  // a new index.
  if (index >= 1 && index <= elemloadtab.count) {
    deleteelemloads(index, index2);
    // The zeros hold the places of unused values, so that index stays the fourth and index2 the
    // ninth value, where run reads them.
    if (journalstate == JournalState::recording)
      writejournalline(kCode, JournalFields("$d _1 0 0 0 ") << index << "0 0 0 0 " << index2);
  }
  newindex();
}

void CmdElemloads::showvalues() {
  if (runmode != 0) return;
  readcontrols();
  const ElementLoadTable& t = elemloadtab;
  // An unknown index or a record of another kind gives an empty form. newindex sets the index and
  // drops the selections first; the remaining fields are then cleared and the controls written a
  // second time.
  if (index < 1 || index > t.count || t.records[index][11] != 0) {
    newindex();
    centraltext.clear();
    nodetext.clear();
    icomp = nodeflags = eflag = gflag = edgeid = surfaceid = elemloadtype = 0;
    writecontrols();
    return;
  }
  const ElementLoad& rec = t.records[index];
  loadset = rec[0];
  edgeid = rec[1];
  surfaceid = rec[2];
  icomp = rec[3];
  eflag = std::min(rec[4], 1);
  nodeflags = rec[5];
  gflag = std::min(rec[8], 1);
  loadtype = rec[9];
  elemloadtype = rec[15];
  selectmode = rec[16] >= 1 ? 1 : 0;
  elemloadtexts(index, centraltext, nodetext);
  // Restores the selection the record was assigned to, so Apply can store it again with changed
  // values. The number found is written last, over the count that writecontrols put in the label.
  const int32_t selected = selectmode == 1 ? selectloadnodes(index, 3) : selectrecordelements(index, 1);
  writecontrols();
  writectlint(countlabel, selected);
}

// Reads the controls first, because the same button ids act on nodes or on elements depending on
// the selection mode checked at that moment.
void CmdElemloads::selection(int32_t id) {
  readcontrols();
  const int32_t type = currentstructtype;
  if (selectmode == 1) {
    if (id == 1320) {
      clearelementselection();
      clearnodeselection();
      writectlint(countlabel, 0);
      return;
    }
    NodeSelectionButtons b;
    b.ask = 1040;
    b.show = 1758;
    b.countlabel = countlabel;
    nodeselectionbutton(b, id, dialog.get(), this);
    return;
  }
  SelectionGroup g;
  g.set1 = g.set3 = -1;
  g.ask = 1040;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  selectiongroupbutton(g, id, type, type, dialog.get(), this);
}

// Apply and help work in any run mode; the other buttons are ignored while a line is being
// replayed.
void CmdElemloads::command(int32_t id) {
  switch (id) {
    case 1: apply(); return;
    case 1274: showhelp(kTemplate); return;
    default: break;
  }
  if (runmode != 0) return;
  switch (id) {
    case 2: close(); break;
    case 1153: remove(); break;
    case 1368: newindex(); break;
    case 1803: showvalues(); break;
    case 1022: case 1019: case 1040: case 1758: case 1320: selection(id); break;
    default: break;
  }
}

void CmdElemloads::close() { closecommanddialog(dialogwindow(), runmode, 1); }
