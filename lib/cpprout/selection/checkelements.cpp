/*
 * Checks the selected elements of the current structure for poor shape, duplicates and
 * orientation, and corrects some of them on request. checkelements branches on run.kind; a check
 * marks its hits in run.found, indexed by element number from 1, and the marks then become an
 * element set, may lead to splitting quadrilaterals and can be drawn over the picture. Questions
 * pass through answer, which asks or takes the reply from the bits of a replayed line, so a replay
 * repeats the decisions. run.ran becomes 1 only once the result set is stored.
 */
#include "cpprout/selection/checkelements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/edgetable.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/splitelements.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/elementchecks.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/model/localedges.h"

namespace {

// The text of a string-table message with one integer.
std::string textwithcount(int32_t id, int32_t n) {
  // A text longer than 399 characters is cut at the end of the buffer.
  char buf[400];
  std::snprintf(buf, sizeof buf, loadtext(id).c_str(), n);
  return buf;
}

// Answer of a question: the command's interactively, taken from the answers of a replayed
// line. bit is the answer bit of the question; yesmeansbit tells whether the bit stands for
// yes.
bool answer(CheckRun& run, const std::string& question, int32_t bit, bool yesmeansbit) {
  bool yes;
  if (run.replay || !run.ask) {
    // With yesmeansbit false a set bit means no: kCheckKeepOrientation set answers the question
    // about reversing with no. Without an ask callback and with no bits set, quadrilaterals are
    // therefore not split, but orientations are reversed.
    yes = ((run.answers & bit) != 0) == yesmeansbit;
  } else {
    yes = run.ask(bit, question);
  }
  // Records the reply in the form the branch above reads: a no with yesmeansbit false sets the
  // bit, a yes leaves it alone.
  if (yes == yesmeansbit) run.answers |= bit;
  return yes;
}

// IDs of the elements whose flag satisfies the test, in element order.
template <class Test>
std::vector<int32_t> idsof(const StructureContainer& s, const std::vector<int32_t>& flags, Test test) {
  std::vector<int32_t> ids;
  // Stops at the shorter of the element count and the flag array. What is collected is word 0 of
  // the row, the element's ID, not its number e.
  for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(flags.size()); ++e)
    if (test(flags[e])) ids.push_back(s.row(e)[0]);
  return ids;
}

// Deselects every selected element whose type is neither 30 nor 40; when any was, the
// question 63542 decides whether the check goes on.
bool onlytrianglesandquads(StructureContainer& s, CheckRun& run) {
  int32_t dropped = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t t = s.row(e)[1];
    if (s.elemselect[e] > 0 && t != 30 && t != 40) {
      s.elemselect[e] = 0;
      ++dropped;
    }
  }
  // No question comes up when nothing was dropped. The deselection is already done by now and
  // stays when the answer is no.
  return dropped == 0 || answer(run, loadtext(63542), kCheckDeclineTypes, false);
}

// Type 30 has three corners. Another type has a fourth only when word 7, the fourth node slot, is
// filled, so a quadrilateral row with 0 there counts as a triangle.
int32_t cornercount(const int32_t* row) { return row[1] == 30 || row[7] == 0 ? 3 : 4; }

// Reverses the element: the node slots from word 4 as the type defines it.
void reverse(StructureContainer& s, int32_t e) {
  int32_t* row = s.editrow(e);
  reverseelement(row + 4, s.rowwidth - 4, row[1]);
}

// offerquadsplit: the found quadrilaterals may become two triangles each.
void offerquadsplit(StructureContainer& s, CheckRun& run) {
  int32_t all = 0, quads = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (run.found[e] <= 0) continue;
    ++all;
    if (s.row(e)[1] == 40) ++quads;
  }
  // found may hold only triangles; then a message takes the place of the question.
  if (quads == 0) {
    msgid(63265);
    return;
  }
  msgidf(63263, all);
  if (!answer(run, loadtext(63264), kCheckSplitQuads, true)) return;
  // New elements are appended, so the old count tells them apart: if elemcount grows from 100 to
  // 103, elements 101 to 103 are the ones marked below.
  const int32_t before = s.elemcount;
  // The split works on a copy, which keeps the marks in run.found as the check left them.
  std::vector<int32_t> flags(run.found.begin(), run.found.end());
  const int32_t split = splitselectedquads(s, flags.data(), 1);
  if (split > 0) {
    run.changed += split;
    // The new halves count as found.
    run.found.resize(static_cast<size_t>(s.elemcount) + 1, 0);
    for (int32_t e = before + 1; e <= s.elemcount; ++e) run.found[e] = 1;
  }
}

