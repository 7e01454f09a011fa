/*
 * Builds one scalar per node (nodefield) or per element (elemfield) from the result sets in the
 * store, summing the sets with their casefactors. nodescalarfield and elemscalarfield are the ways
 * in: they bring factors and array length up to date, clear the array, let fieldset choose the
 * kind, and call the routine for that kind. Those routines rely on an array already sized and
 * zeroed. Arrays are indexed from 1, so each holds one element more than its length.
 * nodescalarfield ends by taking the value range, copying it to classbounds and having the colour
 * classes rebuilt.
 */
#include "cpprout/post/scalarfield.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/solidfaces.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/interpolation.h"
#include "cpprout/post/state.h"
#include "cpprout/post/surfacevalues.h"

namespace {

// Takes v into a target t that has taken c values before: the first value itself, then
// by the mode their sum (0, divided by the count at the end), the smallest (1) or the
// largest (other modes).
void takevalue(float& t, int32_t& c, float v, int32_t mode) {
  // The first value replaces whatever t held. Without this a target starting at 0 would win every
  // minimum of positive values: 5 and 7 would give 0 instead of 5.
  if (c == 0) {
    t = v;
    c = 1;
    return;
  }
  ++c;
  if (mode == 0) t += v;
  else if (mode == 1) {
    if (v < t) t = v;
  } else if (v > t) {
    t = v;
  }
}

// Values gathered per target by a spreading mode.
struct Accumulator {
  // Not owned: the caller's array must outlive the Accumulator and have room for index length.
  float* target;
  std::vector<int32_t> count;
  int32_t mode;

