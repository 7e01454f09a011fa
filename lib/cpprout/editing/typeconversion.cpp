/*
 * Converts the selected elements of one type and keeps shared edges on shared nodes.
 * convertelemtype is the entry: 40 to 30 and 80 to 60 go to split routines, while a change within
 * the same tens goes to Converter, which rewrites the element rows in place and adds edge and
 * inner nodes. Converter first collects the intermediate nodes already present on edges, so
 * neighbours with a common edge find the same nodes. After either way unused nodes are removed,
 * node IDs become positions, and the load tables are adapted to the new IDs.
 */
#include "cpprout/editing/typeconversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/editing/compressnodes.h"
#include "cpprout/editing/nodeids.h"
#include "cpprout/framework/messages.h"
#include "cpprout/loads/services.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"

// The first entry of a row is the source type looked up, and also a valid target: 43 may go back
// to 40. Zeros only pad the row.
const int32_t typeconversiontab[kTypeConversionRows][6] = {
    {30, 32, 33, 37, 0, 0}, {40, 30, 42, 43, 46, 47}, {60, 62, 63, 0, 0, 0},
    {70, 72, 73, 0, 0, 0},  {80, 60, 82, 83, 0, 0},   {45, 40, 42, 0, 0, 0},
    {35, 30, 32, 0, 0, 0},
};

