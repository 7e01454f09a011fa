/*
 * Drives the shifting of nodes from a dialog or from a journal line; both ways end in apply, which
 * checks the input, calls shiftnodestosurface and marks the moved nodes. The state that ties the
 * methods together is coordcopy: while it is filled a move is pending, undo copies it back and
 * accept drops it. A replayed line accepts its move at its end, so run first saves the copy in
 * replaycopy for the line that follows. pickflag is set during a graphic pick and keeps the other
 * actions from interfering.
 */
#include "cpprout/editing/smooth.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/shiftnodes.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kSmoothCode = 35;
constexpr int32_t kTemplate = 157;
constexpr int32_t kHelpId = 1336;
// The count itself is one of these numbers, so a line can list at most 49 indices.
constexpr int32_t kListedMost = 50;  // numbers of a "_4" group read back
constexpr const char* kListedField = "listed elements or nodes";
// The surface value, or the two nodes of the cone (fewer: the parameters are wrong).
constexpr ListCount kValueField{"Parameters", 0, 1};
constexpr ListCount kConeField{"Parameters", 0, 2};

// Indexed by surface kind minus 1.
const char* const kParamLabels[7] = {"x =", "y =", "z =", "r =", "r =", "r =", "n1,n2 ="};

// The 1-based indices whose flag is above 0, among 1..count.
std::vector<int32_t> flaggedindices(const int32_t* flags, int32_t count) {
  std::vector<int32_t> out;
  for (int32_t i = 1; i <= count; ++i)
    if (flags[i] > 0) out.push_back(i);
  return out;
}
}  // namespace

CmdSmooth::CmdSmooth() = default;
CmdSmooth::~CmdSmooth() = default;

int32_t smooth(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(smoothcmd);
  return smoothcmd->run(line, show);
}

// Without a line this opens the dialog, resets the input and returns. With a line it performs the
// whole command at once: read, check, apply, accept, close.
int32_t CmdSmooth::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  if (line == nullptr && dialog) dialogrunning = 1;
  // Must be set before prepare, which clears the selection flags in interactive mode but has to
  // leave a replay the selection made by earlier lines.
  runmode = commandrunmode(line, show);
  prepare();
  if (line == nullptr) return 1;
  beginreplay("Glaettung: Knoten auf Regelflaechen verschieben", "Smooth: Translate nodes on regular surfaces", show,
              dialogwindow());
  JournalRecord r(line);
  if (r.action() == 'u') {
    if (r.read() && !undoreplayed()) refusenothingtoundo(line);
    runmode = 0;
    return 1;
  }
  int32_t k = 0, cs = 0, set = 1, adds = 1;
  float md = 0;
  std::string text;
  // The listed elements or nodes (their count first) and whether the Apply added to the
  // move before it: every number of the line reads, or nothing moves.
  std::vector<int32_t> listed;
  r.group(1).values(k, cs, md).required();
  r.group(2).list(text, kSmoothParams).field("Parameters");
  r.group(3).values(set);
  // "_4": its first number counts the numbers after it; a count beyond what a line is read
  // with is refused once the line has read.
  int32_t counted = -1;
  // With a usable count exactly that many indices must follow: "_4 3 7 8 9" is read as four
  // numbers. Otherwise up to 50 numbers are taken, so that the range check below can judge the
  // count.
  const bool countable = r.peek(4, 0, counted) && counted >= 0 && counted < kListedMost;
  if (countable) r.group(4).ints(listed, counted + 1, counted + 1).field(kListedField);
  else r.group(4).ints(listed, 1, kListedMost).field(kListedField);
  r.group(5).values(adds);
  if (!r.read() || (r.has(4) && !journalrange(line, listed[0], 0, kListedMost - 1)) || r.action() != 0 ||
      (set != 0 && set != 1)) {
    // Dropping the kept copy stops a later "$u" line from undoing a move older than this refused
    // line.
    replaycopy.clear();
    refuseunreadable(line);
  } else {
    const int32_t n = static_cast<int32_t>(listed.size());
    const bool adding = r.has(5) && adds == 0;
    kind = k;
    coordsys = cs;
    maxdistance = md;
    params = text;
    nodeset = set;
    StructureContainer& s = structbytype(currenttype());
    // The count is part of listed, so "_4 0" gives n = 1 and clears the selection, while a line
    // without the group gives n = 0 and leaves the selection as it is.
    if (n >= 1 && s.hasrows()) {
      int32_t* flags = nodeset == 1 ? elementflags(s) : nodeflags(s);
      const int32_t count = nodeset == 1 ? s.elemcount : s.nodecount;
      std::fill(flags, flags + count + 1, 0);
      for (int32_t i = 1; i < n; ++i)
        if (listed[i] >= 1 && listed[i] <= count) flags[listed[i]] = 1;
    }
    // An Apply that added to the move before it starts from that move's copy.
    if (adding && replaytype == currenttype() && replaycopy.size() == 3 * (static_cast<size_t>(s.nodecount) + 1))
      coordcopy = std::move(replaycopy);
    replaycopy.clear();
    if (show) writecontrols();
    // In a replay readcontrols returns at once, so apply works with the members set from the line,
    // not with the dialog fields.
    apply();
    if (!coordcopy.empty()) {
      // Copied here because accept below empties coordcopy.
      replaycopy = coordcopy;
      replaytype = currenttype();
    }
  }
  accept();
  close();
  runmode = 0;
  return 1;
}

