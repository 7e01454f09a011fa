#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/model/elemtypes.h"
#include "cpprout/model/state.h"
#include "support/meshfixtures.h"

namespace {

TEST(ElemTypes, NodeCountsOfKnownAndUnknownCodes) {
  EXPECT_EQ(elemtypenodes(20), 2);
  int32_t row20[12] = {1, 20, 0, 0, 1, 2};
  EXPECT_EQ(elemrowlength(row20), 9);
  EXPECT_EQ(elemtypenodes(85), 40);
  EXPECT_EQ(elemtypenodes(65), 40);
  EXPECT_EQ(elemtypenodes(105), 40);
  EXPECT_EQ(elemtypenodes(45), 20);
  EXPECT_EQ(elemtypenodes(99), 0);
  EXPECT_EQ(elemtypenodes(40), 4);
  EXPECT_EQ(elemtypenodes(99), 0) << "unknown code right after a known one";
  EXPECT_EQ(elemtypenodes(99), 0);
  EXPECT_EQ(elemtypeedges(80), 12);
  EXPECT_EQ(elemtypeedges(99), 0);
  EXPECT_EQ(elemtype_index(40), 0);
  EXPECT_EQ(elemtype_index(400), 38);
  EXPECT_EQ(elemtype_index(44), -1);
  int32_t row99[12] = {1, 99};
  EXPECT_EQ(elemrowlength(row99), -1);
  int32_t poly[44] = {1, 105, 0, 0, 1, -2, -3, 1};
  EXPECT_EQ(elemrowlength(poly), 9);  // first 0 at word 8
}

// The edge table written as the reference list gives it: a-b(intermediate nodes).
TEST(ElemTypes, EdgeTableMatchesTheReferenceList) {
  const char* ref =
      "1-2 1-2(3) 1-2 2-3 3-1 1-2 2-3 3-4 4-1 1-2(5) 2-3(6) 3-4(7) 4-1(8) "
      "1-2 2-3 3-1 1-4 2-4 3-4 1-2 2-3 3-1 4-5 5-6 6-4 1-4 2-5 3-6 "
      "1-2 2-3 3-4 4-1 5-6 6-7 7-8 8-5 1-5 2-6 3-7 4-8 "
      "1-2(9) 2-3(10) 3-4(11) 4-1(12) 5-6(17) 6-7(18) 7-8(19) 8-5(20) 1-5(13) 2-6(14) "
      "3-7(15) 4-8(16) 1-2(4) 2-3(5) 3-1(6) 1-2(5) 2-3(6) 3-1(7) 1-4(8) 2-4(9) 3-4(10) "
      "1-2(7) 2-3(8) 3-1(9) 4-5(13) 5-6(14) 6-4(15) 1-4(10) 2-5(11) 3-6(12) 1-2 "
      "1-2(3,4) 1-2(4,5) 2-3(6,7) 3-1(8,9) 1-2(5,6) 2-3(7,8) 3-4(9,10) 4-1(11,12) "
      "1-2(7,8) 2-3(9,10) 3-1(11,12) 4-5(19,20) 5-6(21,22) 6-4(23,24) 1-4(13,14) "
      "2-5(15,16) 3-6(17,18) 1-2(5,6) 2-3(7,8) 3-1(9,10) 1-4(11,12) 2-4(13,14) 3-4(15,16) "
      "1-2(9,10) 2-3(11,12) 3-4(13,14) 4-1(15,16) 5-6(25,26) 6-7(27,28) 7-8(29,30) "
      "8-5(31,32) 1-5(17,18) 2-6(19,20) 3-7(21,22) 4-8(23,24)";
  std::istringstream in(ref);
  std::string item;
  int32_t k = 0;
  while (in >> item) {
    ++k;
    ASSERT_LE(k, kEdgeDefCount);
    EdgeDefinition want = {0, 0, 0, 0};
    std::sscanf(item.c_str(), "%d-%d(%d,%d)", &want.a, &want.b, &want.mid1, &want.mid2);
    const EdgeDefinition& got = elemedges[k];
    EXPECT_EQ(got.a, want.a) << "entry " << k;
    EXPECT_EQ(got.b, want.b) << "entry " << k;
    EXPECT_EQ(got.mid1, want.mid1) << "entry " << k;
    EXPECT_EQ(got.mid2, want.mid2) << "entry " << k;
  }
  EXPECT_EQ(k, kEdgeDefCount);
  // Every record's range lies inside the table and its edges use its own node positions.
  for (const ElementTypeRecord& r : elemtypes) {
    EXPECT_LE(r.firstedge + r.edges - 1, kEdgeDefCount) << r.code;
    if (r.code > 100 || r.code / 10 == 1 || r.code == 1) continue;
    for (int32_t e = 0; e < r.edges; ++e) {
      const EdgeDefinition& d = elemedges[r.firstedge + e];
      EXPECT_LE(d.b, r.corners) << r.code;
      EXPECT_LE(d.mid2, r.nodeslots) << r.code;
    }
  }
}

std::vector<std::vector<int32_t>> edgesof(const std::vector<int32_t>& row, int32_t code,
                                          int32_t keep) {
  EdgeTable t;
  const int32_t n =
      elementedges(row.data(), 4, static_cast<int32_t>(row.size()), t, code, keep);
  std::vector<std::vector<int32_t>> out;
  for (int32_t e = 0; e < n; ++e) out.emplace_back(&t[e][1], &t[e][1] + t[e][0]);
  return out;
}

using Edges = std::vector<std::vector<int32_t>>;

TEST(ElemTypes, QuadrilateralEdgesRunParallelUnlessDirectionIsKept) {
  const std::vector<int32_t> row = {1, 40, 0, 0, 11, 12, 13, 14};
  EXPECT_EQ(edgesof(row, 40, 0), (Edges{{11, 12}, {12, 13}, {14, 13}, {11, 14}}));
  EXPECT_EQ(edgesof(row, 40, 1), (Edges{{11, 12}, {12, 13}, {13, 14}, {14, 11}}));
  const std::vector<int32_t> q42 = {1, 42, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(edgesof(q42, 42, 0), (Edges{{1, 5, 2}, {2, 6, 3}, {4, 7, 3}, {1, 8, 4}}));
}

TEST(ElemTypes, EdgeNodeListsOfMacroElements) {
  // Edge 1-2 through 5, 6; edge 2-3 without nodes (a single 0); edge 3-4 through 7;
  // edge 4-1 without nodes.
  std::vector<int32_t> row = {1, 45, 0, 0, 1, 2, 3, 4, 5, -6, 0, -7, 0};
  row.resize(24, 0);
  EXPECT_EQ(edgesof(row, 45, 1), (Edges{{1, 5, 6, 2}, {2, 3}, {3, 7, 4}, {4, 1}}));
  EXPECT_EQ(edgesof(row, 45, 0), (Edges{{1, 5, 6, 2}, {2, 3}, {4, 7, 3}, {1, 4}}));
  // A collapsed edge is reduced to one node written twice.
  const std::vector<int32_t> line = {1, 20, 0, 0, 9, 9};
  EXPECT_EQ(edgesof(line, 20, 0), (Edges{{9, 9}}));
}

TEST(ElemTypes, WedgeMiddleNodesGoToTheirEdgesRows) {
  // Row storage: bottom 7-9, verticals 10-12, top 13-15; output: bottom, top, verticals.
  std::vector<int32_t> row = {1, 62, 0, 0};
  for (int32_t k = 1; k <= 15; ++k) row.push_back(100 + k);
  const Edges e = edgesof(row, 62, 1);
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[0], (std::vector<int32_t>{101, 107, 102}));
  EXPECT_EQ(e[3], (std::vector<int32_t>{104, 113, 105}));  // top 4-5
  EXPECT_EQ(e[6], (std::vector<int32_t>{101, 110, 104}));  // vertical 1-4
}

TEST(ElemTypes, MoreThanEightIntermediateNodesSetTheErrorStatus) {
  std::vector<int32_t> row = {1, 25, 0, 0, 1, 2};
  for (int32_t k = 0; k < 8; ++k) row.push_back(10 + k);
  row.push_back(-30);
  EdgeTable t;
  elementedges(row.data(), 4, static_cast<int32_t>(row.size()), t, 25, 0);
  EXPECT_EQ(numerr, 1);
  EXPECT_EQ(t[0][0], 0);
  row.erase(row.begin() + 12);  // eight nodes: fine
  elementedges(row.data(), 4, static_cast<int32_t>(row.size()), t, 25, 0);
  EXPECT_EQ(numerr, 0);
  EXPECT_EQ(t[0][0], 10);
}

TEST(ElemTypes, PolygonEdgesWalkTheBoundary) {
  int32_t row[44] = {1, 105, 0, 0, 1, 5, -2, -3, 6, 1};
  EdgeTable t;
  ASSERT_EQ(elementedges(row, 4, 44, t, 105, 0), 3);
  EXPECT_EQ(std::vector<int32_t>(&t[0][1], &t[0][1] + t[0][0]), (std::vector<int32_t>{1, 5, 2}));
  EXPECT_EQ(std::vector<int32_t>(&t[1][1], &t[1][1] + t[1][0]), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(std::vector<int32_t>(&t[2][1], &t[2][1] + t[2][0]), (std::vector<int32_t>{3, 6, 1}));
}

struct ReverseCase {
  int32_t code;
  std::vector<int32_t> entries;
};

TEST(ElemTypes, ReversingTwiceRestoresEveryHandledCode) {
  auto seq = [](int32_t n) {
    std::vector<int32_t> v;
    for (int32_t k = 1; k <= n; ++k) v.push_back(10 + k);
    return v;
  };
  const std::vector<ReverseCase> cases = {
      {30, seq(3)},  {32, seq(6)},  {40, seq(4)},  {42, seq(8)},  {60, seq(6)},
      {62, seq(15)}, {70, seq(4)},  {72, seq(10)}, {80, seq(8)},  {82, seq(20)},
      {35, {1, 2, 3, 4, -5, 0, -6}},
      {45, {1, 2, 3, 4, 5, 6, -7, 0, -8, 0}},
      {65, {1, 2, 3, 4, 5, 6, -7, 0, 8, -9, 0, -10, 0, 0, -11, 12, 13, -14}},
      {75, {1, 2, 3, 4, -5, 6, -7, 0, 0, -8, 0}},
      {85, {1, 2, 3, 4, 5, 6, 7, 8, -9, 0, 0, 10, -11, 0, 0, 0, -12, 0, 0, 0, 13, 14, -15}},
  };
  for (const ReverseCase& c : cases) {
    std::vector<int32_t> v = c.entries;
    v.resize(40, 0);
    const std::vector<int32_t> orig = v;
    reverseelement(v.data(), static_cast<int32_t>(v.size()), c.code);
    EXPECT_NE(v, orig) << c.code;
    reverseelement(v.data(), static_cast<int32_t>(v.size()), c.code);
    EXPECT_EQ(v, orig) << c.code;
  }
}

TEST(ElemTypes, ReversedMacroTriangleCarriesItsListsBackwards) {
  // Edges 1-2 through 4, 5; 2-3 empty; 3-1 through 6.
  int32_t v[12] = {1, 2, 3, 4, -5, 0, -6};
  reverseelement(v, 12, 35);
  // New corners 1, 3, 2: edge 1-3 = old 3-1 reversed, 3-2 = old 2-3, 2-1 = old 1-2 reversed.
  const int32_t want[12] = {1, 3, 2, -6, 0, 5, -4};
  EXPECT_EQ(std::vector<int32_t>(v, v + 12), std::vector<int32_t>(want, want + 12));
  int32_t w[6] = {1, 2, 3, 4, 5, 6};
  reverseelement(w, 6, 44);  // not handled: unchanged
  EXPECT_EQ(w[1], 2);
}

TEST(ElemTypes, EdgeNodeFormRoundTrip) {
  // Two-slot quadrilateral rows: full pairs, a single node, an empty edge.
  const std::vector<std::vector<int32_t>> rows = {
      {7, 43, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
      {7, 43, 1, 2, 1, 2, 3, 4, 5, 0, 0, 0, 9, 10, 11, 0},
  };
  for (const auto& r : rows) {
    std::vector<int32_t> row = r;
    row.resize(24, 0);
    const std::vector<int32_t> orig = row;
    toedgenodeform(row.data(), 24);
    EXPECT_EQ(row[1], 45);
    fromedgenodeform(row.data(), 20, 4, 43, 24);
    EXPECT_EQ(row, orig);
  }
  std::vector<int32_t> row = rows[1];
  row.resize(24, 0);
  toedgenodeform(row.data(), 24);
  EXPECT_EQ(std::vector<int32_t>(row.begin() + 8, row.begin() + 14),
            (std::vector<int32_t>{-5, 0, 9, -10, -11, 0}));
}

TEST(ElemTypes, CleanCollapsedRows) {
  const int32_t w = 12;
  std::vector<int32_t> block(5 * w, 0);
  auto set = [&](int32_t i, std::vector<int32_t> v) {
    std::copy(v.begin(), v.end(), block.begin() + i * w);
  };
  set(1, {1, 40, 0, 0, 5, 5, 7, 8});
  set(2, {2, 20, 0, 0, 3, -3});
  set(3, {3, 32, 0, 0, 1, 2, 3, 2, 9, 3});
  set(4, {4, 42, 0, 0, 1, 2, 3, 3, 11, 12, 13, 14});
  cleancollapsed(block.data(), w, 4);
  EXPECT_EQ(std::vector<int32_t>(block.begin() + w, block.begin() + w + 8),
            (std::vector<int32_t>{1, 30, 0, 0, 7, 8, 5, 0}));
  EXPECT_EQ(block[2 * w], -1);
  EXPECT_EQ(std::vector<int32_t>(block.begin() + 3 * w + 4, block.begin() + 3 * w + 10),
            (std::vector<int32_t>{1, 2, 3, 0, 9, 0}));
  // Corners 3 and 4 equal: triangle 32 from entries 1, 2, 4, 5, 6, 8.
  EXPECT_EQ(std::vector<int32_t>(block.begin() + 4 * w, block.begin() + 4 * w + 12),
            (std::vector<int32_t>{4, 32, 0, 0, 1, 2, 3, 11, 12, 14, 0, 0}));
}

TEST(ElemTypes, OrientSolidTurnsNegativeHexahedra) {
  std::vector<float> coords(3 * 9, 0);
  for (int n = 0; n < 8; ++n)
    for (int a = 0; a < 3; ++a) coords[3 * (n + 1) + a] = static_cast<float>(meshfixtures::kUnitCube[n][a]);
  int32_t good[12] = {1, 80, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  orientsolid(good, coords.data());
  EXPECT_EQ(good[4], 1);
  int32_t bad[12] = {1, 80, 0, 0, 5, 6, 7, 8, 1, 2, 3, 4};
  orientsolid(bad, coords.data());
  EXPECT_EQ(std::vector<int32_t>(bad + 4, bad + 12), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
