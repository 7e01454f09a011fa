/*
 * Puts the selected nodes of a structure onto a plane, cylinder, sphere, cone or torus, as new
 * one-node elements or by moving the nodes themselves. A replayed journal line and the dialog
 * buttons both end in execute, which packs the settings for intersectstruct; that function
 * collects the nodes, has intersectsurface compute the points and stores the hits. The member
 * saved holds the counts, and for moved nodes the coordinates, from before the last application:
 * undo goes back to it, commit gives it up. Commands that start new work therefore commit first.
 * In a replay replayundo carries that state from an application line to a "$u" line directly after
 * it.
 */
#include "cpprout/intersection/schnitt0.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "cpprout/editing/editcommon.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/intersection/commands.h"
#include "cpprout/intersection/schnitt.h"
#include "cpprout/intersection/state.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/model/appendstruct.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/idassignment.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kIntersectionCode = 28;
constexpr int32_t kTemplate = 173;
constexpr int32_t kHelpId = 1032;
// Characters of a point or direction text.
constexpr size_t kTextSize = 49;
const char* const kTextFields[4] = {"P1", "P2", "P3", "direction"};
// The direction of "2 Nodes": two node positions, or one to three vector components.
constexpr ListCount kDirectionField{"Direction vector", 0, 3};

// Structures of one type are plotted at a time, so a replot is worthwhile just when the type
// matches and something is shown.
bool plotted(int32_t type) { return plotparams.structtype == type && !plotparams.plotted.empty(); }

bool finite3(const float* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// The largest node ID of the structure (0 without nodes).
int32_t largestnodeid(const StructureContainer& s) {
  int32_t largest = 0;
  // Slot 0 of the ID table is unused, hence the start at 1 and the strict comparison with the
  // size.
  for (int32_t i = 1; i <= s.nodecount && i < static_cast<int32_t>(s.nodeids.size()); ++i)
    largest = std::max(largest, s.nodeids[i]);
  return largest;
}

// The direction of the lines from the direction text: 1 done, 0 when a pair of node
// positions is invalid (nothing is computed then).
int32_t readdirection(const IntersectStruct& a, const StructureContainer& s, const float* points,
                      float* direction) {
  // Components missing from the text stay 0: "5" gives the direction (5, 0, 0).
  float v[3] = {};
  // The normal mode ignores the text and counts as no numbers at all, so a plane gets its own
  // normal below while the other kinds get a zero vector.
  const int32_t n = a.normal ? 0 : parsefloats(a.direction.c_str(), v, 3);
  if (n == 2) {
    // Positions in the node table, not IDs.
    if (!(v[0] >= 1 && v[0] < s.nodecount + 1.0f && v[1] >= 1 && v[1] < s.nodecount + 1.0f)) return 0;
    // The range test comes before the cast and is written as a negated condition so that NaN is
    // refused too. Fractions are cut off: with 12 nodes, 12.9 passes and means position 12, while
    // 13 is refused.
    const auto from = static_cast<int32_t>(v[0]), to = static_cast<int32_t>(v[1]);
    // The same node twice would give a zero direction.
    if (from == to) return 0;
    for (int k = 0; k < 3; ++k) direction[k] = s.coord(to)[k] - s.coord(from)[k];
  } else if (n == 0 && a.kind == 1) {
    // A plane without a direction projects along its normal.
    float tri[12] = {};
    // trianglenormal is given a 1-based list, so the three points move up by one point (3 floats)
    // and become numbers 1 to 3. Whether their texts were valid is checked later, in
    // intersectstruct.
    std::memcpy(tri + 3, points, 9 * sizeof(float));
    trianglenormal(tri, direction, 1, 2, 3, 1);
  } else {
    std::memcpy(direction, v, sizeof v);
  }
  return 1;
}

// Defining points each surface kind reads (P1, P1 and P2, or all three).
constexpr int32_t kPointsOfKind[7] = {0, 3, 2, 3, 1, 2, 3};

}  // namespace

// --- The driver -----------------------------------------------------------------------------

