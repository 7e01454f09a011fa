/*
 * Pins the storage rules of the structure containers: how reserving, compacting and freeing size
 * their arrays, when rows get wider or narrower, and how a change of the current structure is
 * announced. The calls pick a shared container by type number (1 macro, 2 FE, 3 scratch, 6
 * auxiliary), and the tests then inspect that container directly. Elements and nodes count from 1,
 * so an array has one slot more than its capacity. In a row, word 0 is the element ID, word 1 the
 * type code, and the node entries start at word 4.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/model/structure.h"
#include "modelfixture.h"
#include "support/hookprobe.h"

namespace {

using StructureTest = ModelTest;

// The element capacity follows the node capacity after it was raised; the 100 nodes asked for
// would give only 2 x 100 / 8 = 25 slots. Block sizes count slot 0 too, hence 201 rows and 801
// coordinate triples.
TEST_F(StructureTest, ReserveOnEmptyContainerDerivesElementSlotsFromNodes) {
  reservestruct(2, 0, 100, 0);
  EXPECT_TRUE(festruct.hasrows());
  EXPECT_EQ(festruct.elemcapacity, 200);  // 2 x 800 / 8
  EXPECT_EQ(festruct.rowwidth, 8);
  EXPECT_EQ(festruct.nodecapacity, 800);  // 100 raised to 800
  EXPECT_EQ(festruct.rowblock.size(), 201u * 8);
  EXPECT_EQ(festruct.coords.size(), 801u * 3);
  EXPECT_TRUE(festruct.subdivrecords.empty());  // only the macro structure has them
  // With nothing asked for, 600 nodes and 200 elements result. The node formula alone would give 2
  // x 600 / 8 = 150 elements.
  reservestruct(1, 0, 0, 0);
  EXPECT_EQ(macrostruct.elemcapacity, 200);
  EXPECT_EQ(macrostruct.nodecapacity, 600);
  EXPECT_EQ(macrostruct.subdivrecords.size(), 201u * kSubdivRecordWords);
}

// Both capacities are filled exactly, so any further request must reallocate. Each array gets
// values derived from its index, which shows up a copy that is shifted, cut short or missed.
TEST_F(StructureTest, ElementGrowthKeepsPerElementDataAndNodeGrowthClearsNodeSelection) {
  createstruct(10, 8, 10, 1);
  StructureContainer& s = macrostruct;
  for (int32_t i = 1; i <= 10; ++i) {
    addrow(s, 100 + i, 40, {1, 2, 3, 4});
    s.elemselect[i] = i % 2;
    s.elemcolor[i] = i + 20;
    s.elemlayer[i] = i + 30;
    s.subdivrecord(i)[0] = 100 + i;
    s.subdivrecord(i)[14] = 4000 + i;
  }
  s.elemsets[0] = newintarray(11);
  s.elemsets[0][0] = 103;
  s.elemsets[0][1] = 105;
  s.elemwork = newintarray(11);
  for (int32_t n = 1; n <= 10; ++n) {
    addnode(s, n * 7, float(n), 0, 0);
    s.nodeselect[n] = 1;
  }

  // The 5 elements asked for become 200 new slots, 10 + 200 = 210. Arrays kept per element are
  // copied into the new size, but the work array is dropped, so its contents must not be relied on
  // after a growth.
  reservestruct(1, 5, 0, 0);
  EXPECT_EQ(s.elemcapacity, 210);
  ASSERT_EQ(s.elemselect.size(), 211u);
  for (int32_t i = 1; i <= 10; ++i) {
    EXPECT_EQ(s.row(i)[0], 100 + i);
    EXPECT_EQ(s.elemselect[i], i % 2);
    EXPECT_EQ(s.elemcolor[i], i + 20);
    EXPECT_EQ(s.elemlayer[i], i + 30);
    EXPECT_EQ(s.subdivrecord(i)[14], 4000 + i);
  }
  EXPECT_EQ(s.subdivrecords.size(), 211u * kSubdivRecordWords);
  EXPECT_EQ(s.elemsets[0].size(), 211u);
  EXPECT_EQ(s.elemsets[0][1], 105);
  EXPECT_TRUE(s.elemwork.empty());
  EXPECT_EQ(s.nodeselect[3], 1) << "no nodes added: node selection stays";

  // The request is raised to 800 here as well, giving 10 + 800 = 810. IDs and coordinates survive,
  // while the node selection starts again from 0.
  reservestruct(1, 0, 5, 0);
  EXPECT_EQ(s.nodecapacity, 810);
  for (int32_t n = 1; n <= 10; ++n) {
    EXPECT_EQ(s.nodeselect[n], 0);
    EXPECT_EQ(s.nodeids[n], n * 7);
    EXPECT_EQ(s.coord(n)[0], float(n));
  }
}

// Word 7 is the last one of the old 8-word rows, so a copy that stops early or uses the new width
// as the old stride fails here.
TEST_F(StructureTest, WideningCopiesRowsUpToTheOldWidth) {
  createstruct(20, 8, 10, 2);
  addrow(festruct, 1, 40, {1, 2, 3, 4});
  addrow(festruct, 2, 30, {4, 5, 6});
  reservestruct(2, 0, 0, 24);
  EXPECT_EQ(festruct.rowwidth, 24);
  EXPECT_EQ(festruct.elemcapacity, 20);
  EXPECT_EQ(festruct.row(2)[6], 6);
  EXPECT_EQ(festruct.row(1)[7], 4);
  EXPECT_EQ(setrowwidth(2, 10), 24) << "a width not above the current one changes nothing";
}

// Counts and capacities before compaction, then the capacities expected after it. A side that
// shrinks ends at its count plus 10, for example 1000 elements in 1300 slots become 1010.
struct CompactCase {
  int32_t elems, elemcap, nodes, nodecap;
  int32_t wantelemcap, wantnodecap;
};

class CompactTest : public ModelTest, public ::testing::WithParamInterface<CompactCase> {};

// Elements and nodes are judged separately, so one side may shrink while the other keeps its
// slots. The last element and node are checked because a block cut too short would lose them
// first.
TEST_P(CompactTest, Thresholds) {
  const CompactCase c = GetParam();
  createstruct(c.elemcap, 12, c.nodecap, 2);
  for (int32_t i = 1; i <= c.elems; ++i) {
    addrow(festruct, i, 30, {1, 2, 3});
    festruct.elemcolor[i] = i;
  }
  for (int32_t n = 1; n <= c.nodes; ++n) addnode(festruct, n, float(n), 0, 0);
  compactstruct(2);
  EXPECT_EQ(festruct.elemcapacity, c.wantelemcap);
  EXPECT_EQ(festruct.nodecapacity, c.wantnodecap);
  EXPECT_EQ(festruct.elemcount, c.elems);
  EXPECT_EQ(festruct.row(c.elems)[0], c.elems);
  EXPECT_EQ(festruct.elemcolor[c.elems], c.elems);
  EXPECT_EQ(festruct.coord(c.nodes)[0], float(c.nodes));
  EXPECT_EQ(festruct.nodeselect.size(), static_cast<size_t>(c.wantnodecap) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactTest,
    ::testing::Values(CompactCase{399, 2000, 599, 3000, 2000, 3000},     // too small
                      CompactCase{1000, 1150, 5000, 5250, 1150, 5250},   // too little slack
                      CompactCase{1000, 1300, 5000, 5400, 1010, 5010},   // both sides
                      CompactCase{1000, 1150, 5000, 5400, 1150, 5010}));  // nodes only

// A single row decides the width: only element 7 needs 12 words, and the three-node rows around it
// would fit in 8.
TEST_F(StructureTest, CompactionNarrowsToTheWidestRow) {
  createstruct(1300, 20, 10, 2);
  for (int32_t i = 1; i <= 1000; ++i) addrow(festruct, i, i == 7 ? 42 : 30, {1, 2, 3});
  compactstruct(2);
  EXPECT_EQ(festruct.elemcapacity, 1010);
  EXPECT_EQ(festruct.rowwidth, 12);  // code 42: 8 entries + 4
}

// A width of 0 asks for the narrowest one that holds the rows. From 12 words this takes effect at
// 500 elements but not at 499; word 6, the third node entry, must survive either way.
TEST_F(StructureTest, NarrowingNeedsWideRowsOrManyElements) {
  for (int32_t count : {499, 500}) {
    createstruct(600, 12, 10, 2);
    for (int32_t i = 1; i <= count; ++i) addrow(festruct, i, 30, {i, i + 1, i + 2});
    const int32_t w = setrowwidth(2, 0);
    EXPECT_EQ(w, count == 499 ? 12 : 8) << count;
    EXPECT_EQ(festruct.rowwidth, w);
    EXPECT_EQ(festruct.row(count)[6], count + 2);
  }
  createstruct(10, 16, 10, 2);
  addrow(festruct, 1, 30, {1, 2, 3});
  EXPECT_EQ(setrowwidth(2, 0), 8) << "wider than 12: narrowed at any count";
  EXPECT_EQ(setrowwidth(4, 0), 0) << "no container for type 4";
}

// The arrays are filled by hand to match their capacities: 6 rows of 8 words, 4 node IDs and 4 x 3
// coordinates, slot 0 included. Freeing type 6 drops only the element side, whereas type 3 loses
// its coordinates too.
TEST_F(StructureTest, FreeingTheAuxiliaryStructureKeepsItsNodeWords) {
  auxstruct.elemcapacity = 5;
  auxstruct.rowwidth = 8;
  auxstruct.rowblock.assign(48, 1);
  auxstruct.nodecapacity = 3;
  auxstruct.nodeids = {0, 1, 2, 3};
  auxstruct.coords.assign(12, 2.5f);
  auxstruct.skinfirst.assign(6, 1);
  freestruct(6);
  EXPECT_FALSE(auxstruct.hasrows());
  EXPECT_EQ(auxstruct.elemcapacity, 0);
  EXPECT_TRUE(auxstruct.skinfirst.empty());
  EXPECT_EQ(auxstruct.nodeids.size(), 4u);
  EXPECT_EQ(auxstruct.coords.size(), 12u);

  createstruct(10, 8, 10, 3);
  freestruct(3);
  EXPECT_FALSE(scratchstruct.hasrows());
  EXPECT_TRUE(scratchstruct.coords.empty());
  freestruct(4);  // no container: nothing happens
}

// An empty container leaves the low bound above the high one, which is how a caller can tell that
// there are no elements. The IDs are added out of order, so the range can't come from the first
// and last rows.
TEST_F(StructureTest, ElementIdRange) {
  int32_t lo = 0, hi = 0;
  getelemidrange(festruct, lo, hi);
  EXPECT_EQ(lo, 10000000);
  EXPECT_EQ(hi, 0);
  createstruct(10, 8, 10, 2);
  addrow(festruct, 42, 30, {1, 2, 3});
  addrow(festruct, 7, 30, {1, 2, 3});
  addrow(festruct, 19, 30, {1, 2, 3});
  getelemidrange(festruct, lo, hi);
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 42);
}

// Without a line the call toggles between types 1 and 2; with one it takes the type from the text.
TEST_F(StructureTest, ChangestructTogglesAndReadsItsJournalLine) {
  std::vector<std::string> journal;
  standin(modelhooks.journalline) = [&](int32_t code, const JournalFields& fields) {
    journal.push_back(std::to_string(code) + ":" + fields.text());
  };
  int switched = 0;
  standin(modelhooks.structurechanged) = [&](StructureEvent e, int32_t) { switched += e == StructureEvent::madecurrent; };
  changestruct(nullptr, 1);
  EXPECT_EQ(currentstructtype, 2);
  EXPECT_EQ(currentstruct, &festruct);
  changestruct(nullptr, 1);
  EXPECT_EQ(currentstructtype, 1);
  EXPECT_EQ(currentstruct, &macrostruct);
  EXPECT_TRUE(journal.empty()) << "nothing journalled while not recording";

  journalstate = JournalState::recording;
  changestruct("#changestruct _1 2 ", 0);
  EXPECT_EQ(currentstructtype, 2);
  EXPECT_EQ(currentstruct, &festruct);
  // The journal receives the type that was really chosen, so the 0 read here is written back as 1.
  changestruct("#changestruct _1 0 ", 0);
  EXPECT_EQ(currentstructtype, 1) << "0 selects the macro structure";
  EXPECT_EQ(switched, 4);
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0], "53:_1 2 ");
  EXPECT_EQ(journal[1], "53:_1 1 ");

  // At start-up there is no type yet: the toggle then picks the macro structure.
  journalstate = JournalState::idle;
  initcurrentstruct();
  EXPECT_EQ(currentstructtype, 0);
  changestruct(nullptr, 0);
  EXPECT_EQ(currentstructtype, 1);
  EXPECT_EQ(currentstruct, &macrostruct);
}

// Each call compares the current structure with what the previous call saw, so the counters below
// build on one another and the order of the steps matters.
TEST_F(StructureTest, NoteStructChangeReleasesDerivedDataOnlyOnATypeSwitch) {
  int titles = 0, listdeletes = 0;
  standin(modelhooks.structurechanged) = [&](StructureEvent e, int32_t) {
    titles += e == StructureEvent::contentchanged;
    listdeletes += e == StructureEvent::typechanged;
  };
  createstruct(10, 8, 10, 1);
  addrow(macrostruct, 1, 30, {1, 2, 3});
  addnode(macrostruct, 1, 0, 0, 0);
  createstruct(10, 8, 10, 3);

  notestructchange();  // first call: element count 1 differs from 0
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(listdeletes, 0);
  EXPECT_EQ(coornodecount, 1);
  EXPECT_TRUE(scratchstruct.hasrows());
  notestructchange();
  EXPECT_EQ(titles, 1) << "nothing changed";

  addrow(macrostruct, 2, 30, {1, 2, 3});
  notestructchange();
  EXPECT_EQ(titles, 2);
  EXPECT_TRUE(scratchstruct.hasrows()) << "a count change alone keeps the scratch structure";

  // Type and pointer are set together by hand, without changestruct, so the events counted next
  // come from notestructchange alone. The FE structure is empty, which takes the node count back
  // to 0.
  currentstructtype = kFeStruct;
  currentstruct = &festruct;
  notestructchange();
  EXPECT_EQ(titles, 3);
  EXPECT_EQ(listdeletes, 1);
  EXPECT_FALSE(scratchstruct.hasrows());
  EXPECT_EQ(coornodecount, 0);
}

}  // namespace
