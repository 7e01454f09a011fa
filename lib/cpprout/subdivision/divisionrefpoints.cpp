// The page Reference Points (329) of the division sheet (division.h): points on edges of
// triangular and quadrilateral macro elements that the subdivision must hit, with the
// number of intermediate nodes between them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/subdivision/edgecounts.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/lengthcounts.h"
#include "cpprout/subdivision/refpointops.h"
#include "platform/dialogs.h"

namespace {

CmdDivision& cmd() { return *divisioncmd; }

// Longest text of a number list without its terminator: the local buffers are declared with one
// character more, and the edit fields are read with that same size.
constexpr size_t kListText = 59;
// A record holds up to four points and the counts of the segments between them: typed
// positions one to four, typed counts up to five (a definition takes those of the segments
// its points make, missing ones 0).
constexpr ListCount kPositionsField{"Relative position", 1, 4};
constexpr ListCount kCountsField{"Number of intermediate nodes", 0, 5};
// The counts of the segments of c points, as a redefinition takes them: c + 1 at most.
ListCount segmentcounts(int32_t c) { return {kCountsField.field, 0, std::clamp(c, 0, 4) + 1}; }

// The nodes of the plotted elements of the macro structure, as the pick mask.
std::vector<int32_t> plottednodemask() {
  StructureContainer& s = macrostruct;
  // Node numbers start at 1, so the mask has nodecount + 1 slots and slot 0 stays unused. The max
  // keeps the size valid when the count is negative.
  std::vector<int32_t> mask(static_cast<size_t>(std::max(s.nodecount, 0)) + 1, 0);
  markplottednodes(mask.data(), s.nodecount, 1);
  return mask;
}

// Element of a record: at the stored index when it has the record's ID, else at the index
// equal to the ID when that one has it, else the first with that ID; 0 for none.
int32_t recordelement(const RefPointRecord& r) {
  const StructureContainer& s = macrostruct;
  // The range test comes first, so row() is not called for an index that a stale record may hold
  // outside 1..elemcount.
  auto has = [&s, &r](int32_t e) { return e >= 1 && e <= s.elemcount && s.row(e)[0] == r.elemid; };
  if (has(r.elemindex)) return r.elemindex;
  if (has(r.elemid)) return r.elemid;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (s.row(e)[0] == r.elemid) return e;
  return 0;
}

// The two corner nodes of local edge (1-based) of a triangle or quadrilateral row.
std::pair<int32_t, int32_t> edgecorners(const int32_t* row, int32_t edge) {
  // The tens of the type decide: 3x is a triangle, and whatever else comes here is taken as a
  // quadrilateral.
  const int32_t corners = row[1] / 10 == 3 ? 3 : 4;
  const int32_t k = std::clamp(edge, 1, corners) - 1;
  // The modulo closes the outline: edge 3 of a triangle has k = 2 and runs from row[6] back to
  // row[4]. Signs are dropped because the result is used as a coordinate index.
  return {std::abs(row[4 + k]), std::abs(row[4 + (k + 1) % corners])};
}

void deleterefpointlist() { deletelists("m_tfpkt", 1, 1); }

// Picks up to capacity macro nodes among the mask. A pick negated by its key names the
// node all the same (its index is used for coordinates and journalled).
int32_t pickmacronodes(int32_t* nodes, int32_t capacity, const int32_t* mask) {
  const int32_t n = pickedcount(picknodes(1, nodes, capacity, mask));
  for (int32_t k = 0; k < n; ++k) nodes[k] = std::abs(nodes[k]);
  return n;
}

}  // namespace

// Guards the commands that pick. They hold pickflag at 1 for the whole of their loop, so a second
// command started meanwhile warns and returns instead of nesting another loop. redefine() and
// plotrefpoints() do not ask, since redefine() has to work while shownodes() is still picking.
bool DivisionPageRefPoints::busy() {
  if (pickflag == 0) return false;
  warnid(63561);
  return true;
}

void DivisionPageRefPoints::activate() {
  cmd().currentpage = 329;
  pickflag = 0;
  writectlint(counttext, refpoints.count);
  if (countsedit != nullptr) showvalues();
}

