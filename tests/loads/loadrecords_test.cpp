// Node-load and restriction records as the two commands store, replace, delete and show
// them: refusals in their order, the index rules (count + 1 at most; below 1 the first free
// record), growth, node systems, the flag digits and the texts of "Show values".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/framework/numberscan.h"
#include "cpprout/loads/loadrecords.h"
#include "loadsfixture.h"

namespace {

class LoadRecords : public LoadsTest {
 protected:
  void SetUp() override {
    LoadsTest::SetUp();
    createnodeloads(10);
    createrestrictions(10);
  }
  static NodeLoadEntry entry(int32_t index, int32_t loadset, std::vector<float> values, float scale = 1.0f) {
    NodeLoadEntry e;
    e.index = index;
    e.loadset = loadset;
    for (size_t k = 0; k < values.size(); ++k) e.values[k] = values[k];
    e.valuecount = static_cast<int32_t>(values.size());
    e.scale = scale;
    return e;
  }
};

TEST_F(LoadRecords, NodeLoadIsStoredWithItsScaleAndNodes) {
  NodeLoadEntry e = entry(1, 3, {1, 0, -2}, 2.0f);
  e.type = 7;
  ASSERT_EQ(storenodeload(e, {101, 102, 103, 104}, false), NodeLoadStatus::stored);
  EXPECT_EQ(nodeloadtab.count, 1);
  const NodeLoad& r = nodeloadtab.records[1];
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(r[1], 4);
  EXPECT_EQ(r[5], 7);
  EXPECT_EQ((std::vector<float>(nodeloadtab.values[1].begin(), nodeloadtab.values[1].begin() + 4)),
            (std::vector<float>{1, 0, -2, 2}));
  EXPECT_EQ(nodeloadtab.nodelists[1], (std::vector<int32_t>{101, 102, 103, 104}));
}

// Each refusal leaves the table as it was; they come in the order of the checks.
TEST_F(LoadRecords, NodeLoadRefusals) {
  struct Case {
    const char* name;
    int32_t loadset;
    int32_t values;
    std::vector<int32_t> nodes;
    int32_t system, increment;
    NodeLoadStatus status;
  };
  const Case cases[] = {
      {"no load set", 0, 3, {101}, 0, 0, NodeLoadStatus::noloadset},
      {"negative load set before the vector", -1, 0, {}, 0, 0, NodeLoadStatus::noloadset},
      {"no vector", 1, 0, {101}, 0, 0, NodeLoadStatus::novector},
      {"no nodes", 1, 1, {}, 0, 0, NodeLoadStatus::nonodes},
      {"missing system", 1, 1, {101}, 5, 0, NodeLoadStatus::undefinedsystems},
      {"missing node systems", 1, 1, {7, 9}, 0, 100, NodeLoadStatus::undefinedsystems},
  };
  definesystem(107);  // 109 is missing
  for (const Case& c : cases) {
    NodeLoadEntry e = entry(1, c.loadset, std::vector<float>(static_cast<size_t>(c.values), 1.0f));
    e.system = c.system;
    e.increment = c.increment;
    EXPECT_EQ(storenodeload(e, c.nodes, false), c.status) << c.name;
    EXPECT_EQ(nodeloadtab.count, 0) << c.name;
  }
  definesystem(109);
  NodeLoadEntry e = entry(1, 1, {1});
  e.increment = 100;
  EXPECT_EQ(storenodeload(e, {7, 9}, false), NodeLoadStatus::stored);
}

// A system number wins over the increment, which is stored as 0.
TEST_F(LoadRecords, SystemBeatsIncrement) {
  definesystem(5);
  NodeLoadEntry e = entry(1, 1, {1});
  e.system = 5;
  e.increment = 100;
  ASSERT_EQ(storenodeload(e, {101}, false), NodeLoadStatus::stored);
  EXPECT_EQ(nodeloadtab.records[1][2], 5);
  EXPECT_EQ(nodeloadtab.records[1][3], 0);
}

TEST_F(LoadRecords, IndexRulesAndReplacement) {
  for (int32_t k = 1; k <= 3; ++k) {
    NodeLoadEntry e = entry(k, k, {1});
    ASSERT_EQ(storenodeload(e, {100 + k}, false), NodeLoadStatus::stored);
  }
  // Index 7 of three records is 4.
  NodeLoadEntry far = entry(7, 9, {1});
  ASSERT_EQ(storenodeload(far, {101}, false), NodeLoadStatus::stored);
  EXPECT_EQ(far.index, 4);
  // An occupied index needs the replacement; without it nothing changes.
  NodeLoadEntry again = entry(2, 8, {5});
  EXPECT_EQ(storenodeload(again, {109}, false), NodeLoadStatus::occupied);
  EXPECT_EQ(nodeloadtab.records[2][0], 2);
  EXPECT_EQ(storenodeload(again, {109, 110}, true), NodeLoadStatus::stored);
  EXPECT_EQ(nodeloadtab.records[2][0], 8);
  EXPECT_EQ(nodeloadtab.nodelists[2], (std::vector<int32_t>{109, 110}));
  // An index below 1 takes the first free record, never slot 0 or below.
  deletenodeloads(3, 0);
  for (int32_t index : {0, -5}) {
    NodeLoadEntry low = entry(index, 6, {1});
    ASSERT_EQ(storenodeload(low, {101}, false), NodeLoadStatus::stored);
    EXPECT_EQ(low.index, index == 0 ? 3 : 5);
  }
  EXPECT_EQ(nodeloadtab.records[0], NodeLoad{});
  EXPECT_EQ(nodeloadtab.count, 5);
}

TEST_F(LoadRecords, FullTableGrowsAndKeepsItsRecords) {
  for (int32_t k = 1; k <= 11; ++k) {
    NodeLoadEntry e = entry(k, k, {static_cast<float>(k)});
    ASSERT_EQ(storenodeload(e, {100 + k, 200 + k}, false), NodeLoadStatus::stored);
  }
  EXPECT_EQ(nodeloadtab.capacity, 20);
  for (int32_t k = 1; k <= 11; ++k) {
    EXPECT_EQ(nodeloadtab.records[k][0], k);
    EXPECT_EQ(nodeloadtab.values[k][0], static_cast<float>(k));
    EXPECT_EQ(nodeloadtab.nodelists[k], (std::vector<int32_t>{100 + k, 200 + k}));
  }
}

TEST_F(LoadRecords, DeleteRanges) {
  struct Case {
    int32_t first, last, count;
    std::vector<int32_t> sets;  // load set IDs of records 1..count afterwards
  };
  const Case cases[] = {
      {3, 5, 2, {1, 2}},
      {2, 3, 5, {1, 0, 0, 4, 5}},
      {4, 0, 5, {1, 2, 3, 0, 5}},
      {0, 1, 5, {0, 2, 3, 4, 5}},  // first below 1 is 1
      {6, 7, 5, {1, 2, 3, 4, 5}},
      {5, 9, 4, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    createnodeloads(10);
    for (int32_t k = 1; k <= 5; ++k) {
      NodeLoadEntry e = entry(k, k, {1});
      storenodeload(e, {101}, false);
    }
    deletenodeloads(c.first, c.last);
    ASSERT_EQ(nodeloadtab.count, c.count) << c.first << ".." << c.last;
    for (int32_t k = 1; k <= c.count; ++k) EXPECT_EQ(nodeloadtab.records[k][0], c.sets[static_cast<size_t>(k - 1)]);
  }
  EXPECT_EQ(firstfreenodeload(), 5);
  EXPECT_EQ(usednodeloads(), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(LoadRecords, ShownForceTexts) {
  struct Case {
    std::vector<float> values;
    const char* text;
  };
  const Case cases[] = {
      {{1.5f, 0, 0}, " 1.5"},
      {{10, 0, 2.25f}, " 10. 0. 2.25"},
      {{0, 0, 0}, " 0."},
      {{0, -0.125f, 0}, " 0. -0.125"},
      {{7.85e-9f, 0, 1.00001f}, " 7.85e-09 0. 1.00001"},  // read back as the same floats
  };
  int32_t k = 0;
  for (const Case& c : cases) {
    NodeLoadEntry e = entry(++k, 1, c.values);
    storenodeload(e, {101}, false);
    EXPECT_EQ(nodeloadforcetext(k), c.text);
    // Applied again, the shown text gives the stored components.
    float back[3] = {};
    const NumberList l = scanfloatlist(nodeloadforcetext(k), back, 3);
    ASSERT_EQ(l.status, NumberScan::ok);
    for (int32_t j = 0; j < l.count; ++j) EXPECT_EQ(back[j], c.values[static_cast<size_t>(j)]) << c.text;
  }
  EXPECT_EQ(nodeloadforcetext(99), "");
}

// Every value a dialog shows back (forces, element loads, cross sections as floats,
// materials as doubles) reads back as the value stored, with the decimals of any list:
// values the shown decimals would round (tiny, fine, large, the ends of the float range)
// included.
TEST(ShownValues, ReadBackAsStored) {
  const double values[] = {7.85e-9, 1.00001, -2.5e-12, 0.1, 1.0 / 3.0, 123456.7, 9999.5, 1e30, -3.4e38,
                           1.17549435e-38, 1.4e-45, 0.0, -0.0, 2.0, 210000.0, 1.000000001};
  for (const double v : values) {
    for (const int32_t extra : {0, 2}) {
      SCOPED_TRACE(std::to_string(v) + " extra " + std::to_string(extra));
      const float f = static_cast<float>(v);
      float fb = 1.0f;
      ASSERT_EQ(scanfloat(shownvalue(f, extra), fb), NumberScan::ok) << shownvalue(f, extra);
      EXPECT_EQ(fb, f) << shownvalue(f, extra);
      double db = 1.0;
      ASSERT_EQ(scandouble(shownvalue(v, extra), db), NumberScan::ok) << shownvalue(v, extra);
      EXPECT_EQ(db, v) << shownvalue(v, extra);
    }
  }
}

// Records 2..4 plotted together: the longest scaled load (|(30, 40, 0)| x 1) gets the
// vector length; a record without nodes does not count.
TEST_F(LoadRecords, RangeFactor) {
  NodeLoadEntry a = entry(1, 1, {1000, 0, 0});
  NodeLoadEntry b = entry(2, 1, {5, 0, 0}, 4.0f);
  NodeLoadEntry c = entry(3, 1, {30, 40, 0});
  NodeLoadEntry d = entry(4, 1, {500, 0, 0});
  for (NodeLoadEntry* e : {&a, &b, &c, &d}) storenodeload(*e, {101}, false);
  nodeloadtab.records[4][1] = 0;
  EXPECT_FLOAT_EQ(nodeloadrangefactor(2, 4, 10.0f), 0.2f);
  nodeloadtab.values[2] = {};
  nodeloadtab.values[3] = {};
  EXPECT_EQ(nodeloadrangefactor(2, 4, 10.0f), 0.0f);
}

TEST_F(LoadRecords, RestrictionFlags) {
  struct Case {
    int32_t flags;
    int32_t result;
  };
  const Case cases[] = {{1236, 0}, {135, 0}, {654321, 0}, {0, 1}, {1223, 2}, {1237, 2}, {-12, 2}, {7, 2}, {1234567, 2}};
  for (const Case& c : cases) EXPECT_EQ(checkrestrictionflags(c.flags), c.result) << c.flags;
}

TEST_F(LoadRecords, RestrictionStore) {
  RestrictionEntry e;
  e.index = 1;
  e.nodetype = 'A';
  e.flags = 135;
  e.nodeclass = 4;
  EXPECT_EQ(storerestriction(e, {}, false), RestrictionStatus::nonodes);
  e.flags = 0;
  EXPECT_EQ(storerestriction(e, {101}, false), RestrictionStatus::noflags);
  e.flags = 1223;
  EXPECT_EQ(storerestriction(e, {101}, false), RestrictionStatus::badflags);
  e.system = 4;
  EXPECT_EQ(storerestriction(e, {101}, false), RestrictionStatus::undefinedsystems);
  EXPECT_EQ(restrictiontab.count, 0);
  e.system = 0;
  e.flags = 135;
  for (int32_t k = 1; k <= 3; ++k) {
    e.index = k;
    ASSERT_EQ(storerestriction(e, {100 + k}, false), RestrictionStatus::stored);
  }
  EXPECT_EQ(restrictiontype(restrictiontab.records[1][1]), 'A');
  EXPECT_EQ(restrictiontab.records[1][2], 4);
  EXPECT_EQ(restrictiontab.records[1][6], 1);
  // Index 2 of three records asks even when the record is empty.
  deleterestrictions(2, 0);
  e.index = 2;
  EXPECT_EQ(storerestriction(e, {105}, false), RestrictionStatus::occupied);
  EXPECT_EQ(storerestriction(e, {105}, true), RestrictionStatus::stored);
  EXPECT_EQ(restrictiontab.nodelists[2], (std::vector<int32_t>{105}));
  // With increment 1000 every node needs the system numbered its ID + 1000.
  e.index = 4;
  e.increment = 1000;
  definesystem(1101);
  EXPECT_EQ(storerestriction(e, {101, 102}, false), RestrictionStatus::undefinedsystems);
  definesystem(1102);
  EXPECT_EQ(storerestriction(e, {101, 102}, false), RestrictionStatus::stored);
  EXPECT_EQ(restrictiontab.records[4][5], 1000);
}

}  // namespace