void storeintersectionnodes(int32_t type, const float* points, int32_t count, int32_t group) {
  // Appends one element and one node per point. The points are 1-based like the out list of the
  // surface routines, and the caller must have made sure that the new IDs fit into int32_t.
  if (count <= 0) return;
  StructureContainer& s = structbytype(type == 2 ? 2 : 1);
  int32_t smallest = 0, largest = 0;
  getelemidrange(s, smallest, largest);
  const int32_t firstnodeid = largestnodeid(s) + 1;
  // At least 8 columns, because columns 0 to 4 are written below even if the structure's own rows
  // are narrower.
  const int32_t width = std::max(s.rowwidth, 8);
  std::vector<int32_t> block(static_cast<size_t>(count + 1) * width, 0);
  std::vector<int32_t*> rows(static_cast<size_t>(count) + 1, nullptr);
  std::vector<int32_t> ids(static_cast<size_t>(count) + 1, 0);
  for (int32_t k = 1; k <= count; ++k) {
    int32_t* row = block.data() + static_cast<size_t>(k) * width;
    // New IDs follow the largest existing ones. With largest element 120, largest node 300 and
    // count 3, the elements become 121 to 123 and the nodes 301 to 303.
    row[0] = largest + k;
    row[1] = 1;
    row[3] = group;
    // The element's node is given by its place in the appended points (1 to count), not by its
    // node ID.
    row[4] = k;
    // The pointers lead into block, which must not be resized from here until appendstructure has
    // returned.
    rows[k] = row;
    ids[k] = firstnodeid + k - 1;
  }
  AppendStructure append;
  append.type = type == 2 ? 2 : 1;
  append.rows = rows.data();
  append.inwidth = width;
  append.count = count;
  append.coords = points;
  append.nodecount = count;
  append.renumber = 1;
  // The nodes already there keep their IDs: loads, sets and point texts name them.
  append.nodeids = ids.data();
  append.keepnodeids = 1;
  appendstructure(append);
}