// Writes the fields of the page into its controls. The controls must exist, which callers find out
// by testing countsedit; Redefine is enabled only while a record is chosen.
void DivisionPageRefPoints::showvalues() {
  setchecks(countmoderadios, 2, 0);
  setctlcheck(countmoderadios[countmode == 1 ? 1 : 0], 1);
  setchecks(posmoderadios, 2, 0);
  setctlcheck(posmoderadios[posmode == 1 ? 1 : 0], 1);
  setctltext(countsedit, counts.c_str());
  setctltext(positionsedit, positions.c_str());
  setctlfloat(lengthedit, edgelength);
  enablectl(redefinebutton, record >= 0 ? 1 : 0);
}

void DivisionPageRefPoints::readcontrols() {
  if (countsedit == nullptr) return;
  countmode = getradioindex(countmoderadios, 2) == 1 ? 1 : 0;
  posmode = getradioindex(posmoderadios, 2) == 1 ? 1 : 0;
  counts = getctlnumbers(countsedit, static_cast<int32_t>(kListText) + 1);
  positions = getctlnumbers(positionsedit, static_cast<int32_t>(kListText) + 1);
  edgelength = getctlfloat(lengthedit);
}

// Defines reference points edge by edge: two picked nodes give the edge, picked nodes or typed
// positions give the points, and typed counts or an edge length give the nodes between them. Each
// stored record is journalled and drawn before the next edge is picked. Too few picks, or a failed
// store, end the command, and each exit after the loop begins must reset pickflag.
void DivisionPageRefPoints::define() {
  if (busy()) return;
  readcontrols();
  // Typed positions and counts hold what a record takes before any edge is picked.
  if ((posmode == 1 && !listcount(positions, kPositionsField)) || (countmode == 0 && !listcount(counts, kCountsField)))
    return;
  if (refpoints.capacity == 0) growrefpoints(10);
  StructureContainer& s = macrostruct;
  if (s.nodecount <= 0 || !s.hasrows()) return;
  std::vector<int32_t> mask = plottednodemask();
  pickflag = 1;
  for (;;) {
    int32_t edge[2] = {};
    if (pickmacronodes(edge, 2, mask.data()) < 2) break;
    const int32_t a = edge[0], b = edge[1];
    // Cleared for each edge, so that counts or positions missing from a shorter list are 0 and not
    // left from the edge before.
    std::fill(segcounts, segcounts + 10, 0);
    std::fill(pos, pos + 10, 0.0f);
    const float* pa = s.coord(a);
    const float* pb = s.coord(b);
    const double dx = pb[0] - pa[0], dy = pb[1] - pa[1], dz = pb[2] - pa[2];
    const double l2 = dx * dx + dy * dy + dz * dz;
    // The limit applies to the squared length, so edges under about 0.0032 are rejected. Picking
    // the same node twice gives 0 and ends the command too.
    if (l2 < 0.00001) break;
    const float length = static_cast<float>(std::sqrt(l2));
    const int32_t ends[2] = {a, b};
    plotnodepolyline(s.coords.data(), ends, 1, 2, 2, 2, "m_temp");
    int32_t picked[4] = {};
    int32_t c = 0;
    if (posmode == 0) {
      c = pickmacronodes(picked, 4, mask.data());
      if (c <= 0) break;
      // When no picked node yields a position on this edge, only this edge is given up and the
      // next one can be picked.
      if (refpointpositions(s.coords.data(), a, b, picked, c, pos) == 0) continue;
    } else {
      c = std::min(parsefloats(positions.c_str(), pos, 4), 4);
      // The segment shares below are differences of neighbouring positions, so typed positions
      // have to be put in order first.
      sortpositions(pos, c);
    }
    if (c <= 0) break;
    if (countmode == 1 && edgelength > 0.0f) {
      for (int32_t i = 0; i <= c; ++i) {
        // Share of the edge taken by segment i; c points make c + 1 segments. With positions 0.25
        // and 0.75 on an edge of length 8 the shares are 0.25, 0.5 and 0.25, so lengthcount() gets
        // the lengths 2, 4 and 2.
        const float f = i == 0 ? pos[0] : i == c ? 1.0f - pos[c - 1] : pos[i] - pos[i - 1];
        segcounts[i] = std::max(0, lengthcount(f * length, edgelength));
      }
    } else {
      parseints(counts.c_str(), segcounts, 10);
    }
    const int32_t h = addrefpoints({.a = a, .b = b, .count = c, .positions = pos,
                                    .typed = posmode, .picked = picked, .curved = 1,
                                    .counts = segcounts});
    // A negative index means nothing was stored, so no journal line is written and the command
    // ends.
    if (h < 0) {
      deleterefpointlist();
      pickflag = 0;
      return;
    }
    if (journalstate == JournalState::recording) {
      // The group numbers _1 to _4 and the order of values must match what replay() reads for
      // action d. Five counts and four positions are written whatever c is, the unused ones as 0.
      JournalFields fields("329 $d _1 ");
      fields << a << b << c << countmode << posmode << "_2 ";
      fields.values(segcounts, 5) << "_3 ";
      fields.values(pos, 4) << "_4 ";
      writejournalline(kDivisionCode, fields.values(picked, 4));
    }
    drawrefpoints(h);
    writectlint(counttext, refpoints.count);
  }
  deleterefpointlist();
  pickflag = 0;
}

