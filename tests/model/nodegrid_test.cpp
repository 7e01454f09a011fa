#include <gtest/gtest.h>

#include <vector>

#include "cpprout/model/nodegrid.h"
#include "cpprout/model/state.h"

namespace {

class NodeGridTest : public ::testing::Test {
 protected:
  void TearDown() override { nodegridfree(); }
  std::vector<float> coords = std::vector<float>(3, 0.0f);  // slot 0 unused
  int32_t count = 0;
  int32_t add(float x, float y, float z) {
    coords.insert(coords.end(), {x, y, z});
    return ++count;
  }
};

TEST_F(NodeGridTest, CellCountsAndTheToleranceFloor) {
  const float box[6] = {0, 10, 0, 0, 0, 0};
  float tol = 0.001f;
  nodegridinit(box, tol, 12);
  EXPECT_EQ(nodegrid.nx, 12);
  EXPECT_EQ(nodegrid.ny, 1);
  EXPECT_EQ(nodegrid.nz, 1);
  EXPECT_FLOAT_EQ(tol, 0.001f) << "a given tolerance is kept";
  float zero = 0;
  nodegridinit(box, zero, 12);
  EXPECT_FLOAT_EQ(zero, 0.01f) << "0 is replaced by extent / 1000";
  float t = 0;
  nodegridinit(box, t, 40);  // the limit is clamped to 12
  EXPECT_EQ(nodegrid.nx, 12);
  // Few cells when the tolerance is coarse: (int)(10 / 2.5) - 1 = 3.
  float coarse = 2.5f;
  nodegridinit(box, coarse, 12);
  EXPECT_EQ(nodegrid.nx, 3);
  EXPECT_EQ(nodegrid.celltotal, 3);
  EXPECT_EQ(nodegrid.heads.size(), 13u);
}

TEST_F(NodeGridTest, LargeNodeSetsGetMoreCells) {
  const float box[6] = {0, 100, 0, 100, 0, 0};
  float t = 0.001f;
  nodegridinit(box, t, 12, 300000);
  EXPECT_GT(nodegrid.nx, 12);
  EXPECT_GT(nodegrid.celltotal, 50000);
  EXPECT_LE(nodegrid.celltotal, 200000);
  EXPECT_EQ(nodegrid.nz, 1);
  EXPECT_GE(nodegrid.cx, t);
}

TEST_F(NodeGridTest, ToleranceIsInclusive) {
  add(1, 0, 0);
  const float box[6] = {0, 4, 0, 4, 0, 4};
  float t = 0.5f;
  nodegridinit(box, t, 12);
  nodegridinsert(coords.data(), count);
  const float exact[3] = {1.5f, 0, 0};
  EXPECT_EQ(nodegridfind(coords.data(), count, exact, 0.5f, -1, 0, 0, nullptr), 1);
  const float beyond[3] = {1.5001f, 0, 0};
  EXPECT_EQ(nodegridfind(coords.data(), count, beyond, 0.5f, -1, 0, 0, nullptr), 0);
  const float diagonal[3] = {1.3f, 0.3f, 0.3f};  // inside the box test, outside the sphere
  EXPECT_EQ(nodegridfind(coords.data(), count, diagonal, 0.5f, -1, 0, 0, nullptr), 0);
  EXPECT_EQ(count, 1) << "search mode appends nothing";
}

TEST_F(NodeGridTest, NearestWinsAndTiesGoToTheFirstVisited) {
  const float box[6] = {0, 10, 0, 10, 0, 10};
  float t = 0.5f;
  nodegridinit(box, t, 12);  // 12 cells of 10/12 per axis
  add(5.3f, 5, 5);           // 1: higher x cell
  add(4.7f, 5, 5);           // 2: lower x cell, same distance from 5.0
  add(5.0f, 5.35f, 5);       // 3: farther
  nodegridinsert(coords.data(), count);
  const float p[3] = {5.0f, 5.0f, 5.0f};
  // Node 1 and node 2 are 0.3 away; cells are visited x-outer, so node 2 comes first.
  int32_t i1, j1, k1, i2, j2, k2;
  nodegridcell(&coords[3], i1, j1, k1);
  nodegridcell(&coords[6], i2, j2, k2);
  ASSERT_LT(i2, i1);
  EXPECT_EQ(nodegridfind(coords.data(), count, p, 0.4f, -1, 0, 0, nullptr), 2);
  // In one cell the filing order decides.
  add(5.0f, 5.0f, 5.1f);  // 4
  add(5.0f, 5.0f, 5.1f);  // 5, same place
  nodegridfind(coords.data(), count, &coords[12], 0.0f, 1, 4, 0, nullptr);
  nodegridfind(coords.data(), count, &coords[15], 0.0f, 1, 5, 0, nullptr);
  EXPECT_EQ(nodegridfind(coords.data(), count, p, 0.4f, -1, 0, 0, nullptr), 4);
}

TEST_F(NodeGridTest, OwnToleranceRefusesAFarWinner) {
  add(0, 0, 0);
  const float box[6] = {0, 1, 0, 1, 0, 1};
  float t = 0.1f;
  nodegridinit(box, t, 12);
  nodegridinsert(coords.data(), count);
  const float own[2] = {0, 0.05f};
  const float p[3] = {0.08f, 0, 0};
  EXPECT_EQ(nodegridfind(coords.data(), count, p, 0.1f, -1, 0, 0, nullptr), 1);
  EXPECT_EQ(nodegridfind(coords.data(), count, p, 0.1f, -1, 0, 1, own), 0);
}

TEST_F(NodeGridTest, FullCellsChainBucketsAndThePoolGrows) {
  const float box[6] = {0, 1, 0, 1, 0, 1};
  float t = 1;
  nodegridinit(box, t, 12);  // one cell
  ASSERT_EQ(nodegrid.celltotal, 1);
  const int32_t n = 20000;
  for (int32_t k = 0; k < n; ++k) add(float(k) / n, 0.5f, 0.5f);
  nodegridinsert(coords.data(), count);
  EXPECT_EQ(nodegrid.bucketstaken, (n + kBucketNodes - 1) / kBucketNodes);
  EXPECT_GE(nodegrid.poolcapacity, nodegrid.bucketstaken + 4);
  const int32_t first = nodegrid.heads[1];
  EXPECT_EQ(nodegrid.pool[first * kBucketWords], kBucketNodes);
  EXPECT_NE(nodegrid.pool[first * kBucketWords + 31], 0) << "the 31st node chains a bucket";
  for (int32_t k : {1, 30, 31, 32, 9999, 15001, 20000}) {
    const float* q = &coords[3 * k];
    EXPECT_EQ(nodegridfind(coords.data(), count, q, 1e-6f, -1, 0, 0, nullptr), k) << k;
  }
}

TEST_F(NodeGridTest, AppendingMapsMergedNodesAndMovesTheOthersDown) {
  for (int32_t k = 0; k < 5; ++k) add(float(k), 0, 0);
  std::vector<float> room = coords;
  room.resize(3 * (5 + 3 + 1), -1.0f);
  std::vector<int32_t> ids = {0, 11, 12, 13, 14, 15, 0, 0, 0};
  const std::vector<float> fresh = {0, 0, 0, 10, 10, 10, 2.01f, 0, 0, 20, 20, 20};
  const std::vector<int32_t> freshids = {0, 101, 102, 103};
  std::vector<int32_t> map(4, 0);
  AppendNodesRecord r;
  r.coords = room.data();
  r.nodecount = 5;
  r.newcoords = fresh.data();
  r.map = map.data();
  r.newcount = 3;
  r.tolerance = 0.05f;
  r.merge = 1;
  r.nodeids = ids.data();
  r.newids = freshids.data();
  r.idflag = 1;
  EXPECT_EQ(appendnodes(r), 7);
  EXPECT_EQ(r.nodecount, 7);
  EXPECT_EQ(map, (std::vector<int32_t>{0, 6, 3, 7}));
  EXPECT_EQ(room[3 * 7], 20.0f) << "the third node moved down to slot n + 2";
  EXPECT_EQ(room[3 * 6], 10.0f);
  EXPECT_EQ(ids[3], 102) << "the merged-into node takes the incoming ID";
  EXPECT_EQ(ids[7], 103);

  // Without merging everything goes behind.
  std::vector<float> room2 = coords;
  room2.resize(3 * 9, 0);
  AppendNodesRecord p = r;
  p.coords = room2.data();
  p.nodecount = 5;
  p.merge = 0;
  p.idflag = 0;
  EXPECT_EQ(appendnodes(p), 8);
  EXPECT_EQ(map, (std::vector<int32_t>{0, 6, 7, 8}));
  EXPECT_EQ(room2[3 * 7], 2.01f);
}

TEST_F(NodeGridTest, NewNodesMergeWithEachOther) {
  add(0, 0, 0);
  std::vector<float> room = coords;
  room.resize(3 * 5, 0);
  const std::vector<float> fresh = {0, 0, 0, 5, 5, 5, 5.001f, 5, 5, 0.001f, 0, 0};
  std::vector<int32_t> map(4, 0);
  AppendNodesRecord r;
  r.coords = room.data();
  r.nodecount = 1;
  r.newcoords = fresh.data();
  r.map = map.data();
  r.newcount = 3;
  r.tolerance = 0.01f;
  r.merge = 1;
  EXPECT_EQ(appendnodes(r), 2);
  EXPECT_EQ(map, (std::vector<int32_t>{0, 2, 2, 1}));
}

}  // namespace
