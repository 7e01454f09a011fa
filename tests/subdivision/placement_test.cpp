#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "cpprout/model/edgepoints.h"
#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/mapsubdiv3d.h"
#include "cpprout/subdivision/placement.h"
#include "subdivhelp.h"

namespace {

using subdivtest::Counts;
using subdivtest::P3;
using subdivtest::pt;
using subdivtest::setparams;

constexpr double kPi = 3.14159265358979323846;
const double kR = std::sqrt(0.5);

// Local element form from its points; slot j holds slots[j - 1] (local point numbers, a
// negative one marking the last inner node of an edge).
LocalElement local(std::initializer_list<std::array<double, 3>> pts,
                   std::initializer_list<int32_t> slots) {
  LocalElement e;
  e.points.assign(3, 0.0f);
  for (const auto& p : pts)
    for (double c : p) e.points.push_back(static_cast<float>(c));
  e.pointcount = static_cast<int32_t>(pts.size());
  int32_t j = 0;
  for (int32_t s : slots) e.nodelist[++j] = s;
  return e;
}
LocalElement local(std::initializer_list<std::array<double, 3>> pts) {
  LocalElement e = local(pts, {});
  for (int32_t j = 1; j <= e.pointcount; ++j) e.nodelist[j] = j;
  return e;
}

// Generates the parameter mesh of the element and places it; returns the parameter
// points as they were before the placement.
std::vector<float> generateandplace(const LocalElement& e, MappedMesh& m) {
  mappedgenerate(e, m);
  std::vector<float> before(m.points.begin(), m.points.end());
  placesubdivisionpoints(e.points.data(), e.nodelist, kLocalSlots, m);
  return before;
}

P3 corner(const LocalElement& e, int32_t slot) {
  const float* p = e.points.data() + 3 * std::abs(e.nodelist[slot]);
  return {p[0], p[1], p[2]};
}

// Independent trilinear map of the hexahedron corners 1..8 at (u, v, w).
P3 trilinear(const LocalElement& e, double u, double v, double w) {
  const double cu[8] = {0, 1, 1, 0, 0, 1, 1, 0}, cv[8] = {0, 0, 1, 1, 0, 0, 1, 1},
               cw[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  P3 r{0, 0, 0};
  for (int c = 0; c < 8; ++c) {
    const double f = (cu[c] ? u : 1 - u) * (cv[c] ? v : 1 - v) * (cw[c] ? w : 1 - w);
    const P3 p = corner(e, c + 1);
    for (int q = 0; q < 3; ++q) r[q] += f * p[q];
  }
  return r;
}

// Sum of the signed volumes (solids) of rows 1..count by their corners.
double volumesum(const MappedMesh& m, int32_t count) {
  double v = 0;
  for (int32_t e = 1; e <= count; ++e) {
    const int32_t* r = m.row(e);
    const int32_t corners = r[0] / 10 == 8 ? 8 : r[0] / 10 == 6 ? 6 : 4;
    std::vector<P3> c;
    for (int32_t j = 1; j <= corners; ++j) c.push_back(pt(m, r[j]));
    v += corners == 8   ? subdivtest::hexavolume(c)
         : corners == 6 ? subdivtest::wedgevolume(c)
                        : subdivtest::tetvolume(c[0], c[1], c[2], c[3]);
  }
  return v;
}

double areasum(const MappedMesh& m, int32_t count) {
  double a = 0;
  for (int32_t e = 1; e <= count; ++e) {
    const int32_t* r = m.row(e);
    std::vector<P3> c;
    for (int32_t j = 1; j <= (r[0] / 10 == 3 ? 3 : 4); ++j) c.push_back(pt(m, r[j]));
    a += subdivtest::polyarea(c);
  }
  return a;
}

MappedMesh mesh(int32_t rowwidth) {
  MappedMesh m;
  m.rowwidth = rowwidth;
  return m;
}

// A distorted hexahedron (non-planar faces) and the same with its 12 mid slots.
const std::initializer_list<std::array<double, 3>> kHexa = {
    {0, 0, 0}, {4, 0.5, 0.3}, {5, 3, 0.2}, {-1, 2.5, 0}, {0.2, 0, 2}, {4, 0.7, 2.5}, {5, 3.3, 2}, {-1, 2.5, 2.2}};

TEST(Placement, StraightHexahedronIsTrilinear) {
  const LocalElement e = local(kHexa);
  setparams(80, 80, {.n1 = 3, .n2 = 2, .layers = 4, .ratio1 = 1500, .layerratio = 700});
  MappedMesh m = mesh(12);
  const std::vector<float> prm = generateandplace(e, m);
  for (int32_t k = 1; k <= divparams.nodecounter; ++k) {
    const P3 want = trilinear(e, prm[3 * k], prm[3 * k + 1], prm[3 * k + 2]);
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(pt(m, k)[q], want[q], 2e-6) << k;
    // Corners of the grid land exactly on the macro corners.
    const bool atcorner = (prm[3 * k] == 0 || prm[3 * k] == 1) &&
                          (prm[3 * k + 1] == 0 || prm[3 * k + 1] == 1) &&
                          (prm[3 * k + 2] == 0 || prm[3 * k + 2] == 1);
    if (atcorner) {
      EXPECT_EQ(pt(m, k), want) << k;
    }
  }
}

TEST(Placement, TwentyNodeHexahedronWithTrueMidpointsIsTrilinear) {
  LocalElement e = local(kHexa);
  const int32_t mids[12][3] = {{1, 2, 9},  {2, 3, 10}, {3, 4, 11}, {1, 4, 12},
                               {5, 6, 17}, {6, 7, 18}, {7, 8, 19}, {5, 8, 20},
                               {1, 5, 13}, {2, 6, 14}, {3, 7, 15}, {4, 8, 16}};
  for (const auto& md : mids) {
    const P3 a = corner(e, md[0]), b = corner(e, md[1]);
    for (int q = 0; q < 3; ++q) e.points.push_back(static_cast<float>(0.5 * (a[q] + b[q])));
    e.nodelist[md[2]] = ++e.pointcount;
  }
  setparams(82, 80, {.n1 = 2, .n2 = 3, .layers = 2, .ratio2 = 1300});
  MappedMesh m = mesh(12);
  const std::vector<float> prm = generateandplace(e, m);
  for (int32_t k = 1; k <= divparams.nodecounter; ++k) {
    const P3 want = trilinear(e, prm[3 * k], prm[3 * k + 1], prm[3 * k + 2]);
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(pt(m, k)[q], want[q], 1e-5) << k;
  }
  // The same hexahedron in the edge-node form (85), its inner nodes unevenly spaced along
  // the straight edges (chains of collinear nodes), places the same way.
  LocalElement x = local(kHexa);
  // Storage order of the x5 inner nodes: bottom edges, verticals, top edges.
  const int32_t order[12] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7};
  int32_t slot = 8;
  for (int32_t s : order) {
    // The inner nodes of the edges 1-4 and 5-8 are stored from 4 to 1 and from 8 to 5.
    const P3 a = corner(x, mids[s][0]), b = corner(x, mids[s][1]);
    const bool back = s == 3 || s == 7;
    for (double f : {0.2, 0.7}) {
      const double g = back ? 1 - f : f;
      for (int q = 0; q < 3; ++q) x.points.push_back(static_cast<float>(a[q] + g * (b[q] - a[q])));
      ++x.pointcount;
      x.nodelist[++slot] = f == 0.7 ? -x.pointcount : x.pointcount;
    }
  }
  setparams(85, 80, {.n1 = 2, .n2 = 3, .layers = 2, .ratio2 = 1300});
  MappedMesh m5 = mesh(12);
  generateandplace(x, m5);
  for (int32_t k = 1; k <= divparams.nodecounter; ++k)
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(pt(m5, k)[q], pt(m, k)[q], 2e-5) << k;
}

TEST(Placement, ArcEdgedSolidsFollowTheirCircles) {
  // A prism over a quarter annulus (radii 1 and 2, height 1.5): arcs on the edges 2-3,
  // 6-7 (radius 2) and 1-4, 5-8 (radius 1). Equal v steps give equal angles, and the
  // volumes sum to the prism over the polygon of equal chords.
  const double h = 1.5;
  LocalElement e = local({{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}, {1, 0, h}, {2, 0, h},
                          {0, 2, h}, {0, 1, h}, {2 * kR, 2 * kR, 0}, {kR, kR, 0},
                          {2 * kR, 2 * kR, h}, {kR, kR, h}});
  for (int32_t j = 9; j <= 20; ++j) e.nodelist[j] = 0;
  e.nodelist[10] = 9, e.nodelist[12] = 10, e.nodelist[18] = 11, e.nodelist[20] = 12;
  const int32_t n1 = 2, n2 = 10, layers = 3;
  setparams(82, 80, {.n1 = n1, .n2 = n2, .layers = layers});
  MappedMesh m = mesh(12);
  const std::vector<float> prm = generateandplace(e, m);
  const int32_t segments = n2 + 1;
  const double want = 0.5 * segments * std::sin(0.5 * kPi / segments) * 3 * h;
  EXPECT_NEAR(volumesum(m, divparams.elemcounter), want, 1e-5 * want);
  for (int32_t k = 1; k <= divparams.nodecounter; ++k) {
    const P3 p = pt(m, k);
    EXPECT_NEAR(p[2], h * prm[3 * k + 2], 1e-5);
    if (prm[3 * k] == 1) {  // on the outer face: radius 2, angle proportional to v
      EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 2e-6) << k;
      EXPECT_NEAR(std::atan2(p[1], p[0]), 0.5 * kPi * prm[3 * k + 1], 2e-6) << k;
    }
  }
}

