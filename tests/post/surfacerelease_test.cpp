// Node-to-face lists and the release of the outer-face data.
#include <gtest/gtest.h>

#include <vector>

#include "cpprout/graphics/surface.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/surfacerelease.h"
#include "post/postfixture.h"
#include "support/facemesh.h"

namespace {

using namespace facetest;

std::vector<int32_t> record(const std::vector<int32_t>& records, int32_t r) {
  return std::vector<int32_t>(records.begin() + 6 * r, records.begin() + 6 * r + 6);
}

TEST(NodeFaces, TwoQuadrilateralsSharingAnEdge) {
  const std::vector<int32_t> faces = {1, 2, 3, 4, 2, 5, 6, 3};
  std::vector<int32_t> heads(7, -1), records(6 * 10, 0);
  const int32_t used = buildnodefaces(faces.data(), 2, heads.data(), 6, records.data());
  EXPECT_EQ(used, 6);
  EXPECT_EQ(heads[0], 0);
  EXPECT_EQ(record(records, heads[2]), (std::vector<int32_t>{2, 0, 1, 0, 0, 0}));
  EXPECT_EQ(record(records, heads[3]), (std::vector<int32_t>{2, 0, 1, 0, 0, 0}));
  EXPECT_EQ(record(records, heads[5]), (std::vector<int32_t>{1, 1, 0, 0, 0, 0}));
}

TEST(NodeFaces, ANodeOnSixFaces) {
  // Six triangles around node 1.
  std::vector<int32_t> faces;
  for (int32_t k = 0; k < 6; ++k) faces.insert(faces.end(), {1, 2 + k, 2 + (k + 1) % 6, 0});
  std::vector<int32_t> heads(8), records(6 * 20, 0);
  buildnodefaces(faces.data(), 6, heads.data(), 7, records.data());
  const std::vector<int32_t> first = record(records, heads[1]);
  ASSERT_EQ(first[0], 4);
  EXPECT_EQ(std::vector<int32_t>(first.begin() + 1, first.begin() + 5), (std::vector<int32_t>{0, 1, 2, 3}));
  ASSERT_NE(first[5], 0);
  EXPECT_EQ(record(records, first[5]), (std::vector<int32_t>{2, 4, 5, 0, 0, 0}));
}

// Releasing the faces compacts a structure whose nodes have much room left.
TEST(SurfaceRelease, CompactsWithMoreThan800SpareNodes) {
  for (const auto& [capacity, compacted] : {std::pair{2000, true}, std::pair{1800, false}}) {
    SCOPED_TRACE(capacity);
    resetmodelstate();
    StructureContainer& s = makestruct(2, 1, 8, capacity);
    for (int32_t k = 0; k < 1000; ++k) node(s, float(k), 0, 0);
    elem(s, 40, {1, 2, 3, 4});
    ASSERT_GT(buildsurface(2), 0);
    s.facenormals.assign(3, 1.0f);
    StructureContainer& m = macrostruct;  // a macro structure without faces is left alone
    freesurfacedata();
    EXPECT_EQ(s.facecount, 0);
    EXPECT_TRUE(s.faceelem.empty());
    EXPECT_TRUE(s.facenormals.empty());
    EXPECT_EQ(s.nodecapacity < capacity, compacted) << s.nodecapacity;
    EXPECT_EQ(m.facecount, 0);
  }
  resetmodelstate();
}

}  // namespace
