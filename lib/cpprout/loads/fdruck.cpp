/*
 * Turns a pressure value and the current element selection into a stored record of node forces,
 * and draws, sums and deletes such records. One object serves dialog and replay: run either opens
 * the dialog and returns, or reads one journal line into the members, performs its action and
 * closes. With runmode 0 the actions first pull the members from the controls through
 * readcontrols; in a replay that step leaves them as the line set them. The records sit in
 * elemloadtab, shared with the surface loads, where word 11 tells the kinds apart (2 here).
 */
#include "cpprout/loads/fdruck.h"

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
#include "cpprout/loads/forcerecords.h"
#include "cpprout/loads/loadplots.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/pressureloads.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kCode = 68;
constexpr int32_t kTemplate = 299;
// The size includes the terminating zero, so run lets a journal line give one character less.
constexpr int32_t kOrientationSize = 41;
constexpr int32_t kIndexSize = 31;
constexpr int32_t kNoPressure = 65790;
// The orientation vector (empty: no orientation) and the point of the resultant (empty:
// the origin).
constexpr ListCount kOrientationField{"Element orientation vector", 3, 3, true};
constexpr ListCount kPointField{"Control r0", 3, 3, true};

// Elements a pressure could not load: a failure of the run when area was lost with them.
void reportleftout(const std::vector<int32_t>& ids, bool arealost) {
  if (ids.empty()) return;
  constexpr size_t kListed = 20;
  // With 25 ids the text is "25:", the first 20 ids and " ...": the list is cut but the count
  // stays complete.
  std::string list = std::to_string(ids.size()) + ":";
  for (size_t k = 0; k < ids.size() && k < kListed; ++k) list += " " + std::to_string(ids[k]);
  if (ids.size() > kListed) list += " ...";
  if (arealost) reportfailure(65227, list);
  else reporthint(65228, list);
}
}  // namespace

CmdFdruck::CmdFdruck() = default;
CmdFdruck::~CmdFdruck() = default;

int32_t fdruck(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(fdruckcmd);
  return fdruckcmd->run(line, show);
}

platform::Dialog* CmdFdruck::dialogwindow() const { return dialog.get(); }

int32_t CmdFdruck::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  if (elemloadtab.capacity == 0) createelemloads(10);
  // Proposes the place behind the last record, so an Apply without a typed index appends: with 4
  // records the field shows 5.
  index = elemloadtab.count + 1;
  if (runmode == 0) {
    selectall(currentstructtype);
    clearnodeselection();
  }
  // A vector length of 0 marks the first run, which in the dialog starts with nothing selected. A
  // length typed or replayed as 0 meets the same test, and the plot settings then fall back to
  // these values at the next run.
  if (vectorlength == 0.0f) {
    vectorlength = 1.0f;
    annotate = digits = 0;
    colour = 2;
    index2 = 0;
    if (runmode == 0) {
      clearelementselection();
      clearnodeselection();
    }
  }
  nodeselectiongiven = 0;
  writecontrols();
  if (line == nullptr) return 0;
  beginreplay("FlaechenDruck: Druckbelastung senkrecht zur Oberflaeche",
              "Surface pressure: constant pressure on surface elements", show, dialogwindow());
  // The groups each action's line carries (the command table keeps no others): Apply the
  // pressure with its plot settings and orientation, Plot the index, the plot settings and
  // the end of the index range, Delete the index and the end of the range.
  JournalRecord r(line);
  const char action = r.action();
  // This early exit has to close and reset runmode just as the end of run does; a mode left at 1
  // or 2 would make readcontrols ignore the dialog afterwards.
  if (action != 's' && action != 'p' && action != 'd') {
    refuseunreadable(line);
    close();
    runmode = 0;
    return 0;
  }
  JournalRecord::Group& settings = r.group(1).values(index, loadset, pressure, nodeselectiongiven).required();
  if (action != 's') settings.first(1);
  if (action != 'd') r.group(2).values(colour, vectorlength, annotate, digits).field("plot settings");
  if (action == 's') r.group(3).list(orientation, kOrientationSize - 1, kOrientationField).field(kOrientationField.field);
  // The end of the index range; lines without "_4" name one index.
  index2 = 0;
  if (action != 's') r.group(4).values(index2).field("end of the index range");
  // A line that cannot be read runs no action but still reaches the close and the reset of
  // runmode.
  if (r.read()) {
    if (show) writecontrols();
    switch (action) {
      case 's':
        writectlint(elementcount, selectedelementcount());
        writectlint(nodecount, selectednodecount());
        apply();
        break;
      case 'p': plotforces(); break;
      default: remove(); break;
    }
  }
  close();
  runmode = 0;
  return 0;
}

