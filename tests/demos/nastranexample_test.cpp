// The NASTRAN example of the examples folder replayed headless: the deck it writes holds
// the plate with its property, material, constraints and force, and reading it back gives
// the plate again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cpprout/exchange/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"

namespace fs = std::filesystem;

namespace {

class NastranExample : public AppFixture {};


}  // namespace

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
