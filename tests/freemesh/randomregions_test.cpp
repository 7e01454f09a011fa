// Seeded random regions against the independent mesh checker: star polygons (with short
// and with long boundary edges), disks with holes joined by slits, jittered boundaries
// and thin slots, each meshed by the bare mesher and by the whole-loop driver.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "meshcheck.h"

namespace {

struct Family {
  const char* name;
  std::function<RandomRegion(uint32_t)> make;
  int32_t cases;
};

const Family kFamilies[] = {
    {"star", randomstar, 80},
    {"long-edge star", randomlongedgestar, 80},
    {"holes", randomholes, 40},
    {"jittered", randomjittered, 40},
    {"slot", randomslot, 40},
};

// The bare mesher, then the same mesh with its seams mended: valid as well, and its
// smallest angle no smaller.
void bare(const Family& f) {
  for (int32_t i = 0; i < f.cases; ++i) {
    const RandomRegion g = f.make(1000 + (uint32_t)i);
    const MeshCheck r = rawmeshandcheck(g.loop, g.S, g.twins);
    EXPECT_EQ(r.fault, "") << g.what;
    const MeshCheck m = rawmeshandcheck(g.loop, g.S, g.twins, true);
    EXPECT_EQ(m.fault, "") << g.what << " mended";
    EXPECT_EQ(m.triangles, r.triangles) << g.what;
    if (r.fault.empty()) {
      EXPECT_GE(m.minangle, r.minangle - 1e-3) << g.what;
    }
  }
}
void whole(const Family& f) {
  for (int32_t i = 0; i < f.cases; ++i) {
    const RandomRegion g = f.make(5000 + (uint32_t)i);
    const MeshCheck r = meshandcheck(g.loop, g.S);
    EXPECT_EQ(r.fault, "") << g.what;
  }
}

TEST(RandomRegions, BareMesherStars) { bare(kFamilies[0]); }
TEST(RandomRegions, BareMesherLongEdgeStars) { bare(kFamilies[1]); }
TEST(RandomRegions, BareMesherHoles) { bare(kFamilies[2]); }
TEST(RandomRegions, BareMesherJittered) { bare(kFamilies[3]); }
TEST(RandomRegions, BareMesherSlots) { bare(kFamilies[4]); }
TEST(RandomRegions, WholeLoopStars) { whole(kFamilies[0]); }
TEST(RandomRegions, WholeLoopLongEdgeStars) { whole(kFamilies[1]); }
TEST(RandomRegions, WholeLoopHoles) { whole(kFamilies[2]); }
TEST(RandomRegions, WholeLoopJittered) { whole(kFamilies[3]); }
TEST(RandomRegions, WholeLoopSlots) { whole(kFamilies[4]); }

// The checker sees what the suites look for: two nodes on one point and a collapsed
// triangle.
TEST(RandomRegions, CheckerSeesDuplicateNodesAndCollapsedTriangles) {
  const std::vector<double> loop = {0, 0, 1, 0, 1, 1, 0, 1};
  // Node 5 on node 1: a fan around it has a triangle without area.
  std::vector<float> c = {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
  const std::vector<int32_t> fan = {1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1, 5};
  EXPECT_NE(checkmesh(loop, c, 5, fan, 4), "");
  // Node 5 a hair above the diagonal 1-3: the sliver (1, 3, 5) runs counter-clockwise
  // but has no area to speak of.
  c = {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.50000006f, 0};
  const std::vector<int32_t> flat = {1, 2, 3, 1, 3, 5, 1, 5, 4, 5, 3, 4};
  const std::string f = checkmesh(loop, c, 5, flat, 4);
  EXPECT_NE(f.find("no area"), std::string::npos) << f;
}

}  // namespace
