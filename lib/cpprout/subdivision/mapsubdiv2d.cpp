/*
 * Builds the nodes and elements of a line, triangle or quadrilateral in parameter space, before
 * any real geometry is involved. Each generator reads the global divparams, lays out a grid of
 * parameter points in a MappedMesh and then writes element rows that refer to those points by
 * 1-based number. Patterns with mid nodes append the new points behind the corner grid, so their
 * numbers are scattered until sortsubdivisionnodes renumbers points and rows together. Triangles
 * and quadrilaterals then shift edge points and smooth if refpointblock is loaded. The node and
 * element counters of divparams are zeroed on entry and set last, so a generator that gives up
 * early leaves them at 0.
 */
#include "cpprout/subdivision/mapsubdiv2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "cpprout/editing/services.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/spacing.h"
#include "cpprout/subdivision/divparams.h"

namespace {

// Edges seen so far with their mid points, chained by the sum of the two point numbers.
// In a structured grid the edges that share a sum differ in their shape only, so the
// chains stay a few records long.
class EdgeMidTable {
 public:
  void reset(int32_t nodecount) {
    // The largest sum of two different corners is 2 * nodecount - 1, so all edges of the existing
    // points fit. Mid points added later are not used as edge ends and need no chains.
    heads_.assign(2 * static_cast<size_t>(std::max(nodecount, 0)) + 2, -1);
    records_.clear();
  }
  // Callers pass the smaller number first, otherwise the same edge met from its other element
  // would be missed. The result 0 means not found, which is unambiguous because points count from
  // 1.
  int32_t find(int32_t lo, int32_t hi) const {
    const size_t h = static_cast<size_t>(lo) + hi;
    if (h >= heads_.size()) return 0;
    for (int32_t r = heads_[h]; r >= 0; r = records_[r].next)
      if (records_[r].lo == lo && records_[r].hi == hi) return records_[r].mid;
    return 0;
  }
  // Puts the record at the front of its chain and does not look for duplicates, so the caller must
  // have searched first. For example, edges 2-5 and 3-4 share chain 7 and are told apart by lo and
  // hi.
  void add(int32_t lo, int32_t hi, int32_t mid) {
    const size_t h = static_cast<size_t>(lo) + hi;
    if (h >= heads_.size()) heads_.resize(h + 1, -1);
    records_.push_back({lo, hi, mid, heads_[h]});
    heads_[h] = static_cast<int32_t>(records_.size()) - 1;
  }

