// Mirroring at planes: the node orders of the mirror images, counts and orientation after
// merging on the plane, point elements on the plane, group IDs, the plane through three
// nodes, types without a mirror order, and loads and beam nodes that follow the nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cpprout/editing/mirror.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "support/solids.h"
#include "meshfixture.h"
#include "support/meshfixtures.h"

namespace {

class Mirror : public EditingTest {
 protected:
  void TearDown() override {
    resetloadstate();
    EditingTest::TearDown();
  }
  // nx x ny unit quadrilaterals from (x0, 0), node IDs 100 + position, all selected, as
  // the current FE structure.
  static StructureContainer& plate(int32_t nx, int32_t ny, float x0) {
    Mesh m = gridmesh(nx, ny, 0, false);
    for (size_t k = 3; k < m.coords.size(); k += 3) m.coords[k] += x0;
    StructureContainer& s = loadmesh(m, 2);
    for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeids[v] = 100 + v;
    currentstruct = &s;
    currentstructtype = kFeStruct;
    return s;
  }
  static MirrorOptions atx(float x0) {
    MirrorOptions o;
    o.plane = 1;
    o.value[0] = x0;
    return o;
  }
  static std::vector<float> node(const StructureContainer& s, int32_t n) {
    return {s.coord(n)[0], s.coord(n)[1], s.coord(n)[2]};
  }
};

// New slot i takes old slot order[i]: a triangle (a, b, c) becomes (a, c, b), an 8-node
// quadrilateral turns its corners and mid-side nodes, a hexahedron turns both faces; a
// line is as it was, and a type without an order is refused untouched.
TEST_F(Mirror, NodeOrders) {
  struct Case {
    std::vector<int32_t> row;
    std::vector<int32_t> mirrored;  // empty: refused
  } cases[] = {
      {{0, 30, 0, 0, 11, 12, 13}, {0, 30, 0, 0, 11, 13, 12}},
      {{0, 42, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 42, 0, 0, 1, 4, 3, 2, 8, 7, 6, 5}},
      {{0, 80, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 80, 0, 0, 1, 4, 3, 2, 5, 8, 7, 6}},
      {{0, 20, 0, 0, 1, 2, 3, 4, 5}, {0, 20, 0, 0, 1, 2, 3, 4, 5}},
      {{0, 35, 0, 0, 1, 2, 3}, {}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> row = c.row;
    row.resize(24, 0);
    const bool ok = mirrornodeorder(row.data());
    EXPECT_EQ(ok, !c.mirrored.empty()) << c.row[1];
    std::vector<int32_t> want = c.mirrored.empty() ? c.row : c.mirrored;
    want.resize(24, 0);
    EXPECT_EQ(row, want) << c.row[1];
  }
}

// A plate in 0 <= x <= 2 mirrored at x = 0: twice the elements, the column on the plane
// shared, every image of positive area in the same turn, node IDs 1..n, new element IDs
// above the old ones.
TEST_F(Mirror, PlateAtTheYAxisDoublesWithPositiveAreas) {
  StructureContainer& s = plate(2, 2, 0);
  const MirrorResult r = mirrorstruct(atx(0));
  ASSERT_EQ(r.added, 4);
  ASSERT_EQ(s.elemcount, 8);
  EXPECT_EQ(s.nodecount, 9 + 6);
  EXPECT_EQ(r.keptnodes, 9);
  for (int32_t e = 1; e <= 8; ++e) {
    EXPECT_GT(facenormal(s, s.row(e))[2], 0) << e;
    if (e > 4) {
      EXPECT_EQ(s.row(e)[0], e);
      for (int32_t k = 0; k < 4; ++k) EXPECT_LE(s.coord(s.row(e)[4 + k])[0], 0.0f);
    }
  }
  for (int32_t v = 1; v <= s.nodecount; ++v) EXPECT_EQ(s.nodeids[v], v);
  double area = 0;
  for (int32_t e = 1; e <= 8; ++e) area += facenormal(s, s.row(e))[2] / 2;
  EXPECT_NEAR(area, 8.0, 1e-6);
}

// Hexahedra keep a positive volume in their image; the plane through three nodes on
// x = 1 gives the same as the plane x = 1.
TEST_F(Mirror, HexahedraAndThePlaneThroughThreeNodes) {
  std::vector<float> planes[2];
  for (int32_t kind : {1, 4}) {
    SCOPED_TRACE(kind);
    createstruct(10, 12, 40, 2);
    StructureContainer& s = festruct;
    meshfixtures::addgridnodes(s, 1, 1, 1);
    meshfixtures::addgridhexas(s, 1, 1, 1, 1, [&s](int32_t e) { s.elemselect[e] = 1; });
    currentstruct = &s;
    currentstructtype = kFeStruct;
    MirrorOptions o = atx(1);
    if (kind == 4) {
      o.plane = 4;
      o.nodes[0] = 2;  // (1, 0, 0)
      o.nodes[1] = 4;  // (1, 1, 0)
      o.nodes[2] = 6;  // (1, 0, 1)
    }
    ASSERT_EQ(mirrorstruct(o).added, 1);
    EXPECT_EQ(s.nodecount, 12);
    EXPECT_NEAR(solidvolume(s, s.row(2)), 1.0, 1e-5);
    for (int32_t v = 1; v <= s.nodecount; ++v)
      for (int32_t k = 0; k < 3; ++k) planes[kind == 4].push_back(std::round(s.coord(v)[k] * 1e4f) / 1e4f);
  }
  EXPECT_EQ(planes[0], planes[1]);
}

// One-node elements on the plane have no image of their own, those off it do; with nodes
// 1 and 2 at one place the tolerance is 0 and the one on the plane is mirrored as well.
// Elements in the plane become duplicates on the same nodes.
TEST_F(Mirror, PointElementsAndElementsInThePlane) {
  for (const bool coincident : {false, true}) {
    SCOPED_TRACE(coincident);
    Mesh m;
    const int32_t on = m.addnode(0, 5), off = m.addnode(1, 5);
    const int32_t a = m.addnode(0, 0), b = m.addnode(0, 1, 0), c = m.addnode(0, 1, 1);
    if (coincident) m.coords[6] = 0;  // node 2 onto node 1, on the plane
    m.elems = {{on}, {off}, {a, b, c}};
    StructureContainer& s = loadmesh(m, 2);
    currentstruct = &s;
    currentstructtype = kFeStruct;
    const MirrorResult r = mirrorstruct(atx(0));
    EXPECT_EQ(r.added, coincident ? 3 : 2);
    std::vector<std::set<int32_t>> triangles;
    for (int32_t e = 1; e <= s.elemcount; ++e)
      if (s.row(e)[1] == 30) triangles.emplace_back(s.row(e) + 4, s.row(e) + 7);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[0], triangles[1]);
  }
}

// Group mode 1 adds the value to the source group, mode 2 sets it.
TEST_F(Mirror, GroupsOfTheImages) {
  for (const int32_t mode : {0, 1, 2}) {
    StructureContainer& s = plate(1, 1, 1);
    MirrorOptions o = atx(0);
    o.groupmode = mode;
    o.groupvalue = 100;
    mirrorstruct(o);
    EXPECT_EQ(s.row(2)[3], mode == 0 ? 5 : mode == 1 ? 105 : 100) << mode;
  }
}

// A type without a mirror order is left out and reported once; the others are mirrored.
// Plane nodes that are not in the node table refuse the whole run.
TEST_F(Mirror, TypesWithoutOrderAndMissingPlaneNodes) {
  StructureContainer& s = plate(3, 1, 1);
  s.editrow(1)[1] = 45;
  s.editrow(2)[1] = 45;
  const MirrorResult r = mirrorstruct(atx(0));
  EXPECT_EQ(r.leftouttypes, std::vector<int32_t>{45});
  EXPECT_EQ(r.added, 1);

  StructureContainer& t = plate(1, 1, 1);
  const StructureContainer before = t;
  MirrorOptions o;
  o.plane = 4;
  o.nodes[0] = 1;
  o.nodes[1] = 2;
  o.nodes[2] = 5;
  const MirrorResult refused = mirrorstruct(o);
  EXPECT_EQ(refused.refusal, 63426);
  EXPECT_EQ(refused.refusalarg, 5);
  EXPECT_EQ(t, before);
}

// The node IDs become positions: a node load stays on its node (also on one that merged on
// the plane), a load on a node that no element uses goes with it. A beam's orientation node
// is mirrored with the beam.
TEST_F(Mirror, LoadsAndBeamNodesFollowTheirNodes) {
  Mesh m = gridmesh(1, 1, 0, false);
  const int32_t lone = m.addnode(9, 9);
  const int32_t up = m.addnode(0.5, 0.5, 1);
  m.elems.push_back({1, 2});
  StructureContainer& s = loadmesh(m, 2);
  s.editrow(2)[1] = 20;
  s.editrow(2)[6] = up;
  for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeids[v] = 500 - v;
  currentstruct = &s;
  currentstructtype = kFeStruct;
  createnodeloads(10);
  nodeloadtab.count = 1;
  nodeloadtab.nodelists[1] = {500 - 1, 500 - 2, 500 - lone};
  const std::vector<float> p1 = node(s, 1), p2 = node(s, 2);
  mirrorstruct(atx(0));
  const std::vector<int32_t>& after = nodeloadtab.nodelists[1];
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(node(s, after[0]), p1);  // on the plane: merged with its image
  EXPECT_EQ(node(s, after[1]), p2);
  EXPECT_EQ(after[2], 0);
  const int32_t* beam = s.row(4);
  ASSERT_EQ(beam[1], 20);
  EXPECT_EQ(node(s, beam[6]), (std::vector<float>{-0.5f, 0.5f, 1}));
}

}  // namespace
