// Pressure on shells into nodal forces: the quadrature tables integrate what they must, single
// elements share their load as the consistent loads say, and whole surfaces keep the load's
// invariants (sum of magnitudes p A, no moment about the centroid of a flat plate, a closed
// box in balance, the p h^2 pattern of a uniform grid).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cpprout/loads/loadareas.h"
#include "cpprout/loads/pressure.h"
#include "cpprout/loads/shapefunctions.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "support/meshfixtures.h"

namespace {

constexpr double kRel = 1e-5;

// Points and rows of a small mesh, 1-based points.
struct Mesh {
  std::vector<float> coords{0, 0, 0};
  std::vector<int32_t> rows;
  int32_t width = 12;
  int32_t node(double x, double y, double z) {
    coords.push_back(static_cast<float>(x));
    coords.push_back(static_cast<float>(y));
    coords.push_back(static_cast<float>(z));
    return static_cast<int32_t>(coords.size() / 3) - 1;
  }
  void element(int32_t type, std::vector<int32_t> nodes) {
    std::vector<int32_t> row(static_cast<size_t>(width), 0);
    row[1] = type;
    for (size_t k = 0; k < nodes.size(); ++k) row[4 + k] = nodes[k];
    rows.insert(rows.end(), row.begin(), row.end());
  }
  int32_t nodes() const { return static_cast<int32_t>(coords.size() / 3) - 1; }
  PressureResult pressure(double p) const {
    PressureArgs a;
    a.coords = coords.data();
    a.nodecount = nodes();
    a.rows = rows.data();
    a.rowwidth = width;
    a.elemcount = static_cast<int32_t>(rows.size()) / width;
    a.pressure = p;
    return pressure_to_nodes(a);
  }
};

const double* force(const PressureResult& r, int32_t node) { return r.forces.data() + 3 * node; }
double magnitude(const double* f) { return std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]); }

// Sum of forces and of moments about r0.
void sums(const Mesh& m, const PressureResult& r, const double* r0, double* F, double* M) {
  for (int c = 0; c < 3; ++c) F[c] = M[c] = 0;
  for (int32_t i = 1; i <= m.nodes(); ++i) {
    const double* f = force(r, i);
    const double d[3] = {m.coords[3 * i] - r0[0], m.coords[3 * i + 1] - r0[1], m.coords[3 * i + 2] - r0[2]};
    for (int c = 0; c < 3; ++c) F[c] += f[c];
    M[0] += d[1] * f[2] - d[2] * f[1];
    M[1] += d[2] * f[0] - d[0] * f[2];
    M[2] += d[0] * f[1] - d[1] * f[0];
  }
}

TEST(ShapeFunctions, RulesIntegrateTheirPolynomials) {
  // 3 x 3 Gauss on the unit square is exact up to degree 5 per direction.
  double g[3];
  gaussabscissae(0, 1, g);
  double s = 0;
  for (int j = 0; j < kGaussPoints; ++j) s += kGaussWeights324[j] * std::pow(g[j % 3], 5) * std::pow(g[j / 3], 4);
  EXPECT_NEAR(s / 324.0, (1.0 / 6) * (1.0 / 5), 1e-12);
  // The seven-point rule integrates degree 5 on the unit triangle (up to its rounded table).
  const TriangleRule7& r = trianglerule7();
  double t = 0;
  for (int j = 0; j < kTrianglePoints; ++j) t += 0.5 * r.w[j] * std::pow(r.u[j], 3) * std::pow(r.v[j], 2);
  EXPECT_NEAR(t, 6.0 * 2.0 / 5040.0, 1e-6);  // 3! 2! / (3 + 2 + 2)!
  // Node 1 of the bilinear square at the first Gauss point.
  double table[8][kGaussPoints];
  quadgauss9values4(0, 1, 0, 1, table);
  EXPECT_NEAR(table[0][0], 0.7872983, 1e-7);
  // Every function set sums to 1 everywhere; the derivatives to 0.
  for (int quadratic : {0, 1}) {
    double q[8], tr[6], dq[16], dt[12];
    quadshapevalues(0.3, 0.7, q, quadratic);
    triangleshapevalues(tr, quadratic, 0.2, 0.5);
    quadshapederivs(dq, 0.3, 0.7, quadratic);
    triangleshapederivs(dt, quadratic, 0.2, 0.5);
    double sq = 0, st = 0, sdq[2] = {0, 0}, sdt[2] = {0, 0};
    for (int k = 0; k < (quadratic ? 8 : 4); ++k) {
      sq += q[k];
      sdq[0] += dq[2 * k];
      sdq[1] += dq[2 * k + 1];
    }
    for (int k = 0; k < (quadratic ? 6 : 3); ++k) {
      st += tr[k];
      sdt[0] += dt[2 * k];
      sdt[1] += dt[2 * k + 1];
    }
    EXPECT_NEAR(sq, 1, 1e-12);
    EXPECT_NEAR(st, 1, 1e-12);
    EXPECT_NEAR(sdq[0], 0, 1e-12);
    EXPECT_NEAR(sdq[1], 0, 1e-12);
    EXPECT_NEAR(sdt[0], 0, 1e-12);
    EXPECT_NEAR(sdt[1], 0, 1e-12);
  }
}