 private:
  struct Record {
    // next is the index of the following record in the same chain, -1 at its end. Indices stay
    // valid when records_ reallocates, which pointers would not.
    int32_t lo, hi, mid, next;
  };
  std::vector<int32_t> heads_;
  std::vector<Record> records_;
};

// The mid point of the edge a-b: found, or appended as point nodecount + 1.
int32_t edgemid(EdgeMidTable& table, MappedMesh& out, int32_t a, int32_t b, int32_t& nodecount,
                bool flatw) {
  const int32_t lo = std::min(a, b), hi = std::max(a, b);
  if (int32_t m = table.find(lo, hi)) return m;
  const int32_t m = ++nodecount;
  // Grow before taking any point address, since the resize may move the array and leave earlier
  // pointers dangling. The row count 0 leaves existing rows where they are, so callers may hold a
  // row pointer across this call.
  out.growto(m, 0);
  float* p = out.point(m);
  const float* pa = out.point(a);
  const float* pb = out.point(b);
  p[0] = 0.5f * (pa[0] + pb[0]);
  p[1] = 0.5f * (pa[1] + pb[1]);
  // Faces stay exactly in the plane w = 0; only the general mid-side pass averages the third
  // parameter as well.
  p[2] = flatw ? 0.0f : 0.5f * (pa[2] + pb[2]);
  table.add(lo, hi, m);
  return m;
}

// Unlike edgemid this records nothing, so two calls with the same ends give two points. It suits
// points that belong to a single element, such as the centre of a quadrilateral or the middle of a
// line.
int32_t appendmidpoint(MappedMesh& out, int32_t a, int32_t b, int32_t& nodecount) {
  const int32_t m = ++nodecount;
  out.growto(m, 0);
  float* p = out.point(m);
  for (int32_t q = 0; q < 3; ++q) p[q] = 0.5f * (out.point(a)[q] + out.point(b)[q]);
  return m;
}

// Lays the reference points of one local edge out as parameters from its first corner and
// moves the grid points of the parameter side there.
void applyedgerefpoints(float* points, int32_t nodecount, const EdgeRefPoints& e,
                        int32_t side) {
  // c reference points cut the edge into c + 1 intervals, and segments[i] is the number of extra
  // points inside interval i. With one reference point at 0.4 and segments 1 and 2, t becomes 0,
  // 0.2, 0.4, 0.6, 0.8 after the final 1.0 is dropped: the unused slot 0 and four inner points.
  const int32_t c = std::clamp(e.count, 0, 4);
  if (c == 0) return;
  std::vector<float> t(1, 0.0f);  // 1-based
  for (int32_t i = 0; i <= c; ++i) {
    const float start = i == 0 ? 0.0f : std::clamp(e.positions[i - 1], 0.0f, 1.0f);
    const float end = i == c ? 1.0f : std::clamp(e.positions[i], 0.0f, 1.0f);
    const int32_t s = std::max(e.segments[i], 0);
    for (int32_t h = 1; h <= s + 1; ++h)
      t.push_back(start + (end - start) * static_cast<float>(h) / static_cast<float>(s + 1));
  }
  t.pop_back();  // the final 1.0 is the far corner
  respaceedgepoints(points, nodecount, static_cast<int32_t>(t.size()) - 1, t.data(), side);
}

// Smooths the generated face mesh in the parameter face after reference points moved its
// edge points (all rows take part; rows hold the type, then the nodes).
void smoothafterrefpoints(MappedMesh& out, int32_t nodecount, int32_t elemcount) {
  if (elemcount < 1 || nodecount < 1) return;
  std::vector<int32_t> inner(static_cast<size_t>(nodecount), 0);
  undistortarrays({.elements = out.row(1), .layout = 1, .width = out.rowwidth, .count = elemcount,
                   .coords = out.point(1), .nodecount = nodecount, .innerflags = inner.data()});
}

// Split-diagonal rule of quadrilaterals: sum of the absolute coordinate differences.
float manhattan(const float* localpoints, const int32_t* nodelist, int32_t a, int32_t b) {
  // Node numbers may carry a minus sign here; only their magnitude selects the point.
  const float* p = localpoints + 3 * static_cast<size_t>(std::abs(nodelist[a]));
  const float* q = localpoints + 3 * static_cast<size_t>(std::abs(nodelist[b]));
  return std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]);
}

// A null list or a zero in slots 1..n means that the corners are incomplete. Slot 0 is not looked
// at.
bool hascorners(const int32_t* nodelist, int32_t n) {
  if (!nodelist) return false;
  for (int32_t c = 1; c <= n; ++c)
    if (nodelist[c] == 0) return false;
  return true;
}

}  // namespace

// Negative counts are taken as 0, and slot 0 exists even then, so the 1-based accessors need no
// offset. Everything held before is lost.
void MappedMesh::clearto(int32_t npoints, int32_t nrows) {
  points.assign(3 * (static_cast<size_t>(std::max(npoints, 0)) + 1), 0.0f);
  rows.assign((static_cast<size_t>(std::max(nrows, 0)) + 1) * std::max(rowwidth, 0), 0);
}

void MappedMesh::sizeto(int32_t npoints, int32_t nrows) {
  const int32_t w = std::max(rowwidth, 0);
  points.resize(3 * (static_cast<size_t>(std::max(npoints, 0)) + 1));
  rows.resize((static_cast<size_t>(std::max(nrows, 0)) + 1) * w);
  std::fill_n(points.data(), 3, 0.0f);
  std::fill_n(rows.data(), w, 0);
}

void MappedMesh::growto(int32_t npoints, int32_t nrows) {
  const size_t p = 3 * (static_cast<size_t>(std::max(npoints, 0)) + 1);
  // Growing to at least double the size keeps appending one point at a time cheap. The vector may
  // therefore end up longer than the number of points in use, so counts must come from the
  // counters and not from its size.
  if (points.size() < p) points.resize(std::max(p, points.size() * 2), 0.0f);
  const size_t r = (static_cast<size_t>(std::max(nrows, 0)) + 1) * std::max(rowwidth, 0);
  if (rows.size() < r) rows.resize(std::max(r, rows.size() * 2), 0);
}

