// Polygon-limited loads: the shares of the nodes are the integrals of the element functions
// over the part of each element inside the load polygon. Checked against an independent
// clip (each element clipped by the polygon's half-planes, area and first moments by the
// shoelace formula): since the bilinear functions sum to 1 and reproduce x and y, the
// shares must sum to the covered area and their moments to its first moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "cpprout/loads/loadareas.h"
#include "cpprout/loads/polyload.h"
#include "support/platemodels.h"
#include "support/property.h"

namespace {

using Poly = std::vector<std::array<double, 2>>;

// Sutherland-Hodgman: the convex subject clipped by the convex counter-clockwise clip.
Poly clip(Poly subject, const Poly& clipper) {
  for (size_t k = 0; k < clipper.size() && !subject.empty(); ++k) {
    const auto& a = clipper[k];
    const auto& b = clipper[(k + 1) % clipper.size()];
    auto side = [&](const std::array<double, 2>& p) {
      return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);
    };
    Poly out;
    for (size_t i = 0; i < subject.size(); ++i) {
      const auto& p = subject[i];
      const auto& q = subject[(i + 1) % subject.size()];
      const double sp = side(p), sq = side(q);
      if (sp >= 0) out.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        const double t = sp / (sp - sq);
        out.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
      }
    }
    subject = out;
  }
  return subject;
}
// Area and first moments (integrals of x and y) of a simple polygon.
std::array<double, 3> moments(const Poly& p) {
  double a = 0, mx = 0, my = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    const auto& v = p[(i + 1) % p.size()];
    const double c = u[0] * v[1] - v[0] * u[1];
    a += c;
    mx += (u[0] + v[0]) * c;
    my += (u[1] + v[1]) * c;
  }
  return {a / 2, mx / 6, my / 6};
}

struct Mesh {
  std::vector<float> coords{0, 0, 0};
  std::vector<int32_t> rows;
  int32_t width = 12;
  int32_t node(double x, double y) {
    coords.insert(coords.end(), {static_cast<float>(x), static_cast<float>(y), 0.0f});
    return static_cast<int32_t>(coords.size() / 3) - 1;
  }
  void element(int32_t type, std::vector<int32_t> nodes) {
    std::vector<int32_t> row(static_cast<size_t>(width), 0);
    row[1] = type;
    for (size_t k = 0; k < nodes.size(); ++k) row[4 + k] = nodes[k];
    rows.insert(rows.end(), row.begin(), row.end());
  }
  int32_t count() const { return static_cast<int32_t>(rows.size()) / width; }
  int32_t nodes() const { return static_cast<int32_t>(coords.size() / 3) - 1; }
  PolyLoadResult load(const Poly& polygon, int32_t mode = 1) {
    std::vector<float> p;
    for (const auto& q : polygon) p.insert(p.end(), {static_cast<float>(q[0]), static_cast<float>(q[1])});
    p.insert(p.end(), {static_cast<float>(polygon[0][0]), static_cast<float>(polygon[0][1])});
    return polyload_to_nodes(rows.data(), width, count(), coords.data(), nodes(), p, mode);
  }
  Poly corners(int32_t e) const {
    Poly out;
    const int32_t* row = rows.data() + static_cast<size_t>(e) * width;
    for (int k = 0; k < (row[1] < 40 ? 3 : 4); ++k) out.push_back({coords[3 * row[4 + k]], coords[3 * row[4 + k] + 1]});
    return out;
  }
  // The covered area and its moments by the independent clip.
  std::array<double, 3> covered(const Poly& polygon) const {
    std::array<double, 3> sum{0, 0, 0};
    for (int32_t e = 0; e < count(); ++e) {
      const auto m = moments(clip(corners(e), polygon));
      for (int k = 0; k < 3; ++k) sum[k] += m[k];
    }
    return sum;
  }
  std::array<double, 3> sharemoments(const PolyLoadResult& r) const {
    std::array<double, 3> sum{0, 0, 0};
    for (int32_t i = 1; i <= nodes(); ++i) {
      sum[0] += r.shares[i];
      sum[1] += r.shares[i] * coords[3 * i];
      sum[2] += r.shares[i] * coords[3 * i + 1];
    }
    return sum;
  }
};

