#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "cpprout/editing/refinemesh.h"
#include "meshfixture.h"

namespace {

class Refinement : public EditingTest {};

// Unmatched edges that do not lie on the border of the nx x ny rectangle: hanging nodes.
int32_t hanging(const StructureContainer& s, int32_t nx, int32_t ny) {
  const auto directed = directededges(s);
  auto onborder = [&](int32_t v) {
    const float* p = s.coord(v);
    return p[0] == 0 || p[0] == nx || p[1] == 0 || p[1] == ny;
  };
  int32_t bad = 0;
  for (const auto& [k, n] : directed)
    if (!directed.count({k.second, k.first}) && !(onborder(k.first) && onborder(k.second)))
      ++bad;
  return bad;
}

struct Counts {
  int32_t tris = 0, quads = 0;
};
Counts children(const StructureContainer& s, int32_t from) {
  Counts c;
  for (int32_t e = from; e <= s.elemcount; ++e) (s.row(e)[1] == 30 ? c.tris : c.quads)++;
  return c;
}

struct RefineCase {
  const char* name;
  int32_t nx, ny;
  bool triangles;
  std::vector<int32_t> selected;  // empty: all
  int32_t rule;
  int32_t newtris, newquads, newnodes;
};

TEST_F(Refinement, PatternTable) {
  const RefineCase cases[] = {
      {"quad rule 2 -> 4 quads", 1, 1, false, {}, kRefineAll, 0, 4, 5},
      {"quad rule 3 unchanged", 1, 1, false, {}, kRefineNone, 0, 0, 0},
      {"two quads rule 3", 2, 1, false, {}, kRefineNone, 2, 4, 3},
      {"triangle rule 2 -> 3 quads", 1, 1, true, {1}, kRefineAll, 0, 3, 4},
      {"two quads rule 2", 2, 1, false, {}, kRefineAll, 0, 8, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = gridmesh(c.nx, c.ny, 0, c.triangles);
    if (c.triangles) m.elems.resize(1);
    StructureContainer& s = loadmesh(m, 3);
    const int32_t oldelems = s.elemcount, oldnodes = s.nodecount;
    std::vector<int32_t> parents(4 * oldelems + 4, 0);
    const int32_t added = refinemesh(3, c.rule, parents.data());
    const Counts k = children(s, oldelems + 1);
    EXPECT_EQ(k.tris, c.newtris);
    EXPECT_EQ(k.quads, c.newquads);
    EXPECT_EQ(added, c.newtris + c.newquads);
    EXPECT_EQ(s.nodecount - oldnodes, c.newnodes);
  }
}

// Children tile their parent, keep its orientation and attributes, get IDs above the
// largest, and the parents stay with negated IDs.
TEST_F(Refinement, ChildrenTileParents) {
  Mesh m = gridmesh(4, 4, 0.2, false, 9);
  StructureContainer& s = loadmesh(m, 3);
  s.editrow(16)[0] = 100;
  for (int32_t e = 1; e <= s.elemcount; ++e) s.elemselect[e] = (e % 3 == 0) ? 1 : 0;
  const int32_t old = s.elemcount;
  std::vector<int32_t> parents(4 * old, 0);
  const int32_t added = refinemesh(3, kRefineAll, parents.data());
  ASSERT_GT(added, 0);
  std::map<int32_t, double> area;
  for (int32_t k = 0; k < added; ++k) {
    const int32_t e = old + 1 + k;
    const auto c = corners(s.row(e));
    const double a = signedarea(s.coords.data(), c.data(), static_cast<int32_t>(c.size()));
    EXPECT_GT(a, 0);
    area[parents[k]] += a;
    EXPECT_EQ(s.row(e)[0], 100 + k + 1);
    EXPECT_EQ(s.row(e)[3], 5);
    EXPECT_EQ(s.elemcolor[e], 3);
    EXPECT_EQ(s.elemlayer[e], 2);
  }
  for (const auto& [p, a] : area) {
    EXPECT_LT(s.row(p)[0], 0);
    const auto c = corners(s.row(p));
    EXPECT_NEAR(a, signedarea(s.coords.data(), c.data(), 4), 1e-5);
  }
  for (int32_t v = 1; v <= s.nodecount; ++v) EXPECT_EQ(s.nodeids[v], v);
}

// A patch inside a larger mesh: rules 0 and 3 stay conforming; rules 1 and 2 split the
// edges towards the unselected neighbours, which keep them whole (hanging midpoints); rule
// 0 on a quad patch gives quads only. Over the whole mesh rule 2 conforms as well.
TEST_F(Refinement, RulesOnInnerPatch) {
  for (int32_t rule : {kRefineNoInner, kRefineNoOuter, kRefineAll, kRefineNone}) {
    SCOPED_TRACE(rule);
    const Mesh m = gridmesh(6, 6, 0, false);
    StructureContainer& s = loadmesh(m, 3);
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t i = (e - 1) % 6, j = (e - 1) / 6;
      s.elemselect[e] = i >= 1 && i <= 4 && j >= 1 && j <= 4 ? 1 : 0;
    }
    const int32_t old = s.elemcount;
    const double area = totalarea(s);
    std::vector<int32_t> parents(4 * old, 0);
    refinemesh(3, rule, parents.data());
    EXPECT_NEAR(totalarea(s), area, 1e-4);
    if (rule == kRefineNoOuter || rule == kRefineAll) {
      EXPECT_GT(hanging(s, 6, 6), 0);
    } else {
      EXPECT_EQ(hanging(s, 6, 6), 0);
    }
    if (rule == kRefineNoInner) {
      EXPECT_EQ(children(s, old + 1).tris, 0);
    }
  }
}

TEST_F(Refinement, RuleTwoOverWholeMeshConforms) {
  StructureContainer& s = loadmesh(gridmesh(5, 4, 0.2, true, 4), 3);
  const double area = totalarea(s);
  std::vector<int32_t> parents(4 * s.elemcount, 0);
  refinemesh(3, kRefineAll, parents.data());
  EXPECT_EQ(hanging(s, 5, 4), 0);
  EXPECT_NEAR(totalarea(s), area, 1e-4);
}

// Rule 0 over a whole structure splits its outer boundary too (the polygon mesher's use),
// and a selected element of another type loses its selection.
TEST_F(Refinement, RuleZeroWholeMeshAndOtherTypes) {
  Mesh m = gridmesh(3, 2, 0, false);
  StructureContainer& s = loadmesh(m, 3);
  s.editrow(6)[1] = 42;
  std::vector<int32_t> parents(4 * s.elemcount, 0);
  refinemesh(3, kRefineNoInner, parents.data());
  EXPECT_EQ(s.elemselect[6], 0);
  EXPECT_GT(s.row(6)[0], 0);
  for (int32_t e = 1; e <= 5; ++e) EXPECT_LT(s.row(e)[0], 0);
}

}  // namespace

