// The surface-mesh services: one polygon per patch on its grid of corners and edge middles
// (degenerate patches as triangles), polygons of three or four corners as plain types, the
// removal of unused nodes with the renumbering of the rows, and a mesh copied into a
// structure container.
#include <vector>

#include "cpprout/model/structure.h"
#include "cpprout/vdafs/surfmesh.h"
#include "vdafixture.h"

namespace {

class SurfMesh : public VdaTest {
 protected:
  void TearDown() override {
    freestruct(3);
    VdaTest::TearDown();
  }
  // A SURF of m x 1 bilinear patches: x = u (global), y = v over v in [0, 1], z = 0.
  static int32_t strip(int32_t m) {
    VdaSurf s;
    s.m = m;
    s.k = 1;
    for (int32_t i = 0; i <= m; ++i) s.ubreaks.push_back(i);
    s.vbreaks = {0, 1};
    for (int32_t i = 0; i < m; ++i) s.patches.push_back(makepatch(2, 2, {1.0 * i, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}));
    return appendvdaentity(makeentity("S" + std::to_string(vdastore.count + 1), kVdaSurf, s));
  }
  static int32_t patch(const std::vector<double>& x, const std::vector<double>& y) {
    VdaSurf s = unitsquare();
    s.patches[0] = makepatch(2, 2, x, y, {0, 0, 0, 0});
    return appendvdaentity(makeentity("D" + std::to_string(vdastore.count + 1), kVdaSurf, s));
  }
  static VdaSurf& surf(int32_t i) { return *vdastore.table[i].as<VdaSurf>(); }
  static std::vector<int32_t> row(const VdaSurf& s, int32_t e, int32_t words) {
    return std::vector<int32_t>(s.row(e), s.row(e) + words);
  }
  static std::vector<int32_t> row(const StructureContainer& s, int32_t e, int32_t words) {
    return std::vector<int32_t>(s.row(e), s.row(e) + words);
  }
  // A row of ID, type, 0, 0 and the entries.
  static std::vector<int32_t> rowof(int32_t id, int32_t type, const std::vector<int32_t>& entries) {
    std::vector<int32_t> r{id, type, 0, 0};
    r.insert(r.end(), entries.begin(), entries.end());
    return r;
  }
};

// 2 x 1 patches: a grid of 5 x 3 points, the two patch centres left out: 13 nodes; two
// polygons sharing the three nodes of their common edge.
TEST_F(SurfMesh, TwoPatchesGiveThirteenNodesAndTwoPolygons) {
  const int32_t s = strip(2);
  patchmeshelements(s);
  const VdaSurf& m = surf(s);
  ASSERT_EQ(m.nodecount, 13);
  EXPECT_EQ(m.nodecapacity, 13);
  ASSERT_EQ(m.elemcount, 2);
  EXPECT_EQ(m.rowwidth, 44);
  EXPECT_EQ(row(m, 1, 14), (std::vector<int32_t>{1, 105, 0, 0, 1, -2, 3, -7, 11, -10, 9, -6, 1, 0}));
  EXPECT_EQ(row(m, 2, 14), (std::vector<int32_t>{2, 105, 0, 0, 3, -4, 5, -8, 13, -12, 11, -7, 3, 0}));
  // Node 7 stands at the middle of the shared edge: u = 1, v = 0.5, made at a patch corner
  // grid point of origin 2 and evaluated there.
  const VdaMeshNode& n = m.nodes[7];
  EXPECT_EQ(n.origin, 2);
  EXPECT_FLOAT_EQ(n.u, 1.0f);
  EXPECT_FLOAT_EQ(n.v, 0.5f);
  EXPECT_FLOAT_EQ(n.x, 1.0f);
  EXPECT_FLOAT_EQ(n.y, 0.5f);
  EXPECT_EQ(vdameshelementcount(), 2);
  // Applied again, the mesh is made anew, not added to.
  patchmeshelements(s);
  EXPECT_EQ(surf(s).nodecount, 13);
  EXPECT_EQ(surf(s).elemcount, 2);
}

// A patch with an edge of no length becomes a triangle with three mid-side nodes; with two
// such edges the first rule that applies decides.
TEST_F(SurfMesh, DegeneratePatchesBecomeTriangles) {
  // Corners c1 (0,0), c2 (1,0), c3 (1,1), c4 (0,1) of x = s, y = t; the grid numbers them
  // 1, 3, 8, 6 and the edge middles m1 2, m2 5, m3 7, m4 4.
  struct Case {
    const char* name;
    std::vector<double> x, y;
    std::vector<int32_t> entries;  // words 4 .. 12
  };
  const Case cases[] = {
      {"square", {0, 1, 0, 0}, {0, 0, 1, 0}, {1, -2, 3, -5, 8, -7, 6, -4, 1}},
      {"c3 on c4", {0, 1, 0, -1}, {0, 0, 1, 0}, {1, -2, 3, -5, 8, -4, 1, 0, 0}},
      {"c4 on c1", {0, 1, 0, 0}, {0, 0, 0, 1}, {1, -2, 3, -5, 8, -7, 1, 0, 0}},
      {"c2 on c3", {0, 1, 0, 0}, {0, 0, 1, -1}, {1, -2, 3, -7, 6, -4, 1, 0, 0}},
      {"c1 on c2", {0, 0, 0, 1}, {0, 0, 1, 0}, {1, -5, 8, -7, 6, -4, 1, 0, 0}},
      // c2, c3 and c4 in one point: c3-c4 is tested first.
      {"c2 = c3 = c4", {0, 1, 1, -1}, {0, 0, 0, 0}, {1, -2, 3, -5, 8, -4, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t s = patch(c.x, c.y);
    patchmeshelements(s);
    const VdaSurf& m = surf(s);
    EXPECT_EQ(m.nodecount, 8);  // dropped nodes stay in the mesh
    EXPECT_EQ(row(m, 1, 13), rowof(1, 105, c.entries));
  }
}

// Polygons of three or four corners: no intermediate node 40, one per edge at most 42
// (corners, then the mid-side nodes positive, 0 for an edge without), more 45 (per edge
// its nodes, the last negated; 0 for an edge without); five corners stay polygons.
TEST_F(SurfMesh, PolygonsBecomePlainTypes) {
  struct Case {
    const char* name;
    int32_t type;
    std::vector<int32_t> in, out;  // words 4 on
    int32_t outtype;
  };
  const Case cases[] = {
      {"one per edge", 105, {1, -5, 2, -6, 3, -7, 4, -8, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 0}, 42},
      {"two on one edge", 105, {1, -5, 2, -6, -9, 3, -7, 4, -8, 1}, {1, 2, 3, 4, -5, 6, -9, -7, -8, 0}, 45},
      {"none", 105, {1, 2, 3, 4, 1}, {1, 2, 3, 4, 1}, 40},
      {"type 400, none", 400, {1, 2, 3, 4, 1}, {1, 2, 3, 4, 1}, 40},
      {"triangle, one edge", 105, {1, -4, 2, 3, 1}, {1, 2, 3, 4, 0, 0, 0}, 32},
      {"triangle, run of two", 105, {1, 2, -4, -5, 3, 1}, {1, 2, 3, 0, 4, -5, 0, 0}, 35},
      {"five corners", 105, {1, -6, 2, 3, 4, 5, 1}, {1, -6, 2, 3, 4, 5, 1}, 105},
      {"never closes", 105, {1, -5, 2, 3, 4}, {1, -5, 2, 3, 4}, 105},
  };
  createstruct(10, 44, 10, 3);
  StructureContainer& s = scratchstruct;
  for (const Case& c : cases) {
    int32_t* r = s.editrow(++s.elemcount);
    r[0] = s.elemcount;
    r[1] = c.type;
    std::copy(c.in.begin(), c.in.end(), r + 4);
  }
  polygonstotypes(3);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const Case& c = cases[e - 1];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.row(e)[1], c.outtype);
    EXPECT_EQ(row(s, e, 4 + static_cast<int32_t>(c.out.size())), rowof(e, c.outtype, c.out));
  }
}

// Nodes 2 and 5 unused: 3, 4, 6 become 2, 3, 4 with their signs; a mesh without elements
// keeps its nodes.
TEST_F(SurfMesh, UnusedNodesGoAndRowsFollow) {
  VdaSurf m = unitsquare();
  m.nodecount = m.nodecapacity = 6;
  m.nodes.resize(7);
  for (int32_t i = 1; i <= 6; ++i) m.nodes[i].x = static_cast<float>(i);
  VdaSurf bare = m;
  m.rowwidth = 12;
  m.elemcount = m.elemcapacity = 2;
  m.rowblock.assign(3 * 12, 0);
  const int32_t r1[] = {1, 30, 0, 0, 1, 3, -6};
  const int32_t r2[] = {2, 20, 0, 0, 4, 6, 5};  // a line takes two entries: 5 is no node of it
  std::copy(std::begin(r1), std::end(r1), m.row(1));
  std::copy(std::begin(r2), std::end(r2), m.row(2));
  removeunusedmeshnodes(m);
  EXPECT_EQ(m.nodecount, 4);
  EXPECT_EQ(m.nodecapacity, 4);
  EXPECT_EQ(row(m, 1, 7), (std::vector<int32_t>{1, 30, 0, 0, 1, 2, -4}));
  EXPECT_EQ(row(m, 2, 7), (std::vector<int32_t>{2, 20, 0, 0, 3, 4, 0}));
  std::vector<float> xs;
  for (int32_t i = 1; i <= 4; ++i) xs.push_back(m.nodes[i].x);
  EXPECT_EQ(xs, (std::vector<float>{1, 3, 4, 6}));
  removeunusedmeshnodes(bare);
  EXPECT_EQ(bare.nodecount, 6);
}

// A mesh copied into the scratch structure keeps its row width of 44, its rows and node
// places, node i gets ID i; without an active entity the copy is refused with 63732; an
// entity that is no SURF copies nothing.
TEST_F(SurfMesh, MeshCopiesIntoAContainer) {
  EXPECT_EQ(loadsurfmesh(3, 0), -1);
  EXPECT_TRUE(shown("Activate SURF or FACE element before"));
  const int32_t s = strip(2);
  const int32_t p = appendvdaentity(makeentity("P", kVdaPoint, VdaPoint{}));
  EXPECT_EQ(loadsurfmesh(3, s), 0);  // no nodes yet
  patchmeshelements(s);
  vdastore.active = s;
  EXPECT_EQ(loadsurfmesh(3, 0), 13);
  const StructureContainer& c = scratchstruct;
  EXPECT_EQ(c.rowwidth, 44);
  EXPECT_EQ(c.elemcount, 2);
  EXPECT_EQ(c.nodecount, 13);
  EXPECT_EQ(row(c, 2, 13), row(surf(s), 2, 13));
  EXPECT_EQ(c.nodeids[13], 13);
  EXPECT_FLOAT_EQ(c.coord(13)[0], 2.0f);
  EXPECT_FLOAT_EQ(c.coord(13)[1], 1.0f);
  EXPECT_EQ(c.subdivrecords.size(), 3u * kSubdivRecordWords);
  EXPECT_EQ(loadsurfmesh(3, p), 0);
  EXPECT_EQ(scratchstruct.elemcount, 0);
}

}  // namespace
