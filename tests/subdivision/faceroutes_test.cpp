#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/facemesh.h"
#include "cpprout/subdivision/facepattern.h"
#include "cpprout/subdivision/faceroutes.h"
#include "cpprout/subdivision/faceshape.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/quadsplit.h"
#include "patterncheck.h"
#include "subdivhelp.h"

namespace {

using patterncheck::check;
using patterncheck::frommapped;
using patterncheck::mesh;
using patterncheck::Sides;
using patterncheck::sides;



void quadparams(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t target = 41) {
  subdivtest::Counts c;
  c.n1 = k1, c.n2 = k2, c.n3 = k3, c.n4 = k4;
  subdivtest::setparams(40, target, c);
}

TEST(FaceRoutes, AllOddCountsAreMeshedHalvedAndRefinedToQuadrilaterals) {
  quadparams(3, 3, 3, 3);
  MappedMesh m = mesh();
  quadfacepattern(nullptr, nullptr, m);
  const int32_t ne = divparams.elemcounter, nn = divparams.nodecounter;
  ASSERT_GT(ne, 0);
  for (int32_t e = 1; e <= ne; ++e) EXPECT_EQ(m.row(e)[0], 40);
  EXPECT_EQ(check(frommapped(m, nn, ne, false), false, sides(3, 3, 3, 3)), "");
  // The coarse pattern on 1, 1, 1, 1 has four quadrilaterals; each becomes four.
  EXPECT_EQ(ne, 16);

  // Odd counts with triangles in the coarse pattern: still quadrilaterals only.
  quadparams(5, 1, 3, 1);
  quadfacepattern(nullptr, nullptr, m);
  for (int32_t e = 1; e <= divparams.elemcounter; ++e) EXPECT_EQ(m.row(e)[0], 40);
  EXPECT_EQ(check(frommapped(m, divparams.nodecounter, divparams.elemcounter, false), false,
                  sides(5, 1, 3, 1)),
            "");
}

TEST(FaceRoutes, CountsNotAllOddGoToThePatternUnchanged) {
  quadparams(3, 3, 3, 2);
  MappedMesh m = mesh();
  quadfacepattern(nullptr, nullptr, m);
  FacePattern p;
  int32_t code = 41;
  facepattern(40, 3, 2, 3, 3, p, code);  // bottom k1, left k4, right k2, top k3
  ASSERT_EQ(divparams.elemcounter, p.elemcount());
  for (int32_t e = 1; e <= p.elemcount(); ++e)
    for (int32_t q = 0; q < 4; ++q) EXPECT_EQ(m.row(e)[q + 1], p.elems[e][q]);
  EXPECT_EQ(check(frommapped(m, divparams.nodecounter, divparams.elemcounter, false), false,
                  sides(3, 3, 3, 2)),
            "");
}

TEST(FaceRoutes, TrianglePatternsAndTheirCodeRewrite) {
  subdivtest::Counts c;
  subdivtest::setparams(30, 134, c);
  MappedMesh m = mesh();
  trianglefacepattern(nullptr, nullptr, 3, 3, 3, m);
  EXPECT_EQ(divparams.target, 134);
  EXPECT_EQ(divparams.nodecounter, 3 * 4 + 6 + 1);
  trianglefacepattern(nullptr, nullptr, 4, 4, 4, m);
  EXPECT_EQ(divparams.target, 135);
  Sides s;
  s.c[0] = s.c[1] = s.c[2] = 4;
  EXPECT_EQ(check(frommapped(m, divparams.nodecounter, divparams.elemcounter, true), true, s), "");
  // Without the face's points the free-mesh route delivers nothing (the drivers then take
  // the face pattern).
  EXPECT_EQ(freemeshpattern(nullptr, nullptr, m), 0);
  EXPECT_EQ(divparams.elemcounter, 0);
}

// The free-mesh route on a square face: the free face mesher's elements in face parameters
// tile the unit square, counter-clockwise, with the edge counts of the record on its sides.
TEST(FreeMeshRoute, SquareFaceTilesTheParameterSquare) {
  MappedMesh m = mesh();
  divparams = DivParams{};
  divparams.macrotype = 40;
  divparams.target = 150;
  for (int32_t q = 1; q <= 4; ++q) divparams.record[q] = 5;
  const float points[3 * 5] = {0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
  int32_t nodelist[kLocalSlots + 1] = {0, 1, 2, 3, 4};
  const int32_t elems = freemeshpattern(points, nodelist, m);
  ASSERT_GT(elems, 0);
  EXPECT_EQ(divparams.elemcounter, elems);
  double area = 0;
  int32_t onbottom = 0;
  for (int32_t k = 1; k <= divparams.nodecounter; ++k) {
    const float* p = m.point(k);
    EXPECT_GE(p[0], -1e-5f);
    EXPECT_LE(p[0], 1 + 1e-5f);
    EXPECT_GE(p[1], -1e-5f);
    EXPECT_LE(p[1], 1 + 1e-5f);
    onbottom += std::fabs(p[1]) < 1e-6f;
  }
  EXPECT_EQ(onbottom, 5 + 2);  // the record's 5 inner points of edge 1 and its corners
  for (int32_t e = 1; e <= elems; ++e) {
    const int32_t* r = m.row(e);
    const int32_t n = r[0] / 10 == 3 ? 3 : 4;
    double a = 0;
    for (int32_t c = 0; c < n; ++c) {
      const float* p = m.point(r[1 + c]);
      const float* q = m.point(r[1 + (c + 1) % n]);
      a += static_cast<double>(p[0]) * q[1] - static_cast<double>(q[0]) * p[1];
    }
    EXPECT_GT(a, 0) << e;
    area += a / 2;
  }
  EXPECT_NEAR(area, 1.0, 1e-4);
}

TEST(RefineToQuads, TrianglesAndQuadrilateralsShareTheirMidNodes) {
  MappedMesh m = mesh();
  m.clearto(4, 2);
  const float pts[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int32_t k = 0; k < 4; ++k) m.point(k + 1)[0] = pts[k][0], m.point(k + 1)[1] = pts[k][1];
  // A triangle and a quadrilateral would not tile; two triangles across the diagonal do.
  const int32_t rows[2][5] = {{30, 1, 2, 3, 0}, {30, 1, 3, 4, 0}};
  for (int32_t e = 0; e < 2; ++e) std::copy(rows[e], rows[e] + 5, m.row(e + 1));
  int32_t ne = 2, nn = 4;
  refinetoquads(m, 1, ne, nn);
  EXPECT_EQ(ne, 6);
  EXPECT_EQ(nn, 4 + 5 + 2);  // five distinct edges, two centroids
  EXPECT_EQ(check(frommapped(m, nn, ne, false), false, sides(1, 1, 1, 1)), "");
  // The three quadrilaterals of the first triangle meet at its centroid.
  const float* g = m.point(m.row(1)[3]);
  EXPECT_NEAR(g[0], 2.0 / 3, 1e-6);
  EXPECT_NEAR(g[1], 1.0 / 3, 1e-6);
  for (int32_t e = 1; e <= 3; ++e) EXPECT_EQ(std::count(m.row(e) + 1, m.row(e) + 5, m.row(1)[3]), 1);
}

// Points of a macro element (1-based local points) and its corner slots.
struct Macro {
  std::vector<float> points{0, 0, 0};
  int32_t nodelist[41] = {};
  explicit Macro(std::initializer_list<std::array<float, 3>> corners) {
    int32_t k = 0;
    for (const auto& c : corners) {
      points.insert(points.end(), c.begin(), c.end());
      ++k;
      nodelist[k] = k;
    }
  }
};

double minangle(const MappedMesh& m, int32_t ne, const Macro& mac) {
  // Corners in the real face: bilinear image of the parameters.
  auto at = [&](int32_t k) {
    const double u = m.point(k)[0], v = m.point(k)[1];
    std::array<double, 3> p{};
    const double w[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
    for (int32_t c = 0; c < 4; ++c)
      for (int32_t q = 0; q < 3; ++q) p[q] += w[c] * mac.points[3 * (c + 1) + q];
    return p;
  };
  double worst = 180;
  for (int32_t e = 1; e <= ne; ++e) {
    const int32_t* r = m.row(e);
    const int32_t n = r[0] == 30 ? 3 : 4;
    for (int32_t k = 0; k < n; ++k) {
      const auto a = at(r[1 + k]), b = at(r[1 + (k + 1) % n]), c = at(r[1 + (k + n - 1) % n]);
      double d = 0, lb = 0, lc = 0;
      for (int32_t q = 0; q < 3; ++q) {
        d += (b[q] - a[q]) * (c[q] - a[q]);
        lb += (b[q] - a[q]) * (b[q] - a[q]);
        lc += (c[q] - a[q]) * (c[q] - a[q]);
      }
      worst = std::min(worst, std::acos(d / std::sqrt(lb * lc)) * 180 / M_PI);
    }
  }
  return worst;
}

TEST(FaceShape, SmoothsOnTheRealFaceAndKeepsTheBoundary) {
  const Macro faces[] = {
      Macro{{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 0}},      // long and thin
      Macro{{0, 0, 0}, {4, 0, 2}, {3, 3, 1.5f}, {-1, 2, 0}},    // tilted, no two sides parallel
      Macro{{0, 0, 0}, {2, 0, 0}, {2, 2, 1.5f}, {0, 2, 0}},     // warped: folded diagonals
      Macro{{0, 0, 0}, {3, 0, 0}, {2, 1, 0}, {1, 1, 0}},        // trapezoid
  };
  for (const Macro& mac : faces) {
    quadparams(6, 2, 3, 5, 42);
    divparams.macrotype = 40;
    MappedMesh plain = mesh(), shaped = mesh();
    quadfacepattern(nullptr, nullptr, plain);
    quadfacepattern(mac.points.data(), mac.nodelist, shaped);
    const int32_t ne = divparams.elemcounter, nn = divparams.nodecounter;
    EXPECT_EQ(check(frommapped(shaped, nn, ne, false), false, sides(6, 2, 3, 5)), "");
    EXPECT_GE(minangle(shaped, ne, mac), minangle(plain, ne, mac) - 1.0);
  }
  // A long thin face: the smoothing on the real face changes the parameters.
  quadparams(6, 2, 3, 5, 42);
  MappedMesh plain = mesh(), shaped = mesh();
  quadfacepattern(nullptr, nullptr, plain);
  quadfacepattern(faces[0].points.data(), faces[0].nodelist, shaped);
  EXPECT_NE(plain.points, shaped.points);
}

TEST(FaceShape, DegenerateFaceKeepsThePattern) {
  // Corners 1, 2 and 4 in line.
  const Macro mac{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  quadparams(4, 2, 3, 5, 42);
  MappedMesh plain = mesh(), shaped = mesh();
  quadfacepattern(nullptr, nullptr, plain);
  quadfacepattern(mac.points.data(), mac.nodelist, shaped);
  EXPECT_EQ(plain.points, shaped.points);
}

TEST(FaceShape, TriangleFace) {
  subdivtest::Counts c;
  subdivtest::setparams(30, 142, c);
  const Macro mac{{0, 0, 0}, {6, 0, 0}, {1, 1, 0}};
  MappedMesh m = mesh();
  trianglefacepattern(mac.points.data(), mac.nodelist, 5, 7, 3, m);
  Sides s;
  s.c[0] = 5, s.c[1] = 7, s.c[2] = 3;
  EXPECT_EQ(check(frommapped(m, divparams.nodecounter, divparams.elemcounter, true), true, s), "");
}

TEST(FaceShape, PlaneToParametersInvertsTheBilinearMap) {
  const float quads[][4][2] = {
      {{0, 0}, {2, 0}, {2.5f, 1.5f}, {-0.5f, 1}},   // general
      {{0, 0}, {3, 0}, {2, 1}, {1, 1}},             // top parallel to the bottom
      {{0, 0}, {2, 0}, {2.5f, 1}, {0.5f, 1}},       // parallelogram
  };
  for (const auto& q : quads) {
    float corners[15] = {};
    for (int32_t k = 0; k < 4; ++k) corners[3 * (k + 1)] = q[k][0], corners[3 * (k + 1) + 1] = q[k][1];
    std::vector<float> pts{0, 0, 0};
    std::vector<std::array<float, 2>> want;
    for (float u : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f})
      for (float v : {0.0f, 0.3f, 0.7f, 1.0f}) {
        const float w[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
        float x = 0, y = 0;
        for (int32_t k = 0; k < 4; ++k) x += w[k] * q[k][0], y += w[k] * q[k][1];
        pts.insert(pts.end(), {x, y, 0});
        want.push_back({u, v});
      }
    ASSERT_EQ(planetofaceparams(corners, 40, pts.data(), static_cast<int32_t>(want.size())), 0);
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_NEAR(pts[3 * (k + 1)], want[k][0], 2e-5);
      EXPECT_NEAR(pts[3 * (k + 1) + 1], want[k][1], 2e-5);
    }
  }
  // Triangle: collapsed parameters; the last node of a side with 120 inner nodes keeps its
  // place instead of being snapped onto the apex side.
  float tri[12] = {0, 0, 0, 0, 0, 0, 4, 0, 0, 1, 3, 0};
  const float v = 120.0f / 121.0f, s = 1.0f;
  std::vector<float> pts{0, 0, 0, s * 4 * (1 - v) + v * 1, v * 3, 0};
  ASSERT_EQ(planetofaceparams(tri, 30, pts.data(), 1), 0);
  EXPECT_NEAR(pts[3], 1.0, 1e-4);
  EXPECT_NEAR(pts[4], v, 1e-5);
}

// Rows of local quadrilaterals (word 0 type, nodes from word 1) over the given points.
MappedMesh localquads(const std::vector<std::array<float, 2>>& pts,
                      const std::vector<std::array<int32_t, 4>>& quads, int32_t width = 9) {
  MappedMesh m = mesh(width);
  m.clearto(static_cast<int32_t>(pts.size()), static_cast<int32_t>(quads.size()));
  for (size_t k = 0; k < pts.size(); ++k)
    m.point(static_cast<int32_t>(k) + 1)[0] = pts[k][0], m.point(static_cast<int32_t>(k) + 1)[1] = pts[k][1];
  for (size_t e = 0; e < quads.size(); ++e) {
    int32_t* r = m.row(static_cast<int32_t>(e) + 1);
    r[0] = 40;
    std::copy(quads[e].begin(), quads[e].end(), r + 1);
  }
  return m;
}

std::vector<int32_t> words(const MappedMesh& m, int32_t e, int32_t n = 5) {
  return std::vector<int32_t>(m.row(e), m.row(e) + n);
}

TEST(QuadSplit, CornerAngleChoosesTheDiagonal) {
  struct Case {
    std::vector<std::array<float, 2>> pts;
    int32_t minangle;
    int32_t elems;
    std::vector<int32_t> first, second;
  };
  const Case cases[] = {
      // Unit square: never split below 89.
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 30, 1, {40, 1, 2, 3, 4}, {}},
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 120, 1, {40, 1, 2, 3, 4}, {}},
      // 20 degrees at corner 1: the diagonal 2-4 leaves it whole.
      {{{0, 0}, {3, -0.53f}, {4, 0}, {3, 0.53f}}, 30, 2, {30, 1, 2, 4, 0}, {30, 2, 3, 4, 0}},
      // 20 degrees at corner 2: the diagonal 1-3.
      {{{3, 0.53f}, {0, 0}, {3, -0.53f}, {4, 0}}, 30, 2, {30, 1, 2, 3, 0}, {30, 4, 1, 3, 0}},
      // 170 degrees at corner 2: the diagonal through it.
      {{{0, 0}, {1, 0}, {2, 0.176f}, {0, 1}}, 30, 2, {30, 1, 2, 4, 0}, {30, 2, 3, 4, 0}},
      // 88.5 degrees with a minimum of 120 (taken as 89): split.
      {{{0, 0}, {1, 0}, {1.0262f, 1}, {0, 1}}, 120, 2, {30, 1, 2, 4, 0}, {30, 2, 3, 4, 0}},
      // A negative minimum splits nothing.
      {{{0, 0}, {3, -0.53f}, {4, 0}, {3, 0.53f}}, -1, 1, {40, 1, 2, 3, 4}, {}},
  };
  for (const Case& c : cases) {
    MappedMesh m = localquads(c.pts, {{1, 2, 3, 4}});
    int32_t ne = 1, angle = c.minangle;
    splitlocalquads(m, ne, angle);
    EXPECT_EQ(angle, std::min(c.minangle, 89));
    ASSERT_EQ(ne, c.elems) << c.pts[2][0];
    EXPECT_EQ(words(m, 1), c.first);
    if (ne == 2) {
      EXPECT_EQ(words(m, 2), c.second);
    }
  }
}

TEST(QuadSplit, FeRowsKeepTheirWordsAndAppendedHalvesAreNotExaminedAgain) {
  // Two elements: a sharp quadrilateral (split) and a square (kept), then a hexahedron on
  // the sharp face.
  const float xyz[][3] = {{0, 0, 0}, {3, -0.53f, 0}, {4, 0, 0}, {3, 0.53f, 0}, {5, 0, 0},
                          {5, 1, 0}, {4, 1, 0},      {0, 0, 1}, {3, -0.53f, 1}, {4, 0, 1},
                          {3, 0.53f, 1}};
  std::vector<float> coords{0, 0, 0};
  for (const auto& p : xyz) coords.insert(coords.end(), p, p + 3);
  const int32_t w = 12;
  std::vector<int32_t> rows(4 * w, 0);
  const int32_t r1[] = {7, 40, 11, 12, 1, 2, 3, 4};
  const int32_t r2[] = {8, 40, 13, 14, 3, 5, 6, 7};
  const int32_t r3[] = {9, 80, 15, 16, 1, 2, 3, 4, 8, 9, 10, 11};
  std::copy(std::begin(r1), std::end(r1), rows.begin() + w);
  std::copy(std::begin(r2), std::end(r2), rows.begin() + 2 * w);
  std::copy(std::begin(r3), std::end(r3), rows.begin() + 3 * w);
  const int32_t n = splitquads(coords.data(), rows, w, 3, 30.0f);
  ASSERT_EQ(n, 5);
  auto row = [&](int32_t e) { return std::vector<int32_t>(rows.begin() + e * w, rows.begin() + e * w + w); };
  EXPECT_EQ(row(1), (std::vector<int32_t>{7, 30, 11, 12, 1, 2, 4, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(2), (std::vector<int32_t>{8, 40, 13, 14, 3, 5, 6, 7, 0, 0, 0, 0}));
  EXPECT_EQ(row(3), (std::vector<int32_t>{9, 60, 15, 16, 1, 2, 4, 8, 9, 11, 0, 0}));
  EXPECT_EQ(row(4), (std::vector<int32_t>{1, 30, 11, 12, 2, 3, 4, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(5), (std::vector<int32_t>{1, 60, 15, 16, 2, 3, 4, 9, 10, 11, 0, 0}));
}

}  // namespace
