// Distributed surface loads into node forces on the three surfaces: the forces add up to the
// load over the covered area (p A on a plane, p A over a sheared plane, p theta (r3^2 - r1^2)
// / 2 on a ring section, p R theta h on a cylinder), a total load rescales them, the
// direction turns with the surface, and malformed input gives no forces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cpprout/loads/surfload.h"
#include "cpprout/model/state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Mesh {
  std::vector<float> coords{0, 0, 0};
  std::vector<int32_t> rows;
  int32_t width = 8;
  int32_t node(double x, double y, double z) {
    coords.push_back(static_cast<float>(x));
    coords.push_back(static_cast<float>(y));
    coords.push_back(static_cast<float>(z));
    return nodes();
  }
  void element(int32_t type, std::vector<int32_t> nodes) {
    std::vector<int32_t> row(static_cast<size_t>(width), 0);
    row[0] = static_cast<int32_t>(rows.size()) / width + 1;
    row[1] = type;
    for (size_t k = 0; k < nodes.size(); ++k) row[4 + k] = nodes[k];
    rows.insert(rows.end(), row.begin(), row.end());
  }
  int32_t nodes() const { return static_cast<int32_t>(coords.size() / 3) - 1; }
  // Grid of (nx + 1)(ny + 1) nodes at place(i, j), quadrilaterals counter-clockwise in (i, j).
  template <class Place>
  void grid(int32_t nx, int32_t ny, Place place) {
    const int32_t first = nodes() + 1;
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) {
        const auto p = place(i, j);
        node(p[0], p[1], p[2]);
      }
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        const int32_t a = first + i + (nx + 1) * j;
        element(40, {a, a + 1, a + nx + 2, a + nx + 1});
      }
  }
  int32_t at(int32_t i, int32_t j, int32_t nx) const { return 1 + i + (nx + 1) * j; }
  SurfLoadResult load(const SurfLoadParams& p, const SurfLoadOptions& o) const {
    return surfload_to_nodes(coords.data(), nodes(), rows.data(), width, static_cast<int32_t>(rows.size()) / width,
                             nullptr, p, o);
  }
};

double valuesum(const SurfLoadResult& r) {
  double s = 0;
  for (double v : r.values) s += v;
  return s;
}
void forcesum(const SurfLoadResult& r, double* F) {
  F[0] = F[1] = F[2] = 0;
  for (const SurfLoadEntry& e : r.entries)
    for (int c = 0; c < 3; ++c) F[c] += e.force[c];
}
double magnitudesum(const SurfLoadResult& r) {
  double s = 0;
  for (const SurfLoadEntry& e : r.entries) s += std::hypot(e.force[0], e.force[1], e.force[2]);
  return s;
}

SurfLoadParams params(int32_t a, int32_t b, int32_t c, std::initializer_list<float> p, std::initializer_list<float> limits = {0, 1, 0, 1}) {
  SurfLoadParams s;
  s.systemnodes[0] = a;
  s.systemnodes[1] = b;
  s.systemnodes[2] = c;
  std::copy(limits.begin(), limits.end(), s.limits);
  std::copy(p.begin(), p.end(), s.p);
  s.loadset = 7;
  return s;
}
SurfLoadOptions options(int32_t surface, int32_t limits = 2) {
  SurfLoadOptions o;
  o.surfacekind = surface;
  o.limitkind = limits;
  return o;
}

class SurfLoad : public ::testing::Test {
 protected:
  void SetUp() override { resetmodelstate(); }
  void TearDown() override { resetmodelstate(); }
};

