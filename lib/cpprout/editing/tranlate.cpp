/*
 * Extends selected elements along a direction into new elements, or translates selected elements
 * or nodes. The dialog or a journal line fills the setting members, and execute() turns them into
 * an ExtrudeSettings for extrude3d or extrude3dtrans. The result then stays pending: startelems,
 * startnodes and coordcopy describe the state before it, undo() goes back to that state, and
 * accept() makes the result final. A journal line runs execute() and accept() in one go, so run()
 * keeps a copy of the pending state in replayundo for an undo line that follows directly.
 */
#include "cpprout/editing/tranlate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/compressnodes.h"
#include "cpprout/editing/editcommon.h"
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
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/idassignment.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kTranlateCode = 9;
constexpr int32_t kTemplate = 260;
constexpr int32_t kHelpId = 260;
// In these ID arrays the position plus 1 is the number that the settings and the journal line
// hold: 1239 stands third, so it selects direction 3. Reordering an array would change what a
// button sets.
constexpr int32_t kModeIds[2] = {1289, 1290};
constexpr int32_t kDirectionIds[6] = {1002, 1288, 1239, 1287, 1966, 1967};
constexpr int32_t kGroupIds[3] = {1291, 1079, 1347};
constexpr int32_t kTargetIds[2] = {1754, 1755};
// Indexed by direction minus 4, so direction 5 gives "0 1 0".
const char* const kAxisVectors[3] = {"1 0 0", "0 1 0", "0 0 1"};
constexpr ListCount kVectorField{"Vector", 0, 3};
constexpr ListCount kFactorField{"Factor", 0, 3};
// The layers of an extension, and the copies of a translation after the first one.
constexpr ListCount kLayerField{"Thickness / more distances", 0, kMostLayers};
constexpr ListCount kCopyField{"Thickness / more distances", 0, kMostCopies - 1};


// The 1-based index of id among the ids, 0 when absent.
int32_t indexof(const int32_t* ids, int32_t n, int32_t id) {
  for (int32_t k = 0; k < n; ++k)
    if (ids[k] == id) return k + 1;
  // As 0 means absent, radio() can test the result directly in its if chain.
  return 0;
}

// The checked radio of a group as its 1-based index; the first when none is checked.
int32_t checkedradio(platform::Control* const* radios, int32_t n) { return std::max(getradioindex(radios, n), 0) + 1; }

// Unchecks the whole group first, then checks one button. An index out of range is clamped: with
// six buttons, 0 checks the first and 9 the sixth. The setting itself keeps its value.
void checkradio(platform::Control* const* radios, int32_t n, int32_t index) {
  setchecks(radios, n, 0);
  setctlcheck(radios[std::clamp(index, 1, n) - 1], 1);
}

// A defined Cartesian system, or 0 when the number is 0; the refusal otherwise.
int32_t cartesianrefusal(int32_t number) {
  // The result is a message ID for refuse(), with 0 for accepted. Number 0 names no system, so it
  // passes without a look into the table.
  if (number == 0) return 0;
  const int32_t slot = coorsysslot(number);
  // A negative slot means that no system has this number, so it must be caught before the slot
  // indexes the table.
  if (slot < 0) return 63312;
  return coorsystab.sys[slot].kind == 1 ? 0 : 63704;
}
}  // namespace

CmdTranlate::CmdTranlate() = default;
CmdTranlate::~CmdTranlate() = default;

int32_t tranlate(const char* line, int32_t show) {
  // The pointer is null until the first use, so the object must be ensured before run() is called
  // on it.
  currentdialogcommand = ensurecommand(tranlatecmd);
  return tranlatecmd->run(line, show);
}

// A copy by value: execute() replaces direction and vector in it for the axis directions while the
// members keep what was chosen.
ExtrudeSettings CmdTranlate::settings() const {
  ExtrudeSettings st;
  st.type = currenttype();
  st.distances = distances;
  st.first = first;
  st.vector = vector;
  st.factors = factors;
  st.coordsys = coordsys;
  st.cs1 = cs1;
  st.cs2 = cs2;
  st.keep = keep;
  st.groupmode = groupmode;
  st.groupvalue = groupvalue;
  st.direction = direction;
  st.target = target;
  return st;
}

