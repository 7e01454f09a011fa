/*
 * Defines, turns, deletes and draws the numbered systems held in coorsystab. The dialog and a
 * journal line share one path: run copies a line into the members, readcontrols copies the fields,
 * and apply, deletesystems and plot then work from the members. readcontrols returns at once
 * during a replay, so the values of the line survive it. A table slot whose number is 0 is free.
 * The drawing flags are indexed by table slot, not by system number.
 */
#include "cpprout/editing/defcoor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/coordsystems.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/idmap.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kDefcoorCode = 8;
constexpr int32_t kTemplate = 156;
constexpr int32_t kHelpId = 1239;
// Bounds what apply accepts as the number of a single system, and is the point from which newid
// looks for a gap.
constexpr int32_t kLargestNumber = 99998;
// The three fix points: a node ID, or a point of two numbers or more (up to ten are read).
constexpr ListCount kFixPointFields[3] = {
    {"P1", 0, kFixPointNumbers}, {"P2", 0, kFixPointNumbers}, {"P3", 0, kFixPointNumbers}};
// The number field: one system, or the range of the first to the second.
constexpr ListCount kIdField{"Number", 0, 2};
// The z direction of the boundary systems: a vector (none is a direction too short).
constexpr ListCount kZDirectionField{"Z direction", 3, 3};

// Free slots hold the number 0, so the table is counted entry by entry and its size says nothing
// about how full it is.
int32_t definedsystems() {
  int32_t n = 0;
  for (const CoordSystem& cs : coorsystab.sys)
    if (cs.number > 0) ++n;
  return n;
}

// The axes of the systems whose table slot is flagged.
void plotflaggedsystems(float length, const std::vector<int32_t>& flags, bool global) {
  plotcoordsystems(length, 1, flags.data(), global ? 1 : 0);
}
}  // namespace

// Turns the text of the number field into bounds for plot. A reversed range such as "5 3" is kept
// as it stands and fits no system.
CoorRange coorrange(const std::string& text) {
  CoorRange r;
  int32_t v[2] = {};
  const int32_t n = parseints(text.c_str(), v, 2);
  // Both bounds stay 0 here, so a caller has to test all before it compares numbers with them.
  if (n == 0) {
    r.all = r.global = true;
    return r;
  }
  // The lower bound is raised to 0 but the upper is not: "-3 5" gives 0 to 5 with the global axes,
  // while "-2" gives 0 to -2, which fits no system and leaves just the global axes.
  r.first = std::max(v[0], 0);
  r.last = n == 1 ? v[0] : v[1];
  r.global = r.first == 0;
  return r;
}

CmdDefcoor::CmdDefcoor() = default;
CmdDefcoor::~CmdDefcoor() = default;

int32_t defcoor(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(defcoorcmd);
  return defcoorcmd->run(line, show);
}