// --- Companion operations -------------------------------------------------------------

void triangleparamgrid(int32_t n, float* points, int32_t& count) {
  n = std::max(n, 0);
  const int32_t lines = n + 1;
  size_t p = 3;
  for (int32_t r = 0; r <= lines; ++r) {
    const float v = r == lines ? 1.0f : static_cast<float>(r) / static_cast<float>(lines);
    for (int32_t i = 0; i <= lines - r; ++i, p += 3) {
      // u / (1 - v) of the lattice point (i / lines, r / lines) is i / (lines - r); the apex
      // keeps u = 0.
      points[p] = r == lines ? 0.0f
                             : (i == lines - r ? 1.0f
                                               : static_cast<float>(static_cast<double>(i) /
                                                                    (lines - r)));
      points[p + 1] = v;
      points[p + 2] = 0.0f;
    }
  }
  count = (n + 2) * (n + 3) / 2;
}

// Each strip lies between two point rows, the upper one being a point shorter, so a strip ends
// with an upward triangle that has no downward partner. For n = 1 the rows are (1, 2, 4), (2, 5,
// 4), (2, 3, 5) and (4, 5, 6). The caller must have made room for them.
void trianglestripelements(int32_t n, int32_t type, MappedMesh& out, int32_t first,
                           int32_t& count) {
  n = std::max(n, 0);
  const int32_t w = out.rowwidth;
  int32_t e = first;
  auto put = [&](int32_t a, int32_t b, int32_t c) {
    int32_t* row = out.row(e++);
    row[0] = type;
    row[1] = a;
    row[2] = b;
    row[3] = c;
    std::fill(row + 4, row + w, 0);
  };
  int32_t start = 0;  // points before strip row s
  for (int32_t s = 0; s <= n; ++s) {
    const int32_t len = n + 2 - s;      // points of row s
    const int32_t next = start + len;  // points before row s + 1
    for (int32_t i = 0; i <= n - s; ++i) {
      put(start + i + 1, start + i + 2, next + i + 1);
      if (i < n - s) put(start + i + 2, next + i + 2, next + i + 1);
    }
    start = next;
  }
  count = e - first;
}

void quadgridelements(int32_t c1, int32_t c2, int32_t target, MappedMesh& out,
                      int32_t& count) {
  const int32_t w = out.rowwidth;
  const int32_t type = std::abs(target);
  const bool quads = type >= 40;
  int32_t* row = out.row(1);
  for (int32_t j = 0; j + 1 < c2; ++j) {
    for (int32_t i = 0; i + 1 < c1; ++i) {
      // Points run along u first, so the neighbour in v is c1 numbers further on. With c1 = 3, the
      // first cell of the second row (i = 0, j = 1) has p00 = 4, p10 = 5, p01 = 7 and p11 = 8.
      const int32_t p00 = j * c1 + i + 1, p10 = p00 + 1, p01 = p00 + c1, p11 = p01 + 1;
      if (quads) {
        row[0] = type;
        row[1] = p00;
        row[2] = p10;
        row[3] = p11;
        row[4] = p01;
        // The unused words must be cleared here, because sizeto can leave the rows of an earlier
        // element in place.
        std::fill(row + 5, row + w, 0);
        row += w;
        continue;
      }
      // Both splits list their corners in the same turning sense, from u towards v, so the choice
      // of diagonal does not change the orientation of the elements.
      const int32_t t[2][3] = {{p00, p11, p01}, {p00, p10, p11}};
      const int32_t n[2][3] = {{p00, p10, p01}, {p10, p11, p01}};
      const int32_t(*use)[3] = target > 0 ? t : n;
      for (int32_t h = 0; h < 2; ++h, row += w) {
        row[0] = type;
        row[1] = use[h][0];
        row[2] = use[h][1];
        row[3] = use[h][2];
        std::fill(row + 4, row + w, 0);
      }
    }
  }
  const int32_t cells = std::max(c1 - 1, 0) * std::max(c2 - 1, 0);
  count = quads ? cells : 2 * cells;
}

