// The geometry of the 3D extension and the translation: layers and copies at cumulative
// offsets, node columns shared by neighbours and merged with the sources, element types
// and node orders of the new elements, directions (vector, system, node normals,
// system to system), moves in place, one-node elements, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cpprout/editing/extrude.h"
#include "cpprout/model/coorsys.h"
#include "support/solids.h"
#include "meshfixture.h"

namespace {

class Extrude : public EditingTest {
 protected:
  // The mesh as the FE structure, the current one, everything selected.
  static StructureContainer& fe(const Mesh& m) {
    StructureContainer& s = loadmesh(m, 2);
    currentstruct = &s;
    currentstructtype = kFeStruct;
    return s;
  }
  static ExtrudeSettings along(const char* distances, const char* vector, float first = 0) {
    ExtrudeSettings st;
    st.distances = distances;
    st.vector = vector;
    st.first = first;
    return st;
  }
  static std::vector<float> node(const StructureContainer& s, int32_t n) {
    return {s.coord(n)[0], s.coord(n)[1], s.coord(n)[2]};
  }
  // Defines a Cartesian (kind 1) or cylindrical (2) system from origin, x-axis point and
  // x-y plane point.
  static void definesystem(int32_t number, int32_t kind, std::vector<float> p) {
    p.insert(p.begin(), {0, 0, 0});
    int32_t status = 1;
    sysfrom3points(p.data(), number, kind, status);
    ASSERT_EQ(status, 0);
  }
};

// A quadrilateral through "1,2" from its own place: two hexahedra whose bottom nodes are
// the source's, the middle level at 1, the top at 3, both of positive volume; a negative
// thickness after the first counts by its size.
TEST_F(Extrude, QuadLayersBecomeHexahedraOnTheSourceNodes) {
  for (const char* distances : {"1,2", "1 -2"}) {
    SCOPED_TRACE(distances);
    StructureContainer& s = fe(gridmesh(1, 1, 0, false));
    ExtrudeSettings st = along(distances, "0 0 5");
    st.groupmode = 2;
    st.groupvalue = 10;
    const ExtrudeResult r = extrude3d(st);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.appended, 2);
    ASSERT_EQ(s.elemcount, 3);
    EXPECT_EQ(s.nodecount, 4 + 8);
    double volume = 0;
    for (int32_t e = 2; e <= 3; ++e) {
      const int32_t* row = s.row(e);
      EXPECT_EQ(row[0], e);
      EXPECT_EQ(row[1], 80);
      EXPECT_EQ(row[3], 15);
      EXPECT_EQ(s.elemlayer[e], 2);
      EXPECT_GT(solidvolume(s, row), 0) << e;
      volume += solidvolume(s, row);
      for (int32_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(s.coord(row[8 + k])[2], e == 2 ? 1.0f : 3.0f) << e;
    }
    EXPECT_NEAR(volume, 1.0 * 3.0, 1e-5);
    std::set<int32_t> bottom(s.row(2) + 4, s.row(2) + 8);
    EXPECT_EQ(bottom, (std::set<int32_t>{1, 2, 3, 4}));
  }
}

// Neighbours share the column of their common edge; away from the source (first distance
// 0.5) nothing merges with it.
TEST_F(Extrude, NeighboursShareTheColumnsOfTheirCommonEdge) {
  StructureContainer& s = fe(gridmesh(2, 1, 0, false));
  ExtrudeSettings st = along("1", "0 0 1", 0.5f);
  ASSERT_EQ(extrude3d(st).appended, 2);
  EXPECT_EQ(s.nodecount, 6 + 12);
  std::set<int32_t> first(s.row(3) + 4, s.row(3) + 12), second(s.row(4) + 4, s.row(4) + 12), shared;
  std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::inserter(shared, shared.end()));
  EXPECT_EQ(shared.size(), 4u);
  for (const int32_t n : first) EXPECT_GT(n, 6);
  for (int32_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(s.coord(s.row(3)[4 + k])[2], 0.5f);
}

// A 6-node triangle gives a 15-node wedge whose slots 10 to 12 (the mid-side nodes between
// the layers) stay empty; a line gives a line with its top nodes in words 6 and 7.
TEST_F(Extrude, NodeSlotsOfWedgesAndLines) {
  Mesh m;
  const int32_t a = m.addnode(0, 0), b = m.addnode(2, 0), c = m.addnode(0, 2);
  const int32_t ab = m.addnode(1, 0), bc = m.addnode(1, 1), ca = m.addnode(0, 1);
  StructureContainer& s = loadmesh(m, 2, 12);
  currentstruct = &s;
  currentstructtype = kFeStruct;
  s.elemcount = 2;
  const std::vector<int32_t> tri = {1, 32, 1, 5, a, b, c, ab, bc, ca};
  std::copy(tri.begin(), tri.end(), s.editrow(1));
  const std::vector<int32_t> line = {2, 20, 1, 5, a, b, 0, 0};
  std::copy(line.begin(), line.end(), s.editrow(2));
  s.elemselect[1] = s.elemselect[2] = 1;
  ExtrudeSettings st = along("2", "0 0 1");
  ASSERT_EQ(extrude3d(st).appended, 2);
  const int32_t* w = s.row(3);
  ASSERT_EQ(w[1], 62);
  for (int32_t slot = 1; slot <= 15; ++slot) {
    if (slot >= 10 && slot <= 12) EXPECT_EQ(w[3 + slot], 0) << slot;
    else EXPECT_GE(w[3 + slot], 1) << slot;
  }
  EXPECT_GT(solidvolume(s, w), 0);
  // Bottom mid-side nodes are the source's; the top ones lie above them.
  EXPECT_EQ(std::set<int32_t>(w + 10, w + 13), (std::set<int32_t>{ab, bc, ca}));
  for (int32_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(s.coord(w[16 + k])[2], 2.0f);
  const int32_t* l = s.row(4);
  ASSERT_EQ(l[1], 20);
  EXPECT_EQ(node(s, l[4]), node(s, a));
  EXPECT_EQ(node(s, l[5]), node(s, b));
  EXPECT_EQ(node(s, l[6]), (std::vector<float>{0, 0, 2}));
  EXPECT_EQ(node(s, l[7]), (std::vector<float>{2, 0, 2}));
}

// With a cylindrical system the vector (1 0 0) points along the radius: every node of a
// face on the cylinder r = 1 gets its partner one further from the axis at its angle and
// height.
TEST_F(Extrude, VectorInACylindricalSystemPointsAlongTheRadius) {
  definesystem(5, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  const double c = std::cos(0.5), s5 = std::sin(0.5);
  Mesh m;
  m.elems = {{m.addnode(1, 0, 0), m.addnode(c, s5, 0), m.addnode(c, s5, 1), m.addnode(1, 0, 1)}};
  StructureContainer& s = fe(m);
  ExtrudeSettings st = along("1", "1 0 0");
  st.coordsys = 5;
  ASSERT_EQ(extrude3d(st).appended, 1);
  EXPECT_GT(solidvolume(s, s.row(2)), 0);
  for (int32_t k = 0; k < 4; ++k) {
    const float* a = s.coord(s.row(2)[4 + k]);
    const float* b = s.coord(s.row(2)[8 + k]);
    EXPECT_NEAR(std::fabs(std::hypot(b[0], b[1]) - std::hypot(a[0], a[1])), 1, 1e-5) << k;
    EXPECT_NEAR(std::atan2(b[1], b[0]), std::atan2(a[1], a[0]), 1e-5) << k;
    EXPECT_NEAR(b[2], a[2], 1e-6);
  }
}

// Refused runs leave every element, node and coordinate as it was.
TEST_F(Extrude, RefusalsChangeNothing) {
  struct Case {
    const char* distances;
    const char* vector;
    int32_t coordsys;
    int32_t mode;  // 1 extension, 2 translation
    int32_t keep;
    int32_t refusal;
  } cases[] = {
      {"", "0 0 1", 0, 1, 1, 63537},     {"0.000001", "0 0 1", 0, 1, 1, 63537},
      {"1", "", 0, 1, 1, 63311},         {"1", "0 0 0", 0, 1, 1, 63311},
      {"1", "0 0 1", 77, 1, 1, 63312},   {"2,3", "1 0 0", 0, 2, 0, 63544},
      {"", "0 0 1e-9", 0, 2, 1, 63311},  {"", "1 0 0", 77, 2, 1, 63312},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.distances) + " / " + c.vector);
    StructureContainer& s = fe(gridmesh(2, 1, 0, false));
    const StructureContainer before = s;
    ExtrudeSettings st = along(c.distances, c.vector);
    st.coordsys = c.coordsys;
    st.keep = c.keep;
    const ExtrudeResult r = c.mode == 1 ? extrude3d(st) : extrude3dtrans(st);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(s.elemcount, before.elemcount);
    EXPECT_EQ(s.nodecount, before.nodecount);
    EXPECT_EQ(s.coords, before.coords);
    EXPECT_EQ(s.rowblock, before.rowblock);
  }
}

// Selected elements that cannot be extended are deselected and left out; the others are.
TEST_F(Extrude, OtherTypesAreLeftOut) {
  Mesh m = gridmesh(2, 1, 0, false);
  StructureContainer& s = fe(m);
  s.editrow(2)[1] = 70;  // a tetrahedron's code: no extension
  ExtrudeSettings st = along("1", "0 0 1");
  const ExtrudeResult r = extrude3d(st);
  EXPECT_EQ(r.leftout, 1);
  EXPECT_EQ(r.appended, 1);
  EXPECT_EQ(s.elemselect[2], 0);
  EXPECT_EQ(s.row(3)[1], 80);
}

// Copies at the first distance, then 2 and 3 further: offsets 1, 3 and 6; the sources
// stay and nothing merges.
TEST_F(Extrude, CopiesLieAtTheCumulativeOffsets) {
  StructureContainer& s = fe(gridmesh(1, 1, 0, false));
  ExtrudeSettings st = along("2,3", "2 0 0", 1);
  const ExtrudeResult r = extrude3dtrans(st);
  ASSERT_EQ(r.appended, 3);
  EXPECT_EQ(s.nodecount, 4 + 12);
  const float offsets[3] = {1, 3, 6};
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t* row = s.row(2 + k);
    EXPECT_EQ(row[1], 40);
    for (int32_t q = 0; q < 4; ++q) {
      EXPECT_FLOAT_EQ(s.coord(row[4 + q])[0], s.coord(s.row(1)[4 + q])[0] + offsets[k]) << k;
      EXPECT_FLOAT_EQ(s.coord(row[4 + q])[1], s.coord(s.row(1)[4 + q])[1]);
    }
  }
}