// A null line opens the dialog and returns after init. Any other line is parsed into locals,
// checked, copied to the members and carried out, and close follows even when the line was
// refused.
int32_t CmdDefcoor::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  if (line == nullptr && dialog) dialogrunning = 1;
  runmode = commandrunmode(line, show);
  // Needs runmode, because writecontrols decides by it whether idtext is replaced. It also has to
  // precede the copying of the line: it sets axislength to 0.7, which no line carries, so a
  // replayed drawing uses that length.
  init();
  if (line == nullptr) return 1;
  beginreplay("KoorSystem: Koordinatensystem definieren", "CoorSystem: Define coordinate system", show,
              dialogwindow());
  // The Plot line is marked by a word of its own before its groups, the other lines by
  // their action: each carries the groups its action reads.
  JournalRecord r(line);
  std::string marker;
  const bool plotline = r.has(0);
  if (plotline) r.group(0).values(JournalText{marker, 3}).field("the Plot marker");
  const char action = plotline ? 'p' : r.action();
  const bool define = action != 'p' && action != 'd';
  // The number field holds a range for Plot and Delete; which of its numbers Apply reads
  // depends on the kind (Apply checks them).
  std::string ids;
  if (define) r.group(6).list(ids, kCoorIdText, true);
  else r.group(6).list(ids, kCoorIdText, kIdField, true);
  int32_t n = 0, k = 0, inc = 0;
  float a = 0;
  std::string texts[4];
  if (define) {
    r.group(1).values(n, k, inc, a).required();
    for (int32_t g = 0; g < 4; ++g) r.group(2 + g).list(texts[g], kCoorText);
  }
  // The locals count only after read succeeds. A Plot line must then carry exactly the marker and
  // p, and a defining line no action letter and a kind from kCoorKinds. Kind 0 passes too, because
  // apply turns it into 1.
  if (!r.read()) {
    // refused as it was read
  } else if ((plotline && (marker != std::string{kPlotMarker, 'p'} || r.action() != 0)) || (define && action != 0) ||
             (define && k != 0 && std::find(std::begin(kCoorKinds), std::end(kCoorKinds), k) == std::end(kCoorKinds))) {
    refuseunreadable(line);
  } else {
    // The members change only from here on, so a refused line leaves them as init set them.
    idtext = ids;
    if (define) {
      number = n;
      kind = k;
      increment = inc;
      angle = a;
      for (int32_t g = 0; g < 3; ++g) points[g] = texts[g];
      zdirection = texts[3];
    }
    if (show) writecontrols();
    if (action == 'p') plot();
    else if (action == 'd') deletesystems();
    else apply();
  }
  close();
  runmode = 0;
  return 1;
}

void CmdDefcoor::init() {
  structtype = currentstructtype;
  for (std::string& p : points) p.clear();
  axislength = 0.7f;
  newid();
  writecontrols();
  // The selection is left alone during playback, because boundary systems are made from the nodes
  // that are selected when their line runs.
  if (!playing() && currentstruct != nullptr) {
    std::fill(currentstruct->nodeselect.begin(), currentstruct->nodeselect.end(), 0);
    writectlint(nodecountlabel, 0);
  }
}

// Gaps are not reused while there is room above: systems 3 and 7 give 8. An empty table gives 1,
// since largest starts at 0.
void CmdDefcoor::newid() {
  int32_t largest = 0;
  std::vector<int32_t> numbers;
  for (const CoordSystem& cs : coorsystab.sys) {
    largest = std::max(largest, cs.number);
    numbers.push_back(cs.number);
  }
  // Past the largest number a system may have, the smallest free one.
  number = largest < kLargestNumber ? largest + 1 : smallestfreeid(std::move(numbers), 1);
  setctlint(numberedit, number);
}

int32_t CmdDefcoor::showdefined() {
  const int32_t n = definedsystems();
  writectlint(definedlabel, n);
  return n;
}

void CmdDefcoor::writecontrols() {
  // All nine are cleared first so that one remains set. A kind that is not in the table, such as
  // 0, shows as the first.
  setchecks(kindradios, 9, 0);
  const auto* found = std::find(std::begin(kCoorKinds), std::end(kCoorKinds), kind);
  setctlcheck(kindradios[found == std::end(kCoorKinds) ? 0 : found - std::begin(kCoorKinds)], 1);
  // In a replay idtext keeps the text of the line, which may be a range that number cannot
  // express.
  if (runmode == 0) idtext = std::to_string(number);
  setctltext(numberedit, idtext.c_str());
  setctlfloat(rotateedit, angle);
  for (int32_t k = 0; k < 3; ++k) setctltext(pointedits[k], points[k].c_str());
  setctlint(incrementedit, increment);
  setctlfloat(lengthedit, axislength);
  setctltext(zdiredit, zdirection.c_str());
  if (currentstruct != nullptr) writectlint(nodecountlabel, countselectednodes(*currentstruct));
  showdefined();
}

void CmdDefcoor::readcontrols() {
  if (runmode != 0) return;
  // An index below 0 means that no radio is set, and the first kind is then taken.
  kind = kCoorKinds[std::max(getradioindex(kindradios, 9), 0)];
  angle = getctlfloat(rotateedit);
  for (int32_t k = 0; k < 3; ++k) points[k] = trimmed(getctlnumbers(pointedits[k], kCoorText + 1));
  idtext = trimmed(getctlnumbers(numberedit, kCoorIdText + 1));
  // The field holds a number or a range: one number is the system's, a range names none.
  if (scanint(idtext, number) != NumberScan::ok) number = 0;
  increment = getctlint(incrementedit);
  axislength = getctlfloat(lengthedit);
  zdirection = trimmed(getctlnumbers(zdiredit, kCoorText + 1));
  showdefined();
}

