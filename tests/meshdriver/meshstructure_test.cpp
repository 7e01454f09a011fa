// The mesh driver end to end: macro structures with their subdivision records are written
// as .mes + .mut, read back, meshed by meshstructure during demo playback (no questions,
// no renumbering) or interactively, and the saved .fes is checked for counts, merged nodes,
// conformity, groups and layers, and node order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "../subdivision/macrofixture.h"
#include "../subdivision/subdivhelp.h"
#include "cpprout/editing/sort.h"
#include "cpprout/framework/state.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/selection/renumber.h"
#include "cpprout/subdivision/meshstructure.h"
#include "platform/boxes.h"
#include "support/noboxes.h"

namespace {

using subdivtest::P3;

class MeshDriverTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("vk_meshdriver_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    MacroTest::TearDown();
  }
  std::string path(const char* name) const { return (dir / name).string(); }

  // Writes the macro structure and its records, starts from an empty model and reads both.
  void roundtripmacro() {
    ASSERT_EQ(writestructfile(1, path("m.mes").c_str(), 0, true), FileResult::ok);
    ASSERT_EQ(writestructfile(3, path("m.mut").c_str(), 0, true), FileResult::ok);
    resetmodelstate();
    resetsubdivisionstate();
    ASSERT_EQ(readstructfile(1, path("m.mes").c_str(), 0, 0, 0, 0), FileResult::ok);
    ASSERT_EQ(readstructfile(3, path("m.mut").c_str(), 0, 0, 0, 0), FileResult::ok);
  }
  // Meshes during playback, saves the .fes and reads it back as the FE structure.
  int32_t meshandreload(int32_t groupmode = 0, int32_t groupid = 0, int32_t midside = 0) {
    journalstate = JournalState::stepping;
    const int32_t n = meshstructure({.groupmode = groupmode, .groupid = groupid, .midside = midside});
    journalstate = JournalState::idle;
    if (n <= 0) return n;
    EXPECT_EQ(writestructfile(2, path("m.fes").c_str(), 0, true), FileResult::ok);
    freestruct(2);
    EXPECT_EQ(readstructfile(2, path("m.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
    return n;
  }
  // A 2 x 2 square as a polygon macro element (type 105) with 3 intermediate nodes on every
  // edge, free-meshed; with an extrusion point it becomes a block of solids.
  static void polygonsquare(bool extruded) {
    createstruct(2, 12, 8, 1);
    addnode(macrostruct, 1, 0, 0, 0);
    addnode(macrostruct, 2, 2, 0, 0);
    addnode(macrostruct, 3, 2, 2, 0);
    addnode(macrostruct, 4, 0, 2, 0);
    addnode(macrostruct, 5, 0, 0, 1.5f);
    if (extruded) addrow(macrostruct, 1, 105, {1, 2, 3, 4, 1, 5});
    else addrow(macrostruct, 1, 105, {1, 2, 3, 4, 1});
    macrostruct.elemselect[1] = 1;
    defaults();
    int32_t* r = macrostruct.subdivrecord(1);
    EXPECT_EQ(r[14], 15000);
    for (int32_t k = 1; k <= 4; ++k) r[k] = 3;
    r[12] = 2;
  }
  std::filesystem::path dir;
};

P3 node(int32_t v) {
  const float* c = festruct.coord(v);
  return {c[0], c[1], c[2]};
}

int32_t corners(int32_t type) {
  switch (type / 10) {
    case 3: return 3;
    case 4: return 4;
    case 6: return 6;
    case 8: return 8;
    default: return 2;
  }
}

// Edge use counts of the plane elements (corner edges) and the summed signed area.
struct PlaneCheck {
  std::map<std::pair<int32_t, int32_t>, int32_t> edges;
  double area = 0;
  bool positive = true;
};
PlaneCheck planecheck() {
  PlaneCheck c;
  const StructureContainer& f = festruct;
  for (int32_t e = 1; e <= f.elemcount; ++e) {
    const int32_t* r = f.row(e);
    const int32_t n = corners(r[1]);
    std::vector<P3> pts;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t a = r[4 + k], b = r[4 + (k + 1) % n];
      c.edges[{std::min(a, b), std::max(a, b)}]++;
      pts.push_back(node(a));
    }
    const double a = subdivtest::polyarea(pts);
    c.area += a;
    c.positive = c.positive && a > 0;
  }
  return c;
}

// No two FE nodes at one position (merged) and every node used by an element.
void expectmergedandused() {
  const StructureContainer& f = festruct;
  std::set<std::array<long, 3>> seen;
  std::vector<int32_t> used(static_cast<size_t>(f.nodecount) + 1, 0);
  for (int32_t v = 1; v <= f.nodecount; ++v) {
    const P3 p = node(v);
    EXPECT_TRUE(seen.insert({std::lround(p[0] * 1e4), std::lround(p[1] * 1e4), std::lround(p[2] * 1e4)})
                    .second)
        << "node " << v << " twice";
  }
  for (int32_t e = 1; e <= f.elemcount; ++e)
    for (int32_t w = 4; w < f.rowwidth; ++w)
      if (f.row(e)[w] > 0) used[static_cast<size_t>(f.row(e)[w])] = 1;
  for (int32_t v = 1; v <= f.nodecount; ++v) EXPECT_EQ(used[static_cast<size_t>(v)], 1) << v;
}

// Two unit quadrilaterals side by side, 3 x 2 and 3 x 2 intermediate nodes: the shared edge's
// nodes appear once, inner edges are used twice and boundary edges lie on the rectangle.
TEST_F(MeshDriverTest, TwoQuadsSharingAnEdgeGiveOneConformingMesh) {
  quadgrid(2, 1);
  macrostruct.editrow(1)[3] = 7;  // group IDs
  macrostruct.editrow(2)[3] = 9;
  macrostruct.elemlayer[1] = 3;
  macrostruct.elemlayer[2] = 5;
  for (int32_t e = 1; e <= 2; ++e) {
    rec(e)[1] = rec(e)[3] = 3;
    rec(e)[2] = rec(e)[4] = 2;
  }
  roundtripmacro();
  ASSERT_EQ(meshandreload(), 2 * 4 * 3);
  const StructureContainer& f = festruct;
  EXPECT_EQ(f.elemcount, 24);
  EXPECT_EQ(f.nodecount, (2 * 4 + 1) * 4);  // 9 x 4 grid: the shared column once
  expectmergedandused();
  const PlaneCheck c = planecheck();
  EXPECT_NEAR(c.area, 2.0, 1e-5);
  EXPECT_TRUE(c.positive);
  for (const auto& [edge, uses] : c.edges) {
    ASSERT_LE(uses, 2);
    if (uses == 1) {
      const P3 a = node(edge.first), b = node(edge.second);
      const bool onboundary = (a[0] == b[0] && (a[0] == 0 || a[0] == 2)) ||
                              (a[1] == b[1] && (a[1] == 0 || a[1] == 1));
      EXPECT_TRUE(onboundary) << edge.first << "-" << edge.second;
    }
  }
  for (int32_t e = 1; e <= f.elemcount; ++e) {
    const int32_t* r = f.row(e);
    EXPECT_EQ(r[0], e);
    const bool left = e <= 12;
    EXPECT_EQ(r[3], left ? 7 : 9);
    EXPECT_EQ(f.elemlayer[e], left ? 103 : 105);
  }
  // Playback keeps the node IDs as indices.
  for (int32_t v = 1; v <= f.nodecount; ++v) EXPECT_EQ(f.nodeids[v], v);
}

// Group mode 1 gives the macro element's ID, mode 2 the given group.
TEST_F(MeshDriverTest, GroupModes) {
  quadgrid(2, 1);
  macrostruct.editrow(2)[0] = 40;
  defaults();
  for (const auto& [mode, want1, want2] : {std::array<int32_t, 3>{1, 1, 40}, {2, 11, 11}}) {
    journalstate = JournalState::stepping;
    ASSERT_EQ(meshstructure({.groupmode = mode, .groupid = 11, .mechmode = 1, .mechid = 6}), 2);
    journalstate = JournalState::idle;
    EXPECT_EQ(festruct.row(1)[3], want1);
    EXPECT_EQ(festruct.row(2)[3], want2);
    EXPECT_EQ(festruct.row(1)[2], 6);
  }
}

// A graded edge: the spacing along x grows by the ratio from the first segment to the last.
TEST_F(MeshDriverTest, GradedQuadrilateral) {
  quadgrid(1, 1);
  rec(1)[1] = rec(1)[3] = 3;
  rec(1)[2] = rec(1)[4] = 0;
  rec(1)[5] = rec(1)[7] = 3000;
  roundtripmacro();
  ASSERT_EQ(meshandreload(), 4);
  std::vector<float> xs;
  for (int32_t v = 1; v <= festruct.nodecount; ++v)
    if (node(v)[1] == 0) xs.push_back(static_cast<float>(node(v)[0]));
  std::sort(xs.begin(), xs.end());
  ASSERT_EQ(xs.size(), 5u);
  EXPECT_NEAR((xs[4] - xs[3]) / (xs[1] - xs[0]), 3.0, 1e-3);
  EXPECT_NEAR(planecheck().area, 1.0, 1e-5);
}

// A triangle with pattern 134 (start edge 1, sub-pattern 34): 3 g^2 elements, a
// conforming cover of the triangle with each edge carrying its count.
TEST_F(MeshDriverTest, TrianglePattern134) {
  createstruct(4, 8, 4, 1);
  addnode(macrostruct, 1, 0, 0, 0);
  addnode(macrostruct, 2, 4, 0, 0);
  addnode(macrostruct, 3, 0, 4, 0);
  addrow(macrostruct, 1, 30, {1, 2, 3});
  selectall();
  defaults();
  EXPECT_EQ(rec(1)[14], 13400);
  rec(1)[1] = rec(1)[2] = rec(1)[3] = 3;
  roundtripmacro();
  const int32_t n = meshandreload();
  ASSERT_GT(n, 0);
  expectmergedandused();
  const PlaneCheck c = planecheck();
  EXPECT_NEAR(c.area, 8.0, 1e-4);
  EXPECT_TRUE(c.positive);
  int32_t boundary = 0;
  for (const auto& [edge, uses] : c.edges) {
    ASSERT_LE(uses, 2);
    boundary += uses == 1;
  }
  EXPECT_EQ(boundary, 3 * 4);  // three edges of 3 intermediate nodes
}

// A quadrilateral whose last edge is 1/200000 of its size, meshed after a sound one (whose
// edges set the collapse tolerance): its elements along that edge have an edge below the
// extent / 100000 and become triangles; the rest stays quadrilaterals, the cover whole.
TEST_F(MeshDriverTest, TinyEdgeElementsCollapseIntoTriangles) {
  createstruct(2, 8, 8, 1);
  addnode(macrostruct, 1, 10, 0, 0);
  addnode(macrostruct, 2, 14, 0, 0);
  addnode(macrostruct, 3, 14, 4, 0);
  addnode(macrostruct, 4, 10, 4, 0);
  addnode(macrostruct, 5, 0, 0, 0);
  addnode(macrostruct, 6, 4, 0, 0);
  addnode(macrostruct, 7, 2, 4, 0);
  addnode(macrostruct, 8, 2 - 2e-5f, 4, 0);
  addrow(macrostruct, 1, 40, {1, 2, 3, 4});
  addrow(macrostruct, 2, 40, {5, 6, 7, 8});
  selectall();
  defaults();
  for (int32_t e = 1; e <= 2; ++e) rec(e)[1] = rec(e)[2] = rec(e)[3] = rec(e)[4] = 3;
  roundtripmacro();
  ASSERT_EQ(meshandreload(), 32);
  int32_t triangles = 0;
  for (int32_t e = 1; e <= festruct.elemcount; ++e) {
    const int32_t* r = festruct.row(e);
    if (r[1] != 30) continue;
    ++triangles;
    EXPECT_GT(e, 16) << "a triangle in the sound quadrilateral";
  }
  EXPECT_EQ(triangles, 4);
  expectmergedandused();
  const PlaneCheck c = planecheck();
  EXPECT_NEAR(c.area, 16.0 + 8.0, 1e-4);
  EXPECT_TRUE(c.positive);
}

// A hexahedron 2 x 2 x 1 in 3 x 2 cells and 3 layers: counts, unit-cell volumes summing to
// the block, every inner face used twice.
TEST_F(MeshDriverTest, HexahedronWithLayers) {
  hexabox(3, 2, 1);
  macrostruct.elemlayer[1] = 2;
  selectall();
  defaults();
  rec(1)[1] = rec(1)[3] = 2;
  rec(1)[2] = rec(1)[4] = 1;
  rec(1)[12] = 2;
  roundtripmacro();
  ASSERT_EQ(meshandreload(), 3 * 2 * 3);
  const StructureContainer& f = festruct;
  EXPECT_EQ(f.nodecount, 4 * 3 * 4);
  EXPECT_EQ(f.rowwidth, 12);
  expectmergedandused();
  static const int32_t faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                      {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  std::map<std::array<int32_t, 4>, int32_t> uses;
  double volume = 0;
  for (int32_t e = 1; e <= f.elemcount; ++e) {
    const int32_t* r = f.row(e);
    ASSERT_EQ(r[1], 80);
    EXPECT_EQ(f.elemlayer[e], 102);
    std::vector<P3> p;
    for (int32_t k = 0; k < 8; ++k) p.push_back(node(r[4 + k]));
    const double v = subdivtest::tetvolume(p[0], p[1], p[3], p[4]) * 6;  // box cells
    EXPECT_GT(v, 0);
    volume += v;
    for (const auto& face : faces) {
      std::array<int32_t, 4> key = {r[4 + face[0]], r[4 + face[1]], r[4 + face[2]], r[4 + face[3]]};
      std::sort(key.begin(), key.end());
      uses[key]++;
    }
  }
  EXPECT_NEAR(volume, 6.0, 1e-4);
  int32_t outer = 0;
  for (const auto& [face, n] : uses) {
    ASSERT_LE(n, 2);
    outer += n == 1;
  }
  EXPECT_EQ(outer, 2 * (3 * 2 + 3 * 3 + 2 * 3));
}

// Interactive runs number the nodes by position: x fastest, then y.
TEST_F(MeshDriverTest, NodesNumberedByPositionOutsidePlayback) {
  quadgrid(2, 1);
  for (int32_t e = 1; e <= 2; ++e) rec(e)[1] = rec(e)[2] = rec(e)[3] = rec(e)[4] = 1;
  ASSERT_EQ(meshstructure({}), 8);
  const StructureContainer& f = festruct;
  ASSERT_EQ(f.nodecount, 15);
  for (int32_t v = 1; v <= f.nodecount; ++v) {
    EXPECT_EQ(f.nodeids[v], v);
    const P3 p = node(v);
    EXPECT_NEAR(p[0], (v - 1) % 5 * 0.5, 1e-6) << v;
    EXPECT_NEAR(p[1], (v - 1) / 5 * 0.5, 1e-6) << v;
  }
}

// Failures and refusals leave the previous FE structure as it was.
TEST_F(MeshDriverTest, FailuresKeepThePreviousFeStructure) {
  quadgrid(2, 1);
  journalstate = JournalState::stepping;
  ASSERT_EQ(meshstructure({}), 2);  // zero counts: copies
  EXPECT_EQ(festruct.nodecount, 6);
  const std::vector<int32_t> rows = festruct.rowblock;
  // Nothing selected: result 0.
  std::fill(macrostruct.elemselect.begin(), macrostruct.elemselect.end(), 0);
  EXPECT_EQ(meshstructure({.selmode = 1}), 0);
  EXPECT_EQ(festruct.rowblock, rows);
  // No subdivision records: -1.
  macrostruct.subdivrecords.clear();
  EXPECT_EQ(meshstructure({}), -1);
  EXPECT_EQ(festruct.rowblock, rows);
  EXPECT_EQ(festruct.elemcount, 2);
  journalstate = JournalState::idle;
}

// Zero counts copy the base element; a type-42 element without one mid-side node is meshed
// as if it lay at the middle of its edge.
TEST_F(MeshDriverTest, ZeroCountsAndMissingMidsideNodes) {
  createstruct(4, 12, 20, 1);
  const float pts[7][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}};
  for (int32_t k = 0; k < 7; ++k) addnode(macrostruct, k + 1, pts[k][0], pts[k][1], 0);
  addrow(macrostruct, 1, 42, {1, 2, 3, 4, 5, 6, 7, 0});  // edge 4 has no mid node
  selectall();
  defaults();
  journalstate = JournalState::stepping;
  ASSERT_EQ(meshstructure({}), 1);
  EXPECT_EQ(festruct.row(1)[1], 40);
  EXPECT_EQ(festruct.nodecount, 4);
  rec(1)[1] = rec(1)[2] = rec(1)[3] = rec(1)[4] = 1;
  ASSERT_EQ(meshstructure({}), 4);
  EXPECT_EQ(festruct.nodecount, 9);
  EXPECT_NEAR(planecheck().area, 4.0, 1e-5);
  bool centreleft = false;
  for (int32_t v = 1; v <= festruct.nodecount; ++v)
    centreleft = centreleft || (std::fabs(node(v)[0]) < 1e-6 && std::fabs(node(v)[1] - 1) < 1e-6);
  EXPECT_TRUE(centreleft);
  journalstate = JournalState::idle;
}

// Renumbering by position: rows along x for "xyz", columns along y for "yx"; a start that
// collides with IDs that stay is refused without change.
TEST_F(MeshDriverTest, RenumberByPosition) {
  quadgrid(3, 2);
  StructureContainer& s = macrostruct;
  // Scramble the node IDs first.
  for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeids[v] = 100 + (v * 7) % s.nodecount;
  renumber(1, 1, 1, 1, "xyz", 0);
  for (int32_t v = 1; v <= s.nodecount; ++v) {
    EXPECT_EQ(s.nodeids[v], v);
    EXPECT_EQ(s.coord(v)[0], static_cast<float>((v - 1) % 4));
    EXPECT_EQ(s.coord(v)[1], static_cast<float>((v - 1) / 4));
  }
  renumber(1, 1, 1, 1, "yx", 0);
  for (int32_t v = 1; v <= s.nodecount; ++v) {
    EXPECT_EQ(s.coord(v)[1], static_cast<float>((v - 1) % 3)) << v;
    EXPECT_EQ(s.coord(v)[0], static_cast<float>((v - 1) / 3)) << v;
  }
  // Elements: only element 1 selected, start 2 collides with element 2's ID.
  std::fill(s.elemselect.begin(), s.elemselect.end(), 0);
  s.elemselect[1] = 1;
  const std::vector<int32_t> before = s.rowblock;
  resetmessages();
  renumber(1, 2, 2, 1, "xyz", 0);
  EXPECT_TRUE(shown("This will get equal IDs"));
  EXPECT_EQ(s.rowblock, before);
  // Upper-case keys count as "xyz".
  int32_t order = 0, cells[3];
  axisorderkey("XYZ", order, cells);
  EXPECT_EQ(order, 1);
  EXPECT_EQ(cells[2], 1024);
  axisorderkey("zy", order, cells);
  EXPECT_EQ(order, 6);
  EXPECT_EQ(cells[0], 1);
}

// By group: group after group, within a group by old ID; a collision with an unselected
// element's ID is refused; the records follow their elements.
TEST_F(MeshDriverTest, RenumberByAttribute) {
  quadgrid(4, 1);
  StructureContainer& s = macrostruct;
  const int32_t groups[4] = {5, 3, 5, 3};
  for (int32_t e = 1; e <= 4; ++e) s.editrow(e)[3] = groups[e - 1];
  rec(3)[1] = 2;  // element 3 (old ID 3) carries counts and a reference point
  growrefpoints(1);
  refpoints.records[0].elemid = 3;
  refpoints.records[0].elemindex = 3;
  refpoints.records[0].edge = 1;
  refpoints.records[0].count = 1;
  refpoints.records[0].positions[0] = 0.5f;
  refpoints.count = 1;
  ASSERT_EQ(renumberbyattribute(1, 1, 10, 10), 0);
  ASSERT_EQ(refpoints.count, 1);
  EXPECT_EQ(refpoints.records[0].elemid, 40);
  // Order: group 3 (IDs 2, 4), then group 5 (IDs 1, 3).
  for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(s.row(e)[0], 10 * e);
  EXPECT_EQ(s.row(1)[3], 3);
  EXPECT_EQ(s.row(3)[3], 5);
  EXPECT_EQ(rec(4)[0], 40);
  EXPECT_EQ(rec(4)[1], 2);  // old element 3 is now the fourth, ID 40
  // Element 1 alone renumbered to start 20 collides with the ID 20 that stays.
  std::fill(s.elemselect.begin(), s.elemselect.end(), 0);
  s.elemselect[1] = 1;
  resetmessages();
  EXPECT_EQ(renumberbyattribute(1, 3, 20, 1), 1);
  EXPECT_TRUE(shown("This will get equal IDs"));
  EXPECT_EQ(s.row(1)[0], 10);
  // Sequences that leave the positive IDs are refused before anything changes (a start of
  // 0 once left its entity on the old ID; a huge step overflowed), by attribute and by
  // position alike.
  std::fill(s.elemselect.begin(), s.elemselect.end(), 1);
  const int32_t bad[3][2] = {{0, 1}, {3, -2}, {2000000000, 2000000000}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b[0]);
    resetmessages();
    EXPECT_EQ(renumberbyattribute(1, 3, b[0], b[1]), 1);
    EXPECT_TRUE(shown("This will get equal IDs"));
    resetmessages();
    renumber(1, 2, b[0], b[1], "xyz", 0);
    EXPECT_TRUE(shown("This will get equal IDs"));
    for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(s.row(e)[0], 10 * e);
  }
}

}  // namespace