// Looks up the record of each picked edge and shows its counts and positions in the direction of
// picking. The record stays chosen while the loop waits for the next pick, and that is the time in
// which redefine() can change it; leaving the loop drops the choice.
void DivisionPageRefPoints::shownodes() {
  if (busy()) return;
  record = -1;
  enablectl(redefinebutton, 0);
  std::vector<int32_t> mask = plottednodemask();
  pickflag = 1;
  const int32_t held = refpoints.count;
  for (;;) {
    int32_t edge[2] = {};
    if (pickmacronodes(edge, 2, mask.data()) < 2) break;
    std::vector<std::pair<int32_t, int32_t>> owners;
    int32_t found = -1;
    // An edge shared by several elements is looked up through its first owner only: a record
    // matches when both its element and its local edge number agree.
    if (elementsofedge(edge[0], edge[1], owners) > 0) {
      for (int32_t k = 0; k < held && k < static_cast<int32_t>(refpoints.records.size()); ++k) {
        const RefPointRecord& r = refpoints.records[static_cast<size_t>(k)];
        if (recordelement(r) == owners[0].first && r.edge == owners[0].second) {
          found = k;
          break;
        }
      }
    }
    if (found < 0) {
      setctltext(countsedit, "");
      setctltext(positionsedit, "");
      counts.clear();
      positions.clear();
      msgid(63700);
      record = -1;
      enablectl(redefinebutton, 0);
      continue;
    }
    const RefPointRecord& r = refpoints.records[static_cast<size_t>(found)];
    const int32_t c = std::clamp(r.count, 0, 4);
    int32_t sc[5] = {};
    float ps[4] = {};
    std::copy(r.segments, r.segments + c + 1, sc);
    std::copy(r.positions, r.positions + c, ps);
    reversed = 0;
    const int32_t e = recordelement(r);
    // Records follow the direction of the element's own edge. When the second picked node is that
    // edge's first corner, the display is turned round: counts 1 2 3 at 0.2 and 0.5 become counts
    // 3 2 1 at 0.5 and 0.8. The flag tells redefine() to turn the counts back.
    if (e > 0 && edgecorners(macrostruct.row(e), r.edge).first == edge[1]) {
      reversed = 1;
      std::reverse(sc, sc + c + 1);
      std::reverse(ps, ps + c);
      for (int32_t k = 0; k < c; ++k) ps[k] = 1.0f - ps[k];
    }
    char text[kListText + 1] = {};
    appendints(text, sizeof text, c + 1, sc);
    counts = text;
    char ptext[kListText + 1] = {};
    appendfloats(ptext, sizeof ptext, c, ps, 3);
    positions = ptext;
    setctltext(countsedit, counts.c_str());
    setctltext(positionsedit, positions.c_str());
    enablectl(redefinebutton, 1);
    record = found;
  }
  pickflag = 0;
  record = -1;
  enablectl(redefinebutton, 0);
}

