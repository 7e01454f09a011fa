#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "cpprout/model/elemtypes.h"
#include "cpprout/model/spacing.h"
#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/mapsubdiv3d.h"
#include "subdivhelp.h"

namespace {

using subdivtest::Counts;
using subdivtest::P3;
using subdivtest::pt;
using subdivtest::setparams;

MappedMesh mesh(int32_t rowwidth = 24) {
  MappedMesh m;
  m.rowwidth = rowwidth;
  return m;
}

std::vector<int32_t> rowwords(const MappedMesh& m, int32_t e, int32_t n) {
  return std::vector<int32_t>(m.row(e), m.row(e) + n);
}

// Corner points of a local element (1-based local points, node list slots 1..n).
struct Local {
  std::vector<float> points{0, 0, 0};
  int32_t nodes[41] = {};
  Local(std::initializer_list<std::array<float, 3>> corners) {
    int32_t k = 0;
    for (const auto& c : corners) {
      points.insert(points.end(), c.begin(), c.end());
      ++k;
      nodes[k] = k;
    }
  }
};

// --- Plane families: the examples ------------------------------------------------------

TEST(MappedQuad, GridExample) {
  setparams(40, 40, {.n1 = 2, .n2 = 1});
  MappedMesh m = mesh(12);
  subdividequad(nullptr, nullptr, m);
  EXPECT_EQ(divparams.nodecounter, 12);
  EXPECT_EQ(divparams.elemcounter, 6);
  EXPECT_EQ(rowwords(m, 1, 6), (std::vector<int32_t>{40, 1, 2, 6, 5, 0}));
  EXPECT_EQ(rowwords(m, 6, 5), (std::vector<int32_t>{40, 7, 8, 12, 11}));
  EXPECT_NEAR(pt(m, 6)[0], 1.0 / 3, 1e-7);
  EXPECT_EQ(pt(m, 6)[1], 0.5);
}

TEST(MappedQuad, SplitDiagonalFollowsTheShorterMacroDiagonal) {
  struct Case {
    Local corners;
    std::vector<int32_t> first;  // first triangle
  } cases[] = {
      {{{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 0}}, {30, 1, 4, 3}},
      {{{0, 0, 0}, {10, 0, 0}, {3, 1, 0}, {0, 1, 0}}, {30, 1, 4, 3}},
      {{{0, 0, 0}, {3, 0, 0}, {10, 1, 0}, {0, 1, 0}}, {30, 1, 2, 3}},
  };
  for (Case& c : cases) {
    setparams(40, 30, {});
    MappedMesh m = mesh(8);
    subdividequad(c.corners.points.data(), c.corners.nodes, m);
    ASSERT_EQ(divparams.elemcounter, 2);
    EXPECT_EQ(rowwords(m, 1, 4), c.first);
    EXPECT_EQ(m.row(2)[0], 30);
  }
}

TEST(MappedTriangle, Examples) {
  setparams(30, 30, {});
  MappedMesh m = mesh(8);
  subdividetriangle(nullptr, nullptr, m);
  ASSERT_EQ(divparams.nodecounter, 3);
  ASSERT_EQ(divparams.elemcounter, 1);
  EXPECT_EQ(pt(m, 1), (P3{0, 0, 0}));
  EXPECT_EQ(pt(m, 2), (P3{1, 0, 0}));
  EXPECT_EQ(pt(m, 3), (P3{0, 1, 0}));
  EXPECT_EQ(rowwords(m, 1, 4), (std::vector<int32_t>{30, 1, 2, 3}));

  setparams(30, 30, {.n1 = 1});
  subdividetriangle(nullptr, nullptr, m);
  ASSERT_EQ(divparams.nodecounter, 6);
  ASSERT_EQ(divparams.elemcounter, 4);
  const std::vector<std::vector<int32_t>> want = {
      {30, 1, 2, 4}, {30, 2, 5, 4}, {30, 2, 3, 5}, {30, 4, 5, 6}};
  for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(rowwords(m, e, 4), want[e - 1]);
  EXPECT_EQ(pt(m, 5), (P3{1, 0.5, 0}));  // the last point of a row has u = 1
}

TEST(MappedQuad, EightNodeExampleIsRenumberedByPosition) {
  setparams(40, 42, {});
  MappedMesh m = mesh(12);
  subdividequad(nullptr, nullptr, m);
  ASSERT_EQ(divparams.nodecounter, 8);
  ASSERT_EQ(divparams.elemcounter, 1);
  const P3 want[8] = {{0, 0, 0},   {0.5, 0, 0}, {1, 0, 0},   {0, 0.5, 0},
                      {1, 0.5, 0}, {0, 1, 0},   {0.5, 1, 0}, {1, 1, 0}};
  for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(pt(m, k), want[k - 1]) << k;
  EXPECT_EQ(rowwords(m, 1, 10), (std::vector<int32_t>{42, 1, 3, 8, 6, 2, 5, 7, 4, 0}));
}

TEST(MappedQuad, NineNodeQuadHasItsCentre) {
  setparams(40, 46, {});
  MappedMesh m = mesh(12);
  subdividequad(nullptr, nullptr, m);
  ASSERT_EQ(divparams.nodecounter, 9);
  ASSERT_EQ(m.row(1)[0], 46);
  EXPECT_EQ(pt(m, m.row(1)[9]), (P3{0.5, 0.5, 0}));
  // Too narrow rows for nine nodes: nothing is generated.
  setparams(40, 46, {});
  MappedMesh narrow = mesh(8);
  subdividequad(nullptr, nullptr, narrow);
  EXPECT_EQ(divparams.elemcounter, 0);
}

TEST(MappedLine, PlainAndThreeNode) {
  setparams(20, 20, {.n1 = 2, .ratio1 = 3000});
  MappedMesh m = mesh(8);
  subdivideline(nullptr, nullptr, m);
  ASSERT_EQ(divparams.nodecounter, 4);
  ASSERT_EQ(divparams.elemcounter, 3);
  EXPECT_EQ(rowwords(m, 3, 4), (std::vector<int32_t>{20, 3, 4, 0}));
  const double h = 2.0 / (3 * 4);  // first step of the arithmetic series with ratio 3
  EXPECT_NEAR(pt(m, 2)[0], h, 1e-6);
  EXPECT_NEAR(pt(m, 4)[0] - pt(m, 3)[0], 3 * h, 1e-6);

  setparams(20, 22, {.n1 = 1});
  subdivideline(nullptr, nullptr, m);
  ASSERT_EQ(divparams.nodecounter, 5);
  ASSERT_EQ(divparams.elemcounter, 2);
  EXPECT_EQ(rowwords(m, 1, 4), (std::vector<int32_t>{22, 1, 3, 2}));
  EXPECT_EQ(rowwords(m, 2, 4), (std::vector<int32_t>{22, 3, 5, 4}));
  for (int32_t k = 1; k <= 5; ++k) EXPECT_NEAR(pt(m, k)[0], 0.25 * (k - 1), 1e-6);
}

// --- Plane families: counts and invariants ---------------------------------------------

struct PlaneCheck {
  int32_t elements = 0;
  double area = 0, smallest = 1e9;
  int32_t sides[4] = {};  // boundary segments on v = 0, u = 1, v = 1, u = 0
  bool conforming = true;
};

// Corner polygons in the real parameter face (triangle family uncollapsed), their areas,
// and the edges used once, which must lie on the boundary.
PlaneCheck checkplane(const MappedMesh& m, int32_t rows, bool collapsed) {
  PlaneCheck c;
  auto at = [&](int32_t k) { return collapsed ? subdivtest::uncollapse(pt(m, k)) : pt(m, k); };
  for (int32_t e = 1; e <= rows; ++e) {
    const int32_t* r = m.row(e);
    const int32_t n = r[0] / 10 == 3 ? 3 : 4;
    std::vector<P3> corners;
    for (int32_t j = 1; j <= n; ++j) corners.push_back(at(r[j]));
    const double a = subdivtest::polyarea(corners);
    c.area += a;
    c.smallest = std::min(c.smallest, a);
    ++c.elements;
  }
  for (const auto& [edge, uses] : subdivtest::edgeuse(m, rows)) {
    if (uses > 2) c.conforming = false;
    if (uses != 1) continue;
    const P3 a = at(edge.first), b = at(edge.second);
    const double eps = 1e-5;
    auto on = [&](int q, double v) {
      return std::fabs(a[q] - v) < eps && std::fabs(b[q] - v) < eps;
    };
    if (on(1, 0))
      ++c.sides[0];
    else if (collapsed ? std::fabs(a[0] + a[1] - 1) < eps && std::fabs(b[0] + b[1] - 1) < eps
                       : on(0, 1))
      ++c.sides[1];
    else if (!collapsed && on(1, 1))
      ++c.sides[2];
    else if (on(0, 0))
      ++c.sides[3];
    else
      c.conforming = false;  // an edge used once inside the face
  }
  return c;
}

TEST(MappedQuad, CountsAndInvariants) {
  struct Case {
    int32_t target, n1, n2, r1, r2;
    int32_t nodes, elems;
  } cases[] = {
      {40, 0, 0, 0, 0, 4, 1},          {40, 3, 5, 0, 0, 35, 24},
      {40, 7, 2, 2500, 400, 36, 24},   {30, 3, 2, 0, 0, 20, 24},
      {41, 2, 1, 0, 0, 7 * 5 - 6, 6},  {42, 2, 3, 1500, 0, 7 * 9 - 12, 12},
      {46, 2, 3, 0, 0, 7 * 9, 12},     {31, 1, 1, 0, 0, 25, 8},
      {32, 2, 0, 0, 0, 21, 6},
  };
  for (const Case& c : cases) {
    setparams(40, c.target, {.n1 = c.n1, .n2 = c.n2, .ratio1 = c.r1, .ratio2 = c.r2});
    MappedMesh m = mesh(12);
    subdividequad(nullptr, nullptr, m);
    EXPECT_EQ(divparams.nodecounter, c.nodes) << c.target << " " << c.n1 << " " << c.n2;
    ASSERT_EQ(divparams.elemcounter, c.elems) << c.target << " " << c.n1 << " " << c.n2;
    const PlaneCheck k = checkplane(m, c.elems, false);
    EXPECT_NEAR(k.area, 1.0, 1e-5) << c.target;
    EXPECT_GT(k.smallest, 0) << c.target;  // counter-clockwise
    EXPECT_TRUE(k.conforming) << c.target;
    EXPECT_EQ(k.sides[0], c.n1 + 1) << c.target;
    EXPECT_EQ(k.sides[2], c.n1 + 1) << c.target;
    EXPECT_EQ(k.sides[1], c.n2 + 1) << c.target;
    EXPECT_EQ(k.sides[3], c.n2 + 1) << c.target;
    // Every point is used by some row.
    std::set<int32_t> used;
    for (int32_t e = 1; e <= c.elems; ++e)
      for (int32_t w = 1; w < 12; ++w)
        if (m.row(e)[w]) used.insert(m.row(e)[w]);
    EXPECT_EQ(static_cast<int32_t>(used.size()), c.nodes) << c.target;
    EXPECT_EQ(*used.rbegin(), c.nodes) << c.target;
  }
}

TEST(MappedQuad, GradedSidesFollowTheRatio) {
  setparams(40, 40, {.n1 = 5, .n2 = 3, .ratio1 = 2000, .ratio2 = 500});
  MappedMesh m = mesh(8);
  subdividequad(nullptr, nullptr, m);
  // u along the first row, v along the first column (every 7th point)
  const double du0 = pt(m, 2)[0] - pt(m, 1)[0], du5 = pt(m, 7)[0] - pt(m, 6)[0];
  EXPECT_NEAR(du5 / du0, 2.0, 1e-4);
  const double dv0 = pt(m, 8)[1] - pt(m, 1)[1], dv3 = pt(m, 29)[1] - pt(m, 22)[1];
  EXPECT_NEAR(dv3 / dv0, 0.5, 1e-4);
  EXPECT_EQ(divparams.nodecounter, 35);
  EXPECT_EQ(pt(m, 35), (P3{1, 1, 0}));
}

TEST(MappedTriangle, CountsAndInvariants) {
  for (int32_t n : {0, 1, 2, 5, 17}) {
    setparams(30, 30, {.n1 = n});
    MappedMesh m = mesh(8);
    subdividetriangle(nullptr, nullptr, m);
    ASSERT_EQ(divparams.nodecounter, (n + 2) * (n + 3) / 2);
    ASSERT_EQ(divparams.elemcounter, (n + 1) * (n + 1));
    const PlaneCheck k = checkplane(m, divparams.elemcounter, true);
    EXPECT_NEAR(k.area, 0.5, 1e-5) << n;
    EXPECT_GT(k.smallest, 0) << n;
    EXPECT_TRUE(k.conforming) << n;
    for (int32_t s : {0, 1, 3}) EXPECT_EQ(k.sides[s], n + 1) << n << " side " << s;
  }
}

// --- Mid-side nodes, reference points -------------------------------------------------

TEST(MidSideNodes, TriangleApexAndSharedEdges) {
  setparams(30, 30, {.n1 = 1});
  MappedMesh m = mesh(8);
  subdividetriangle(nullptr, nullptr, m);
  int32_t nodes = divparams.nodecounter;
  addmidsidenodes(m, divparams.elemcounter, nodes, divparams);
  EXPECT_EQ(nodes, 6 + 9);  // one node per distinct edge
  const int32_t* top = m.row(4);  // (4, 5, 6): 6 is the apex
  ASSERT_EQ(top[0], 32);
  EXPECT_EQ(pt(m, top[5]), (P3{1, 0.75, 0}));  // edge 5-6 takes point 5's u
  EXPECT_EQ(pt(m, top[6]), (P3{0, 0.75, 0}));  // edge 6-4
  EXPECT_EQ(pt(m, top[4]), (P3{0.5, 0.5, 0}));
  EXPECT_EQ(m.row(1)[5], m.row(2)[6]);  // edge 2-4 shared by the first two rows
}

TEST(MidSideNodes, QuadHexaAndLine) {
  struct Case {
    int32_t type, target;
    Counts counts;
    int32_t nodes, newtype;
  } cases[] = {
      {40, 40, {.n1 = 2, .n2 = 1}, 12 + 17, 42},
      {80, 80, {.n1 = 1, .n2 = 1, .layers = 1}, 27 + 54, 82},
      {60, 60, {.n1 = 1, .layers = 0}, 12 + 9 * 2 + 6, 62},
      {20, 20, {.n1 = 3}, 5 + 4, 22},
  };
  for (const Case& c : cases) {
    setparams(c.type, c.target, c.counts);
    divparams.midside = 1;
    MappedMesh m = mesh(24);
    LocalElement le;
    mappedgenerate(le, m);
    EXPECT_EQ(divparams.nodecounter, c.nodes) << c.type;
    for (int32_t e = 1; e <= divparams.elemcounter; ++e) ASSERT_EQ(m.row(e)[0], c.newtype);
    // Each mid node lies at the parameter midpoint of its edge (no apex involved here).
    const ElementTypeRecord* r = elemtyperecord(c.newtype);
    ASSERT_NE(r, nullptr);
    for (int32_t e = 1; e <= divparams.elemcounter; ++e)
      for (int32_t k = 0; k < r->edges; ++k) {
        const EdgeDefinition& d = elemedges[r->firstedge + k];
        const int32_t mid = m.row(e)[c.newtype == 22 ? 3 : d.mid1];
        const P3 a = pt(m, m.row(e)[d.a]), b = pt(m, m.row(e)[d.b]), p = pt(m, mid);
        if (c.type == 60 && (a[1] > 0.999 || b[1] > 0.999)) continue;
        for (int q = 0; q < 3; ++q) EXPECT_NEAR(p[q], 0.5 * (a[q] + b[q]), 1e-6) << c.type;
      }
  }
}

TEST(RefPoints, QuadEdgeThreeRunsFromCornerThree) {
  setparams(40, 40, {.n1 = 2, .n2 = 2});
  refpointblock.loaded = 1;
  refpointblock.edges[3].count = 1;
  refpointblock.edges[3].positions[0] = 0.25f;
  refpointblock.edges[3].segments[0] = 0;
  refpointblock.edges[3].segments[1] = 1;
  MappedMesh m = mesh(8);
  subdividequad(nullptr, nullptr, m);
  std::vector<double> top;
  for (int32_t k = 1; k <= divparams.nodecounter; ++k)
    if (pt(m, k)[1] > 0.999) top.push_back(pt(m, k)[0]);
  std::sort(top.begin(), top.end());
  ASSERT_EQ(top.size(), 4u);
  // Parameters 0.25 and 0.625 from corner 3 (u = 1) towards corner 4.
  EXPECT_NEAR(top[1], 0.375, 1e-6);
  EXPECT_NEAR(top[2], 0.75, 1e-6);
  // The other sides keep their uniform spacing.
  std::vector<double> bottom;
  for (int32_t k = 1; k <= divparams.nodecounter; ++k)
    if (pt(m, k)[1] < 0.001) bottom.push_back(pt(m, k)[0]);
  std::sort(bottom.begin(), bottom.end());
  EXPECT_NEAR(bottom[1], 1.0 / 3, 1e-6);
  resetdivparams();
}

TEST(RefPoints, TriangleEdgesMapToTheCollapsedSides) {
  setparams(30, 30, {.n1 = 2});
  refpointblock.loaded = 1;
  // Edge 2 (corner 2 to 3, side u = 1) and edge 3 (corner 3 to 1, side u = 0).
  for (int32_t e : {2, 3}) {
    refpointblock.edges[e].count = 1;
    refpointblock.edges[e].positions[0] = 0.2f;
    refpointblock.edges[e].segments[0] = 0;
    refpointblock.edges[e].segments[1] = 1;
  }
  MappedMesh m = mesh(8);
  subdividetriangle(nullptr, nullptr, m);
  std::vector<double> right, left;
  for (int32_t k = 1; k <= divparams.nodecounter; ++k) {
    const P3 p = pt(m, k);
    if (p[1] > 0.999) continue;  // apex
    if (p[0] > 0.999) right.push_back(p[1]);
    if (p[0] < 0.001) left.push_back(p[1]);
  }
  std::sort(right.begin(), right.end());
  std::sort(left.begin(), left.end());
  ASSERT_EQ(right.size(), 3u);
  EXPECT_NEAR(right[1], 0.2, 1e-6);  // from corner 2 upwards
  EXPECT_NEAR(right[2], 0.6, 1e-6);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_NEAR(left[1], 0.4, 1e-6);  // from corner 3 downwards: 1 - 0.6, 1 - 0.2
  EXPECT_NEAR(left[2], 0.8, 1e-6);
  resetdivparams();
}

// --- Volume families ---------------------------------------------------------------------

TEST(MappedWedge, SingleWedgeAndCounts) {
  setparams(60, 60, {});
  MappedMesh m = mesh(12);
  subdividewedge(nullptr, nullptr, 40, m);
  ASSERT_EQ(divparams.nodecounter, 6);
  ASSERT_EQ(divparams.elemcounter, 1);
  EXPECT_EQ(rowwords(m, 1, 8), (std::vector<int32_t>{60, 1, 2, 3, 4, 5, 6, 0}));

  for (auto [n1, layers, ratio] : {std::array<int32_t, 3>{2, 3, 0}, {4, 0, 0}, {1, 5, 2000}}) {
    setparams(60, 60, {.n1 = n1, .layers = layers, .layerratio = ratio});
    subdividewedge(nullptr, nullptr, 40, m);
    const int32_t ne = divparams.elemcounter;
    ASSERT_EQ(ne, (n1 + 1) * (n1 + 1) * (layers + 1));
    ASSERT_EQ(divparams.nodecounter, (n1 + 2) * (n1 + 3) / 2 * (layers + 2));
    double volume = 0, smallest = 1;
    for (int32_t e = 1; e <= ne; ++e) {
      std::vector<P3> c;
      for (int32_t j = 1; j <= 6; ++j) c.push_back(subdivtest::uncollapse(pt(m, m.row(e)[j])));
      const double v = subdivtest::wedgevolume(c);
      volume += v;
      smallest = std::min(smallest, v);
    }
    EXPECT_NEAR(volume, 0.5, 1e-5);
    EXPECT_GT(smallest, 0);
    // The vertical macro edge at corner 1 carries the layers.
    int32_t onedge = 0;
    for (int32_t k = 1; k <= divparams.nodecounter; ++k)
      if (pt(m, k)[0] == 0 && pt(m, k)[1] == 0) ++onedge;
    EXPECT_EQ(onedge, layers + 2);
  }
}

TEST(MappedWedge, FifteenNodeWedges) {
  setparams(60, 62, {.n1 = 1, .layers = 1});
  MappedMesh m = mesh(24);
  subdividewedge(nullptr, nullptr, 40, m);
  ASSERT_EQ(divparams.elemcounter, 4 * 2);
  // Cross-section: 6 corners + 9 mid points, on 2 L + 3 = 5 levels.
  EXPECT_EQ(divparams.nodecounter, 15 * 5);
  double volume = 0;
  for (int32_t e = 1; e <= divparams.elemcounter; ++e) {
    const int32_t* r = m.row(e);
    ASSERT_EQ(r[0], 62);
    std::vector<P3> c;
    for (int32_t j = 1; j <= 6; ++j) c.push_back(subdivtest::uncollapse(pt(m, r[j])));
    const double v = subdivtest::wedgevolume(c);
    EXPECT_GT(v, 0);
    volume += v;
    // Mid nodes in real coordinates halfway between their corners (edge table of 62).
    const ElementTypeRecord* t = elemtyperecord(62);
    for (int32_t k = 0; k < t->edges; ++k) {
      const EdgeDefinition& d = elemedges[t->firstedge + k];
      const P3 a = subdivtest::uncollapse(pt(m, r[d.a]));
      const P3 b = subdivtest::uncollapse(pt(m, r[d.b]));
      const P3 p = subdivtest::uncollapse(pt(m, r[d.mid1]));
      for (int q = 0; q < 3; ++q) EXPECT_NEAR(p[q], 0.5 * (a[q] + b[q]), 1e-6) << e << " " << k;
    }
  }
  EXPECT_NEAR(volume, 0.5, 1e-5);
}

TEST(MappedTet, LatticeAndElements) {
  setparams(70, 70, {});
  MappedMesh m = mesh(12);
  subdividetet(nullptr, nullptr, 40, m);
  ASSERT_EQ(divparams.nodecounter, 4);
  EXPECT_EQ(divparams.elemcounter, 0);  // the elements come with the placement
  int32_t ne = 0;
  tetgridelements(0, m, ne);
  ASSERT_EQ(ne, 1);
  EXPECT_EQ(rowwords(m, 1, 6), (std::vector<int32_t>{70, 1, 2, 3, 4, 0}));
  EXPECT_EQ(pt(m, 4), (P3{0, 0, 1}));

  for (int32_t n : {1, 2, 5}) {
    setparams(70, 70, {.n1 = n});
    subdividetet(nullptr, nullptr, 40, m);
    ASSERT_EQ(divparams.nodecounter, (n + 2) * (n + 3) * (n + 4) / 6) << n;
    tetgridelements(n, m, ne);
    ASSERT_EQ(ne, (n + 1) * (n + 1) * (n + 1)) << n;
    double volume = 0, smallest = 1;
    std::set<int32_t> used;
    for (int32_t e = 1; e <= ne; ++e) {
      const int32_t* r = m.row(e);
      P3 c[4];
      for (int32_t j = 0; j < 4; ++j) {
        c[j] = subdivtest::untet(pt(m, r[1 + j]));
        used.insert(r[1 + j]);
      }
      const double v = subdivtest::tetvolume(c[0], c[1], c[2], c[3]);
      volume += v;
      smallest = std::min(smallest, v);
    }
    EXPECT_NEAR(volume, 1.0 / 6, 1e-6) << n;
    EXPECT_GT(smallest, 0) << n;
    EXPECT_EQ(static_cast<int32_t>(used.size()), divparams.nodecounter) << n;
  }
}

TEST(MappedTet, TenNodeTetrahedra) {
  setparams(70, 72, {.n1 = 1});
  MappedMesh m = mesh(12);
  subdividetet(nullptr, nullptr, 40, m);
  ASSERT_EQ(divparams.nodecounter, 35);  // lattice m = 3
  int32_t ne = 0;
  tetquadraticelements(3, m, ne);
  ASSERT_EQ(ne, 8);
  const int32_t edge[6][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
  double volume = 0;
  for (int32_t e = 1; e <= ne; ++e) {
    const int32_t* r = m.row(e);
    ASSERT_EQ(r[0], 72);
    EXPECT_EQ(r[11], 0);
    volume += subdivtest::tetvolume(subdivtest::untet(pt(m, r[1])), subdivtest::untet(pt(m, r[2])),
                                    subdivtest::untet(pt(m, r[3])), subdivtest::untet(pt(m, r[4])));
    for (int32_t k = 0; k < 6; ++k) {
      const P3 a = subdivtest::untet(pt(m, r[edge[k][0]]));
      const P3 b = subdivtest::untet(pt(m, r[edge[k][1]]));
      const P3 p = subdivtest::untet(pt(m, r[5 + k]));
      for (int q = 0; q < 3; ++q) EXPECT_NEAR(p[q], 0.5 * (a[q] + b[q]), 1e-6);
    }
  }
  EXPECT_NEAR(volume, 1.0 / 6, 1e-6);
}

struct HexaCheck {
  double volume = 0, smallest = 1;
};

HexaCheck checkhexa(const MappedMesh& m, int32_t rows) {
  HexaCheck h;
  for (int32_t e = 1; e <= rows; ++e) {
    const int32_t* r = m.row(e);
    const bool wedge = r[0] / 10 == 6;
    std::vector<P3> c;
    for (int32_t j = 1; j <= (wedge ? 6 : 8); ++j) c.push_back(pt(m, r[j]));
    const double v = wedge ? subdivtest::wedgevolume(c) : subdivtest::hexavolume(c);
    h.volume += v;
    h.smallest = std::min(h.smallest, v);
  }
  return h;
}

TEST(MappedHexa, LayersGiveTheThirdDirection) {
  setparams(80, 80, {.n1 = 1, .n2 = 2, .n3 = 7, .layers = 2});
  MappedMesh m = mesh(12);
  subdividehexa(nullptr, nullptr, 40, m);
  EXPECT_EQ(divparams.n3, 2);
  ASSERT_EQ(divparams.elemcounter, 2 * 3 * 3);
  ASSERT_EQ(divparams.nodecounter, 3 * 4 * 4);
  std::set<float> levels;
  for (int32_t k = 1; k <= divparams.nodecounter; ++k) levels.insert(m.point(k)[2]);
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_NEAR(*std::next(levels.begin()), 1.0 / 3, 1e-6);
  const HexaCheck h = checkhexa(m, divparams.elemcounter);
  EXPECT_NEAR(h.volume, 1.0, 1e-5);
  EXPECT_GT(h.smallest, 0);
  EXPECT_EQ(rowwords(m, 1, 10), (std::vector<int32_t>{80, 1, 2, 5, 4, 13, 14, 17, 16, 0}));
}

TEST(MappedHexa, CountsAndVolumes) {
  struct Case {
    int32_t target, n1, n2, layers, ratio;
    int32_t elems, type;
  } cases[] = {
      {80, 3, 2, 4, 1500, 12 * 5, 80}, {60, 2, 2, 1, 0, 2 * 9 * 2, 60},
      {81, 1, 1, 1, 0, 8, 81},         {82, 1, 1, 1, 0, 8, 82},
      {82, 2, 0, 3, 2000, 3 * 4, 82},  {62, 1, 1, 0, 0, 8, 62},
      {61, 1, 2, 1, 0, 2 * 6 * 2, 61},
  };
  for (const Case& c : cases) {
    setparams(80, c.target, {.n1 = c.n1, .n2 = c.n2, .layers = c.layers, .layerratio = c.ratio});
    MappedMesh m = mesh(24);
    subdividehexa(nullptr, nullptr, 40, m);
    ASSERT_EQ(divparams.elemcounter, c.elems) << c.target;
    for (int32_t e = 1; e <= c.elems; ++e) ASSERT_EQ(m.row(e)[0], c.type) << c.target;
    const HexaCheck h = checkhexa(m, c.elems);
    EXPECT_NEAR(h.volume, 1.0, 1e-5) << c.target;
    EXPECT_GT(h.smallest, 0) << c.target;
    // The vertical macro edge at corner 1 carries layers + 2 corner points (quadratic
    // patterns also their mid points).
    std::set<int32_t> corners;
    for (int32_t e = 1; e <= c.elems; ++e) {
      const int32_t* r = m.row(e);
      for (int32_t j = 1; j <= (c.type / 10 == 6 ? 6 : 8); ++j)
        if (pt(m, r[j])[0] == 0 && pt(m, r[j])[1] == 0) corners.insert(r[j]);
    }
    EXPECT_EQ(static_cast<int32_t>(corners.size()), c.layers + 2) << c.target;
    if (c.target == 80 || c.target == 60) {
      // Linear patterns: the lattice of points, and the bottom macro edges along u and v
      // carry their counts.
      EXPECT_EQ(divparams.nodecounter, (c.n1 + 2) * (c.n2 + 2) * (c.layers + 2)) << c.target;
      std::set<int32_t> alongu, alongv;
      for (int32_t e = 1; e <= c.elems; ++e) {
        const int32_t* r = m.row(e);
        for (int32_t j = 1; j <= (c.type == 60 ? 6 : 8); ++j) {
          const P3 p = pt(m, r[j]);
          if (p[1] == 0 && p[2] == 0) alongu.insert(r[j]);
          if (p[0] == 0 && p[2] == 0) alongv.insert(r[j]);
        }
      }
      EXPECT_EQ(static_cast<int32_t>(alongu.size()), c.n1 + 2) << c.target;
      EXPECT_EQ(static_cast<int32_t>(alongv.size()), c.n2 + 2) << c.target;
    }
  }
}

// The diagonal of a wedge's base triangle: +1 along 00-11, -1 along 10-01.
int32_t basediagonal(const MappedMesh& m, const int32_t* r) {
  for (int32_t j = 1; j <= 3; ++j) {
    const P3 a = pt(m, r[j]), b = pt(m, r[j % 3 + 1]);
    const double du = b[0] - a[0], dv = b[1] - a[1];
    if (std::fabs(du) > 1e-9 && std::fabs(dv) > 1e-9) return du * dv > 0 ? 1 : -1;
  }
  return 0;
}

TEST(MappedHexa, WedgeSplitFollowsTheShorterBaseDiagonal) {
  Local slanted{{0, 0, 0}, {3, 0, 0}, {10, 1, 0}, {0, 1, 0}, {0, 0, 1}, {3, 0, 1}, {10, 1, 1}, {0, 1, 1}};
  Local square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int32_t target : {60, 62}) {
    for (Local* l : {&slanted, &square}) {
      setparams(80, target, {.n1 = 1, .n2 = 1, .layers = 0});
      MappedMesh m = mesh(24);
      subdividehexa(l->points.data(), l->nodes, 40, m);
      ASSERT_GT(divparams.elemcounter, 0);
      const int32_t want = l == &slanted ? -1 : 1;
      for (int32_t e = 1; e <= divparams.elemcounter; ++e)
        EXPECT_EQ(basediagonal(m, m.row(e)), want) << target << " " << e;
      EXPECT_GT(checkhexa(m, divparams.elemcounter).smallest, 0);
    }
  }
}

TEST(MappedGenerate, FamiliesWithoutMappedPattern) {
  for (int32_t type : {11, 15, 50}) {
    setparams(type, 40, {.n1 = 3});
    MappedMesh m = mesh(12);
    LocalElement le;
    mappedgenerate(le, m);
    EXPECT_EQ(divparams.nodecounter, 0) << type;
    EXPECT_EQ(divparams.elemcounter, 0) << type;
  }
}

}  // namespace