// Without a line it opens the dialog and leaves the rest to the buttons. With a line it either
// takes back the previous replayed run or reads the settings, executes and accepts them at once.
// It returns 1 on all of these paths, also after a refusal.
int32_t CmdTranlate::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  if (line == nullptr && dialog) dialogrunning = 1;
  // Must be set before prepare(), which clears the selections and warns only in interactive mode.
  runmode = commandrunmode(line, show);
  prepare();
  // The undo copy lives for one further run only: it is taken out here, and any line other than an
  // undo drops it. The reset is needed because a moved-from optional still counts as filled.
  std::optional<ReplayUndo> kept = std::move(replayundo);
  replayundo.reset();
  if (line == nullptr) return 1;
  beginreplay("3D-Erw/Translation: Volumenelemente erzeugen, Translation", "Create body elements or translate elements",
              show, dialogwindow());
  JournalRecord r(line);
  if (r.action() == 'u') {
    StructureContainer& s = structbytype(currenttype());
    if (!r.read()) {
      // refused as it was read
    } else if (!kept || kept->type != currenttype() || s.elemcount != kept->elemcount || s.nodecount != kept->nodecount) {
      refusenothingtoundo(line);
    } else {
      // Puts back the structure as it was before accept(), together with the baseline that
      // prepare() has just overwritten, so that undo() finds the result pending again. The counts
      // compared above must match those after accept(); otherwise a later change to the structure
      // would be overwritten.
      s = std::move(kept->structure);
      startelems = kept->startelems;
      startnodes = kept->startnodes;
      coordcopy = std::move(kept->coordcopy);
      undo();
    }
    runmode = 0;
    return 1;
  }
  int32_t v[8] = {};
  float f = 0;
  int32_t cs[2] = {};
  std::string texts[3];
  // The order must match journalfields(): mode, coordinate system, keep, group value, group
  // increment, first distance, direction, group mode, target.
  r.group(1).values(v[0], v[1], v[2], v[3], v[4], f, v[5], v[6], v[7]).required();
  r.group(2).list(texts[0], kTranlateText);
  // The vector's and the factors' counts matter only for the directions that read them:
  // execute checks them, for the typed and the replayed line alike.
  r.group(3).list(texts[1], kTranlateText);
  r.group(4).values(cs[0], cs[1]);
  r.group(5).list(texts[2], kTranlateText);
  const bool csread = r.has(4);
  if (!r.read() || r.action() != 0) {
    if (r.action() != 0) refuseunreadable(line);
    runmode = 0;
    return 1;
  }
  // Mode, direction, group mode and target count from 1, so a value of 0 or below falls back to
  // the first choice.
  mode = v[0] <= 0 ? 1 : v[0];
  coordsys = v[1];
  keep = v[2] != 0 ? 1 : 0;
  groupvalue = v[3];
  groupincrement = v[4];
  first = f;
  direction = v[5] <= 0 ? 1 : v[5];
  groupmode = v[6] <= 0 ? 1 : v[6];
  target = v[7] <= 0 ? 1 : v[7];
  distances = texts[0];
  vector = texts[1];
  factors = texts[2];
  cs1 = cs[0];
  cs2 = cs[1];
  // Direction 3 works with cs1 and cs2 from group 4. A line without that group runs as direction 2
  // with the vector of group 3.
  if (direction == 3 && !csread) direction = 2;
  if (show) writecontrols();
  if (currentstruct != nullptr) writectlint(elemlabel, countselected(*currentstruct));
  execute();
  // What an Undo would work on, before accepting makes the result final.
  const int32_t type = currenttype();
  const StructureContainer& s = structbytype(type);
  if (s.hasrows() && (s.elemcount > startelems || !coordcopy.empty()))
    replayundo = ReplayUndo{s, coordcopy, type, startelems, startnodes};
  accept();
  if (replayundo) {
    // The counts are taken after accept(), since purging and compressing may change them and these
    // are what an undo line will meet.
    replayundo->elemcount = s.elemcount;
    replayundo->nodecount = s.nodecount;
  }
  // The accept() inside close() finds nothing pending any more. runmode goes back to 0 only
  // afterwards, because close() still passes it on.
  close();
  runmode = 0;
  return 1;
}