namespace {

// Random patches of a jittered mesh of triangles and quadrilaterals, as the pairing of a
// free mesh leaves it: under every rule each child runs counter-clockwise like its
// parent and the children of a parent cover exactly its area.
TEST_F(Refinement, RandomPatchesKeepOrientationAndArea) {
  std::mt19937 rng(23);
  for (int32_t trial = 0; trial < 24; ++trial) {
    const int32_t rule = trial % 4;
    SCOPED_TRACE(testing::Message() << "trial " << trial << " rule " << rule);
    Mesh m = gridmesh(8, 7, 0.25, false, 100 + trial);
    // Cut about half of the cells into two triangles, along either diagonal.
    std::vector<std::vector<int32_t>> mixed;
    for (const auto& q : m.elems) {
      const uint32_t r = rng() % 4;
      if (r == 0) {
        mixed.push_back({q[0], q[1], q[2]});
        mixed.push_back({q[0], q[2], q[3]});
      } else if (r == 1) {
        mixed.push_back({q[0], q[1], q[3]});
        mixed.push_back({q[1], q[2], q[3]});
      } else {
        mixed.push_back(q);
      }
    }
    m.elems = mixed;
    StructureContainer& s = loadmesh(m, 3);
    for (int32_t e = 1; e <= s.elemcount; ++e) s.elemselect[e] = rng() % 3 == 0 ? 1 : 0;
    const int32_t old = s.elemcount;
    const double area = totalarea(s);
    std::vector<int32_t> parents(4 * old + 4, 0);
    const int32_t added = refinemesh(3, rule, parents.data());
    ASSERT_GT(added, 0);
    std::map<int32_t, double> childarea;
    int32_t inverted = 0;
    for (int32_t k = 0; k < added; ++k) {
      const auto c = corners(s.row(old + 1 + k));
      const double a = signedarea(s.coords.data(), c.data(), static_cast<int32_t>(c.size()));
      inverted += a <= 0;
      childarea[parents[k]] += a;
    }
    EXPECT_EQ(inverted, 0);
    for (const auto& [p, a] : childarea) {
      const auto c = corners(s.row(p));
      EXPECT_NEAR(a, signedarea(s.coords.data(), c.data(), static_cast<int32_t>(c.size())), 1e-5);
    }
    EXPECT_NEAR(totalarea(s), area, 1e-4);
    if (rule == kRefineNoInner || rule == kRefineNone) {
      EXPECT_EQ(hanging(s, 8, 7), 0);
    }
  }
}

}  // namespace