TEST_F(SurfLoad, PlaneLoadsAddUpToTheirIntegral) {
  // A 4 x 3 plate of unit quadrilaterals in a tilted plane through a, b, c.
  const double n[3] = {0, -0.6, 0.8};  // the plane's normal: y tilted into z
  Mesh m;
  m.grid(4, 3, [](int32_t i, int32_t j) { return std::array<double, 3>{double(i), 0.8 * j, 0.6 * j}; });
  const int32_t a = m.at(0, 0, 4), b = m.at(4, 0, 4), c = m.at(0, 3, 4);
  struct Case {
    const char* name;
    std::vector<float> p;
    std::vector<float> limits;
    int32_t kind;
    float total;
    double expected;
  };
  const std::vector<Case> cases = {
      {"constant", {2}, {0, 1, 0, 1}, 2, 0, 2 * 12},
      {"constant, absolute half", {2}, {0, 2, 0, 3}, 1, 0, 2 * 6},
      {"bilinear", {1, 3, 5, 7}, {0, 1, 0, 1}, 2, 0, 4 * 12},
      // Simpson over the rectangle: corners 1, midpoints 2, centre 3 from the quadratic.
      {"quadratic", {1, 1, 1, 1, 2, 2, 2, 2}, {0, 1, 0, 1}, 2, 0, 12 * (4 + 4 * 8 + 16 * 3) / 36},
      {"total rescales", {1, 3, 5, 7}, {0, 1, 0, 1}, 2, -10, 10},
      // A typed total is taken by its size, whatever the pressures' sign; none typed, they
      // keep it.
      {"total over a negative load", {-1, -3, -5, -7}, {0, 1, 0, 1}, 2, 10, 10},
      {"negative load, no total", {-2}, {0, 1, 0, 1}, 2, 0, -2 * 12},
      {"only p1 and a zero sum of the rest: constant", {5, 1, -1}, {0, 1, 0, 1}, 2, 0, 5 * 12},
      {"middle part", {1}, {0.25, 0.75, 1.0f / 3, 2.0f / 3}, 2, 0, 2 * 1},
  };
  for (const Case& k : cases) {
    SurfLoadParams p = params(a, b, c, {});
    std::copy(k.p.begin(), k.p.end(), p.p);
    std::copy(k.limits.begin(), k.limits.end(), p.limits);
    p.total = LoadTotal::typed(k.total);
    const SurfLoadResult r = m.load(p, options(1, k.kind));
    ASSERT_EQ(r.status, SurfLoadStatus::done) << k.name;
    EXPECT_NEAR(valuesum(r), k.expected, 1e-4 * std::fabs(k.expected)) << k.name;
    double F[3];
    forcesum(r, F);
    for (int c2 = 0; c2 < 3; ++c2) EXPECT_NEAR(F[c2], k.expected * n[c2], 2e-4 * std::fabs(k.expected)) << k.name;
    for (const SurfLoadEntry& e : r.entries) EXPECT_EQ(e.loadset, 7);
  }
}

TEST_F(SurfLoad, DirectionScalesAndTurnsTheForces) {
  Mesh m;
  m.grid(2, 2, [](int32_t i, int32_t j) { return std::array<double, 3>{double(i), double(j), 0}; });
  SurfLoadParams p = params(m.at(0, 0, 2), m.at(2, 0, 2), m.at(0, 2, 2), {1});
  p.total = LoadTotal::typed(8);
  p.direction[0] = 0;
  p.direction[1] = 0;
  p.direction[2] = 2;
  SurfLoadResult r = m.load(p, options(1));
  double F[3];
  forcesum(r, F);
  EXPECT_NEAR(F[2], 16, 1e-4);
  // Along the local x axis, which is global x here.
  p.direction[0] = 1;
  p.direction[2] = 0;
  r = m.load(p, options(1));
  forcesum(r, F);
  EXPECT_NEAR(F[0], 8, 1e-4);
  EXPECT_NEAR(F[2], 0, 1e-4);
  // Without a direction taken from the parameters: (0, 0, 1).
  SurfLoadOptions o = options(1);
  o.directionsource = 0;
  r = m.load(p, o);
  forcesum(r, F);
  EXPECT_NEAR(F[2], 8, 1e-4);
}

TEST_F(SurfLoad, ShearedPlaneCoversTheParallelogram) {
  // Rows along (1, 0) and (1, 1): c at 45 degrees from a-b.
  Mesh m;
  m.grid(4, 3, [](int32_t i, int32_t j) { return std::array<double, 3>{double(i + j), double(j), 0}; });
  const SurfLoadParams p = params(m.at(0, 0, 4), m.at(4, 0, 4), m.at(0, 3, 4), {2});
  const SurfLoadResult r = m.load(p, options(1));
  ASSERT_EQ(r.status, SurfLoadStatus::done);
  EXPECT_NEAR(valuesum(r), 2 * 12, 1e-4 * 24);
  // An inner node carries a whole cell's load (area 1 each).
  EXPECT_NEAR(r.values[static_cast<size_t>(m.at(1, 1, 4))], 2, 1e-4);
}

