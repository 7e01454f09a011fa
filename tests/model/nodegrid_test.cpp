#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cpprout/model/nodegrid.h"
#include "cpprout/model/nodegridmerge.h"
#include "cpprout/model/state.h"

namespace {

// A small reproducible generator of coordinates and tolerances.
struct Lcg {
  uint32_t seed;
  uint32_t operator()() {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  }
};

class NodeGridTest : public ::testing::Test {
 protected:
  void TearDown() override { nodegridfree(); }
  std::vector<float> coords = std::vector<float>(3, 0.0f);  // slot 0 unused
  int32_t count = 0;
  int32_t add(float x, float y, float z) {
    coords.insert(coords.end(), {x, y, z});
    return ++count;
  }
  // The node within tol of point (search mode).
  int32_t find(const float* point, float tol) {
    NodeGridLookup look{.coords = coords.data(), .nodecount = count, .tol = tol};
    const int32_t found = nodegridfind(look, point);
    count = look.nodecount;
    return found;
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
  // About half a bucket (15 nodes) a cell.
  EXPECT_GT(nodegrid.celltotal, 300000 / 30);
  EXPECT_LE(nodegrid.celltotal, 300000 / 8);
  EXPECT_EQ(nodegrid.nz, 1);
  EXPECT_GE(nodegrid.cx, t);
}

// Boxes of coordinates from a damaged file (infinite, not a number, the float range end to
// end) give a small grid that still files and finds nodes.
TEST_F(NodeGridTest, WildBoxesGiveOneCellPerAxis) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  const float boxes[][6] = {{-3e38f, 3e38f, 0, 1, 0, 1}, {0, inf, 0, 1, 0, 1}, {nan, nan, 0, 1, 0, 1}};
  for (const auto& box : boxes) {
    for (const int32_t expected : {0, 1000000}) {
      float tol = 0.0f;
      nodegridinit(box, tol, 12, expected);
      EXPECT_GE(nodegrid.nx, 1);
      EXPECT_LE(nodegrid.celltotal, 1000000000);
      const int32_t a = add(0.5f, 0.5f, 0.5f);
      nodegridinsert(coords.data(), count);
      const float point[3] = {0.5f, 0.5f, 0.5f};
      EXPECT_EQ(find(point, 0.1f), a);
      coords.resize(3);
      count = 0;
    }
  }
}

TEST_F(NodeGridTest, ToleranceIsInclusive) {
  add(1, 0, 0);
  const float box[6] = {0, 4, 0, 4, 0, 4};
  float t = 0.5f;
  nodegridinit(box, t, 12);
  nodegridinsert(coords.data(), count);
  const float exact[3] = {1.5f, 0, 0};
  EXPECT_EQ(find(exact, 0.5f), 1);
  const float beyond[3] = {1.5001f, 0, 0};
  EXPECT_EQ(find(beyond, 0.5f), 0);
  const float diagonal[3] = {1.3f, 0.3f, 0.3f};  // inside the box test, outside the sphere
  EXPECT_EQ(find(diagonal, 0.5f), 0);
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
  EXPECT_EQ(find(p, 0.4f), 2);
  // In one cell the filing order decides.
  add(5.0f, 5.0f, 5.1f);  // 4
  add(5.0f, 5.0f, 5.1f);  // 5, same place
  NodeGridLookup file{.coords = coords.data(), .nodecount = count, .mode = 1};
  nodegridfind(file, &coords[12], 4);
  nodegridfind(file, &coords[15], 5);
  EXPECT_EQ(find(p, 0.4f), 4);
}

TEST_F(NodeGridTest, OwnToleranceRefusesAFarWinner) {
  add(0, 0, 0);
  const float box[6] = {0, 1, 0, 1, 0, 1};
  float t = 0.1f;
  nodegridinit(box, t, 12);
  nodegridinsert(coords.data(), count);
  const float own[2] = {0, 0.05f};
  const float p[3] = {0.08f, 0, 0};
  EXPECT_EQ(find(p, 0.1f), 1);
  NodeGridLookup owned{.coords = coords.data(), .nodecount = count, .tol = 0.1f, .owntolflag = 1,
                       .owntols = own};
  EXPECT_EQ(nodegridfind(owned, p), 0);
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
    EXPECT_EQ(find(q, 1e-6f), k) << k;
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

// The merge builds its grid in one pass; filing node by node into the same grid with
// nodegridfind is the reference. Nodes on a lattice with many equal distances (queries
// halfway between two nodes, tolerances reaching exactly to a neighbour) test the tie rule,
// random ones the ordinary case; old nodes and merges among the new ones both occur.
TEST(NodeMergeTest, OnePassMergeMatchesFilingNodeByNode) {
  struct Case {
    bool lattice;
    int32_t oldcount, newcount;
    float tolerance;
    bool owntols;
  };
  const Case cases[] = {{true, 40, 400, 0.5f, false},  {true, 0, 1000, 1.0f, false},
                        {false, 300, 3000, 0.8f, false}, {false, 0, 20000, 0.05f, false},
                        {true, 50, 500, 0.5f, true},     {false, 100, 2000, 0.6f, true}};
  Lcg next{7u};
  for (const Case& c : cases) {
    const int32_t total = c.oldcount + c.newcount;
    std::vector<float> old(3 * (static_cast<size_t>(total) + 1), 0.0f);
    std::vector<float> fresh(3 * (static_cast<size_t>(c.newcount) + 1), 0.0f);
    std::vector<float> owntols(static_cast<size_t>(total) + 1, 0.0f);
    std::vector<float> newtols(static_cast<size_t>(c.newcount) + 1, 0.0f);
    auto fill = [&](float* p) {
      for (int a = 0; a < 3; ++a)
        p[a] = c.lattice ? 0.5f * static_cast<float>(next() % 12)
                         : static_cast<float>(next() % 100000) / 5000.0f;
    };
    for (int32_t i = 1; i <= c.oldcount; ++i) {
      fill(&old[3 * i]);
      owntols[i] = 0.25f * static_cast<float>(next() % 4);
    }
    for (int32_t k = 1; k <= c.newcount; ++k) {
      fill(&fresh[3 * k]);
      newtols[k] = 0.25f * static_cast<float>(next() % 4);
    }

    std::vector<float> coords = old, owns = owntols;
    std::vector<int32_t> map(static_cast<size_t>(c.newcount) + 1, 0);
    AppendNodesRecord r;
    r.coords = coords.data();
    r.nodecount = c.oldcount;
    r.newcoords = fresh.data();
    r.map = map.data();
    r.newcount = c.newcount;
    r.tolerance = c.tolerance;
    r.merge = 1;
    r.owntolflag = c.owntols ? 1 : 0;
    r.owntols = owns.data();
    r.newtols = newtols.data();
    const int32_t kept = appendnodes(r);

    // Reference: the same grid, the nodes filed one after the other.
    std::vector<float> rc = old, rowns = owntols;
    std::vector<int32_t> rmap(map.size(), 0);
    float box[6] = {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
    auto extend = [&box](const float* q) {
      for (int a = 0; a < 3; ++a) {
        box[2 * a] = std::min(box[2 * a], q[a]);
        box[2 * a + 1] = std::max(box[2 * a + 1], q[a]);
      }
    };
    for (int32_t i = 1; i <= c.oldcount; ++i) extend(&old[3 * i]);
    for (int32_t k = 1; k <= c.newcount; ++k) extend(&fresh[3 * k]);
    const float extent = std::max({box[1] - box[0], box[3] - box[2], box[5] - box[4]});
    const float divisor = std::clamp(std::sqrt(static_cast<float>(total)), 100.0f, 1000.0f);
    float celltol = std::max(2 * c.tolerance, extent / divisor);
    nodegridinit(box, celltol, 12, total);
    nodegridinsert(rc.data(), c.oldcount);
    for (int32_t k = 1; k <= c.newcount; ++k) {
      std::copy(&fresh[3 * k], &fresh[3 * k] + 3, &rc[3 * (c.oldcount + k)]);
      if (c.owntols) rowns[c.oldcount + k] = newtols[k];
    }
    NodeGridLookup look{.coords = rc.data(), .nodecount = c.oldcount, .mode = 0,
                        .owntolflag = c.owntols ? 1 : 0, .owntols = rowns.data()};
    for (int32_t k = 1; k <= c.newcount; ++k) {
      const int32_t pos = c.oldcount + k;
      look.tol = c.owntols ? newtols[k] : c.tolerance;
      const int32_t before = look.nodecount;
      const int32_t res = nodegridfind(look, &rc[3 * pos], pos);
      if (c.owntols && look.nodecount > before && res != pos) rowns[res] = newtols[k];
      rmap[k] = res;
    }
    nodegridfree();

    EXPECT_EQ(kept, look.nodecount);
    EXPECT_LT(kept, total) << "the case merges something";
    EXPECT_EQ(map, rmap);
    EXPECT_EQ(coords, rc);
    EXPECT_EQ(owns, rowns);
  }
}

// The one-pass merge of the mesher against the grid it stands for: the old nodes filed
// into nodegridinit's grid, then every new node looked up in order with its own tolerance
// (the tolerance shrinks from one block of new nodes to the next, as it does from one
// macro element to the next). On the lattice many nodes have two kept nodes at the same
// distance: the winner must be the one the node grid meets first, though the merge
// searches finer cells.
TEST(NodeMergeTest, MergeInOrderMatchesLookingUpNodeByNode) {
  struct Case {
    int32_t lattice;  // values per axis of a lattice of step 0.5; 0: random coordinates
    bool flat;        // z = 0
    int32_t oldcount, newcount, expected;
    float gridtol, shrink;
  };
  const Case cases[] = {
      {12, false, 0, 2000, 2000, 0.01f, 0.9f},  {12, false, 60, 1500, 100, 0.3f, 0.9f},
      {0, false, 200, 5000, 5000, 0.02f, 0.9f}, {0, false, 0, 30000, 30000, 0.001f, 0.9f},
      {12, false, 10, 800, 0, 0.0f, 0.9f},      {100, true, 0, 8000, 8000, 0.01f, 1.0f}};
  Lcg next{11u};
  for (const Case& c : cases) {
    const int32_t total = c.oldcount + c.newcount;
    std::vector<float> start(3 * (static_cast<size_t>(total) + 1), 0.0f);
    for (int32_t v = 1; v <= total; ++v)
      for (int a = 0; a < 3; ++a)
        start[3 * v + a] = a == 2 && c.flat ? 0.0f
                           : c.lattice > 0  ? 0.5f * static_cast<float>(next() % c.lattice)
                                            : static_cast<float>(next() % 100000) / 5000.0f;
    // Runs of 100 new nodes, each with a tolerance no larger than the one before.
    std::vector<int32_t> ends;
    std::vector<float> runtols, tols(static_cast<size_t>(c.newcount) + 1, 0.0f);
    float tol = c.lattice > 0 ? 0.6f : 0.3f;
    for (int32_t k = 1; k <= c.newcount; ++k) {
      if (k % 100 == 1 && k > 1) tol *= c.shrink;
      if (k % 100 == 1) {
        ends.push_back(std::min(k + 99, c.newcount));
        runtols.push_back(tol);
      }
      tols[k] = tol;
    }
    float box[6] = {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
    for (int32_t v = 1; v <= total; ++v)
      for (int a = 0; a < 3; ++a) {
        box[2 * a] = std::min(box[2 * a], start[3 * v + a]);
        box[2 * a + 1] = std::max(box[2 * a + 1], start[3 * v + a]);
      }

    std::vector<float> coords = start;
    std::vector<int32_t> map(static_cast<size_t>(c.newcount) + 1, 0);
    MergeInOrder m{.gridtol = c.gridtol, .expectednodes = c.expected, .coords = coords.data(),
                   .oldcount = c.oldcount, .newcount = c.newcount, .runends = ends.data(),
                   .runtols = runtols.data(), .runs = static_cast<int32_t>(ends.size()),
                   .map = map.data()};
    std::copy(box, box + 6, m.box);
    const int32_t kept = mergenodesinorder(m);
    nodegridfree();

    std::vector<float> rc = start;
    std::vector<int32_t> rmap(map.size(), 0);
    float gridtol = c.gridtol;
    nodegridinit(box, gridtol, 12, c.expected);
    nodegridinsert(rc.data(), c.oldcount);
    NodeGridLookup look{.coords = rc.data(), .nodecount = c.oldcount, .mode = 0};
    for (int32_t k = 1; k <= c.newcount; ++k) {
      const int32_t pos = c.oldcount + k;
      look.tol = tols[k];
      const float* p = &rc[3 * pos];
      const float point[3] = {p[0], p[1], p[2]};
      rmap[k] = nodegridfind(look, point, pos);
    }
    nodegridfree();

    EXPECT_EQ(kept, look.nodecount);
    EXPECT_LT(kept, total) << "the case merges something";
    EXPECT_GT(kept, c.oldcount) << "the case keeps something";
    EXPECT_EQ(map, rmap);
    rc.resize(3 * (static_cast<size_t>(kept) + 1));
    coords.resize(rc.size());
    EXPECT_EQ(coords, rc);
  }
}
