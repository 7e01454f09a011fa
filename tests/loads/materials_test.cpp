// Materials and cross sections: replacement in place, the full table, a wrong value count
// that keeps the old material, dropped number-0 records, packing after a delete, the
// shown values; cross-section family codes, the type that needs no elements, removal with
// the sets behind moving down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/loads/materials.h"
#include "cpprout/loads/sections.h"
#include "loadsfixture.h"

namespace {

using Materials = LoadsTest;

// Stores a material of type 1 and drops the value count that storematerial hands back, as these
// tests check only the status. With given left at 0 the number of values is not checked; any other
// given must match the values in the text.
MaterialStatus store(int32_t number, const char* text, int32_t given = 0, bool replace = false) {
  int32_t count = 0;
  return storematerial(number, 1, text, given, replace, count);
}

TEST_F(Materials, ReplacedMaterialKeepsItsSlot) {
  ASSERT_EQ(store(5, "1 2"), MaterialStatus::stored);
  ASSERT_EQ(store(7, "3"), MaterialStatus::stored);
  ASSERT_EQ(store(9, "4"), MaterialStatus::stored);
  // Without the replace flag a number already in use is refused, and the next line checks that the
  // old value 3 is still there.
  EXPECT_EQ(store(7, "8,9,10"), MaterialStatus::occupied);
  EXPECT_EQ((*materialtab[1])[10], 3.0);
  ASSERT_EQ(store(7, "8,9,10", 0, true), MaterialStatus::stored);
  EXPECT_EQ(materialnumbers(), (std::vector<int32_t>{5, 7, 9}));
  // Element 2 of a record holds its value count, and value k sits at element 9 + k: the third
  // value, 10, is at element 12. The commas in the text separate values just as blanks do.
  EXPECT_EQ((*materialtab[1])[2], 3.0);
  EXPECT_EQ((*materialtab[1])[12], 10.0);
}

// A wrong count is refused before anything changes: the material it would replace stays.
TEST_F(Materials, WrongCountKeepsTheOldMaterial) {
  ASSERT_EQ(store(7, "1 2 3"), MaterialStatus::stored);
  EXPECT_EQ(store(7, "4 5 6 7", 3, true), MaterialStatus::wrongcount);
  // The same mismatch, four values against a given 3, is refused for a new number too, so 8 must
  // not appear in the list below.
  EXPECT_EQ(store(8, "4 5 6 7", 3), MaterialStatus::wrongcount);
  EXPECT_EQ(materialnumbers(), (std::vector<int32_t>{7}));
  EXPECT_EQ((*materialtab[0])[12], 3.0);
  EXPECT_EQ(store(8, "4 5 6", 3), MaterialStatus::stored);
}

TEST_F(Materials, FullTableRefusesANewNumber) {
  for (int32_t k = 1; k <= kMaterialSlots; ++k) ASSERT_EQ(store(k, "1"), MaterialStatus::stored);
  // The literals depend on the table size: 101 must lie above kMaterialSlots and 50 within it, or
  // these lines would no longer test a full table.
  EXPECT_EQ(store(101, "1"), MaterialStatus::full);
  EXPECT_EQ(findmaterial(101), -1);
  EXPECT_EQ(store(50, "2", 0, true), MaterialStatus::stored);  // a replacement still fits
}

TEST_F(Materials, NumberZeroIsDroppedAndDeletesPack) {
  store(3, "1");
  store(0, "1");
  store(4, "1");
  // The status of storing number 0 is left unchecked; what counts is that only 3 and 4 remain
  // after packing.
  packmaterials();
  EXPECT_EQ(materialnumbers(), (std::vector<int32_t>{3, 4}));
  store(5, "1");
  EXPECT_EQ(deletematerial(3), 1);
  EXPECT_EQ(materialnumbers(), (std::vector<int32_t>{4, 5}));
  // After 3 is deleted, 4 and 5 fill slots 0 and 1 with no gap, and slot 2 is empty.
  EXPECT_TRUE(materialtab[0] && materialtab[1] && !materialtab[2]);
  EXPECT_EQ(deleteallmaterials(), 2);
  EXPECT_TRUE(materialnumbers().empty());
}

TEST_F(Materials, ValuesAsShownAndReadBack) {
  int32_t count = 0;
  EXPECT_EQ(storematerial(7, 2, "25, 0.3 1.25 x 4", 0, false, count), MaterialStatus::stored);
  EXPECT_EQ(count, 3);  // the invalid token ends the values
  int32_t type = 0, n = 0;
  std::string text;
  ASSERT_TRUE(materialvalues(7, type, n, text));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(n, 3);
  // Each value is shown with a leading blank, and a whole number keeps its decimal point, so 25
  // becomes "25.".
  EXPECT_EQ(text, " 25. 0.3 1.25");
  // An unknown number returns false and also clears the text left by the previous call.
  EXPECT_FALSE(materialvalues(8, type, n, text));
  EXPECT_EQ(text, "");
  // Values too small or too fine for the shown decimals are shown so that storing the text
  // again stores them unchanged.
  EXPECT_EQ(storematerial(9, 1, "210000 0.3 7.85e-9 1.000000001 -2.5e-12", 0, false, count), MaterialStatus::stored);
  ASSERT_TRUE(materialvalues(9, type, n, text));
  EXPECT_EQ(text, " 210000. 0.3 7.85e-09 1.000000001 -2.5e-12");
  // Taken as a copy, since the replacement below writes material 9 again and a reference could not
  // show a difference.
  const MaterialRecord before = *materialtab[static_cast<size_t>(findmaterial(9))];
  EXPECT_EQ(storematerial(9, 1, text.c_str(), 0, true, count), MaterialStatus::stored);
  EXPECT_EQ(*materialtab[static_cast<size_t>(findmaterial(9))], before);
  // Frees slot 1, so that material 8 lands there behind 7 and the check of materialtab[1] below
  // reads the right record.
  deletematerial(9);
  // More than 100 numbers: the first 100.
  std::string many;
  for (int32_t k = 1; k <= 120; ++k) many += std::to_string(k) + " ";
  EXPECT_EQ(storematerial(8, 1, many.c_str(), 0, false, count), MaterialStatus::stored);
  EXPECT_EQ(count, 100);
  // Value 100 is at element 9 + 100 = 109.
  EXPECT_EQ((*materialtab[1])[109], 100.0);
}

using Sections = LoadsTest;

TEST_F(Sections, FamilyCodesAndNodesPerElement) {
  struct Case {
    int32_t type, family, nodes;
  };
  // The family is not simply the tens digit: 70 gives 5 and 60 gives 7. Types 40 and 42 share
  // family 4 but differ in nodes, 4 against 8.
  const Case cases[] = {{40, 4, 4}, {42, 4, 8}, {30, 3, 3}, {70, 5, 4}, {60, 7, 6}, {80, 8, 8}, {21, 2, 2}, {20, 2, 2}};
  int32_t id = 0;
  for (const Case& c : cases) {
    SectionEntry e;
    // A new ID for each case, because storing without replace would refuse a repeated one as
    // occupied.
    e.propertyid = ++id;
    e.materialid = 1;
    e.typeid_ = 3;
    e.valuecount = 3;
    e.text = "1 2 3";
    ASSERT_EQ(storesection(e, {11, 12, 13, 14, 15}, c.type, false), SectionStatus::stored) << c.type;
    const CrossSection& r = crosssectiontab.records[e.index];
    EXPECT_EQ(r[4], c.family) << c.type;
    EXPECT_EQ(r[5], c.nodes) << c.type;
    // Element 6 of the record is the length of the element list passed in.
    EXPECT_EQ(r[6], 5);
    EXPECT_EQ(crosssectiontab.elemlists[e.index].size(), 5u);
  }
}

TEST_F(Sections, RefusalsAndTheTypeWithoutElements) {
  SectionEntry e;
  e.propertyid = 1;
  e.materialid = 2;
  e.typeid_ = 3;
  // Four values are announced but the text has three. Every case below except the last keeps this
  // mismatch, so they also show that a missing ID, text or material is reported ahead of a wrong
  // count.
  e.valuecount = 4;
  e.text = "1 2 3";
  struct Case {
    const char* name;
    void (*change)(SectionEntry&);
    SectionStatus status;
  };
  const Case cases[] = {
      {"wrong count", [](SectionEntry&) {}, SectionStatus::wrongcount},
      {"no property ID", [](SectionEntry& s) { s.propertyid = 0; }, SectionStatus::noid},
      {"no values", [](SectionEntry& s) { s.text = " "; }, SectionStatus::novalues},
      {"no material", [](SectionEntry& s) { s.materialid = 0; }, SectionStatus::nomaterial},
      {"no count", [](SectionEntry& s) { s.valuecount = 0; }, SectionStatus::nocount},
  };
  for (const Case& c : cases) {
    // Each case changes its own copy, so one case's change does not reach the next.
    SectionEntry f = e;
    c.change(f);
    EXPECT_EQ(storesection(f, {11}, 40, false), c.status) << c.name;
  }
  // Now the count matches the text, which leaves the empty element list as the reason for the
  // refusal. Unlike for materials, a count of 0 is itself refused here.
  e.valuecount = 3;
  EXPECT_EQ(storesection(e, {}, 0, false), SectionStatus::noelements);
  e.typeid_ = kSectionWithoutElements;
  ASSERT_EQ(storesection(e, {}, 0, false), SectionStatus::stored);
  EXPECT_EQ(crosssectiontab.records[e.index][6], 0);
  EXPECT_EQ(sectionvaluestext(e.index), " 1. 2. 3.");
}

TEST_F(Sections, DeleteMovesTheLaterSetsDown) {
  for (int32_t id : {4, 5, 6}) {
    SectionEntry e;
    e.propertyid = id;
    e.materialid = 1;
    e.valuecount = 1;
    e.text = std::to_string(id);
    ASSERT_EQ(storesection(e, {id}, 40, false), SectionStatus::stored);
  }
  EXPECT_EQ(crosssectiontab.count, 3);
  EXPECT_EQ(sectionids(), (std::vector<int32_t>{4, 5, 6}));
  const int32_t place = 2;
  // Places count from 1, so the second of the three sets returns 2; 0 means that no set has the
  // ID.
  EXPECT_EQ(deletesection(5), place);
  EXPECT_EQ(crosssectiontab.count, 2);
  EXPECT_EQ(crosssectiontab.records[place][0], 6);
  // The element list must move together with its record, or set 6 would end up with the elements
  // of the deleted set 5.
  EXPECT_EQ(crosssectiontab.elemlists[place], (std::vector<int32_t>{6}));
  EXPECT_EQ(sectionids(), (std::vector<int32_t>{4, 6}));
  EXPECT_EQ(deletesection(5), 0);
  // A replacement keeps the place of the set.
  SectionEntry e;
  e.propertyid = 4;
  e.materialid = 9;
  e.valuecount = 1;
  e.text = "7";
  EXPECT_EQ(storesection(e, {1}, 40, false), SectionStatus::occupied);
  ASSERT_EQ(storesection(e, {1}, 40, true), SectionStatus::stored);
  EXPECT_EQ(e.index, findsection(4));
  // Element 1 of the record is the material ID, so 9 shows that the new data replaced the old at
  // the same place.
  EXPECT_EQ(crosssectiontab.records[e.index][1], 9);
}

}  // namespace
