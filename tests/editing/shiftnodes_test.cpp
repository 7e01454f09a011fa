// Nodes shifted onto planes, spheres, cylinders and cones: only one coordinate changes,
// the capture distance keeps far nodes, the marks leave out tiny moves, unmoved nodes keep
// their bits, and surfaces without a fitting system are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/editing/shiftnodes.h"
#include "cpprout/model/coorsys.h"
#include "meshfixture.h"

namespace {

class ShiftNodesTest : public EditingTest {
 protected:
  // Nodes at the given points (one one-node element each), all selected, as the FE
  // structure.
  static StructureContainer& points(const std::vector<std::vector<float>>& p) {
    Mesh m;
    for (const auto& q : p) m.elems.push_back({m.addnode(q[0], q[1], q[2])});
    StructureContainer& s = loadmesh(m, 2);
    for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeselect[v] = 1;
    currentstruct = &s;
    currentstructtype = kFeStruct;
    return s;
  }
  static void definesystem(int32_t number, int32_t kind, std::vector<float> p) {
    p.insert(p.begin(), {0, 0, 0});
    int32_t status = 1;
    sysfrom3points(p.data(), number, kind, status);
    ASSERT_EQ(status, 0);
  }
  static ShiftNodes onto(int32_t kind, float value, int32_t coordsys = 0, float maxdistance = 0) {
    ShiftNodes a;
    a.kind = kind;
    a.value = value;
    a.coordsys = coordsys;
    a.maxdistance = maxdistance;
    return a;
  }
};

// z = 5: every selected node there, x and y as they were, the largest change reported;
// an unselected node stays.
TEST_F(ShiftNodesTest, PlaneMovesOneCoordinate) {
  StructureContainer& s = points({{1, 2, 0}, {3, 4, 7.5f}, {5, 6, 4}});
  s.nodeselect[3] = 0;
  const ShiftResult r = shiftnodestosurface(onto(3, 5));
  EXPECT_EQ(r.refusal, 0);
  EXPECT_EQ(r.moved, 2);
  EXPECT_FLOAT_EQ(r.biggest, 5.0f);
  const std::vector<float> want = {0, 0, 0, 1, 2, 5, 3, 4, 5, 5, 6, 4};
  EXPECT_EQ(std::vector<float>(s.coords.begin(), s.coords.begin() + 12), want);
  EXPECT_EQ(r.marks, (std::vector<int32_t>{0, 1, 1, 0}));
}

// With a maximum distance of 0.1 a node farther from the plane stays and is not marked;
// a move below a thousandth of the maximum distance happens but is not marked.
TEST_F(ShiftNodesTest, CaptureDistanceAndMarks) {
  StructureContainer& s = points({{0, 0, 0.05f}, {0, 0, 0.5f}, {0, 0, 0.00005f}});
  const ShiftResult r = shiftnodestosurface(onto(3, 0, 0, 0.1f));
  EXPECT_EQ(r.moved, 2);
  EXPECT_FLOAT_EQ(s.coord(1)[2], 0);
  EXPECT_FLOAT_EQ(s.coord(2)[2], 0.5f);
  EXPECT_FLOAT_EQ(s.coord(3)[2], 0);
  EXPECT_EQ(r.marks, (std::vector<int32_t>{0, 1, 0, 0}));
}

// A sphere of radius 10 about the origin puts each node at distance 10 along its own
// radius; a cylinder about the z axis changes only the distance from the axis.
TEST_F(ShiftNodesTest, SphereAndCylinderKeepTheDirection) {
  definesystem(3, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  definesystem(2, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  const std::vector<std::vector<float>> p = {{1, 2, 3}, {-4, 0.5f, 2}, {0, -7, -1}};
  for (const int32_t kind : {5, 4}) {
    SCOPED_TRACE(kind);
    StructureContainer& s = points(p);
    const ShiftResult r = shiftnodestosurface(onto(kind, 10, kind == 5 ? 3 : 2));
    ASSERT_EQ(r.refusal, 0);
    for (int32_t v = 1; v <= 3; ++v) {
      const float* q = s.coord(v);
      const std::vector<float>& o = p[v - 1];
      if (kind == 5) {
        EXPECT_NEAR(std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]), 10, 1e-4) << v;
        const double l = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], o[k] * 10 / l, 1e-4) << v;
      } else {
        EXPECT_NEAR(std::hypot(q[0], q[1]), 10, 1e-4) << v;
        EXPECT_NEAR(std::atan2(q[1], q[0]), std::atan2(o[1], o[0]), 1e-5) << v;
        EXPECT_NEAR(q[2], o[2], 1e-5) << v;
      }
    }
  }
}

// A cone through (r 1, z 0) and (r 2, z 10): a node at z = 5 gets r = 1.5; the nodes out
// of the selection keep their coordinates bit for bit although they pass no conversion.
TEST_F(ShiftNodesTest, ConeBetweenTwoNodes) {
  definesystem(4, 2, {0.1f, 0.2f, 0.3f, 1.1f, 0.2f, 0.3f, 0.1f, 1.2f, 0.3f});
  StructureContainer& s = points({{1.1f, 0.2f, 0.3f}, {0.1f, 2.2f, 10.3f}, {3.1f, 0.2f, 5.3f}, {0.7f, 0.9f, 2.3f}});
  s.nodeselect[1] = s.nodeselect[2] = s.nodeselect[4] = 0;
  const std::vector<float> before = s.coords;
  ShiftNodes a = onto(7, 0, 4);
  a.cone[0] = 1;
  a.cone[1] = 2;
  const ShiftResult r = shiftnodestosurface(a);
  ASSERT_EQ(r.refusal, 0);
  EXPECT_NEAR(std::hypot(s.coord(3)[0] - 0.1f, s.coord(3)[1] - 0.2f), 1.5, 1e-5);
  EXPECT_NEAR(s.coord(3)[2], 5.3f, 1e-5);
  EXPECT_NEAR(r.biggest, 1.5, 1e-5);
  for (const int32_t v : {1, 2, 4})
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.coord(v)[k], before[3 * v + k]) << v;
}

// Surfaces without a fitting system, unknown kinds and unusable cones: refused with their
// message, nothing moved.
TEST_F(ShiftNodesTest, Refusals) {
  definesystem(2, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  definesystem(1, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  struct Case {
    int32_t kind, coordsys, cone1, cone2;
    int32_t refusal;
  } cases[] = {
      {4, 0, 0, 0, 63315},  // cylinder without a system
      {8, 1, 0, 0, 63307},  // no such surface
      {5, 2, 0, 0, 63317},  // sphere in a cylindrical system
      {4, 1, 0, 0, 63317},  // cylinder in a Cartesian system
      {3, 9, 0, 0, 63312},  // undefined system
      {7, 2, 1, 4, 63298},  // a cone node beyond the node table
      {7, 2, 1, 2, 63298},  // both cone nodes at one height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " in " + std::to_string(c.coordsys));
    StructureContainer& s = points({{1, 0, 2}, {2, 0, 2}, {3, 0, 5}});
    const std::vector<float> before = s.coords;
    ShiftNodes a = onto(c.kind, 3, c.coordsys);
    a.cone[0] = c.cone1;
    a.cone[1] = c.cone2;
    const ShiftResult r = shiftnodestosurface(a);
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(s.coords, before);
  }
}

}  // namespace