namespace {

// Signed volume of a wedge (60) or hexahedron (80) from its corners, faces fanned about the
// centroid (positive for a positively oriented element).
double solidvolume(const int32_t* r) {
  static const std::vector<std::vector<int32_t>> hexa = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  static const std::vector<std::vector<int32_t>> wedge = {
      {0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
  const auto& faces = r[1] / 10 == 8 ? hexa : wedge;
  const int32_t n = r[1] / 10 == 8 ? 8 : 6;
  P3 c = {0, 0, 0};
  for (int32_t k = 0; k < n; ++k)
    for (int q = 0; q < 3; ++q) c[q] += node(r[4 + k])[q] / n;
  double v = 0;
  for (const auto& f : faces)
    for (size_t k = 1; k + 1 < f.size(); ++k)
      v += subdivtest::tetvolume(c, node(r[4 + f[0]]), node(r[4 + f[k]]), node(r[4 + f[k + 1]]));
  return v;
}

void setcounts(int32_t e, int32_t n1, int32_t n2, int32_t n3, int32_t n4, int32_t layers = 0) {
  int32_t* r = macrostruct.subdivrecord(e);
  r[1] = n1;
  r[2] = n2;
  r[3] = n3;
  r[4] = n4;
  r[12] = layers;
}

// Disagreeing shared edges: the run consults the caller's answer only then, shows no box
// itself, and declined (or with no one to answer) leaves the previous FE structure.
TEST_F(MeshDriverTest, DisagreeingEdgesTakeTheCallersAnswer) {
  quadgrid(2, 1);
  int32_t asked = 0;
  const auto answer = [&asked](bool yes) {
    return [&asked, yes] {
      ++asked;
      return yes;
    };
  };
  ASSERT_EQ(meshstructure({.meshdisagreeing = answer(false)}), 2);
  EXPECT_EQ(asked, 0);  // neighbours agree: nothing to decide
  const std::vector<int32_t> rows = festruct.rowblock;
  setcounts(1, 1, 1, 1, 1);
  setcounts(2, 2, 2, 2, 2);
  const std::string boxes = printedby([&] {
    EXPECT_EQ(meshstructure({}), -1);
    EXPECT_EQ(meshstructure({.meshdisagreeing = answer(false)}), -1);
    EXPECT_EQ(festruct.rowblock, rows);
    EXPECT_EQ(meshstructure({.meshdisagreeing = answer(true)}), 4 + 9);
  });
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(boxes, "");
}

// Mid-side nodes: a plane mesh gets rows of 12 words and eight-node quadrilaterals, a
// hexahedron rows of 24 words and twenty-node hexahedra; mid nodes shared.
TEST_F(MeshDriverTest, MidsideNodes) {
  quadgrid(1, 1);
  setcounts(1, 1, 1, 1, 1);
  journalstate = JournalState::stepping;
  ASSERT_EQ(meshstructure({.midside = 1}), 4);
  EXPECT_EQ(festruct.rowwidth, 12);
  EXPECT_EQ(festruct.row(1)[1], 42);
  EXPECT_EQ(festruct.nodecount, 9 + 12);
  expectmergedandused();

  resetmodelstate();
  hexabox(1, 1, 1);
  selectall();
  defaults();
  setcounts(1, 1, 1, 1, 1, 1);
  ASSERT_EQ(meshstructure({.midside = 1}), 8);
  EXPECT_EQ(festruct.rowwidth, 24);
  EXPECT_EQ(festruct.row(1)[1], 82);
  EXPECT_EQ(festruct.nodecount, 27 + 54);  // 3 x 3 x 3 corners, 54 distinct edges
  expectmergedandused();
  journalstate = JournalState::idle;
}

// Corner-angle check: a parallelogram with 45 degree corners, minimum angle 60: every
// quadrilateral becomes two triangles that still cover it.
TEST_F(MeshDriverTest, CornerAngleSplit) {
  createstruct(2, 8, 4, 1);
  addnode(macrostruct, 1, 0, 0, 0);
  addnode(macrostruct, 2, 2, 0, 0);
  addnode(macrostruct, 3, 3, 1, 0);
  addnode(macrostruct, 4, 1, 1, 0);
  addrow(macrostruct, 1, 40, {1, 2, 3, 4});
  selectall();
  defaults();
  setcounts(1, 1, 1, 1, 1);
  journalstate = JournalState::stepping;
  ASSERT_EQ(meshstructure({.cornerflag = 1, .minangle = 60}), 8);
  for (int32_t e = 1; e <= 8; ++e) EXPECT_EQ(festruct.row(e)[1], 30);
  const PlaneCheck c = planecheck();
  EXPECT_NEAR(c.area, 2.0, 1e-5);
  EXPECT_TRUE(c.positive);
  // 44 degrees keeps the quadrilaterals.
  ASSERT_EQ(meshstructure({.cornerflag = 1, .minangle = 44}), 4);
  journalstate = JournalState::idle;
}

// Pattern routes of solids: a wedge with its default pattern 134 and a hexahedron whose
// opposite edges differ (14200) are extruded face patterns with positive volumes that
// fill the macro element; a sub-pattern without generator yields nothing (-1).
TEST_F(MeshDriverTest, SolidPatternRoutes) {
  createstruct(4, 12, 20, 1);
  const float w[6][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {2, 0, 1}, {0, 2, 1}};
  for (int32_t k = 0; k < 6; ++k) addnode(macrostruct, k + 1, w[k][0], w[k][1], w[k][2]);
  addrow(macrostruct, 1, 60, {1, 2, 3, 4, 5, 6});
  selectall();
  defaults();
  setcounts(1, 3, 3, 3, 0, 1);
  journalstate = JournalState::stepping;
  const int32_t n = meshstructure({});
  ASSERT_GT(n, 0);
  double volume = 0;
  for (int32_t e = 1; e <= n; ++e) {
    const int32_t* r = festruct.row(e);
    ASSERT_TRUE(r[1] == 60 || r[1] == 80) << r[1];
    const double v = solidvolume(r);
    EXPECT_GT(v, 0) << e;
    volume += v;
  }
  EXPECT_NEAR(volume, 2.0, 1e-4);
  expectmergedandused();

  resetmodelstate();
  hexabox(2, 1, 1);
  selectall();
  defaults();
  setcounts(1, 1, 1, 3, 1, 2);
  rec(1)[14] = 14200;
  const int32_t m = meshstructure({});
  ASSERT_GT(m, 0);
  volume = 0;
  for (int32_t e = 1; e <= m; ++e) {
    const double v = solidvolume(festruct.row(e));
    EXPECT_GT(v, 0) << e;
    volume += v;
  }
  EXPECT_NEAR(volume, 2.0, 1e-4);
  const std::vector<int32_t> rows = festruct.rowblock;
  rec(1)[14] = 13100;  // sub-pattern 31: no generator
  EXPECT_EQ(meshstructure({}), -1);
  EXPECT_EQ(festruct.rowblock, rows);
  journalstate = JournalState::idle;
}

// A beam with an orientation node: every generated line refers to one shared copy of it.
TEST_F(MeshDriverTest, BeamOrientationNodeShared) {
  createstruct(2, 8, 4, 1);
  addnode(macrostruct, 1, 0, 0, 0);
  addnode(macrostruct, 2, 3, 0, 0);
  addnode(macrostruct, 3, 0, 1, 0);
  addrow(macrostruct, 1, 20, {1, 2, 3});
  selectall();
  defaults();
  setcounts(1, 2, 0, 0, 0);
  journalstate = JournalState::stepping;
  ASSERT_EQ(meshstructure({}), 3);
  EXPECT_EQ(festruct.nodecount, 5);
  const int32_t orient = festruct.row(1)[6];
  ASSERT_GT(orient, 0);
  EXPECT_EQ(node(orient)[1], 1.0);
  for (int32_t e = 1; e <= 3; ++e) EXPECT_EQ(festruct.row(e)[6], orient);
  journalstate = JournalState::idle;
}

// Renumbering FE nodes maps the load tables in memory through the old-to-new IDs (no load
// file is read in their place).
TEST_F(MeshDriverTest, RenumberMapsLoadTablesInMemory) {
  createstruct(2, 8, 6, 2);
  StructureContainer& f = festruct;
  const float p[4][2] = {{1, 1}, {0, 0}, {1, 0}, {0, 1}};
  for (int32_t k = 0; k < 4; ++k) addnode(f, 10 + k, p[k][0], p[k][1], 0);
  addrow(f, 1, 40, {2, 3, 1, 4});
  f.elemselect[1] = 1;
  createnodeloads(4);
  nodeloadtab.count = 1;
  nodeloadtab.nodelists[1] = {10, 11, 99};
  renumberwithreferences(2, 1, 1, 1, "xyz", 0);
  // (1,1) is the fourth by position, (0,0) the first; ID 99 names no node and stays.
  EXPECT_EQ(nodeloadtab.nodelists[1], (std::vector<int32_t>{4, 1, 99}));
  EXPECT_EQ(f.nodeids[1], 1);
  EXPECT_EQ(f.coord(1)[0], 0.0f);
  resetloadstate();
}

}  // namespace

namespace {

TEST_F(MeshDriverTest, PolygonSquareIsFreeMeshedOnItsEdgePoints) {
  polygonsquare(false);
  roundtripmacro();
  const int32_t n = meshandreload();
  ASSERT_GT(n, 0) << messagewindowtext();
  expectmergedandused();
  const PlaneCheck c = planecheck();
  EXPECT_NEAR(c.area, 4.0, 1e-4);
  EXPECT_TRUE(c.positive);
  for (int32_t e = 1; e <= festruct.elemcount; ++e) EXPECT_EQ(festruct.row(e)[1], 40) << e;
  // The boundary is exactly the 16 edge points, half a unit apart.
  std::set<int32_t> boundary;
  for (const auto& [edge, uses] : c.edges) {
    ASSERT_LE(uses, 2);
    if (uses == 1) boundary.insert({edge.first, edge.second});
  }
  EXPECT_EQ(boundary.size(), 16u);
  for (int32_t v : boundary) {
    const P3 p = node(v);
    EXPECT_TRUE(p[0] == 0 || p[0] == 2 || p[1] == 0 || p[1] == 2) << v;
    EXPECT_NEAR(p[0] * 2, std::round(p[0] * 2), 1e-5);
    EXPECT_NEAR(p[1] * 2, std::round(p[1] * 2), 1e-5);
  }
}

TEST_F(MeshDriverTest, ExtrudedPolygonFillsItsPrism) {
  polygonsquare(true);
  roundtripmacro();
  const int32_t n = meshandreload();
  ASSERT_GT(n, 0) << messagewindowtext();
  EXPECT_EQ(festruct.rowwidth, 12);
  double volume = 0;
  for (int32_t e = 1; e <= festruct.elemcount; ++e) {
    const int32_t* r = festruct.row(e);
    ASSERT_TRUE(r[1] == 60 || r[1] == 80) << r[1];
    const double v = solidvolume(r);
    EXPECT_GT(v, 0) << e;
    volume += v;
  }
  EXPECT_NEAR(volume, 4.0 * 1.5, 1e-3);
  expectmergedandused();
}

}  // namespace

namespace {

// A polygon square beside an ordinary quadrilateral with the same count on the shared
// edge: the polygon mesh comes first, the quadrilateral's nodes merge into it, and only
// the outer rectangle is boundary.
TEST_F(MeshDriverTest, PolygonAndQuadrilateralShareTheirEdgeNodes) {
  createstruct(3, 12, 10, 1);
  const float p[6][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {4, 0}, {4, 2}};
  for (int32_t k = 0; k < 6; ++k) addnode(macrostruct, k + 1, p[k][0], p[k][1], 0);
  addrow(macrostruct, 1, 105, {1, 2, 3, 4, 1});
  addrow(macrostruct, 2, 40, {2, 5, 6, 3});
  selectall();
  defaults();
  for (int32_t e = 1; e <= 2; ++e)
    for (int32_t k = 1; k <= 4; ++k) rec(e)[k] = 3;
  roundtripmacro();
  const int32_t n = meshandreload();
  ASSERT_GT(n, 16) << messagewindowtext();
  expectmergedandused();
  const PlaneCheck c = planecheck();
  EXPECT_NEAR(c.area, 8.0, 1e-4);
  for (const auto& [edge, uses] : c.edges) {
    ASSERT_LE(uses, 2);
    if (uses == 1) {
      const P3 a = node(edge.first), b = node(edge.second);
      const bool outer = (a[0] == b[0] && (a[0] == 0 || a[0] == 4)) ||
                         (a[1] == b[1] && (a[1] == 0 || a[1] == 2));
      EXPECT_TRUE(outer) << edge.first << "-" << edge.second;
    }
  }
}

}  // namespace

namespace {

// A plane quadrilateral (with mid-side nodes) whose pattern is free meshing goes through the
// polygon mesher for the run and gets its row and selection back afterwards.
TEST_F(MeshDriverTest, FreeMeshedFacesAreRestoredAfterTheRun) {
  createstruct(2, 12, 10, 1);
  const float p[8][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}};
  for (int32_t k = 0; k < 8; ++k) addnode(macrostruct, k + 1, p[k][0], p[k][1], 0);
  addrow(macrostruct, 1, 42, {1, 2, 3, 4, 5, 6, 0, 8});
  selectall();
  defaults();
  for (int32_t k = 1; k <= 4; ++k) rec(1)[k] = 3;
  rec(1)[14] = 15000;
  const std::vector<int32_t> row(macrostruct.row(1), macrostruct.row(1) + 12);
  journalstate = JournalState::stepping;
  ASSERT_GT(meshstructure({}), 0) << messagewindowtext();
  journalstate = JournalState::idle;
  EXPECT_EQ(std::vector<int32_t>(macrostruct.row(1), macrostruct.row(1) + 12), row);
  EXPECT_EQ(macrostruct.elemselect[1], 1);
  const PlaneCheck c = planecheck();
  EXPECT_NEAR(c.area, 4.0, 1e-4);
  EXPECT_TRUE(c.positive);
  expectmergedandused();
}

}  // namespace

namespace {

// Renumbering FE nodes with a load file beside the structure file: agreed, the file's IDs
// follow; the load tables in memory, with a change not yet saved, are mapped, not replaced.
TEST_F(MeshDriverTest, RenumberRewritesTheLoadFileAndKeepsUnsavedLoads) {
  createstruct(2, 8, 6, 2);
  StructureContainer& f = festruct;
  const float p[4][2] = {{1, 1}, {0, 0}, {1, 0}, {0, 1}};
  for (int32_t k = 0; k < 4; ++k) addnode(f, 10 + k, p[k][0], p[k][1], 0);
  addrow(f, 1, 40, {2, 3, 1, 4});
  f.elemselect[1] = 1;
  currentfile = path("s.fes");
  createnodeloads(4);
  nodeloadtab.count = 1;
  nodeloadtab.records[1][1] = 2;
  nodeloadtab.nodelists[1] = {10, 11};
  ASSERT_EQ(writeloads(path("s.lqd").c_str()), FileResult::ok);
  nodeloadtab.count = 2;  // not saved
  nodeloadtab.records[2][1] = 1;
  nodeloadtab.nodelists[2] = {13};
  platform::setheadlessanswer(platform::answeryes);
  renumberwithreferences(2, 1, 1, 1, "xyz", 0);
  platform::setheadlessanswer(platform::answerno);
  ASSERT_EQ(nodeloadtab.count, 2);
  EXPECT_EQ(nodeloadtab.nodelists[1], (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(nodeloadtab.nodelists[2], (std::vector<int32_t>{3}));
  resetloadstate();
  ASSERT_EQ(readloads(path("s.lqd").c_str()), FileResult::ok);
  ASSERT_EQ(nodeloadtab.count, 1);
  EXPECT_EQ(nodeloadtab.nodelists[1], (std::vector<int32_t>{4, 1}));
  resetloadstate();
}

// Renumbering macro elements while subdivision data is held in memory: message 63711 and
// the records follow their elements in memory.
TEST_F(MeshDriverTest, RenumberingMacroElementsCarriesTheRecordsInMemory) {
  quadgrid(3, 1);
  StructureContainer& s = macrostruct;
  for (int32_t e = 1; e <= 3; ++e) s.editrow(e)[0] = rec(e)[0] = 40 - 10 * e;
  rec(1)[1] = 2;
  renumberwithreferences(1, 2, 1, 1, "xyz", 0);
  EXPECT_TRUE(shown("Subdivision data has also been changed"));
  for (int32_t e = 1; e <= 3; ++e) {
    EXPECT_EQ(s.row(e)[0], e);
    EXPECT_EQ(rec(e)[0], e);
  }
  EXPECT_EQ(rec(1)[1], 2);
  EXPECT_EQ(s.coord(s.row(1)[4])[0], 0.0f);
}

}  // namespace

namespace {

// A record with a count no editor lets through (read from a damaged file) leaves its
// element out with message 63658; the others are meshed; with none left nothing changes.
TEST_F(MeshDriverTest, OversizedCountsAreLeftOut) {
  quadgrid(2, 1);
  setcounts(1, 1000000, 1000000, 1000000, 1000000);
  setcounts(2, 1, 1, 1, 1);
  journalstate = JournalState::stepping;
  const MeshOptions playing{.meshdisagreeing = [] { return true; }};  // as a playing demo answers
  EXPECT_EQ(meshstructure(playing), 4);
  EXPECT_TRUE(shown("Too many intermediate nodes"));
  setcounts(2, 121, 1, 121, 1);
  resetmessages();
  EXPECT_EQ(meshstructure(playing), 0);
  EXPECT_TRUE(shown("Too many intermediate nodes"));
  EXPECT_EQ(festruct.elemcount, 4);
  journalstate = JournalState::idle;
}

}  // namespace

// The only element meshed takes its subdivision as the FE arrays themselves: its rows are
// made FE rows where they stand, from the last or the first depending on which rows are
// wider. Each case is meshed alone, then with a copy of the element far off meshed after
// it (its rows and nodes copied as they come): the lone element's rows and nodes are the
// same both ways.
TEST_F(MeshDriverTest, ALoneElementMeshesAsWhenOthersFollow) {
  struct Case {
    const char* name;
    int32_t type;
    std::vector<std::array<float, 3>> points;
    std::array<int32_t, 6> counts;  // edges 1-4, layers, pattern word (0: default)
    MeshOptions options;
  };
  const std::vector<std::array<float, 3>> quad = {{0, 0, 0}, {3, 0, 0}, {3, 2, 0.5f}, {0, 2, 0}};
  const std::vector<std::array<float, 3>> hexa = {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0},
                                                  {0, 0, 1}, {3, 0, 1}, {3, 2, 1.5f}, {0, 2, 1}};
  const std::vector<std::array<float, 3>> beam = {{0, 0, 0}, {3, 0, 0}, {0, 1, 0}};
  const std::vector<Case> cases = {
      {"linear quadrilaterals (FE rows wider)", 40, quad, {3, 2, 3, 2, 0, 0}, {}},
      {"linear hexahedra (FE rows wider)", 80, hexa, {3, 2, 3, 2, 2, 0}, {}},
      {"quadrilaterals with midside nodes (FE rows narrower)", 40, quad, {3, 2, 3, 2, 0, 0}, {.midside = 1}},
      {"hexahedra with midside nodes (FE rows narrower)", 80, hexa, {2, 1, 2, 1, 1, 0}, {.midside = 1}},
      {"quadrilaterals split at sharp corners", 40, {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 1, 0}},
       {2, 1, 2, 1, 0, 0}, {.cornerflag = 1, .minangle = 60}},
      {"beam with its orientation node", 20, beam, {4, 0, 0, 0, 0, 0}, {}},
      {"hexahedron by face pattern", 80, hexa, {1, 1, 3, 1, 2, 14200}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t n = static_cast<int32_t>(c.points.size());
    struct Mesh {
      int32_t elems = 0, nodes = 0, width = 0;
      std::vector<int32_t> rows;
      std::vector<float> coords;
    };
    auto mesh = [&](bool withcopy) {
      resetmodelstate();
      createstruct(3, 12, 2 * n + 2, 1);
      StructureContainer& s = macrostruct;
      for (int32_t copy = 0; copy < 2; ++copy) {
        for (const auto& p : c.points) addnode(s, s.nodecount + 1, p[0] + 100.0f * static_cast<float>(copy), p[1], p[2]);
        const int32_t o = copy * n;
        if (n == 3) addrow(s, copy + 1, c.type, {o + 1, o + 2, o + 3});
        else if (n == 4) addrow(s, copy + 1, c.type, {o + 1, o + 2, o + 3, o + 4});
        else addrow(s, copy + 1, c.type, {o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, o + 8});
      }
      selectall();
      defaults();
      for (int32_t e = 1; e <= 2; ++e) {
        setcounts(e, c.counts[0], c.counts[1], c.counts[2], c.counts[3], c.counts[4]);
        if (c.counts[5] != 0) rec(e)[14] = c.counts[5];
      }
      s.elemselect[2] = withcopy ? 1 : 0;
      journalstate = JournalState::stepping;
      MeshOptions options = c.options;
      options.selmode = 1;  // the selection as it stands
      Mesh m;
      m.elems = meshstructure(options);
      journalstate = JournalState::idle;
      m.nodes = festruct.nodecount;
      m.width = festruct.rowwidth;
      m.rows = festruct.rowblock;
      m.coords = festruct.coords;
      return m;
    };
    const Mesh alone = mesh(false), both = mesh(true);
    ASSERT_GT(alone.elems, 0);
    EXPECT_EQ(both.elems, 2 * alone.elems);
    EXPECT_EQ(both.nodes, 2 * alone.nodes);
    ASSERT_EQ(alone.width, both.width);
    const size_t words = static_cast<size_t>(alone.elems + 1) * static_cast<size_t>(alone.width);
    ASSERT_GE(alone.rows.size(), words);
    ASSERT_GE(both.rows.size(), words);
    EXPECT_TRUE(std::equal(alone.rows.begin(), alone.rows.begin() + static_cast<ptrdiff_t>(words), both.rows.begin()));
    const size_t floats = 3 * static_cast<size_t>(alone.nodes + 1);
    ASSERT_GE(alone.coords.size(), floats);
    ASSERT_GE(both.coords.size(), floats);
    EXPECT_TRUE(std::equal(alone.coords.begin(), alone.coords.begin() + static_cast<ptrdiff_t>(floats), both.coords.begin()));
    // Room for the rows and nodes the FE structure keeps behind its own.
    EXPECT_GE(alone.rows.size(), words + static_cast<size_t>(alone.width));
    EXPECT_GE(alone.coords.size(), floats + 300);
  }
}
