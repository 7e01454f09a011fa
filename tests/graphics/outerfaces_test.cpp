#include <gtest/gtest.h>

#include <array>
#include <set>

#include "cpprout/graphics/outerfaces.h"
#include "model/modelfixture.h"
#include "support/facemesh.h"

namespace {

using namespace facetest;
using OuterFacesTest = ModelTest;

std::array<int32_t, 4> faceat(const StructureContainer& s, int32_t f) {
  return {s.facepointnums[4 * f], s.facepointnums[4 * f + 1], s.facepointnums[4 * f + 2],
          s.facepointnums[4 * f + 3]};
}

TEST_F(OuterFacesTest, SingleHexahedronGivesItsSixFacesInTableOrder) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  hexablock(s, 1, 1, 1);
  ASSERT_EQ(outerfaces(2), 6);
  EXPECT_EQ(s.facecount, 6);
  EXPECT_EQ(s.facepoints, 8);
  const int32_t* row = s.row(1);
  for (int32_t f = 0; f < 6; ++f) {
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(s.facepointnums[4 * f + k], row[3 + kHexaFaces[f][k]]);
    EXPECT_EQ(s.faceelem[f], 1);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(s.faceedgecodes[4 * f + k], 0);
  }
  EXPECT_EQ(s.elemfirstface[1], 0);
  EXPECT_EQ(s.elemfacecount[1], 6);
}

TEST_F(OuterFacesTest, SharedFaceOfTwoHexahedraIsDropped) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  hexablock(s, 2, 1, 1);
  outerfaces(2);
  ASSERT_EQ(s.facecount, 10);
  // The shared face lies in the plane x = 1: no face has all its nodes there.
  for (int32_t f = 0; f < 10; ++f) {
    bool allatone = true;
    for (int32_t k = 0; k < 4; ++k) allatone = allatone && s.coord(s.facepointnums[4 * f + k])[0] == 1.0f;
    EXPECT_FALSE(allatone) << "face " << f;
  }
  EXPECT_EQ(s.elemfacecount[1] + s.elemfacecount[2], 10);
  EXPECT_EQ(s.elemfirstface[2], s.elemfacecount[1]);
}

TEST_F(OuterFacesTest, FaceEqualityIsTheCycleInEitherDirection) {
  const int32_t a[4] = {1, 2, 3, 4};
  const int32_t rev[4] = {3, 2, 1, 4};
  const int32_t rot[4] = {3, 4, 1, 2};
  const int32_t other[4] = {1, 2, 4, 3};
  EXPECT_EQ(comparequadface(a, rev), 1);
  EXPECT_EQ(comparequadface(a, rot), 1);
  EXPECT_EQ(comparequadface(other, a), 0);
  const int32_t t1[4] = {5, 6, 7, 0}, t2[4] = {7, 6, 5, 0}, t3[4] = {5, 6, 8, 0};
  EXPECT_EQ(comparetriface(t1, t2), 1);
  EXPECT_EQ(comparetriface(t1, t3), 0);
}

TEST_F(OuterFacesTest, ShellGluedOnAHexahedronFaceRemovesBoth) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  hexablock(s, 1, 1, 1);
  elem(s, 40, {1, 2, 4, 3});  // bottom face, other direction than the hexahedron's
  outerfaces(2);
  EXPECT_EQ(s.facecount, 5);
  EXPECT_EQ(s.elemfacecount[2], 0);
}

TEST_F(OuterFacesTest, ShellsAndBeamsWithoutVolumesGiveOneFacePerShell) {
  StructureContainer& s = makestruct(2, 6, 12, 20);
  for (int32_t i = 0; i < 6; ++i) node(s, float(i % 3), float(i / 3), 0);
  elem(s, 20, {1, 2});
  elem(s, 40, {1, 2, 5, 4});
  elem(s, 30, {2, 3, 6});
  s.elemselect[1] = 1;
  EXPECT_EQ(outerfaces(2), 2);
  EXPECT_EQ(faceat(s, 0), (std::array<int32_t, 4>{1, 2, 5, 4}));
  EXPECT_EQ(faceat(s, 1), (std::array<int32_t, 4>{2, 3, 6, 0}));
  EXPECT_EQ(s.faceelem[0], 2);
  EXPECT_EQ(s.faceelem[1], 3);
  EXPECT_EQ(s.elemfacecount[1], 0);
}

TEST_F(OuterFacesTest, LinesOfCode20GetAFaceBesideVolumesOthersNone) {
  StructureContainer& s = makestruct(2, 6, 12, 20);
  hexablock(s, 1, 1, 1);
  const int32_t beam = elem(s, 20, {1, 7});
  const int32_t other = elem(s, 21, {2, 8});
  const int32_t quadtet = elem(s, 72, {1, 2, 3, 5, 0, 0, 0, 0, 0, 0});
  outerfaces(2);
  EXPECT_EQ(s.facecount, 7);
  EXPECT_EQ(s.elemfacecount[beam], 1);
  EXPECT_EQ(faceat(s, s.elemfirstface[beam]), (std::array<int32_t, 4>{1, 7, 0, 0}));
  EXPECT_EQ(s.elemfacecount[other], 0);
  EXPECT_EQ(s.elemfacecount[quadtet], 0);
}

TEST_F(OuterFacesTest, NoSelectionSelectsEverythingFirst) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  hexablock(s, 2, 1, 1);
  s.elemselect[1] = s.elemselect[2] = 0;
  outerfaces(2);
  EXPECT_EQ(s.facecount, 10);
  EXPECT_EQ(s.elemselect[1], 1);
  EXPECT_EQ(s.elemselect[2], 1);
}

TEST_F(OuterFacesTest, WedgesAndTetrahedraShareTheirTriangles) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  // Two wedges stacked, then a tetrahedron on top of the upper one.
  for (int32_t k = 0; k < 3; ++k) {
    node(s, 0, 0, float(k));
    node(s, 1, 0, float(k));
    node(s, 0, 1, float(k));
  }
  node(s, 0.3f, 0.3f, 3);
  elem(s, 60, {1, 2, 3, 4, 5, 6});
  elem(s, 60, {4, 5, 6, 7, 8, 9});
  elem(s, 70, {7, 8, 9, 10});
  outerfaces(2);
  // 5 + 5 + 4 faces, two shared pairs.
  EXPECT_EQ(s.facecount, 10);
  std::set<int32_t> triangles;
  for (int32_t f = 0; f < s.facecount; ++f)
    if (s.facepointnums[4 * f + 3] == 0) triangles.insert(f);
  EXPECT_EQ(triangles.size(), 4u);  // bottom of the lower wedge, three tetrahedron sides
}

}  // namespace