TEST_F(SurfLoad, RingSectionAndCylinderAddUpToTheirAreas) {
  const double p = 3;
  // Ring section r 2..4, 0..60 degrees in the plane z = 1.
  Mesh ring;
  const double theta = kPi / 3;
  ring.grid(4, 2, [&](int32_t i, int32_t j) {
    const double r = 2 + j, t = theta * i / 4;
    return std::array<double, 3>{r * std::cos(t), r * std::sin(t), 1};
  });
  SurfLoadResult r = ring.load(params(ring.at(0, 0, 4), ring.at(4, 0, 4), ring.at(0, 2, 4), {float(p)}), options(2));
  ASSERT_EQ(r.status, SurfLoadStatus::done);
  EXPECT_NEAR(valuesum(r), p * theta * (16 - 4) / 2, 1e-4 * p * theta * 6);
  EXPECT_NEAR(magnitudesum(r), p * theta * 6, 2e-4 * p * theta * 6);
  // The outer ring carries more than the inner one (radius weighting): compare the outer
  // corner with the inner corner of the first column.
  EXPECT_GT(r.values[static_cast<size_t>(ring.at(0, 2, 4))], r.values[static_cast<size_t>(ring.at(0, 0, 4))]);

  // Cylinder R 5 about the z axis, 0..90 degrees, z 0..4. The direction (0, 0, 1) is the
  // local z = (a -> b) x (a -> c): outwards from a at 0 degrees towards b at 90, inwards the
  // other way round.
  Mesh cyl;
  const double R = 5, phi = kPi / 2, h = 4;
  cyl.grid(6, 2, [&](int32_t i, int32_t j) {
    const double t = phi * i / 6;
    return std::array<double, 3>{R * std::cos(t), R * std::sin(t), 2.0 * j};
  });
  for (const int32_t sense : {1, -1}) {
    const int32_t a = sense > 0 ? cyl.at(0, 0, 6) : cyl.at(6, 0, 6), b = sense > 0 ? cyl.at(6, 0, 6) : cyl.at(0, 0, 6);
    const int32_t c = sense > 0 ? cyl.at(0, 2, 6) : cyl.at(6, 2, 6);
    r = cyl.load(params(a, b, c, {float(p)}), options(3));
    ASSERT_EQ(r.status, SurfLoadStatus::done);
    EXPECT_NEAR(valuesum(r), p * R * phi * h, 1e-4 * p * R * phi * h);
    EXPECT_NEAR(magnitudesum(r), p * R * phi * h, 2e-4 * p * R * phi * h);
    for (const SurfLoadEntry& e : r.entries) {
      const float* x = cyl.coords.data() + 3 * e.node;
      EXPECT_GT(sense * (e.force[0] * x[0] + e.force[1] * x[1]), 0) << e.node;
      EXPECT_NEAR(e.force[2], 0, 1e-5);
    }
  }
  // A given radius below half the chord has no axis.
  SurfLoadParams bad = params(cyl.at(0, 0, 6), cyl.at(6, 0, 6), cyl.at(0, 2, 6), {float(p)});
  bad.givenradius = 1;
  r = cyl.load(bad, options(3));
  EXPECT_EQ(r.status, SurfLoadStatus::frame);
  EXPECT_TRUE(r.entries.empty());
}

