// The lines of the postprocessing commands read as their writers give them: postdata and
// every page of the scalar-field and vector-field sheets. A line with a number more or less
// in a group, or with a group its action does not hold, is refused as it is read - naming
// the group, or the list's field, and both counts - and changes nothing: not the result
// store, not the fields and their settings, not the sheets' texts and bars. A list typed
// into a page with more numbers than its field takes is refused alike and writes no line.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/state.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"
#include "cpprout/post/vectorfieldcmd.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/linejudge.h"
#include "support/messagecapture.h"
#include "support/modelsnapshot.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

// A list of a field of at most most numbers.
struct ListGroup {
  std::string line;
  int n;
  std::string field;
  int most;
};

// Everything the sheets set besides the model.
struct Sheets {
  ColorBarSettings bar = colorbarsettings;
  LoadCaseLegend legend = loadcaselegend;
  std::vector<float> factors = casefactors;
  int32_t mode = postmode, n2e = nodetoelemmode, e2n = elemtonodemode;
  std::vector<GraphicText> texts{textlist.begin(), textlist.end()};
  bool operator==(const Sheets&) const = default;
};

class PostLines : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* f : {"plate.fes", "plate_temperature.txt", "plate_stress.txt", "plate_displacement.txt"})
      fs::copy_file(kExamples + "/" + f, scratch + "/" + f);
    // Node temperatures (load case 1), element stresses (2), node displacements (3); the
    // sheets prepared once, the vector field made.
    play(writedemo("load.dem",
                   "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                   "#postdata $l _1 0 _2 ./plate_temperature.txt \n#postdata $l _1 0 _2 ./plate_stress.txt \n"
                   "#postdata $l _1 0 _2 ./plate_displacement.txt \n#scalarfield 362 $s 1 _1 0 1 _2  \n"
                   "#vectorfield 375 $n \n#vectorfield 375 $s 3 _1 3 1 _2  \n"));
    ASSERT_EQ(poststore.setcount(), 3);
    ASSERT_EQ(runfailures(), 0);
  }
  void TearDown() override {
    platform::clearqueueddialoganswers();
    AppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  // A replayed line refused changes nothing: not the model, not what the sheets set.
  const LineJudge judge{
      .replay = [this](const std::string& lines) { play(writedemo("line.dem", "#demovers 60\n" + lines)); },
      .unchanged = watchingboth(watchingmodel(), watching([] { return Sheets(); }))};
  // Each group of values with a value more and a value less, each list with a number more,
  // each line with a group no action holds: refused; the lines as written are read.
  void walk(const std::vector<LineGroup>& groups, const std::vector<ListGroup>& lists,
            const std::vector<std::string>& sound) {
    for (const LineGroup& g : groups)
      for (const SpoiledLine& l : spoiledlines(g)) judge(l);
    for (const ListGroup& l : lists) judge(longlist(l.line, l.n, l.field, l.most));
    for (const std::string& line : sound) judge.sound(line, false);
  }
};

TEST_F(PostLines, PostdataLinesTakeTheirCounts) {
  walk({{"#postdata $l _1 0 _2 ./plate_temperature.txt ", 1, "1", "load case ID"},
        {"#postdata $l _1 0 _2 ./plate_temperature.txt ", 2, "1", "a file name", "ms"},
        {"#postdata $b _2 ./plate.pos ", 2, "1", "a file name", "ms"},
        {"#postdata $s _2 ./plate.pos ", 2, "1", "a file name", "ms"},
        {"#postdata $v _1 3 0 0 ", 1, "3", "source ID, new ID, component"}},
       {}, {"#postdata $v _1 3 0 0 ", "#postdata $s _2 ./plate.pos ", "#postdata $l _1 0 _2 ./plate_temperature.txt "});
  // A group an action does not hold.
  judge.refused("#postdata $f _1 0 ", {"group _1 is no group of this line"});
  judge.refused("#postdata $b _1 0 _2 ./plate.pos ", {"group _1 is no group of this line"});
}