void addedgemidpoints(MappedMesh& out, int32_t elemcount, int32_t& nodecount, int32_t type) {
  EdgeMidTable table;
  table.reset(nodecount);
  // Three new points per triangle is the upper bound, reached only when no edge is shared.
  // Reserving it once avoids repeated reallocation inside the loop.
  out.growto(nodecount + 3 * elemcount, 0);
  for (int32_t e = 1; e <= elemcount; ++e) {
    for (int32_t j = 1; j <= 3; ++j) {
      int32_t* row = out.row(e);  // taken again: edgemid may grow the points only
      // The pairs are 1-2, 2-3 and 3-1, so word 3 + j holds the mid node of the edge that starts
      // at corner j.
      const int32_t m = edgemid(table, out, row[j], row[j % 3 + 1], nodecount, true);
      row[3 + j] = m;
    }
    out.row(e)[0] = type;
  }
}

void quadmidpoints(MappedMesh& out, int32_t elemcount, int32_t& nodecount, int32_t target) {
  const int32_t type = std::abs(target);
  EdgeMidTable table;
  table.reset(nodecount);
  out.growto(nodecount + 5 * elemcount, 0);
  for (int32_t e = 1; e <= elemcount; ++e) {
    int32_t* row = out.row(e);
    for (int32_t j = 1; j <= 4; ++j)
      row[4 + j] = edgemid(table, out, row[j], row[j % 4 + 1], nodecount, true);
    row[0] = type;
  }
  if (type == 41 || type == 42) return;
  // A second pass numbers all centre points after all edge mid points. Words 6 and 8 are the mid
  // nodes of the opposite edges 2-3 and 4-1, so the point halfway between them is the cell centre;
  // the first pass must have filled them.
  for (int32_t e = 1; e <= elemcount; ++e) {
    int32_t* row = out.row(e);
    row[9] = appendmidpoint(out, row[6], row[8], nodecount);
  }
}

void quadmidnodepattern(FaceParamGrid& args, MappedMesh& out) {
  const int32_t m1 = args.n1, m2 = args.n2, target = args.target;
  // Undoes the 2n + 1 that subdividequad applied: 3 coarse inner points arrive as 7 and become 3
  // again. The grading thus acts on the corner nodes, and mid nodes fall exactly halfway between
  // them.
  const int32_t n1 = std::max((m1 - 1) / 2, 0), n2 = std::max((m2 - 1) / 2, 0);
  const int32_t type = std::abs(target);
  // For triangles the sign of the target is kept, since it selects the diagonal in
  // quadgridelements. The coarse elements have corners only; the mid-point step afterwards writes
  // the final type.
  const int32_t coarse = (type == 31 || type == 32) ? (target < 0 ? -30 : 30) : 40;
  const int32_t cells = (n1 + 1) * (n2 + 1);
  const int32_t rows = coarse == 40 ? cells : 2 * cells;
  const int32_t grid = (n1 + 2) * (n2 + 2);
  // Five extra points per row cover four edge mid points and a centre, so the later steps find
  // enough room already.
  out.clearto(grid + 5 * rows, rows);
  std::vector<float> work(3 * static_cast<size_t>(n1 + n2 + 5), 0.0f);
  FaceParamGrid coarsegrid{.n1 = n1, .n2 = n2, .r1 = args.r1, .r2 = args.r2, .g1 = args.g1,
                           .g2 = args.g2, .points = out.points.data(), .work = work.data()};
  paramgrid(coarsegrid);
  int32_t count = coarsegrid.count;
  int32_t ne = 0;
  quadgridelements(n1 + 2, n2 + 2, coarse, out, ne);
  if (coarse != 40)
    addedgemidpoints(out, ne, count, type == 31 ? 31 : 32);
  else
    quadmidpoints(out, ne, count, target);
  args.count = count;
  args.elemcount = ne;
}

void linegridelements(int32_t n, int32_t target, MappedMesh& out, int32_t& count) {
  n = std::max(n, 0);
  for (int32_t i = 1; i <= n + 1; ++i) {
    int32_t* row = out.row(i);
    row[0] = target;
    row[1] = i;
    row[2] = i + 1;
    std::fill(row + 3, row + out.rowwidth, 0);
  }
  count = n + 1;
}

