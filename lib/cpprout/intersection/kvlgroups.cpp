/*
 * Prepares the faces for cutting group by group: buildgroups measures the picture, drops faces
 * without area, orients the rest and then halves oversized groups until they are small enough or
 * halving no longer pays. A halving runs from splitgroup through partitiongroup to splitface,
 * which cuts a crossing face along the middle line and takes its cut points from splitnode. The
 * work happens in the tables of kvlrun, and cut points are shared through a hash of node pairs
 * that lives as long as buildgroups runs. The tables may move when they grow, so pointers into
 * them last only until the next new node or face.
 */
#include "cpprout/intersection/kvlgroups.h"

#include <algorithm>
#include <cmath>

#include "cpprout/intersection/state.h"

namespace {

// These three return pointers into vectors of kvlrun; growfacetable can invalidate them.
float* node(int32_t k) { return kvlrun.coords.data() + 3 * static_cast<size_t>(k); }
int32_t* facerow(int32_t f) { return kvlrun.faces.data() + 5 * static_cast<size_t>(f); }
int32_t* coderow(int32_t f) { return kvlrun.codes.data() + 4 * static_cast<size_t>(f); }
int32_t cornercount(const int32_t* row) { return row[3] > 0 ? 4 : 3; }

// Twice the signed area of triangle a, b, c in the picture, positive when it runs
// counter-clockwise. Depth is ignored.
double cross(int32_t a, int32_t b, int32_t c) {
  const float *A = node(a), *B = node(b), *C = node(c);
  return (double(B[0]) - A[0]) * (double(C[1]) - A[1]) -
         (double(B[1]) - A[1]) * (double(C[0]) - A[0]);
}

// Room for one more face and a few nodes before a face is cut.
void makeroom() {
  if (kvlrun.facecount + 10 > kvlrun.facecapacity) growfacetable(1, 0);
  if (kvlrun.nodecount + 10 > kvlrun.nodecapacity) growfacetable(0, 1);
}

// nodes and codes must be the caller's own arrays, not rows of the tables, because makeroom may
// move those before the copy.
int32_t newface(const int32_t* nodes, const int32_t* codes, int32_t source) {
  makeroom();
  const int32_t f = ++kvlrun.facecount;
  int32_t* r = facerow(f);
  int32_t* c = coderow(f);
  for (int k = 0; k < 4; ++k) {
    r[k] = nodes[k];
    c[k] = codes[k];
  }
  r[4] = source;
  return f;
}

// Leaves the fifth entry of the row, the source face, as it is.
void setface(int32_t f, const int32_t* nodes, const int32_t* codes) {
  int32_t* r = facerow(f);
  int32_t* c = coderow(f);
  for (int k = 0; k < 4; ++k) {
    r[k] = nodes[k];
    c[k] = codes[k];
  }
}

// A polygon of the cut: its nodes and the code of the side leaving each node.
struct Poly {
  int32_t n = 0;
  int32_t nodes[6];
  int32_t codes[6];
  void add(int32_t p, int32_t c) {
    nodes[n] = p;
    codes[n] = c;
    ++n;
  }
  // Drops a node equal to the next one; the later node's side code stays.
  void dedupe() {
    // Starts over after each removal, since closing the gap can bring two equal nodes together.
    // The last node is compared with the first as well. With nodes 5, 9, 9, 7 the first 9 goes
    // along with its code, and the second 9 keeps the code of the side toward 7.
    bool changed = true;
    while (changed && n > 0) {
      changed = false;
      for (int32_t i = 0; i < n; ++i) {
        if (nodes[i] == nodes[(i + 1) % n] && n > 1) {
          for (int32_t k = i; k + 1 < n; ++k) {
            nodes[k] = nodes[k + 1];
            codes[k] = codes[k + 1];
          }
          --n;
          changed = true;
          break;
        }
      }
    }
  }
};

// Parts of a polygon of 3..5 nodes: one part, or a quadrilateral and a triangle divided by
// the diagonal from node 0 to node 3.
int32_t parts(const Poly& p, int32_t out[2][4], int32_t codes[2][4]) {
  if (p.n < 3) return 0;
  if (p.n <= 4) {
    for (int k = 0; k < 4; ++k) {
      out[0][k] = k < p.n ? p.nodes[k] : 0;
      codes[0][k] = k < p.n ? p.codes[k] : -1;
    }
    return 1;
  }
  // Nodes 0 1 2 3 4 become the quadrilateral 0 1 2 3 and the triangle 0 3 4. The diagonal closes
  // the first and opens the second, so it has code -1 in both.
  const int32_t q[4] = {p.nodes[0], p.nodes[1], p.nodes[2], p.nodes[3]};
  const int32_t qc[4] = {p.codes[0], p.codes[1], p.codes[2], -1};
  const int32_t t[4] = {p.nodes[0], p.nodes[3], p.nodes[4], 0};
  const int32_t tc[4] = {-1, p.codes[3], p.codes[4], -1};
  for (int k = 0; k < 4; ++k) {
    out[0][k] = q[k];
    codes[0][k] = qc[k];
    out[1][k] = t[k];
    codes[1][k] = tc[k];
  }
  return 2;
}

// Divides a quadrilateral that is not convex in the picture on its valid diagonal; the
// second triangle becomes a new face. Returns the new face.
int32_t dividequad(int32_t f) {
  int32_t* r = facerow(f);
  const int32_t a = r[0], b = r[1], c = r[2], d = r[3];
  const int32_t* cc = coderow(f);
  const int32_t e[4] = {cc[0], cc[1], cc[2], cc[3]};
  // Diagonal 1-3 is valid when both triangles keep the face's orientation.
  const bool d13 = cross(a, b, c) > 0 && cross(a, c, d) > 0;
  int32_t t1[4], c1[4], t2[4], c2[4];
  // Each outer side keeps its code, and the diagonal gets -1 in both triangles; a triangle's
  // unused fourth code is -1 too.
  if (d13) {
    const int32_t n1[4] = {a, b, c, 0}, k1[4] = {e[0], e[1], -1, -1};
    const int32_t n2[4] = {a, c, d, 0}, k2[4] = {-1, e[2], e[3], -1};
    std::copy(n1, n1 + 4, t1), std::copy(k1, k1 + 4, c1);
    std::copy(n2, n2 + 4, t2), std::copy(k2, k2 + 4, c2);
  } else {
    const int32_t n1[4] = {a, b, d, 0}, k1[4] = {e[0], -1, e[3], -1};
    const int32_t n2[4] = {b, c, d, 0}, k2[4] = {e[1], e[2], -1, -1};
    std::copy(n1, n1 + 4, t1), std::copy(k1, k1 + 4, c1);
    std::copy(n2, n2 + 4, t2), std::copy(k2, k2 + 4, c2);
  }
  // Read before newface, which may move the table that r points into.
  const int32_t source = r[4];
  setface(f, t1, c1);
  return newface(t2, c2, source);
}

}  // namespace

