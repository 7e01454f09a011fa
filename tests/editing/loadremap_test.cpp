// Operations that give nodes new IDs (refinement, type conversion, removal of single
// nodes, merging individual nodes) carry the node IDs of the load tables along: every
// load stays on the node it was put on, and a load on a node that is gone gets ID 0.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cpprout/editing/compressnodes.h"
#include "cpprout/editing/refinemesh.h"
#include "cpprout/editing/typeconversion.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "meshfixture.h"

namespace {

class LoadRemap : public EditingTest {
 protected:
  void TearDown() override {
    resetloadstate();
    EditingTest::TearDown();
  }
};

using Point = std::array<float, 2>;

// The point of every ID of a list, {-1, -1} for an ID that names no node.
std::vector<Point> pointsofids(const StructureContainer& s, const std::vector<int32_t>& ids) {
  std::vector<Point> p;
  for (int32_t id : ids) {
    Point q{-1, -1};
    for (int32_t v = 1; v <= s.nodecount; ++v)
      if (s.nodeids[v] == id) q = {s.coord(v)[0], s.coord(v)[1]};
    p.push_back(q);
  }
  return p;
}

struct RemapCase {
  const char* name;
  int32_t type;  // container the operation works on
  std::function<void()> run;
};

TEST_F(LoadRemap, LoadsStayOnTheirNodes) {
  const RemapCase cases[] = {
      {"refinement", 3, [] { refinemesh(3, kRefineAll, nullptr); }},
      {"conversion 40 -> 42", 2, [] { convertelemtype(40, 42); }},
      {"conversion 40 -> 30", 2, [] { convertelemtype(40, 30); }},
      {"single nodes", 3, [] { removesinglenodes(3); }},
  };
  // IDs just below the largest an ID may be: the renumbering holds no array by ID.
  for (const int32_t base : {200, INT32_MAX})
  for (const RemapCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " IDs from " + std::to_string(base));
    resetloadstate();
    // Two quads side by side and one node of no element; IDs far from the positions.
    Mesh m = gridmesh(2, 1, 0, false);
    const int32_t lone = m.addnode(9, 9);
    StructureContainer& s = loadmesh(m, c.type);
    currentstruct = &s;
    currentstructtype = static_cast<StructType>(c.type);
    for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeids[v] = base - 10 * v;
    // Nodes 6 (2,1), 1 (0,0), 5 (1,1) and the lone node carry loads.
    const std::vector<int32_t> ids = {base - 60, base - 10, base - 50, base - 10 * lone};
    const std::vector<Point> before = pointsofids(s, ids);
    createnodeloads(10);
    nodeloadtab.count = 1;
    nodeloadtab.nodelists[1] = ids;
    createrestrictions(10);
    restrictiontab.count = 1;
    restrictiontab.nodelists[1] = {ids[1], ids[2]};

    c.run();

    ASSERT_NE(s.nodeids[1], base - 10) << "the operation keeps the IDs: nothing is proven";
    const std::vector<int32_t>& after = nodeloadtab.nodelists[1];
    ASSERT_EQ(after.size(), ids.size());
    bool loneremoved = true;
    for (int32_t v = 1; v <= s.nodecount; ++v)
      if (s.coord(v)[0] == 9.0f && s.coord(v)[1] == 9.0f) loneremoved = false;
    for (size_t k = 0; k < ids.size(); ++k) {
      if (k == 3 && loneremoved) {
        EXPECT_EQ(after[k], 0) << "a load on a node that is gone";
        continue;
      }
      ASSERT_GE(after[k], 1) << k;
      EXPECT_EQ(pointsofids(s, {after[k]})[0], before[k]) << k;
    }
    EXPECT_EQ(restrictiontab.nodelists[1], (std::vector<int32_t>{after[1], after[2]}));
  }
}

// Merging two individual nodes: the load of the merged-away node goes with it into the
// kept node, the other loads follow the renumbering.
TEST_F(LoadRemap, IndividualNodesMergeTheirLoads) {
  Mesh m = gridmesh(2, 1, 0, false);
  StructureContainer& s = loadmesh(m, 3);
  currentstruct = &s;
  currentstructtype = kScratchStruct;
  for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeids[v] = 100 + v;
  createnodeloads(10);
  nodeloadtab.count = 1;
  nodeloadtab.nodelists[1] = {106, 101, 102};
  const Point p6 = pointsofids(s, {106})[0];
  const int32_t pair[2] = {1, 2};
  mergeindividualnodes(3, pair, 1);
  const std::vector<int32_t>& after = nodeloadtab.nodelists[1];
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(pointsofids(s, {after[0]})[0], p6);
  // 101 and 102 are one node now, wherever the merge put it.
  EXPECT_EQ(after[1], after[2]);
  EXPECT_GE(after[1], 1);
  EXPECT_NE(pointsofids(s, {after[1]})[0], (Point{-1, -1}));
}

// Automatic compression: a load on a node that is merged away moves to the node that stays
// at that place, also when the duplicates form a chain of three.
TEST_F(LoadRemap, CompressionKeepsLoadsOfMergedNodes) {
  Mesh m;
  const int32_t a = m.addnode(0, 0), b = m.addnode(1, 0), c = m.addnode(1, 1), d = m.addnode(0, 1);
  const int32_t b2 = m.addnode(1, 0), e = m.addnode(2, 0), f = m.addnode(2, 1), c2 = m.addnode(1, 1);
  const int32_t b3 = m.addnode(1, 0);
  m.elems = {{a, b, c, d}, {b2, e, f, c2}, {b3, e, f}};
  StructureContainer& s = loadmesh(m, 3);
  // IDs near the largest an ID may be: the renumbering holds no array by ID.
  const int32_t base = INT32_MAX - 100;
  for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeids[v] = base + v;
  createnodeloads(10);
  nodeloadtab.count = 1;
  nodeloadtab.nodelists[1] = {base + b3, base + c2, base + a};
  const std::vector<Point> before = pointsofids(s, nodeloadtab.nodelists[1]);

  compressnodes(3, 0.01f, kCompressSubdivision, nullptr, 0);
  ASSERT_LT(s.nodecount, 9);
  EXPECT_EQ(pointsofids(s, nodeloadtab.nodelists[1]), before);
}

}  // namespace
