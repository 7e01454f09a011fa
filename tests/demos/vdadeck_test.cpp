// A deck of the VDAFS sheet's mesh (data/vdafs/fc268_deck: a public sample surface meshed on
// the sheet, saved and written as NASTRAN, replayed headless as it came). The sheet gives
// its elements their SURF's place in the store as mechanical type, which names no NASTRAN
// card: the deck is refused with the count and the kinds of the elements, and nothing is
// written; once the elements get a mechanical type of a card, the deck holds every one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const char* const kRecorded = "fc268_deck.dem";

// The element cards a NASTRAN deck may hold.
const std::set<std::string> kElementCards = {
    "CTRIA3", "CQUAD4", "CTRIA6", "CQUAD8", "CTRIAR", "CQUADR", "CQUAD",  "CTRIAX", "CQUADX", "CTRIAX6",
    "CSHEAR", "CTETRA", "CPENTA", "CHEXA",  "CBAR",   "CBEAM",  "CROD",   "CONROD", "CTUBE",  "CVISC",
    "CELAS1", "CELAS2", "CDAMP1", "CDAMP2", "CGAP",   "RBAR",   "CONM1",  "CONM2"};

// The bulk cards of a free-field deck by name, each with the IDs of its first field; the
// continuation lines (an empty first field) and comments are passed by.
std::map<std::string, std::multiset<long>> bulkcards(const std::string& text) {
  std::map<std::string, std::multiset<long>> cards;
  const size_t bulk = text.find("BEGIN BULK");
  std::istringstream lines(bulk == std::string::npos ? text : text.substr(bulk));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '$' || line[0] == ' ' || line[0] == ',') continue;
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    const std::string name = line.substr(0, comma);
    cards[name].insert(std::strtol(line.c_str() + comma + 1, nullptr, 10));
  }
  return cards;
}

class VdafsDeck : public AppFixture {
 protected:
  // The case's files in the scratch folder and demo (the recorded session with the lines
  // given replaced) played there headless: its exit status; standard error in err.
  int run(const std::vector<std::pair<std::string, std::string>>& replaced = {}) {
    const fs::path from = fs::path(VORNIKA_TEST_DATA) / "vdafs" / "fc268_deck";
    fs::copy_file(from / "FC268.vda", fs::path(scratch) / "FC268.vda", fs::copy_options::overwrite_existing);
    std::string demo = readfile(from / kRecorded);
    for (const auto& [line, with] : replaced) {
      const size_t at = demo.find(line);
      EXPECT_NE(at, std::string::npos) << line;
      if (at != std::string::npos) demo.replace(at, line.size(), with);
    }
    writedemo(kRecorded, demo);
    for (const char* old : {"fc268.dat", "fc268.fes", "fc268.lqd"}) fs::remove(fs::path(scratch) / old);
    const int status = playheadless(scratch, kRecorded);
    err = readfile(fs::path(scratch) / "err.txt");
    return status;
  }
  // The FE structure the session saved before writing, read back.
  bool readsaved() {
    freestruct(2);
    return readstructfile(2, (fs::path(scratch) / "fc268.fes").c_str(), 0, 0, 0, 0) == FileResult::ok;
  }
  std::string err;
};

const char* const kWriteChecked = "#nastran _1 0 0 0 0 1 _2 ./fc268.dat";
const char* const kFeCurrent = "#changestruct _1 2 \n";

// As recorded ("Check assignments" on) and without the check: the run fails, says how many
// elements and of which kinds (element type and mechanical type, read from the saved
// structure), names the dialog that assigns mechanical types, and writes no deck.
TEST_F(VdafsDeck, DeckWithoutCardsForItsElementsIsRefused) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> replaced;
    const char* headline;  // # stands for the element count
  } cases[] = {
      {"as recorded", {}, "*** NASTRAN file not written: \"Check assignments\" found wrong assignments:\n  # elements with"},
      {"unchecked", {{kWriteChecked, "#nastran _1 0 0 0 0 0 _2 ./fc268.dat"}},
       "*** NASTRAN file not written: # of its # elements would be left out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.replaced), 1) << err;
    EXPECT_FALSE(fs::exists(fs::path(scratch) / "fc268.dat"));
    ASSERT_TRUE(readsaved());
    const StructureContainer& s = festruct;
    ASSERT_GT(s.elemcount, 0);
    std::string headline = c.headline;
    for (size_t at = headline.find('#'); at != std::string::npos; at = headline.find('#'))
      headline.replace(at, 1, std::to_string(s.elemcount));
    EXPECT_NE(err.find(headline), std::string::npos) << err;
    std::map<std::pair<int32_t, int32_t>, int32_t> kinds;
    for (int32_t e = 1; e <= s.elemcount; ++e) ++kinds[{s.row(e)[1], s.row(e)[2]}];
    for (const auto& [kind, count] : kinds) {
      const std::string said = std::to_string(count) + " elements of type " + std::to_string(kind.first) +
                               " with mechanical type ID " + std::to_string(kind.second);
      EXPECT_NE(err.find(said), std::string::npos) << said << "\n" << err;
    }
    EXPECT_NE(err.find("\"General\" > \"Assign IDs\""), std::string::npos) << err;
    EXPECT_EQ(err.find("has been created"), std::string::npos) << err;
  }
}

// The same session with the elements given mechanical type 21 ("General" > "Assign IDs"),
// a material and a PSHELL, saved: the checked deck holds one card per element of the saved
// structure, with its ID, and a GRID per node.
TEST_F(VdafsDeck, AssignedMechanicalTypeWritesEveryElement) {
  EXPECT_EQ(run({{kFeCurrent, std::string(kFeCurrent) + "#ewahldlg $a \n#assignids _1 0 0 1 21 0 0 0 0 1 0 \n"
                                                        "#defmaterial $s _1 1 1 _2 210000,80000,0.3,7.85e-9 \n"
                                                        "#ewahldlg $a \n#properties _1 1 1021 1 1 _2 0.1 \n"},
                 {kWriteChecked, "#savestruct _1 4 _2 0 _3 ./fc268 \n" + std::string(kWriteChecked)}}),
            0)
      << err;
  EXPECT_EQ(err, "");
  ASSERT_TRUE(readsaved());
  const StructureContainer& s = festruct;
  const std::map<std::string, std::multiset<long>> cards = bulkcards(readfile(fs::path(scratch) / "fc268.dat"));
  std::multiset<long> written, saved;
  for (const auto& [name, ids] : cards)
    if (kElementCards.count(name)) written.insert(ids.begin(), ids.end());
  for (int32_t e = 1; e <= s.elemcount; ++e) saved.insert(s.row(e)[0]);
  EXPECT_EQ(written, saved);
  ASSERT_TRUE(cards.count("GRID"));
  EXPECT_EQ(cards.at("GRID").size(), static_cast<size_t>(s.nodecount));
  EXPECT_EQ(cards.count("PSHELL"), 1u);
}

}  // namespace