void CmdSmooth::prepare() {
  maxdistance = 0;
  params.clear();
  coordsys = 0;
  kind = 0;
  nodeset = 1;
  // A new interactive session starts with nothing selected.
  if (runmode == 0 && currentstruct != nullptr && currentstruct->hasrows()) {
    int32_t* e = elementflags(*currentstruct);
    std::fill(e, e + currentstruct->elemcount + 1, 0);
    int32_t* v = nodeflags(*currentstruct);
    std::fill(v, v + currentstruct->nodecount + 1, 0);
  }
  const std::vector<int32_t> choices = coorsyschoices();
  fillcombonumbers(coorscombo, choices.data(), static_cast<int32_t>(choices.size()));
  writecontrols();
}

void CmdSmooth::showcounts() {
  StructureContainer* s = currentstruct;
  writectlint(nodelabel, s != nullptr ? countselectednodes(*s) : 0);
  writectlint(elemlabel, s != nullptr && nodeset == 1 ? countselected(*s) : 0);
}

void CmdSmooth::writecontrols() {
  setchecks(surfaceradios, 7, 0);
  if (kind >= 1 && kind <= 7) setctlcheck(surfaceradios[kind - 1], 1);
  // The label is blanked here and filled by surfacechosen, which is why cone calls that method
  // after this one.
  setctltext(paramlabel, "");
  setctltext(paramedit, params.c_str());
  setctlint(coorscombo, coordsys);
  setctlfloat(maxedit, maxdistance);
  setchecks(nodesetboxes, 2, 0);
  // Index 0 is the box for the node selection and index 1 the box for the nodes of elements, the
  // same numbers as nodeset.
  setctlcheck(nodesetboxes[nodeset == 1 ? 1 : 0], 1);
  showcounts();
  enablectl(undobutton, coordcopy.empty() ? 0 : 1);
}

void CmdSmooth::readcontrols() {
  if (runmode != 0) return;
  maxdistance = getctlfloat(maxedit);
  params = trimmed(getctlnumbers(paramedit, kSmoothParams + 1));
  coordsys = getcoorsysfield(coorscombo);
  kind = 0;
  // The first checked radio decides; with none checked kind stays 0 and apply stops without moving
  // anything.
  for (int32_t k = 0; k < 7 && kind == 0; ++k)
    if (surfaceradios[k] && getctlcheck(surfaceradios[k])) kind = k + 1;
  nodeset = getctlcheck(nodesetboxes[0]) ? 0 : 1;
}