TEST(Placement, Tetrahedra) {
  const auto corners = {std::array<double, 3>{0.5, 0, 0}, {3, 0.2, 0}, {1, 2.5, 0.3}, {1.2, 1, 2}};
  const LocalElement e = local(corners);
  // n1 = 0: one tetrahedron whose nodes are the four corners.
  setparams(70, 70, {});
  MappedMesh m = mesh(12);
  generateandplace(e, m);
  ASSERT_EQ(divparams.elemcounter, 1);
  for (int32_t j = 1; j <= 4; ++j) EXPECT_EQ(pt(m, m.row(1)[j]), corner(e, j));
  const double whole = volumesum(m, 1);
  ASSERT_GT(std::fabs(whole), 0.1);
  setparams(70, 70, {.n1 = 4});
  generateandplace(e, m);
  EXPECT_EQ(divparams.elemcounter, 125);
  EXPECT_NEAR(volumesum(m, divparams.elemcounter), whole, 1e-5 * std::fabs(whole));
  // Ten-node macro tetrahedron with true midpoints: the linear placement, 72 rows.
  LocalElement t = local(corners);
  const int32_t mids[6][3] = {{1, 2, 5}, {2, 3, 6}, {1, 3, 7}, {1, 4, 8}, {2, 4, 9}, {3, 4, 10}};
  for (const auto& md : mids) {
    const P3 a = corner(t, md[0]), b = corner(t, md[1]);
    for (int q = 0; q < 3; ++q) t.points.push_back(static_cast<float>(0.5 * (a[q] + b[q])));
    t.nodelist[md[2]] = ++t.pointcount;
  }
  setparams(72, 72, {.n1 = 2});
  MappedMesh q = mesh(12);
  const std::vector<float> prm = generateandplace(t, q);
  EXPECT_EQ(divparams.elemcounter, 27);
  EXPECT_EQ(q.row(1)[0], 72);
  std::vector<float> lin = prm;
  tetlinearpoints(t.points.data(), lin.data(), divparams.nodecounter, t.nodelist);
  for (int32_t k = 1; k <= divparams.nodecounter; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(q.points[3 * k + c], lin[3 * k + c], 1e-5) << k;
  EXPECT_NEAR(volumesum(q, divparams.elemcounter), whole, 1e-5 * std::fabs(whole));
}

TEST(Placement, Wedges) {
  // A right prism over a triangle: the sub-wedges' volumes sum to the prism.
  const auto corners = {std::array<double, 3>{0, 0, 0}, {3, 0.5, 0}, {1, 2, 0},
                        {0, 0, 1.5}, {3, 0.5, 1.5}, {1, 2, 1.5}};
  const LocalElement e = local(corners);
  setparams(60, 60, {.n1 = 3, .layers = 2, .layerratio = 1500});
  MappedMesh m = mesh(12);
  generateandplace(e, m);
  EXPECT_NEAR(volumesum(m, divparams.elemcounter), 0.5 * 5.5 * 1.5, 1e-5 * 4.125);

  // Fifteen-node wedge whose mid node of edge 1-2 is off the middle and off the line: the
  // points of that edge follow the arc through it; with true midpoints it is linear.
  LocalElement w = local(corners);
  const int32_t mids[9][3] = {{1, 2, 7},  {2, 3, 8},  {1, 3, 9},  {1, 4, 10}, {2, 5, 11},
                              {3, 6, 12}, {4, 5, 13}, {5, 6, 14}, {4, 6, 15}};
  for (const auto& md : mids) {
    const P3 a = corner(w, md[0]), b = corner(w, md[1]);
    for (int q = 0; q < 3; ++q) w.points.push_back(static_cast<float>(0.5 * (a[q] + b[q])));
    w.nodelist[md[2]] = ++w.pointcount;
  }
  setparams(62, 60, {.n1 = 3, .layers = 2});
  MappedMesh lin = mesh(12);
  generateandplace(w, lin);
  MappedMesh ref = mesh(12);
  setparams(60, 60, {.n1 = 3, .layers = 2});
  generateandplace(e, ref);
  for (int32_t k = 1; k <= divparams.nodecounter; ++k)
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(lin.points[3 * k + q], ref.points[3 * k + q], 1e-5);

  float* mid = w.points.data() + 3 * w.nodelist[7];
  mid[0] = 2.0f, mid[1] = -0.6f;  // on a circle through corners 1 and 2
  setparams(62, 60, {.n1 = 3, .layers = 2});
  const std::vector<float> prm = generateandplace(w, lin);
  const int32_t triple[3] = {1, 2, w.nodelist[7]};
  int32_t onedge = 0;
  for (int32_t k = 1; k <= divparams.nodecounter; ++k) {
    if (prm[3 * k + 1] != 0 || prm[3 * k + 2] != 0) continue;
    std::vector<float> want = {0, 0, 0, prm[3 * k], 0, 0};
    edgepoints(w.points.data(), triple, 1, want.data());
    for (int q = 0; q < 3; ++q) EXPECT_EQ(lin.points[3 * k + q], want[3 + q]) << k;
    ++onedge;
  }
  EXPECT_EQ(onedge, 5);
}

TEST(Placement, QuadrilateralMidSideNodesAtTheMidpoints) {
  const LocalElement e = local({{0, 0, 0}, {4, 0.5, 0}, {5, 3, 0}, {-1, 2.5, 0}});
  setparams(40, 42, {.n1 = 2, .n2 = 3, .ratio1 = 2000});
  divparams.midside = 1;
  MappedMesh m = mesh(12);
  generateandplace(e, m);
  const int32_t mids[4][3] = {{1, 2, 5}, {2, 3, 6}, {3, 4, 7}, {1, 4, 8}};
  for (int32_t r = 1; r <= divparams.elemcounter; ++r) {
    ASSERT_EQ(m.row(r)[0], 42);
    for (const auto& md : mids) {
      const P3 a = pt(m, m.row(r)[md[0]]), b = pt(m, m.row(r)[md[1]]), c = pt(m, m.row(r)[md[2]]);
      for (int q = 0; q < 3; ++q) EXPECT_NEAR(c[q], 0.5 * (a[q] + b[q]), 1e-6);
    }
  }
  EXPECT_NEAR(areasum(m, divparams.elemcounter), subdivtest::polyarea({corner(e, 1), corner(e, 2), corner(e, 3), corner(e, 4)}), 1e-5 * 16);

  // straightmidsidenodes moves the mid nodes of 32/42/62/82 rows and leaves others alone.
  MappedMesh s = mesh(9);
  s.clearto(7, 2);
  const float pts[] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0, 9, 9, 9, 8, 8, 8, 7, 7, 7};
  std::copy(pts, pts + 21, s.points.begin() + 3);
  const int32_t rows[2][9] = {{42, 1, 2, 3, 4, 5, 6, 7, 0}, {43, 1, 2, 3, 4, 0, 0, 0, 0}};
  std::copy(&rows[0][0], &rows[0][0] + 18, s.rows.begin() + 9);
  straightmidsidenodes(s.rows.data(), 9, 2, s.points.data());
  EXPECT_EQ(pt(s, 5), (P3{1, 0, 0}));
  EXPECT_EQ(pt(s, 6), (P3{2, 1, 0}));
  EXPECT_EQ(pt(s, 7), (P3{1, 2, 0}));
}