// A 5 x 4 grid of unit cells whose inner nodes are shaken (non-parallel sides), with the
// cells of the last column split into two triangles each.
Mesh shakengrid(std::mt19937& rng) {
  Mesh m;
  std::uniform_real_distribution<double> shake(-0.2, 0.2);
  const int32_t nx = 5, ny = 4;
  for (int32_t j = 0; j <= ny; ++j)
    for (int32_t i = 0; i <= nx; ++i) {
      const bool inner = i > 0 && i < nx && j > 0 && j < ny;
      m.node(i + (inner ? shake(rng) : 0), j + (inner ? shake(rng) : 0));
    }
  for (int32_t j = 0; j < ny; ++j)
    for (int32_t i = 0; i < nx; ++i) {
      const int32_t a = 1 + i + (nx + 1) * j;
      if (i == nx - 1) {
        m.element(30, {a, a + 1, a + nx + 2});
        m.element(30, {a, a + nx + 2, a + nx + 1});
      } else {
        m.element(40, {a, a + 1, a + nx + 2, a + nx + 1});
      }
    }
  return m;
}

TEST(PolyLoad, SharesMatchAnIndependentClip) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> centre(0.5, 4.5), radius(0.3, 2.5), angle(0, 6.283185307);
  std::uniform_int_distribution<int> corners(3, 8);
  for (int trial = 0; trial < 60; ++trial) {
    Mesh m = shakengrid(rng);
    const double cx = centre(rng), cy = centre(rng) * 0.8, rx = radius(rng), ry = radius(rng);
    std::vector<double> angles;
    for (int k = corners(rng); k > 0; --k) angles.push_back(angle(rng));
    std::sort(angles.begin(), angles.end());
    Poly polygon;
    for (double a : angles) polygon.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    const auto expected = m.covered(polygon);
    const PolyLoadResult r = m.load(polygon);
    ASSERT_EQ(r.status, 0);
    const auto got = m.sharemoments(r);
    const double scale = std::max(expected[0], 1e-3);
    EXPECT_NEAR(got[0], expected[0], 1e-4 * scale + 1e-6) << "trial " << trial;
    EXPECT_NEAR(got[1], expected[1], 1e-4 * scale * 5 + 1e-6) << "trial " << trial;
    EXPECT_NEAR(got[2], expected[2], 1e-4 * scale * 5 + 1e-6) << "trial " << trial;
  }
}

TEST(PolyLoad, PolygonCornersOnMeshLinesAndNodes) {
  std::mt19937 rng(7);
  Mesh m = shakengrid(rng);
  // Corners on grid nodes of the outer frame, and on the straight boundary x = 0.
  const std::vector<Poly> polygons = {
      {{0, 0}, {2, 0}, {2, 1}, {0, 1}},
      {{0, 0.5}, {1, 0}, {5, 0}, {5, 4}, {0, 4}},
      {{0, 0}, {5, 0}, {5, 4}, {0, 4}},
  };
  for (const Poly& p : polygons) {
    const auto expected = m.covered(p);
    const auto got = m.sharemoments(m.load(p));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], expected[k], 1e-4 * expected[0]) << k;
  }
}

