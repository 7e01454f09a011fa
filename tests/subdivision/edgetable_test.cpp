// Shared edge table, edge divisions, reconciliation of shared-edge counts and the
// compatibility check on small macro structures.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cpprout/model/edgetable.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/subdivision/edgecounts.h"
#include "cpprout/subdivision/subdivcheck.h"
#include "macrofixture.h"

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

class EdgeTableTest : public MacroTest {
 protected:
  // Two unit quadrilaterals 1 = (1,2,5,4), 2 = (2,3,6,5) sharing edge 2-5, which is local
  // edge 2 of the first (record edge 2) and local edge 4 of the second (record edge 4).
  void twoquads(int32_t left, int32_t right) {
    quadgrid(2, 1);
    rec(1)[kRecN2] = left;
    rec(1)[kRecN4] = left;
    rec(2)[kRecN2] = right;
    rec(2)[kRecN4] = right;
  }
  static void buildall(int32_t baseonly = 0) {
    StructureContainer& s = macrostruct;
    buildedgetable(s.rowblock.data(), s.rowwidth, s.elemcount, s.nodecount, 0, nullptr, baseonly);
  }
};

TEST_F(EdgeTableTest, EveryEdgeOnceWithItsSides) {
  quadgrid(3, 2);
  buildall();
  // Edges of a 3 x 2 grid: 3 x 3 horizontal + 4 x 2 vertical = 17 records + the empty one.
  EXPECT_EQ(edgetabcount, 18);
  int32_t inner = 0;
  std::vector<EdgeSide> sides;
  for (int32_t i = 1; i < edgetabcount; ++i) {
    const EdgeRecord& r = edgetab.records[static_cast<size_t>(i)];
    ASSERT_LT(r.a, r.b);
    EXPECT_EQ(findedge(r.b, r.a), i);
    EXPECT_EQ(r.nextsame, 0);
    const int32_t n = findedgeelements(r.a, r.b, sides);
    for (const auto& [e, m] : sides) {
      std::vector<std::pair<int32_t, int32_t>> edges;
      tableedges(macrostruct.row(e), macrostruct.rowwidth, 0, edges);
      const auto [p, q] = edges[static_cast<size_t>(m)];
      EXPECT_EQ(std::min(p, q), r.a);
      EXPECT_EQ(std::max(p, q), r.b);
    }
    if (n == 2) ++inner;
  }
  EXPECT_EQ(inner, 7);
  EXPECT_EQ(findedge(1, 6), -1);
  freeedgetable();
  EXPECT_EQ(findedge(1, 2), 0);
  EXPECT_EQ(findedgeelements(1, 2, sides), 0);
}

TEST_F(EdgeTableTest, FourHexahedraOnOneEdgeUseAContinuationRecord) {
  // 2 x 2 x 1 hexahedra around the vertical edge through the middle of a 3 x 3 x 2 grid.
  createstruct(10, 12, 20, 1);
  StructureContainer& s = macrostruct;
  auto n = [](int32_t i, int32_t j, int32_t k) { return k * 9 + j * 3 + i + 1; };
  for (int32_t k = 0; k < 2; ++k)
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t i = 0; i < 3; ++i) addnode(s, s.nodecount + 1, i, j, k);
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 2; ++i)
      addrow(s, s.elemcount + 1, 80,
             {n(i, j, 0), n(i + 1, j, 0), n(i + 1, j + 1, 0), n(i, j + 1, 0), n(i, j, 1),
              n(i + 1, j, 1), n(i + 1, j + 1, 1), n(i, j + 1, 1)});
  buildall();
  const int32_t main = findedge(n(1, 1, 1), n(1, 1, 0));
  ASSERT_GT(main, 0);
  const EdgeRecord& r = edgetab.records[static_cast<size_t>(main)];
  ASSERT_NE(r.nextsame, 0);
  const EdgeRecord& c = edgetab.records[static_cast<size_t>(r.nextsame)];
  EXPECT_EQ(c.a, 0);
  EXPECT_EQ(c.b, 0);
  EXPECT_EQ(c.nextsame, 0);
  std::vector<EdgeSide> sides;
  ASSERT_EQ(findedgeelements(n(1, 1, 0), n(1, 1, 1), sides), 4);
  for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(sides[static_cast<size_t>(e - 1)].first, e);
  // Base faces only: the vertical edge is absent.
  buildall(1);
  EXPECT_EQ(findedge(n(1, 1, 1), n(1, 1, 0)), -1);
  EXPECT_GT(findedge(n(1, 1, 0), n(1, 0, 0)), 0);
}

