// Subdivision files (".mut"): records and reference points written and read back, records
// relinked by element ID, versions, the element-count question, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/editing/loadsave.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/divparams.h"
#include "modelfixture.h"
#include "cpprout/subdivision/refpointops.h"
#include "platform/boxes.h"
#include "support/filebytes.h"
#include "support/messagecapture.h"
#include "support/noboxes.h"

namespace fs = std::filesystem;

namespace {

class DivisFile : public ModelTest, protected ScratchFolder {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetmessages();
    resetdivparams();
    platform::setheadlessanswer(platform::answeryes);
    makefolder("divisfile");
    // Macro structure of three quadrilaterals with IDs 10, 20, 30 and their records.
    createstruct(10, 8, 10, 1);
    for (int32_t n = 1; n <= 8; ++n) addnode(macrostruct, n, float(n), 0, 0);
    for (int32_t e = 1; e <= 3; ++e) {
      addrow(macrostruct, 10 * e, 40, {e, e + 1, e + 5, e + 4});
      int32_t* rec = macrostruct.subdivrecord(e);
      rec[0] = 10 * e;
      rec[1] = e;
      rec[14] = 4000;
    }
    macrostruct.subdivrecord(0)[3] = 777;  // slot 0 goes to the file as it stands
    growrefpoints(2);
    RefPointRecord& r = refpoints.records[0];
    r.elemid = 20;
    r.elemindex = 2;
    r.edge = 3;
    r.count = 2;
    r.total = 7;
    r.segments[0] = 1;
    r.segments[1] = 2;
    r.segments[2] = 2;
    r.positions[0] = 0.25f;
    r.positions[1] = 0.75f;
    refpoints.count = 1;
  }
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    freerefpoints();
    resetdivparams();
    removefolder();
    ModelTest::TearDown();
  }
};