TEST(PolyLoad, WholeElementsAndOrientation) {
  // A unit square inside the polygon: a quarter at each corner; given clockwise it is
  // renumbered in its row.
  Mesh m;
  for (const auto& p : {std::array<double, 2>{0, 0}, {1, 0}, {1, 1}, {0, 1}}) m.node(p[0], p[1]);
  m.element(40, {1, 4, 3, 2});
  const PolyLoadResult r = m.load({{-1, -1}, {2, -1}, {2, 2}, {-1, 2}});
  for (int32_t i = 1; i <= 4; ++i) EXPECT_NEAR(r.shares[i], 0.25, 1e-6) << i;
  EXPECT_EQ(m.rows[5], 2);  // now 1, 2, 3, 4
  EXPECT_EQ(m.rows[7], 4);
  // Touching along an edge only: nothing.
  const PolyLoadResult t = m.load({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
  for (double s : t.shares) EXPECT_EQ(s, 0.0);
  // Its right side 3e-5 out of the polygon: cut, not whole (the side's nodes get a^2/4 of
  // the part 0 <= x <= a, the others a/2 - a^2/4; the seven-point rule's weights have six
  // digits, the whole element would give 1.5e-5 more on the side).
  const double a = static_cast<float>(1 - 3e-5);
  const PolyLoadResult h = m.load({{-1, -1}, {a, -1}, {a, 2}, {-1, 2}});
  for (int32_t i : {1, 4}) EXPECT_NEAR(h.shares[i], a / 2 - a * a / 4, 1e-6) << i;
  for (int32_t i : {2, 3}) EXPECT_NEAR(h.shares[i], a * a / 4, 1e-6) << i;
}

// A polygon that touches the element's outline (a corner on its edge) is clipped by its
// half-planes: the common part comes back closed, its last point its first, and covers what
// the independent clip covers, whatever the number of its points (the half square's four
// points fill their list just when it is closed).
TEST(PolyLoad, TouchingClipIsClosed) {
  const std::vector<double> square = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  const std::vector<Poly> polygons = {
      {{0.5, 0}, {2, 0}, {2, 2}, {0.5, 2}},                // half the square
      {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}},            // a diamond on the edges' mid points
      {{0.5, 0}, {0.9, 0.1}, {1, 0.5}, {0.9, 0.9}, {0.5, 1}, {0.1, 0.9}, {0, 0.5}, {0.1, 0.1}},  // an octagon
  };
  for (const Poly& p : polygons) {
    SCOPED_TRACE(p.size());
    std::vector<double> closed;
    for (const auto& q : p) closed.insert(closed.end(), {q[0], q[1]});
    closed.insert(closed.end(), {p[0][0], p[0][1]});
    int32_t status = 0;
    const std::vector<double> common = clipelementpolygon(square, closed, status);
    EXPECT_EQ(status, 0);
    ASSERT_GE(common.size(), 8u);
    EXPECT_EQ(common[common.size() - 2], common[0]);
    EXPECT_EQ(common[common.size() - 1], common[1]);
    Poly ring;
    for (size_t k = 0; k + 2 < common.size(); k += 2) ring.push_back({common[k], common[k + 1]});
    EXPECT_NEAR(moments(ring)[0], moments(clip({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, p))[0], 1e-12);
  }
}

TEST(PolyLoad, ArcEdgesBulgeOnlyOutwards) {
  // Unit square with its edge 2-3 curved: mid node at (1.2, 0.5) bulges out, at (0.8, 0.5) in.
  for (const double mx : {1.2, 0.8}) {
    Mesh m;
    for (const auto& p : {std::array<double, 2>{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}, {mx, 0.5}, {0.5, 1}, {0, 0.5}})
      m.node(p[0], p[1]);
    m.element(42, {1, 2, 3, 4, 5, 6, 7, 8});
    const PolyLoadResult r = m.load({{-1, -1}, {3, -1}, {3, 3}, {-1, 3}});
    double sum = 0;
    for (double s : r.shares) sum += s;
    if (mx < 1) {
      EXPECT_NEAR(sum, 1, 1e-5);
      continue;
    }
    // Four chords on the arc through (1, 0), (1.2, 0.5), (1, 1): between the square plus the
    // inscribed triangle and the square plus the whole circular segment.
    const double R = (0.25 + 0.04) / 0.4, segment = R * R * std::acos((R - 0.2) / R) - (R - 0.2) * std::sqrt(2 * R * 0.2 - 0.04);
    EXPECT_GT(sum, 1 + 0.5 * 0.2);
    EXPECT_LT(sum, 1 + segment);
    // The arc mapping blends x linearly across the element: the bulge spreads over all four
    // corners, symmetric about the middle line.
    EXPECT_NEAR(r.shares[1], r.shares[4], 1e-3);
    EXPECT_NEAR(r.shares[2], r.shares[3], 1e-3);
    EXPECT_GT(r.shares[2], 0.27);
  }
}

// One element over a load rectangle with a pressure of the rectangle's eight-node function:
// the element's corner functions times the pressure, integrated over its part inside the
// rectangle, by the slices of the test (platemodels.h) and by the program's fan of triangles
// or Gauss points over the element's own shape.
struct ShapedFace {
  int32_t corners = 4;
  std::array<std::array<double, 2>, 4> P{};
  plates::Pressure q;
  int32_t distribution = 0;
  bool parallelogram = false;
  bool hair = false;  // a square whose side reaches out of the rectangle by a hair
};
property::Generator<ShapedFace> shapedfaces() {
  using property::between;
  auto unit = [] { return *between(0, 1000) / 1000.0; };
  const rc::Gen<ShapedFace> gen = rc::gen::exec([unit] {
    ShapedFace f;
    f.corners = *rc::gen::element(3, 4);
    f.parallelogram = f.corners == 4 && *rc::gen::element(false, false, true);
    f.hair = f.corners == 4 && *rc::gen::element(false, false, false, false, true);
    // Corners about a square turned by a, moved by up to 0.3 of its side (convex).
    const double a = f.hair ? 0 : unit() * 6.283, side = 0.2 + unit(), cx = unit(), cy = unit();
    const double base[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    for (int k = 0; k < 4; ++k) {
      const double shake = f.hair ? 0 : 0.3;
      const double x = base[k][0] + shake * (unit() - 0.5), y = base[k][1] + shake * (unit() - 0.5);
      f.P[static_cast<size_t>(k)] = {side * (x * std::cos(a) - y * std::sin(a)), side * (x * std::sin(a) + y * std::cos(a))};
    }
    if (f.parallelogram) f.P[2] = {f.P[1][0] + f.P[3][0] - f.P[0][0], f.P[1][1] + f.P[3][1] - f.P[0][1]};
    for (auto& c : f.P) c = {c[0] + cx, c[1] + cy};
    if (f.corners == 3) f.P[3] = f.P[2];
    f.q.sl = unit() * 1.5 - 0.5;
    f.q.sr = f.q.sl + 0.05 + 1.5 * unit();
    f.q.tl = unit() * 1.5 - 0.5;
    f.q.tr = f.q.tl + 0.05 + 1.5 * unit();
    if (f.hair) {
      // The rectangle around the square but for its right side, 3e-5 of it out.
      f.q.sl = f.P[0][0] - side;
      f.q.tl = f.P[0][1] - side;
      f.q.tr = f.P[2][1] + side;
      f.q.sr = f.P[2][0] - 3e-5 * side;
    }
    f.distribution = *between(0, 2);
    f.q.p.fill(1);
    const int given = f.distribution == 0 ? 1 : f.distribution == 1 ? 4 : 8;
    for (int k = 0; k < given; ++k) f.q.p[static_cast<size_t>(k)] = 0.5 + 4 * unit();
    if (f.distribution == 0) f.q.p.fill(f.q.p[0]);
    if (f.distribution == 1)
      for (int k = 0; k < 4; ++k) f.q.p[static_cast<size_t>(4 + k)] = (f.q.p[static_cast<size_t>(k)] + f.q.p[static_cast<size_t>((k + 1) % 4)]) / 2;
    return f;
  });
  auto inside = [](const ShapedFace& f, const std::array<double, 2>& p) {
    return p[0] > f.q.sl && p[0] < f.q.sr && p[1] > f.q.tl && p[1] < f.q.tr;
  };
  auto allinside = [inside](const ShapedFace& f) {
    return std::all_of(f.P.begin(), f.P.end(), [&](const auto& p) { return inside(f, p); });
  };
  auto someinside = [inside](const ShapedFace& f) {
    return std::any_of(f.P.begin(), f.P.end(), [&](const auto& p) { return inside(f, p); });
  };
  return property::edged(
      gen, {{"a triangle", [](const ShapedFace& f) { return f.corners == 3; }},
            {"a parallelogram", [](const ShapedFace& f) { return f.parallelogram; }},
            {"a quadrilateral that is no parallelogram", [](const ShapedFace& f) { return f.corners == 4 && !f.parallelogram; }},
            {"an element wholly inside the rectangle", allinside},
            {"an element cut by the rectangle", [=](const ShapedFace& f) { return someinside(f) && !allinside(f); }},
            {"a corner of the rectangle within a quadrilateral", [](const ShapedFace& f) {
               Poly element(f.P.begin(), f.P.end());
               const Poly corner = {{f.q.sl - 9, f.q.tl - 9}, {f.q.sl, f.q.tl - 9}, {f.q.sl, f.q.tl}, {f.q.sl - 9, f.q.tl}};
               const double part = moments(clip(element, corner))[0];
               return f.corners == 4 && part > 0.01 * moments(element)[0] && part < 0.99 * moments(element)[0];
             }},
            {"a quadratic pressure", [](const ShapedFace& f) { return f.distribution == 2; }},
            {"a side a hair out of the rectangle", [](const ShapedFace& f) { return f.hair; }}});
}

VORNIKA_PROPERTY(ShapedFaces, AreTheSlicesOfTheTest, 300, shapedfaces(), (const ShapedFace& f)) {
  double corners[8];
  for (int k = 0; k < f.corners; ++k) {
    corners[2 * k] = f.P[static_cast<size_t>(k)][0];
    corners[2 * k + 1] = f.P[static_cast<size_t>(k)][1];
  }
  const std::vector<double> rectangle = {f.q.sl, f.q.tl, f.q.sr, f.q.tl, f.q.sr, f.q.tr, f.q.sl, f.q.tr, f.q.sl, f.q.tl};
  double got[4] = {}, expected[4];
  elementpolygonloads(corners, f.corners, rectangle, [&f](const double* x) { return f.q.at(x[0], x[1]); }, got);
  plates::elementloads(f.P, f.q, expected);
  if (f.corners == 3) expected[2] += expected[3];
  // Beside the whole element's load; the seven-point rule has its weights to six digits.
  double whole = 0, largest = 0;
  for (double v : f.q.p) largest = std::max(largest, std::fabs(v));
  whole = std::fabs(moments(Poly(f.P.begin(), f.P.begin() + f.corners))[0]) * largest;
  for (int k = 0; k < f.corners; ++k) RC_ASSERT(std::fabs(got[k] - expected[k]) <= 1e-5 * whole);
}

TEST(LoadPolygons, TypedAndPickedPolygonsAreMadeConvexCounterClockwise) {
  struct Case {
    const char* name;
    std::vector<float> points;
    int32_t result;
    float firstx;  // x of point 2 afterwards
  };
  const Case cases[] = {
      {"counter-clockwise square", {0, 0, 1, 0, 1, 1, 0, 1}, 5, 1},
      {"clockwise square", {0, 0, 0, 1, 1, 1, 1, 0}, 5, 1},
      {"last pick near the first", {0, 0, 1, 0, 1, 1, 0, 1, 0.001f, 0.002f}, 5, 1},
      {"L shape", {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2}, -1, 0},
      {"two points", {0, 0, 1, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    std::vector<float> p = c.points;
    EXPECT_EQ(closeconvexpolygon(p), c.result) << c.name;
    if (c.result < 0) continue;
    EXPECT_EQ(static_cast<int32_t>(p.size()), 2 * c.result) << c.name;
    EXPECT_EQ(p[2], c.firstx) << c.name;
    EXPECT_EQ(p[p.size() - 2], p[0]) << c.name;
    EXPECT_EQ(p.back(), p[1]) << c.name;
  }
}

}  // namespace
