// The NASTRAN examples of the examples folder replayed headless: the deck of nastran.dem
// holds the plate with its property, material, constraints and force, and reading it back
// gives the plate again; nastrandeck.dem goes from a macro structure to a deck that the
// program's own check accepts and that gmsh (when installed) reads with the same counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/exchange/assigncheck.h"
#include "cpprout/exchange/cmdnastran.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/transfer.h"
#include "cpprout/framework/journal.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

class NastranExample : public AppFixture {
 protected:
  // Plays examples/nastrandeck.dem in the scratch folder; the deck it wrote.
  std::string playdeckexample() {
    const fs::path examples = fs::path(VORNIKA_SOURCE_DIR) / "examples";
    for (const char* f : {"nastrandeck.dem", "strip.mes", "strip.mut"})
      fs::copy_file(examples / f, fs::path(scratch) / f, fs::copy_options::overwrite_existing);
    currentfile.clear();
    play(scratch + "/nastrandeck.dem");
    return readfile(scratch + "/strip_deck.dat");
  }
};

// gmsh's counts of a deck converted to its mesh format 2: nodes and elements; -1 when gmsh
// failed.
std::pair<int, int> gmshcounts(const std::string& deck, const std::string& folder) {
  const std::string bdf = folder + "/gmsh_deck.bdf", msh = folder + "/gmsh_deck.msh";
  fs::copy_file(deck, bdf, fs::copy_options::overwrite_existing);
  const std::string cmd = "gmsh \"" + bdf + "\" -save -format msh2 -o \"" + msh + "\" >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return {-1, -1};
  std::ifstream in(msh);
  std::string line;
  int nodes = -1, elements = -1;
  while (std::getline(in, line)) {
    if (line == "$Nodes" && std::getline(in, line)) nodes = std::stoi(line);
    if (line == "$Elements" && std::getline(in, line)) elements = std::stoi(line);
  }
  return {nodes, elements};
}

}  // namespace

// The road from a macro structure to a deck: subdivided, mechanical type, material,
// property, constraints and forces, saved, checked and written. The check in memory says
// "No error", the same check of the saved files finds nothing, every element card names the
// PSHELL's property ID, and the deck reads back to the same structure.
TEST_F(NastranExample, FromAMacroStructureToADeckThatTheCheckAccepts) {
  const std::string deck = playdeckexample();
  ASSERT_FALSE(deck.empty());
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(countmessages("No error"), 1);
  for (const char* fault : {"wrong mechanical type id", "without a correct property id",
                            "without a correct cross-section", "No material data"})
    EXPECT_EQ(countmessages(fault), 0) << fault;
  const int32_t nodes = festruct.nodecount, elements = festruct.elemcount;
  ASSERT_EQ(elements, 30);
  ASSERT_EQ(nodes, 44);
  EXPECT_EQ(countof(deck, "\nGRID, "), nodes);
  const std::regex quad(R"(\nCQUAD4, \d+, 1, \d+, \d+, \d+, \d+(?=\n))");
  EXPECT_EQ(std::distance(std::sregex_iterator(deck.begin(), deck.end(), quad), std::sregex_iterator()), elements);
  EXPECT_NE(deck.find("\nPSHELL, 1, 1,0.100000, 1, , 1\n"), std::string::npos) << deck;
  EXPECT_NE(deck.find("\nMAT1, 1,210000.0,80000.00,0.300000,7.8500-9\n"), std::string::npos) << deck;
  EXPECT_EQ(countof(deck, ", 0, 123456\n"), 4);  // the clamped edge
  EXPECT_EQ(countof(deck, "\nFORCE, 1, "), 4);
  EXPECT_NE(deck.find("\nSUBCASE 1\nSUBTITLE = Load case  1\nLOAD=1\n"), std::string::npos);
  EXPECT_EQ(deck.substr(deck.size() - 9), "$\nENDDATA");

  // The check of what was written: the record of the saved project files.
  TransferRecord rec;
  ASSERT_TRUE(projecttransferrecord(rec, 0));
  EXPECT_EQ(checkrecordassignments(rec), 0);
  freetransferrecord(rec);

  play(writedemo("back.dem", "#demovers 60\n#changestruct _1 2 \n#nastran $r _2 ./strip_deck.dat \n"));
  EXPECT_EQ(festruct.elemcount, elements);
  EXPECT_EQ(festruct.nodecount, nodes);
}