void growfacetable(int32_t faces, int32_t nodes) {
  if (faces) {
    kvlrun.facecapacity += 1000;
    kvlrun.faces.resize(5 * (static_cast<size_t>(kvlrun.facecapacity) + 1), 0);
    kvlrun.codes.resize(4 * (static_cast<size_t>(kvlrun.facecapacity) + 1), 0);
  }
  if (nodes) {
    kvlrun.nodecapacity += 1000;
    kvlrun.coords.resize(3 * (static_cast<size_t>(kvlrun.nodecapacity) + 2), 0.0f);
    // The heads are indexed by the sum of two node numbers, which can reach twice the node
    // capacity.
    const size_t heads = 2 * static_cast<size_t>(kvlrun.nodecapacity) + 4;
    if (kvlrun.splitheads.size() < heads) kvlrun.splitheads.resize(heads, 0);
  }
}

// Gives the node where side a-b meets the line at s on the axis. A cut made earlier for the same
// side is returned again, so two faces sharing the side also share the point and no gap opens
// between them. Returns -1 when the cut falls next to a, -2 when next to b, and a itself when the
// side runs along the line.
int32_t splitnode(int32_t a, int32_t b, float s, int32_t axis) {
  const int32_t key = a + b;
  const int32_t hi = std::max(a, b);
  if (key >= 0 && static_cast<size_t>(key) < kvlrun.splitheads.size()) {
    // The sum (the key) and the larger number together fix the pair, whichever way round the side
    // is walked. One side may be cut by several lines, hence the comparison with s.
    for (int32_t e = kvlrun.splitheads[key]; e > 0; e = kvlrun.splitentries[4 * e + 3]) {
      const int32_t* en = kvlrun.splitentries.data() + 4 * static_cast<size_t>(e);
      if (en[1] == hi && std::fabs(node(en[2])[axis] - s) <= 0.00001f) return en[2];
    }
  }
  const float* A = node(a);
  const float* B = node(b);
  float d[3];
  for (int k = 0; k < 3; ++k) d[k] = B[k] - A[k];
  if (std::fabs(d[axis]) < 1e-10f) return a;
  // u is the share of the way from a to b: from 2 to 6 with s = 3 it is 0.25 and a node is made;
  // with s = 2.004 it is 0.001 and the answer is -1. This keeps slivers from arising beside a
  // corner.
  const float u = (s - A[axis]) / d[axis];
  if (std::fabs(u) < 0.002f) return -1;
  if (std::fabs(u) > 0.998f) return -2;
  if (kvlrun.nodecount + 10 > kvlrun.nodecapacity) growfacetable(0, 1);
  const int32_t k = ++kvlrun.nodecount;
  // Growing the node table may have moved it, so A and B are looked up again.
  const float* A2 = node(a);
  const float* B2 = node(b);
  float* P = node(k);
  for (int c = 0; c < 3; ++c) P[c] = A2[c] + u * (B2[c] - A2[c]);
  // Set directly, so that rounding in the interpolation cannot leave the point beside the line.
  P[axis] = s;
  const int32_t e = ++kvlrun.splitcount;
  if (e + 3 > kvlrun.splitcapacity) {
    kvlrun.splitcapacity += 500;
    kvlrun.splitentries.resize(4 * (static_cast<size_t>(kvlrun.splitcapacity) + 1), 0);
  }
  int32_t* en = kvlrun.splitentries.data() + 4 * static_cast<size_t>(e);
  en[0] = std::min(a, b);
  en[1] = hi;
  en[2] = k;
  en[3] = 0;
  if (static_cast<size_t>(key) >= kvlrun.splitheads.size()) kvlrun.splitheads.resize(key + 1, 0);
  // New entries go to the end of the chain; entry numbers start at 1, so 0 marks both an empty
  // head and the end.
  if (kvlrun.splitheads[key] == 0) {
    kvlrun.splitheads[key] = e;
  } else {
    int32_t last = kvlrun.splitheads[key];
    while (kvlrun.splitentries[4 * last + 3] > 0) last = kvlrun.splitentries[4 * last + 3];
    kvlrun.splitentries[4 * last + 3] = e;
  }
  return k;
}

