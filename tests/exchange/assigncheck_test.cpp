// The NASTRAN assignment check: mechanical types, properties, cross sections, materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cpprout/exchange/assigncheck.h"
#include "cpprout/framework/messages.h"
#include "exchange/exchangefixture.h"

namespace {

class AssignCheckTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    createstruct(20, 8, 20, 2);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  static std::vector<int32_t> set(int n) {
    const std::vector<int32_t>& s = festruct.elemsets[n - 1];
    std::vector<int32_t> ids;
    for (int32_t v : s) {
      if (v == 0) break;
      ids.push_back(v);
    }
    return ids;
  }
};

TEST_F(AssignCheckTest, ElementCases) {
  struct Case {
    const char* what;
    CheckElement e;
    int32_t result;
    std::vector<int> sets;  // the selection sets that list the element
  } cases[] = {
      {"quad shell with PSHELL", {1, 40, 21, 1021, 0}, 0, {}},
      // A marked or missing mechanical type requires the first row's property (1011).
      {"quad without mechanical type", {2, 40, 0, 1021, 0}, 2, {1, 2}},
      {"CBEAM with a normalised PBEAM", {3, 20, 120, 1120, 120}, 0, {}},
      {"CBEAM without cross section", {4, 20, 120, 1120, 0}, 1, {3}},
      {"solid with PLSOLID", {5, 80, 60, 1060, 0}, 0, {}},
      {"solid with the shell property", {6, 80, 60, 1021, 0}, 1, {2}},
      {"shell type on a hexahedron", {7, 80, 21, 1021, 0}, 2, {1, 2}},
      {"bar type on a point", {8, 1, 110, 1110, 110}, 2, {1, 2}},
      {"CONM2 needs its section", {9, 1, 202, 0, 0}, 1, {3}},
      {"CROD needs no section", {10, 20, 102, 1102, 0}, 0, {}},
      {"PBAR range", {11, 20, 112, 1110, 112}, 0, {}},
      {"CTRIAX6 needs its section", {12, 30, 15, 1011, 0}, 1, {3}},
  };
  for (const Case& c : cases) {
    for (auto& s : festruct.elemsets) s.clear();
    resetmessages();
    std::vector<CheckElement> elems{c.e};
    EXPECT_EQ(checkassignments(elems, {}, {}), c.result) << c.what;
    for (int n = 1; n <= 3; ++n) {
      const bool listed = std::find(c.sets.begin(), c.sets.end(), n) != c.sets.end();
      EXPECT_EQ(set(n), listed ? std::vector<int32_t>{c.e.id} : std::vector<int32_t>{}) << c.what << " set " << n;
    }
    EXPECT_EQ(messagewindowtext().find("No error") != std::string::npos, c.result == 0) << c.what;
  }
}

TEST_F(AssignCheckTest, MissingMaterialsListedTenPerLine) {
  std::vector<CheckProperty> props;
  for (int32_t k = 0; k < 13; ++k) props.push_back({k + 1, 100 + k, 1021, 1});
  props.push_back({20, 0, 1021, 1});    // material 0 is not defined either
  props.push_back({21, 100, 1021, 1});  // listed once
  props.push_back({22, 7, 1021, 1});    // defined
  std::vector<CheckElement> none;
  EXPECT_EQ(checkassignments(none, props, {7}), 1);
  const std::string& text = messagewindowtext();
  EXPECT_NE(text.find(" No material data is defined for following material ids: \r\n"
                      "  100  101  102  103  104  105  106  107  108  109\r\n  110  111  112  0"),
            std::string::npos)
      << text;
}

TEST_F(AssignCheckTest, RecordAndMemoryVariantsAgree) {
  buildstructure();
  currentstruct = &festruct;
  savestructure();
  addsection(5, 1, 1021, {11, 12, 13, 14}, {2.0f});
  addsection(6, 1, 1023, {11}, {});  // a second shell property for element 11: conflict
  addsection(2, 1, 1011, {15}, {});
  addsection(4, 1, 1060, {16, 17}, {});
  addsection(3, 1, 111, {18}, {});
  addsection(7, 1, 1111, {18}, {});
  addmaterial(1, 1, {2.1e5, 0, 0.3});
  saveloads();
  nastranmode = 1;
  TransferRecord rec;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  // The record: element 11's later property overwrote the first; the point mass 19 lacks
  // its section; hexahedra carry mech 60 with PLSOLID; type 41 is not in the record.
  EXPECT_EQ(checkrecordassignments(rec), 1);
  EXPECT_EQ(set(3), (std::vector<int32_t>{19}));
  EXPECT_TRUE(set(1).empty());

  // Memory: the second listing of element 11 is removed; the type-41 row with mech 21 is
  // wrong; 19 lacks its section.
  for (auto& s : festruct.elemsets) s.clear();
  resetmessages();
  EXPECT_EQ(checkstructassignments(), 3);
  EXPECT_EQ(crosssectiontab.elemlists[2], (std::vector<int32_t>{0}));
  EXPECT_NE(messagewindowtext().find(" 1 elements have different property ids assigned to"),
            std::string::npos);
  EXPECT_EQ(set(1), (std::vector<int32_t>{20}));
  EXPECT_EQ(set(2), (std::vector<int32_t>{20}));
  EXPECT_EQ(set(3), (std::vector<int32_t>{19}));
}

}  // namespace