// Single elements: forces along the normal, magnitudes from the consistent loads.
TEST(Pressure, SingleElementsShareTheirLoad) {
  struct Case {
    const char* name;
    int32_t type;
    std::vector<std::array<double, 3>> points;
    std::vector<int32_t> slots;  // node numbers, 0 for an empty mid slot
    double p;
    std::vector<double> expected;  // force magnitude per node 1..n
    double total;
  };
  const std::vector<Case> cases = {
      {"square side 2", 40, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1, 2, 3, 4}, 1, {1, 1, 1, 1}, 4},
      {"triangle of area 1", 30, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {1, 2, 3}, 3, {1, 1, 1}, 3},
      {"quadratic quadrilateral: corners only", 42,
       {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}},
       {1, 2, 3, 4, 5, 6, 7, 8}, 1, {1, 1, 1, 1, 0, 0, 0, 0}, 4},
      {"quadratic triangle without mid nodes", 32, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {1, 2, 3, 0, 0, 0}, 3,
       {1, 1, 1}, 3},
      {"trapezoid", 40, {{0, 0, 0}, {3, 0, 0}, {2, 1, 0}, {1, 1, 0}}, {1, 2, 3, 4}, 1,
       // consistent loads of the bilinear trapezoid: 7/12, 7/12, 5/12, 5/12
       {7.0 / 12, 7.0 / 12, 5.0 / 12, 5.0 / 12}, 2},
  };
  for (const Case& c : cases) {
    Mesh m;
    for (const auto& p : c.points) m.node(p[0], p[1], p[2]);
    m.element(c.type, c.slots);
    const PressureResult r = m.pressure(c.p);
    EXPECT_NEAR(r.total, c.total, kRel * c.total) << c.name;
    EXPECT_EQ(r.degenerate, 0) << c.name;
    for (size_t k = 0; k < c.expected.size(); ++k) {
      const double* f = force(r, static_cast<int32_t>(k) + 1);
      EXPECT_NEAR(magnitude(f), c.expected[k], kRel) << c.name << " node " << k + 1;
      // Along +z: the corners run counter-clockwise seen from above.
      if (c.expected[k] > 0) {
        EXPECT_NEAR(f[2], magnitude(f), 1e-9) << c.name;
      }
    }
  }
}