  // Slot 0 is there only so that targets can be indexed from 1; a negative length becomes 0, and
  // add then drops everything.
  Accumulator(float* t, int32_t length, int32_t m)
      : target(t), count(static_cast<size_t>(std::max(length, 0)) + 1, 0), mode(m) {}
  int32_t length() const { return static_cast<int32_t>(count.size()) - 1; }
  void add(int32_t j, float v) {
    // Targets outside the array are dropped silently, so callers may pass point numbers unchecked.
    if (j < 1 || j > length()) return;
    takevalue(target[j], count[static_cast<size_t>(j)], v, mode);
  }
  // The mean division over targets 1..upto.
  void finish(int32_t upto) {
    // Only the mean needs finishing: values 2, 4 and 9 stand as 15 with count 3 and become 5. The
    // counts are not reset, so a second call would divide again.
    if (mode != 0) return;
    upto = std::min(upto, length());
    for (int32_t j = 1; j <= upto; ++j)
      if (count[static_cast<size_t>(j)] > 1) target[j] /= static_cast<float>(count[static_cast<size_t>(j)]);
  }
};

// One target, as an Accumulator of length 1 takes it, without an array for its count: one
// per element, where an Accumulator each cost an allocation per element.
struct Cell {
  float value = 0;
  int32_t count = 0;
  int32_t mode;
  explicit Cell(int32_t m) : mode(m) {}
  void add(float v) { takevalue(value, count, v, mode); }
  // A cell that took no value gives 0.
  float result() const { return mode == 0 && count > 1 ? value / static_cast<float>(count) : value; }
};

// A set beyond the end of the factor list has factor 0 and so counts as inactive, which lets the
// searches below run before the list has been brought up to date.
float factorof(int32_t s) {
  return s >= 0 && s < static_cast<int32_t>(casefactors.size()) ? casefactors[static_cast<size_t>(s)] : 0.0f;
}
// Any factor other than 0 makes a set active, a negative one too.
bool active(int32_t s) { return factorof(s) != 0; }
const ResultSet& setof(int32_t s) { return poststore.sets[static_cast<size_t>(s)]; }

// Active sets of a kind.
std::vector<int32_t> activeofkind(int32_t kind) {
  std::vector<int32_t> list;
  for (int32_t s = 0; s < poststore.setcount(); ++s)
    if (active(s) && setof(s).kind == kind) list.push_back(s);
  return list;
}

int32_t firstscalarset() {
  for (int32_t s = 0; s < poststore.setcount(); ++s)
    if (setof(s).vectorflag == 0) return s;
  return -1;
}
int32_t firstactivescalarset() {
  for (int32_t s = 0; s < poststore.setcount(); ++s)
    if (setof(s).vectorflag == 0 && active(s)) return s;
  return -1;
}
int32_t firstactiveset() {
  for (int32_t s = 0; s < poststore.setcount(); ++s)
    if (active(s)) return s;
  return -1;
}

// Elements both the store and the FE structure have.
int32_t elementrange() {
  // Result sets and structure may differ in size. Loops over elements read both the set values and
  // the structure's rows, so they must stop at the smaller count, and at 0 while there are no
  // rows.
  return festruct.hasrows() ? std::min(poststore.elemcount, festruct.elemcount) : 0;
}
int32_t surfacelength() {
  const StructureContainer& fe = festruct;
  // Indices 1 to nodecount are the nodes and those above them further surface points; the length
  // never falls below the node count, even when facepoints is smaller.
  return std::max(fe.facepoints > 0 ? fe.facepoints : fe.nodecount, fe.nodecount);
}
bool selectionvalid() {
  // The selection is indexed up to elemcount, so it needs more entries than there are elements.
  // When the test fails, callers treat the field as having no selection instead of reading past
  // the end.
  return !scalarselection.empty() && scalarselectioncount == festruct.elemcount &&
         static_cast<int32_t>(scalarselection.size()) > festruct.elemcount;
}

// Common value count of the active sets of a kind; 0 when none, 0 with 63487 when two
// differ.
int32_t commonvaluecount(int32_t kind) {
  // Counts of 8, 8 and 8 give 8; 8 and 6 give the message and 0. Callers take 0 as nothing to do,
  // which leaves their field at zero.
  int32_t k = 0;
  for (int32_t s : activeofkind(kind)) {
    const int32_t n = setof(s).valuecount;
    if (k == 0) k = n;
    else if (n != k) {
      msgid(63487);
      return 0;
    }
  }
  return std::max(k, 0);
}

// Node index of row word w of element e; 0 for an empty or unusable entry.
int32_t rownode(const int32_t* row, int32_t w, int32_t rowwidth, int32_t limit) {
  if (w >= rowwidth) return 0;
  // The sign of a row entry is dropped, so -17 and 17 both name node 17. The limit keeps the
  // result usable as an index into the caller's array.
  const int32_t n = std::abs(row[w]);
  return n >= 1 && n <= limit ? n : 0;
}

// The integration-point sets that take part: the active kind-20 sets agreeing with the
// first in value count and points per direction.
struct IntPointSets {
  std::vector<int32_t> sets;
  int32_t n = 0;
  int32_t p = 0;
  bool usable = false;
};
IntPointSets intpointsets() {
  IntPointSets r;
  double factorsum = 0;
  for (int32_t s : activeofkind(20)) {
    const ResultSet& set = setof(s);
    // The first active set fixes value count and points per direction. Later sets that differ are
    // passed over without a message, unlike in commonvaluecount, where a difference stops the
    // whole kind.
    if (r.sets.empty()) {
      r.n = set.valuecount;
      r.p = set.points;
    } else if (set.valuecount != r.n || set.points != r.p) {
      continue;
    }
    r.sets.push_back(s);
    // Absolute values, so that factors 1 and -1, a plain difference of two load cases, do not add
    // up to 0 and make the sets unusable.
    factorsum += std::fabs(factorof(s));
  }
  // The shared fieldpoints gets the number as the set states it, before a missing one is derived
  // in the next step.
  if (!r.sets.empty()) fieldpoints = r.p;
  // A set that states no points is taken as a square grid: 9 values give 3 per direction. The root
  // is cut to a whole number, so 13 values give 3 as well.
  if (r.p == 0) r.p = static_cast<int32_t>(std::sqrt(static_cast<double>(std::max(r.n, 0))));
  r.usable = !r.sets.empty() && factorsum != 0 && r.n > 0;
  return r;
}

void combined(const std::vector<int32_t>& sets, int32_t e, int32_t n, std::vector<float>& v) {
  // v is resized and zeroed on every call, so one buffer can serve all elements. n must not exceed
  // the value count of any set in the list, which intpointsets ensures.
  v.assign(static_cast<size_t>(n), 0.0f);
  for (int32_t s : sets) {
    const float f = factorof(s);
    const ResultSet& set = setof(s);
    for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] += f * set.value(e, i);
  }
}