TEST(Placement, CurvedLinesAndFaces) {
  // Line 22 on a half circle: equal angles; line 25: the spline through its nodes.
  const LocalElement arc = local({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}});
  setparams(22, 20, {.n1 = 4});
  MappedMesh m = mesh(4);
  const std::vector<float> prm = generateandplace(arc, m);
  for (int32_t k = 1; k <= divparams.nodecounter; ++k) {
    EXPECT_NEAR(std::hypot(pt(m, k)[0], pt(m, k)[1]), 1.0, 1e-6);
    EXPECT_NEAR(std::atan2(pt(m, k)[1], pt(m, k)[0]), kPi * prm[3 * k], 2e-6);
  }
  const LocalElement curve =
      local({{0, 0, 0}, {6, 0, 0}, {1, 1, 0}, {3, 1.5, 0}, {5, 1, 0}}, {1, 2, 3, 4, -5});
  setparams(25, 20, {.n1 = 5});
  const std::vector<float> p25 = generateandplace(curve, m);
  const int32_t chain[] = {1, 3, 4, 5, 2};
  std::vector<float> want = p25;
  curveedgepoints({.points = curve.points.data(), .nodes = chain, .nodecount = 5, .given = 1,
                   .count = divparams.nodecounter, .out = want.data()});
  for (int32_t k = 1; k <= divparams.nodecounter; ++k)
    for (int q = 0; q < 3; ++q) EXPECT_EQ(m.points[3 * k + q], want[3 * k + q]);

  // Eight-node quadrilateral on a quarter annulus and a 45 with the same arcs as spline
  // chains of five nodes: the areas sum to the polygon of their boundary points.
  const LocalElement q42 = local({{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}, {1.5, 0, 0},
                                  {2 * kR, 2 * kR, 0}, {0, 1.5, 0}, {kR, kR, 0}});
  const int32_t n2 = 7;
  setparams(42, 40, {.n1 = 3, .n2 = n2});
  MappedMesh f = mesh(12);
  generateandplace(q42, f);
  const double want42 = 0.5 * (n2 + 1) * std::sin(0.5 * kPi / (n2 + 1)) * 3;
  EXPECT_NEAR(areasum(f, divparams.elemcounter), want42, 1e-5 * want42);

  // Triangle 32 with one arc side (a quarter disc) through the whole pipeline.
  const LocalElement t32 = local({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0, 0}, {kR, kR, 0}, {0, 0.5, 0}});
  setparams(32, 30, {.n1 = 6});
  generateandplace(t32, f);
  const double want32 = 0.5 * 7 * std::sin(0.5 * kPi / 7);
  EXPECT_NEAR(areasum(f, divparams.elemcounter), want32, 1e-5 * want32);
}

}  // namespace