// Kind 0, an empty selection or an invalid node pair returns the default result without a message;
// bad numbers, unusable points or a failing surface routine go through fail. The structure is
// first written to after the computation and its checks have succeeded, so a failed run leaves it
// as it was.
IntersectResult intersectstruct(const IntersectStruct& a) {
  IntersectResult result;
  if (a.kind == 0) return result;
  const int32_t type = a.type == 2 ? 2 : 1;
  StructureContainer& s = structbytype(type);
  // Entry 0 is a dummy, which makes positions run parallel to the 1-based point lists.
  std::vector<int32_t> positions(1, 0);
  // An empty selection table gives -1 here, and the loop does not run.
  const int32_t n = std::min<int32_t>(s.nodecount, static_cast<int32_t>(s.nodeselect.size()) - 1);
  for (int32_t i = 1; i <= n; ++i)
    if (s.nodeselect[i] > 0) positions.push_back(i);
  int32_t m = static_cast<int32_t>(positions.size()) - 1;
  if (m == 0) return result;

  const auto fail = [&result] {
    msgid(63362);
    result.status = IntersectStatus::failed;
    return result;
  };
  float points[9] = {};
  bool valid[3];
  const std::string* texts[3] = {&a.p1, &a.p2, &a.p3};
  // The three texts are parsed whatever the kind, but a bad one counts only if the kind reads that
  // point: a sphere needs P1 alone, so P2 and P3 may be empty.
  for (int k = 0; k < 3; ++k)
    valid[k] = parsepoint(texts[k]->c_str(), s.coords.data(), s.nodeids.data(), s.nodecount, points + 3 * k) == 0 &&
               finite3(points + 3 * k);
  float direction[3] = {};
  if (readdirection(a, s, points, direction) == 0) return result;
  if (!finite3(direction) || !std::isfinite(a.r1) || !std::isfinite(a.r2)) return fail();

  // Work lists with room for ten points more than the nodes.
  const size_t room = static_cast<size_t>(m) + 11;
  std::vector<int32_t> keep(room, 0), work(room, 0);
  std::vector<float> nodes(3 * room, 0.0f), out(3 * room, 0.0f);
  // A copy, since the surface routines convert their nodes in place into system -99; the
  // structure's coordinates must not be touched by that.
  for (int32_t j = 1; j <= m; ++j) std::memcpy(&nodes[3 * static_cast<size_t>(j)], s.coord(positions[j]), 3 * sizeof(float));
  NodeLines l;
  // Also a copy: the routines may replace the defining points by derived ones.
  std::memcpy(l.points, points, sizeof points);
  l.r1 = a.r1;
  l.r2 = a.r2;
  std::memcpy(l.direction, direction, sizeof direction);
  l.nodes = nodes.data();
  l.count = m;
  l.out = out.data();
  l.keep = keep.data();
  l.work = work.data();
  // An unknown kind ends as done with count 0. The test also protects the index into
  // kPointsOfKind, which has entries 0 to 6.
  if (a.kind < 0 || a.kind > 6) {
    m = 0;
  } else {
    for (int32_t k = 0; k < kPointsOfKind[a.kind]; ++k)
      if (!valid[k]) return fail();
    if (intersectsurface(a.kind, a.normal, l) != 0) return fail();
  }

  // The points kept to the front, with their node positions.
  int32_t kept = 0;
  // Closes the gaps left by lines that miss the surface. With keep 1, 0, 1 the third point moves
  // to slot 2 and positions[2] takes positions[3]. As kept never exceeds j, no unread point is
  // overwritten; when both are equal the source and target coincide, which memmove allows.
  for (int32_t j = 1; j <= m; ++j) {
    if (keep[j] <= 0) continue;
    ++kept;
    if (!finite3(&out[3 * static_cast<size_t>(j)])) return fail();
    std::memmove(&out[3 * static_cast<size_t>(kept)], &out[3 * static_cast<size_t>(j)], 3 * sizeof(float));
    positions[kept] = positions[j];
  }
  m = kept;
  // Storing 1 or more appends new nodes, 0 moves the selected ones, and a negative value leaves
  // the structure alone and just reports and draws.
  if (a.storing >= 1 && m > 0) {
    int32_t smallest = 0, largest = 0;
    getelemidrange(s, smallest, largest);
    // The highest new ID is the largest one plus m, so the largest may be at most the int32_t
    // maximum minus m: for m = 5 that is 2147483642. Testing by subtraction avoids the overflow
    // itself.
    const int32_t limit = std::numeric_limits<int32_t>::max() - m;
    if (largest > limit || largestnodeid(s) > limit) return fail();
    storeintersectionnodes(type, out.data(), m, a.group);
  } else if (a.storing == 0 && m > 0) {
    // positions now lists hits only, so a selected node whose line misses the surface keeps its
    // place.
    for (int32_t j = 1; j <= m; ++j) std::memcpy(s.editcoord(positions[j]), &out[3 * static_cast<size_t>(j)], 3 * sizeof(float));
  }
  if (a.draw == 1) {
    // The old markers go even when there is no new point to draw.
    deletelists("m_temp", 1, 1);
    if (m > 0) plotflaggednodes(out.data(), nullptr, m, "m_temp", 2, 2);
  }
  msgidf(63361, m);
  result.status = IntersectStatus::done;
  result.count = m;
  return result;
}

// --- The command ------------------------------------------------------------------------------

CmdIntersection::CmdIntersection() = default;
CmdIntersection::~CmdIntersection() = default;

int32_t intersection(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(intersectioncmd);
  return intersectioncmd->run(line, show);
}

int32_t CmdIntersection::run(const char* line, int32_t show) {
  // The whole line is read before the command's defaults are set: a line refused changes
  // nothing. An application line carries every group; an Undo line none.
  JournalRecord r(line);
  const char action = r.action();
  Replayed v;
  if (line != nullptr && action != 'u') {
    r.group(1).values(v.kind, v.directionmode, v.group, v.storing).required();
    r.group(2).values(v.r1, v.r2).field("R1, R2").required();
    // Every text missing from a line is empty. The direction's count depends on the
    // direction mode: the application checks it.
    for (int32_t n = 3; n <= 6; ++n) r.group(n).list(v.texts[n - 3], kTextSize).field(kTextFields[n - 3]);
  }
  if (line != nullptr && !r.read()) return 1;
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  // Only a "$u" line right after its application finds what it takes back.
  std::optional<ReplayUndo> undoable = std::exchange(replayundo, std::nullopt);
  setdefaults();
  // Without a line the dialog stays open and further work arrives through command; the steps below
  // belong to a replayed line.
  if (line == nullptr) return 1;
  beginreplay("Schnitt: Schnittpunkte auf Regelflaechen berechnen",
              "Intersection: Calculate intersection nodes on regular surfaces", show, dialog.get());
  // The state is handed back for a "$u" line alone. After other lines the exchange above has
  // already dropped it.
  if (action == 'u') {
    replayundo = std::move(undoable);
    undoreplayed(line);
  } else if (action != 0) {
    refuseunreadable(line);
  } else {
    replay(line, v);
  }
  close();
  // Reset after close, which relies on a nonzero runmode to leave out the dialog's own closing
  // steps.
  runmode = 0;
  return 1;
}