void fillsurfacepoints() {
  // Without points above the node count there is nothing to fill. Callers run this after finish,
  // when the node values are already divided.
  if (nodefieldlength > festruct.nodecount) surfacepointvalues();
}

// Factor upkeep: a new factor list when the number of sets changed. True when made anew.
bool factorupkeep() {
  // A different number of sets discards all factors and makes the first scalar set the single
  // active one. Changing a factor alone is not noticed here, so nodescalarfield then needs
  // forcerecompute to build anew.
  if (casefactorcount == poststore.setcount() &&
      static_cast<int32_t>(casefactors.size()) == casefactorcount)
    return false;
  casefactors.assign(static_cast<size_t>(poststore.setcount()), 0.0f);
  casefactorcount = poststore.setcount();
  const int32_t s = firstscalarset();
  if (s >= 0) casefactors[static_cast<size_t>(s)] = 1.0f;
  return true;
}

bool noscalardata() {
  if (firstscalarset() >= 0) return false;
  // An empty store is still no reason to give up when the hook reports array data held elsewhere.
  return !scalarfieldhooks.arraydataheld();
}

// The first active scalar set, made active (factor 1) when none is; -1 with 63485.
int32_t fieldset() {
  // The first active scalar set decides the kind of the whole field; active sets of another kind
  // do not contribute. fieldkind and fieldpoints are set here and steer the switch in the two
  // entry points, so this must run before them.
  int32_t s = firstactivescalarset();
  if (s < 0) {
    s = firstscalarset();
    if (s < 0) {
      msgid(63485);
      return -1;
    }
    casefactors[static_cast<size_t>(s)] = 1.0f;
  }
  fieldkind = setof(s).kind;
  fieldpoints = setof(s).points;
  return s;
}

}  // namespace

int32_t checkvaluecount() { return commonvaluecount(3); }

void addnodevalues() {
  const int32_t nodes = std::min(poststore.nodecount, nodefieldlength);
  for (int32_t s : activeofkind(0)) {
    const ResultSet& set = setof(s);
    const float f = factorof(s);
    // A node for which the set has no value gets nothing from that set but keeps what others add.
    // With factors 1 and 2 and values 3 and 4 a node gets 11, and just 3 if the second set does
    // not give it.
    for (int32_t j = 1; j <= nodes; ++j)
      if (set.given(j)) nodefield[static_cast<size_t>(j)] += f * set.value(j, 0);
  }
  fillsurfacepoints();
}

void spreadelemvalues() {
  if (poststore.elemcount <= 0) return;
  const StructureContainer& fe = festruct;
  const std::vector<int32_t> sets = activeofkind(2);
  Accumulator acc(nodefield.data(), nodefieldlength, elemtonodemode);
  // The sets are summed first and the mode is applied to the sums, so a smallest or largest value
  // is that of the combined load case and not of a single set. Row words from 4 on are the node
  // numbers, and each named node receives the element's value.
  for (int32_t e = 1; e <= elementrange(); ++e) {
    float c = 0;
    for (int32_t s : sets) c += factorof(s) * setof(s).value(e, 0);
    const int32_t* row = fe.row(e);
    for (int32_t w = 4; w < fe.rowwidth; ++w)
      if (const int32_t n = rownode(row, w, fe.rowwidth, nodefieldlength)) acc.add(n, c);
  }
  // The division stops at the last node; the points above it have taken no values here and are
  // filled by the call that follows.
  acc.finish(fe.nodecount);
  fillsurfacepoints();
}

void spreadelemnodevalues() {
  const int32_t k = checkvaluecount();
  if (k == 0) return;
  const StructureContainer& fe = festruct;
  const std::vector<int32_t> sets = activeofkind(3);
  Accumulator acc(nodefield.data(), nodefieldlength, elemtonodemode);
  for (int32_t e = 1; e <= elementrange(); ++e) {
    const int32_t* row = fe.row(e);
    // Value i belongs to the node in row word 4 + i, so the loop ends at the smaller of the two
    // counts: with 4 values on an 8-node element the last 4 nodes get nothing from it.
    const int32_t t = std::min(elemtypenodes(row[1]), k);
    for (int32_t i = 0; i < t; ++i) {
      const int32_t n = rownode(row, 4 + i, fe.rowwidth, nodefieldlength);
      if (!n) continue;
      float v = 0;
      for (int32_t s : sets) v += factorof(s) * setof(s).value(e, i);
      acc.add(n, v);
    }
  }
  acc.finish(fe.nodecount);
  fillsurfacepoints();
}

