#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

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

// The faces a search of every earlier face finds: each face meets the first earlier one with
// the same nodes in the same cycle (and of its kind, triangle or quadrilateral); those met
// an odd number of times remain, in the order they were first met.
std::vector<std::array<int32_t, 5>> fullsearch(const StructureContainer& s) {
  struct Met {
    std::array<int32_t, 4> nodes;
    int32_t uses, element;
  };
  std::vector<Met> met;
  const auto enter = [&met](std::array<int32_t, 4> f, int32_t e, bool count) {
    const bool quad = f[3] != 0;
    for (Met& m : met) {
      if ((m.nodes[3] != 0) != quad) continue;
      if ((quad ? comparequadface : comparetriface)(m.nodes.data(), f.data())) {
        m.uses += count ? 1 : 0;
        return;
      }
    }
    met.push_back({f, 1, e});
  };
  for (int32_t pass = 0; pass < 2; ++pass)
    for (int32_t i = 1; i <= s.elemcount; ++i) {
      const int32_t* row = s.row(i);
      if ((row[1] < 50) != (pass == 0)) continue;
      const auto at = [row](int32_t local) { return local > 0 ? std::abs(row[3 + local]) : 0; };
      const auto faces = [&](const int32_t(*table)[4], int32_t count) {
        for (int32_t f = 0; f < count; ++f)
          enter({at(table[f][0]), at(table[f][1]), at(table[f][2]), at(table[f][3])}, i, true);
      };
      switch (row[1]) {
        case 20: enter({at(1), at(2), 0, 0}, i, false); break;
        case 30: case 40: enter({at(1), at(2), at(3), at(4)}, i, false); break;
        case 60: faces(kWedgeFaces, 5); break;
        case 70: faces(kTetraFaces, 4); break;
        case 80: faces(kHexaFaces, 6); break;
        default: break;
      }
    }
  std::vector<std::array<int32_t, 5>> out;
  for (const Met& m : met)
    if (m.uses % 2 == 1) out.push_back({m.nodes[0], m.nodes[1], m.nodes[2], m.nodes[3], m.element});
  return out;
}

TEST_F(OuterFacesTest, MixedMeshGivesTheFacesOfAFullSearchInItsOrder) {
  StructureContainer& s = makestruct(2, 40, 12, 60);
  hexablock(s, 3, 2, 2);
  std::vector<int32_t> r(s.row(1) + 4, s.row(1) + 12);
  elem(s, 80, {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]});  // the first block element again
  // The same corners walked in another cycle: faces of the same nodes that are not equal.
  elem(s, 80, {r[0], r[2], r[1], r[3], r[4], r[6], r[5], r[7]});
  // Nodes beyond the node count, two elements sharing a face of them, one with a negated entry.
  elem(s, 80, {1, 2, 90, 91, 92, 93, 94, 95});
  elem(s, 80, {92, 95, 94, -93, 96, 97, 98, 99});
  // A wedge and a tetrahedron on its top triangle, a tetrahedron with a repeated node.
  elem(s, 60, {3, 4, 7, 40, 41, 42});
  elem(s, 70, {40, 42, 41, 43});
  elem(s, 70, {5, 5, 6, 9});
  elem(s, 80, {0, 0, 10, 11, 12, 13, 14, 15});  // empty node entries
  // A shell glued on a block face (other direction), a triangle shell and a beam.
  const int32_t* h = s.row(2);
  elem(s, 40, {std::abs(h[4]), std::abs(h[5]), std::abs(h[6]), std::abs(h[7])});
  elem(s, 30, {50, 51, 52});
  elem(s, 20, {1, 50});
  const auto expected = fullsearch(s);
  ASSERT_EQ(outerfaces(2), static_cast<int32_t>(expected.size()));
  for (int32_t f = 0; f < s.facecount; ++f) {
    EXPECT_EQ(faceat(s, f), (std::array<int32_t, 4>{expected[f][0], expected[f][1], expected[f][2],
                                                     expected[f][3]}))
        << "face " << f;
    EXPECT_EQ(s.faceelem[f], expected[f][4]) << "face " << f;
  }
  EXPECT_GT(s.facecount, 40);  // the block's 32 outer faces and more
}

}  // namespace