TEST_F(EdgeTableTest, PolygonRowsAreReadNotChanged) {
  createstruct(4, 8, 10, 1);
  StructureContainer& s = macrostruct;
  for (int32_t k = 1; k <= 5; ++k) addnode(s, k, k, k * k, 0);
  addrow(s, 1, 105, {1, 2, 3, 4});  // 4-node loop in an 8-word row: a quadrilateral
  addrow(s, 2, 105, {2, 5, 3, 2});  // closed triangle loop
  const std::vector<int32_t> before = s.rowblock;
  buildall();
  EXPECT_EQ(s.rowblock, before);
  EXPECT_GT(findedge(4, 1), 0);  // closing edge of the quadrilateral
  EXPECT_GT(findedge(5, 3), 0);
  std::vector<EdgeSide> sides;
  EXPECT_EQ(findedgeelements(2, 5, sides), 1);
  EXPECT_EQ(findedgeelements(3, 2, sides), 2);  // shared by both
}

TEST_F(EdgeTableTest, DivisionsRotateAndInvertRatios) {
  quadgrid(1, 1);  // nodes 1,2,4,3
  int32_t* r = rec(1);
  r[kRecN1] = 1;
  r[kRecN2] = 2;
  r[kRecN3] = 3;
  r[kRecN4] = 4;
  r[kRecPattern] = 22100;
  std::vector<EdgeDivision> d;
  ASSERT_EQ(elementedgedivisions(macrostruct.row(1), 8, r, d), 4);
  EXPECT_EQ(d[1].count, 1);  // local edge 2 carries record edge 1
  EXPECT_EQ(d[0].count, 4);  // local edge 1 carries record edge 4
  EXPECT_EQ(d[0].a, 1);
  EXPECT_EQ(d[0].b, 2);

  // Hexahedron, target 80, ratio 2.0 on its first edge: 500 on the third edge of both faces.
  const int32_t hexa[12] = {1, 80, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  int32_t h[15] = {1, 2, 2, 2, 2, 2000, 0, 0, 0, 0, 0, 0, 3, 0, 8000};
  ASSERT_EQ(elementedgedivisions(hexa, 12, h, d), 12);
  EXPECT_EQ(d[0].ratio, 2000);
  EXPECT_EQ(d[2].ratio, 500);
  EXPECT_EQ(d[6].ratio, 500);
  EXPECT_EQ(d[1].ratio, 1000);
  EXPECT_EQ(d[8].a, 1);
  EXPECT_EQ(d[8].b, 5);
  EXPECT_EQ(d[8].count, 3);
  EXPECT_EQ(d[8].ratio, 1000);

  // Polygon with a node after its closing first node: the extrusion edge with the layers.
  int32_t poly[16] = {1, 105, 0, 0, 1, 2, 3, 1, 9, 0, 0, 0, 0, 0, 0, 0};
  int32_t p[15] = {1, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 7, 1500, 15000};
  ASSERT_EQ(elementedgedivisions(poly, 16, p, d), 4);
  EXPECT_EQ(d[2].a, 3);
  EXPECT_EQ(d[2].b, 1);
  EXPECT_EQ(d[2].count, 6);
  EXPECT_EQ(d[3].a, 1);
  EXPECT_EQ(d[3].b, 9);
  EXPECT_EQ(d[3].count, 7);
  EXPECT_EQ(d[3].ratio, 1500);
  const int32_t empty[8] = {};
  EXPECT_EQ(elementedgedivisions(empty, 8, p, d), -1);
}

TEST_F(EdgeTableTest, TwoQuadsThreeAgainstFiveInEveryMode) {
  struct Case {
    int32_t mode, left, right;
  };
  for (const Case c : {Case{0, 3, 5}, Case{1, 3, 3}, Case{2, 5, 5}}) {
    SCOPED_TRACE(c.mode);
    resetmodelstate();
    resetmessages();
    twoquads(3, 5);
    const uint64_t before = structcontent(3);
    EXPECT_EQ(checksubdivision(c.mode), 1);
    EXPECT_TRUE(shown("Number of incompatible edges: 1"));
    EXPECT_EQ(rec(1)[kRecN2], c.left);
    EXPECT_EQ(rec(2)[kRecN4], c.right);
    EXPECT_EQ(structcontent(3) == before, c.mode == 0);  // mode 0 only reports
    if (c.mode != 0) {
      // The element whose opposite counts still agree gets the plain code, the other one
      // is given edge by edge.
      EXPECT_EQ(rec(1)[kRecPattern], c.mode == 1 ? 4000 : kPatternEdgeByEdge);
      EXPECT_EQ(rec(2)[kRecPattern], c.mode == 1 ? kPatternEdgeByEdge : 4000);
    }
    // The scratch structure holds the edge as a selected line element.
    const StructureContainer& s = scratchstruct;
    ASSERT_EQ(s.elemcount, 1);
    EXPECT_EQ(s.row(1)[1], 20);
    EXPECT_EQ(s.elemselect[1], 1);
    EXPECT_EQ(s.coord(s.row(1)[4])[0], macrostruct.coord(2)[0]);
    EXPECT_EQ(s.coord(s.row(1)[5])[1], macrostruct.coord(5)[1]);
  }
  resetmessages();
  EXPECT_EQ(checksubdivision(0), 0);  // corrected by mode 2 above
  EXPECT_TRUE(shown("No mismatch found"));
  EXPECT_EQ(scratchstruct.elemcount, 0);
}

TEST_F(EdgeTableTest, NoRecordsNoCheck) {
  quadgrid(2, 1);
  macrostruct.subdivrecords.clear();
  scratchstruct.elemcount = 7;
  EXPECT_EQ(checksubdivision(1), 0);
  EXPECT_EQ(messagewindowtext(), "");
  EXPECT_EQ(scratchstruct.elemcount, 7);
}

TEST_F(EdgeTableTest, ThreeElementsOnOneEdgeLastComparisonDecides) {
  for (const int32_t mode : {1, 2}) {
    resetmodelstate();
    createstruct(5, 8, 10, 1);
    StructureContainer& s = macrostruct;
    for (int32_t k = 1; k <= 8; ++k) addnode(s, k, k % 2, k, k % 3);
    const int32_t counts[3] = {5, 3, 4};
    for (int32_t e = 0; e < 3; ++e) addrow(s, e + 1, 40, {1, 2, 3 + 2 * e, 4 + 2 * e});
    selectall();
    defaults();
    for (int32_t e = 1; e <= 3; ++e) rec(e)[kRecN1] = counts[e - 1];
    Pairs pairs;
    std::vector<int32_t> affected;
    EXPECT_EQ(checkedgecounts(pairs, 20, affected, mode), 1);
    EXPECT_EQ(pairs[0], std::make_pair(1, 2));
    EXPECT_EQ(affected.size(), 3u);
    for (int32_t e = 1; e <= 3; ++e) EXPECT_EQ(rec(e)[kRecN1], mode == 1 ? 4 : 5);
    EXPECT_EQ(edgetabcount, 0);  // released
  }
}

TEST_F(EdgeTableTest, DifferentMidSideNodesAreDifferentEdges) {
  createstruct(4, 12, 20, 1);
  StructureContainer& s = macrostruct;
  for (int32_t k = 1; k <= 12; ++k) addnode(s, k, k, k * 0.5f, 0);
  addrow(s, 1, 42, {1, 2, 3, 4, 5, 6, 7, 8});
  addrow(s, 2, 42, {2, 1, 9, 10, 11, 12, 0, 0});  // same corners 1-2, other mid node 11
  s.editrow(2)[10] = 3;
  s.editrow(2)[11] = 4;
  selectall();
  defaults();
  rec(1)[kRecN1] = 2;
  rec(2)[kRecN1] = 6;
  Pairs pairs;
  std::vector<int32_t> affected;
  EXPECT_EQ(checkedgecounts(pairs, 20, affected, 1), 0);
  EXPECT_EQ(rec(2)[kRecN1], 6);
  EXPECT_FALSE(sameedge(s, 1, 2, 1, 2));
  s.editrow(2)[8] = 5;  // now the same mid node
  EXPECT_TRUE(sameedge(s, 1, 2, 1, 2));
}

// An eight-node quadrilateral whose edge 2-5 is an arc beside a straight four-node one:
// reported like a count mismatch (the meshes would overlap); with its mid-side node on the
// straight edge, or with counts corrected, nothing is reported.
TEST_F(EdgeTableTest, ArcAgainstStraightEdgeIsAMismatch) {
  createstruct(4, 12, 20, 1);
  StructureContainer& s = macrostruct;
  for (float x : {0.0f, 2.0f, 4.0f}) addnode(s, s.nodecount + 1, x, 0, 0);
  for (float x : {0.0f, 2.0f, 4.0f}) addnode(s, s.nodecount + 1, x, 2, 0);
  addnode(s, 7, 2.6f, 1, 0);  // the arc's mid-side node
  addrow(s, 1, 42, {1, 2, 5, 4, 0, 7, 0, 0});
  addrow(s, 2, 40, {2, 3, 6, 5});
  selectall();
  defaults();
  Pairs pairs;
  std::vector<int32_t> affected;
  EXPECT_EQ(checkedgecounts(pairs, 20, affected, 0), 1);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0], std::make_pair(2, 5));
  EXPECT_EQ(affected, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(sameedgeshape(s, 1, 2, 2, 5));
  EXPECT_EQ(checkedgecounts(pairs, 20, affected, 2), 0);  // counts agree: nothing to correct
  s.editcoord(7)[0] = 2.0f;  // the mid-side node on the straight edge
  EXPECT_TRUE(sameedgeshape(s, 1, 2, 2, 5));
  EXPECT_EQ(checkedgecounts(pairs, 20, affected, 0), 0);
}