void CmdSmooth::apply() {
  if (runmode == 0 && pickflag) {
    warnid(63561);
    return;
  }
  readcontrols();
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  if (!s.hasrows()) return;
  // The shift looks at node flags alone, so an element selection is turned into node flags before
  // the nodes are counted.
  if (nodeset == 1) selectnodesofelements(s);
  showcounts();
  if (kind <= 0) return;
  if (!finitefields({maxdistance}, {params})) return;
  // Apply clears the selection: a second Apply in a row finds no node, moves nothing and
  // writes no line (older lines that list no node replay the same way).
  if (countselectednodes(s) == 0) {
    hint(66131);
    return;
  }
  ShiftNodes a;
  a.type = type;
  a.kind = kind;
  a.maxdistance = maxdistance;
  a.coordsys = coordsys;
  // A surface takes its one value, the cone its two nodes: more are refused by their count.
  if (kind >= 1 && kind <= 7 && !listcount(params, kind == 7 ? kConeField : kValueField)) return;
  if (kind == 7) {
    // The cone nodes index the coordinate array, so both must lie in 1..nodecount.
    if (parseints(params.c_str(), a.cone, 2) != 2 || a.cone[0] <= 0 || a.cone[1] <= 0 || a.cone[0] > s.nodecount ||
        a.cone[1] > s.nodecount) {
      refuse(63298);
      return;
    }
  } else if (scanfloat(params, a.value) != NumberScan::ok) {
    refuse(63298);
    return;
  }
  // A filled copy means an earlier Apply is still pending. It is kept, not renewed, so that undo
  // returns to the state before the first Apply.
  const bool adds = !coordcopy.empty();
  if (!adds) coordcopy.assign(s.coords.begin(), s.coords.begin() + 3 * (static_cast<std::ptrdiff_t>(s.nodecount) + 1));
  const ShiftResult r = shiftnodestosurface(a);
  if (r.refusal != 0) {
    // A refused first Apply leaves no pending move; a refused later one keeps the copy of the
    // moves before it.
    if (!adds) coordcopy.clear();
    refuse(r.refusal, r.refusalarg);
    return;
  }
  // Must run before the flags are cleared below, because the journal line lists the selected
  // indices from them.
  journal(adds);
  msgidf(63318, static_cast<double>(r.biggest));
  deletelists("m_temp", 1, 0);
  plotflaggednodes(s.coords.data(), r.marks.data(), s.nodecount, "m_temp", 1, 3);
  if (runmode == 0) {
    std::fill(s.elemselect.begin(), s.elemselect.end(), 0);
    std::fill(s.nodeselect.begin(), s.nodeselect.end(), 0);
    showcounts();
  }
  enablectl(undobutton, 1);
}

// Writes the line that run reads back, so the groups and the order of their values must match
// there.
void CmdSmooth::journal(bool adds) {
  if (runmode != 0 || journalstate != JournalState::recording) return;
  StructureContainer& s = structbytype(currenttype());
  JournalFields fields("_1 ");
  fields << kind << coordsys << maxdistance << "_2 ";
  // The cone's two node numbers as integers, a surface's value as the float it is read as.
  if (kind == 7) fields.list(intlist(params));
  else fields.list(floatlist(params));
  fields << "_3 " << nodeset;
  if (adds) fields << "_5 0 ";
  const std::vector<int32_t> chosen =
      nodeset == 1 ? flaggedindices(elementflags(s), s.elemcount) : flaggedindices(nodeflags(s), s.nodecount);
  // Elements 7, 8 and 9 are written as "_4 3 7 8 9". From 30 entries on the group is left out, and
  // the replay relies on the selection in force at that point.
  if (static_cast<int32_t>(chosen.size()) < kSmoothListed) {
    fields << "\n _4 " << static_cast<int32_t>(chosen.size());
    fields.values(chosen.data(), chosen.size());
  }
  writejournalline(kSmoothCode, fields);
}

void CmdSmooth::accept() {
  // With nothing pending this does nothing, so it can be called before any action that ends a
  // move, and twice in a row as at the end of run.
  if (coordcopy.empty()) return;
  coordcopy.clear();
  deletelists("m_temp", 1, 0);
  const int32_t type = currenttype();
  if (plottedtype(type)) reselectandplot(type, 0);
  enablectl(undobutton, 0);
}

