// Load tables and the load file (".lqd"): create, grow and check the tables; write and read
// every kind of record; refuse damaged files without touching the tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cpprout/editing/loadsave.h"
#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "modelfixture.h"
#include "platform/boxes.h"
#include "support/filebytes.h"
#include "support/messagecapture.h"
#include "support/noboxes.h"

namespace fs = std::filesystem;

namespace {

// The tests fill the global load tables, write them to a scratch file, read them back and compare,
// and they feed the reader damaged bytes to see that the tables in memory stay as they were. The
// fixture gives every test an FE structure whose node and element IDs decide which IDs in the
// tables count as known. filltables supplies linked records for node loads, restrictions, element
// loads, cross-sections and materials. Because the tables are global, they are reset before and
// after each test, and again inside a test before reading, so that leftovers can not pass for data
// read from the file.
class LoadFile : public ModelTest, protected ScratchFolder {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetloadstate();
    resetmessages();
    // With yes as the standing answer, a question about dropping IDs would be agreed to, so a list
    // that keeps its unknown ID also shows that no such question was put.
    platform::setheadlessanswer(platform::answeryes);
    makefolder("loadfile");
    // FE structure with nodes 1..5 and elements 1..3 (IDs equal to positions).
    createstruct(10, 8, 10, 2);
    for (int32_t n = 1; n <= 5; ++n) addnode(festruct, n, float(n), 0, 0);
    // Element e joins nodes e and e + 1, so element 3 ends at node 4 and node 5 belongs to no
    // element. It still exists as a node, which is what the ID checks ask for.
    for (int32_t e = 1; e <= 3; ++e) addrow(festruct, e, 20, {e, e + 1});
    currentstructtype = kFeStruct;
    currentstruct = &festruct;
  }
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    resetloadstate();
    removefolder();
    ModelTest::TearDown();
  }

  // One record of every table, with lists.
  static void filltables() {
    // Records are numbered from 1 and slot 0 stays unused. Create makes the room but leaves the
    // count to the caller, so each table's count is set by hand.
    createnodeloads(3);
    nodeloadtab.count = 2;
    // Word 1 is the number of nodes and must agree with the length of the record's node list, here
    // 2 for nodes 1 and 3. Word 4 is the offset of the list in the file; it stays 0 until the
    // writer stores it.
    nodeloadtab.records[1] = {5, 2, 0, 0, 0, 1, 0, 0, 0, 0};
    nodeloadtab.values[1] = {1.f, 0.f, -2.f, 2.f, 0.f, 0.f};
    nodeloadtab.nodelists[1] = {1, 3};
    nodeloadtab.records[2] = {6, 1, 4, 0, 0, 0, 0, 0, 0, 0};
    nodeloadtab.nodelists[2] = {5};
    createrestrictions(1);
    restrictiontab.count = 1;
    // In a restriction the node count sits in word 6, not in word 1 as in a node load. Word 1
    // holds the type letter packed by restrictiontypeword.
    restrictiontab.records[1] = {3, restrictiontypeword('G'), 0, 135, 0, 0, 2, 0, 0, 0};
    restrictiontab.nodelists[1] = {2, 4};
    createelemloads(1);
    elemloadtab.count = 2;
    elemloadtab.records[1][0] = 9;
    // Word 10 counts the entries of the ID list, so the 2 here belongs to elements 1 and 3.
    elemloadtab.records[1][10] = 2;
    elemloadtab.idlists[1] = {1, 3};
    elemloadtab.values[1][0] = 7.5f;
    elemloadtab.records[2][0] = 9;
    elemloadtab.records[2][11] = 1;  // surface load with node forces
    // Words 2 to 4 name the area nodes of the surface, and word 12 counts the node forces, 2 to
    // match the force list set below.
    elemloadtab.records[2][2] = 1;
    elemloadtab.records[2][3] = 2;
    elemloadtab.records[2][4] = 3;
    elemloadtab.records[2][12] = 2;
    elemloadtab.forcelists[2] = {NodeForce{1.0f, {0.5f, 0, 0}}, NodeForce{2.0f, {0, 0.5f, 0}}};
    createsectionvalues(1);
    crosssectiontab.count = 1;
    // Word 6 counts the elements in the element list, and the 3 in word 3 equals the number of
    // values.
    crosssectiontab.records[1] = {11, 1, 21, 3, 2, 2, 2, 0, 0, 0};
    crosssectiontab.valuelists[1] = {0.1f, 0.2f, 0.3f};
    crosssectiontab.elemlists[1] = {2, 3};
    // Slot 2 is left empty so that the round trip can show the gap closing. The slot number is
    // part of both the first word and the value, which tells the materials apart after they move:
    // slot 3 carries 13 and 210003.
    for (int32_t slot : {0, 1, 3}) {
      materialtab[slot] = std::make_unique<MaterialRecord>();
      (*materialtab[slot])[0] = 10 + slot;
      (*materialtab[slot])[2] = 2;
      (*materialtab[slot])[10] = 210000.0 + slot;
    }
  }
};