void sortsubdivisionnodes(MappedMesh& out, const SubdivisionNodeSort& sort,
                          const DivParams& params) {
  const int32_t nodecount = sort.nodecount, elemcount = sort.elemcount, mode = sort.mode;
  const int32_t first = sort.first, step = sort.step;
  int32_t* numbers = sort.numbers;
  // Renumbering is skipped altogether for other modes, and numbers is then left unwritten.
  if (mode != -1 || nodecount < 1) return;
  const bool volume = params.macrotype >= 60;
  const double lo[3] = {-0.01, -0.01, -0.01};
  const double hi[3] = {1.01, 1.01, volume ? 1.01 : 0.01};
  // The limit of 1021 keeps every bucket index below 1024, so the three indices occupy separate
  // digits of the key and cannot carry into each other. The order is therefore by w, then v, then
  // u.
  int32_t cells[3] = {std::min(10 * (params.n1 + params.n2) + 10, 1021),
                      std::min(10 * params.n2 + 10, 1021),
                      volume ? std::min(10 * params.n3 + 10, 1021) : 1};
  double largest = 0;
  for (int32_t a = 0; a < 3; ++a) largest = std::max(largest, hi[a] - lo[a]);
  for (int32_t a = 0; a < 3; ++a) {
    cells[a] = std::max(cells[a], 1);
    if (hi[a] - lo[a] <= largest / 1000000.0) cells[a] = 1;
  }
  // Bucket key u + 1024 v + 1048576 w; points outside the box sort after all others.
  constexpr int64_t kOutside = int64_t(1) << 40;
  std::vector<int64_t> key(static_cast<size_t>(nodecount) + 1, 0);
  for (int32_t k = 1; k <= nodecount; ++k) {
    const float* p = out.point(k);
    int64_t kk = 0, scale = 1;
    for (int32_t a = 0; a < 3; ++a, scale *= 1024) {
      const double x = p[a];
      int64_t c = 1;
      // Written as a negated test so that a coordinate that is not a number also lands outside the
      // box.
      if (!(x >= lo[a] && x <= hi[a])) {
        kk = kOutside;
        break;
      }
      if (cells[a] > 1) {
        // With n1 = 3, n2 = 1 on a face there are 50 buckets in u and 20 in v. The point (0.25,
        // 0.25) gets 0.26 / 0.0204 = 12.7, so bucket 13, and 0.26 / 0.051 = 5.1, so bucket 6. With
        // bucket 1 in w its key is 13 + 6144 + 1048576 = 1054733.
        c = 1 + static_cast<int64_t>((x - lo[a]) / ((hi[a] - lo[a]) / cells[a]));
        if (c > cells[a]) {
          kk = kOutside;
          break;
        }
      }
      kk += c * scale;
    }
    key[k] = kk;
  }
  // Points sharing a bucket keep their generation order.
  std::vector<int32_t> perm(static_cast<size_t>(nodecount));
  std::iota(perm.begin(), perm.end(), 1);
  std::stable_sort(perm.begin(), perm.end(),
                   [&](int32_t x, int32_t y) { return key[x] < key[y]; });
  // The reordered points are collected in a separate array, since copying in place would overwrite
  // points not yet moved. lookup maps an old number to its new one, while numbers is indexed by
  // the new position.
  std::vector<float> moved(3 * (static_cast<size_t>(nodecount) + 1), 0.0f);
  std::vector<int32_t> lookup(static_cast<size_t>(nodecount) + 1, 0);
  for (int32_t k = 1; k <= nodecount; ++k) {
    const int32_t old = perm[k - 1];
    std::copy(out.point(old), out.point(old) + 3, moved.data() + 3 * static_cast<size_t>(k));
    lookup[old] = first + (k - 1) * step;
    if (numbers) numbers[k] = first + (k - 1) * step;
  }
  std::copy(moved.begin() + 3, moved.end(), out.points.begin() + 3);
  // Rows must follow the moved points or they would refer to the wrong places. Zero fill words lie
  // outside 1..nodecount and stay 0. Points always sit at positions 1..nodecount, whereas rows
  // receive first + (k - 1) * step; with first = 1 and step = 1 the two agree.
  for (int32_t e = 1; e <= elemcount; ++e) {
    int32_t* row = out.row(e);
    for (int32_t w = 1; w < out.rowwidth; ++w)
      if (row[w] >= 1 && row[w] <= nodecount) row[w] = lookup[row[w]];
  }
}

