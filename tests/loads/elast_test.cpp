// Element loads: the digit rules of ICOMP and NODE, the flags, index rules and other kinds
// of loads, the one-digit surface ID, assignment to elements or nodes; the record numbers
// at element centres and the faces of pressure loads with the multiply-loaded check.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cpprout/graphics/services.h"
#include "cpprout/loads/elast.h"
#include "loadsfixture.h"

namespace {

class ElementLoads : public LoadsTest {
 protected:
  void SetUp() override {
    LoadsTest::SetUp();
    makestrip(3);  // elements 11, 12, 13; nodes 101..108
    plotallelements(2);
    createelemloads(10);
  }
  static ElemLoadEntry entry(int32_t index, int32_t icomp, const char* central) {
    ElemLoadEntry e;
    e.index = index;
    e.loadset = 1;
    e.surfaceid = 1;
    e.icomp = icomp;
    e.centraltext = central;
    return e;
  }
};

TEST_F(ElementLoads, CentralValuesFollowIcompOrGiveAHint) {
  ElemLoadEntry e = entry(1, 123, "1,2,3");
  ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  EXPECT_FALSE(e.counthint);
  EXPECT_EQ(elemloadtab.records[1][6], 3);
  EXPECT_EQ(elemloadtab.records[1][10], 3);  // the three selected elements
  EXPECT_EQ(elemloadtab.idlists[1], (std::vector<int32_t>{11, 12, 13}));
  EXPECT_EQ(elemloadtab.records[1][16], 0);
  e = entry(2, 123, "1 2");
  ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  EXPECT_TRUE(e.counthint);
  EXPECT_EQ(elemloadtab.records[2][6], 2);
  // Pressure types need no matching count.
  e = entry(3, 123, "4");
  e.elemloadtype = 12;
  ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  EXPECT_FALSE(e.counthint);
  std::string central, nodal;
  elemloadtexts(2, central, nodal);
  EXPECT_EQ(central, " 1. 2.");
  EXPECT_EQ(nodal, "");
}

TEST_F(ElementLoads, NodeRelatedValuesMustMatchNodeTimesIcomp) {
  ElemLoadEntry e = entry(1, 123, "1 2 3");
  e.gflag = 1;
  e.nodeflags = 12;
  e.nodetext = "1 2 3 4 5";
  EXPECT_EQ(storeelemload(e, false), ElemLoadStatus::wrongnodevalues);
  EXPECT_EQ(elemloadtab.count, 0);
  e.nodetext = "1 2 3 4 5 6.5";
  ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  EXPECT_EQ(elemloadtab.records[1][7], 6);
  EXPECT_EQ(elemloadtab.values[1][8], 6.5f);  // after the three central values
  // Neither flag: GFLAG is switched on and the node-related text is required.
  ElemLoadEntry f = entry(2, 1, "");
  f.eflag = 0;
  EXPECT_EQ(storeelemload(f, false), ElemLoadStatus::novector);
  EXPECT_EQ(f.gflag, 1);
  f.nodeflags = 1;
  f.nodetext = "7";
  ASSERT_EQ(storeelemload(f, false), ElemLoadStatus::stored);
  EXPECT_EQ(elemloadtab.records[2][8], 1);
  // Without GFLAG NODE is stored as 0.
  ElemLoadEntry g = entry(3, 1, "5");
  g.nodeflags = 99;
  ASSERT_EQ(storeelemload(g, false), ElemLoadStatus::stored);
  EXPECT_EQ(elemloadtab.records[3][5], 0);
}

TEST_F(ElementLoads, RefusalsAndIndexRules) {
  ElemLoadEntry e = entry(1, 1, "1");
  e.loadset = 0;
  EXPECT_EQ(storeelemload(e, false), ElemLoadStatus::noloadset);
  e = entry(1, 1, "1");
  e.surfaceid = 12;
  EXPECT_EQ(storeelemload(e, false), ElemLoadStatus::badsurface);
  e.surfaceid = 9;
  EXPECT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  e = entry(2, 1, "1");
  e.loadtype = 0;
  e.surfaceid = 0;
  e.edgeid = 3;
  EXPECT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  selectelements({});
  e = entry(3, 1, "1");
  EXPECT_EQ(storeelemload(e, false), ElemLoadStatus::nothingselected);
  e.selectmode = 1;
  selectnodes({1, 2, 5});
  ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  EXPECT_EQ(elemloadtab.idlists[3], (std::vector<int32_t>{101, 102, 105}));
  EXPECT_EQ(elemloadtab.records[3][16], 1);
  // Index 7 of three records is 4; an index below 1 the first free record.
  selectelements({1, 2, 3});
  e = entry(7, 1, "1");
  ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  EXPECT_EQ(e.index, 4);
  deleteelemloads(2, 0);
  e = entry(-3, 1, "1");
  ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  EXPECT_EQ(e.index, 2);
  EXPECT_EQ(elemloadtab.records[0], ElementLoad{});
  // An element load over an element load needs the replacement.
  e = entry(1, 1, "8");
  EXPECT_EQ(storeelemload(e, false), ElemLoadStatus::occupied);
  EXPECT_EQ(storeelemload(e, true), ElemLoadStatus::stored);
  EXPECT_EQ(elemloadtab.values[1][0], 8.0f);
}

// A surface load (kind 1) is never overwritten by an element load; Delete clears it.
TEST_F(ElementLoads, OtherKindsKeepTheirIndex) {
  elemloadtab.count = 1;
  elemloadtab.records[1][0] = 4;
  elemloadtab.records[1][11] = 1;
  elemloadtab.records[1][12] = 1;
  elemloadtab.forcelists[1] = {NodeForce{101.0f, {1, 0, 0}}};
  ElemLoadEntry e = entry(1, 1, "1");
  EXPECT_EQ(storeelemload(e, true), ElemLoadStatus::otherkind);
  EXPECT_EQ(elemloadtab.records[1][11], 1);
  EXPECT_EQ(deleteelemloads(1, 0), 1);
  EXPECT_EQ(elemloadtab.count, 0);
  EXPECT_TRUE(elemloadtab.forcelists[1].empty());
  EXPECT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
}

TEST_F(ElementLoads, SelectionServices) {
  ElemLoadEntry e = entry(1, 1, "1");
  selectelements({1, 3});
  ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  selectelements({2});
  EXPECT_EQ(selectrecordelements(1, 1), 2);
  EXPECT_EQ(festruct.elemselect[1], 1);
  EXPECT_EQ(festruct.elemselect[2], 0);
  // Elements all of whose corners are listed: the first quad of the strip (nodes 1, 2, 6, 5).
  const int32_t nodes[] = {101, 102, 105, 106, 107, 999};
  EXPECT_EQ(elementsonnodes(nodes, 6), (std::vector<int32_t>{11}));
  const int32_t both[] = {101, 102, 103, 105, 106, 107};
  EXPECT_EQ(elementsonnodes(both, 6), (std::vector<int32_t>{11, 12}));
}

TEST_F(ElementLoads, RecordNumbersAtTheElements) {
  selectelements({1, 2});
  ElemLoadEntry a = entry(1, 1, "1");
  storeelemload(a, false);
  selectelements({2, 3});
  ElemLoadEntry b = entry(2, 1, "1");
  b.loadset = 2;
  storeelemload(b, false);
  // A node-form record labels the elements spanned by its nodes.
  selectnodes({1, 2, 5, 6});
  ElemLoadEntry c = entry(3, 1, "1");
  c.loadset = 3;
  c.selectmode = 1;
  storeelemload(c, false);
  selectelements({1, 2, 3});
  EXPECT_EQ(recordidlabels(2, 0, ""), (std::vector<int32_t>{0, 3, 2, 2}));
  EXPECT_EQ(recordidlabels(2, 1, ""), (std::vector<int32_t>{0, 1, 1, 0}));
  EXPECT_EQ(recordidlabels(2, 0, "1 2"), (std::vector<int32_t>{0, 1, 2, 2}));
  selectelements({1, 3});
  EXPECT_EQ(recordidlabels(2, 0, "1"), (std::vector<int32_t>{0, 1, 0, 0}));
  // Cross sections: by property ID, or by type ID below / from 1000.
  createsectionvalues(10);
  CrossSectionTable& t = crosssectiontab;
  t.count = 3;
  t.records[1] = {7, 1, 500, 0, 4, 4, 1, 0, 0, 0};
  t.elemlists[1] = {11};
  t.records[2] = {0, 1, 500, 0, 4, 4, 1, 0, 0, 0};  // free: never labelled
  t.elemlists[2] = {13};
  t.records[3] = {9, 1, 2000, 0, 4, 4, 1, 0, 0, 0};
  t.elemlists[3] = {13};
  EXPECT_EQ(recordidlabels(3, 0, ""), (std::vector<int32_t>{0, 7, 0, 9}));
  EXPECT_EQ(recordidlabels(7, 0, ""), (std::vector<int32_t>{0, 500, 0, 0}));
  EXPECT_EQ(recordidlabels(8, 0, "8 9"), (std::vector<int32_t>{0, 0, 0, 2000}));
}

// Two pressure records on one quadrilateral draw one face and count it as loaded twice.
TEST_F(ElementLoads, PressureFacesOnQuadrilaterals) {
  for (int32_t k = 1; k <= 2; ++k) {
    selectelements({1});
    ElemLoadEntry e = entry(k, 1, "1");
    e.elemloadtype = 12;
    ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  }
  selectelements({1, 2, 3});
  PressureFaces p = pressurefaces(0, "");
  ASSERT_EQ(p.faces.size(), 1u);
  EXPECT_EQ(p.faces[0], (std::array<int32_t, 4>{1, 2, 6, 5}));
  EXPECT_EQ(p.multiple, 1);
  EXPECT_EQ(pressurefaces(0, "2").multiple, 0);
  // An unselected element draws nothing; type 11 loads no quadrilateral.
  selectelements({2});
  EXPECT_TRUE(pressurefaces(0, "").faces.empty());
  elemloadtab.records[1][15] = elemloadtab.records[2][15] = 11;
  selectelements({1});
  EXPECT_TRUE(pressurefaces(0, "").faces.empty());
}

// A hexahedron gets the faces whose nodes a node-form record lists; a beam under a line
// load the part of its length the load covers.
TEST_F(ElementLoads, PressureFacesOfSolidsAndBeams) {
  createstruct(4, 12, 12, 2);
  StructureContainer& s = festruct;
  const float cube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int32_t k = 0; k < 8; ++k) addnode(s, 201 + k, cube[k][0], cube[k][1], cube[k][2]);
  addnode(s, 301, 0, 0, 2);
  addrow(s, 1, 80, {1, 2, 3, 4, 5, 6, 7, 8});
  addrow(s, 2, 21, {5, 9});
  s.elemselect.assign(5, 1);
  s.nodeselect.assign(13, 0);
  plotallelements(2);
  createelemloads(10);
  selectnodes({5, 6, 7, 8, 9});
  ElemLoadEntry e = entry(1, 1, "1");
  e.selectmode = 1;
  e.elemloadtype = 12;
  ASSERT_EQ(storeelemload(e, false), ElemLoadStatus::stored);
  s.elemselect.assign(5, 1);
  PressureFaces p = pressurefaces(0, "");
  ASSERT_EQ(p.faces.size(), 1u);
  EXPECT_EQ(p.faces[0], (std::array<int32_t, 4>{5, 6, 7, 8}));
  // The beam: a line load (type 11) from a quarter to three quarters of its length 1.
  ElemLoadEntry b = entry(2, 1, "0 0 0 0.25 0 0.75");
  b.elemloadtype = 11;
  s.elemselect.assign(5, 0);
  s.elemselect[2] = 1;
  ASSERT_EQ(storeelemload(b, false), ElemLoadStatus::stored);
  s.elemselect.assign(5, 1);
  p = pressurefaces(0, "2");
  ASSERT_EQ(p.faces.size(), 1u);
  EXPECT_EQ(p.faces[0], (std::array<int32_t, 4>{5, 9, -25, -75}));
  // Scale code 2: the values are fractions already; a start at 0 becomes 1 percent.
  elemloadtab.values[2][2] = 2.0f;
  elemloadtab.values[2][3] = 0.0f;
  elemloadtab.values[2][5] = 0.5f;
  EXPECT_EQ(pressurefaces(0, "2").faces[0], (std::array<int32_t, 4>{5, 9, -1, -50}));
}

}  // namespace