// Draws the found elements over the picture into "m_temp"; the plot parameters and the
// selection are the user's and are put back.
void plotfound(StructureContainer& s, const std::vector<int32_t>& found) {
  const int32_t n = s.elemcount;
  // The guard below covers the plot parameters only, so the selection is saved separately and put
  // back after the drawing.
  const std::vector<int32_t> selection = s.elemselect;
  {
    // The block ends the guard right after plotstructure, so the user's parameters are back before
    // the function goes on.
    PlotParamsGuard restore;
    plotparams.structtype = currentstructtype;
    plotparams.style = 0;
    plotparams.colormode = 2;
    plotparams.colorindex = 2;
    plotparams.linewidth = 3;
    plotparams.elemlayer = 0;
    plotparams.samepicture = 1;
    plotparams.towindow = 1;
    setplotlistname(plotparams, "m_temp");
    // Built anew at the current element count, because found may be shorter; elements beyond its
    // end are not drawn.
    std::vector<int32_t> flags(static_cast<size_t>(n) + 1, 0);
    for (int32_t e = 1; e <= n && e < static_cast<int32_t>(found.size()); ++e) flags[e] = found[e] > 0 ? 1 : 0;
    plotparams.plotted.swap(flags);
    plotparams.elemcount = n;
    plotstructure();
  }
  s.elemselect = selection;
}

// A check that ends before it ran: its target set is replaced by an empty one.
void emptytargetset(StructureContainer& s, int32_t set) { storeelementset(s, std::clamp(set, 1, 3), {}); }

// Kind 5: states of the solids, sets 1..3 and the messages.
void boxproducts(StructureContainer& s, CheckRun& run, int32_t& resultset) {
  // One state per element: 1 positive, -1 negative, -2 mixed or degenerate, 0 not tested.
  std::vector<int32_t> state(static_cast<size_t>(s.elemcount) + 1, 0);
  check_box_products(elementarrays(s), state.data());
  // The result follows from the states: mixed or degenerate solids first, then positive
  // beside negative ones, else the one state they share (0 when none was tested).
  bool pos = false, neg = false, mixed = false;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    pos = pos || state[e] == 1;
    neg = neg || state[e] == -1;
    mixed = mixed || state[e] == -2;
  }
  // States 1, -1 and -2 together give -2, 1 beside -1 gives 2, -1 alone gives -1, and no state at
  // all gives 0.
  const int32_t r = mixed ? -2 : (pos && neg ? 2 : (neg ? -1 : (pos ? 1 : 0)));
  run.result = r;
  std::vector<int32_t>& found = run.found;
  // Turns solids of types 60, 62, 80 and 82 only; another type passes unchanged and is not counted
  // in run.changed.
  auto reorient = [&](int32_t e) {
    const int32_t t = s.row(e)[1];
    if (t == 60 || t == 62 || t == 80 || t == 82) {
      orientsolid(s.editrow(e), s.coords.edit().data());
      ++run.changed;
    }
  };
  // In this branch and the next no mark is set, so checkelements stores an empty set under the
  // target number.
  if (r == 1 || r == 0) {
    msgid(63258);
  } else if (r == -1) {
    msgid(63259);
    if (run.correct)
      for (int32_t e = 1; e <= s.elemcount; ++e)
        if (s.elemselect[e] > 0) reorient(e);
  } else {
    // The positive solids are marked here and reach set 1 through resultset, whatever target was
    // asked for. Set 2 takes the negative ones and, in the mixed case, set 3 those with state -2.
    for (int32_t e = 1; e <= s.elemcount; ++e) found[e] = state[e] == 1 ? 1 : 0;
    if (r == 2) {
      storeelementset(s, 2, idsof(s, state, [](int32_t v) { return v < 0; }));
      msgid(63260);
    } else {
      storeelementset(s, 2, idsof(s, state, [](int32_t v) { return v == -1; }));
      storeelementset(s, 3, idsof(s, state, [](int32_t v) { return v == -2; }));
      // Turned after the sets are stored and by the saved states, so set 2 goes on naming the
      // solids that were negative before.
      if (run.correct)
        for (int32_t e = 1; e <= s.elemcount; ++e)
          if (state[e] == -1) reorient(e);
      msgid(63261);
    }
    resultset = 1;
  }
  freestruct(6);
}

}  // namespace