// From system 1 into system 2: a point's coordinates in the first, scaled, taken as
// coordinates in the second. Equal systems end the run without a word.
TEST_F(Extrude, SystemToSystemCarriesAndScales) {
  definesystem(1, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  definesystem(2, 1, {10, 0, 0, 10, 1, 0, 9, 0, 0});  // x axis along global y
  StructureContainer& s = fe(gridmesh(1, 1, 0, false));
  ExtrudeSettings st = along("", "");
  st.direction = 3;
  st.cs1 = 1;
  st.cs2 = 2;
  st.factors = "2";
  ASSERT_EQ(extrude3dtrans(st).appended, 1);
  // Node 2 (1, 0, 0) -> (2, 0, 0) in system 2 -> (10, 2, 0).
  const int32_t moved = s.row(2)[5];
  EXPECT_NEAR(s.coord(moved)[0], 10.0f, 1e-5);
  EXPECT_NEAR(s.coord(moved)[1], 2.0f, 1e-5);
  st.cs2 = 1;
  const ExtrudeResult same = extrude3dtrans(st);
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(same.refusal, 0);
  EXPECT_EQ(s.elemcount, 2);
}

// Only nodes: the selected nodes move by the first distance along their direction, the
// distance list is ignored, nothing is appended. Along the node normals the nodes of a
// plate in z = 0 rise.
TEST_F(Extrude, OnlyNodesMoveInPlace) {
  struct Case {
    int32_t direction;
    const char* vector;
    std::vector<float> to;  // where node 2 (1, 0, 0) goes
  } cases[] = {{2, "0 3 0", {1, 0.5f, 0}}, {1, "", {1, 0, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    StructureContainer& s = fe(gridmesh(2, 1, 0, false));
    const std::vector<float> before = s.coords;
    s.nodeselect[2] = s.nodeselect[5] = 1;
    ExtrudeSettings st = along("7,8", c.vector, 0.5f);
    st.direction = c.direction;
    st.target = 2;
    const ExtrudeResult r = extrude3dtrans(st);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.moved, 2);
    EXPECT_EQ(r.appended, 0);
    EXPECT_EQ(s.elemcount, 2);
    EXPECT_EQ(node(s, 2), c.to);
    for (const int32_t n : {1, 3, 4, 6}) EXPECT_EQ(node(s, n), std::vector<float>(before.begin() + 3 * n, before.begin() + 3 * n + 3)) << n;
  }
}

// Only nodes without keeping: every selected node gets one one-node element on its copy,
// also when there are many more nodes than elements.
TEST_F(Extrude, OneNodeElementsForEverySelectedNode) {
  StructureContainer& s = fe(gridmesh(20, 1, 0, false));
  for (int32_t n = 1; n <= s.nodecount; ++n) s.nodeselect[n] = 1;
  ExtrudeSettings st = along("", "0 0 1", 1);
  st.target = 2;
  st.keep = 0;
  st.groupmode = 3;
  st.groupvalue = 7;
  const ExtrudeResult r = extrude3dtrans(st);
  ASSERT_EQ(r.appended, 42);
  std::set<std::vector<float>> tops;
  for (int32_t e = 21; e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    EXPECT_EQ(row[1], 1);
    EXPECT_EQ(row[3], 7);
    EXPECT_FLOAT_EQ(s.coord(row[4])[2], 1.0f);
    tops.insert(node(s, row[4]));
  }
  EXPECT_EQ(tops.size(), 42u);
}

// Node normals where two faces meet at a right angle: the normalised sum of both normals;
// a node of one face only has that face's normal.
TEST_F(Extrude, NormalsAtAFoldFollowBothFaces) {
  Mesh m;
  const int32_t a = m.addnode(0, 0), b = m.addnode(0, 1), c = m.addnode(1, 1), d = m.addnode(1, 0);
  const int32_t e = m.addnode(0, 0, 1), f = m.addnode(0, 1, 1);
  m.elems = {{a, d, c, b}, {a, b, f, e}};
  StructureContainer& s = fe(m);
  std::vector<int32_t> marks(s.nodecount + 1);
  std::vector<float> dirs(3 * (s.nodecount + 1));
  ExtrusionDirections x;
  x.direction = 1;
  x.marks = marks.data();
  x.directions = dirs.data();
  x.coords = s.coords.data();
  x.nodecount = s.nodecount;
  x.rows = s.rowblock.data();
  x.rowwidth = s.rowwidth;
  x.elemflags = s.elemselect.data();
  x.elemcount = s.elemcount;
  extrusiondirections(x);
  const auto n1 = facenormal(s, s.row(1)), n2 = facenormal(s, s.row(2));
  const auto unit = [](std::array<double, 3> v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return std::array<double, 3>{v[0] / l, v[1] / l, v[2] / l};
  };
  const auto u1 = unit(n1), u2 = unit(n2), both = unit({u1[0] + u2[0], u1[1] + u2[1], u1[2] + u2[2]});
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(dirs[3 * a + k], both[k], 1e-5);
    EXPECT_NEAR(dirs[3 * c + k], u1[k], 1e-5);
    EXPECT_NEAR(dirs[3 * f + k], u2[k], 1e-5);
  }
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 6);
}