void spreadfacevalues() {
  const int32_t k = commonvaluecount(4);
  if (k == 0) return;
  const StructureContainer& fe = festruct;
  const std::vector<int32_t> sets = activeofkind(4);
  Accumulator acc(nodefield.data(), nodefieldlength, elemtonodemode);
  std::vector<int32_t> faces;
  for (int32_t e = 1; e <= elementrange(); ++e) {
    const int32_t* row = fe.row(e);
    // Face rows wide enough for the widest face of the element.
    const int32_t width = std::max(24, solidfacewidth(row, fe.rowwidth));
    // Cleared for each element, because the width can change and entries of the previous element
    // would otherwise be read as nodes.
    faces.assign(6 * static_cast<size_t>(width), 0);
    int32_t count = 0;
    // Elements that cannot be split into solid faces are left out.
    if (splitsolidfaces(faces.data(), width, count, row, fe.rowwidth, 0) != 0) continue;
    // Values beyond the element's faces have no face to go to.
    for (int32_t i = 0; i < std::min(k, count); ++i) {
      float v = 0;
      for (int32_t s : sets) v += factorof(s) * setof(s).value(e, i);
      // Face i starts at i times width and is laid out like an element row, with its nodes from
      // word 4 on: at width 24 the nodes of the third face start at word 52.
      const int32_t* face = faces.data() + static_cast<size_t>(i) * width;
      for (int32_t w = 4; w < width; ++w)
        if (const int32_t n = rownode(face, w, width, nodefieldlength)) acc.add(n, v);
    }
  }
  acc.finish(fe.nodecount);
  fillsurfacepoints();
}

void spreadbeamvalues() {
  if (poststore.elemcount <= 0) return;
  const int32_t first = firstactiveset();
  if (first < 0) return;
  const int32_t k = setof(first).valuecount;
  if (k < 1) return;
  std::vector<int32_t> sets;
  // Sets of another kind or value count are left out without a message, so that index k - 1 below
  // is the last value in every set of the list.
  for (int32_t s = 0; s < poststore.setcount(); ++s)
    if (active(s) && setof(s).kind == fieldkind && setof(s).valuecount == k) sets.push_back(s);
  const StructureContainer& fe = festruct;
  Accumulator acc(nodefield.data(), nodefieldlength, elemtonodemode);
  for (int32_t e = 1; e <= elementrange(); ++e) {
    const int32_t* row = fe.row(e);
    if (row[1] != 20) continue;
    float a = 0, b = 0;
    for (int32_t s : sets) {
      // Only the ends matter at nodes: the first value goes to the node in word 4, the last to the
      // node in word 5, and values between them are not used. With one value per element both ends
      // get it.
      a += factorof(s) * setof(s).value(e, 0);
      b += factorof(s) * setof(s).value(e, k - 1);
    }
    if (const int32_t n = rownode(row, 4, fe.rowwidth, nodefieldlength)) acc.add(n, a);
    if (const int32_t n = rownode(row, 5, fe.rowwidth, nodefieldlength)) acc.add(n, b);
  }
  acc.finish(fe.nodecount);
}