void CmdIntersection::replay(const char* line, const Replayed& v) {
  // Tested before the first member is assigned, so a refused line does not leave half of its
  // values behind.
  if (v.kind < 0 || v.kind > 6 || v.directionmode < 0 || v.directionmode > 1) {
    refuseunreadable(line);
    return;
  }
  kind = v.kind;
  directionmode = v.directionmode;
  group = v.group;
  storing = v.storing;
  r1 = v.r1;
  r2 = v.r2;
  for (int i = 0; i < 3; ++i) points[i] = v.texts[i];
  direction = v.texts[3];
  if (runmode == 2) writecontrols();
  execute();
  // What a "$u" line after this one takes back, before close makes the application final.
  if (pending()) {
    const StructureContainer& s = structbytype(currenttype());
    replayundo = ReplayUndo{currenttype(), s.elemcount, s.nodecount, std::move(saved)};
    // With the present counts and no coordinates, pending() turns false, so the commit inside the
    // following close returns at once.
    saved = UndoState{s.elemcount, s.nodecount, {}};
  }
}

void CmdIntersection::undoreplayed(const char* line) {
  const int32_t type = currenttype();
  const StructureContainer& s = structbytype(type);
  // Undo works by cutting the counts back, so it is valid only while they are exactly those the
  // application left. If elements or nodes were added or removed since, the line is refused.
  if (!replayundo || replayundo->type != type || !s.hasrows() || s.elemcount != replayundo->elemcount ||
      s.nodecount != replayundo->nodecount) {
    replayundo.reset();
    refusenothingtoundo(line);
    return;
  }
  saved = std::move(replayundo->saved);
  replayundo.reset();
  undo();
}

void CmdIntersection::setdefaults() {
  // Must come before saved is overwritten, because commit decides from the old state whether an
  // application is still open.
  commit();
  const StructureContainer& s = structbytype(currenttype());
  saved = UndoState{s.hasrows() ? s.elemcount : 0, s.hasrows() ? s.nodecount : 0, {}};
  // A replayed line keeps the selection, since it works on the nodes selected before it.
  if (runmode == 0) clearselection();
  storing = 1;
  group = nextattributeid(s, 1);
  writecontrols();
}

void CmdIntersection::readcontrols() {
  // In a replay the members already hold the values from the line and must not be replaced by the
  // controls.
  if (runmode != 0) return;
  deletelists("m_temp", 1, 1);
  kind = getradioindex(surfacebuttons, 6) + 1;
  storing = std::max(getradioindex(storingbuttons, 2), 0);
  directionmode = std::max(getradioindex(directionbuttons, 2), 0);
  for (int i = 0; i < 3; ++i) points[i] = trimmed(controlnumbers(pointedits[i], kTextSize + 1));
  direction = trimmed(controlnumbers(directionedit, kTextSize + 1));
  r1 = getctlfloat(radiusedits[0]);
  r2 = getctlfloat(radiusedits[1]);
  group = getctlint(groupedit);
  if (directionmode == 0 && !direction.empty()) {
    direction.clear();
    setctltext(directionedit, "");
  }
  setctltext(counttext, "0");
}