void CmdTranlate::prepare() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  // Current counts as the baseline mean that no appended elements are pending.
  startelems = s.hasrows() ? s.elemcount : 0;
  startnodes = s.hasrows() ? s.nodecount : 0;
  // A replayed line states every setting itself: only the user is told to plot first.
  if (plotparams.structtype != type && runmode == 0) {
    warnid(63524);
    return;
  }
  groupvalue = s.hasrows() ? nextattributeid(s, 1) : 1;
  const std::vector<int32_t> choices = coorsyschoices();
  fillcombonumbers(coorscombo, choices.data(), static_cast<int32_t>(choices.size()));
  for (platform::Control* c : cscombos) fillcombonumbers(c, choices.data(), static_cast<int32_t>(choices.size()));
  distances.clear();
  vector.clear();
  coordsys = 0;
  keep = 1;
  groupincrement = 0;
  first = 0;
  direction = 2;
  // A replayed line works on the selection that is already there, so only the interactive start
  // clears it.
  if (runmode == 0) clearselections();
  mode = 1;
  groupmode = 1;
  target = 1;
  writecontrols();
}

void CmdTranlate::clearselections() {
  StructureContainer* s = currentstruct;
  if (s != nullptr && s->hasrows()) {
    int32_t* e = elementflags(*s);
    // The flags are 1-based, so count + 1 entries cover slot 0 and the last element.
    std::fill(e, e + s->elemcount + 1, 0);
    int32_t* v = nodeflags(*s);
    std::fill(v, v + s->nodecount + 1, 0);
  }
  writectlint(elemlabel, 0);
  writectlint(nodelabel, 0);
}

// Which controls a user may touch in the mode and target.
void CmdTranlate::enablegroups() {
  const bool translation = mode == 2;
  enablectl(targetradios[1], translation ? 1 : 0);
  enablectl(directionradios[2], translation ? 1 : 0);
  // Only a translation can work on nodes. Then the element buttons and the keep box are locked and
  // the node buttons are open; in all other cases it is the reverse.
  const bool nodes = translation && target == 2;
  enablectls(elementbuttons, 7, nodes ? 0 : 1);
  enablectls(nodebuttons, 3, nodes ? 1 : 0);
  enablectl(keepbox, nodes ? 0 : 1);
}

void CmdTranlate::writecontrols() {
  checkradio(moderadios, 2, mode);
  setctltext(distedit, distances.c_str());
  setctlfloat(firstedit, first);
  setctltext(factoredit, factors.c_str());
  setctlcheck(keepbox, keep);
  checkradio(directionradios, 6, direction);
  setctltext(vectoredit, vector.c_str());
  setctlint(coorscombo, coordsys);
  setctlint(cscombos[0], cs1);
  setctlint(cscombos[1], cs2);
  checkradio(groupradios, 3, groupmode);
  setctlint(incrementedit, groupincrement);
  setctlint(groupvalueedit, groupvalue);
  checkradio(targetradios, 2, target);
  enablegroups();
  if (currentstruct != nullptr) writectlint(elemlabel, countselected(*currentstruct));
  const StructureContainer& s = structbytype(currenttype());
  // The same test as in accept() and undo(): a result is pending when elements were appended or a
  // coordinate copy is held.
  enablectl(undobutton, s.hasrows() && (s.elemcount > startelems || !coordcopy.empty()) ? 1 : 0);
}