// gmsh reads the deck with the same numbers of nodes and elements.
TEST_F(NastranExample, GmshReadsTheDeckWithTheSameCounts) {
  if (std::system("command -v gmsh >/dev/null 2>&1") != 0) GTEST_SKIP() << "gmsh is not installed";
  const std::string deck = playdeckexample();
  ASSERT_FALSE(deck.empty());
  const auto [nodes, elements] = gmshcounts(scratch + "/strip_deck.dat", scratch);
  EXPECT_EQ(nodes, festruct.nodecount);
  EXPECT_EQ(elements, festruct.elemcount);
}

TEST_F(NastranExample, WritesTheDeckAndReadsItBack) {
  const fs::path examples = fs::path(VORNIKA_SOURCE_DIR) / "examples";
  for (const char* f : {"nastran.dem", "nastranplate.fes", "nastranplate.lqd"})
    fs::copy_file(examples / f, fs::path(scratch) / f, fs::copy_options::overwrite_existing);
  currentfile.clear();
  play(scratch + "/nastran.dem");
  const std::string deck = readfile(scratch + "/nastranplate.dat");
  ASSERT_FALSE(deck.empty());
  EXPECT_EQ(countof(deck, "\nGRID, "), 9);
  EXPECT_EQ(countof(deck, "\nCQUAD4, "), 4);
  EXPECT_NE(deck.find("\nCQUAD4, 1, 5, 1, 2, 5, 4\n"), std::string::npos);
  EXPECT_NE(deck.find("\nSPC1, 100, 123,1,4,7\n"), std::string::npos);
  EXPECT_NE(deck.find("\nFORCE, 1, 9, 0,1.000000, , ,-100.000\n"), std::string::npos);
  EXPECT_NE(deck.find("\nPSHELL, 5, 1,2.000000, 1, , 1\n"), std::string::npos);
  EXPECT_NE(deck.find("\nMAT1, 1,210000.0, ,0.300000\n"), std::string::npos);
  EXPECT_EQ(deck.substr(deck.size() - 9), "$\nENDDATA");
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.nodecount, 9);
  EXPECT_EQ(runfailures(), 0);
}

namespace {

// The data fields of the free-field cards whose name is card (the name and its comma
// dropped, each field trimmed); a continuation line ("     ,") adds its fields to the card.
std::vector<std::vector<std::string>> cardsof(const std::string& deck, const std::string& card) {
  std::vector<std::vector<std::string>> cards;
  std::istringstream in(deck);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    const bool continued = line.rfind("     ,", 0) == 0;
    if (!continued) inside = line.rfind(card + ",", 0) == 0;
    if (!inside) continue;
    if (!continued) cards.emplace_back();
    std::istringstream fields(line.substr(line.find(',') + 1));
    for (std::string f; std::getline(fields, f, ',');) {
      f.erase(0, f.find_first_not_of(' '));
      f.erase(f.find_last_not_of(' ') + 1);
      cards.back().push_back(f);
    }
  }
  return cards;
}

}  // namespace

