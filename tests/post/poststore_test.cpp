// The result store: made for the FE structure (sorted by IDs, earlier data released),
// grown ten slots at a time, data sets replaced by load-case ID and deleted with their
// fields, value ranges by kind; and the release of the postprocessing data.
#include <gtest/gtest.h>

#include <string>

#include "cpprout/model/state.h"
#include "cpprout/post/postrelease.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/services.h"
#include "cpprout/post/state.h"
#include "post/resultfixture.h"

namespace {

using PostStoreTest = ResultFileTest;

TEST_F(PostStoreTest, MadeForTheFEStructureSortedByIds) {
  EXPECT_EQ(post_add_case(0, 1, 1, "t", 0), -1);  // no FE elements: no store
  EXPECT_FALSE(poststore.exists());
  StructureContainer& s = plate(2, 1);
  s.editrow(1)[0] = 2000;  // elements 2000, 1002 and the first two nodes out of ID order
  std::swap(s.nodeids[1], s.nodeids[2]);
  createpoststore();
  ASSERT_TRUE(poststore.exists());
  EXPECT_EQ(poststore.capacity, 10);
  EXPECT_EQ(poststore.elemids, (std::vector<int32_t>{0, 1002, 2000}));
  EXPECT_EQ(s.row(1)[0], 1002);
  EXPECT_EQ(poststore.nodeids[1], 101);  // the FE structure itself was sorted
  EXPECT_EQ(s.nodeids[1], 101);
  EXPECT_EQ(postidtoindex(1, 2000), 2);
  EXPECT_EQ(postidtoindex(1, 1002), 1);
  EXPECT_EQ(postidtoindex(0, 106), 6);
  EXPECT_EQ(postidtoindex(0, 99), -1);
  // A new store releases the old one with its data sets.
  ASSERT_EQ(post_add_case(2, 1, 5, "old", 0), 0);
  createpoststore();
  EXPECT_EQ(poststore.setcount(), 0);
}

TEST_F(PostStoreTest, GrowsAtTheEleventhSetKeepingTheOthers) {
  plate(2, 1);
  for (int32_t k = 0; k < 11; ++k) {
    const int32_t index = post_add_case(k % 2 ? 20 : 1, 3 + k, 100 + k, "set " + std::to_string(k), k);
    ASSERT_EQ(index, k);
    poststore.sets[static_cast<size_t>(k)].values[3 + k] = static_cast<float>(k);
  }
  EXPECT_EQ(poststore.capacity, 20);
  for (int32_t k = 0; k < 11; ++k) {
    const ResultSet& s = poststore.sets[static_cast<size_t>(k)];
    EXPECT_EQ(s.loadcase, 100 + k);
    EXPECT_EQ(s.valuecount, 3 + k);
    EXPECT_EQ(s.points, k);
    EXPECT_EQ(s.name, "set " + std::to_string(k));
    EXPECT_EQ(s.values[3 + k], static_cast<float>(k));
    EXPECT_EQ(s.values.size(), static_cast<size_t>((s.elementbased ? 3 : 7) * (3 + k)));
  }
  EXPECT_EQ(post_add_case(6, 1, 1, "", 0), -1);  // kind 6 is not in the table
}

// The slots grow by ten, but the memory behind them geometrically: 10 000 sets added one by
// one move the sets a few times, not once per ten sets (which made a reader quadratic).
TEST_F(PostStoreTest, ManySetsAreMovedOnlyAFewTimes) {
  plate(2, 1);
  int32_t moves = 0;
  const ResultSet* at = nullptr;
  for (int32_t k = 0; k < 10000; ++k) {
    ASSERT_EQ(post_add_case(1, 1, k + 1, "set", 0), k);
    if (poststore.sets.data() != at) ++moves;
    at = poststore.sets.data();
  }
  EXPECT_EQ(poststore.capacity, 10000);
  EXPECT_LE(moves, 20);
  EXPECT_EQ(poststore.sets[9999].loadcase, 10000);
}

TEST_F(PostStoreTest, DeletingAndReplacingByLoadCase) {
  plate(2, 1);
  post_add_case(0, 1, 1, "a", 0);
  post_add_case(20, 4, 2, "b", 2);
  post_add_case(2, 1, 3, "c", 0);
  deleteresultset(0);
  ASSERT_EQ(poststore.setcount(), 2);
  EXPECT_EQ(poststore.sets[0].name, "b");
  EXPECT_EQ(poststore.sets[0].points, 2);
  EXPECT_EQ(poststore.sets[1].loadcase, 3);
  // A load case that is stored: unchanged without overwrite, replaced with it.
  EXPECT_EQ(checkcaseid(7, false), 0);
  EXPECT_EQ(checkcaseid(2, false), 1);
  EXPECT_EQ(poststore.setcount(), 2);
  EXPECT_EQ(checkcaseid(2, true), 0);
  ASSERT_EQ(poststore.setcount(), 1);
  EXPECT_EQ(poststore.sets[0].name, "c");
  EXPECT_EQ(largestcaseid(), 3);
}

TEST_F(PostStoreTest, RangesByKind) {
  plate(1, 1);
  const int32_t scalar = post_add_case(3, 2, 1, "", 0);
  const int32_t node = post_add_case(1, 3, 2, "", 0);
  const int32_t two = post_add_case(7, 3, 3, "", 0);
  float lo = 0, hi = 0;
  resultminmax(scalar, lo, hi);
  EXPECT_EQ(lo, 1e10f);  // no entry has values
  EXPECT_EQ(hi, -1e10f);
  ResultSet& a = poststore.sets[static_cast<size_t>(scalar)];
  a.present[1] = 1;
  a.values[2] = -4;
  a.values[3] = 6;
  resultminmax(scalar, lo, hi);
  EXPECT_EQ(lo, -4);
  EXPECT_EQ(hi, 6);
  ResultSet& v = poststore.sets[static_cast<size_t>(node)];
  v.present[2] = v.present[3] = 1;
  v.values[6] = 3;
  v.values[7] = 4;      // node 2: length 5
  v.values[11] = -2;    // node 3: length 2
  resultminmax(node, lo, hi);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 5);
  ResultSet& w = poststore.sets[static_cast<size_t>(two)];
  w.present[1] = 1;
  w.values[3] = 1;
  w.values[4] = -1;
  w.values[5] = 99;  // the third value is no magnitude
  resultminmax(two, lo, hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 1);
  resultminmax(9, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
}

TEST_F(PostStoreTest, ReleaseOfThePostData) {
  const PostState fresh;
  clearpostdata();  // nothing stored: nothing changes, nothing is said
  EXPECT_TRUE(poststate == fresh);
  EXPECT_EQ(messagewindowtext(), "");
  plate(1, 1);
  post_add_case(0, 1, 1, "", 0);
  scalarstate.plotkind = 2;
  casefactors = {1};
  casefactorcount = 1;
  vectorstate.nodevectors.assign(9, 1.0f);
  animationframes.framecount = 2;
  animationframes.frames.resize(2);
  journalstate = JournalState::stepping;
  clearpostdata();  // step playback keeps the frames
  EXPECT_FALSE(poststore.exists());
  EXPECT_EQ(scalarstate.plotkind, 0);
  EXPECT_TRUE(casefactors.empty());
  EXPECT_TRUE(vectorstate.nodevectors.empty());
  EXPECT_EQ(animationframes.framecount, 2);
  journalstate = JournalState::idle;
  freeanimation();
  EXPECT_EQ(animationframes.framecount, 0);
  // After the store is gone the next data set makes a new one.
  EXPECT_EQ(post_add_case(0, 1, 1, "", 0), 0);
  EXPECT_TRUE(poststore.exists());
}

}  // namespace