namespace {

// The container is recognised by its address, because reservestruct wants a number; one that is
// neither of the two globals counts as 3.
int32_t structtypeof(const StructureContainer& s) {
  if (&s == &macrostruct) return 1;
  if (&s == &festruct) return 2;
  return 3;
}

// --- Points on curved edges ---------------------------------------------------------------
using P3 = std::array<double, 3>;

// Node numbers index the coordinates directly, three floats each: node 5 starts at float 15.
P3 pointof(const float* coords, int32_t v) {
  const float* p = coords + 3 * static_cast<size_t>(v);
  return {p[0], p[1], p[2]};
}

P3 lerp(const P3& a, const P3& b, double t) {
  return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

// Point at parameter t of the circular arc from a through m to b (by angle); the straight
// line when the three points are (nearly) in line.
P3 arcpoint(const P3& a, const P3& m, const P3& b, double t) {
  const P3 u = {m[0] - a[0], m[1] - a[1], m[2] - a[2]};
  const P3 v = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const P3 n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  // nn / (uu * vv) is the squared sine of the angle at a, so the test is independent of the size
  // of the model. The negated form also sends coinciding points to the straight line, where nn is
  // 0 and the centre could not be computed.
  if (!(nn > 1e-12 * uu * vv)) return lerp(a, b, t);
  // Centre c = a + (uu (v x n) ... ) the circumcentre of the triangle a, m, b.
  const P3 vxn = {v[1] * n[2] - v[2] * n[1], v[2] * n[0] - v[0] * n[2], v[0] * n[1] - v[1] * n[0]};
  const P3 nxu = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
  P3 c;
  // For a = (0,0), m = (1,1), b = (2,0): uu = 2, vv = 4, nn = 4, and the centre becomes (1,0) with
  // radius 1.
  for (int q = 0; q < 3; ++q) c[q] = a[q] + (uu * vxn[q] + vv * nxu[q]) / (2 * nn);
  const P3 ra = {a[0] - c[0], a[1] - c[1], a[2] - c[2]};
  const double r = std::sqrt(ra[0] * ra[0] + ra[1] * ra[1] + ra[2] * ra[2]);
  const double ln = std::sqrt(nn);
  const P3 nz = {n[0] / ln, n[1] / ln, n[2] / ln};
  const P3 ex = {ra[0] / r, ra[1] / r, ra[2] / r};
  const P3 ey = {nz[1] * ex[2] - nz[2] * ex[1], nz[2] * ex[0] - nz[0] * ex[2],
                 nz[0] * ex[1] - nz[1] * ex[0]};
  auto angleof = [&](const P3& p) {
    const double x = (p[0] - c[0]) * ex[0] + (p[1] - c[1]) * ex[1] + (p[2] - c[2]) * ex[2];
    const double y = (p[0] - c[0]) * ey[0] + (p[1] - c[1]) * ey[1] + (p[2] - c[2]) * ey[2];
    // atan2 gives -pi to pi; shifting to 0 to 2 pi keeps arcs longer than a half circle at their
    // full angle, measured from a.
    double w = std::atan2(y, x);
    if (w < 0) w += 2 * M_PI;
    return w;
  };
  // With the normal a->m x a->b the arc from a through m to b runs counter-clockwise.
  const double wb = angleof(b);
  // Equal steps of t are equal angles, wherever m lies on the arc: t = 0.5 gives the middle of the
  // arc even when m is off centre.
  const double w = t * wb;
  P3 p;
  for (int q = 0; q < 3; ++q) p[q] = c[q] + r * (std::cos(w) * ex[q] + std::sin(w) * ey[q]);
  return p;
}

// Point at chord-length parameter t of the cubic through four nodes.
P3 curvepoint(const P3* n, double t) {
  // The parameters are the summed chord lengths scaled to 0..1. Chords of 1, 1 and 2 give 0, 0.25,
  // 0.5 and 1, so t = 0.5 returns the third node exactly.
  double s[4] = {0, 0, 0, 0};
  for (int k = 1; k < 4; ++k) {
    double d = 0;
    for (int q = 0; q < 3; ++q) d += (n[k][q] - n[k - 1][q]) * (n[k][q] - n[k - 1][q]);
    s[k] = s[k - 1] + std::sqrt(d);
  }
  // All four nodes coincide; scaling would divide by zero.
  if (!(s[3] > 0)) return n[0];
  for (double& x : s) x /= s[3];
  // Two neighbouring nodes at one place would make a Lagrange denominator zero, so the curve falls
  // back to the line between the end nodes.
  if (!(s[1] > 0 && s[2] > s[1] && s[2] < 1)) return lerp(n[0], n[3], t);
  P3 p = {0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    double l = 1;
    for (int j = 0; j < 4; ++j)
      if (j != k) l *= (t - s[j]) / (s[k] - s[j]);
    for (int q = 0; q < 3; ++q) p[q] += l * n[k][q];
  }
  return p;
}

// --- Conversion within a family ---------------------------------------------------------
struct EdgeRecord {
  // An undirected edge, always stored with the lower node first. n2 is 0 when the edge has a
  // single intermediate node, and next links records with the same hash, 0 ending the chain.
  int32_t lo, hi;
  int32_t n1, n2;  // n1 nearer lo
  int32_t next;
};

class Converter {
 public:
  Converter(StructureContainer& s, int32_t oldtype, int32_t newtype)
      : s_(s), old_(oldtype), new_(newtype) {}

  // Takes one of four ways: a target ending in 0 only drops nodes, 35 and 45 pick one node out of
  // each edge, 47 to 43 and its like drop the inner nodes, and the others are rebuilt from their
  // corners through the edge table.
  void run() {
    const ElementTypeRecord* target = elemtyperecord(new_);
    if (!target) return;
    if (new_ % 10 == 0) {
      for (int32_t e = 1; e <= s_.elemcount; ++e) {
        int32_t* r = s_.editrow(e);
        if (s_.elemselect[e] <= 0 || r[1] != old_) continue;
        // Nodes start at word 4 of a row. What lies behind the target's slots is cleared; nodes
        // that no element uses any more go later, in convertelemtype.
        std::fill(r + 4 + target->nodeslots, r + s_.rowwidth, 0);
        r[1] = new_;
      }
      return;
    }
    int32_t count = 0;
    for (int32_t e = 1; e <= s_.elemcount; ++e)
      if (s_.elemselect[e] > 0 && s_.row(e)[1] == old_) ++count;
    if (count == 0) return;
    const int32_t units = new_ % 10;
    // An upper estimate of new nodes per element, counting shared edges once for each element.
    // Type 47 needs 8 edge nodes and 4 inner ones, hence 12; two adjacent quadrilaterals going
    // from 40 to 42 are estimated at 8 and need at most 7.
    const int32_t per = new_ <= 50 ? (units >= 6 ? 12 : units <= 2 ? 4 : 8)
                                   : (units <= 2 ? 12 : 24);
    const int32_t estimate = count * per;
    if (s_.nodecapacity < s_.nodecount + estimate || s_.rowwidth < target->nodeslots + 4)
      reservestruct(structtypeof(s_), 0, std::max(0, s_.nodecount + estimate - s_.nodecapacity),
                    target->nodeslots + 4);
    // Has to run before the first row is rewritten, since it reads the edge nodes out of the old
    // rows.
    buildtable();
    EdgeTable runs = {};
    for (int32_t e = 1; e <= s_.elemcount; ++e) {
      int32_t* r = s_.editrow(e);
      if (s_.elemselect[e] <= 0 || r[1] != old_) continue;
      if (old_ == 45 || old_ == 35) {
        const ElementTypeRecord* base = elemtyperecord(old_ - 5);
        const int32_t nedges =
            elementedges(r, 4, elemrowlength(r, s_.rowwidth), runs, old_, 1);
        std::vector<int32_t> mids(static_cast<size_t>(target->edges), 0);
        for (int32_t k = 0; k < nedges && k < kEdgeRows; ++k) {
          const int32_t m = runs[k][0];
          if (m < 3) continue;
          const int32_t inner = m - 2;
          // An edge run holds its node count in [0] and the nodes, ends included, from [1]. With 5
          // nodes inner is 3 and entry 3 is the middle node; with 4 nodes inner is 2 and entry 3
          // is the second inner node.
          const int32_t pick = runs[k][1 + inner / 2 + 1];
          // The target edge with the same two corners.
          for (int32_t j = 0; j < target->edges; ++j) {
            // Matching by the two end nodes makes the order and direction of the runs irrelevant.
            const EdgeDefinition& d = elemedges[target->firstedge + j];
            const int32_t a = std::abs(r[3 + d.a]), b = std::abs(r[3 + d.b]);
            if ((a == runs[k][1] && b == runs[k][m]) || (b == runs[k][1] && a == runs[k][m]))
              mids[j] = pick;
          }
        }
        // The picked nodes are in mids by now, because this clears everything behind the corners,
        // including the slots they came from.
        std::fill(r + 4 + base->nodeslots, r + s_.rowwidth, 0);
        for (int32_t j = 0; j < target->edges; ++j)
          r[3 + elemedges[target->firstedge + j].mid1] = mids[j];
        r[1] = new_;
        continue;
      }
      if ((old_ == 47 && new_ == 43) || (old_ == 46 && new_ == 42) ||
          (old_ == 37 && new_ == 33)) {
        // Both types keep the edge nodes in the same slots, so only the inner nodes are cleared:
        // words 16 to 19 for 47, word 12 for 46, word 13 for 37.
        std::fill(r + 4 + target->nodeslots, r + s_.rowwidth, 0);
        r[1] = new_;
        continue;
      }
      const int32_t corners = target->corners;
      // Intermediate nodes per edge: two for targets ending in 3 or 7, one for those ending in 2
      // or 6.
      const int32_t wanted = units == 3 || units == 7 ? 2 : 1;
      // The table counts the centre nodes of 46, 47 and 37 among the corners (up to 16):
      // room for every node slot a row can have, read only as far as the row goes.
      int32_t cornernode[40] = {};
      for (int32_t k = 0; k < corners && k < 40 && 4 + k < s_.rowwidth; ++k)
        cornernode[k] = std::abs(r[4 + k]);
      // The corners were saved above, because the edge nodes are now written over slots of the old
      // row.
      std::fill(r + std::min(4 + corners, s_.rowwidth), r + s_.rowwidth, 0);
      for (int32_t j = 0; j < target->edges; ++j) {
        const EdgeDefinition& d = elemedges[target->firstedge + j];
        int32_t got[2];
        edgenodes(cornernode[d.a - 1], cornernode[d.b - 1], wanted, got);
        if (d.mid1) r[3 + d.mid1] = got[0];
        if (wanted == 2 && d.mid2) r[3 + d.mid2] = got[1];
      }
      r[1] = new_;
      // Needs the edge nodes in the row, so it comes after the loop over the edges. Inner nodes
      // belong to one element and bypass the edge table.
      if (new_ == 46 || new_ == 47 || new_ == 37) innernodes(r);
    }
    // Until here nodes_ runs ahead of the structure's own count; the new nodes become part of the
    // structure only now.
    s_.nodecount = nodes_;
  }

 private:
  // Returns the number of the new node. The coordinate pointer is fetched after a possible
  // reservation, not before.
  int32_t addnode(const P3& p) {
    ++nodes_;
    if (nodes_ > s_.nodecapacity)
      reservestruct(structtypeof(s_), 0, nodes_ - s_.nodecapacity, 0);
    float* q = s_.editcoord(nodes_);
    for (int a = 0; a < 3; ++a) q[a] = static_cast<float>(p[a]);
    s_.nodeids[nodes_] = 0;  // a new node has no ID until the IDs are renewed
    return nodes_;
  }
  // Returns a copy, so points already read stay valid when addnode has to enlarge the coordinates.
  P3 at(int32_t v) const { return pointof(s_.coords.data(), v); }

  // The hash is the sum of both node numbers: edges 3-8 and 5-6 share key 11, which is why find
  // compares both ends. The returned reference must not be kept across another call, since that
  // may resize the table.
  int32_t& head(int32_t lo, int32_t hi) {
    const size_t key = static_cast<size_t>(lo) + hi;
    if (key >= heads_.size()) heads_.resize(key + 1000, 0);
    return heads_[key];
  }
  // Record 0 is a dummy, so 0 can mean that the edge is not in the table.
  int32_t find(int32_t lo, int32_t hi) {
    for (int32_t k = head(lo, hi); k != 0; k = recs_[k].next)
      if (recs_[k].lo == lo && recs_[k].hi == hi) return k;
    return 0;
  }
  // Does not look for an existing record; callers use find first, otherwise an edge would be
  // entered twice.
  int32_t insert(int32_t lo, int32_t hi) {
    // The chain end is found by index: the push_back may move recs_.
    int32_t last = 0;
    for (int32_t k = head(lo, hi); k != 0; k = recs_[k].next) last = k;
    recs_.push_back({lo, hi, 0, 0, 0});
    const int32_t added = static_cast<int32_t>(recs_.size()) - 1;
    (last != 0 ? recs_[last].next : head(lo, hi)) = added;
    return added;
  }

  void buildtable() {
    nodes_ = s_.nodecount;
    heads_.assign(2 * static_cast<size_t>(s_.nodecount) + 2, 0);
    recs_.assign(1, EdgeRecord{});
    recs_.reserve(static_cast<size_t>(s_.nodecount) + 1);
    // Unselected elements are read too, so a converted element can take over the nodes of a
    // neighbour that keeps its type.
    for (int32_t e = 1; e <= s_.elemcount; ++e) {
      const int32_t* r = s_.row(e);
      const int32_t t = r[1], units = t % 10;
      // Types with one or two nodes per edge in fixed slots; the others, such as 40 or 45,
      // contribute nothing to the table.
      const bool one = units == 2 || t == 46, two = units == 3 || t == 37 || t == 47;
      if (!one && !two) continue;
      const ElementTypeRecord* rec = elemtyperecord(t);
      if (!rec || rec->nodeslots + 4 > s_.rowwidth) continue;
      for (int32_t j = 0; j < rec->edges; ++j) {
        const EdgeDefinition& d = elemedges[rec->firstedge + j];
        const int32_t a = std::abs(r[3 + d.a]), b = std::abs(r[3 + d.b]);
        int32_t m1 = d.mid1 ? std::abs(r[3 + d.mid1]) : 0;
        int32_t m2 = two && d.mid2 ? std::abs(r[3 + d.mid2]) : 0;
        // Edges with a missing or out of range node are left out, since their numbers would later
        // be used to read coordinates.
        if (a < 1 || b < 1 || a > s_.nodecount || b > s_.nodecount || m1 == 0) continue;
        if (m1 > s_.nodecount || m2 > s_.nodecount) continue;
        const int32_t lo = std::min(a, b), hi = std::max(a, b);
        if (find(lo, hi)) continue;  // the first entry stays
        // Records run from lo to hi: an edge 9 -> 4 with nodes 20, 21 is stored as 4, 9 with n1 =
        // 21 and n2 = 20.
        if (a > b && m2) std::swap(m1, m2);
        const int32_t k = insert(lo, hi);
        recs_[k].n1 = m1;
        recs_[k].n2 = m2;
      }
    }
  }

  // Intermediate node(s) of the edge a -> b, wanted 1 or 2, in the direction a -> b.
  void edgenodes(int32_t a, int32_t b, int32_t wanted, int32_t* got) {
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    int32_t k = find(lo, hi);
    // An existing record is reused as it is only when it has exactly the number of nodes wanted.
    const bool fits = k && recs_[k].n1 &&
                      (wanted == 1 ? recs_[k].n2 == 0 : recs_[k].n2 != 0);
    if (!fits) {
      // The old intermediate nodes give the shape for the new ones: none a straight line, one an
      // arc, two a cubic. Going from 42 to 43, a curved edge gets its nodes at 1/3 and 2/3 of the
      // arc through the old middle node.
      const P3 pl = at(lo), ph = at(hi);
      int32_t have = 0;
      P3 m1{}, m2{};
      if (k && recs_[k].n1) {
        m1 = at(recs_[k].n1);
        have = 1;
        if (recs_[k].n2) {
          m2 = at(recs_[k].n2);
          have = 2;
        }
      }
      auto place = [&](double t) {
        if (have == 0) return lerp(pl, ph, t);
        if (have == 1) return arcpoint(pl, m1, ph, t);
        const P3 four[4] = {pl, m1, m2, ph};
        return curvepoint(four, t);
      };
      if (!k) k = insert(lo, hi);
      if (wanted == 1) {
        const int32_t n = addnode(place(0.5));
        // Overwriting the record hands the new node to the next converted element on this edge,
        // which then finds a fit and adds none.
        recs_[k].n1 = n;
        recs_[k].n2 = 0;
      } else {
        const int32_t n1 = addnode(place(1.0 / 3));
        const int32_t n2 = addnode(place(2.0 / 3));
        recs_[k].n1 = n1;
        recs_[k].n2 = n2;
      }
    }
    got[0] = recs_[k].n1;
    got[1] = recs_[k].n2;
    // The record runs from lo to hi, the caller wants a to b.
    if (wanted == 2 && a > b) std::swap(got[0], got[1]);
  }

  void innernodes(int32_t* r) {
    auto n = [&](int32_t word) { return at(std::abs(r[word])); };
    if (new_ == 46) {
      // Centre of the transfinite patch over the eight boundary nodes.
      P3 c;
      // On a unit square the x values of the edge nodes add up to 2 and those of the corners to 2,
      // giving 1 - 0.5 = 0.5.
      for (int q = 0; q < 3; ++q)
        c[q] = 0.5 * (n(8)[q] + n(9)[q] + n(10)[q] + n(11)[q]) -
               0.25 * (n(4)[q] + n(5)[q] + n(6)[q] + n(7)[q]);
      r[12] = addnode(c);
    } else if (new_ == 37) {
      // Centre of the cubic triangle: a quarter of the edge nodes less a sixth of the corners.
      P3 c;
      // The weights add up to 6/4 - 3/6 = 1, so the point moves along with the element. With
      // corner x values 0, 3, 0 and straight edges the edge nodes sum to 6, and 1.5 - 0.5 = 1 is
      // the centroid.
      for (int q = 0; q < 3; ++q) {
        double edges = 0;
        for (int32_t w = 7; w <= 12; ++w) edges += n(w)[q];
        c[q] = edges / 4 - (n(4)[q] + n(5)[q] + n(6)[q]) / 6;
      }
      r[13] = addnode(c);
    } else {
      // Transfinite patch over the twelve boundary nodes at u, v = 1/3, 2/3; the inner
      // nodes run counter-clockwise from the one nearest P1.
      const P3 P1 = n(4), P2 = n(5), P3c = n(6), P4 = n(7);
      auto bottom = [&](int32_t i) { return n(8 + i); };        // P1 -> P2 at 1/3, 2/3
      auto right = [&](int32_t i) { return n(10 + i); };        // P2 -> P3
      // Words 12 and 13 run against the u direction, so they are read backwards: top(0) is word
      // 13, the node nearest P4.
      auto top = [&](int32_t i) { return n(13 - i); };          // P4 -> P3 (edge runs P3 -> P4)
      auto left = [&](int32_t i) { return n(15 - i); };         // P1 -> P4 (edge runs P4 -> P1)
      const int32_t uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t iu = uv[k][0], iv = uv[k][1];
        const double u = (iu + 1) / 3.0, v = (iv + 1) / 3.0;
        P3 p;
        // Adds the blend between bottom and top to the one between left and right, then subtracts
        // the bilinear corner part that both contain. With straight, evenly divided edges the
        // result is the bilinear point itself.
        for (int q = 0; q < 3; ++q)
          p[q] = (1 - v) * bottom(iu)[q] + v * top(iu)[q] + (1 - u) * left(iv)[q] +
                 u * right(iv)[q] -
                 ((1 - u) * (1 - v) * P1[q] + u * (1 - v) * P2[q] + u * v * P3c[q] +
                  (1 - u) * v * P4[q]);
        r[16 + k] = addnode(p);
      }
    }
  }

  StructureContainer& s_;
  int32_t old_, new_;
  int32_t nodes_ = 0;
  std::vector<int32_t> heads_;
  std::vector<EdgeRecord> recs_;
};

}  // namespace