TEST(Pressure, ReversedElementsReverseTheirForcesAndCurvedMidNodesTiltThem) {
  Mesh a, b;
  for (Mesh* m : {&a, &b})
    for (const auto& p : {std::array<double, 3>{0, 0, 0}, {2, 0, 0.3}, {2, 1.5, 0}, {0, 2, 0.2}}) m->node(p[0], p[1], p[2]);
  a.element(40, {1, 2, 3, 4});
  b.element(40, {1, 4, 3, 2});
  const PressureResult ra = a.pressure(2.5), rb = b.pressure(2.5);
  for (int32_t i = 1; i <= 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(ra.forces[3 * i + c], -rb.forces[3 * i + c], 1e-9);

  // A flat square whose mid nodes lie above it: the corner normals lean outwards, the
  // magnitudes still add up to p x (corner) area.
  Mesh m;
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 0.4}, {2, 1, 0.4},
                        {1, 2, 0.4}, {0, 1, 0.4}})
    m.node(p[0], p[1], p[2]);
  m.element(42, {1, 2, 3, 4, 5, 6, 7, 8});
  const PressureResult r = m.pressure(1);
  double sum = 0;
  for (int32_t i = 1; i <= 4; ++i) {
    const double* f = force(r, i);
    sum += magnitude(f);
    EXPECT_GT(std::hypot(f[0], f[1]), 0.05) << i;  // tilted
  }
  EXPECT_NEAR(sum, 4, kRel * 4);
  for (int32_t i = 5; i <= 8; ++i) EXPECT_EQ(magnitude(force(r, i)), 0.0);
}

TEST(Pressure, OtherTypesAndDegenerateElementsGiveNothing) {
  Mesh m;
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}) m.node(p[0], p[1], p[2]);
  m.element(20, {1, 2});
  m.element(1, {4});
  m.element(30, {1, 2, 3});        // collinear: no area
  m.element(40, {1, 2, 2, 1});     // collapsed
  const PressureResult r = m.pressure(5);
  EXPECT_EQ(r.skipped, 2);
  EXPECT_EQ(r.degenerate, 2);
  EXPECT_EQ(r.total, 0);
  for (double f : r.forces) EXPECT_EQ(f, 0.0);
}

// A quadrilateral whose corners 3 and 4 are one node is the triangle it draws: the same
// forces as that triangle (mid nodes of its edges included), p A in all; elements left out
// are named by row, with the area their corners span.
TEST(Pressure, CollapsedQuadrilateralLoadsAsItsTriangle) {
  Mesh quad, tri;
  for (Mesh* m : {&quad, &tri})
    for (const auto& p : {std::array<double, 3>{0, 0, 0}, {3, 0, 0}, {0, 5, 0}, {1.5, 0, 0}, {1.5, 2.5, 0}, {0, 2.5, 0}})
      m->node(p[0], p[1], p[2]);
  quad.element(40, {1, 2, 3, 3});
  tri.element(30, {1, 2, 3});
  quad.element(42, {1, 2, 3, 3, 4, 5, 3, 6});
  tri.element(32, {1, 2, 3, 4, 5, 6});
  for (Mesh* m : {&quad, &tri})  // rotations of the collapsed corner pair give the same
    m->element(m == &quad ? 40 : 30, m == &quad ? std::vector<int32_t>{3, 3, 1, 2} : std::vector<int32_t>{3, 1, 2});
  const PressureResult q = quad.pressure(2), t = tri.pressure(2);
  EXPECT_EQ(q.degenerate, 0);
  EXPECT_TRUE(q.leftout.empty());
  EXPECT_NEAR(q.total, 3 * 2 * 7.5, kRel * 45);
  ASSERT_EQ(q.forces.size(), t.forces.size());
  for (size_t k = 0; k < q.forces.size(); ++k) EXPECT_NEAR(q.forces[k], t.forces[k], kRel * 45) << k;

  Mesh m;
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}) m.node(p[0], p[1], p[2]);
  m.element(30, {1, 2, 4});        // loaded
  m.element(30, {1, 2, 3});        // collinear: no area, none lost
  m.element(40, {1, 2, 1, 2});     // two pairs: no triangle
  const PressureResult r = m.pressure(1);
  EXPECT_EQ(r.leftout, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(r.lostarea, 0.0);
  EXPECT_NEAR(r.total, 0.5, kRel);
}

