// The load file's block layout: one table that the reader and the writer both walk, and
// counts that must fit the file whatever the other counts say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadblockio.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/structfile.h"
#include "model/modelfixture.h"
#include "support/filebytes.h"
#include "support/messagecapture.h"

namespace {

class LoadBlockIo : public ModelTest, protected ScratchFolder {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetloadstate();
    resetmessages();
    makefolder("loadblockio");
  }
  void TearDown() override {
    removefolder();
    resetloadstate();
    ModelTest::TearDown();
  }
};

// Words of every block written in table order, each block exactly as large as the header
// sizes it, and read back into the same arrays.
TEST_F(LoadBlockIo, WriterAndReaderWalkTheSameLayout) {
  int32_t h[kLoadHeaderWords] = {};
  h[0] = 2, h[1] = 3, h[2] = 5, h[3] = 2;  // node loads: 2 x 5 words, 3 list words, 2 x 2
  h[8] = 1, h[9] = 2, h[12] = 4;           // restrictions
  h[13] = 1;                               // one material
  h[5] = 7, h[18] = 9;                     // element tables absent: their lists size nothing
  std::vector<int32_t> nodeloads(10), nodelists{11, 12, 13}, restr(4), rlists{21, 22};
  std::vector<float> nodevalues{1.5f, 2.5f, 3.5f, 4.5f};
  std::vector<double> material(kMaterialDoubles, 0.25);
  for (int32_t k = 0; k < 10; ++k) nodeloads[k] = 100 + k;
  for (int32_t k = 0; k < 4; ++k) restr[k] = 200 + k;
  LoadBlocks b;
  b.nodeloads = nodeloads.data();
  b.nodelists = nodelists.data();
  b.nodevalues = nodevalues.data();
  b.restrictions = restr.data();
  b.restrictlists = rlists.data();
  b.materials = material.data();
  ASSERT_EQ(loadblockio(0, path("l.lqd").c_str(), h, b), FileResult::ok);
  int32_t head[kLoadHeaderWords] = {};
  LoadBlockRoom room;
  ASSERT_EQ(readloadheader(path("l.lqd").c_str(), head, room), FileResult::ok);
  EXPECT_EQ(room.of(LoadBlock::elemlists).value(), 0u);
  EXPECT_EQ(room.of(LoadBlock::elemitems).value(), 0u);
  EXPECT_EQ(room.of(LoadBlock::nodeloads).value(), 10u);
  EXPECT_EQ(room.of(LoadBlock::materials).value(), static_cast<size_t>(kMaterialDoubles));
  const std::vector<char> bytes = readbytes(path("l.lqd"));
  ASSERT_EQ(bytes.size(), 4u * (30 + 10 + 3 + 4 + 4 + 2) + 8u * kMaterialDoubles);
  EXPECT_EQ(wordat(bytes, 10), 3);
  EXPECT_EQ(wordat(bytes, 30), 100);  // node loads
  EXPECT_EQ(wordat(bytes, 40), 11);   // node lists
  EXPECT_EQ(wordat(bytes, 47), 200);  // restrictions after the node values
  EXPECT_EQ(wordat(bytes, 51), 21);   // restriction lists

  int32_t back[kLoadHeaderWords] = {};
  ASSERT_EQ(loadblockio(3, path("l.lqd").c_str(), back, LoadBlocks()), FileResult::ok);
  std::vector<int32_t> n2(10), l2(3), r2(4), rl2(2);
  std::vector<float> v2(4);
  std::vector<double> m2(kMaterialDoubles);
  LoadBlocks in;
  in.nodeloads = n2.data();
  in.nodelists = l2.data();
  in.nodevalues = v2.data();
  in.restrictions = r2.data();
  in.restrictlists = rl2.data();
  in.materials = m2.data();
  ASSERT_EQ(loadblockio(2, path("l.lqd").c_str(), back, in), FileResult::ok);
  EXPECT_EQ(n2, nodeloads);
  EXPECT_EQ(l2, nodelists);
  EXPECT_EQ(v2, nodevalues);
  EXPECT_EQ(r2, restr);
  EXPECT_EQ(rl2, rlists);
  EXPECT_EQ(m2, material);
}

// A 120-byte file whose list lengths are huge while their tables are empty (header words
// 1, 5, 9, 15, 17, 18): refused before any allocation, the tables left as they were.
TEST_F(LoadBlockIo, HugeListsOfAbsentTablesAreRefused) {
  createnodeloads(10);
  nodeloadtab.count = 1;
  nodeloadtab.records[1][0] = 42;
  for (int32_t word : {1, 5, 9, 15, 17, 18}) {
    SCOPED_TRACE(word);
    std::vector<char> b;
    for (int32_t k = 0; k < kLoadHeaderWords; ++k) putword(b, k == 10 ? 3 : k == 11 ? 1 : 0);
    setword(b, static_cast<size_t>(word), INT32_MAX);
    writebytes(path("huge.lqd"), b);
    MessageCapture capture;
    EXPECT_EQ(readloads(path("huge.lqd").c_str()), FileResult::damaged);
    EXPECT_EQ(capture.count("Load file can not be read"), 1) << capture.text();
    EXPECT_EQ(nodeloadtab.count, 1);
    EXPECT_EQ(nodeloadtab.records[1][0], 42);
  }
}

}  // namespace