// Only a table lookup: it also accepts 43 to 30, because 42 to 47 share the row of 40.
// convertelemtype narrows this down.
bool typeconversionallowed(int32_t oldtype, int32_t newtype) {
  const int32_t source = oldtype % 10 == 5 ? oldtype : 10 * (oldtype / 10);
  for (const auto& row : typeconversiontab) {
    if (row[0] != source) continue;
    for (int32_t k = 0; k < 6; ++k)
      if (row[k] == newtype && newtype != 0) return true;
    return false;
  }
  return false;
}

// Returns false only before anything has been changed; once a conversion has started, the result
// is true.
bool convertelemtype(int32_t oldtype, int32_t newtype) {
  if (oldtype == newtype || !currentstruct) return false;
  StructureContainer& s = *currentstruct;
  if (!s.hasrows()) return false;
  const int32_t oldcount = s.nodecount;
  const int32_t oldelems = s.elemcount;
  // Removing nodes shifts the IDs in the structure, so the old ones are kept for the comparison
  // further down.
  const std::vector<int32_t> oldids = copynodeids(s);
  if (oldtype == 40 && newtype == 30) {
    splitselectedquads(s, nullptr, 0);
  } else if (oldtype == 80 && newtype == 60) {
    // Elements count from 1, hence one entry more than there are elements.
    std::vector<int32_t> f(s.elemselect.begin(), s.elemselect.begin() + s.elemcount + 1);
    splitflaggedelements(s, f.data(), 80, true);
  } else {
    // Comparing the tens stops pairs such as 43 to 30 or 82 to 60, which the table lets through.
    if (!typeconversionallowed(oldtype, newtype) || oldtype / 10 != newtype / 10 ||
        newtype % 10 == 5) {
      msgidf(63387, static_cast<int>(oldtype), static_cast<int>(newtype));
      return false;
    }
    Converter(s, oldtype, newtype).run();
  }
  // Node IDs: the old ones travel with their nodes through the removal, then every node
  // gets its position as ID and the load tables follow.
  removeunusednodes(currentstructtype, 1);
  NodeIdChanges map;  // by hash: IDs may be large
  for (int32_t i = 1; i <= oldcount; ++i) map.largest = std::max(map.largest, oldids[i]);
  // Maps each surviving old ID to its new position: with IDs 10, 20, 30 and the second node
  // removed, 10 becomes 1 and 30 becomes 2. Nodes added by Converter have ID 0 and are skipped.
  for (int32_t k = 1; k <= s.nodecount; ++k)
    if (s.nodeids[k] >= 1 && s.nodeids[k] <= map.largest) map.changes[s.nodeids[k]] = k;
  bool changed = false;
  for (int32_t i = 1; i <= oldcount; ++i)
    if (oldids[i] >= 1 && map(oldids[i]) != oldids[i]) changed = true;
  // Only after the map is built, which reads the old IDs from this array.
  for (int32_t k = 1; k <= s.nodecount; ++k) s.nodeids[k] = k;
  // The load tables are touched only when at least one old ID really changes.
  if (changed) remaploadnodeids(map);
  msgidf(63607, static_cast<int>(s.nodecount));
  if (s.elemcount > oldelems) msgidf(63513, static_cast<int>(s.elemcount));
  freestruct(6);
  return true;
}