// Puts face f on the low or high list, or cuts it at s and puts the pieces on both. A corner
// exactly on the line counts as low, the same rule as in partitiongroup and crossingfaces.
void splitface(int32_t f, int32_t axis, float s, std::vector<int32_t>& low,
               std::vector<int32_t>& high) {
  int32_t* r = facerow(f);
  const int32_t n = cornercount(r);
  bool above[4];
  int32_t count = 0;
  for (int32_t k = 0; k < n; ++k) {
    above[k] = node(r[k])[axis] > s;
    count += above[k];
  }
  if (count == 0) {
    low.push_back(f);
    return;
  }
  if (count == n) {
    high.push_back(f);
    return;
  }
  if (n == 4) {
    int32_t changes = 0;
    for (int32_t k = 0; k < 4; ++k) changes += above[k] != above[(k + 1) % 4];
    if (changes == 4) {
      // Crossed four times: not convex in the picture. Cut both triangles.
      const int32_t g = dividequad(f);
      splitface(f, axis, s, low, high);
      splitface(g, axis, s, low, high);
      return;
    }
  }
  // Copied out of the tables because the row of f is overwritten and the tables may move before
  // the last piece is made.
  const int32_t nodes[4] = {r[0], r[1], r[2], r[3]};
  const int32_t* cr = coderow(f);
  const int32_t codes[4] = {cr[0], cr[1], cr[2], cr[3]};
  const int32_t source = r[4];
  // Cut point of every side that crosses the line (moved onto a corner near its ends).
  int32_t cut[4] = {0, 0, 0, 0};
  for (int32_t k = 0; k < n; ++k) {
    const int32_t j = (k + 1) % n;
    if (above[k] == above[j]) continue;
    const int32_t c = splitnode(nodes[k], nodes[j], s, axis);
    // A cut close to a corner uses that corner, which leaves equal neighbours for dedupe to
    // remove.
    cut[k] = c == -1 ? nodes[k] : (c == -2 ? nodes[j] : c);
  }
  Poly lo, hi;
  // Walks round the face once and builds both polygons. For a triangle A, B, C with only B above
  // the line and cut points P on A-B and Q on B-C, lo becomes A P Q C and hi becomes P B Q. Both
  // parts of a cut side keep its code, while the new edge P-Q carries -1000.
  for (int32_t k = 0; k < n; ++k) {
    const int32_t j = (k + 1) % n;
    Poly& own = above[k] ? hi : lo;
    own.add(nodes[k], codes[k]);
    if (above[k] != above[j]) {
      own.add(cut[k], -1000);                            // leaves along the split line
      (above[k] ? lo : hi).add(cut[k], codes[k]);        // the other side goes on along k
    }
  }
  lo.dedupe();
  hi.dedupe();
  int32_t lp[2][4], lc[2][4], hp[2][4], hc[2][4];
  const int32_t nl = parts(lo, lp, lc);
  const int32_t nh = parts(hi, hp, hc);
  // Row f has not been touched yet, so the face can still be passed on uncut.
  if (nl == 0 || nh == 0) {
    // Every corner of one side lies on the line: the face goes whole to the other side.
    (nl == 0 ? high : low).push_back(f);
    return;
  }
  // The first low piece reuses row f and its source entry; the other pieces get new rows with the
  // source copied.
  setface(f, lp[0], lc[0]);
  low.push_back(f);
  if (nl > 1) low.push_back(newface(lp[1], lc[1], source));
  for (int32_t i = 0; i < nh; ++i) high.push_back(newface(hp[i], hc[i], source));
}