void addmidsidenodes(MappedMesh& out, int32_t elemcount, int32_t& nodecount,
                     const DivParams& params) {
  const int32_t family = params.macrotype / 10;
  const bool apexrule = family == 3 || family == 6;
  EdgeMidTable table;
  table.reset(nodecount);
  for (int32_t e = 1; e <= elemcount; ++e) {
    const int32_t type = out.row(e)[0];
    // A last digit other than 0 marks a row that is not a plain corner element, which stays as it
    // is. A second run over converted rows therefore adds nothing.
    if (type % 10 != 0) continue;
    if (type == 20) {
      // A line keeps its mid node in word 3, as the three-node lines of the line pattern.
      if (out.rowwidth < 4) continue;
      int32_t* row = out.row(e);
      const int32_t a = row[1], b = row[2];
      row[3] = edgemid(table, out, a, b, nodecount, false);
      row[0] = 22;
      continue;
    }
    const ElementTypeRecord* linear = elemtyperecord(type);
    const ElementTypeRecord* quadratic = elemtyperecord(type + 2);
    if (!linear || !quadratic) return;
    if (1 + quadratic->nodeslots > out.rowwidth) continue;
    for (int32_t k = 0; k < quadratic->edges; ++k) {
      // The edge table of the quadratic type gives the end nodes and the mid slot as word
      // positions in the row, so the same loop serves faces and volumes.
      const EdgeDefinition& d = elemedges[quadratic->firstedge + k];
      const int32_t a = out.row(e)[d.a], b = out.row(e)[d.b];
      const int32_t lo = std::min(a, b), hi = std::max(a, b);
      // Searching here first tells a new mid point from a shared one, so the apex correction is
      // made only once, when the point is created.
      int32_t m = table.find(lo, hi);
      if (!m) {
        m = edgemid(table, out, a, b, nodecount, false);
        // Averaging would pull u towards the apex's arbitrary value 0. For an edge from (0.5, 0.5)
        // to the apex (0, 1) the average is (0.25, 0.75); the correction makes it (0.5, 0.75).
        if (apexrule) {
          // The collapsed apex stands for the whole side v = 1: the mid point of an edge
          // towards it lies straight above the other end.
          const float* pa = out.point(a);
          const float* pb = out.point(b);
          if (pa[1] > 0.999f)
            out.point(m)[0] = pb[0];
          else if (pb[1] > 0.999f)
            out.point(m)[0] = pa[0];
        }
      }
      out.row(e)[d.mid1] = m;
    }
    out.row(e)[0] = type + 2;
  }
}

void applyquadrefpoints(float* points, int32_t nodecount) {
  for (int32_t e = 1; e <= 4; ++e)
    applyedgerefpoints(points, nodecount, refpointblock.edges[e], e);
}

void applytrianglerefpoints(float* points, int32_t nodecount) {
  // The third edge of the collapsed square is its side u = 0 (edge 4).
  const int32_t side[4] = {0, 1, 2, 4};
  for (int32_t e = 1; e <= 3; ++e)
    applyedgerefpoints(points, nodecount, refpointblock.edges[e], side[e]);
}

// --- Family generators ------------------------------------------------------------------

int32_t subdivideline(const float*, const int32_t*, MappedMesh& out) {
  DivParams& d = divparams;
  d.nodecounter = d.elemcounter = 0;
  const int32_t target = d.target;
  const bool mids = target > 20;
  int32_t n = std::max(d.n1, 0);
  if (out.rowwidth < (mids ? 4 : 3)) return 0;
  out.clearto(n + 2 + (mids ? n + 1 : 0), n + 1);
  float r = d.r1;
  int32_t count = 0;
  gradedspacing(n, r, d.dirflag[0], count, out.points.data());
  int32_t ne = 0;
  linegridelements(n, target, out, ne);
  if (mids) {
    for (int32_t e = 1; e <= ne; ++e) {
      int32_t* row = out.row(e);
      row[3] = appendmidpoint(out, row[1], row[2], count);
    }
    sortsubdivisionnodes(out, {.nodecount = count, .elemcount = ne}, d);
  }
  d.nodecounter = count;
  d.elemcounter = ne;
  return 0;
}