TEST_F(PostLines, ScalarSheetLinesTakeTheirCounts) {
  const std::string visualize = "#scalarfield 364 _1 2 0 2 2 0 1 1 _2 30 0 _3 1 _4 1,0.5 _5 1 _6 1 _7 0 0 1 ";
  const std::string values = "#scalarfield 365 $s _1 20 20 10 40 _2 0,10,5 _3  _4  _5 1 0 ";
  const std::string limits = "#scalarfield 365 $s _1 20 20 10 40 _2  _3 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,"
                             "1,1,1,1,1,1,1,1,1,1 _4 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1 _5 2 0 ";
  const std::string palette = "#scalarfield 363 $s _1 0 2 5 1 2 1 _2 2,10,50 _3 20,5 \n _4 Legend ";
  const std::string array = "#scalarfield 369 $p _1 0 1 0 0 0 0 _2  _3  _4 0,1 _5 1,1,0.7 ";
  walk({{visualize, 1, "7", "kind and options"},
        {visualize, 2, "2", "edge angle, factor"},
        {visualize, 7, "3", "int points, no mean value, width"},
        {values, 1, "4", "colours"},
        {values, 5, "2", "mode, zero colour"},
        {"#scalarfield 362 $s 1 _1 0 2 _2  ", 0, "2", "page, how"},
        {"#scalarfield 362 $s 1 _1 0 2 _2  ", 1, "2", "load ID, factor"},
        {"#scalarfield 361 $p _1 0 ", 1, "1", "flag"},
        {"#scalarfield 366 $s _1 1 2 _2 1 5 ", 1, "2", "mode, count"},
        {"#scalarfield 366 $s _1 1 2 _2 1 5 ", 2, "2", "indices"},
        {palette, 1, "6", "colour bar and legend"},
        {palette, 4, "0 or 1", "legend", "ms"},
        {"#scalarfield 368 $a _1 4 _2 100,50 ", 1, "1", "mode"},
        {"#scalarfield 367 $e _1 0 0 ", 1, "2", "gather, spread"},
        {array, 1, "6", "source, kind, m, columns, rows, correct"},
        {"#scalarfield 369 $e _7 0 1 3 ", 7, "3", "source, corners"},
        // The positions of two picked sequences of three nodes each.
        {"#scalarfield 369 $n _1 1 0 2 3 2 0 _8 1 2 3 4 5 6 ", 8, "6", "node positions"}},
       {{visualize, 3, "Sections", 5},
        {visualize, 4, "Columns", 4},
        {visualize, 5, "Planes", kSectionPlanes},
        {visualize, 6, "Beams", 5},
        {values, 2, "Equal values", 3},
        {limits, 3, "Discrete values", kIndividualLimits},
        {limits, 4, "Color indices", kIndividualLimits},
        {palette, 2, "Position x,y,h", 3},
        {palette, 3, "Position (x,y in %)", 2},
        {array, 4, "ZMin ZMax", 2},
        {array, 5, "B L H", 3},
        {"#scalarfield 369 $l _1 3 0 0 0 0 0 _2 1,2 _3 1,2 ", 2, "Load case IDs", 2}},
       {visualize, values, limits, palette, "#scalarfield 362 $s 1 _1 0 2 _2  ", "#scalarfield 361 $p _1 0 ",
        "#scalarfield 366 $s _1 1 2 _2 1 5 ", "#scalarfield 368 $a _1 4 _2 100,50 ", "#scalarfield 368 $f _1 100,50 ",
        "#scalarfield 367 $e _1 0 0 "});
  // The counts an action's other values give: the colours of a definition by its mode (more
  // or fewer refused, as the palette dialog's formulas are), the range of "Range" (fewer
  // numbers do nothing, as they always did).
  judge.refused("#scalarfield 368 $a _1 4 _2 100,50,7 ", {"Postprocessing colors: ixc1, m takes 2 numbers"});
  judge.refused("#scalarfield 368 $a _1 1 _2 100,1,2,3,4 ", {"Index: ixc, r, g, b takes 4 numbers"});
  judge.refused("#scalarfield 368 $a _1 1 _2 100,1,2 ",
                {"Index: ixc, r, g, b takes 4 numbers, but \"100,1,2\" holds 3"});
  judge.refused("#scalarfield 368 $a _1 2 _2 100 ", {"Grey scale: ixc1, m, bmin, bmax takes 2 to 4 numbers"});
  judge.refused("#scalarfield 368 $f _1 100,50,7 ", {"Indices ixc1, m takes 2 numbers, but \"100,50,7\" holds 3"});
  judge.refused("#scalarfield 368 $f _1 100 ", {"Indices ixc1, m takes 2 numbers, but \"100\" holds 1"});
  judge.refused("#scalarfield 362 $s 2 _1 0 2 _2 1,2,3 ", {"Load case range takes at most 2 numbers"});
  // The positions of picked sequences: never left out; m times columns no line can hold.
  judge.refused("#scalarfield 369 $n _1 1 0 2 3 2 0 ", {"group _8 (node positions) is missing"});
  judge.refused("#scalarfield 369 $n _1 1 0 -2 3 2 0 _8 1 ", {"Scalar-field journal line not understood"});
  // Groups an action does not hold.
  judge.refused("#scalarfield 369 $f _1 0 ", {"group _1 is no group of this line"});
  judge.refused("#scalarfield 362 $n _1 0 2 ", {"group _1 is no group of this line"});
  judge.refused("#scalarfield 365 $p _1 20 20 10 40 ", {"group _1 is no group of this line"});
}