// Fills lower and upper with the faces of g on either side of its middle line. Rows of crossing
// faces are rewritten on the way, so the list of g no longer describes its faces afterwards.
void partitiongroup(const FaceGroup& g, FaceGroup& lower, FaceGroup& upper, int32_t axis) {
  const float s = axis == 0 ? (g.xmin + g.xmax) / 2 : (g.ymin + g.ymax) / 2;
  lower = FaceGroup{0, {}, g.xmin, g.xmax, g.ymin, g.ymax};
  upper = lower;
  if (axis == 0) {
    lower.xmax = s;
    upper.xmin = s;
  } else {
    lower.ymax = s;
    upper.ymin = s;
  }
  lower.list.reserve(2 * static_cast<size_t>(g.count) + 1);
  upper.list.reserve(2 * static_cast<size_t>(g.count) + 1);
  for (int32_t i = 0; i < g.count; ++i) {
    const int32_t f = g.list[i];
    const int32_t* r = facerow(f);
    const int32_t n = cornercount(r);
    int32_t count = 0;
    for (int32_t k = 0; k < n; ++k) count += node(r[k])[axis] > s;
    if (count == n)
      upper.list.push_back(f);
    else if (count == 0)
      lower.list.push_back(f);
    else {
      makeroom();
      splitface(f, axis, s, lower.list, upper.list);
    }
  }
  lower.count = static_cast<int32_t>(lower.list.size());
  upper.count = static_cast<int32_t>(upper.list.size());
}