void CmdIntersection::writecontrols() {
  setchecks(surfacebuttons, 6, 0);
  if (kind >= 1 && kind <= 6) setctlcheck(surfacebuttons[kind - 1], 1);
  setchecks(directionbuttons, 2, 0);
  setctlcheck(directionbuttons[directionmode == 0 ? 0 : 1], 1);
  setchecks(storingbuttons, 2, 0);
  if (storing >= 0) setctlcheck(storingbuttons[storing >= 1 ? 1 : 0], 1);
  for (int i = 0; i < 3; ++i) setctltext(pointedits[i], points[i].c_str());
  setctltext(directionedit, direction.c_str());
  setctlfloat(radiusedits[0], r1);
  setctlfloat(radiusedits[1], r2);
  setctlint(groupedit, group);
  writectlint(counttext, currentstruct != nullptr ? countselectednodes(*currentstruct) : 0);
  // Both callers get here with pending() false, so there is nothing to undo yet; execute enables
  // the button again.
  enablectl(undobutton, 0);
}

bool CmdIntersection::pending() const {
  const StructureContainer& s = structbytype(currenttype());
  // The two ways of storing leave different traces: new nodes raise the element count, moved nodes
  // leave the counts alone but fill saved.coords.
  return s.hasrows() && (s.elemcount > saved.elemcount || !saved.coords.empty());
}

void CmdIntersection::journal() const {
  if (journalstate != JournalState::recording) return;
  // Each text as one word: blanks as commas, an empty text as "_".
  JournalFields fields("_1 ");
  // The group numbers and the order of values must match what run reads: four settings in group 1,
  // the radii in group 2, then the four texts in groups 3 to 6.
  fields << kind << directionmode << group << storing << "_2 " << r1 << r2;
  const auto list = [&fields](const std::string& text) {
    if (checkreallist(text).count == 0) fields << "_ ";
    else fields.list(floatlist(text));
  };
  fields << "_3 ";
  list(points[0]);
  fields << "_4 ";
  list(points[1]);
  fields << "\n _5 ";
  list(points[2]);
  fields << "_6 ";
  list(direction);
  writejournalline(kIntersectionCode, fields);
}

void CmdIntersection::execute() {
  commit();
  readcontrols();
  // Repeated here for replays, where readcontrols returns before its own clearing.
  if (directionmode == 0) direction.clear();
  if (!listcount(direction, kDirectionField)) return;
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  // Without a selected node there is nothing to apply (and nothing to record).
  if (!s.hasrows() || countselectednodes(s) == 0) return;
  saved = UndoState{s.elemcount, s.nodecount, {}};
  // Taken before intersectstruct writes to the nodes. The unused slot 0 is included, so 4 nodes
  // need 15 floats and undo can copy the block back from the start.
  if (storing == 0) saved.coords.assign(s.coords.begin(), s.coords.begin() + 3 * (static_cast<std::ptrdiff_t>(s.nodecount) + 1));
  IntersectStruct args;
  args.type = type;
  args.kind = kind;
  args.p1 = points[0];
  args.p2 = points[1];
  args.p3 = points[2];
  args.direction = direction;
  args.r1 = r1;
  args.r2 = r2;
  args.storing = storing;
  args.group = group;
  args.draw = 1;
  args.normal = directionmode == 0 ? 1 : 0;
  const IntersectResult result = intersectstruct(args);
  // A failed run changed nothing and leaves no line for a replay to fail on.
  if (result.status == IntersectStatus::failed) noterunfailure(loadtext(63362));
  else journal();
  // Nothing moved: nothing to take back.
  if (result.status != IntersectStatus::done || result.count == 0) saved.coords.clear();
  plotnewelems(type, 0, nullptr);
  if (storing == 0 && !saved.coords.empty()) {
    selectelementsofnodes(s);
    plotnewelems(type, 1, elementflags(s));
  }
  enablectl(undobutton, pending() ? 1 : 0);
  clearselection();
}

// Makes the last application final: saved takes the present counts, which leaves undo without
// anything to do, and the highlighted new elements give way to a normal replot.
void CmdIntersection::commit() {
  if (!pending()) return;
  const int32_t type = currenttype();
  const StructureContainer& s = structbytype(type);
  saved = UndoState{s.elemcount, s.nodecount, {}};
  deletelists("elem_neu", 1, 0);
  if (plotted(type)) reselectandplot(type, 1);
  enablectl(undobutton, 0);
}

