// The listings of the load tables: the value format from the digits text (and the texts
// that are refused before they reach a format), what is counted when only some elements
// are selected, materials ten values a line, empty cross-section records, the title and
// header of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/loads/loadlistings.h"
#include "cpprout/loads/loadrecords.h"
#include "cpprout/loads/materials.h"
#include "loadsfixture.h"

namespace {

class LoadListings : public LoadsTest {
 protected:
  // Ten quadrilaterals, nodes 101..122; elements 1 and 2 use the nodes at positions 1, 2,
  // 3, 12, 13, 14.
  void SetUp() override {
    LoadsTest::SetUp();
    makestrip(10);
    createnodeloads(10);
    createrestrictions(10);
    createelemloads(10);
  }
  static ListingFormat format(const char* digits) {
    ListingFormat f;
    EXPECT_TRUE(listingformat(digits, f)) << digits;
    return f;
  }
};

TEST_F(LoadListings, DigitsGiveTheValueFormat) {
  struct Case {
    const char* digits;
    const char* value;
    int32_t elemdecimals;
  };
  const Case good[] = {{"6.2", " %6.2f", 2}, {"8.3", " %8.3f", 3}, {"6", " %6f", 2}, {"12.0", " %12.0f", 0},
                       {"10.12", " %10.12f", 1}};
  for (const Case& c : good) {
    const ListingFormat f = format(c.digits);
    EXPECT_EQ(f.value, c.value) << c.digits;
    EXPECT_EQ(f.elemdecimals, c.elemdecimals) << c.digits;
  }
  // Anything else never reaches a format: the format of 6.2 stands.
  for (const char* bad : {"", "%s", "6.2f", "6.", ".2", "-6.2", "6..2", "123", "6.123", "6 .2", "s%n", "6.2 "}) {
    ListingFormat f;
    f.value = "changed";
    EXPECT_FALSE(listingformat(bad, f)) << bad;
    EXPECT_EQ(f.value, " %6.2f") << bad;
  }
}

// Two of ten elements selected: a node load on five nodes, two of them on those elements,
// counts 2; a load and a restriction off them count 0: the load is listed, the
// restriction is not.
TEST_F(LoadListings, NodeListingsCountTheNodesOfTheSelectedElements) {
  NodeLoadEntry a;
  a.index = 1;
  a.loadset = 3;
  a.values[0] = 1;
  a.values[2] = -2;
  a.valuecount = 3;
  a.scale = 2;
  ASSERT_EQ(storenodeload(a, {101, 102, 108, 109, 110}, false), NodeLoadStatus::stored);
  NodeLoadEntry b;
  b.index = 2;
  b.loadset = 4;
  b.type = 5;
  b.increment = 100;
  b.values[0] = 0.5f;
  b.valuecount = 1;
  definesystem(208);
  ASSERT_EQ(storenodeload(b, {108}, false), NodeLoadStatus::stored);
  RestrictionEntry r;
  r.index = 1;
  r.nodetype = 'A';
  r.nodeclass = 2;
  r.flags = 135;
  ASSERT_EQ(storerestriction(r, {101, 112}, false), RestrictionStatus::stored);
  r.index = 2;
  ASSERT_EQ(storerestriction(r, {108, 109}, false), RestrictionStatus::stored);
  selectelements({1, 2});

  const Listing l = listnodeloads(format("8.3"));
  EXPECT_EQ(l.title, "Node loads");
  EXPECT_EQ(l.header, " Idx LSetID Type CoorS   Nodes    Load components    Scale");
  EXPECT_EQ(l.text,
            "     1       3       0        0         2    1.000    0.000   -2.000    2.000\r\n"
            "     2       4       5      100         0    0.500    0.000    0.000    1.000\r\n");
  const Listing k = listrestrictions(format("6.2"));
  EXPECT_EQ(k.title, "Node restrictions");
  EXPECT_EQ(k.text, "    1   A        6      2      135        0          2\r\n");
  // All elements selected: every entry counts.
  selectelements({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_NE(listnodeloads(format("6.2")).text.find("         5   "), std::string::npos);
  const std::string all = listrestrictions(format("6.2")).text;
  EXPECT_EQ(all.substr(all.size() / 2), "    2   A        6      2      135        0          2\r\n");
  // No element selected: no node, nothing listed.
  selectelements({});
  EXPECT_EQ(listnodeloads(format("6.2")).text, "");
}

TEST_F(LoadListings, ElementLoadLines) {
  ElementLoadTable& t = elemloadtab;
  t.count = 2;
  t.records[1] = {5, 0, 1, 123, 1, 0, 2, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  t.values[1][0] = -3.0f;
  t.values[1][1] = 1.0f;
  t.idlists[1] = {11, 13};
  t.records[2] = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // a surface load
  t.idlists[2] = {11};
  selectelements({1, 2});
  EXPECT_EQ(listelemloads(format("8.3")).text, "  1      5      123      3.000        0      0.000        1\r\n");
  EXPECT_EQ(listelemloads(format("6")).text, "  1      5      123       3.00        0       0.00        1\r\n");
  selectelements({});
  EXPECT_EQ(listelemloads(format("6.2")).text, "");
}

TEST_F(LoadListings, MaterialsTenValuesALine) {
  int32_t count = 0;
  storematerial(7, 2, "1 2 3 4 5 6 7 8 9 10 11", 0, false, count);
  const Listing l = listmaterials(format("6.2"));
  EXPECT_EQ(l.header, "  Number Type ID  /    Values");
  EXPECT_EQ(l.text,
            "\r\n     7      2\r\n   1.00   2.00   3.00   4.00   5.00   6.00   7.00   8.00   9.00  10.00\r\n"
            "  11.00\r\n");
  deleteallmaterials();
  EXPECT_EQ(listmaterials(format("6.2")).text, "");
}

TEST_F(LoadListings, CrossSectionsWithEmptyRecords) {
  createsectionvalues(10);
  CrossSectionTable& t = crosssectiontab;
  t.count = 2;
  t.records[2] = {4, 7, 210, 2, 0, 0, 0, 0, 0, 0};
  t.valuelists[2] = {1.5f, 2.0f};
  const Listing l = listsections(format("6.2"));
  EXPECT_EQ(l.title, "Cross section");
  EXPECT_EQ(l.text,
            "\r\n     0     0      0      0      0\r\n"
            "\r\n     4     7    210      2      0\r\n   1.50   2.00\r\n");
}

}  // namespace