TEST_F(PostLines, VectorSheetLinesTakeTheirCounts) {
  const std::string plot = "#vectorfield 371 _1 1 0 2 0 2 0 0 1 0 _2 0 1 0 _3 2,3 _4 ";
  const std::string deform = "#vectorfield 372 _1 1 2 3 1 30 2.5 _2 1,2 _3 0,1 ";
  const std::string vibrate = "#vectorfield 373 $p _1 1 0 12 5 0 1 30 _2 0,0 ";
  const std::string text = "#vectorfield 376 $t _1 1 2 _2 20,5 \n _4 Legend ";
  walk({{plot, 1, "9", "settings"},
        {plot, 2, "3", "mark length, multiplier, lower limit"},
        {deform, 1, "6", "representation, multiplier"},
        {vibrate, 1, "7", "settings"},
        {"#vectorfield 374 $a _1 1 ", 1, "1", "flag"},
        {"#vectorfield 375 $s 3 _1 3 1 _2  ", 0, "2", "page, type"},
        {"#vectorfield 375 $s 3 _1 3 1 _2  ", 1, "2", "load ID, factor"},
        {"#vectorfield 375 $p _1 1 2 ", 1, "2", "superimpose, colour"},
        {text, 1, "2", "active, font"},
        {text, 4, "0 or 1", "legend", "ms"}},
       {{plot, 3, "Color (ixc1,ixc2)", 2},
        {"#vectorfield 371 _1 3 0 2 0 2 0 0 1 0 _2 0 1 0 _3 2,3 _4 0,1 ", 4, "Range", 2},
        {deform, 2, "Color ix1,ix2", 2},
        {deform, 3, "Line type l1,l2", 2},
        {vibrate, 2, "load cases nlf1- nlf2", 2},
        {text, 2, "Position (x,y in %)", 2}},
       {plot, deform, vibrate, "#vectorfield 374 $a _1 1 ", "#vectorfield 375 $s 3 _1 3 1 _2  ", text});
  judge.refused("#vectorfield 375 $s 2 _1 0 1 _2 3,4,5 ", {"Load case range takes at most 2 numbers"});
  judge.refused("#vectorfield 375 $n _1 3 1 ", {"group _1 is no group of this line"});
  judge.refused("#vectorfield 376 $a _1 1 2 ", {"group _1 is no group of this line"});
}