namespace {

// Adds a point at fraction f from corner a to corner b of the element; returns its number.
int32_t between(LocalElement& e, int32_t a, int32_t b, double f) {
  const P3 p = corner(e, a), q = corner(e, b);
  for (int c = 0; c < 3; ++c) e.points.push_back(static_cast<float>(p[c] + f * (q[c] - p[c])));
  return ++e.pointcount;
}

TEST(Placement, EdgeNodeFormsOfStraightSolidsAreLinear) {
  // Wedge 65, one inner node per edge off the middle (storage: bottom, verticals, top;
  // the edges 3-1 and 6-4 stored in that direction): the linear wedge.
  const auto wc = {std::array<double, 3>{0, 0, 0}, {3, 0.5, 0.2}, {1, 2, 0},
                   {0.1, 0, 1.5}, {3, 0.7, 1.8}, {1, 2.2, 1.5}};
  LocalElement w = local(wc);
  const int32_t wedges[9][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 5}, {3, 6}, {4, 5}, {5, 6}, {6, 4}};
  int32_t slot = 6;
  for (const auto& ed : wedges) w.nodelist[++slot] = -between(w, ed[0], ed[1], 0.3);
  setparams(65, 60, {.n1 = 2, .layers = 2});
  MappedMesh m = mesh(12);
  const std::vector<float> prm = generateandplace(w, m);
  std::vector<float> lin = prm;
  wedgelinearpoints(w.points.data(), w.nodelist, lin.data(), divparams.nodecounter);
  for (int32_t k = 1; k <= divparams.nodecounter; ++k)
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(m.points[3 * k + q], lin[3 * k + q], 2e-5) << k;

  // Tetrahedron 73, two nodes per edge at the thirds (edge 3-1 stored from 3): linear.
  const auto tc = {std::array<double, 3>{0.5, 0, 0}, {3, 0.2, 0}, {1, 2.5, 0.3}, {1.2, 1, 2}};
  LocalElement t = local(tc);
  const int32_t tets[6][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
  slot = 4;
  for (const auto& ed : tets) {
    t.nodelist[++slot] = between(t, ed[0], ed[1], 1.0 / 3);
    t.nodelist[++slot] = between(t, ed[0], ed[1], 2.0 / 3);
  }
  setparams(73, 70, {.n1 = 3});
  MappedMesh tm = mesh(12);
  const std::vector<float> tp = generateandplace(t, tm);
  std::vector<float> tl = tp;
  tetlinearpoints(t.points.data(), tl.data(), divparams.nodecounter, t.nodelist);
  for (int32_t k = 1; k <= divparams.nodecounter; ++k)
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(tm.points[3 * k + q], tl[3 * k + q], 2e-5) << k;
  EXPECT_EQ(divparams.elemcounter, 64);
}

}  // namespace