void spreadintpointvalues() {
  if (poststore.elemcount <= 0) return;
  const IntPointSets ip = intpointsets();
  if (!ip.usable) return;
  const StructureContainer& fe = festruct;
  const int32_t length = std::max(nodefieldlength, fe.nodecount);
  // The length is also held to the real size of nodefield, since points beyond the nodes are
  // written through this accumulator.
  Accumulator acc(nodefield.data(), std::min(length, static_cast<int32_t>(nodefield.size()) - 1),
                  elemtonodemode);
  // A fit depends only on the points per direction, so each is made once, when the first element
  // of its family turns up. The tried flags keep a fit that failed from being attempted again for
  // every later element.
  FitMatrix quadfit, trianglefit;
  bool quadtried = false, triangletried = false;
  const bool selection = selectionvalid();
  std::vector<float> v;
  FaceGrid grid;
  for (int32_t e = 1; e <= elementrange(); ++e) {
    // An element takes part only if it is selected in the structure and, where there is a valid
    // scalar selection, in that too. Neighbours left out therefore do not pull on the values along
    // a selection's edge.
    if (static_cast<int32_t>(fe.elemselect.size()) <= e || fe.elemselect[e] <= 0) continue;
    if (selection && scalarselection[e] <= 0) continue;
    // The tens of the type number give the family: 42 is handled as 4, a quadrilateral, and 32 as
    // 3, a triangle. Other families have no fit here and are passed over.
    const int32_t family = fe.row(e)[1] / 10;
    FitMatrix* fit = nullptr;
    if (family == 4) {
      if (!quadtried) quadfitmatrix(ip.p, quadfit);
      quadtried = true;
      fit = &quadfit;
    } else if (family == 3) {
      if (!triangletried) trianglefitmatrix(ip.p, trianglefit);
      triangletried = true;
      fit = &trianglefit;
    } else {
      continue;
    }
    // An element with fewer values than the rule has points cannot be fitted.
    if (!fit->ready() || ip.n < fit->points) continue;
    combined(ip.sets, e, ip.n, v);
    if (family == 4) evalquadnodes(grid, fe, e, v.data(), *fit);
    else evaltrianglenodes(grid, fe, e, v.data(), *fit);
    // The nodes are taken from this first evaluation and the points above nodecount from the face
    // grid below. Splitting them at nodecount keeps a node that appears in both from being counted
    // twice in the mean.
    for (int32_t q = 1; q <= grid.pointcount; ++q)
      if (grid.points[q] != 0 && grid.points[q] <= fe.nodecount) acc.add(grid.points[q], grid.values[q]);
    const int32_t done = family == 4 ? evalquadfacegrid(grid, fe, e, v.data(), *fit)
                                     : evaltrianglefacegrid(grid, fe, e, v.data(), *fit);
    if (!done) continue;
    for (int32_t q = 1; q <= grid.pointcount; ++q)
      if (grid.points[q] > fe.nodecount) acc.add(grid.points[q], grid.values[q]);
  }
  // The division covers the whole length because the points beyond the nodes were gathered here
  // directly; fillsurfacepoints is not called for this kind.
  acc.finish(acc.length());
}

void gathernodevalues() {
  const StructureContainer& fe = festruct;
  const int32_t nodes = std::max(poststore.nodecount, 0);
  // The sets are summed per node before any element is visited, so the mode works on combined
  // values and each set is walked once, however many elements share a node.
  std::vector<float> sum(static_cast<size_t>(nodes) + 1, 0.0f);
  for (int32_t s : activeofkind(0)) {
    const float f = factorof(s);
    const ResultSet& set = setof(s);
    for (int32_t j = 1; j <= nodes; ++j) sum[static_cast<size_t>(j)] += f * set.value(j, 0);
  }
  const int32_t elems = std::min(elementrange(), elemfieldlength);
  for (int32_t e = 1; e <= elems; ++e) {
    const int32_t* row = fe.row(e);
    Cell cell(nodetoelemmode);
    // Nodes above the store's count are skipped and do not enter the mean as zeros. An element
    // left without any usable node ends at 0.
    for (int32_t w = 4; w < fe.rowwidth; ++w)
      if (const int32_t n = rownode(row, w, fe.rowwidth, nodes)) cell.add(sum[static_cast<size_t>(n)]);
    elemfield[static_cast<size_t>(e)] = cell.result();
  }
}

void addelemvalues() {
  // No structure row is read here, so the store's own element count is the limit and the field can
  // be built for elements the structure lacks.
  const int32_t elems = std::min(std::max(poststore.elemcount, 0), elemfieldlength);
  for (int32_t s : activeofkind(2)) {
    const float f = factorof(s);
    const ResultSet& set = setof(s);
    for (int32_t e = 1; e <= elems; ++e) elemfield[static_cast<size_t>(e)] += f * set.value(e, 0);
  }
}

