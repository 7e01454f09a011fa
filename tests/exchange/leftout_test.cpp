// Files that would leave elements out are not written. A quadrilateral that always gets
// its card and one element of each case, saved, go to a NASTRAN deck and a PATRAN neutral
// file: a written file is judged by the element cards or packets it holds, a refused one by
// the older file of its name, which stays as it was, and by what the refusal names.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/exchange/nastranwrite.h"
#include "cpprout/exchange/patranwrite.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/transfer.h"
#include "cpprout/model/elemtypes.h"
#include "exchange/exchangefixture.h"

namespace {

// The names of the element cards in the bulk data of a free-field deck (the cards that
// start with C, and RBAR and MPC), continuation lines and comments passed by.
std::multiset<std::string> elementcardnames(const std::string& text) {
  std::multiset<std::string> names;
  const size_t bulk = text.find("BEGIN BULK");
  std::istringstream lines(bulk == std::string::npos ? text : text.substr(bulk));
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(','));
    if (name == "CORD2R" || name == "CORD2C" || name == "CORD2S") continue;
    if ((!name.empty() && name[0] == 'C') || name == "RBAR" || name == "MPC") names.insert(name);
  }
  return names;
}

// The IDs of the element packets (type 2) of a neutral file; packets are a header line
// (type, ID, IV, KC in fields of 2 and 8 columns) and KC lines more.
std::vector<int> elementpacketids(const std::string& text) {
  std::vector<std::string> l;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) l.push_back(line);
  std::vector<int> ids;
  for (size_t i = 0; i < l.size() && l[i].size() >= 26;) {
    if (std::stoi(l[i].substr(0, 2)) == 2) ids.push_back(std::stoi(l[i].substr(2, 8)));
    i += 1 + static_cast<size_t>(std::stoi(l[i].substr(18, 8)));
  }
  return ids;
}

using LeftOutTest = ExchangeTest;

// Element shapes with mechanical types that name no card (and beside them some that do),
// an MPC without its cross section, types the files do not carry, and IDs of 0 or below,
// which no file may carry whatever the card.
TEST_F(LeftOutTest, FilesThatWouldLeaveElementsOutAreNotWritten) {
  constexpr int32_t kMpcSection = 3;
  const struct Case {
    const char* name;
    int32_t type, mech;
    bool section = false;   // an MPC cross section for the element
    bool geometry = false;  // geometry only
    const char* card = nullptr;  // the NASTRAN card; none: refused for why
    LeftOutWhy why = LeftOutWhy::nocard;
    int32_t id = 2;  // of the element
  } cases[] = {
      {"quadrilateral, units digit 5 (a SURF's place)", 40, 5},
      {"quadrilateral, units digit 0", 40, 20},
      {"triangle, units digit 6", 30, 26},
      {"8-node quadrilateral, CQUADR takes 4 nodes", 42, 22},
      {"12-node quadrilateral, units digit 1", 43, 21},
      {"triangle, units digit 5: CTRIAX6", 30, 15, false, false, "CTRIAX6"},
      {"line of a shell type", 20, 21},
      {"line type without a card", 20, 107},
      {"line: CROD", 20, 102, false, false, "CROD"},
      {"one-node element of a shell type", 1, 21},
      {"one-node element: CONM2", 1, 202, false, false, "CONM2"},
      {"MPC without cross section", 20, 211, false, false, nullptr, LeftOutWhy::nosection},
      {"MPC with its cross section", 20, 211, true, false, "MPC"},
      {"MPC, geometry only", 20, 211, true, true, nullptr, LeftOutWhy::nosection},
      {"type not carried: 41", 41, 21, false, false, nullptr, LeftOutWhy::notcarried},
      {"line type not carried: 21", 21, 102, false, false, nullptr, LeftOutWhy::notcarried},
      {"quadrilateral of ID 0", 40, 21, false, false, nullptr, LeftOutWhy::noid, 0},
      {"ID -5, its mechanical type naming no card", 40, 5, false, false, nullptr, LeftOutWhy::noid, -5},
      {"CROD of the smallest int32 as ID", 20, 102, false, false, nullptr, LeftOutWhy::noid, INT32_MIN},
  };
  const std::time_t now = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freestruct(2);
    resetloadstate();
    createstruct(4, 20, 20, 2);
    StructureContainer& s = festruct;
    for (int32_t n = 1; n <= 16; ++n) addnode(s, n, static_cast<float>((n - 1) % 4), static_cast<float>((n - 1) / 4), 0);
    int32_t* quad = s.editrow(addrow(s, 1, 40, {1, 2, 6, 5}));
    quad[2] = 21;
    int32_t* row = s.editrow(addrow(s, c.id, c.type, {}));
    row[2] = c.mech;
    for (int32_t k = 0; k < elemtypenodes(c.type); ++k) row[4 + k] = k + 1;
    savestructure();
    std::filesystem::remove(path("model.lqd"));
    if (c.section) {
      addsection(kMpcSection, 1, 211, {2}, {7, 1, 1.0f, 2, -1.0f});
      saveloads();
    }
    for (const bool nastran : {true, false}) {
      SCOPED_TRACE(nastran ? "NASTRAN" : "PATRAN");
      nastranmode = nastran ? 1 : 0;
      TransferRecord rec;
      ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
      const std::string out = path(nastran ? "model.dat" : "model.pat");
      std::ofstream(out) << "older file\n";
      ElementKinds leftout;
      const FileResult result =
          nastran ? writenastran(out.c_str(), rec, path("model.fes").c_str(), c.geometry, 0, 0, &leftout)
                  : writepatran(out, rec, path("model.fes"), c.geometry, 0, &now, &leftout);
      // PATRAN has a packet for every element of a type it carries, whatever its mechanical type.
      const bool uncarried = c.why == LeftOutWhy::notcarried || c.why == LeftOutWhy::noid;
      const bool refused = nastran ? c.card == nullptr : uncarried;
      if (refused) {
        EXPECT_EQ(result, FileResult::refused);
        EXPECT_EQ(readfile(out), "older file\n");
        EXPECT_EQ(leftout.ids, std::vector<int32_t>{c.id});
        ASSERT_EQ(leftout.kinds.size(), 1u);
        EXPECT_EQ(leftout.kinds[0].typecode, c.type);
        EXPECT_EQ(leftout.kinds[0].mech, uncarried ? 0 : c.mech);
        EXPECT_EQ(leftout.kinds[0].count, 1);
        EXPECT_EQ(leftout.kinds[0].why, c.why);
      } else {
        ASSERT_EQ(result, FileResult::ok);
        EXPECT_TRUE(leftout.empty());
        const std::string text = readfile(out);
        if (nastran) EXPECT_EQ(elementcardnames(text), (std::multiset<std::string>{"CQUAD4", c.card})) << text;
        else EXPECT_EQ(elementpacketids(text), (std::vector<int>{1, 2})) << text;
      }
    }
  }
}

}  // namespace
