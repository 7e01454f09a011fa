// The commands yuk and yukin: what they do with the current structure, the element IDs
// they give and the loads that follow them, and every read that cannot be used leaving the
// structure as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cpprout/exchange/yukcmd.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "exchangefixture.h"
#include "platform/boxes.h"
#include "support/dialoghelpers.h"

namespace {

class YukCommands : public ExchangeTest {
 protected:
  void TearDown() override {
    platform::clearqueueddialoganswers();
    platform::clearheadlessanswers();
    ExchangeTest::TearDown();
  }
  // Three triangles with the IDs 10, 20, 30 in the FE structure, current.
  void triangles() {
    createstruct(5, 8, 10, 2);
    for (int32_t n = 1; n <= 5; ++n) addnode(festruct, 100 + n, static_cast<float>(n), n % 2, 0);
    addrow(festruct, 10, 30, {1, 2, 3});
    addrow(festruct, 20, 30, {2, 3, 4});
    addrow(festruct, 30, 30, {3, 4, 5});
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
};

// The triangle mesh gives the elements their positions as IDs, in the file and in the
// structure; an element load given by element stays on its element.
TEST_F(YukCommands, WritingRenumbersTheElementsAndTheirLoads) {
  triangles();
  addelemload({20}, 1, 10, {1.0f});
  queuepath(path("t.yuk"));
  yuk(nullptr, 0);
  const std::string text = readfile(path("t.yuk"));
  EXPECT_NE(text.find("TRI        3       0       0       3       4       5\n"), std::string::npos) << text;
  for (int32_t e = 1; e <= 3; ++e) EXPECT_EQ(festruct.row(e)[0], e);
  EXPECT_EQ(elemloadtab.idlists[1], std::vector<int32_t>{2});
  // A quadrilateral among them: nothing is written, no file is asked for.
  addrow(festruct, 4, 40, {1, 2, 3, 4});
  queuepath(path("q.yuk"));
  yuk(nullptr, 0);
  EXPECT_FALSE(std::filesystem::exists(path("q.yuk")));
  EXPECT_EQ(capture.count("Only 3-node elements are allowed"), 1);
}

// The surface script leaves out what is not a quadrilateral, and says so.
TEST_F(YukCommands, SurfaceScriptOfTheMacroStructure) {
  createstruct(5, 8, 10, 1);
  for (int32_t n = 1; n <= 4; ++n) addnode(macrostruct, n, n % 2, n / 2, 0);
  addrow(macrostruct, 1, 40, {1, 2, 4, 3});
  addrow(macrostruct, 2, 30, {1, 2, 4});
  queuepath(path("s.ses"));
  yuk(nullptr, 0);
  EXPECT_EQ(capture.count("1 of the 2 macro elements are no 4-node quadrilaterals and are not written"), 1);
  const std::string text = readfile(path("s.ses"));
  EXPECT_NE(text.find("\nSN 1,"), std::string::npos) << text;
  EXPECT_EQ(text.find("SN 2,"), std::string::npos) << text;
}

// Reading asks first, reads the whole file, and only then replaces the structure.
TEST_F(YukCommands, ReadingReplacesOnlyAfterAWholeFile) {
  triangles();
  const StructureContainer kept = festruct;
  std::ofstream(path("bad.yuk")) << "NODE 1 0 0 0 0\nNODE 2 0 1 0 0\nTRI 1 1 1 1 2 3\n";
  std::ofstream(path("nodes.yuk")) << "---- Beginning of node data.\nNODE 1 0 0 0 0\n";
  std::ofstream(path("good.yuk")) << "NODE 7 0 0 0 0\nNODE 8 0 1 0 0\nNODE 9 0 0 1 0\nTRI 5 1 2 1 2 3\n";
  struct Case {
    const char* what;
    const char* file;  // null: the file dialog is cancelled
    const char* said;
  };
  const Case cases[] = {
      {"cancelled", nullptr, nullptr},
      {"its only element's corner beyond the nodes", "bad.yuk", "bad.yuk holds no element that can be read"},
      {"no element lines", "nodes.yuk", "holds no node or no element lines"},
      {"not there", "none.yuk", "none.yuk \r\ncan not be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    capture.clear();
    if (c.file) queuepath(path(c.file));
    yukin(nullptr, 0);
    EXPECT_TRUE(festruct == kept);
    if (c.said) {
      EXPECT_EQ(capture.count(c.said), 1) << capture.text();
    }
  }
  // Declined outside a demo: the file is not even asked for.
  journalstate = JournalState::idle;
  platform::queueheadlessanswer(platform::answerno);
  queuepath(path("good.yuk"));
  yukin(nullptr, 0);
  EXPECT_TRUE(festruct == kept);
  EXPECT_EQ(capture.count("Input file will not be read"), 1);
  platform::clearqueueddialoganswers();
  journalstate = JournalState::stepping;
  queuepath(path("good.yuk"));
  yukin(nullptr, 0);
  ASSERT_EQ(festruct.elemcount, 1);
  EXPECT_EQ(std::vector<int32_t>(festruct.row(1), festruct.row(1) + 7), (std::vector<int32_t>{5, 30, 2, 1, 1, 2, 3}));
  EXPECT_EQ(festruct.nodeids[3], 9);
}

// Flat triangles are left out and repeated IDs renumbered above the largest ID of the file,
// that of an element left out among them, both said;
// the model is named after the file.
TEST_F(YukCommands, FlatTrianglesAndRepeatedIds) {
  std::ofstream(path("f.yuk")) << "NODE 1 0 0 0 0\nNODE 2 0 1 0 0\nNODE 3 0 0 1 0\nNODE 4 0 0 2 0\n"
                                  "TRI 5 1 2 1 2 3\nTRI 6 1 2 1 3 4\nTRI 5 1 2 1 2 4\n";
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  queuepath(path("f.yuk"));
  yukin(nullptr, 0);
  ASSERT_EQ(festruct.elemcount, 2);
  EXPECT_EQ(festruct.row(1)[0], 5);
  EXPECT_EQ(festruct.row(2)[0], 7);  // above the flat 6 that the file names
  EXPECT_EQ(capture.count("f.yuk: 1 elements were left out: 1 have no length, area or volume (first: element 6)"), 1)
      << capture.text();
  EXPECT_EQ(capture.count("1 elements repeat the ID of an earlier element (5): they were given new IDs from 7 on"), 1)
      << capture.text();
  EXPECT_EQ(currentfile, path("f"));
}

}  // namespace