// The value of element e from its first count values in the sets, each weighted by its
// set's factor, combined by the node-to-element mode.
static float combinedvalue(int32_t e, int32_t count, const std::vector<int32_t>& sets) {
  // With set A at factor 1 holding 1 and 4, and set B at factor 2 holding 3 and 1, the sums are 7
  // and 6: the mean is 6.5, the smallest 6 and the largest 7.
  Cell cell(nodetoelemmode);
  for (int32_t i = 0; i < count; ++i) {
    float v = 0;
    for (int32_t s : sets) v += factorof(s) * setof(s).value(e, i);
    cell.add(v);
  }
  return cell.result();
}

void gatherelemnodevalues() {
  const int32_t k = checkvaluecount();
  if (k == 0) return;
  const std::vector<int32_t> sets = activeofkind(3);
  const StructureContainer& fe = festruct;
  const int32_t elems = std::min(elementrange(), elemfieldlength);
  for (int32_t e = 1; e <= elems; ++e) {
    // An element with fewer nodes than the sets have values uses only its own, so the surplus
    // entries do not distort its mean, smallest or largest value.
    const int32_t t = std::min(k, elemtypenodes(fe.row(e)[1]));
    elemfield[static_cast<size_t>(e)] = combinedvalue(e, t, sets);
  }
}

void intpointmean() {
  const IntPointSets ip = intpointsets();
  if (!ip.usable) return;
  // Both calls below write to the same points array, which is harmless as only the weights are
  // used. 36 entries are enough for 6 by 6 points.
  ParamPoint points[36];
  double quadweights[36], triangleweights[13];
  // Outside 2 to 6 points per direction there is no rule for quadrilaterals; the count 0 makes the
  // loop skip them, and their value stays 0.
  const int32_t quadcount = ip.p >= 2 && ip.p <= 6 ? gausspoints(ip.p, points, quadweights) : 0;
  const int32_t trianglecount = trianglepoints(ip.p, points, triangleweights);
  const StructureContainer& fe = festruct;
  const int32_t elems = std::min(elementrange(), elemfieldlength);
  std::vector<float> v;
  for (int32_t e = 1; e <= elems; ++e) {
    const int32_t family = fe.row(e)[1] / 10;
    const double* w = family == 4 ? quadweights : triangleweights;
    const int32_t count = family == 4 ? quadcount : (family == 3 ? trianglecount : 0);
    if (count == 0 || ip.n < count) continue;
    combined(ip.sets, e, ip.n, v);
    double sum = 0, weights = 0;
    for (int32_t i = 0; i < count; ++i) {
      sum += static_cast<double>(v[static_cast<size_t>(i)]) * w[i];
      // Dividing by the sum of the weights makes their scale irrelevant: values 2 and 4 with
      // weights 1 and 3 give 14 / 4 = 3.5.
      weights += w[i];
    }
    if (weights != 0) elemfield[static_cast<size_t>(e)] = static_cast<float>(sum / weights);
  }
}

void gatherbeamvalues() {
  const int32_t first = firstactiveset();
  if (first < 0 || fieldkind < 30) return;
  const int32_t k = setof(first).valuecount;
  if (k < 1) return;
  std::vector<int32_t> sets;
  for (int32_t s = 0; s < poststore.setcount(); ++s)
    if (active(s) && setof(s).kind == fieldkind && setof(s).valuecount == k) sets.push_back(s);
  const StructureContainer& fe = festruct;
  const int32_t elems = std::min(elementrange(), elemfieldlength);
  for (int32_t e = 1; e <= elems; ++e) {
    if (fe.row(e)[1] != 20) continue;
    // All k values along the beam enter here, whereas spreadbeamvalues uses just the two end
    // values.
    elemfield[static_cast<size_t>(e)] = combinedvalue(e, k, sets);
  }
}

