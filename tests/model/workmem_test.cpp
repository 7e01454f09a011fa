// Work memory of the numeric kernels: slots, guards, resizing and totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/state.h"
#include "cpprout/model/workmem.h"
#include "support/messagecapture.h"

namespace {

class WorkMemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetworkmemory();
  }
  void TearDown() override { resetworkmemory(); }
  MessageCapture capture;
};

TEST_F(WorkMemTest, BlockLayoutAndIndex) {
  int32_t index = 0, slot = 0;
  ASSERT_GT(allocworkblock(index, 5, kWorkNew, slot), 0);
  EXPECT_EQ(slot, 1);
  // The data index is 1-based into the base array; the three words before it are the
  // head guards and the length, the spare word and six tail guards follow the data.
  const int32_t* w = workmemory.words.data() + (index - 1);
  EXPECT_EQ(w[-3], -777);
  EXPECT_EQ(w[-2], -777);
  EXPECT_EQ(w[-1], 15);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(w[k], 0);
  for (int k = 6; k < 12; ++k) EXPECT_EQ(w[k], -888);
  EXPECT_EQ(workdata(index), w);
  EXPECT_TRUE(workblockintact(slot));
}

TEST_F(WorkMemTest, FourHundredBlocksThenTheNextFails) {
  std::vector<int32_t> indices;
  for (int k = 1; k <= 400; ++k) {
    int32_t index = 0, slot = 0;
    ASSERT_GT(allocworkblock(index, 3, kWorkNew, slot), 0) << k;
    EXPECT_EQ(slot, k);
    indices.push_back(index);
  }
  // Blocks never overlap: writing every data word of every block keeps all guards.
  for (int32_t ix : indices)
    for (int k = 0; k < 3; ++k) workdata(ix)[k] = 1;
  for (int k = 1; k <= 400; ++k) EXPECT_TRUE(workblockintact(k)) << k;

  int32_t index = 99, slot = 99;
  EXPECT_EQ(allocworkblock(index, 3, kWorkNew, slot), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(capture.count("cfalloc: no more memory available !!"), 1) << capture.text();

  // A freed slot is taken again by the next block.
  int32_t freed = 17;
  freeworkblock(freed);
  EXPECT_EQ(freed, 0);
  EXPECT_GT(allocworkblock(index, 3, kWorkNew, slot), 0);
  EXPECT_EQ(slot, 17);
}

TEST_F(WorkMemTest, OverwriteIsReportedOnFree) {
  int32_t index = 0, slot = 0;
  allocworkblock(index, 4, kWorkNew, slot);
  workdata(index)[4] = 1;  // spare word: allowed
  EXPECT_TRUE(workblockintact(slot));
  workdata(index)[5] = 1;  // first tail guard
  int32_t s = slot;
  freeworkblock(s);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(capture.count("allocated memory has been overwritten"), 1) << capture.text();
  EXPECT_EQ(workmemory.currenttotal, 0);  // released all the same
}

TEST_F(WorkMemTest, OverwrittenLengthWordIsDetected) {
  int32_t index = 0, slot = 0;
  allocworkblock(index, 4, kWorkNew, slot);
  workdata(index)[-1] = 1000;
  EXPECT_FALSE(workblockintact(slot));
  int32_t r = 0;
  EXPECT_EQ(allocworkblock(r, 8, kWorkResize, slot), 0);  // damaged: released, failure
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(workmemory.currenttotal, 0);
}

TEST_F(WorkMemTest, ResizeKeepsData) {
  int32_t index = 0, slot = 0;
  allocworkblock(index, 10, kWorkNew, slot);
  int32_t other = 0, otherslot = 0;
  allocworkblock(other, 2, kWorkNew, otherslot);  // stands right behind: growing must move
  for (int k = 0; k < 10; ++k) workdata(index)[k] = 100 + k;
  workdata(other)[0] = 55;
  const int32_t keptslot = slot;
  ASSERT_GT(allocworkblock(index, 20, kWorkResize, slot), 0);
  EXPECT_EQ(slot, keptslot);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(workdata(index)[k], 100 + k);
  EXPECT_EQ(workdata(index)[-1], 30);
  EXPECT_TRUE(workblockintact(slot));
  EXPECT_TRUE(workblockintact(otherslot));
  EXPECT_EQ(workdata(other)[0], 55);
  EXPECT_EQ(workmemory.currenttotal, 30 + 12);
  // Shrinking keeps the first words.
  ASSERT_GT(allocworkblock(index, 3, kWorkResize, slot), 0);
  EXPECT_EQ(workdata(index)[2], 102);
  EXPECT_TRUE(workblockintact(slot));
  EXPECT_EQ(workmemory.currenttotal, 13 + 12);
}

TEST_F(WorkMemTest, ResizeOfEmptyOrInvalidSlotFails) {
  for (int32_t bad : {0, 5, 401, -3}) {
    int32_t index = 1, slot = bad;
    EXPECT_EQ(allocworkblock(index, 4, kWorkResize, slot), 0) << bad;
    EXPECT_EQ(slot, 0);
  }
  int32_t index = 0, slot = 0;
  EXPECT_EQ(allocworkblock(index, -1, kWorkNew, slot), 0);  // a negative size never allocates
}

TEST_F(WorkMemTest, TotalsAndReport) {
  int32_t index = 0, a = 0, b = 0;
  allocworkblock(index, 5, kWorkNew, a);
  allocworkblock(index, 15, kWorkNew, b);
  EXPECT_EQ(workmemory.currenttotal, 40);
  allocworkblock(index, 0, kWorkReport, a);
  EXPECT_EQ(capture.count("current memory: 40"), 1) << capture.text();
  EXPECT_EQ(capture.count("max memory: 40"), 1) << capture.text();
  freeworkblock(b);
  EXPECT_EQ(workmemory.currenttotal, 15);
  EXPECT_EQ(workmemory.largesttotal, 40);
  int32_t all = -1;
  freeworkblock(all);
  EXPECT_EQ(workmemory.currenttotal, 0);
  EXPECT_FALSE(workblockintact(a));
  int32_t none = 0;
  freeworkblock(none);
  EXPECT_EQ(none, 0);
}

}  // namespace