// Works in three branches: kind 7 for the selected nodes, kinds from 11 for a range of existing
// systems, the rest for one system from three points. A plain return ends everything. Setting
// define to false skips only the definition and the journal line, so the report, the drawing and
// the count still follow.
void CmdDefcoor::apply() {
  if (runmode == 0) {
    if (pickflag) {
      warnid(63561);
      return;
    }
    readcontrols();
  }
  if (kind == 0) kind = 1;
  if (!finitefields({angle}, {points[0], points[1], points[2], zdirection})) return;
  // Everything is checked (and asked) before the line is written, so that the line holds
  // what was done and a replay, which answers every question with yes, does the same.
  bool define = true;
  if (kind == 7) {
    if (!trimmed(zdirection).empty() && !listcount(zdirection, kZDirectionField)) return;
    const int32_t selected = currentstruct != nullptr ? countselectednodes(*currentstruct) : 0;
    // Each selected node counts as one more system, so the whole set is tested before the first is
    // made.
    if (definedsystems() + selected > kCoorUserSlots) {
      refuse(63568, kCoorUserSlots);
      return;
    }
    float d[3] = {};
    parsefloats(zdirection.c_str(), d, 3);
    // The length is judged by the sum of the absolute parts: "0 0 1" gives 1 and passes, "0.003
    // 0.003 0.003" gives 0.009 and is refused. An empty text leaves three zeros and is refused
    // here as well.
    if (std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2]) < 0.01f) {
      refuse(63311);
      define = false;
    }
  } else if (kind >= 11 && !listcount(idtext, kIdField)) {
    return;
  } else if (kind < 11) {
    if (definedsystems() >= kCoorUserSlots) {
      refuse(63568, kCoorUserSlots);
      return;
    }
    // A range in the number field ends here, because readcontrols set number to 0 for it.
    if (number < 1 || number > kLargestNumber) {
      refuse(63290);
      return;
    }
    // A fix point reads up to ten numbers: more is refused before the question.
    for (int32_t k = 0; k < 3; ++k)
      if (!listcount(points[k], kFixPointFields[k])) return;
    // After a "no" the existing system stays unchanged and is still drawn by plotapplied.
    if (coorsysslot(number) >= 0 && !confirmed(63567)) {
      define = false;
    } else {
      // The points are parsed here only to test them; coorsys3points receives the texts again. The
      // first bad point ends the loop, so there is one message.
      const StructureContainer* s = currentstruct;
      for (const std::string& p : points) {
        float row[20] = {};
        if (parsecoorpoint(p.c_str(), row, s ? s->coords.data() : nullptr, s ? s->nodeids.data() : nullptr,
                           s ? s->nodecount : 0) != 0) {
          refuse(63322);
          define = false;
          break;
        }
      }
    }
  }
  if (define) {
    if (kind == 7) {
      defboundarysys(zdirection.c_str(), increment);
    } else if (kind >= 11) {
      // Kinds 11, 12 and 13 become the axis numbers 1, 2 and 3.
      rotatecoorsys(idtext.c_str(), kind - 10, angle);
    } else if (coorsys3points(number, kind, points[0].c_str(), points[1].c_str(), points[2].c_str(), true) != 0) {
      // Points that pass the test one by one can still be refused together, and then no line may
      // be written.
      refuse(63322);
      define = false;
    }
  }
  // The line is written once the system is defined: a refused definition leaves none.
  if (define && runmode == 0 && journalstate == JournalState::recording) {
    // The order of values and groups has to match what run reads: number, kind, increment and
    // angle in group 1, the four texts in 2 to 5, the number text in 6.
    JournalFields fields("_1 ");
    fields << number << kind << increment << angle << "_2 ";
    fields.list(floatlist(points[0])) << "\n _3 ";
    fields.list(floatlist(points[1])) << "_4 ";
    fields.list(floatlist(points[2])) << "_5 ";
    fields.list(floatlist(zdirection)) << "_6 ";
    writejournalline(kDefcoorCode, fields.list(intlist(idtext)));
  }
  reportcoorsys();
  plotapplied();
  showdefined();
}

