// FE nodes moved onto a VDAFS surface, checked against the surface's own formula: along z
// for a macro element in a plane z = const, along the normal of a tilted macro element's
// plane otherwise; nodes out of reach and the nodes of line macro elements stay. The plane
// of a polygon, and VDAFS entities turned into elements.
#include <cmath>
#include <vector>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/vdafs/vdaeval.h"
#include "cpprout/vdafs/vdaproject.h"
#include "support/demohelpers.h"
#include "vdafixture.h"

namespace {

// The surface z = 0.5 + 0.1 x^2 + 0.05 y^2 over [0, 2] x [0, 2], as its test computes it.
float roof(float x, float y) { return 0.5f + 0.1f * x * x + 0.05f * y * y; }

class Projection : public VdaTest {
 protected:
  void SetUp() override {
    VdaTest::SetUp();
    VdaSurf s;
    s.m = s.k = 1;
    s.ubreaks = {0, 1};
    s.vbreaks = {0, 1};
    // x = 2s, y = 2t, z = 0.5 + 0.4 s^2 + 0.2 t^2 (rows of three coefficients per power of t).
    s.patches.push_back(makepatch(3, 3, {0, 2, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 2, 0, 0, 0, 0, 0},
                                  {0.5, 0, 0.4, 0, 0, 0, 0.2, 0, 0}));
    surface = appendvdaentity(makeentity("ROOF", kVdaSurf, s));
    updatevdaboxes();
    vdastore.active = surface;
    maxdeviation = 0;
    createstruct(10, 8, 40, 1);
    createstruct(20, 8, 60, 2);
  }
  void TearDown() override {
    for (int32_t t : {1, 2, 3}) freestruct(t);
    clearcoorsystab();
    VdaTest::TearDown();
  }
  // Table entry i of the macro element i: this surface and its FE elements.
  void assign(int32_t macro, int32_t first, int32_t last) {
    if (table.size() <= static_cast<size_t>(macro)) table.resize(static_cast<size_t>(macro) + 1);
    table[static_cast<size_t>(macro)] = {surface, first, last};
  }
  // An FE grid of quadrilaterals over the nodes given row by row (nx x ny points).
  static void quadgrid(const std::vector<int32_t>& n, int32_t nx, int32_t ny) {
    for (int32_t j = 0; j + 1 < ny; ++j)
      for (int32_t i = 0; i + 1 < nx; ++i)
        demoelement(festruct, 40, 1, {n[j * nx + i], n[j * nx + i + 1], n[(j + 1) * nx + i + 1], n[(j + 1) * nx + i]});
  }
  int32_t surface = 0;
  std::vector<SurfAssignment> table;
};

// A macro quadrilateral in the plane z = 0: its 3 x 3 FE nodes move along z onto the
// surface; the largest move counts the nodes the iteration placed (the ones on grid points
// of the search are placed without it). Nodes of an FE element out of reach (x = 3.5) and
// of a line macro element stay where they are.
TEST_F(Projection, FlatMacroElementMovesNodesAlongZ) {
  StructureContainer& m = macrostruct;
  for (float y : {0.0f, 2.0f})
    for (float x : {0.0f, 2.0f}) demonode(m, x, y);
  demoelement(m, 40, 1, {1, 2, 4, 3});
  demoelement(m, 20, 1, {1, 2});
  std::vector<int32_t> grid;
  for (float y : {0.0f, 1.0f, 2.0f})
    for (float x : {0.0f, 1.0f, 2.0f}) grid.push_back(demonode(festruct, x, y));
  quadgrid(grid, 3, 3);
  const int32_t far1 = demonode(festruct, 3.5f, 0), far2 = demonode(festruct, 3.5f, 2);
  demoelement(festruct, 40, 1, {grid[2], far1, far2, grid[8]});
  const int32_t l1 = demonode(festruct, 0.5f, 0.5f), l2 = demonode(festruct, 1.5f, 0.5f);
  demoelement(festruct, 20, 1, {l1, l2});
  assign(1, 1, 5);
  assign(2, 6, 6);
  std::vector<int8_t> placement(static_cast<size_t>(festruct.nodecount) + 1, kNodeUntried);
  smoothfeonsurf(surface, table, &placement);
  // Told node by node: the grid placed (also the two corners the far element shares), the
  // far nodes missed, the line's nodes not tried.
  for (int32_t k : grid) EXPECT_EQ(placement[static_cast<size_t>(k)], kNodePlaced) << k;
  EXPECT_EQ(placement[static_cast<size_t>(far1)], kNodeMissed);
  EXPECT_EQ(placement[static_cast<size_t>(far2)], kNodeMissed);
  EXPECT_EQ(placement[static_cast<size_t>(l1)], kNodeUntried);
  for (int32_t k : grid) {
    const float* p = festruct.coord(k);
    SCOPED_TRACE(k);
    EXPECT_NEAR(p[2], roof(p[0], p[1]), 1e-4);
    EXPECT_NEAR(p[0], std::round(p[0]), 2e-3);  // moved along z only
    EXPECT_NEAR(p[1], std::round(p[1]), 2e-3);
  }
  EXPECT_NEAR(maxdeviation, roof(2, 1), 0.01f);  // (2, 2) lies on a grid point
  for (int32_t k : {far1, far2, l1, l2}) EXPECT_EQ(festruct.coord(k)[2], 0.0f) << k;
  // The surface keeps its coefficients.
  float at[2] = {0.5f, 0.5f}, xyz[3];
  evalvdasurface(*vdastore.table[surface].as<VdaSurf>(), at, 1, xyz);
  EXPECT_NEAR(xyz[2], roof(1, 1), 1e-6);
}

// A tilted macro triangle through three surface points: its FE nodes, on the triangle's
// plane at first, end on the surface (moved along the plane's normal, so x and y change
// too).
TEST_F(Projection, TiltedMacroElementMovesNodesAlongItsNormal) {
  StructureContainer& m = macrostruct;
  const float a[3] = {0, 0, roof(0, 0)}, b[3] = {2, 0, roof(2, 0)}, c[3] = {0, 2, roof(0, 2)};
  for (const float* p : {a, b, c}) demonode(m, p[0], p[1], p[2]);
  demoelement(m, 30, 1, {1, 2, 3});
  auto mid = [](const float* p, const float* q) {
    return demonode(festruct, (p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2);
  };
  const int32_t na = demonode(festruct, a[0], a[1], a[2]), nb = demonode(festruct, b[0], b[1], b[2]);
  const int32_t nc = demonode(festruct, c[0], c[1], c[2]);
  const int32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
  demoelement(festruct, 30, 1, {na, ab, ca});
  demoelement(festruct, 30, 1, {ab, nb, bc});
  demoelement(festruct, 30, 1, {ca, bc, nc});
  demoelement(festruct, 30, 1, {ab, bc, ca});
  const float before = festruct.coord(bc)[0];
  assign(1, 1, 4);
  smoothfeonsurf(surface, table);
  for (int32_t k = 1; k <= festruct.nodecount; ++k) {
    const float* p = festruct.coord(k);
    EXPECT_NEAR(p[2], roof(p[0], p[1]), 1e-4) << k;
  }
  EXPECT_GT(std::fabs(festruct.coord(bc)[0] - before), 1e-3);  // not along z
  EXPECT_GE(coorsysslot(-99), 0);
}

// The plane of a polygon: none in a plane z = const or for a slender polygon; a tilted
// triangle whose second point is the one farthest from the first gets its plane through
// the three points.
TEST_F(Projection, PolygonPlaneFromItsWidestTriangle) {
  struct Case {
    const char* name;
    std::vector<float> points;  // 1-based
    int32_t result;
  };
  const Case cases[] = {
      {"z = const", {0, 0, 0, 0, 0, 1, 2, 0, 1, 2, 2, 1, 0, 2, 1}, 0},
      {"second point farthest", {0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 1, 0.5f}, -99},
      {"slender", {0, 0, 0, 0, 0, 0, 10, 0, 0.5f, 5, 0.05f, 0.25f}, 0},
      {"tilted square", {0, 0, 0, 0, 0, 0, 1, 0, 0.5f, 1, 1, 0.5f, 0, 1, 0}, -99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearcoorsystab();
    int32_t abc[3];
    const int32_t n = static_cast<int32_t>(c.points.size() / 3) - 1;
    EXPECT_EQ(choosepolygonplane(c.points.data(), n, abc), c.result);
    EXPECT_EQ(coorsysslot(-99) >= 0, c.result == -99);
  }
  // The triangle's system: x along 1 -> 2, z along the triangle's normal (-1, -1, 2) / |.|.
  const std::vector<float> t = {0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 1, 0.5f};
  int32_t abc[3];
  ASSERT_EQ(choosepolygonplane(t.data(), 3, abc), -99);
  EXPECT_EQ(std::vector<int32_t>(abc, abc + 3), (std::vector<int32_t>{1, 2, 3}));
  const CoordSystem& cs = coorsystab.sys[coorsysslot(-99)];
  const float nz = (-cs.e3[0] - cs.e3[1] + 2 * cs.e3[2]) / std::sqrt(6.0f);
  EXPECT_NEAR(std::fabs(nz), 1.0f, 1e-5);
}

// VDAFS entities as elements of the scratch structure: a half circle one element of three
// nodes, a little more two of five; a curve of two segments two elements sharing their
// middle node; points one-node elements. IDs count the rows.
TEST_F(Projection, EntitiesBecomeElements) {
  createstruct(10, 8, 30, 3);
  VdaCircle half{{1, 2, 3, 2, 1, 0, 0, 0, 1, 0, 0, 180}};
  addvdacircle(half);
  VdaCircle more = half;
  more.v[11] = 180.5;
  addvdacircle(more);
  VdaCurve curve;
  curve.n = 2;
  curve.breaks = {0, 1, 2};
  curve.segments = {makesegment(2, {0, 1, 0, 0, 0, 0}), makesegment(2, {1, 1, 0, 0, 0, 0})};
  addvdacurve(curve);
  const float points[6] = {7, 8, 9, 4, 5, 6};
  addvdapoints(points, 2);
  const StructureContainer& s = scratchstruct;
  ASSERT_EQ(s.elemcount, 7);
  ASSERT_EQ(s.nodecount, 3 + 5 + 5 + 2);
  auto row = [&s](int32_t e) { return std::vector<int32_t>(s.row(e), s.row(e) + 7); };
  EXPECT_EQ(row(1), (std::vector<int32_t>{1, 22, 0, 0, 1, 3, 2}));
  EXPECT_EQ(row(2), (std::vector<int32_t>{2, 22, 0, 0, 4, 6, 5}));
  EXPECT_EQ(row(3), (std::vector<int32_t>{3, 22, 0, 0, 6, 8, 7}));
  EXPECT_EQ(row(4), (std::vector<int32_t>{4, 22, 0, 0, 9, 11, 10}));
  EXPECT_EQ(row(5), (std::vector<int32_t>{5, 22, 0, 0, 11, 13, 12}));
  EXPECT_EQ(row(7), (std::vector<int32_t>{7, 1, 0, 0, 15, 0, 0}));
  // The half circle from (3, 2, 3) over (1, 4, 3) to (-1, 2, 3).
  EXPECT_NEAR(s.coord(2)[0], 1.0f, 1e-5);
  EXPECT_NEAR(s.coord(2)[1], 4.0f, 1e-5);
  EXPECT_NEAR(s.coord(3)[0], -1.0f, 1e-5);
  EXPECT_NEAR(s.coord(13)[0], 2.0f, 1e-6);  // the curve's end x = 1 + 1
  EXPECT_EQ(s.coord(14)[2], 9.0f);
}

}  // namespace