// Only n1 controls the density, the same on all three edges: n1 = 2 gives 10 points and 9
// elements. Smoothing follows the reference points because they move edge points only and the
// inner ones have to adjust.
int32_t subdividetriangle(const float*, const int32_t*, MappedMesh& out) {
  DivParams& d = divparams;
  d.nodecounter = d.elemcounter = 0;
  if (out.rowwidth < 4) return 0;
  const int32_t n = std::max(d.n1, 0);
  const int32_t points = (n + 2) * (n + 3) / 2;
  out.clearto(points, (n + 1) * (n + 1));
  int32_t count = 0, ne = 0;
  triangleparamgrid(n, out.points.data(), count);
  trianglestripelements(n, std::abs(d.target), out, 1, ne);
  if (refpointblock.loaded) {
    applytrianglerefpoints(out.points.data(), count);
    smoothafterrefpoints(out, count, ne);
  }
  d.nodecounter = count;
  d.elemcounter = ne;
  return 0;
}

int32_t subdividequad(const float* localpoints, const int32_t* nodelist, MappedMesh& out) {
  DivParams& d = divparams;
  d.nodecounter = d.elemcounter = 0;
  int32_t target = d.target;
  const int32_t s = std::abs(target) % 10;
  int32_t m1 = std::max(d.n1, 0), m2 = std::max(d.n2, 0);
  // Mid-node types are described by the fine grid that includes the mid nodes: n inner corner
  // nodes and n + 1 mid nodes make 2n + 1 inner points per edge.
  if (s != 0) {
    m1 = 2 * m1 + 1;
    m2 = 2 * m2 + 1;
  }
  // The sign flips when diagonal 2-4 is clearly shorter than 1-3, so a positive target then splits
  // along 2-4. With lengths 2.5 and 3.0, 2.75 < 3.0 turns 30 into -30; with 2.8 the product 3.08
  // leaves it. The factor 1.1 keeps nearly equal diagonals from deciding the split by rounding.
  // Without coordinates or all four corners the target stays.
  if (target < 40 && localpoints && hascorners(nodelist, 4) &&
      1.1f * manhattan(localpoints, nodelist, 2, 4) < manhattan(localpoints, nodelist, 1, 3))
    target = -target;
  // Words a row needs: type, corners, and for the mid-node patterns the mid and centre nodes.
  const int32_t at = std::abs(target);
  const int32_t need = s == 0 ? (at >= 40 ? 5 : 4)
                              : (at == 31 || at == 32 ? 7 : (at == 41 || at == 42 ? 9 : 10));
  // The return value is 0 here too; the caller can recognise the refusal only by the counters
  // still being 0.
  if (out.rowwidth < need) return 0;
  int32_t count = 0, ne = 0;
  if (s == 0) {
    const int32_t cells = (m1 + 1) * (m2 + 1);
    out.sizeto((m1 + 2) * (m2 + 2), at >= 40 ? cells : 2 * cells);
    std::vector<float> work(3 * static_cast<size_t>(m1 + m2 + 5), 0.0f);
    FaceParamGrid grid{.n1 = m1, .n2 = m2, .r1 = d.r1, .r2 = d.r2, .g1 = d.dirflag[0],
                       .g2 = d.dirflag[1], .points = out.points.data(), .work = work.data()};
    paramgrid(grid);
    count = grid.count;
    quadgridelements(m1 + 2, m2 + 2, target, out, ne);
  } else {
    FaceParamGrid grid{.n1 = m1, .n2 = m2, .r1 = d.r1, .r2 = d.r2, .g1 = d.dirflag[0],
                       .g2 = d.dirflag[1], .target = target};
    quadmidnodepattern(grid, out);
    count = grid.count;
    ne = grid.elemcount;
    // The numbering follows the undisturbed grid, because reference points shift the points only
    // after this step.
    sortsubdivisionnodes(out, {.nodecount = count, .elemcount = ne}, d);
  }
  if (refpointblock.loaded) {
    applyquadrefpoints(out.points.data(), count);
    smoothafterrefpoints(out, count, ne);
  }
  d.nodecounter = count;
  d.elemcounter = ne;
  return 0;
}