// Faces whose edges follow no axis of the surface carry an area load over their own shape:
// a ring section and a cylinder whose inner nodes are moved off their radial, circular and
// axial lines add up to the same load as the regular meshes, and the plane's to its
// integral and first moments (which the corner functions reproduce).
TEST_F(SurfLoad, FacesOffTheAxesCarryTheirShare) {
  const double p = 3;
  // Inner nodes moved by up to 0.3 of a face across, nodes on the edges along them.
  auto off = [](int32_t i, int32_t j, int32_t nx, int32_t ny) {
    const double u = i > 0 && i < nx ? 0.3 * ((i * 7 + j * 5) % 3 - 1) : 0.0;
    const double v = j > 0 && j < ny ? 0.3 * ((i * 5 + j) % 3 - 1) : 0.0;
    return std::array<double, 2>{u * (j > 0 && j < ny ? 1.0 : 0.5), v};
  };
  Mesh ring;
  const double theta = kPi / 3;
  ring.grid(4, 2, [&](int32_t i, int32_t j) {
    const auto d = off(i, j, 4, 2);
    const double r = 2 + j + d[1], t = theta * (i + d[0]) / 4;
    return std::array<double, 3>{r * std::cos(t), r * std::sin(t), 1};
  });
  SurfLoadResult r = ring.load(params(ring.at(0, 0, 4), ring.at(4, 0, 4), ring.at(0, 2, 4), {float(p)}), options(2));
  ASSERT_EQ(r.status, SurfLoadStatus::done);
  EXPECT_NEAR(valuesum(r), p * theta * (16 - 4) / 2, 1e-5 * p * theta * 6);
  EXPECT_EQ(r.entries.size(), 15u);

  Mesh cyl;
  const double R = 5, phi = kPi / 2, h = 4;
  cyl.grid(6, 2, [&](int32_t i, int32_t j) {
    const auto d = off(i, j, 6, 2);
    const double t = phi * (i + d[0]) / 6, z = 2 * (j + d[1]);
    return std::array<double, 3>{R * std::cos(t), R * std::sin(t), z};
  });
  r = cyl.load(params(cyl.at(0, 0, 6), cyl.at(6, 0, 6), cyl.at(0, 2, 6), {float(p)}), options(3));
  ASSERT_EQ(r.status, SurfLoadStatus::done);
  EXPECT_NEAR(valuesum(r), p * R * phi * h, 1e-5 * p * R * phi * h);
  EXPECT_EQ(r.entries.size(), 21u);

  // The plane: 3 x 2 faces, a linear load 1..4 along x: p = 1 + x over 3 x 2 has the total
  // 15 and the moment 2 (9 / 2 + 9) = 27 about x = 0.
  Mesh plane;
  plane.grid(3, 2, [&](int32_t i, int32_t j) {
    const auto d = off(i, j, 3, 2);
    return std::array<double, 3>{i + d[0], j + d[1], 0};
  });
  r = plane.load(params(plane.at(0, 0, 3), plane.at(3, 0, 3), plane.at(0, 2, 3), {1, 4, 4, 1}), options(1));
  ASSERT_EQ(r.status, SurfLoadStatus::done);
  double total = 0, moment = 0;
  for (int32_t i = 1; i <= plane.nodes(); ++i) {
    total += r.values[static_cast<size_t>(i)];
    moment += r.values[static_cast<size_t>(i)] * plane.coords[3 * static_cast<size_t>(i)];
  }
  EXPECT_NEAR(total, 15, 1e-5);
  EXPECT_NEAR(moment, 27, 1e-5);

  // Triangles take their share as well: the plane's faces cut into two each.
  Mesh cut;
  cut.coords = plane.coords;
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t a = plane.at(i, j, 3), b = plane.at(i + 1, j, 3), c = plane.at(i + 1, j + 1, 3), d = plane.at(i, j + 1, 3);
      cut.element(30, {a, b, c});
      cut.element(30, {a, c, d});
    }
  r = cut.load(params(plane.at(0, 0, 3), plane.at(3, 0, 3), plane.at(0, 2, 3), {1, 4, 4, 1}), options(1));
  ASSERT_EQ(r.status, SurfLoadStatus::done);
  total = moment = 0;
  for (int32_t i = 1; i <= cut.nodes(); ++i) {
    total += r.values[static_cast<size_t>(i)];
    moment += r.values[static_cast<size_t>(i)] * cut.coords[3 * static_cast<size_t>(i)];
  }
  // The seven-point rule of the triangles has its weights to six digits.
  EXPECT_NEAR(total, 15, 1e-5 * 15);
  EXPECT_NEAR(moment, 27, 1e-5 * 27);
  EXPECT_EQ(r.entries.size(), 12u);
}