// Chooses y (1) for a group taller than wide, unless its height is 5 percent of the picture's
// height or less. In a picture 100 high, a group 3 wide and 4 high is therefore halved along x
// (0).
int32_t halvedaxis(const FaceGroup& g) {
  const float H = kvlrun.picturebox[3] - kvlrun.picturebox[2];
  const float w = g.xmax - g.xmin, h = g.ymax - g.ymin;
  return (h > w && h > 0.05f * H) ? 1 : 0;
}

// Counts the faces that a halving along the axis would cut, by the same test as partitiongroup but
// without changing anything.
int32_t crossingfaces(const FaceGroup& g, int32_t axis) {
  const float s = axis == 0 ? (g.xmin + g.xmax) / 2 : (g.ymin + g.ymax) / 2;
  int32_t crossing = 0;
  for (int32_t i = 0; i < g.count; ++i) {
    const int32_t* r = facerow(g.list[i]);
    const int32_t n = cornercount(r);
    int32_t count = 0;
    for (int32_t k = 0; k < n; ++k) count += node(r[k])[axis] > s;
    crossing += count != 0 && count != n;
  }
  return crossing;
}

// The lower half takes the place of group i and the upper half goes to the end. The append may
// move the groups, so references to them must not be used after the call. A negative axis leaves
// the choice to halvedaxis.
void splitgroup(int32_t i, int32_t axis) {
  FaceGroup& g = kvlrun.groups[i];
  FaceGroup lower, upper;
  partitiongroup(g, lower, upper, axis < 0 ? halvedaxis(g) : axis);
  kvlrun.groups[i] = std::move(lower);
  kvlrun.groups.push_back(std::move(upper));
  kvlrun.groupcount = static_cast<int32_t>(kvlrun.groups.size());
}