// Returns the element number, or 0 when no selected element has the ID. Unselected elements are
// passed over, so of several with the same ID the first selected one is taken. ID 0 is the mark
// for none and is never looked up.
int32_t selectedelementbyid(const StructureContainer& s, int32_t id) {
  if (id == 0) return 0;
  for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemselect.size()); ++e)
    if (s.row(e)[0] == id && s.elemselect[e] > 0) return e;
  return 0;
}

// Returns the number of the picked element, 0 when nothing was picked or the structure is empty,
// and kPickBusy unchanged so that the caller can tell it from an empty pick.
int32_t pickstartelement(StructureContainer& s) {
  if (s.elemcount <= 0 || !s.hasrows()) return 0;
  if (static_cast<int32_t>(s.elemselect.size()) < s.elemcount + 1) s.elemselect.resize(s.elemcount + 1, 0);
  // With nothing selected the whole structure becomes selected and stays so: orientbystartelement
  // walks over selected elements only and would otherwise reach no neighbour.
  if (std::none_of(s.elemselect.begin() + 1, s.elemselect.begin() + s.elemcount + 1,
                   [](int32_t f) { return f > 0; }))
    std::fill(s.elemselect.begin() + 1, s.elemselect.begin() + s.elemcount + 1, 1);
  msgid(63746);
  // The pick gets a copy, so its outcome does not replace the selection that the following check
  // works on.
  std::vector<int32_t> flags(s.elemselect.begin(), s.elemselect.begin() + s.elemcount + 1);
  const int32_t picked = pickelements(s, flags.data(), 4);
  if (picked == kPickBusy) return kPickBusy;
  if (picked <= 0) return 0;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (flags[e] > 0) return e;
  return 0;
}

// Marks the selected elements of types 30 to 49 whose normal points against the direction in
// values[0] to values[2]. values[3] is the coordinate system of that direction, 0 for the global
// one. Returns the number marked, or -1 after a message when the direction or the system cannot be
// used; found is then left as it was.
int32_t orientbyvector(const StructureContainer& s, const float* values, int32_t* found) {
  const double len2 = double(values[0]) * values[0] + double(values[1]) * values[1] + double(values[2]) * values[2];
  // Compared with the squared length, so directions shorter than 0.01 are refused: (0.005, 0, 0)
  // gives 0.000025.
  if (len2 < 0.0001) {
    msgid(63311);
    return -1;
  }
  const double len = std::sqrt(len2);
  const double v[3] = {values[0] / len, values[1] / len, values[2] / len};
  const int32_t ks = static_cast<int32_t>(values[3]);
  if (ks != 0) {
    // One point is converted merely to learn whether system ks can be used, before the loop relies
    // on it.
    float probe[6] = {0, 0, 0, 0, 0, 0};
    if (convertcoords(ks, 0, probe, 1) == 0) {
      msgidf(63312, ks);
      return -1;
    }
  }
  int32_t count = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    found[e] = 0;
    if (s.elemselect[e] <= 0) continue;
    const int32_t* row = s.row(e);
    if (row[1] < 30 || row[1] > 49) continue;
    // Node slots may carry a sign, so the node number is the absolute value. Numbers outside 1 to
    // nodecount are skipped, as s.coord has no node for them.
    const int32_t p1 = std::abs(row[4]), p2 = std::abs(row[5]), p3 = std::abs(row[6]);
    if (p1 < 1 || p2 < 1 || p3 < 1 || p1 > s.nodecount || p2 > s.nodecount || p3 > s.nodecount) continue;
    const float* A = s.coord(p1);
    const float* B = s.coord(p2);
    const float* C = s.coord(p3);
    const double ab[3] = {double(B[0]) - A[0], double(B[1]) - A[1], double(B[2]) - A[2]};
    const double ac[3] = {double(C[0]) - A[0], double(C[1]) - A[1], double(C[2]) - A[2]};
    // AB x AC: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Against the direction (0,0,-1) the
    // product below is -1 and the element is marked. Only the sign counts, so the normal is not
    // scaled, and an element lying exactly along the direction is left unmarked.
    const double n[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                         ab[0] * ac[1] - ab[1] * ac[0]};
    double d[3] = {v[0], v[1], v[2]};
    if (ks != 0) {
      // The direction given in system ks at P1: its local axes there, found by stepping
      // each local coordinate a little and converting back.
      float base[6] = {0, 0, 0, A[0], A[1], A[2]};
      // The point lies in words 3 to 5 and is replaced there by its local coordinates.
      convertcoords(ks, 0, base, 1);
      // The step grows with the coordinates, so that it is not lost in float rounding: local
      // values adding up to 5000 give a step of 5, and near the origin it is at least 0.001.
      const double h = 1e-3 * std::max(1.0, std::fabs(double(base[3])) + std::fabs(double(base[4])) +
                                                 std::fabs(double(base[5])));
      double out[3] = {0, 0, 0};
      for (int32_t axis = 0; axis < 3; ++axis) {
        float pts[9] = {0, 0, 0, base[3], base[4], base[5], base[3], base[4], base[5]};
        // The first point stays at P1 and the second moves along one local axis. Converted back,
        // their difference is the global direction of that axis.
        pts[6 + axis] += static_cast<float>(h);
        convertcoords(ks, 1, pts, 2);
        double t[3] = {double(pts[6]) - pts[3], double(pts[7]) - pts[4], double(pts[8]) - pts[5]};
        const double l = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        // Each axis is scaled to length 1, so a step in an angle weighs as much as one in a
        // length. An axis whose step moves nothing, such as the angle on the axis of a cylindrical
        // system, adds nothing and is not divided by zero.
        if (l > 0)
          for (int32_t c = 0; c < 3; ++c) out[c] += v[axis] * t[c] / l;
      }
      for (int32_t c = 0; c < 3; ++c) d[c] = out[c];
    }
    if (n[0] * d[0] + n[1] * d[1] + n[2] * d[2] < 0.0) {
      found[e] = 1;
      ++count;
    }
  }
  return count;
}