TEST_F(LoadFile, CreateGrowAndFree) {
  // A request for 3 is raised to a capacity of 10, and the vectors get 11 entries because slot 0
  // exists but is not used.
  createnodeloads(3);
  EXPECT_EQ(nodeloadtab.capacity, 10);
  EXPECT_EQ(nodeloadtab.records.size(), 11u);
  nodeloadtab.count = 10;
  nodeloadtab.records[10][0] = 4;
  nodeloadtab.values[10][2] = 3.5f;
  nodeloadtab.nodelists[10] = {7, 8};
  // The last record of the full table carries a word, a value and a list, so growing must move all
  // three, and the new record 11 must start zeroed.
  grownodeloads(10);
  EXPECT_EQ(nodeloadtab.capacity, 20);
  EXPECT_EQ(nodeloadtab.records[10][0], 4);
  EXPECT_FLOAT_EQ(nodeloadtab.values[10][2], 3.5f);
  EXPECT_EQ(nodeloadtab.nodelists[10], (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(nodeloadtab.records[11][0], 0);
  createnodeloads(10);  // create on a filled table releases every list
  EXPECT_TRUE(nodeloadtab.nodelists[10].empty());
  EXPECT_EQ(nodeloadtab.count, 0);

  createsectionvalues(10);
  crosssectiontab.count = 9;
  // Growing the cross-sections also takes the next record into use: the count goes from 9 to 10
  // and record 10 is ready with zeros.
  growsectionvalues(10);
  EXPECT_EQ(crosssectiontab.capacity, 20);
  EXPECT_EQ(crosssectiontab.count, 10);
  EXPECT_EQ(crosssectiontab.records[10][0], 0);
  // Freeing removes slot 0 as well, so a capacity of 0 marks a table that does not exist. The test
  // of damaged files relies on this.
  freesectionvalues();
  EXPECT_EQ(crosssectiontab.capacity, 0);
  EXPECT_TRUE(crosssectiontab.records.empty());
}

// The check counts vanished IDs and drops them only when told to; it never asks.
TEST_F(LoadFile, CheckDropsVanishedIdsOnlyWhenTold) {
  filltables();
  const std::string boxes = printedby([] {
    // The first argument chooses the table: 1 for node loads, 2 for restrictions, 3 for element
    // loads. The second tells whether unknown IDs are removed.
    EXPECT_EQ(checkassignednodes(1, true), 0);  // all known
    nodeloadtab.nodelists[1] = {1, 77, 3};
    // The count word is raised together with the list, because the check updates both and the two
    // must agree beforehand.
    nodeloadtab.records[1][1] = 3;
    nodeloadtab.nodelists[2] = {88};
    restrictiontab.nodelists[1] = {99, 4};
    // The result is summed over all records of the table: 77 from record 1 and 88 from record 2.
    EXPECT_EQ(checkassignednodes(1, false), 2);  // counted, nothing changes
    EXPECT_EQ(nodeloadtab.records[1][1], 3);
    EXPECT_EQ(checkassignednodes(1, true), 2);
    EXPECT_EQ(nodeloadtab.nodelists[1], (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(nodeloadtab.records[1][1], 2);
    // A record that loses its last node stays in place with a count of 0, so the numbers of the
    // records behind it do not shift.
    EXPECT_EQ(nodeloadtab.records[2][1], 0);
    EXPECT_EQ(checkassignednodes(2, true), 1);
    EXPECT_EQ(restrictiontab.nodelists[1], (std::vector<int32_t>{4}));
    // Area nodes of a surface load are counted but never removed.
    elemloadtab.records[2][3] = 55;
    EXPECT_EQ(checkassignednodes(3, true), 1);
    EXPECT_EQ(elemloadtab.records[2][3], 55);
    crosssectiontab.elemlists[1] = {2, 66};
    // For elements the argument 2 means the cross-sections. Element 66 is counted first without
    // removal, and the count word must still be 2 before the second call drops it.
    EXPECT_EQ(checkassignedelems(2, false), 1);
    EXPECT_EQ(crosssectiontab.records[1][6], 2);
    EXPECT_EQ(checkassignedelems(2, true), 1);
    EXPECT_EQ(crosssectiontab.elemlists[1], (std::vector<int32_t>{2}));
  });
  EXPECT_EQ(boxes, "");
}

TEST_F(LoadFile, LoadSetIdsAndSelectedNodes) {
  filltables();
  nodeloadtab.records[2][0] = 5;
  // The third record fits without growing, since filltables created the table with a capacity of
  // 10.
  nodeloadtab.count = 3;
  nodeloadtab.records[3][0] = 2;
  elemloadtab.records[1][0] = 5;
  elemloadtab.records[2][0] = 5;
  // Each ID is listed once, in the order first met and not sorted: the node loads give 5, 5, 2 and
  // the element loads repeat 5. The restriction's 3 and the cross-section's 11 are not load sets
  // and stay out.
  EXPECT_EQ(loadsetids(), (std::vector<int32_t>{5, 2}));
  restrictiontab.nodelists[1] = {2, 44, 4};
  restrictiontab.records[1][6] = 3;
  // This selects the nodes of record 1 in table 2, the restrictions. The result counts nodes
  // really selected, so the unknown 44 is passed over and three entries give 2.
  EXPECT_EQ(selectloadnodes(1, 2), 2);
  EXPECT_EQ(festruct.nodeselect[2], 1);
  EXPECT_EQ(festruct.nodeselect[4], 1);
  EXPECT_EQ(festruct.nodeselect[1], 0);
}

TEST_F(LoadFile, RoundTripOfEveryTableWithMaterialSlotsCompacted) {
  filltables();
  // The name is given without an extension, and the writer adds ".lqd". Afterwards the file is
  // registered as holding the present content of the load tables.
  ASSERT_EQ(writeloadfile(path("case").c_str(), true), FileResult::ok);
  EXPECT_NE(fileholding(4, loadscontent(), path("case.lqd")), nullptr);
  EXPECT_NE(messagewindowtext().find("Loads saved in"), std::string::npos);
  // The copies are taken after writing, because the writer stores list offsets in the records.
  // Copies made earlier would differ from what is read back.
  const NodeLoadTable nl = nodeloadtab;
  const ElementLoadTable el = elemloadtab;
  const RestrictionTable rt = restrictiontab;
  const CrossSectionTable cs = crosssectiontab;
  EXPECT_EQ(nl.records[2][4], 2);  // offset of record 2's nodes, stored by the writer

  const std::vector<char> bytes = readbytes(path("case.lqd"));
  // The header is 30 words of 4 bytes. Stopping here on a shorter file keeps the word reads below
  // inside the buffer.
  ASSERT_GE(bytes.size(), 120u);
  {
    // The 30-word header with the fixed record widths, then node-load record 1 and the
    // node lists of all node loads, from record 1 (no slot 0).
    auto word = [&](size_t k) {
      // The word is put together from its lowest byte up, so the test fixes the byte order of the
      // file whatever the machine's own. Going through unsigned char keeps bytes above 127 from
      // spreading their sign into the higher bits.
      uint32_t u = 0;
      for (size_t b = 0; b < 4; ++b) u |= uint32_t(static_cast<unsigned char>(bytes[4 * k + b])) << (8 * b);
      return static_cast<int32_t>(u);
    };
    // Each pair is a word position and its required value. Word 0 is the number of node loads,
    // words 2 and 3 are the widths of their records and values, word 11 is the version and word 13
    // the number of materials.
    const std::pair<size_t, int32_t> fixed[] = {{0, 2}, {2, 10}, {3, 6},  {4, 2},  {6, 20},
                                                {7, 32}, {8, 1}, {10, 3}, {11, 1}, {12, 10},
                                                {13, 3}, {14, 1}, {16, 10}};
    for (auto [k, v] : fixed) EXPECT_EQ(word(k), v) << "header word " << k;
    for (size_t k = 19; k < 30; ++k) EXPECT_EQ(word(k), 0) << "header word " << k;
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(word(30 + k), nl.records[1][k]) << k;
    std::vector<int32_t> lists = nl.nodelists[1];
    // The lists follow one another without gaps: 1, 3 and then 5. Word 1 of the header is their
    // total, 3, and they begin at word 50, behind the 30 header words and two records of 10 words.
    lists.insert(lists.end(), nl.nodelists[2].begin(), nl.nodelists[2].end());
    EXPECT_EQ(word(1), static_cast<int32_t>(lists.size()));
    for (size_t k = 0; k < lists.size(); ++k) EXPECT_EQ(word(30 + 20 + k), lists[k]) << k;
  }
  resetloadstate();
  resetmessages();
  ASSERT_EQ(readloadfile(path("case.lqd").c_str(), 0), FileResult::ok);
  EXPECT_NE(messagewindowtext().find("    2 groups with node loads"), std::string::npos);
  ASSERT_EQ(nodeloadtab.count, 2);
  // The table gets room beyond what was read: 2 records with a capacity of 12 leave ten free.
  EXPECT_EQ(nodeloadtab.capacity, 12);
  // Node loads and element loads both hold two records, so one loop covers them. The force lists
  // are compared in length first, since the entries are then indexed by the saved length.
  for (int32_t r = 1; r <= 2; ++r) {
    EXPECT_EQ(nodeloadtab.records[r], nl.records[r]);
    EXPECT_EQ(nodeloadtab.values[r], nl.values[r]);
    EXPECT_EQ(nodeloadtab.nodelists[r], nl.nodelists[r]);
    EXPECT_EQ(elemloadtab.records[r], el.records[r]);
    EXPECT_EQ(elemloadtab.values[r], el.values[r]);
    EXPECT_EQ(elemloadtab.idlists[r], el.idlists[r]);
    ASSERT_EQ(elemloadtab.forcelists[r].size(), el.forcelists[r].size());
    for (size_t k = 0; k < el.forcelists[r].size(); ++k) {
      EXPECT_EQ(elemloadtab.forcelists[r][k].nodeid, el.forcelists[r][k].nodeid);
      EXPECT_EQ(elemloadtab.forcelists[r][k].force[1], el.forcelists[r][k].force[1]);
    }
  }
  EXPECT_EQ(restrictiontab.records[1], rt.records[1]);
  EXPECT_EQ(restrictiontype(restrictiontab.records[1][1]), 'G');
  EXPECT_EQ(restrictiontab.nodelists[1], rt.nodelists[1]);
  EXPECT_EQ(crosssectiontab.records[1], cs.records[1]);
  EXPECT_EQ(crosssectiontab.valuelists[1], cs.valuelists[1]);
  EXPECT_EQ(crosssectiontab.elemlists[1], cs.elemlists[1]);
  // Slots 0, 1 and 3 were written in slot order and come back in slots 0, 1, 2.
  ASSERT_TRUE(materialtab[0] && materialtab[1] && materialtab[2]);
  EXPECT_FALSE(materialtab[3]);
  EXPECT_EQ((*materialtab[2])[0], 13.0);
  EXPECT_EQ((*materialtab[2])[10], 210003.0);
}

TEST_F(LoadFile, MissingIdsAreReportedAfterLoading) {
  filltables();
  // Node 123 does not exist, but the list keeps its length of 1, so the record still agrees with
  // its count and the file itself is sound.
  nodeloadtab.nodelists[2] = {123};
  ASSERT_EQ(writeloads(path("ids.lqd").c_str()), FileResult::ok);
  // The reader only loads; the IDs naming nothing are counted apart, and the command warns.
  EXPECT_EQ(printedby([&] { EXPECT_EQ(readloads(path("ids.lqd").c_str()), FileResult::ok); }), "");
  // Counting is a separate step on the loaded tables. Of all the IDs in them only 123 names
  // nothing.
  EXPECT_EQ(missingloadids(), 1);
  const std::string out = printedby([&] { EXPECT_EQ(loadloadfile(path("ids.lqd").c_str()), FileResult::ok); });
  EXPECT_NE(out.find("ids of nodes or elements that do not exist"), std::string::npos) << out;
  EXPECT_EQ(nodeloadtab.nodelists[2], (std::vector<int32_t>{123}));  // kept: no question asked
}

TEST_F(LoadFile, DamagedOrForeignFilesLeaveTheTablesAsTheyWere) {
  filltables();
  ASSERT_EQ(writeloads(path("good.lqd").c_str()), FileResult::ok);
  const std::vector<char> good = readbytes(path("good.lqd"));
  // Different tables in memory when the bad files come.
  resetloadstate();
  // The marker values 42, 43 and 99 occur nowhere in the good file, so even a partly copied table
  // would be noticed. Restrictions and cross-sections are not created, and their capacity of 0
  // must survive too.
  createnodeloads(10);
  nodeloadtab.count = 1;
  nodeloadtab.records[1][0] = 42;
  nodeloadtab.nodelists[1] = {3};
  createelemloads(10);
  elemloadtab.count = 1;
  elemloadtab.records[1][0] = 43;
  materialtab[0] = std::make_unique<MaterialRecord>();
  (*materialtab[0])[0] = 99;
  // The counts are compared before the records are touched, and && stops at the first mismatch, so
  // a table that was replaced or freed is not indexed.
  auto unchanged = [] {
    return nodeloadtab.count == 1 && nodeloadtab.records[1][0] == 42 &&
           nodeloadtab.nodelists[1] == std::vector<int32_t>{3} && elemloadtab.count == 1 &&
           elemloadtab.records[1][0] == 43 && materialtab[0] && (*materialtab[0])[0] == 99 &&
           !materialtab[1] && restrictiontab.capacity == 0 && crosssectiontab.capacity == 0;
  };
  DamagedFiles damaged(good);
  // A patch replaces one 4-byte word, named by its position in the file. Apart from that word the
  // bytes stay good, so each refusal can be traced to a single wrong value.
  damaged.patch("restriction width 12", 12, 12);
  damaged.patch("node-load width", 2, 11);
  damaged.patch("negative node loads", 0, -1);
  damaged.patch("negative list total", 1, -4);
  damaged.patch("node loads beyond the file", 0, 1 << 20);
  damaged.patch("materials over 100", 13, 101);
  damaged.patch("items beyond the file", 18, 1 << 28);
  // Record 1 of the node loads: its node count and offset point outside the list block.
  damaged.patch("list count beyond the block", 30 + 1, 50);
  // Record 1 starts at word 30, so this is its word 4, the list offset. The whole list block has 3
  // entries, which is also why a count of 50 runs past its end.
  damaged.patch("negative list offset", 30 + 4, -1);
  damaged.patch("negative list count", 30 + 1, -2);
  for (const auto& [what, bytes] : damaged.corpus) {
    SCOPED_TRACE(what);
    writebytes(path("bad.lqd"), bytes);
    // The messages are cleared for each file, otherwise the text left by an earlier refusal would
    // satisfy the search.
    resetmessages();
    EXPECT_NE(readloads(path("bad.lqd").c_str()), FileResult::ok);
    // A file shorter than the 30-word header must be refused as well, but the message is required
    // only from 120 bytes on.
    if (bytes.size() >= 120) {
      EXPECT_NE(messagewindowtext().find("Load file can not be read"), std::string::npos);
    }
    EXPECT_TRUE(unchanged());
  }
  std::vector<char> foreign = good;
  // Word 11 is the version. With 2 in place of 1 and everything else good, only the version can be
  // the ground for refusing.
  setword(foreign, 11, 2);
  writebytes(path("bad.lqd"), foreign);
  // Refused for its version without a box; the command's load warns.
  const std::string bad = path("bad.lqd");
  EXPECT_EQ(printedby([&] { EXPECT_EQ(readloads(bad.c_str()), FileResult::wrongversion); }), "");
  const std::string out = printedby([&] { EXPECT_EQ(loadloadfile(bad.c_str()), FileResult::wrongversion); });
  EXPECT_NE(out.find("Old Version of File"), std::string::npos) << out;
  EXPECT_TRUE(unchanged());
}

// A load, force, cross-section or material value that is no finite number refuses the file
// with its own message; a NaN in a material word that holds no value does not.
TEST_F(LoadFile, ValuesThatAreNoNumbersAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // spoil changes one value after the tables have been filled, and refused says whether the reader
  // must reject the file made from them.
  struct Case {
    const char* what;
    std::function<void()> spoil;
    bool refused;
  };
  const Case cases[] = {
      {"node load component", [=] { nodeloadtab.values[1][2] = nan; }, true},
      {"node load scale", [=] { nodeloadtab.values[1][3] = -inf; }, true},
      {"element load value", [=] { elemloadtab.values[1][0] = inf; }, true},
      {"converted node force", [=] { elemloadtab.forcelists[2][1].force[2] = nan; }, true},
      {"cross-section value", [=] { crosssectiontab.valuelists[1][1] = inf; }, true},
      {"material value", [] { (*materialtab[3])[11] = std::numeric_limits<double>::quiet_NaN(); }, true},
      {"material word past its values", [] { (*materialtab[3])[50] = std::numeric_limits<double>::quiet_NaN(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetloadstate();
    filltables();
    c.spoil();
    // The writer does not look at the values, so the file is written successfully and the refusal
    // has to come from the reader.
    ASSERT_EQ(writeloads(path("bad.lqd").c_str()), FileResult::ok);
    resetloadstate();
    createnodeloads(2);
    nodeloadtab.count = 1;
    // This marker takes the place of the spoiled tables and shows whether a refused read has
    // replaced them.
    nodeloadtab.records[1][0] = 42;
    resetmessages();
    const FileResult r = readloads(path("bad.lqd").c_str());
    const std::string shown = messagewindowtext();
    if (c.refused) {
      EXPECT_EQ(r, FileResult::damaged);
      EXPECT_NE(shown.find("holds values that are no numbers (NaN or infinite): it has not been read"), std::string::npos) << shown;
      // A refused file must not also announce a change, since nothing was taken over.
      EXPECT_EQ(shown.find("Data structure has been changed"), std::string::npos) << shown;
      EXPECT_EQ(nodeloadtab.count, 1);
      EXPECT_EQ(nodeloadtab.records[1][0], 42);
      EXPECT_FALSE(materialtab[3]);
    } else {
      // Word 2 of the material gives 2 values, which occupy words 10 and 11. Word 50 lies behind
      // them, so the NaN there is let through.
      EXPECT_EQ(r, FileResult::ok);
    }
  }
}

TEST_F(LoadFile, FailedWriteHoldsNothing) {
  filltables();
  // A folder with the name of the writer's temporary file makes opening that file fail, which
  // forces the error without changing any access rights.
  fs::create_directories(path("x.lqd.part~"));
  EXPECT_EQ(writeloadfile(path("x").c_str(), true), FileResult::cannotwrite);
  // A failed write must not register a file for this content, or the loads would pass for saved.
  EXPECT_EQ(fileholding(4, loadscontent()), nullptr);
  EXPECT_NE(messagewindowtext().find("Can not write the load file"), std::string::npos);
}

}  // namespace