TEST_F(DivisFile, RoundTripWithRelinkAndMeshBlock) {
  ASSERT_EQ(writestructfile(3, path("case").c_str(), 0, true), FileResult::ok);
  EXPECT_NE(fileholding(3, structcontent(3), path("case.mut")), nullptr);
  EXPECT_NE(messagewindowtext().find("Subdivision data saved in"), std::string::npos);
  const std::vector<char> bytes = readbytes(path("case.mut"));
  ASSERT_EQ(bytes.size(), 4u * (12 + 4 * 15 + 14));
  // The header and blocks word by word: slot 0 of the records goes out as it stands, the
  // reference points follow as the last block.
  auto word = [&](size_t k) {
    uint32_t u = 0;
    for (size_t b = 0; b < 4; ++b) u |= uint32_t(static_cast<unsigned char>(bytes[4 * k + b])) << (8 * b);
    return static_cast<int32_t>(u);
  };
  const std::vector<int32_t> header = {3, 56, 1, 0, 0, 0, 0, 0, 0, 0, 2, 60};
  for (size_t k = 0; k < header.size(); ++k) EXPECT_EQ(word(k), header[k]) << "header word " << k;
  EXPECT_EQ(word(12 + 3), 777);
  for (int32_t e = 1; e <= 3; ++e) {
    EXPECT_EQ(word(12 + 15 * e), 10 * e);
    EXPECT_EQ(word(12 + 15 * e + 14), 4000);
  }
  const size_t rp = 12 + 4 * 15;
  EXPECT_EQ(word(rp + 1), 2);  // element index
  EXPECT_EQ(word(rp + 2), 3);  // local edge
  EXPECT_EQ(word(rp + 3), 2);  // points on the edge
  EXPECT_EQ(word(rp + 6), 2);  // segment counts from word 5
  int32_t quarter = 0;
  const float q = 0.25f;
  std::memcpy(&quarter, &q, 4);
  EXPECT_EQ(word(rp + 10), quarter);  // positions from word 10
  // The same elements in another order: records follow their element IDs.
  std::swap_ranges(macrostruct.editrow(1), macrostruct.editrow(1) + 8, macrostruct.editrow(3));
  std::fill(macrostruct.subdivrecords.begin(), macrostruct.subdivrecords.end(), 0);
  freerefpoints();
  ASSERT_EQ(readstructfile(3, path("case.mut").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(macrostruct.subdivrecord(1)[0], 30);
  EXPECT_EQ(macrostruct.subdivrecord(1)[1], 3);
  EXPECT_EQ(macrostruct.subdivrecord(3)[1], 1);
  EXPECT_EQ(macrostruct.subdivrecord(2)[14], 4000);
  // Read whole, the records are what the file holds (in the order of the elements now).
  EXPECT_NE(fileholding(3, structcontent(3), path("case.mut")), nullptr);
  ASSERT_EQ(refpoints.count, 1);
  EXPECT_GE(refpoints.capacity, 11);
  EXPECT_EQ(refpoints.records[0].total, 7);
  EXPECT_FLOAT_EQ(refpoints.records[0].positions[1], 0.75f);

  applyedgedivis(2);
  EXPECT_EQ(refpointblock.loaded, 1);
  EXPECT_EQ(refpointblock.edges[3].count, 2);
  EXPECT_EQ(refpointblock.edges[3].segments[2], 2);
  EXPECT_FLOAT_EQ(refpointblock.edges[3].positions[0], 0.25f);
  EXPECT_EQ(refpointblock.edges[1].count, 0);
  applyedgedivis(0);
  EXPECT_EQ(refpointblock.loaded, 0);
}

// Version 1 data are read and version 0 refused; the reader shows no box, the command's
// load warns for each.
TEST_F(DivisFile, VersionOneWarnsAndVersionZeroIsRefused) {
  ASSERT_EQ(writestructfile(3, path("v").c_str(), 0, true), FileResult::ok);
  std::vector<char> b = readbytes(path("v.mut"));
  setword(b, 11, 1);
  writebytes(path("v1.mut"), b);
  setword(b, 11, 0);
  writebytes(path("v0.mut"), b);
  LoadedDivision f;
  const auto read = [&](const char* leaf) { return readdivisfile(path(leaf).c_str(), f); };
  const auto load = [&](const char* leaf) { return loaddivisfile(path(leaf).c_str(), false); };
  EXPECT_EQ(printedby([&] { EXPECT_EQ(read("v1.mut"), FileResult::ok); }), "");
  EXPECT_EQ(f.header[11], 1);
  EXPECT_EQ(printedby([&] { EXPECT_EQ(read("v0.mut"), FileResult::wrongversion); }), "");
  std::string out = printedby([&] { EXPECT_EQ(load("v1.mut"), FileResult::ok); });
  EXPECT_NE(out.find("changed with version 6.0"), std::string::npos) << out;
  out = printedby([&] { EXPECT_EQ(load("v0.mut"), FileResult::wrongversion); });
  EXPECT_NE(out.find("Old Version of File can not be read"), std::string::npos) << out;
}

// Records for another number of elements: the reader refuses them without a box, the
// command's load asks before anything is released.
TEST_F(DivisFile, DifferentElementCountAskedBeforeAnythingIsReleased) {
  ASSERT_EQ(writestructfile(3, path("c").c_str(), 0, true), FileResult::ok);
  // One element more in memory than in the file.
  addrow(macrostruct, 40, 40, {1, 2, 3, 4});
  macrostruct.subdivrecord(4)[0] = 40;
  const std::vector<int32_t> records = macrostruct.subdivrecords;
  const std::string file = path("c.mut");
  EXPECT_EQ(printedby([&] {
    EXPECT_EQ(readstructfile(3, file.c_str(), 0, 0, 0, 0), FileResult::refused);
  }), "");
  EXPECT_EQ(macrostruct.subdivrecords, records);
  EXPECT_EQ(refpoints.count, 1);
  platform::setheadlessanswer(platform::answerno);
  const std::string out = printedby([&] {
    EXPECT_EQ(loaddivisfile(file.c_str(), false), FileResult::refused);
  });
  EXPECT_NE(out.find("Number of elements is different: 4 3"), std::string::npos) << out;
  EXPECT_EQ(macrostruct.subdivrecords, records);
  platform::setheadlessanswer(platform::answeryes);
  printedby([&] { EXPECT_EQ(loaddivisfile(file.c_str(), false), FileResult::ok); });
  EXPECT_EQ(macrostruct.subdivrecord(4)[0], 40);  // not in the file: left as it was
}

TEST_F(DivisFile, DamagedFilesAreRefused) {
  ASSERT_EQ(writestructfile(3, path("g").c_str(), 0, true), FileResult::ok);
  const std::vector<char> good = readbytes(path("g.mut"));
  const std::vector<int32_t> records = macrostruct.subdivrecords;
  DamagedFiles damaged(good);
  damaged.patch("size word disagrees with P", 1, 57);
  damaged.patch("negative P", 2, -1);
  damaged.patch("P beyond the file", 2, 1000);
  damaged.patch("R beyond the file", 0, 1 << 26);
  damaged.patch("negative R", 0, -3);
  for (const auto& [what, bytes] : damaged.corpus) {
    SCOPED_TRACE(what);
    writebytes(path("bad.mut"), bytes);
    MessageCapture capture;
    EXPECT_EQ(readstructfile(3, path("bad.mut").c_str(), 0, 0, 0, 0), FileResult::damaged);
    EXPECT_EQ(capture.count("Can not read the subdivision file"), 1);
    EXPECT_EQ(macrostruct.subdivrecords, records);
    EXPECT_EQ(refpoints.count, 1);
    EXPECT_EQ(refpoints.records[0].total, 7);
  }
}

// Counts that no writer gives are refused when the file is read: the message names the
// element and the edge, and nothing in memory changes. 0 and 120 are taken.
TEST_F(DivisFile, CountsOutsideTheirRangeRefuseTheFile) {
  struct Case {
    int32_t element, word, value;
    const char* shown;  // empty: the file is read
  };
  const Case cases[] = {
      {2, 2, -5, "macro element 20 has -5 intermediate nodes on edge 2 (0 to 120 allowed)"},
      {3, 1, 500, "macro element 30 has 500 intermediate nodes on edge 1 (0 to 120 allowed)"},
      {1, 12, 121, "macro element 10 has 121 intermediate nodes in the third direction (0 to 120 allowed)"},
      {1, 12, -1, "macro element 10 has -1 intermediate nodes in the third direction"},
      {3, 4, 120, ""},
      {2, 3, 0, ""},
      // Type 400 packs two digits a count: word 3 holds edges 3, 13, 23 and 33.
      {4, 3, 150000000, "macro element 40 has 150 intermediate nodes on edge 33 (0 to 99 allowed)"},
      {4, 3, 99999999, ""},
  };
  addrow(macrostruct, 40, 400, {1, 2, 3});
  defaultsubdivrecord(macrostruct.subdivrecord(4), macrostruct.row(4));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    int32_t* record = macrostruct.subdivrecord(c.element);
    const int32_t kept = record[c.word];
    record[c.word] = c.value;
    ASSERT_EQ(writestructfile(3, path("c").c_str(), 0, true), FileResult::ok);
    record[c.word] = kept;
    const std::vector<int32_t> records = macrostruct.subdivrecords;
    MessageCapture capture;
    const FileResult read = readstructfile(3, path("c.mut").c_str(), 0, 0, 0, 0);
    if (*c.shown == '\0') {
      EXPECT_EQ(read, FileResult::ok);
      EXPECT_EQ(macrostruct.subdivrecord(c.element)[c.word], c.value);
      macrostruct.subdivrecord(c.element)[c.word] = kept;
      continue;
    }
    EXPECT_EQ(read, FileResult::damaged);
    EXPECT_EQ(capture.count(c.shown), 1) << capture.text();
    EXPECT_EQ(capture.count("The file is not loaded"), 1) << capture.text();
    EXPECT_EQ(macrostruct.subdivrecords, records);
  }
}

TEST_F(DivisFile, FailedWriteIsReportedAndHoldsNothing) {
  fs::create_directories(path("w.mut.part~"));
  EXPECT_EQ(writestructfile(3, path("w").c_str(), 0, true), FileResult::cannotwrite);
  EXPECT_EQ(fileholding(3, structcontent(3)), nullptr);
  EXPECT_NE(messagewindowtext().find("Can not write the subdivision file"), std::string::npos);
}

}  // namespace