void CmdTranlate::readcontrols() {
  // In a replay the members come from the line and must not be overwritten from the controls.
  if (runmode != 0) return;
  mode = checkedradio(moderadios, 2);
  distances = trimmed(getctlnumbers(distedit, kTranlateText + 1));
  first = getctlfloat(firstedit);
  factors = trimmed(getctlnumbers(factoredit, kTranlateText + 1));
  keep = getctlcheck(keepbox) ? 1 : 0;
  direction = checkedradio(directionradios, 6);
  vector = trimmed(getctlnumbers(vectoredit, kTranlateText + 1));
  coordsys = getcoorsysfield(coorscombo);
  cs1 = getcoorsysfield(cscombos[0]);
  cs2 = getcoorsysfield(cscombos[1]);
  groupmode = checkedradio(groupradios, 3);
  groupincrement = getctlint(incrementedit);
  groupvalue = getctlint(groupvalueedit);
  target = checkedradio(targetradios, 2);
}

void CmdTranlate::radio(int32_t id) {
  if (runmode != 0 || pickflag) return;
  if (const int32_t m = indexof(kModeIds, 2, id)) {
    // Takes over what was typed so far, since writecontrols() below writes all fields back from
    // the members.
    readcontrols();
    mode = m;
    if (m == 1) {
      // An extension offers neither direction 3 nor the node target, so both fall back to 1 before
      // the controls are locked.
      if (direction == 3) direction = 1;
      target = 1;
      clearselections();
      keep = 1;
    }
    writecontrols();
  } else if (const int32_t g = indexof(kGroupIds, 3, id)) {
    // A pending result is made final before the group choice changes.
    accept();
    groupmode = g;
  } else if (const int32_t t = indexof(kTargetIds, 2, id)) {
    readcontrols();
    target = t;
    clearselections();
    keep = 1;
    writecontrols();
  } else if (const int32_t d = indexof(kDirectionIds, 6, id)) {
    // Nothing else to refresh: which controls are open depends on mode and target only.
    direction = d;
  }
}

void CmdTranlate::apply() {
  if (runmode != 0) return;
  // A pick still running owns the selection: nothing may change under it.
  if (pickflag) {
    warnid(63561);
    return;
  }
  // The previous result must become final first, because execute() sets a new baseline and undo()
  // could no longer reach behind it.
  accept();
  readcontrols();
  if (direction == 2 && trimmed(vector).empty()) {
    refuse(63311);
    return;
  }
  // In group mode 2 the number in the increment field is the group value: 5 entered there gives
  // groupvalue 5.
  if (groupmode == 2) groupvalue = groupincrement;
  // The line holds the settings as OK read them; it is written only when the run did its
  // work, so that a refused OK leaves no line for a replay to fail on.
  const JournalFields line = journalfields();
  // execute() stands first in the condition so that the work is done even when no journal is being
  // recorded. The line was built before it because execute() clears settings that the direction
  // does not use.
  if (execute() && journalstate == JournalState::recording) writejournalline(kTranlateCode, line);
}

JournalFields CmdTranlate::journalfields() const {
  JournalFields line("_1 ");
  line << mode << coordsys << keep << groupvalue << groupincrement << first << direction << groupmode << target << "_2 ";
  line.list(floatlist(distances)) << "_3 ";
  // cs1 and cs2 are written even when both are 0: run() would turn direction 3 into 2 if group 4
  // were absent.
  line.list(floatlist(vector)) << "_4 " << cs1 << cs2;
  if (!trimmed(factors).empty()) line.group(5).list(floatlist(factors));
  return line;
}