TEST_F(EdgeTableTest, StoreChoosesCodeAndRefusesTooManyNodes) {
  createstruct(4, 8, 10, 1);
  StructureContainer& s = macrostruct;
  addnode(s, 1, 0, 0, 0);
  addnode(s, 2, 1, 0, 0);
  addnode(s, 3, 1, 1, 0);
  addnode(s, 4, 0, 1, 0);
  addnode(s, 5, 0.643f, 0.766f, 0);  // 50 degrees seen from node 1
  addnode(s, 6, 1.643f, 0.766f, 0);
  addrow(s, 1, 40, {1, 2, 3, 4});
  addrow(s, 2, 40, {1, 2, 6, 5});
  addrow(s, 3, 30, {1, 2, 4});
  EXPECT_EQ(choosepatterncode(s.row(1), s.coords.data()), kPatternEdgeByEdge);
  EXPECT_EQ(choosepatterncode(s.row(2), s.coords.data()), kPatternFreeMesh);
  const int32_t line[8] = {1, 20, 0, 0, 1, 2};
  EXPECT_EQ(choosepatterncode(line, s.coords.data()), 2000);

  int32_t r[15] = {7, 9, 9, 9, 9, 2000, 2000, 0, 0, 0, 0, 0, 3, 1200, 0};
  const int32_t c1[40] = {2, 5, 2, 6};
  ASSERT_EQ(storeedgecounts(s.row(1), s.coords.data(), r, c1, 0, 1000, 1), 0);
  EXPECT_EQ(r[kRecN2], 5);
  EXPECT_EQ(r[kRecRatio1], 0);  // gradings cleared
  EXPECT_EQ(r[kRecLayers], 3);  // layers 0 keep the third direction
  EXPECT_EQ(r[kRecPattern], kPatternEdgeByEdge);
  const int32_t c2[40] = {2, 5, 2, 5};
  storeedgecounts(s.row(1), s.coords.data(), r, c2, 4, 1500, 1);
  EXPECT_EQ(r[kRecPattern], 4000);
  EXPECT_EQ(r[kRecLayers], 4);
  const int32_t c3[40] = {3, 3, 3};
  storeedgecounts(s.row(3), s.coords.data(), r, c3, 0, 1000, 1);
  EXPECT_EQ(r[kRecPattern], kPatternTriangleDefault);

  int32_t keep[15];
  std::copy(r, r + 15, keep);
  const int32_t big[40] = {121};
  EXPECT_EQ(storeedgecounts(s.row(1), s.coords.data(), r, big, 0, 1000, 1), 1);
  EXPECT_TRUE(shown("Too many intermediate nodes"));
  EXPECT_TRUE(std::equal(r, r + 15, keep));
  // Type 400 packs two digits: 100 is refused too.
  const int32_t poly[8] = {1, 400, 0, 0, 1, 2, 3, 1};
  int32_t c4[40] = {};
  c4[39] = 100;
  EXPECT_EQ(storeedgecounts(poly, s.coords.data(), r, c4, 0, 1000, 1), 1);
  c4[39] = 99;
  EXPECT_EQ(storeedgecounts(poly, s.coords.data(), r, c4, 0, 1000, 1), 0);
  int32_t back[41];
  unpackedgecounts(r, back);
  EXPECT_EQ(back[40], 99);
  EXPECT_EQ(r[kRecPattern], kPatternFreeMesh);
}

}  // namespace