// Spreads the orientation of the start element breadth first across common edges to selected
// triangles and quadrilaterals. Returns how many would have to be reversed and marks them in
// found; the rows stay unchanged. Elements with no such connection to the start are never reached
// and stay unmarked.
int32_t orientbystartelement(const StructureContainer& s, int32_t start, int32_t* found) {
  for (int32_t e = 1; e <= s.elemcount; ++e) found[e] = 0;
  if (start < 1 || start > s.elemcount) return 0;
  buildedgetable(s.rowblock.data(), s.rowwidth, s.elemcount, s.nodecount, 1, s.elemselect.data(), 0);
  // Directed edges waiting for their neighbours; entries before head are done.
  std::vector<std::pair<int32_t, int32_t>> work;
  work.reserve(static_cast<size_t>(6.0 * std::sqrt(double(s.elemcount))) + 100);
  std::vector<int32_t> mark(static_cast<size_t>(s.elemcount) + 1, 0);  // -1 kept, 1 reverse
  auto corners = [&](int32_t e, int32_t* c) {
    const int32_t* row = s.row(e);
    const int32_t k = cornercount(row);
    for (int32_t m = 0; m < k; ++m) c[m] = std::abs(row[4 + m]);
    return k;
  };
  int32_t c[4];
  const int32_t k0 = corners(start, c);
  mark[start] = -1;
  // The list holds edges in the direction in which their element, once corrected, runs through
  // them.
  for (int32_t m = 0; m < k0; ++m) work.emplace_back(c[m], c[(m + 1) % k0]);
  std::vector<EdgeSide> sides;
  int32_t reversed = 0;
  for (size_t head = 0; head < work.size(); ++head) {
    // The done entries are dropped every 200 steps once they make up half of the list.
    if (head >= 200 && head % 200 == 0 && 2 * head >= work.size()) {
      // The entry that was at head moves to index 0, so resetting head continues with the same
      // edge and none is skipped.
      work.erase(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
    // Taken as a copy, because the emplace_back further down may move the storage of work.
    const auto [a, b] = work[head];
    findedgeelements(a, b, sides);
    for (const EdgeSide& side : sides) {
      const int32_t e = side.first;
      // An element is decided on its first visit and not looked at again. That ends the walk on
      // closed surfaces; where two ways round disagree, as on a Moebius strip, the first one
      // counts.
      if (e < 1 || e > s.elemcount || mark[e] != 0) continue;
      const int32_t t = s.row(e)[1];
      if ((t != 30 && t != 40) || s.elemselect[e] <= 0) continue;
      const int32_t k = corners(e, c);
      int32_t agree = 0;
      for (int32_t m = 0; m < k; ++m) {
        const int32_t x = c[m], y = c[(m + 1) % k];
        // Neighbours with equal orientation run through their common edge in opposite directions.
        // For the edge 5 to 6, a neighbour with 6 to 5 is kept and one with 5 to 6 is marked for
        // reversal.
        if (x == b && y == a) agree = 1;
        if (x == a && y == b) agree = -1;
      }
      if (agree == 0) continue;
      mark[e] = agree > 0 ? -1 : 1;
      if (agree < 0) ++reversed;
      for (int32_t m = 0; m < k; ++m) {
        int32_t x = c[m], y = c[(m + 1) % k];
        // A marked element passes its edges on as they will run after the reversal, so its
        // neighbours are measured against the corrected orientation. The common edge, now b to a
        // in both cases, is left out because its elements are already being handled.
        if (agree < 0) std::swap(x, y);
        if (x == b && y == a) continue;
        work.emplace_back(x, y);
      }
    }
  }
  freeedgetable();
  for (int32_t e = 1; e <= s.elemcount; ++e) found[e] = mark[e] == 1 ? 1 : 0;
  return reversed;
}

// Mode 1 marks selected elements with an edge shorter than limit, mode 2 those with a longer one;
// an edge of exactly that length is no hit.
int32_t edgelimits(int32_t mode, float limit, const StructureContainer& s, int32_t* found) {
  int32_t count = 0;
  // Room for 64 edges of two node numbers each, the same limit that is passed to elementedgeends.
  int32_t pairs[2 * 64];
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    found[e] = 0;
    if (s.elemselect[e] <= 0) continue;
    const int32_t* row = s.row(e);
    // Polygon rows are walked over 44 words; a narrower row holds no polygon.
    if (row[1] > 100 && s.rowwidth < 44) continue;
    const int32_t n = elementedgeends(row, pairs, 64);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t p = std::abs(pairs[2 * k]), q = std::abs(pairs[2 * k + 1]);
      if (p < 1 || q < 1 || p > s.nodecount || q > s.nodecount) continue;
      const float* P = s.coord(p);
      const float* Q = s.coord(q);
      const double dx = double(Q[0]) - P[0], dy = double(Q[1]) - P[1], dz = double(Q[2]) - P[2];
      const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
      if ((mode == 1 && l < limit) || (mode == 2 && l > limit)) {
        found[e] = 1;
        // One hit is enough, so an element counts once however many of its edges miss the limit.
        break;
      }
    }
    count += found[e];
  }
  msgidf(63263, count);
  return count;
}