void CmdDefcoor::plotapplied() {
  std::vector<int32_t> flags(kCoorSysSlots, 0);
  if (kind == 7) {
    const StructureContainer* s = currentstruct;
    if (s == nullptr) return;
    std::set<int32_t> wanted;
    // Stops at the shorter of the node table and the selection. With an increment of 100, the
    // selected node with ID 12 asks for system 112.
    for (int32_t v = 1; v <= s->nodecount && v < static_cast<int32_t>(s->nodeselect.size()); ++v)
      if (s->nodeselect[v] > 0) wanted.insert(s->nodeids[v] + increment);
    for (int32_t k = 0; k < kCoorSysSlots; ++k) flags[k] = wanted.count(coorsystab.sys[k].number) ? 1 : 0;
  } else {
    const int32_t slot = coorsysslot(number);
    if (slot >= 0) flags[slot] = 1;
  }
  plotflaggedsystems(axislength, flags, false);
}

void CmdDefcoor::deletesystems() {
  readcontrols();
  if (!listcount(idtext, kIdField)) return;
  int32_t v[2] = {};
  const int32_t n = parseints(idtext.c_str(), v, 2);
  // An empty field deletes nothing, whereas plot takes it as all systems.
  if (n == 0) return;
  const int32_t first = v[0], last = n == 1 ? v[0] : v[1];
  if (runmode == 0 && journalstate == JournalState::recording) writejournalline(kDefcoorCode, JournalFields("$d _6 ").list(intlist(idtext)));
  // Each number is taken once, so of several entries with the same number only the first is
  // removed. The test for numbers above 0 keeps free slots out of a range such as "-1 5".
  std::set<int32_t> gone;
  for (CoordSystem& cs : coorsystab.sys)
    if (cs.number >= first && cs.number <= last && cs.number > 0 && gone.insert(cs.number).second) cs.number = 0;
  packcoorsys();
  reportcoorsys();
  showdefined();
}

void CmdDefcoor::plot() {
  readcontrols();
  if (!listcount(idtext, kIdField)) return;
  if (runmode == 0 && journalstate == JournalState::recording)
    writejournalline(kDefcoorCode, JournalFields(kPlotLine).list(intlist(idtext)));
  const CoorRange r = coorrange(idtext);
  std::vector<int32_t> flags(kCoorSysSlots, 0);
  for (int32_t k = 0; k < kCoorSysSlots; ++k) {
    const int32_t nr = coorsystab.sys[k].number;
    // Free slots are left out even when all systems are wanted.
    flags[k] = nr > 0 && (r.all || (nr >= r.first && nr <= r.last)) ? 1 : 0;
  }
  plotflaggedsystems(axislength, flags, r.global);
}

void CmdDefcoor::graphically(int32_t k) {
  if (runmode != 0 || k < 0 || k > 2) return;
  // While this is set, apply only warns and close does nothing, so the dialog stays open until the
  // pick has returned.
  pickflag = 1;
  points[k] = picknodeid(currenttype());
  pickflag = 0;
  setctltext(pointedits[k], points[k].c_str());
}

void CmdDefcoor::nodeselection(int32_t id) {
  if (runmode != 0) return;
  const int32_t type = currenttype();
  int32_t n = 0;
  if (id == 1323) {
    n = asknodeselection(dialog.get(), type);
    // The other dialog has returned, so this command is made the current one again, as defcoor
    // does at the start.
    currentdialogcommand = this;
  } else {
    pickflag = 1;
    n = picknodeselection(type);
    pickflag = 0;
  }
  writectlint(nodecountlabel, n);
}

void CmdDefcoor::help() { showhelp(kHelpId); }

void CmdDefcoor::close() {
  if (pickflag) return;
  closecommanddialog(dialog.get(), runmode, 1);
}