int32_t nodescalarfield() {
  StructureContainer& fe = festruct;
  // The field is rebuilt only when something noticed below has changed or forcerecompute is set.
  // The flag is not cleared here, so whoever sets it must also reset it.
  bool dirty = forcerecompute != 0;
  const int32_t elems = fe.elemcount;
  if (scalarselection.empty() || scalarselectioncount != elems ||
      static_cast<int32_t>(scalarselection.size()) < elems + 1) {
    // A missing selection, or one made for another element count, starts anew as a copy of the
    // structure's selection.
    scalarselection.assign(static_cast<size_t>(std::max(elems, 0)) + 1, 0);
    for (int32_t e = 1; e <= elems && e < static_cast<int32_t>(fe.elemselect.size()); ++e)
      scalarselection[static_cast<size_t>(e)] = fe.elemselect[e];
    scalarselectioncount = elems;
    dirty = true;
  }
  int32_t selected = 0;
  for (int32_t e = 1; e <= elems; ++e) {
    int32_t& flag = scalarselection[static_cast<size_t>(e)];
    const int32_t fesel = e < static_cast<int32_t>(fe.elemselect.size()) ? fe.elemselect[e] : 0;
    // An element deselected in the structure leaves the scalar selection as well. The reverse does
    // not happen: one newly selected there is not added here.
    if (flag > 0 && fesel < 1) {
      flag = 0;
      dirty = true;
    }
    if (flag > 0) ++selected;
  }
  // This catches changes made to the selection between two calls. It compares numbers only, so a
  // caller that exchanges one element for another has to set forcerecompute.
  if (selected != lastselectedcount) dirty = true;
  lastselectedcount = selected;

  if (noscalardata()) {
    msgid(63483);
    return 0;
  }
  if (factorupkeep()) dirty = true;
  const int32_t length = surfacelength();
  if (nodefield.empty() || nodefieldlength != length) {
    nodefield.assign(static_cast<size_t>(length) + 1, 0.0f);
    nodefieldlength = length;
    dirty = true;
  }
  // Field, range and colour classes still stand from the last build, and 1 reports them as usable.
  if (!dirty) return 1;
  // Needed because addnodevalues adds onto the array, and because targets that receive no value
  // must read 0 and not an old result.
  std::fill(nodefield.begin(), nodefield.end(), 0.0f);
  const int32_t s = fieldset();
  if (s < 0) return 0;
  switch (fieldkind) {
    case 0: addnodevalues(); break;
    case 2: spreadelemvalues(); break;
    case 3: spreadelemnodevalues(); break;
    case 4: spreadfacevalues(); break;
    case 20: spreadintpointvalues(); break;
    default:
      if (fieldkind >= 30) {
        spreadbeamvalues();
        break;
      }
      msgid(63486);
      return 0;
  }
  // nodefield has a size by now, so scalarfieldrange finds it filled and does not call back into
  // this function.
  scalarfieldrange(fieldrange);
  classbounds[0] = fieldrange.smallest;
  classbounds[1] = fieldrange.largest;
  scalarfieldhooks.buildcolourclasses();
  return 1;
}

int32_t elemscalarfield() {
  if (noscalardata()) {
    msgid(63483);
    return 0;
  }
  // The result is not needed, as this field is rebuilt on every call.
  factorupkeep();
  const int32_t length = std::max(poststore.elemcount, 0);
  if (elemfield.empty() || elemfieldlength != length) {
    elemfield.assign(static_cast<size_t>(length) + 1, 0.0f);
    elemfieldlength = length;
  }
  std::fill(elemfield.begin(), elemfield.end(), 0.0f);
  if (fieldset() < 0) return 0;
  switch (fieldkind) {
    case 0: gathernodevalues(); break;
    case 2: addelemvalues(); break;
    case 3: gatherelemnodevalues(); break;
    case 4:
      msgtext("1 Skalarwert je Oberflaechenelement");
      msgid(63486);
      return 1;
    case 20: intpointmean(); break;
    default:
      if (fieldkind >= 30 && fieldkind <= 35) {
        gatherbeamvalues();
        break;
      }
      msgid(63486);
      return 0;
  }
  return 1;
}