void CmdSmooth::undo() {
  enablectl(undobutton, 0);
  deletelists("m_temp", 1, 1);
  if (coordcopy.empty()) return;
  // Placed after the check for an empty copy, so an Undo without a pending move writes no line.
  if (runmode == 0 && journalstate == JournalState::recording) writejournalline(kSmoothCode, "$u ");
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  // The smaller of the two sizes bounds the copy, so neither array is overrun if the structure's
  // size has changed.
  std::copy(coordcopy.begin(), coordcopy.begin() + static_cast<std::ptrdiff_t>(std::min(coordcopy.size(), s.coords.size())),
            s.coords.edit().begin());
  coordcopy.clear();
  if (plottedtype(type)) reselectandplot(type, 0);
}

// Takes back the last replayed Apply by making its copy the pending one and calling undo. The copy
// must fit the current structure: 100 nodes need 3 * 101 = 303 values.
bool CmdSmooth::undoreplayed() {
  const StructureContainer& s = structbytype(currenttype());
  if (replaycopy.empty() || replaytype != currenttype() || replaycopy.size() != 3 * (static_cast<size_t>(s.nodecount) + 1))
    return false;
  coordcopy = std::move(replaycopy);
  // The kept copy serves once; a second "$u" line in a row finds it empty and is refused.
  replaycopy.clear();
  undo();
  return true;
}

void CmdSmooth::surfacechosen(int32_t id) {
  // The ids 1222 to 1228 give the indices 0 to 6, which are the kinds 1 to 7.
  const int32_t k = id - 1222;
  if (k < 0 || k >= 7) return;
  // The radios stand in five group boxes: one of them checked unchecks the others.
  setchecks(surfaceradios, 7, 0);
  setctlcheck(surfaceradios[k], 1);
  setctltext(paramlabel, kParamLabels[k]);
}

void CmdSmooth::cone() {
  if (runmode != 0 || pickflag) return;
  // The pending move becomes final before the pick starts, even if the user then picks fewer than
  // two nodes.
  accept();
  readcontrols();
  msgid(63570);
  int32_t picked[2] = {};
  // While this is set, apply only warns, and close, selection and a second cone pick return at
  // once.
  pickflag = 1;
  const int32_t n = pickedcount(picknodes(currenttype(), picked, 2, nullptr));
  pickflag = 0;
  if (n < 2) return;
  params = std::to_string(picked[0]) + " " + std::to_string(picked[1]);
  kind = 7;
  writecontrols();
  surfacechosen(1228);
}

void CmdSmooth::selection(int32_t id) {
  if (runmode != 0 || pickflag) return;
  const int32_t type = currenttype();
  // The two highlighting buttons are handled before accept, so looking at the selection does not
  // end a pending move.
  if (id == 1767) {
    highlightnodeselection(type);
    return;
  }
  if (id == 1758) {
    highlightselection(type);
    return;
  }
  SelectionGroup g;
  g.pick = 1020;
  g.ask = 1040;
  g.groups = 1320;
  g.groupedit = groupedit;
  g.countlabel = elemlabel;
  const bool elements = isselectionbutton(g, id);
  // Unknown ids leave here, before accept could make the pending move final.
  if (!elements && id != 1019 && id != 1323 && id != 1107 && id != 1005) return;
  accept();
  readcontrols();
  if (elements) {
    selectiongroupbutton(g, id, type, type, dialog.get(), this, &pickflag);
    nodeset = 1;
  } else if (id == 1019) {
    pickflag = 1;
    picknodeselection(type);
    pickflag = 0;
    nodeset = 0;
  } else if (id == 1323) {
    asknodeselection(dialog.get(), type);
    currentdialogcommand = this;
    nodeset = 0;
  } else {
    nodeset = id == 1005 ? 1 : 0;
  }
  setchecks(nodesetboxes, 2, 0);
  setctlcheck(nodesetboxes[nodeset], 1);
  // Brings the node flags in line with the elements, so that the node count shown is the one apply
  // will find.
  if (nodeset == 1 && currentstruct != nullptr) selectnodesofelements(*currentstruct);
  showcounts();
}

void CmdSmooth::help() { showhelp(kHelpId); }

void CmdSmooth::close() {
  // Closing is ignored during a pick, which still uses this object when it returns.
  if (pickflag) return;
  accept();
  closecommanddialog(dialog.get(), runmode, 1);
}