// The program's own deck of plain hexahedra and wedges, with constrained grid points, read
// back: every element comes back, none is said to have blank mid-side nodes, and the
// constraints of the GRID cards (PS), which the reading leaves out, are counted as the deck
// holds them.
TEST_F(NastranExample, OwnDeckOfSolidsReadsBackAsWritten) {
  // Two hexahedra and two wedges side by side: columns x = 0..3, y = 0..1, z = 0..1.
  freestruct(2);
  createstruct(10, 12, 20, 2);
  StructureContainer& s = festruct;
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) demonode(s, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  const auto at = [](int x, int y, int z) { return 1 + x + 4 * y + 8 * z; };
  for (int x = 0; x < 2; ++x)
    demoelement(s, 80, 1, {at(x, 0, 0), at(x + 1, 0, 0), at(x + 1, 1, 0), at(x, 1, 0), at(x, 0, 1), at(x + 1, 0, 1),
                           at(x + 1, 1, 1), at(x, 1, 1)});
  demoelement(s, 60, 1, {at(2, 0, 0), at(3, 0, 0), at(3, 1, 0), at(2, 0, 1), at(3, 0, 1), at(3, 1, 1)});
  demoelement(s, 60, 1, {at(2, 0, 0), at(3, 1, 0), at(2, 1, 0), at(2, 0, 1), at(3, 1, 1), at(2, 1, 1)});
  ASSERT_EQ(writestructfile(2, (scratch + "/solids").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  currentfile.clear();
  play(writedemo("solids.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./solids \n"
                               "#kwahldlg $w _1 1 5 9 13 \n"
                               "#restrictions $s _1 6 2 1 0 0 0 0 0 0 0.300000 _2 G _3 123456 \n"
                               "#nastran _1 0 0 0 _2 ./solids.dat \n#nastran $r _2 ./solids.dat \n"));
  const std::string deck = readfile(scratch + "/solids.dat");
  const auto hexa = cardsof(deck, "CHEXA"), penta = cardsof(deck, "CPENTA"), grids = cardsof(deck, "GRID");
  ASSERT_EQ(hexa.size(), 2u) << deck;
  ASSERT_EQ(penta.size(), 2u) << deck;
  // The cards as the deck writes them: ID, PID, then the corners alone.
  for (const auto& c : hexa) EXPECT_EQ(c.size(), 2u + 8u) << deck;
  for (const auto& c : penta) EXPECT_EQ(c.size(), 2u + 6u) << deck;
  size_t constrained = 0;
  for (const auto& g : grids) constrained += g.size() > 6 && !g[6].empty() ? 1 : 0;
  ASSERT_GT(constrained, 0u) << deck;
  EXPECT_EQ(festruct.elemcount, static_cast<int32_t>(hexa.size() + penta.size()));
  EXPECT_EQ(festruct.nodecount, static_cast<int32_t>(grids.size()));
  EXPECT_EQ(countmessages("blank mid-side"), 0);
  EXPECT_EQ(countmessages(std::to_string(constrained) + " GRID cards hold constraints (PS) that are not read"), 1);
  EXPECT_EQ(runfailures(), 0);
}

// The program's own PATRAN file with a force read back: the nodes and elements come back,
// the load packets are passed over with a hint, and the write names the file it made as a
// PATRAN file.
TEST_F(NastranExample, OwnPatranFileWithForcesReadsBack) {
  const fs::path examples = fs::path(VORNIKA_SOURCE_DIR) / "examples";
  for (const char* f : {"nastranplate.fes", "nastranplate.lqd"})
    fs::copy_file(examples / f, fs::path(scratch) / f, fs::copy_options::overwrite_existing);
  currentfile.clear();
  play(writedemo("patran.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./nastranplate \n"
                               "#patran _1 0 0 0 _2 ./plate.pat \n#patran $r _2 ./plate.pat \n"));
  const std::string text = readfile(scratch + "/plate.pat");
  // Packet headers: the type in columns 1-2, the data lines they announce (columns 19-26).
  std::map<int, int> packets;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    ++packets[std::stoi(line.substr(0, 2))];
    for (int k = std::stoi(line.substr(18, 8)); k > 0; --k) std::getline(in, line);
  }
  ASSERT_GT(packets[7], 0) << text;
  EXPECT_EQ(festruct.elemcount, packets[2]);
  EXPECT_EQ(festruct.nodecount, packets[1]);
  EXPECT_EQ(countmessages("PATRAN file has been created"), 1);
  EXPECT_EQ(countmessages("NASTRAN file has been created"), 0);
  EXPECT_EQ(countmessages(std::to_string(packets[7]) + " packets of type 7 (node loads) are not read"), 1);
  EXPECT_EQ(runfailures(), 0);
}