// Along node normals, neighbours whose corners run opposite ways cancel on their common
// edge: its nodes get no direction and a solid would have no volume or be inverted. The
// run is refused naming the sources; a consistent fold still gives positive solids.
TEST_F(Extrude, OppositeNeighboursAlongNormalsAreRefused) {
  Mesh m;
  const int32_t a = m.addnode(0, 0), b = m.addnode(1, 0), c = m.addnode(1, 1), d = m.addnode(0, 1);
  const int32_t e = m.addnode(2, 0), f = m.addnode(2, 1);
  m.elems = {{a, b, c, d}, {b, c, f, e}};  // the second runs clockwise
  StructureContainer& s = fe(m);
  const StructureContainer before = s;
  ExtrudeSettings st = along("1", "");
  st.direction = 1;
  const ExtrudeResult r = extrude3d(st);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.refusal, 65225);
  ASSERT_FALSE(r.unsound.empty());
  EXPECT_EQ(r.unsound.front().source, 1);
  EXPECT_EQ(s.elemcount, before.elemcount);
  EXPECT_EQ(s.nodecount, before.nodecount);
  EXPECT_EQ(s.coords, before.coords);
  EXPECT_EQ(s.rowblock, before.rowblock);

  m.elems[1] = {b, e, f, c};
  StructureContainer& t = fe(m);
  ExtrudeSettings ok = along("1", "");
  ok.direction = 1;
  ASSERT_EQ(extrude3d(ok).status, 0);
  ASSERT_EQ(t.elemcount, 4);
  for (int32_t k = 3; k <= 4; ++k) EXPECT_GT(solidvolume(t, t.row(k)), 0) << k;
}

}  // namespace