void CmdIntersection::undo() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  enablectl(undobutton, 0);
  if (!pending()) return;
  // Written after the pending test, so the journal gets no "$u" without an application to take
  // back.
  if (journalstate == JournalState::recording) writejournalline(kIntersectionCode, "$u ");
  // The new elements and nodes sit at the end of the tables, so lowering the counts is enough to
  // drop them. The minimum keeps undo from ever raising a count.
  s.elemcount = std::min(s.elemcount, saved.elemcount);
  s.nodecount = std::min(s.nodecount, saved.nodecount);
  // The plotted set forgets the elements that went.
  if (plotparams.structtype == type && plotparams.elemcount > s.elemcount) {
    plotparams.elemcount = s.elemcount;
    // Entry 0 is unused, so the plotted set holds one entry more than there are elements.
    if (static_cast<int32_t>(plotparams.plotted.size()) > s.elemcount + 1)
      plotparams.plotted.resize(static_cast<size_t>(s.elemcount) + 1);
  }
  deletelists("elem_neu", 1, 1);
  if (!saved.coords.empty()) {
    std::copy(saved.coords.begin(), saved.coords.begin() + std::min(saved.coords.size(), s.coords.size()),
              s.coords.edit().begin());
    saved.coords.clear();
    if (plotted(type)) reselectandplot(type, 1);
  }
}

void CmdIntersection::close() {
  commit();
  if (runmode != 0) return;
  deletelists("m_temp", 1, 1);
  closecommanddialog(dialog.get(), runmode, 1);
}

void CmdIntersection::help() { showhelp(kHelpId); }

void CmdIntersection::clearselection() {
  StructureContainer* s = currentstruct;
  if (s == nullptr || !s->hasrows() || s->elemcount <= 0) return;
  clearnodeselection();
  setctltext(counttext, "0");
}

void CmdIntersection::pickpoint(int32_t i) {
  if (runmode != 0 || i < 1 || i > 3) return;
  commit();
  const int32_t node = picknode(currenttype());
  if (node == kPickBusy) {
    pickedcount(node);
    return;
  }
  const StructureContainer& s = structbytype(currenttype());
  // The field takes the node's ID, looked up from the picked position, because parsepoint resolves
  // point texts through the ID table. A pick outside the table empties the field.
  points[i - 1] = node >= 1 && node < static_cast<int32_t>(s.nodeids.size()) ? std::to_string(s.nodeids[node]) : "";
  setctltext(pointedits[i - 1], points[i - 1].c_str());
}

void CmdIntersection::pickdirection() {
  if (runmode != 0) return;
  commit();
  msgid(63525);
  int32_t picked[2] = {};
  if (pickedcount(picknodes(currenttype(), picked, 2, nullptr)) < 2) return;
  // Exactly two numbers make readdirection take the text as a pair of node table positions; three
  // would be read as a vector.
  direction = std::to_string(picked[0]) + " " + std::to_string(picked[1]);
  // The mode has to change along with the text, as readcontrols clears the direction in normal
  // mode.
  directionmode = 1;
  setchecks(directionbuttons, 2, 0);
  setctlcheck(directionbuttons[1], 1);
  setctltext(directionedit, direction.c_str());
}

void CmdIntersection::nodeselection(int32_t id) {
  if (runmode != 0) return;
  // "Plot" only shows the selection; the others change it and make the last application
  // final first.
  NodeSelectionButtons b;
  b.all = 0;
  b.countlabel = counttext;
  if (id != b.show) commit();
  nodeselectionbutton(b, id, dialog.get(), this);
}

void CmdIntersection::command(int32_t id) {
  // Help is answered before the runmode test and so is available during a replay as well.
  if (id == 1274) {
    help();
    return;
  }
  if (runmode != 0) return;
  switch (id) {
    case 1: execute(); break;
    case 2: close(); break;
    case 1833: undo(); break;
    // Maps the three pick buttons to points 1 to 3: 1288 - 1286 = 2, the second point.
    case 1287: case 1288: case 1289: pickpoint(id - 1286); break;
    case 1017: pickdirection(); break;
    case 1019: case 1323: case 1767: nodeselection(id); break;
    default: break;
  }
}