void buildgroups(float& t) {
  KvlRun& r = kvlrun;
  // Picture box over the nodes of the faces (nodes of no face may be anything).
  bool first = true;
  for (int32_t f = 1; f <= r.facecount; ++f)
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t n = facerow(f)[k];
      if (n <= 0) continue;
      const float* p = node(n);
      if (first) {
        r.picturebox[0] = r.picturebox[1] = p[0];
        r.picturebox[2] = r.picturebox[3] = p[1];
        first = false;
      }
      r.picturebox[0] = std::min(r.picturebox[0], p[0]);
      r.picturebox[1] = std::max(r.picturebox[1], p[0]);
      r.picturebox[2] = std::min(r.picturebox[2], p[1]);
      r.picturebox[3] = std::max(r.picturebox[3], p[1]);
    }
  const float W = r.picturebox[1] - r.picturebox[0], H = r.picturebox[3] - r.picturebox[2];
  // In a picture of 200 by 100 the tolerance becomes at least 0.00001 * 200 = 0.002. The caller
  // sees the raised value.
  t = std::max(t, 0.00001f * std::max(W, H));
  // Culling and orientation; the faces that stay move forward.
  int32_t kept = 0;
  for (int32_t f = 1; f <= r.facecount; ++f) {
    int32_t* row = facerow(f);
    const int32_t* c = coderow(f);
    const bool quad = row[3] > 0;
    const double s1 = cross(row[0], row[1], row[2]);
    const double s2 = quad ? cross(row[0], row[2], row[3]) : 0.0;
    const float *p1 = node(row[0]), *p2 = node(row[1]), *p3 = node(row[2]);
    const double m = std::max(std::fabs(double(p2[0]) - p1[0]) + std::fabs(double(p2[1]) - p1[1]),
                              std::fabs(double(p3[0]) - p1[0]) + std::fabs(double(p3[1]) - p1[1]));
    // The sum of the crosses is twice the area, so dividing by the length m gives a height to hold
    // against t. With corners (0, 0), (4, 0), (0, 0.001) and t = 0.002, 0.008 exceeds 0.004 and
    // the face goes. The negated form also drops a face whose numbers are NaN. A quadrilateral
    // whose two halves turn opposite ways is dropped too.
    if (!(double(t) * m <= std::fabs(s1) + std::fabs(s2)) || (quad && s1 * s2 < 0)) continue;
    int32_t nodes[4] = {row[0], row[1], row[2], row[3]};
    int32_t codes[4] = {c[0], c[1], c[2], c[3]};
    // A clockwise face is reversed with its first node kept. Codes belong to the side leaving a
    // node, so they are reversed as well: 1 2 3 4 becomes 1 4 3 2, and its first side 1-4 takes
    // the old fourth code.
    if (s1 < 0) {
      if (quad) {
        std::swap(nodes[1], nodes[3]);
        const int32_t e[4] = {codes[3], codes[2], codes[1], codes[0]};
        std::copy(e, e + 4, codes);
      } else {
        std::swap(nodes[1], nodes[2]);
        const int32_t e[4] = {codes[2], codes[1], codes[0], codes[3]};
        std::copy(e, e + 4, codes);
      }
    }
    ++kept;
    const int32_t source = row[4];
    // kept is never larger than f, so no row is overwritten before it has been read.
    setface(kept, nodes, codes);
    facerow(kept)[4] = source;
  }
  r.facecount = kept;
  r.groups.clear();
  FaceGroup all;
  all.count = kept;
  all.list.resize(kept);
  for (int32_t f = 1; f <= kept; ++f) all.list[f - 1] = f;
  all.xmin = r.picturebox[0];
  all.xmax = r.picturebox[1];
  all.ymin = r.picturebox[2];
  all.ymax = r.picturebox[3];
  r.groups.push_back(std::move(all));
  r.groupcount = 1;
  // Face rows the halving may make: a crossing face becomes at most three.
  const int64_t facebudget = 3 * int64_t(kept) + 4000;
  const float extent[2] = {0.05f * W, 0.05f * H};
  // Each pass halves one group or marks one as whole. The loop still splits at 400 groups, so 401
  // can result.
  while (r.groupcount <= 400) {
    int32_t found = -1;
    for (int32_t i = 0; i < r.groupcount && found < 0; ++i) {
      const FaceGroup& g = r.groups[i];
      // A group smaller than 5 percent of the picture in both directions is left alone, however
      // many faces it holds.
      if (!g.whole && g.count > r.groupsize && (g.xmax - g.xmin >= extent[0] || g.ymax - g.ymin >= extent[1]))
        found = i;
    }
    if (found < 0) break;
    FaceGroup& g = r.groups[found];
    const int32_t first = halvedaxis(g);
    int32_t axis = -1;
    int32_t crossing = 0;
    // The preferred axis comes first, the other only if the group is long enough along it. An axis
    // is taken when at most 64 faces, or at most half of the group, would be cut: of 3000 faces
    // 1400 crossing ones pass, 1600 do not.
    for (int32_t a : {first, 1 - first}) {
      if (a != first && (a == 0 ? g.xmax - g.xmin : g.ymax - g.ymin) < extent[a]) continue;
      crossing = crossingfaces(g, a);
      if (crossing <= 64 || 2 * crossing <= g.count) {
        axis = a;
        break;
      }
    }
    if (axis < 0) {
      // Without this mark the search would find the same group again on every pass.
      g.whole = true;
      continue;
    }
    // Each crossing face is reckoned as two more rows. With 10,000 kept faces the budget is 34,000
    // rows: at 30,000 rows, 2,500 crossing faces would ask for 35,000, and halving ends with the
    // groups as they are.
    if (r.facecount + 2 * int64_t(crossing) > facebudget) break;
    splitgroup(found, axis);
  }
  // The shared cut points serve the halving alone, so they are dropped before the groups are
  // processed.
  r.splitheads.clear();
  r.splitentries.clear();
  r.splitcount = r.splitcapacity = 0;
}