// Replaces the counts of the chosen record and leaves its positions alone. Whether it succeeds or
// refuses, the choice is dropped at the end, so an edge must be picked again before another
// change.
void DivisionPageRefPoints::redefine() {
  if (record < 0 || record >= refpoints.count) {
    record = -1;
    enablectl(redefinebutton, 0);
    refuse(63701);
    return;
  }
  const RefPointRecord& r = refpoints.records[static_cast<size_t>(record)];
  const int32_t c = std::clamp(r.count, 0, 4);
  // In a replay the counts were already set from the line, and reading the controls would
  // overwrite them.
  if (replaystate == 0) readcontrols();
  if (!listcount(counts, segmentcounts(c))) {
    record = -1;
    enablectl(redefinebutton, 0);
    return;
  }
  // Starts as zeros, so segments for which no count was typed get 0 nodes.
  int32_t sc[10] = {};
  parseints(counts.c_str(), sc, c + 1);
  // Counts outside 0..120 (typed or from a damaged line) are refused; nothing changes.
  for (int32_t i = 0; i <= c; ++i) {
    if (sc[i] >= 0 && sc[i] <= kMaxEdgeCount) continue;
    if (sc[i] < 0) refuse(63709);
    else refusetoomanynodes(kMaxEdgeCount);
    record = -1;
    enablectl(redefinebutton, 0);
    return;
  }
  // Back to the stored direction before the counts are copied. The journal line below therefore
  // holds stored order too, which is why replay() clears the flag.
  if (reversed) std::reverse(sc, sc + c + 1);
  copyrefpointcounts(record, sc);
  // While recording, this writes its own $p line, which thus stands before the $n line of the
  // redefinition.
  plotrefpoints();
  if (journalstate == JournalState::recording) {
    float ps[4] = {};
    parsefloats(positions.c_str(), ps, 4);
    JournalFields fields("329 $n _5 ");
    fields << record << "_2 ";
    fields.values(sc, 5) << "_3 ";
    writejournalline(kDivisionCode, fields.values(ps, 4));
  }
  record = -1;
  enablectl(redefinebutton, 0);
}

void DivisionPageRefPoints::plotrefpoints() {
  drawrefpoints(-1);
  if (journalstate == JournalState::recording) writejournalline(kDivisionCode, "329 $p ");
}

// Deletes the reference points of picked edges until a pick yields fewer than two nodes. Each pass
// journals the deletion first and then redraws, so a $p line follows each $e line.
void DivisionPageRefPoints::deleteedge() {
  if (busy()) return;
  std::vector<int32_t> mask = plottednodemask();
  pickflag = 1;
  for (;;) {
    int32_t edge[2] = {};
    if (pickmacronodes(edge, 2, mask.data()) < 2) break;
    deleterefpoints(edge[0], edge[1]);
    if (journalstate == JournalState::recording) {
      writejournalline(kDivisionCode, JournalFields("329 $e _1 ") << edge[0] << edge[1]);
    }
    writectlint(counttext, refpoints.count);
    plotrefpoints();
  }
  pickflag = 0;
}

void DivisionPageRefPoints::deleteall() {
  if (busy()) return;
  refpoints = RefPointTable{};
  deleterefpointlist();
  writectlint(counttext, 0);
  if (journalstate == JournalState::recording) writejournalline(kDivisionCode, "329 $x ");
}

void DivisionPageRefPoints::eraselayer() {
  static const char* const kLists[2] = {"m_tfpkt", "m_munt"};
  deletelistnames(kLists, 2, 1);
}