// In a replay the members already hold the line's values and the controls must not overwrite them.
// The index range is parsed before the rest, so a refused Index field leaves the other members at
// their former values.
bool CmdFdruck::readcontrols() {
  if (runmode != 0) return true;
  if (!readindexrange(controlnumbers(indexcombo, kIndexSize), index, index2)) return false;
  loadset = getctlint(loadsetcombo);
  pressure = getctlfloat(pressureedit);
  orientation = controlnumbers(orientationedit, kOrientationSize);
  vectorlength = getctlfloat(lengthedit);
  colour = getctlint(colouredit);
  digits = getctlint(digitsedit);
  annotate = getctlcheck(annotatecheck);
  point = controlnumbers(pointedit, 100);
  return true;
}

void CmdFdruck::writecontrols() {
  // Offers the indices of kind 2, the value that word 11 holds for a pressure; flast.cpp asks for
  // kind 1 in the same table.
  const std::vector<int32_t> used = usedforcerecords(2);
  fillcombonumbers(indexcombo, used.data(), static_cast<int32_t>(used.size()));
  setctlint(indexcombo, index);
  const std::vector<int32_t> sets = loadsetids();
  fillcombonumbers(loadsetcombo, sets.data(), static_cast<int32_t>(sets.size()));
  setctlint(loadsetcombo, loadset);
  setctlfloat(pressureedit, pressure);
  setctltext(orientationedit, orientation.c_str());
  setctlfloat(lengthedit, vectorlength);
  setctlint(colouredit, colour);
  setctlint(digitsedit, digits);
  setctlcheck(annotatecheck, annotate);
  writectlint(elementcount, selectedelementcount());
  writectlint(nodecount, selectednodecount());
}

// Groups and order have to match what run reads, so a value added here needs its place there too.
// The range end is a parameter because plotforces has already set index2 back to 0 when it writes
// its line.
JournalFields CmdFdruck::journalfields(char action, int32_t rangeend) const {
  JournalFields fields;
  fields.action(action) << "_1 " << index << loadset << pressure << nodeselectiongiven << "_2 " << colour
                        << vectorlength << annotate << digits << "_3 ";
  fields.list(floatlist(orientation));
  if (action != 's') fields << "_4 " << rangeend;
  return fields;
}

// Message, journal line and plot follow only when the status is stored. A successful Apply uses up
// both selections and nodeselectiongiven; after a refusal they stay as they were for another try.
void CmdFdruck::apply() {
  if (!readcontrols()) return;
  if (!finitefields({pressure, vectorlength}, {orientation}) || !listcount(orientation, kOrientationField)) return;
  PressureEntry e;
  e.index = index;
  e.loadset = loadset;
  e.pressure = pressure;
  parsefloats(orientation.c_str(), e.orientation, 3);
  e.nodeselection = nodeselectiongiven;
  int32_t forces = 0;
  // The first call does not replace anything: an occupied index comes back as a status, and the
  // second call, with true, follows only when confirmreplace agrees.
  PressureStatus status = storepressure(e, false, forces);
  if (status == PressureStatus::occupied) {
    if (!confirmreplace(e.index)) return;
    status = storepressure(e, true, forces);
  }
  // Comes before the status is judged, so elements left out are named even when the pressure was
  // not stored.
  reportleftout(e.leftout, e.arealost);
  switch (status) {
    case PressureStatus::wrongstructure: warnid(63564); return;
    case PressureStatus::noloadset: warnid(63285); return;
    case PressureStatus::nopressure: warnid(63591); return;
    case PressureStatus::noelements: warnid(63286); return;
    case PressureStatus::nonodeselection: warnid(63605); return;
    case PressureStatus::otherkind: warnid(63606); return;
    case PressureStatus::noforces: refuse(63593); return;
    case PressureStatus::occupied: return;
    case PressureStatus::stored: break;
  }
  // Taken back from the entry before the message and the journal line, so that both name the index
  // of the stored record.
  index = e.index;
  msgidf(63588, index, forces);
  // Has to precede the reset of nodeselectiongiven below, because the line carries that flag in
  // group 1.
  if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('s'));
  // The forces stored are shown as the other load dialogs show theirs, on the desktop as in
  // a replay, so that a page written next holds the same picture; a playing demo also
  // reports their resultant.
  plotloadforces(index, index, vectorlength > 0 ? vectorlength : 1.0f, colour, 0, annotate ? digits : -1);
  if (playing()) control();
  clearelementselection();
  clearnodeselection();
  nodeselectiongiven = 0;
  if (runmode == 0) writecontrols();
}

