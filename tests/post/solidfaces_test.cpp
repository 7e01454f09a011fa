#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "cpprout/graphics/solidfaces.h"
#include "cpprout/model/elemtypes.h"
#include "post/postfixture.h"
#include "support/facemesh.h"

namespace {

using namespace facetest;
using SolidFacesTest = PostTest;

// An element row of width 44: ID 5, the code, attribute words, node slots 1..n = 101..
std::vector<int32_t> solidrow(int32_t code, int32_t slots) {
  std::vector<int32_t> row(44, 0);
  row[0] = 5;
  row[1] = code;
  for (int32_t k = 1; k <= slots; ++k) row[3 + k] = 100 + k;
  return row;
}

TEST_F(SolidFacesTest, FaceCountsByType) {
  const struct {
    int32_t code, slots, faces, linear;
  } cases[] = {{60, 6, 5, 1},  {61, 15, 5, 0}, {62, 15, 5, 0}, {70, 4, 4, 1},  {71, 10, 4, 0},
               {72, 10, 4, 0}, {80, 8, 6, 1},  {81, 20, 6, 0}, {82, 20, 6, 0}, {40, 4, 0, 0},
               {20, 2, 0, 0},  {30, 3, 0, 0},  {84, 8, 0, 0},  {105, 8, 0, 0}};
  for (const auto& c : cases) {
    std::vector<int32_t> row = solidrow(c.code, c.slots);
    std::vector<int32_t> faces(6 * 24, -7);
    int32_t count = -1;
    EXPECT_EQ(splitsolidfaces(faces.data(), 24, count, row.data(), 44, 9), 0) << c.code;
    EXPECT_EQ(count, c.faces) << c.code;
    for (int32_t f = 0; f < count; ++f) {
      const int32_t* face = faces.data() + 24 * f;
      EXPECT_EQ(face[0], 5);
      EXPECT_EQ(face[2], 9);
      EXPECT_EQ(face[3], f + 1);
      const int32_t corners = face[1] < 40 ? 3 : 4;
      EXPECT_EQ(face[1] % 10, c.linear ? 0 : 2) << c.code << " face " << f + 1;
      const int32_t used = 4 + corners * (c.linear ? 1 : 2);
      for (int32_t w = used; w < 24; ++w) EXPECT_EQ(face[w], 0);
    }
  }
}

TEST_F(SolidFacesTest, QuadraticHexahedronFacesFollowTheTable) {
  std::vector<int32_t> row = solidrow(82, 20);
  int32_t faces[6 * 12];
  int32_t count = 0;
  ASSERT_EQ(splitsolidfaces(faces, 12, count, row.data(), 44, 0), 0);
  ASSERT_EQ(count, 6);
  const int32_t expected[6][8] = {{1, 4, 3, 2, 12, 11, 10, 9},   {5, 6, 7, 8, 17, 18, 19, 20},
                                  {1, 2, 6, 5, 9, 14, 17, 13},   {2, 3, 7, 6, 10, 15, 18, 14},
                                  {4, 8, 7, 3, 16, 19, 15, 11},  {1, 5, 8, 4, 13, 20, 16, 12}};
  for (int32_t f = 0; f < 6; ++f) {
    EXPECT_EQ(faces[12 * f + 1], 42);
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(faces[12 * f + 4 + k], 100 + expected[f][k]) << f;
  }
  // Mid slots of face 2 empty: that face is linear, the others stay quadratic.
  for (int32_t slot : {17, 18, 19, 20}) row[3 + slot] = 0;
  ASSERT_EQ(splitsolidfaces(faces, 12, count, row.data(), 44, 0), 0);
  for (int32_t f = 0; f < 6; ++f) EXPECT_EQ(faces[12 * f + 1], f == 1 ? 40 : 42);
  EXPECT_EQ(faces[12 + 8], 0);
}

TEST_F(SolidFacesTest, QuadraticWedgeAndTetrahedronMidNodes) {
  const struct {
    int32_t code, slots;
    std::vector<std::vector<int32_t>> faces;
  } cases[] = {
      {62, 15, {{1, 3, 2, 9, 8, 7}, {4, 5, 6, 13, 14, 15}, {1, 4, 6, 3, 10, 15, 12, 9},
                {1, 2, 5, 4, 7, 11, 13, 10}, {2, 3, 6, 5, 8, 12, 14, 11}}},
      {72, 10, {{1, 3, 2, 7, 6, 5}, {1, 4, 3, 8, 10, 7}, {1, 2, 4, 5, 9, 8}, {2, 3, 4, 6, 10, 9}}}};
  for (const auto& c : cases) {
    std::vector<int32_t> row = solidrow(c.code, c.slots);
    int32_t faces[6 * 12], count = 0;
    ASSERT_EQ(splitsolidfaces(faces, 12, count, row.data(), 44, 0), 0);
    ASSERT_EQ(count, static_cast<int32_t>(c.faces.size()));
    for (int32_t f = 0; f < count; ++f)
      for (size_t k = 0; k < c.faces[f].size(); ++k)
        EXPECT_EQ(faces[12 * f + 4 + k], 100 + c.faces[f][k]) << c.code << " face " << f + 1;
  }
}

TEST_F(SolidFacesTest, TwoNodesPerEdgeGiveEdgeNodeFacesAndTheRowStays) {
  std::vector<int32_t> row = solidrow(83, 32);
  const std::vector<int32_t> before = row;
  std::vector<int32_t> faces(6 * 24);
  int32_t count = 0;
  ASSERT_EQ(splitsolidfaces(faces.data(), 24, count, row.data(), 44, 0), 0);
  EXPECT_EQ(row, before);
  ASSERT_EQ(count, 6);
  for (int32_t f = 0; f < 6; ++f) {
    const int32_t* face = faces.data() + 24 * f;
    EXPECT_EQ(face[1], 45);
    // Per side two intermediate nodes, the second negated: 4 corners + 8 slots.
    for (int32_t side = 0; side < 4; ++side) {
      EXPECT_GT(face[8 + 2 * side], 100);
      EXPECT_LT(face[9 + 2 * side], -100);
    }
    EXPECT_EQ(face[16], 0);
  }
  // Face 1 runs 1, 4, 3, 2: its first side is edge 4 (from 4 to 1, slots 15 and 16 of the
  // two-slot row) read backwards.
  EXPECT_EQ(faces[8], 116);
  EXPECT_EQ(faces[9], -115);
  EXPECT_EQ(solidfacewidth(row.data(), 44), 16);
  EXPECT_EQ(splitsolidfaces(faces.data(), 15, count, row.data(), 44, 0), 1);
  EXPECT_EQ(count, 0);
}

TEST_F(SolidFacesTest, EdgeNodeFormByLongestSide) {
  // A type-85 tetrahedron in edge-node form: edge 1 has one intermediate node, edge 4 two,
  // the others none.
  std::vector<int32_t> row(44, 0);
  row[1] = 75;
  const int32_t entries[] = {1, 2, 3, 4, -5, 0, 0, 6, -7, 0, 0};
  for (size_t k = 0; k < std::size(entries); ++k) row[4 + k] = entries[k];
  std::vector<int32_t> faces(4 * 24);
  int32_t count = 0;
  ASSERT_EQ(splitsolidfaces(faces.data(), 24, count, row.data(), 44, 0), 0);
  ASSERT_EQ(count, 4);
  // Face 1 (1, 3, 2; edges -3, -2, -1): one node at most: type 32, side 2-1 holds node 5.
  EXPECT_EQ(faces[1], 32);
  const int32_t f1[] = {1, 3, 2, 0, 0, 5};
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(faces[4 + k], f1[k]);
  // Face 3 (1, 2, 4; edges 1, 5, -4): edge 4 has two nodes: type 35, edge 1's node
  // negated as its last, a 0 slot for edge 5, edge 4 backwards.
  const int32_t* face3 = faces.data() + 48;
  EXPECT_EQ(face3[1], 35);
  const int32_t f3[] = {1, 2, 4, -5, 0, 7, -6, 0};
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(face3[4 + k], f3[k]);
  // Face 4 (2, 3, 4) has no intermediate node: linear.
  EXPECT_EQ(faces[72 + 1], 30);
}

TEST_F(SolidFacesTest, FacesOfPositiveSolidsPointOutward) {
  StructureContainer& s = makestruct(2, 3, 44, 30);
  hexablock(s, 1, 1, 1);  // nodes 1..8, element 1
  const int32_t apex = node(s, 0.5f, 0.5f, 3);
  elem(s, 60, {1, 2, 3, 5, 6, 7});
  elem(s, 70, {5, 6, 8, apex});
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t faces[6 * 8], count = 0;
    ASSERT_EQ(splitsolidfaces(faces, 8, count, s.row(e), s.rowwidth, e), 0);
    const int32_t nodes = elemtypenodes(s.row(e)[1]);
    double centre[3] = {0, 0, 0};
    for (int32_t k = 0; k < nodes; ++k)
      for (int32_t c = 0; c < 3; ++c) centre[c] += s.coord(s.row(e)[4 + k])[c] / nodes;
    for (int32_t f = 0; f < count; ++f) {
      const int32_t* face = faces + 8 * f;
      const float* a = s.coord(face[4]);
      const float* b = s.coord(face[5]);
      const float* c = s.coord(face[6]);
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      const double out = n[0] * (a[0] - centre[0]) + n[1] * (a[1] - centre[1]) + n[2] * (a[2] - centre[2]);
      EXPECT_GT(out, 0) << "element " << e << " face " << f + 1;
    }
  }
}

}  // namespace
