// One rule for what is a failure: every message text is classed once in the string table
// (failure, hint or plain), and a headless run says so alike whichever helper shows it: a
// failure on standard error with exit status 1, a hint on standard error with status 0, a
// plain message on neither. The walk below runs the demo lines that give each message and
// judges the run by the class the table gives the message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/stringtable.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// A message, the demo lines that give it, and the words of it that standard error shows.
struct Given {
  const char* what;
  int32_t id;
  MessageClass kind;  // the class the walk expects the table to give it
  std::string lines;
  const char* said;   // on standard error (a part of the text without its conversions)
};

// The two polygons side by side, the second of which the mesher cannot divide.
const std::string kTwoPolygons =
    "#changestruct _1 1 \n#defnode $e _1 1 0 0 _2 0,0,0 \n#defnode $e _1 1 1 0 _2 20,0,0 \n"
    "#defnode $e _1 1 2 0 _2 20,20,0 \n#defnode $e _1 1 3 0 _2 0,20,0 \n#defnode $e _1 1 4 0 _2 40,0,0 \n"
    "#defnode $e _1 1 5 0 _2 40,20,0 \n#defnode $e _1 1 6 0 _2 21,20,0 \n#defnode $e _1 1 7 0 _2 0,10,0 \n"
    "#defelem _1 1 400 1 1 _2 1,2,3,4,8,1 \n#defelem _1 2 400 1 1 _2 2,5,6,7,3,2 \n#ewahldlg $t 1 \n"
    "#deleteelem _1 0 0 \n#ewahldlg $a \n#division 321 _1 2 0 2 5.000000 \n#ewahldlg $a \n"
    "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n";

const Given kGiven[] = {
    {"a file that is not there", 63239, MessageClass::failure, "#loadstruct _1 2 _2 0 0 _3 ./missing \n",
     "can not be opened"},
    {"a structure with no element saved", 63305, MessageClass::failure,
     "#changestruct _1 2 \n#savestruct _1 2 _2 1 _3 ./empty \n", "There are no elements stored"},
    {"a macro element not divided", 66101, MessageClass::failure, kTwoPolygons,
     "*** Macro element 2 was not divided: its longest boundary segment is 5.0 times its shortest"},
    // Shown by its id (msgidf), not by a helper that names the class: the table decides.
    {"a node in a coordinate system that is not defined", 63312, MessageClass::failure,
     "#changestruct _1 2 \n#defnode $e _1 1 0 7 _2 1,2,3 \n", "Coordinate system 7 is not defined"},
    {"a value no field takes", 65906, MessageClass::failure,
     "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n#postscript _1 1 _2 1 9 1 _3 ./page.ps \n",
     "9 is none of the values its field takes"},
    {"a shift of no node", 66131, MessageClass::hint,
     "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n#smooth _1 4 0 0.000000 _2 5 _3 0 \n",
     "Number of selected nodes is 0: no node is moved"},
    {"a structure read", 0, MessageClass::plain, "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n", ""},
};

void PrintTo(const Given& g, std::ostream* os) { *os << g.what; }

class MessageClasses : public AppFixture, public ::testing::WithParamInterface<Given> {};

TEST_P(MessageClasses, AHeadlessRunSaysEachMessageAsItsClassSays) {
  const Given& g = GetParam();
  if (g.id != 0) {
    ASSERT_EQ(stringtableclass(g.id), g.kind) << "the table classes message " << g.id << " otherwise";
  }
  fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes", scratch + "/plate.fes");
  writedemo("given.dem", "#demovers 60\n" + g.lines);
  const int status = playheadless(scratch, "given.dem");
  const std::string err = readfile(scratch + "/err.txt");
  EXPECT_EQ(status, g.kind == MessageClass::failure ? 1 : 0) << err;
  if (g.kind == MessageClass::plain) EXPECT_EQ(err, "");
  else EXPECT_NE(err.find(g.said), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Given, MessageClasses, ::testing::ValuesIn(kGiven));

}  // namespace