// Returns true only when the kernel reported success. The settings are checked first, then the
// baseline is set, unused settings are cleared, the kernel runs, and finally the result is drawn
// and the element selection restored.
bool CmdTranlate::execute() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  if (!finitefields({first}, {distances, vector, factors})) return false;
  // A vector of three numbers (fewer is the direction's own refusal, below), up to three
  // scale factors: more is refused naming the field.
  if ((direction == 2 && !listcount(vector, kVectorField)) || (direction == 3 && !listcount(factors, kFactorField)) ||
      !listcount(distances, mode == 2 ? kCopyField : kLayerField))
    return false;
  deletelists("m_temp", 1, 0);
  // What lies above these counts is new: with 10 elements before and 4 appended, 11 to 14 are
  // pending and undo() cuts back to 10.
  startelems = s.hasrows() ? s.elemcount : 0;
  startnodes = s.hasrows() ? s.nodecount : 0;
  // Selected nodes alone are enough for a translation; an extension needs selected elements.
  if (!s.hasrows() || (countselected(s) == 0 && (mode != 2 || countselectednodes(s) == 0))) {
    refuse(63319);
    return false;
  }
  // Settings that the chosen direction does not read are cleared, so that leftovers of an earlier
  // choice do not reach the kernel.
  if (direction == 1) {
    vector.clear();
    coordsys = cs1 = cs2 = 0;
    factors.clear();
  } else if (direction == 3) {
    distances.clear();
    vector.clear();
    coordsys = 0;
    first = 0;
    for (const int32_t cs : {cs1, cs2})
      if (const int32_t r = cartesianrefusal(cs)) {
        refuse(r, cs);
        return false;
      }
  } else if (direction == 2) {
    cs1 = cs2 = 0;
    factors.clear();
  }
  ExtrudeSettings st = settings();
  // The axis directions run as direction 2 with a fixed unit vector. Only the copy is changed, so
  // the dialog keeps showing the chosen axis.
  if (direction >= 4 && direction <= 6) {
    st.direction = 2;
    st.vector = kAxisVectors[direction - 4];
    st.cs1 = st.cs2 = 0;
    st.factors.clear();
  }
  // The selection is saved because the steps below change the element flags; it is put back on
  // failure as well as at the end.
  const std::vector<int32_t> before(s.elemselect.begin(), s.elemselect.begin() + s.elemcount + 1);
  ExtrudeResult r;
  if (mode == 2) {
    // Three values per node including the unused slot 0, so 8 nodes take 27 values. A filled copy
    // also marks a translation as pending when it appends no elements.
    coordcopy.assign(s.coords.begin(), s.coords.begin() + 3 * (static_cast<std::ptrdiff_t>(s.nodecount) + 1));
    r = extrude3dtrans(st);
  } else {
    cs1 = cs2 = 0;
    factors.clear();
    st.cs1 = st.cs2 = 0;
    st.factors.clear();
    r = extrude3d(st);
    coordsys = st.coordsys;
  }
  if (direction >= 4) vector.clear();
  if (r.leftout) hint(63523);
  if (r.status != 0) {
    coordcopy.clear();
    std::copy(before.begin(), before.end(), s.elemselect.begin());
    for (const ExtrudeResult::Unsound& u : r.unsound) {
      // The reasons are the texts of the mesh driver's check of macro elements.
      const std::string reason = loadtext(65646 + u.fault);
      char text[300];
      // The text takes the source element and then the reason; snprintf cuts the result at 299
      // characters.
      std::snprintf(text, sizeof text, loadtext(65225).c_str(), u.source, reason.c_str());
      appendmessage(text);
      noterunfailure(text);
    }
    // The general refusal is given only when no single element was named above.
    if (r.refusal != 0 && r.unsound.empty()) refuse(r.refusal, r.refusalarg);
    return false;
  }
  // The sources that were extended or copied (those of other types were left out).
  const std::vector<int32_t> sources(s.elemselect.begin(), s.elemselect.begin() + startelems + 1);
  // With nothing appended, existing nodes were moved, so the elements on them are drawn. This
  // overwrites the element selection, which is restored from the saved copy below.
  if (mode == 2 && r.appended == 0) {
    selectelementsofnodes(s);
    plotnewelems(type, 1, elementflags(s));
  } else {
    plotnewelems(type, 0, nullptr);
  }
  const bool pending = r.appended > 0 || mode == 2;
  enablectl(undobutton, pending ? 1 : 0);
  msgid(63536);
  // Sources that are not kept are only marked by a negative first entry, so that undo() can bring
  // them back by taking the absolute value. Negating the absolute value leaves an entry that is
  // already negative as it is: 12 and -12 both give -12.
  if (keep == 0 && r.appended > 0)
    for (int32_t e = 1; e <= startelems; ++e)
      if (sources[e] > 0) s.editrow(e)[0] = -std::abs(s.editrow(e)[0]);
  // The order matters: this clears element and node flags and sets both labels to 0. The element
  // flags and their count are then restored, while the nodes stay unselected.
  clearselections();
  std::copy(before.begin(), before.end(), s.elemselect.begin());
  writectlint(elemlabel, countselected(s));
  return true;
}

