// Element centres (corners only, polygons up to their closing node, the cache kept while
// the structure stays as it is) and the flagged-node and number plots into named lists.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "support/graphicsfixture.h"

namespace {

class ElemCentresTest : public vktest::GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    createstruct(10, 48, 60, 2);
    // Nodes 1..50 on a line x = i, y = i * i (no three centres alike).
    for (int32_t i = 1; i <= 50; ++i) {
      festruct.editcoord(i)[0] = static_cast<float>(i);
      festruct.editcoord(i)[1] = static_cast<float>(i * i);
      festruct.nodeids[i] = i;
    }
    festruct.nodecount = 50;
  }
  void TearDown() override {
    freestruct(2);
    GraphicsFixture::TearDown();
  }
  void add(int32_t type, std::initializer_list<int32_t> nodes) {
    int32_t* row = festruct.editrow(++festruct.elemcount);
    row[0] = festruct.elemcount;
    row[1] = type;
    int32_t w = 4;
    for (int32_t n : nodes) row[w++] = n;
  }
  // The mean of x over the nodes.
  static float meanx(std::initializer_list<int32_t> nodes) {
    float sum = 0;
    for (int32_t n : nodes) sum += static_cast<float>(n);
    return sum / static_cast<float>(nodes.size());
  }
};

TEST_F(ElemCentresTest, CornersAndPolygons) {
  add(1, {7});
  add(42, {1, 2, 3, 4, 10, 20, 30, 40});
  add(70, {5, 6, 7, 8});
  add(105, {1, 2, 3, 4, 5, 6, 1, 9, 9});
  add(105, {});
  for (int32_t w = 0; w < 40; ++w) festruct.editrow(5)[4 + w] = w % 2 ? -(w + 1) : w + 1;
  const float* c = elementcenters(festruct, 2);
  EXPECT_FLOAT_EQ(c[3 * 1], 7);
  EXPECT_FLOAT_EQ(c[3 * 2], meanx({1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(c[3 * 2 + 1], (1 + 4 + 9 + 16) / 4.0f);
  EXPECT_FLOAT_EQ(c[3 * 3], meanx({5, 6, 7, 8}));
  EXPECT_FLOAT_EQ(c[3 * 4], meanx({1, 2, 3, 4, 5, 6}));
  EXPECT_FLOAT_EQ(c[3 * 5], 20.5f);  // all forty nodes, signs taken away
}

// The centres are kept while the structure stays as it is, and found anew once its rows or
// coordinates changed, with no one to drop them.
TEST_F(ElemCentresTest, TheCacheLastsWhileTheStructureDoes) {
  add(40, {1, 2, 3, 4});
  const float* c = elementcenters(festruct, 2);
  const std::vector<float> kept(c, c + 6);
  EXPECT_EQ(elementcenters(festruct, 2), c);  // read again: the same cache
  festruct.editcoord(1)[0] = 100;  // moved without a change of the count
  EXPECT_FLOAT_EQ(elementcenters(festruct, 2)[3], (100 + 2 + 3 + 4) / 4.0f);
  EXPECT_NE(elementcenters(festruct, 2)[3], kept[3]);
  add(20, {1, 2});
  EXPECT_FLOAT_EQ(elementcenters(festruct, 2)[6], (100 + 2) / 2.0f);
}

TEST_F(ElemCentresTest, FlaggedNodesAndNumbersGoIntoNamedLists) {
  std::vector<int32_t> flags(51, 0);
  abortflag = 1;
  for (int32_t i : {3, 9, 27}) flags[static_cast<size_t>(i)] = 1;
  EXPECT_EQ(plotflaggednodes(festruct.coords.data(), flags.data(), 50, "m_marks", 1, 4), 3);
  EXPECT_EQ(abortflag, 0);
  EXPECT_GE(findnameslot("m_marks", 0), 0);
  EXPECT_EQ(plotparams.pointsize, plotparamstartvalues().pointsize);  // put back
  // No point flagged: the named list is still made.
  std::fill(flags.begin(), flags.end(), 0);
  std::vector<int32_t> values(51, 5);
  setlistname("m_num7");
  currentfont = 9;
  plotidnumbers({.ivalues = values.data(), .points = festruct.coords.data(), .flags = flags.data(), .count = 50});
  EXPECT_GE(findnameslot("m_num7", 0), 0);
  EXPECT_EQ(currentfont, 1);
}

}  // namespace
