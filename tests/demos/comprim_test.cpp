// Node compression end to end: two meshes that touch along a line are written as one FE
// structure file, loaded, compressed and saved by a replayed demo file; the saved file
// holds the shared nodes once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cpprout/editing/comprim.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/meshfixtures.h"

namespace {

// nx x ny unit quads with the lower left corner at (x0, y0), appended to the FE structure.
void appendgrid(float x0, float y0, int32_t nx, int32_t ny, int32_t group) {
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, nx, ny, 0, 0, x0, y0);
  meshfixtures::addgridquads(s, nx, ny, 0, first, [&s, group](int32_t e) {
    s.editrow(e)[3] = group;
    s.elemselect[e] = 1;
  });
}

class ComprimDemo : public AppFixture {
 protected:
  // Mesh A: 3 x 2 quads on [0, 3] x [0, 2] (12 nodes); mesh B: 2 x 2 quads on
  // [3, 5] x [0, 2] (9 nodes). They share the 3 nodes on x = 3.
  void writetouching() {
    createstruct(40, 8, 60, 2);
    appendgrid(0, 0, 3, 2, 1);
    appendgrid(3, 0, 2, 2, 2);
    ASSERT_EQ(festruct.nodecount, 21);
    ASSERT_EQ(writestructfile(2, (scratch + "/touching").c_str(), 0, true), FileResult::ok);
    freestruct(2);
  }
  // Reads an FE structure file back into the FE container.
  void readback(const std::string& name) {
    freestruct(2);
    ASSERT_EQ(readstructfile(2, (scratch + "/" + name).c_str(), 0, 0, 0, 0), FileResult::ok);
  }
};

TEST_F(ComprimDemo, CompressionDropsExactlyTheSharedNodes) {
  writetouching();
  if (HasFatalFailure()) return;
  play(writedemo("comprim.dem",
                 "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./touching \n"
                 "#comprim $k _1 0.01 \n#savestruct _1 2 _2 1 _3 ./compressed \n"));
  EXPECT_EQ(countmessages("3 nodes with identical coordinates deleted"), 1);
  readback("compressed.fes");
  ASSERT_EQ(festruct.nodecount, 21 - 3);
  ASSERT_EQ(festruct.elemcount, 10);
  // Every node is used, and no two nodes share a position any more.
  std::vector<int32_t> used(festruct.nodecount + 1, 0);
  for (int32_t e = 1; e <= festruct.elemcount; ++e)
    for (int32_t k = 4; k < 8; ++k) used[std::abs(festruct.row(e)[k])] = 1;
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_EQ(used[n], 1) << n;
  for (int32_t a = 1; a <= festruct.nodecount; ++a)
    for (int32_t b = a + 1; b <= festruct.nodecount; ++b)
      EXPECT_FALSE(festruct.coord(a)[0] == festruct.coord(b)[0] &&
                   festruct.coord(a)[1] == festruct.coord(b)[1])
          << a << " " << b;

  // The compressed file compressed again: nothing left to merge.
  play(writedemo("again.dem",
                 "#demovers 60\n#loadstruct _1 2 _2 0 0 _3 ./compressed \n#comprim $k _1 0.01 \n"));
  EXPECT_EQ(countmessages("No nodes with equal coordinates found"), 1);
  EXPECT_EQ(festruct.nodecount, 18);
}

// "$p" replayed only reports the pairs; a "$k" line without a positive tolerance is
// refused.
TEST_F(ComprimDemo, ReplayedPlotAndRefusedLinesChangeNothing) {
  writetouching();
  if (HasFatalFailure()) return;
  play(writedemo("plot.dem",
                 "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./touching \n"
                 "#comprim $p _1 0.01 \n#comprim $k \n"
                 "#comprim $k _1 0 \n"));
  EXPECT_EQ(countmessages("6 Nodes have same coordinates"), 1);
  EXPECT_EQ(countmessages("No nodes with equal coordinates found"), 0);
  EXPECT_EQ(countmessages("Eps must be > 0"), 2);
  EXPECT_EQ(festruct.nodecount, 21);
  EXPECT_EQ(festruct.elemcount, 10);
}

}  // namespace