// Draws one record, or all of them for a negative index, into a single display list: the edge as a
// line and its nodes as points. The first record drawn starts the list, later ones add to it, and
// the closing call is made only if something was drawn.
void DivisionPageRefPoints::drawrefpoints(int32_t index) {
  const StructureContainer& s = macrostruct;
  bool open = false;
  const int32_t first = index < 0 ? 0 : index;
  const int32_t last = index < 0 ? refpoints.count - 1 : index;
  for (int32_t k = first; k <= last && k < refpoints.count &&
                          k < static_cast<int32_t>(refpoints.records.size());
       ++k) {
    const RefPointRecord& r = refpoints.records[static_cast<size_t>(k)];
    const int32_t e = recordelement(r);
    // A record whose element is no longer found is passed over, not treated as an error.
    if (e <= 0) continue;
    std::vector<float> points, where;
    std::vector<int32_t> flags;
    const int32_t n = refpointnodes(e, r.edge, points, where, flags);
    if (n <= 0 || points.size() < 3 * static_cast<size_t>(n)) continue;
    const auto [a, b] = edgecorners(s.row(e), r.edge);
    const float line[6] = {s.coord(a)[0], s.coord(a)[1], s.coord(a)[2],
                           s.coord(b)[0], s.coord(b)[1], s.coord(b)[2]};
    plotpolyline(line, 2, open ? 0 : 1, 3, 3, 0, "m_tfpkt");
    open = true;
    // Three leading zeros make the array one-based like the two masks: node i starts at pts[3 *
    // i]. The flags are zero-based, hence the i - 1 below.
    std::vector<float> pts(3, 0.0f);
    pts.insert(pts.end(), points.begin(), points.begin() + 3 * n);
    std::vector<int32_t> isref(static_cast<size_t>(n) + 1, 0), other(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) {
      const bool ref = static_cast<size_t>(i - 1) < flags.size() && flags[static_cast<size_t>(i - 1)] > 0;
      (ref ? isref : other)[static_cast<size_t>(i)] = 1;
    }
    const float size = plotparams.pointsize > 0 ? plotparams.pointsize : 1.0f;
    plotpoints("m_tfpkt", 0, pts.data(), isref.data(), n, 3, size);
    plotpoints("m_tfpkt", 0, pts.data(), other.data(), n, 4, size);
  }
  if (open) {
    const float none[3] = {0, 0, 0};
    plotpoints("m_tfpkt", -1, none, nullptr, 0, 1, 1.0f);
  }
}