// Makes a pending result final; with nothing pending it returns at once, so callers need not test
// first.
void CmdTranlate::accept() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  if (!s.hasrows() || (s.elemcount <= startelems && coordcopy.empty())) return;
  coordcopy.clear();
  if (purgeandplot(type) > 0) compressnodes(type, 0.0f, kCompressTranslate, nullptr, 0);
  // The new baseline comes after purging and compressing, so a second call finds nothing to do.
  startelems = s.elemcount;
  startnodes = s.nodecount;
  deletelistsprefix("elem_neu", 1, 0);
  if (plottedtype(type)) reselectandplot(type, 0);
  enablectl(undobutton, 0);
  clearselections();
}

void CmdTranlate::undo() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  enablectl(undobutton, 0);
  if (!s.hasrows() || (s.elemcount <= startelems && coordcopy.empty())) return;
  // Only an undo by the user is recorded, and only once something is known to be pending. An undo
  // read from a line has a runmode other than 0 and is not written again.
  if (runmode == 0 && journalstate == JournalState::recording) writejournalline(kTranlateCode, "$u ");
  // Appended elements lie behind the old ones, so lowering the count is enough to drop them.
  s.elemcount = std::min(s.elemcount, startelems);
  // Remembered now because the copy is emptied below, while the redraw at the end still depends on
  // it.
  const bool moved = !coordcopy.empty();
  if (moved) {
    // The two arrays can differ in length once nodes were appended, so only the common part is
    // copied.
    std::copy(coordcopy.begin(), coordcopy.begin() + static_cast<std::ptrdiff_t>(std::min(coordcopy.size(), s.coords.size())),
              s.coords.edit().begin());
    coordcopy.clear();
  }
  // Takes back the marks that execute() put on sources that were not to be kept.
  for (int32_t e = 1; e <= s.elemcount; ++e) s.editrow(e)[0] = std::abs(s.editrow(e)[0]);
  // The appended nodes are the ones after the start count; nodes that were there stay,
  // with an element or without.
  s.nodecount = std::min(s.nodecount, startnodes);
  deletelists("elem_neu", 1, 1);
  if (moved && plottedtype(type)) reselectandplot(type, 0);
  clearselections();
}

void CmdTranlate::selection(int32_t id) {
  if (runmode != 0 || pickflag) return;
  const int32_t type = currenttype();
  if (id == 1759) {
    highlightnodeselection(type);
    return;
  }
  SelectionGroup g;
  g.ask = 1073;
  g.groups = 1320;
  g.groupedit = groupedit;
  g.countlabel = elemlabel;
  const bool elements = isselectionbutton(g, id);
  if (!elements && id != 1017 && id != 1228 && id != 1447) return;
  // Showing the selection leaves a pending result open to undo; the other selection buttons make
  // it final first.
  if (id != g.show) accept();
  if (elements) {
    selectiongroupbutton(g, id, type, type, dialog.get(), this, &pickflag);
  } else if (id == 1017) {
    writectlint(nodelabel, selectallnodes(type));
  } else if (id == 1228) {
    // While the flag is set, radio(), apply(), selection() and close() do not act, so the pick
    // keeps its selection.
    pickflag = 1;
    writectlint(nodelabel, picknodeselection(type));
    pickflag = 0;
  } else {
    writectlint(nodelabel, asknodeselection(dialog.get(), type));
    // Set again because the dialog that asks for the nodes may have made another command current.
    currentdialogcommand = this;
  }
}

void CmdTranlate::help() { showhelp(kHelpId); }

void CmdTranlate::close() {
  if (pickflag) return;
  accept();
  // accept() returns early when the structure has no rows and then leaves the copy in place, so it
  // is emptied here too.
  coordcopy.clear();
  closecommanddialog(dialog.get(), runmode, 1);
}
