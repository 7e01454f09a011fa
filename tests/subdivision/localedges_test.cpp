#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "cpprout/model/elemtypes.h"
#include "cpprout/model/localedges.h"

namespace {

// A row of 44 words whose node entry at position p is 10 p, so that lists show positions.
std::vector<int32_t> row(int32_t type) {
  std::vector<int32_t> r(44, 0);
  r[0] = 1;
  r[1] = type;
  const int32_t n = std::min(elemtypenodes(type), 40);
  for (int32_t p = 1; p <= n; ++p) r[3 + p] = 10 * p;
  return r;
}

std::vector<int32_t> positions(const int32_t* list, int32_t n) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < n; ++i) v.push_back(list[i] / 10);
  return v;
}

TEST(LocalEdges, EdgeNodesByType) {
  struct Case {
    int32_t type, edges;
    std::vector<int32_t> first;  // positions of the first edge {end, end, mid, mid}
  } cases[] = {
      {20, 1, {1, 2, 0, 0}},  {22, 0, {}},           {25, 0, {}},
      {30, 3, {1, 2, 0, 0}},  {32, 3, {1, 2, 4, 0}}, {33, 3, {1, 2, 4, 5}},
      {37, 3, {1, 2, 4, 5}},  {40, 4, {1, 2, 0, 0}}, {42, 4, {1, 2, 5, 0}},
      {46, 4, {1, 2, 5, 0}},  {47, 4, {1, 2, 5, 6}}, {43, 4, {1, 2, 5, 6}},
      {62, 9, {1, 2, 7, 0}},  {72, 6, {1, 2, 5, 0}}, {82, 12, {1, 2, 9, 0}},
      {63, 9, {1, 2, 7, 8}},  {73, 6, {1, 2, 5, 6}}, {83, 12, {1, 2, 9, 10}},
      {45, 0, {}},            {41, 0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<int32_t> r = row(c.type);
    int32_t out[4 * 40];
    ASSERT_EQ(elementedgenodes(r.data(), out, 40), c.edges) << c.type;
    if (c.edges) {
      EXPECT_EQ(positions(out, 4), c.first) << c.type;
    }
  }
  // The last quadratic and cubic edges of the hexahedra.
  int32_t out[4 * 12];
  quadraticedges(row(82).data(), out);
  EXPECT_EQ(positions(out + 44, 4), (std::vector<int32_t>{8, 5, 20, 0}));
  cubicedges(row(83).data(), out);
  EXPECT_EQ(positions(out + 44, 4), (std::vector<int32_t>{8, 5, 31, 32}));
  EXPECT_EQ(quadraticedges(row(40).data(), out), 0);
  EXPECT_EQ(cubicedges(row(42).data(), out), 0);
}

TEST(LocalEdges, FixedEndOrders) {
  int32_t pairs[2 * 12];
  ASSERT_EQ(elementedgeends(row(60).data(), pairs, 12), 9);
  EXPECT_EQ(positions(pairs, 18),
            (std::vector<int32_t>{1, 2, 2, 3, 3, 1, 1, 4, 2, 5, 3, 6, 4, 5, 5, 6, 6, 4}));
  ASSERT_EQ(elementedgeends(row(80).data(), pairs, 12), 12);
  EXPECT_EQ(positions(pairs + 8, 8), (std::vector<int32_t>{1, 5, 2, 6, 3, 7, 4, 8}));
  ASSERT_EQ(elementedgeends(row(70).data(), pairs, 12), 6);
  EXPECT_EQ(positions(pairs + 6, 6), (std::vector<int32_t>{1, 4, 2, 4, 3, 4}));
  // Other types follow the edge table: the 20-node hexahedron lists its top face first.
  ASSERT_EQ(elementedgeends(row(82).data(), pairs, 12), 12);
  EXPECT_EQ(positions(pairs + 8, 2), (std::vector<int32_t>{5, 6}));
}

TEST(LocalEdges, PolygonWalk) {
  std::vector<int32_t> r(44, 0);
  r[1] = 105;
  const int32_t loop[] = {11, 12, -5, 13, 0, 99};  // 0 closes back to 11; 99 extrusion
  for (int32_t i = 0; i < 6; ++i) r[4 + i] = loop[i];
  int32_t pairs[2 * 40];
  ASSERT_EQ(elementedgeends(r.data(), pairs, 40), 3);
  EXPECT_EQ(std::vector<int32_t>(pairs, pairs + 6),
            (std::vector<int32_t>{11, 12, 12, 13, 13, 11}));
  int32_t nodes[4 * 40];
  ASSERT_EQ(elementedgenodes(r.data(), nodes, 40), 0);  // 105 has no edge nodes
  r[1] = 400;
  ASSERT_EQ(elementedgenodes(r.data(), nodes, 40), 3);
  EXPECT_EQ(std::vector<int32_t>(nodes + 8, nodes + 12),
            (std::vector<int32_t>{13, 11, 0, 0}));
  // Without a closing node the walk stops at word 43, or at the maximum count.
  for (int32_t w = 4; w < 44; ++w) r[w] = w;
  EXPECT_EQ(elementedgeends(r.data(), pairs, 40), 39);
  EXPECT_EQ(pairs[2 * 38 + 1], 43);
  EXPECT_EQ(elementedgeends(r.data(), pairs, 5), 5);
  // A polygon has no local edge definitions and no directions.
  int32_t out[3] = {-1, -1, -1};
  localedgenodes(r.data(), 0, out);
  EXPECT_EQ(out[0], -1);
  EXPECT_EQ(localedgedirection(105, 0), 0);
  EXPECT_EQ(edgesindirection(r.data(), 1, pairs), 0);
}

TEST(LocalEdges, DirectionCodes) {
  struct Case {
    std::vector<int32_t> types;
    std::vector<int32_t> codes;
  } cases[] = {
      {{20, 21, 22, 23, 25}, {1}},
      {{30, 31, 32, 33, 35, 37}, {1, 2, -2}},
      {{40, 41, 42, 43, 45, 46, 47}, {1, 2, -1, -2}},
      {{70, 71, 72, 73, 75}, {1, 2, -2, 3, 3, 3}},
      {{60, 61, 62, 63, 65}, {1, 2, -2, 1, 2, -2, 3, 3, 3}},
      {{80, 81, 82, 83, 85}, {1, 2, -1, -2, 1, 2, -1, -2, 3, 3, 3, 3}},
  };
  for (const Case& c : cases)
    for (int32_t type : c.types) {
      ASSERT_EQ(elemtypeedges(type), static_cast<int32_t>(c.codes.size())) << type;
      for (size_t m = 0; m < c.codes.size(); ++m)
        EXPECT_EQ(localedgedirection(type, static_cast<int32_t>(m)), c.codes[m])
            << type << " edge " << m;
    }
  EXPECT_EQ(localedgedirection(40, 4), 0);
  EXPECT_EQ(localedgedirection(400, 0), 0);
}

// Edges of one direction run parallel, the same way once turned: checked on the corners
// of the reference square and cube.
TEST(LocalEdges, EdgesInDirectionRunParallel) {
  const int32_t cube[9][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int32_t type : {40, 42, 43, 80, 82, 83}) {
    std::vector<int32_t> r(44, 0);
    r[1] = type;
    for (int32_t p = 1; p <= 8; ++p) r[3 + p] = p;  // node number = corner position
    for (int32_t k : {1, -1, 2, -2, 3, -3}) {
      int32_t pairs[2 * 12];
      const int32_t n = edgesindirection(r.data(), k, pairs);
      const int32_t expected = (type < 80) ? (std::abs(k) == 3 ? 0 : 2) : 4;
      ASSERT_EQ(n, expected) << type << " " << k;
      for (int32_t e = 0; e < n; ++e) {
        const int32_t* a = cube[pairs[2 * e]];
        const int32_t* b = cube[pairs[2 * e + 1]];
        for (int32_t q = 0; q < 3; ++q) {
          const int32_t want = (q == std::abs(k) - 1) ? (k > 0 ? 1 : -1) : 0;
          EXPECT_EQ(b[q] - a[q], want) << type << " k " << k << " edge " << e;
        }
      }
    }
  }
  // The examples: a quadrilateral lists (1,2), (4,3) for 1 and (2,1), (3,4) for -1.
  std::vector<int32_t> q = row(40);
  int32_t pairs[8];
  ASSERT_EQ(edgesindirection(q.data(), 1, pairs), 2);
  EXPECT_EQ(positions(pairs, 4), (std::vector<int32_t>{1, 2, 4, 3}));
  ASSERT_EQ(edgesindirection(q.data(), -1, pairs), 2);
  EXPECT_EQ(positions(pairs, 4), (std::vector<int32_t>{2, 1, 3, 4}));
  // Triangle direction 2: edge 2-3 and edge 3-1 turned to 1-3.
  ASSERT_EQ(edgesindirection(row(30).data(), 2, pairs), 2);
  EXPECT_EQ(positions(pairs, 4), (std::vector<int32_t>{2, 3, 1, 3}));
}

TEST(LocalEdges, LocalEdgeNodes) {
  int32_t out[3];
  localedgenodes(row(42).data(), 1, out);
  EXPECT_EQ(positions(out, 3), (std::vector<int32_t>{2, 3, 6}));
  localedgenodes(row(60).data(), 6, out);  // the edge table lists the verticals last
  EXPECT_EQ(positions(out, 3), (std::vector<int32_t>{1, 4, 0}));
  localedgenodes(row(82).data(), 8, out);
  EXPECT_EQ(positions(out, 3), (std::vector<int32_t>{1, 5, 13}));
  EXPECT_EQ(edgedirectioncode(71), 0);
  EXPECT_EQ(edgedirectioncode(0), 0);
  EXPECT_EQ(edgedirectioncode(107), 0);
}

}  // namespace