// Repeats one journal line by its action letter: d defines, n redefines, p plots, e deletes an
// edge, x deletes all. replaystate is 2 for a shown replay and 1 for a silent one, and must return
// to 0 on each way out once it is set.
void DivisionPageRefPoints::replay(JournalRecord* linerecord, int32_t show) {
  if (linerecord == nullptr) return;
  replaystate = show ? 2 : 1;
  beginreplay("Festpunkte: Festpunkte auf Elementkanten definieren",
              "Reference points: Define reference points on edges", show, cmd().sheetwindow());
  // The line is read whole before the page changes: a definition's edge, count, modes,
  // counts, positions and picked nodes; a redefinition's record, counts and positions; a
  // deletion's edge.
  JournalRecord& r = *linerecord;
  const char action = r.action();
  int32_t nodes[4] = {};
  int32_t a = 0, b = 0, c = 0, cm = 0, pm = 0, which = -1;
  int32_t sc[5] = {};
  float ps[4] = {};
  if (action == 'd') {
    r.group(1).values(a, b, c, cm, pm).required().field("edge, count, modes");
    r.group(2).values(sc[0], sc[1], sc[2], sc[3], sc[4]).field("counts");
    r.group(3).values(ps[0], ps[1], ps[2], ps[3]).field("positions");
    r.group(4).values(nodes[0], nodes[1], nodes[2], nodes[3]).field("nodes");
  } else if (action == 'n') {
    r.group(5).values(which).field("record");
    r.group(2).values(sc[0], sc[1], sc[2], sc[3], sc[4]).field("counts");
    r.group(3).values(ps[0], ps[1], ps[2], ps[3]).field("positions");
  } else if (action == 'e') {
    r.group(1).values(a, b).required().field("edge");
  }
  // A line that cannot be read leaves the page's values and the table as they were.
  if (!r.read()) {
    replaystate = 0;
    return;
  }
  pagelinetaken();
  std::fill(segcounts, segcounts + 10, 0);
  std::fill(pos, pos + 10, 0.0f);
  std::copy(sc, sc + 5, segcounts);
  std::copy(ps, ps + 4, pos);
  counts.clear();
  positions.clear();
  if (action == 'd') {
    countmode = cm == 1 ? 1 : 0;
    posmode = pm == 1 ? 1 : 0;
  }
  c = std::clamp(c, 0, 4);
  if (r.has(2)) {
    int32_t upto = 0;
    // Finds the last count that is not 0 so that trailing zeros are dropped: 2 0 3 0 0 gives upto
    // = 3 and the text "2 0 3". Five numbers would exceed the c + 1 that redefine() accepts for a
    // record with fewer than four points.
    for (int32_t k = 0; k < 5; ++k)
      if (segcounts[k] != 0) upto = k + 1;
    if (!(action == 'd' && countmode == 0)) {
      char text[kListText + 1] = {};
      appendints(text, sizeof text, upto, segcounts);
      counts = text;
    }
  }
  if (r.has(3) && !(action == 'd' && posmode == 0)) {
    char text[kListText + 1] = {};
    appendfloats(text, sizeof text, c, pos, 2);
    positions = text;
  }
  if (action == 'd') {
    StructureContainer& s = macrostruct;
    // The checks run in a chain: once ok is false the later loops do not start. Node numbers must
    // lie in 1..nodecount before they serve as indices, typed positions strictly between 0 and 1,
    // and counts in 0..120.
    bool ok = a >= 1 && b >= 1 && a <= s.nodecount && b <= s.nodecount && c >= 1;
    for (int32_t k = 0; ok && posmode == 0 && k < c; ++k) ok = nodes[k] >= 1 && nodes[k] <= s.nodecount;
    for (int32_t k = 0; ok && posmode == 1 && k < c; ++k) ok = pos[k] > 0.0f && pos[k] < 1.0f;
    for (int32_t k = 0; ok && k <= c; ++k) ok = segcounts[k] >= 0 && segcounts[k] <= 120;
    if (!ok) {
      refuse(63699);
    } else {
      if (refpoints.capacity == 0) growrefpoints(10);
      if (posmode == 1) sortpositions(pos, c);
      // Picked positions are worked out from the picked nodes on each element's own edge,
      // as the session did; the line's three decimals would move them.
      const int32_t h = addrefpoints({.a = a, .b = b, .count = c, .positions = pos,
                                      .typed = posmode, .picked = nodes,
                                      .curved = posmode == 0 ? 1 : 0, .counts = segcounts});
      if (h >= 0) drawrefpoints(h);
    }
    writectlint(counttext, refpoints.count);
  }
  if (countsedit != nullptr) showvalues();
  if (action == 'n') {
    record = -1;
    if (r.has(5)) {
      // The index is taken unchecked here because redefine() tests it against the table and
      // refuses one out of range.
      record = which;
      reversed = 0;
      redefine();
    }
  }
  if (action == 'p') plotrefpoints();
  // Nothing is redrawn here; the $p line that deleteedge() records after each deletion does that.
  if (action == 'e' && a >= 1 && b >= 1 && a <= macrostruct.nodecount && b <= macrostruct.nodecount) {
    deleterefpoints(a, b);
    writectlint(counttext, refpoints.count);
  }
  if (action == 'x') {
    refpoints = RefPointTable{};
    deleterefpointlist();
    writectlint(counttext, 0);
  }
  // Shown again because redefine() may have dropped the chosen record since the first call, which
  // changes the state of the Redefine button.
  if (show && countsedit != nullptr) showvalues();
  replaystate = 0;
}

// Only warns when a pick loop is still running; it neither ends the loop nor resets pickflag.
void DivisionPageRefPoints::leave() {
  if (pickflag != 0) warnid(63561);
}

// The sheet stays open while a pick loop runs, and a replay does not close it either.
void DivisionPageRefPoints::cancel() {
  if (busy()) return;
  if (replaystate == 0) cmd().close();
}

