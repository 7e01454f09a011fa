/*
 * Builds small meshes in a structure container, has elementskin reduce them to their outer faces,
 * and checks the result. Faces land as rows of auxstruct, while the source container receives the
 * first row and row count per element, so both sides are compared after each call. The last test
 * drives the chained hash storage alone, without a mesh.
 */
#include <gtest/gtest.h>

#include "cpprout/graphics/elemskin.h"
#include "model/modelfixture.h"
#include "support/facemesh.h"

namespace {

using namespace facetest;
using ElemSkinTest = ModelTest;

// Counts rows by their type code in word 1. It reads whatever skin auxstruct holds, so elementskin
// must run first.
int32_t facesoftype(int32_t type) {
  int32_t n = 0;
  for (int32_t f = 1; f <= auxstruct.elemcount; ++f) n += auxstruct.row(f)[1] == type;
  return n;
}

TEST_F(ElemSkinTest, TwoHexahedraAndOneHidden) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  hexablock(s, 2, 1, 1);
  ASSERT_EQ(elementskin(2), 10);
  EXPECT_EQ(auxstruct.elemcount, 10);
  EXPECT_EQ(facesoftype(40), 10);
  EXPECT_EQ(s.skinvalid, 1);
  EXPECT_EQ(s.skincount[1], 5);
  EXPECT_EQ(s.skincount[2], 5);
  // Rows are grouped by source element and numbered from 1: element 1 owns rows 1 to 5, element 2
  // rows 6 to 10. The shared face is missing from both (2 * 6 - 2 = 10).
  EXPECT_EQ(s.skinfirst[1], 1);
  EXPECT_EQ(s.skinfirst[2], 6);
  for (int32_t f = 1; f <= 10; ++f) {
    // skinsource gives the element's row index, not its ID.
    const int32_t e = auxstruct.skinsource[f];
    EXPECT_EQ(auxstruct.row(f)[0], s.row(e)[0]);
    EXPECT_EQ(auxstruct.row(f)[3], 7);  // the group ID of the source element
  }
  // Hiding the neighbour exposes the shared face again, so element 1 shows all 6.
  s.elemselect[2] = 0;
  EXPECT_EQ(elementskin(2), 6);
  EXPECT_EQ(s.skincount[1], 6);
  EXPECT_EQ(s.skincount[2], 0);
}

TEST_F(ElemSkinTest, UnchangedVisibilityReturnsTheCachedSkin) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  hexablock(s, 2, 1, 1);
  ASSERT_EQ(elementskin(2), 10);
  // A change that keeps type, count and visibility is not seen by the cache.
  s.editrow(2)[1] = 70;
  EXPECT_EQ(elementskin(2), 10);
  EXPECT_EQ(auxstruct.elemcount, 10);
}

TEST_F(ElemSkinTest, ShellOnAHexahedronFaceByDirection) {
  struct Case {
    bool samedirection;
    int32_t faces;
  };
  for (const Case& c : {Case{true, 6}, Case{false, 7}}) {
    // Start afresh each pass, as the shell's node numbers count from 1.
    resetmodelstate();
    StructureContainer& s = makestruct(2, 4, 12, 20);
    hexablock(s, 1, 1, 1);
    // The hexahedron's bottom face runs 1, 3, 4, 2 (outwards).
    if (c.samedirection) elem(s, 40, {1, 3, 4, 2});
    else elem(s, 40, {1, 2, 4, 3});
    EXPECT_EQ(elementskin(2), c.faces) << c.samedirection;
  }
}

TEST_F(ElemSkinTest, BeamInASolidMeshIsOneFaceRow) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  hexablock(s, 1, 1, 1);
  // Nodes 1 and 8 are opposite corners of the cube; the beam adds one row to its 6 faces.
  const int32_t beam = elem(s, 20, {1, 8});
  EXPECT_EQ(elementskin(2), 7);
  EXPECT_EQ(facesoftype(20), 1);
  EXPECT_EQ(s.skincount[beam], 1);
}

TEST_F(ElemSkinTest, ShellsOnlyGiveNoSkin) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  for (int32_t i = 0; i < 4; ++i) node(s, float(i % 2), float(i / 2), 0);
  elem(s, 40, {1, 2, 4, 3});
  EXPECT_EQ(elementskin(2), 0);
  EXPECT_EQ(auxstruct.elemcount, 0);
  EXPECT_EQ(s.skinvalid, 0);
  // A skin without faces gives 0, an unusable type -1.
  EXPECT_EQ(elementskin(3), -1);
  EXPECT_EQ(elementskin(1), -1);  // no macro elements
}

TEST_F(ElemSkinTest, QuadraticHexahedronFaceCoveredInHalvesVanishes) {
  StructureContainer& s = makestruct(2, 4, 24, 60);
  const std::array<int32_t, 12> mid = quadratichexa(s);
  // Face x = 2 holds corners 2, 3, 7, 6 and mid nodes 2-3 (y = 1, z = 0) and 6-7 (z = 2).
  const int32_t m23 = mid[1], m67 = mid[9];
  const int32_t a = node(s, 3, 0, 0), b = node(s, 3, 1, 0), cc = node(s, 3, 2, 0);
  const int32_t d = node(s, 3, 0, 2), e = node(s, 3, 1, 2), f = node(s, 3, 2, 2);
  elem(s, 80, {2, a, b, m23, 6, d, e, m67});
  elem(s, 80, {m23, b, cc, 3, m67, e, f, 7});
  // 5 faces of the 20-node hexahedron, 5 + 5 of the linear ones less the two halves.
  EXPECT_EQ(elementskin(2), 13);
  EXPECT_EQ(facesoftype(42), 5);
  // Each linear hexahedron loses its face on x = 2 and the one shared with the other: 2 * (6 - 2)
  // = 8.
  EXPECT_EQ(facesoftype(40), 8);
}

TEST_F(ElemSkinTest, HashChainsHoldFiveValuesPerRecord) {
  std::vector<int32_t> heads(4, 0), records;
  int32_t count = 0;
  for (int32_t v = 1; v <= 7; ++v) appendchained(heads, 2, records, count, v);
  EXPECT_EQ(count, 2);
  // A negative head is a record number, counted from 1; a lone value sits in the head itself, like
  // the 9 below.
  EXPECT_EQ(heads[2], -1);
  EXPECT_EQ(records[6 * 1 + 5], 2);  // first record links the second
  EXPECT_EQ(records[6 * 2], 6);
  EXPECT_EQ(records[6 * 2 + 1], 7);
  appendchained(heads, 3, records, count, 9);
  EXPECT_EQ(heads[3], 9);
}

}  // namespace