// Typing "3 6" draws records 3 to 6; a single "3" leaves index2 at 0, and max(3, 0) draws record 3
// alone. The typed end is kept aside because index2 is cleared before the line is written. An
// index outside the table ends without a plot or a line.
void CmdFdruck::plotforces() {
  if (!readcontrols()) return;
  if (!finitefields({vectorlength})) return;
  const ElementLoadTable& t = elemloadtab;
  if (index < 1 || index > t.count) return;
  const int32_t typed = index2;
  if (runmode == 0) showvalues();
  plotloadforces(index, std::max(index, typed), vectorlength > 0 ? vectorlength : 1.0f, colour, 0,
                 annotate ? digits : -1);
  index2 = 0;
  if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('p', typed));
}

// Sums one record, the first of a typed range. Word 12 is the number of stored forces, so a
// pressure without any ends here with no sums shown.
void CmdFdruck::control() {
  if (!readcontrols()) return;
  if (!finitefields({}, {point}) || !listcount(point, kPointField)) return;
  const ElementLoadTable& t = elemloadtab;
  if (index < 1 || index > t.count || t.records[index][11] != 2 || t.records[index][12] <= 0) return;
  if (runmode == 0) showvalues();
  float r0[3] = {0, 0, 0};
  parsefloats(point.c_str(), r0, 3);
  double F[3], M[3];
  forceresultant(index, r0, F, M);
  showvectorsum(63599, F);
  showvectorsum(63600, M);
}

// Loads the record at the typed index over the members: word 0 is the load set, value 0 the
// pressure, values 1 to 3 the orientation. The controls are read first to learn the index and to
// keep the plot settings as typed. An index without a pressure record resets the pressure and the
// element selection but leaves load set and orientation.
void CmdFdruck::showvalues() {
  if (runmode != 0 || !readcontrols()) return;
  const ElementLoadTable& t = elemloadtab;
  if (index < 1 || index > t.count || t.records[index][11] != 2) {
    pressure = 0;
    clearelementselection();
    writecontrols();
    return;
  }
  loadset = t.records[index][0];
  pressure = t.values[index][0];
  const int32_t selected = selectrecordelements(index, 1);
  char text[kOrientationSize];
  formatfloats(text, sizeof text, t.values[index].data() + 1, 3);
  orientation = text;
  writecontrols();
  // Set after writecontrols, which writes the count of the current selection into the same
  // control.
  writectlint(elementcount, selected);
}

void CmdFdruck::newindex() {
  if (runmode != 0) return;
  index = firstfreeelemload();
  index2 = 0;
  pressure = 0;
  clearelementselection();
  writecontrols();
}

// Only the start of the range is tested here; the range end and kind 2 are handed to
// deleteforcerecords, and its result decides whether a line is written. The line goes out before
// newindex moves index to a free place.
void CmdFdruck::remove() {
  if (!readcontrols()) return;
  const ElementLoadTable& t = elemloadtab;
  if (index < 1 || index > t.count || t.records[index][11] != 2) {
    refuse(kNoPressure, index);
    return;
  }
  // A replayed line is the answer the session gave.
  if (runmode == 0 && !confirmed(63587)) return;
  if (deleteforcerecords(index, index2, 2) > 0) {
    if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('d', index2));
  }
  index2 = 0;
  newindex();
}

void CmdFdruck::selection(int32_t id) {
  const int32_t type = currentstructtype;
  if (id == 1323) {
    writectlint(nodecount, asknodeselection(dialog.get(), type));
    currentdialogcommand = this;
    // Set whatever count came back, so an opened node selection counts as given even with no node
    // in it.
    nodeselectiongiven = 1;
    return;
  }
  if (id == 1767) {
    highlightnodeselection(type);
    return;
  }
  SelectionGroup g;
  g.set1 = g.set3 = -1;
  g.ask = 1073;
  g.groupedit = groupedit;
  g.countlabel = elementcount;
  // The node selection is kept when the button was not handled or is the group's show button.
  if (!selectiongroupbutton(g, id, type, type, dialog.get(), this) || id == g.show) return;
  // A new element selection starts the node selection over.
  clearnodeselection();
  nodeselectiongiven = 0;
  writectlint(nodecount, 0);
}

// Apply, close, Plot and help work in any runmode; the others are passed over while a line is
// replayed. An id without a case of its own goes on to selection.
void CmdFdruck::command(int32_t id) {
  switch (id) {
    case 1: apply(); return;
    case 2: close(); return;
    case 1853: plotforces(); return;
    case 1274: showhelp(kTemplate); return;
    default: break;
  }
  if (runmode != 0) return;
  switch (id) {
    case 1057: remove(); break;
    case 1368: newindex(); break;
    case 1803: showvalues(); break;
    case 1863: control(); break;
    default: selection(id); break;
  }
}

// run calls this before it sets runmode back to 0, because the mode of the ending run is passed on
// here.
void CmdFdruck::close() { closecommanddialog(dialogwindow(), runmode, 1); }