void nodefieldrange(FieldRange& range) {
  // The bounds start crossed over, so that the first value taken replaces both.
  range = {1e10f, -1e10f, 1e10f, -1e10f};
  const StructureContainer& fe = festruct;
  auto take = [](float v, float& lo, float& hi) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  const int32_t length = std::min(nodefieldlength, static_cast<int32_t>(nodefield.size()) - 1);
  if (length < 1) {
    range = FieldRange();
    return;
  }
  // The overall range includes the surface points beyond the nodes, while the range of a partial
  // selection further down looks at nodes alone.
  for (int32_t j = 1; j <= length; ++j) take(nodefield[static_cast<size_t>(j)], range.smallest, range.largest);
  int32_t selected = 0;
  if (selectionvalid())
    for (int32_t e = 1; e <= fe.elemcount; ++e) selected += scalarselection[static_cast<size_t>(e)] > 0;
  if (!selectionvalid() || selected == fe.elemcount) {
    range.selsmallest = range.smallest;
    range.sellargest = range.largest;
    return;
  }
  // The nodes of the elements in the scalar-field selection (the user's node selection
  // is left alone).
  const int32_t nodes = std::min(fe.nodecount, length);
  std::vector<char> mark(static_cast<size_t>(std::max(nodes, 0)) + 1, 0);
  int32_t marked = 0;
  for (int32_t e = 1; e <= fe.elemcount; ++e) {
    if (scalarselection[static_cast<size_t>(e)] <= 0) continue;
    const int32_t* row = fe.row(e);
    for (int32_t w = 4; w < fe.rowwidth; ++w)
      if (const int32_t n = rownode(row, w, fe.rowwidth, nodes)) {
        // Counted before the mark is set, so a node shared by several elements adds 1 once.
        marked += mark[static_cast<size_t>(n)] == 0;
        mark[static_cast<size_t>(n)] = 1;
      }
  }
  // With no node marked the crossed starting bounds would remain, so the selection's range is set
  // to 0.
  if (marked == 0) {
    range.selsmallest = range.sellargest = 0;
    return;
  }
  for (int32_t j = 1; j <= nodes; ++j)
    if (mark[static_cast<size_t>(j)]) take(nodefield[static_cast<size_t>(j)], range.selsmallest, range.sellargest);
}

void scalarfieldrange(FieldRange& range) {
  range = {1e10f, -1e10f, 1e10f, -1e10f};
  auto take = [](float v, float& lo, float& hi) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  const int32_t first = firstactiveset();
  // For these kinds the range comes from the values stored at the points of the first active set,
  // without its factor, and not from the averaged field, whose extremes are usually flatter.
  if (first >= 0 && setof(first).kind >= 20) {
    const ResultSet& set = setof(first);
    const bool selection = selectionvalid();
    for (int32_t e = 1; e <= elementrange(); ++e)
      for (int32_t i = 0; i < set.valuecount; ++i) {
        const float v = set.value(e, i);
        take(v, range.smallest, range.largest);
        if (!selection || scalarselection[static_cast<size_t>(e)] > 0)
          take(v, range.selsmallest, range.sellargest);
      }
    return;
  }
  // With no field yet, the node field is built, which leaves its range in fieldrange. If both
  // arrays are still empty afterwards, it gave up before sizing its own, and the default range is
  // returned.
  if (nodefield.empty() && elemfield.empty()) {
    nodescalarfield();
    if (nodefield.empty() && elemfield.empty()) {
      range = FieldRange();
      return;
    }
    range = fieldrange;
    return;
  }
  // When both fields exist the node field takes precedence.
  if (!nodefield.empty()) {
    nodefieldrange(range);
    return;
  }
  const int32_t length = std::min(elemfieldlength, static_cast<int32_t>(elemfield.size()) - 1);
  for (int32_t e = 1; e <= length; ++e) take(elemfield[static_cast<size_t>(e)], range.smallest, range.largest);
  // Compared with the length of elemfield, which follows the store's element count, and not with
  // the structure's count that selectionvalid uses.
  const bool selection = !scalarselection.empty() && scalarselectioncount == elemfieldlength &&
                         static_cast<int32_t>(scalarselection.size()) > length;
  if (!selection) {
    range.selsmallest = range.smallest;
    range.sellargest = range.largest;
    return;
  }
  for (int32_t e = 1; e <= length; ++e)
    if (scalarselection[static_cast<size_t>(e)] > 0)
      take(elemfield[static_cast<size_t>(e)], range.selsmallest, range.sellargest);
}