// A tilted, non-uniform plate: sum of magnitudes p A, resultant p A n, no moment about the
// centroid; a uniform grid gives p h^2 inside, half on edges, a quarter at corners.
TEST(Pressure, PlatesKeepTheLoadsInvariants) {
  const int32_t nx = 4, ny = 3;
  const double h = 0.5, p = 3;
  // The plate z = 0.5 x + 0.25 y, i.e. normal (-0.5, -0.25, 1) / |.|.
  Mesh m;
  for (int32_t j = 0; j <= ny; ++j)
    for (int32_t i = 0; i <= nx; ++i) m.node(i * h, j * h, 0.5 * i * h + 0.25 * j * h);
  for (int32_t j = 0; j < ny; ++j)
    for (int32_t i = 0; i < nx; ++i) {
      const int32_t a = 1 + i + (nx + 1) * j;
      m.element(40, {a, a + 1, a + nx + 2, a + nx + 1});
    }
  const PressureResult r = m.pressure(p);
  const double stretch = std::sqrt(1 + 0.25 + 0.0625);
  const double A = nx * h * ny * h * stretch;
  double sum = 0;
  for (int32_t i = 1; i <= m.nodes(); ++i) sum += magnitude(force(r, i));
  EXPECT_NEAR(sum, p * A, kRel * p * A);
  const double centroid[3] = {nx * h / 2, ny * h / 2, 0.5 * nx * h / 2 + 0.25 * ny * h / 2};
  double F[3], M[3];
  sums(m, r, centroid, F, M);
  const double n[3] = {-0.5 / stretch, -0.25 / stretch, 1 / stretch};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(F[c], p * A * n[c], kRel * p * A);
    EXPECT_NEAR(M[c], 0, kRel * p * A);
  }
  // Node pattern of the grid.
  const double unit = p * h * h * stretch;
  auto at = [&](int32_t i, int32_t j) { return magnitude(force(r, 1 + i + (nx + 1) * j)); };
  EXPECT_NEAR(at(1, 1), unit, kRel * unit);
  EXPECT_NEAR(at(2, 0), unit / 2, kRel * unit);
  EXPECT_NEAR(at(0, 2), unit / 2, kRel * unit);
  EXPECT_NEAR(at(0, 0), unit / 4, kRel * unit);
  EXPECT_NEAR(at(nx, ny), unit / 4, kRel * unit);
}

TEST(Pressure, ClosedBoxOfHexahedraIsInBalance) {
  resetmodelstate();
  const int32_t nx = 3, ny = 2, nz = 2;
  createstruct(nx * ny * nz + 5, 12, (nx + 1) * (ny + 1) * (nz + 1) + 5, 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, nx, ny, nz);
  for (int32_t k = 0; k < nz; ++k)
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        const int32_t e = ++s.elemcount;
        int32_t* row = s.editrow(e);
        row[0] = e;
        row[1] = 80;
        for (int32_t c = 0; c < 8; ++c)
          row[4 + c] = meshfixtures::gridnode(i + meshfixtures::kUnitCube[c][0], j + meshfixtures::kUnitCube[c][1],
                                              k + meshfixtures::kUnitCube[c][2], nx, ny, first);
      }
  const SurfaceRows faces = surfacerows(s, nullptr, 12);
  EXPECT_EQ(faces.count, 2 * (nx * ny + ny * nz + nx * nz));
  PressureArgs a;
  a.coords = s.coords.data();
  a.nodecount = s.nodecount;
  a.rows = faces.rows.data();
  a.rowwidth = faces.width;
  a.elemcount = faces.count;
  a.pressure = 2;
  const PressureResult r = pressure_to_nodes(a);
  const double area = 2.0 * (nx * ny + ny * nz + nx * nz);
  double sum = 0, F[3] = {0, 0, 0}, M[3] = {0, 0, 0};
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    const double* f = force(r, i);
    const float* x = s.coord(i);
    sum += magnitude(f);
    for (int c = 0; c < 3; ++c) F[c] += f[c];
    M[0] += x[1] * f[2] - x[2] * f[1];
    M[1] += x[2] * f[0] - x[0] * f[2];
    M[2] += x[0] * f[1] - x[1] * f[0];
  }
  EXPECT_NEAR(r.total, 2 * area, kRel * 2 * area);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(F[c], 0, 1e-4);
    EXPECT_NEAR(M[c], 0, 1e-4);
  }
  // Outward: the corner node at the origin is pushed towards (-1, -1, -1).
  const double* f0 = force(r, first);
  EXPECT_LT(f0[0], 0);
  EXPECT_LT(f0[1], 0);
  EXPECT_LT(f0[2], 0);
  EXPECT_GT(sum, 0);
  resetmodelstate();
}

}  // namespace