TEST_F(SurfLoad, LineOnASharedEdgeIsAppliedOnce) {
  Mesh m;
  m.grid(2, 1, [](int32_t i, int32_t j) { return std::array<double, 3>{double(i), double(j), 0}; });
  // The line x = 1 from y 0 to 1: the common edge of the two faces; a strip 0.03 wide.
  const SurfLoadResult r = m.load(params(m.at(0, 0, 2), m.at(2, 0, 2), m.at(0, 1, 2), {10}, {1, 1, 0, 1}), options(1, 1));
  ASSERT_EQ(r.status, SurfLoadStatus::done);
  EXPECT_NEAR(valuesum(r), 10 * 0.03, 1e-5);
  // Nearly all of it on the two nodes of the line.
  EXPECT_GT(r.values[static_cast<size_t>(m.at(1, 0, 2))] + r.values[static_cast<size_t>(m.at(1, 1, 2))], 0.29);
}

TEST_F(SurfLoad, MalformedInputGivesNoForces) {
  Mesh m;
  m.grid(2, 2, [](int32_t i, int32_t j) { return std::array<double, 3>{double(i), double(j), 0}; });
  const SurfLoadParams p = params(m.at(0, 0, 2), m.at(2, 0, 2), m.at(0, 2, 2), {1});
  struct Case {
    const char* name;
    SurfLoadOptions o;
    SurfLoadStatus status;
  };
  SurfLoadOptions polygonlimits = options(1, 3), polygonkind = options(4), zero = options(1);
  const Case cases[] = {{"polygon limits", polygonlimits, SurfLoadStatus::badlimits},
                        {"polygon surface", polygonkind, SurfLoadStatus::badkind}};
  for (const Case& c : cases) {
    const SurfLoadResult r = m.load(p, c.o);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_TRUE(r.entries.empty()) << c.name;
  }
  SurfLoadParams reversed = p;
  reversed.limits[0] = 0.8f;
  reversed.limits[1] = 0.2f;
  EXPECT_EQ(m.load(reversed, zero).status, SurfLoadStatus::badlimits);
  SurfLoadParams nothing = p;
  nothing.p[0] = 0;
  EXPECT_EQ(m.load(nothing, zero).status, SurfLoadStatus::noload);
  // A small load is a load: 5e-6 (5 Pa in N/mm^2) over the 2 x 2 plate.
  SurfLoadParams small = p;
  small.p[0] = 5e-6f;
  const SurfLoadResult r = m.load(small, zero);
  EXPECT_EQ(r.status, SurfLoadStatus::done);
  EXPECT_NEAR(valuesum(r), 2e-5, 1e-11);
  // A beam among the loaded elements.
  Mesh t = m;
  t.element(20, {1, 2});
  EXPECT_EQ(t.load(p, zero).status, SurfLoadStatus::badelement);
  // Faces turned 45 degrees against a-b do not follow the axes: a line load finds no edge
  // to act on (an area load takes them over their own shape).
  Mesh turned;
  turned.grid(2, 2, [](int32_t i, int32_t j) { return std::array<double, 3>{double(i - j), double(i + j), 0}; });
  const int32_t b = turned.node(2, 0, 0), c = turned.node(0, 2, 0);
  EXPECT_EQ(turned.load(params(turned.at(0, 0, 2), b, c, {1}, {1, 1, 0, 2}), options(1, 1)).status,
            SurfLoadStatus::notaligned);
  EXPECT_EQ(turned.load(params(turned.at(0, 0, 2), b, c, {1}), zero).status, SurfLoadStatus::done);
}

TEST(SurfLoadValues, CompletionLooksAtTheSums) {
  float constant[8] = {5, 1, -1, 0, 0, 0, 0, 0};
  completeloadvalues(constant);
  for (float v : constant) EXPECT_EQ(v, 5);
  float linear[8] = {1, 3, 5, 7, 0, 0, 0, 0};
  completeloadvalues(linear);
  const float means[8] = {1, 3, 5, 7, 2, 4, 6, 4};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(linear[k], means[k]);
  float quadratic[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  completeloadvalues(quadratic);
  EXPECT_EQ(quadratic[4], 5);
}

}  // namespace