// Carries out the check run.kind on the current structure and leaves counts, marks and answers in
// run. An early return leaves run.ran at 0, so the caller can tell a check that did not finish
// from one that found nothing.
void checkelements(CheckRun& run) {
  run.ran = 0;
  run.foundcount = 0;
  run.changed = 0;
  run.result = 0;
  // In a replay the bits are input and must survive; otherwise they are collected from 0 as the
  // questions are answered.
  if (!run.replay) run.answers = 0;
  StructureContainer* sp = currentstruct;
  if (sp == nullptr || !sp->hasrows() || sp->elemcount <= 0) {
    msgid(63310);
    return;
  }
  StructureContainer& s = *sp;
  // Elements beyond the old end of the selection count as not selected.
  if (static_cast<int32_t>(s.elemselect.size()) < s.elemcount + 1) s.elemselect.resize(s.elemcount + 1, 0);
  run.found.assign(static_cast<size_t>(s.elemcount) + 1, 0);
  // Points into run.found, so that vector must keep its size while the checks write. The resize in
  // offerquadsplit comes after the last use of this pointer.
  int32_t* found = run.found.data();
  int32_t resultset = std::clamp(run.target, 1, 3);
  const int32_t kind = run.kind;
  switch (kind) {
    case 1:
    case 2:
    case 3: {
      const ElementArrays a = elementarrays(s);
      if (kind == 1) {
        check_corner_angles(a, found, run.values[0], run.values[1], run.smallest, run.largest);
        msgidf(63253, double(run.smallest), double(run.largest));
      } else if (kind == 2) {
        checktorsion(a, found, run.values[0], nullptr, run.largest);
        msgidf(63254, double(run.largest));
      } else {
        check_edge_lengths(a, found, run.values[0]);
        msgid(63255);
      }
      int32_t n = 0, quads = 0;
      for (int32_t e = 1; e <= s.elemcount; ++e)
        if (found[e] > 0) {
          ++n;
          if (s.row(e)[1] == 40) ++quads;
        }
      msgidf(63256, n);
      if (n != 0) msgidf(63662, quads);
      break;
    }
    case 4:
    case 7: {
      if (!onlytrianglesandquads(s, run)) return;
      std::vector<std::pair<int32_t, int32_t>> pairs;
      DuplicateIndex index;
      find_double_elements(elementarrays(s), kind == 4 ? 0 : -1, found, pairs, index);
      if (pairs.empty()) {
        msgid(63393);
      } else {
        std::vector<int32_t> partners;
        for (auto& p : pairs) partners.push_back(s.row(p.second)[0]);
        storeelementset(s, 2, partners);
        // Only the first of each pair goes to set 1.
        std::fill(run.found.begin(), run.found.end(), 0);
        // The pairs (3, 8) and (3, 9) put the IDs of 8 and 9 into set 2 and mark element 3 once,
        // while the message counts two pairs.
        for (auto& p : pairs) found[p.first] = 1;
        msgidf(63257, static_cast<int32_t>(pairs.size()));
      }
      resultset = 1;
      break;
    }
    case 5:
      boxproducts(s, run, resultset);
      break;
    case 6: {
      const int32_t n = orientbyvector(s, run.values, found);
      run.result = n;
      // A zero direction finds nothing: the target set is emptied all the same, so that
      // an older set cannot be taken for the result.
      if (n < 0) return emptytargetset(s, resultset);
      if (n == 0) {
        msgid(63313);
      } else if (answer(run, textwithcount(63262, n), kCheckKeepOrientation, false)) {
        int32_t reversed = 0, skipped = 0;
        for (int32_t e = 1; e <= s.elemcount; ++e) {
          if (found[e] <= 0) continue;
          const int32_t t = s.row(e)[1];
          // Type 45 can be marked but is not reversed. It gets its own message and stays out of
          // run.changed.
          if (t == 45) {
            ++skipped;
          } else if (t >= 30 && t <= 49) {
            reverse(s, e);
            ++reversed;
          }
        }
        msgidf(63546, reversed);
        if (skipped > 0) msgidf(64952, skipped);
        run.changed = reversed;
        freestruct(6);
      }
      break;
    }
    case 8:
    case 9:
      // Kinds 8 and 9 become the modes 1, too short, and 2, too long.
      edgelimits(kind - 7, run.values[0], s, found);
      break;
    case 10: {
      // Nothing picked, a declined type question or a start element that is not selected:
      // nothing is found, and the target set says so.
      if (run.start < 1 || run.start > s.elemcount || !onlytrianglesandquads(s, run) ||
          s.elemselect[run.start] <= 0)
        return emptytargetset(s, resultset);
      const int32_t n = orientbystartelement(s, run.start, found);
      run.result = n;
      if (n == 0) {
        msgid(63313);
      } else if (answer(run, textwithcount(63262, n), kCheckKeepOrientation, false)) {
        for (int32_t e = 1; e <= s.elemcount; ++e) {
          if (found[e] <= 0) continue;
          int32_t* row = s.editrow(e);
          // Reverses the corner slots only: 1 2 3 4 becomes 4 3 2 1. With three corners the empty
          // fourth slot stays where it is, since moving a 0 to the front would leave the element
          // without a first node.
          std::reverse(row + 4, row + 4 + cornercount(row));
        }
        run.changed = n;
        msgidf(63546, n);
      }
      break;
    }
    case 11:
      msgid(63486);
      return;
    default:
      return;
  }
  // Stored before a possible split, so the set names the elements the check itself found and not
  // the new halves.
  storeelementset(s, std::clamp(resultset, 1, 3), idsof(s, run.found, [](int32_t v) { return v > 0; }));
  run.ran = 1;
  // Only the corner angle and torsion checks offer the split, and only when something was found.
  if ((kind == 1 || kind == 2) && std::any_of(run.found.begin(), run.found.end(), [](int32_t v) { return v > 0; }))
    offerquadsplit(s, run);
  // Counted after the split, so new halves are included: 5 found elements and 2 appended halves
  // give 7.
  for (int32_t e = 1; e < static_cast<int32_t>(run.found.size()); ++e) run.foundcount += run.found[e] > 0;
  if (run.plot) plotfound(s, run.found);
}