// Lists typed into the pages with one number more than their fields take: refused, naming
// the field and both counts, before anything is applied; the recording holds none of them.
TEST_F(PostLines, TypedListsTakeTheirCounts) {
  runcommand(36, 0, nullptr);
  ASSERT_NE(scalarfieldcmd, nullptr);
  ASSERT_TRUE(scalarfieldcmd->sheet);
  runcommand(kVectorfieldCode, 0, nullptr);
  ASSERT_NE(vectorfieldcmd, nullptr);
  ASSERT_TRUE(vectorfieldcmd->sheet);
  platform::PropertySheet* scalar = scalarfieldcmd->sheet.get();
  platform::PropertySheet* vector = vectorfieldcmd->sheet.get();
  struct Typed {
    platform::PropertySheet* sheet;
    int tab;
    std::vector<std::pair<int32_t, std::string>> texts;  // control, text
    std::vector<int32_t> clicks;
    std::string said;
  };
  // Tabs of the scalar sheet: 0 Visualize, 1 Scalar values, 3 Color def, 5 Palette + text,
  // 6 Load case, 8 ArrayPlot; of the vector sheet 0 Vectorplot, 1 Deformation, 2 Vibration,
  // 4 Load case, 5 Text.
  const Typed cases[] = {
      {scalar, 0, {{1544, "1 2 3 4 5 6"}}, {1140}, "Sections takes at most 5 numbers"},
      {scalar, 0, {{1544, ""}, {1485, "2 0.5 1 1 1"}}, {1140}, "Columns takes at most 4 numbers"},
      {scalar, 0, {{1485, ""}, {1351, "1 0 0 1 4 4"}}, {1140}, "Beams takes at most 5 numbers"},
      {scalar, 1, {{1512, "0 10 5 5"}}, {1503, 1140}, "Equal values takes at most 3 numbers"},
      {scalar, 3, {{1249, "100 50 7"}}, {1466, 1518}, "Postprocessing colors: ixc1, m takes 2 numbers"},
      {scalar, 3, {{1517, "100 50 7"}}, {1017}, "Indices ixc1, m takes 2 numbers"},
      {scalar, 5, {{1522, "2 10 50 7"}}, {1794}, "Position x,y,h takes at most 3 numbers"},
      {scalar, 5, {{1522, "2 10 50"}, {1552, "20 5 7"}}, {1794}, "Position (x,y in %) takes at most 2 numbers"},
      {scalar, 6, {{1546, "1 2 3"}}, {1288}, "Load case range takes at most 2 numbers"},
      {scalar, 8, {{1924, "1 1 0.7 2"}}, {1}, "B L H takes at most 3 numbers"},
      {scalar, 8, {{1924, ""}, {1932, "0 1 2"}}, {1}, "ZMin ZMax takes at most 2 numbers"},
      {scalar, 8, {{1496, "1 2 3"}}, {1934, 1017}, "Load case IDs takes at most 2 numbers"},
      {vector, 0, {{1504, "2 3 4"}}, {1140}, "Color (ixc1,ixc2) takes at most 2 numbers"},
      {vector, 0, {{1504, "2 3"}, {1558, "0 1 2"}}, {1140}, "Range takes at most 2 numbers"},
      {vector, 1, {{1569, "1 2 3"}}, {1140}, "Color ix1,ix2 takes at most 2 numbers"},
      {vector, 1, {{1569, "1 2"}, {1816, "0 1 2"}}, {1140}, "Line type l1,l2 takes at most 2 numbers"},
      {vector, 2, {{1571, "1 3 5"}}, {1017}, "load cases nlf1- nlf2 takes at most 2 numbers"},
      {vector, 4, {{1546, "1 2 3"}}, {1288}, "Load case range takes at most 2 numbers"},
      {vector, 5, {{1552, "20 5 7"}}, {1554}, "Position (x,y in %) takes at most 2 numbers"},
  };
  startrecording(path("typed.dem"));
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.said);
    c.sheet->activatepage(c.tab);
    platform::Dialog* page = c.sheet->page(c.tab);
    for (const auto& [id, text] : c.texts) settextof(page, id, text);
    const ModelSnapshot model;
    const Sheets sheets;
    MessageCapture capture;
    clearrunfailures();
    for (const int32_t id : c.clicks) click(page, id);
    EXPECT_EQ(runfailures(), 1) << capture.text();
    EXPECT_EQ(capture.count(c.said), 1) << capture.text();
    EXPECT_EQ(model.differences(), "");
    EXPECT_TRUE(sheets == Sheets());
  }
  stoprecording();
  const std::string journal = readfile(path("typed.dem"));
  for (const char* bad : {"1,2,3,4,5,6", "2,0.5,1,1,1", "0,10,5,5", "100,50,7", "2,10,50,7", "20,5,7", "1,2,3", "0,1,2",
                          "1,1,0.7,2", "2,3,4", "1,3,5"})
    EXPECT_EQ(journal.find(bad), std::string::npos) << bad << "\n" << journal;
}

}  // namespace
