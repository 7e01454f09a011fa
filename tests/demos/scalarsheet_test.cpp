// The scalar-field sheet end to end on the plate of four quadrilaterals with results: a
// session recorded through the pages (driven by control id) replays to the same settings,
// fields, palette and texts; the pages' replayed lines and their edge cases; lines that
// cannot run are refused and change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/state.h"
#include "platform/dialogs.h"
#include "platform/helpviewer.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/hookprobe.h"
#include "support/messagecapture.h"
#include "support/pickhelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

// Tabs of the sheet.
enum Tab { kVisualize, kValues, kNodeElement, kColorDef, kIndividuals, kPalette, kLoadCase, kSelection, kArray };

// Everything the sheet's pages set that a plot reads.
struct Settings {
  ScalarFieldState sf;
  ColorBarSettings bar;
  LoadCaseLegend legend;
  std::vector<float> factors, nodes, elems;
  std::vector<int32_t> scalarsel, fesel;
  int32_t scalarselcount = 0, n2e = 0, e2n = 0, edgeangle = 0, mode = 0;
  float bounds[2] = {}, multiplier = 0;
  std::vector<uint32_t> palette;
  std::vector<GraphicText> texts;
  bool operator==(const Settings&) const = default;
};

Settings settings() {
  Settings s;
  s.sf = scalarstate;
  s.bar = colorbarsettings;
  s.legend = loadcaselegend;
  s.factors = casefactors;
  s.nodes = nodefield;
  s.elems = elemfield;
  s.scalarsel = scalarselection;
  s.scalarselcount = scalarselectioncount;
  s.fesel.assign(festruct.elemselect.begin(), festruct.elemselect.begin() + festruct.elemcount + 1);
  s.n2e = nodetoelemmode;
  s.e2n = elemtonodemode;
  s.edgeangle = plotparams.edgeangle;
  s.mode = postmode;
  s.bounds[0] = classbounds[0];
  s.bounds[1] = classbounds[1];
  s.multiplier = vectorstate.multiplier;
  for (int32_t i = 0; i < 256; ++i) s.palette.push_back(palettergb(i));
  s.texts.assign(textlist.begin(), textlist.end());
  return s;
}

class ScalarSheet : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* f : {"plate.fes", "plate_temperature.txt", "plate_stress.txt"})
      fs::copy_file(kExamples + "/" + f, scratch + "/" + f);
    // Two node results (load cases 1 and 2) and element values 1, 3, 1, 3 (load case 3).
    writedemo("t1.txt", "0 1 1\nFirst temperature\n\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n8 8\n9 9\n");
    writedemo("t2.txt", "0 1 2\nSecond temperature\n\n1 2\n2 4\n3 6\n4 8\n5 10\n6 12\n7 14\n8 16\n9 18\n");
    writedemo("e3.txt", "2 1 3\nElement values\n\n1 1\n2 3\n3 1\n4 3\n");
  }
  void TearDown() override {
    platform::clearqueueddialoganswers();
    selectionhooks.pickelements = nullptr;
    AppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  static std::string loadlines(const std::vector<std::string>& files) {
    std::string text = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n";
    for (const std::string& f : files) text += "#postdata $l _1 0 _2 ./" + f + " \n";
    return text;
  }
  void load(const std::vector<std::string>& files) {
    play(writedemo("load.dem", loadlines(files)));
    ASSERT_EQ(festruct.elemcount, 4);
    ASSERT_EQ(poststore.setcount(), static_cast<int32_t>(files.size()));
  }
  // Replays lines (a demo file of them); the failures they noted.
  int32_t replay(const std::string& lines) {
    clearrunfailures();
    play(writedemo("lines.dem", "#demovers 60\n" + lines));
    return runfailures();
  }
  void opensheet() {
    runcommand(36, 0, nullptr);
    ASSERT_NE(scalarfieldcmd, nullptr);
    ASSERT_TRUE(scalarfieldcmd->sheet);
    ASSERT_EQ(scalarfieldcmd->sheet->pagecount(), 9);
  }
  platform::Dialog* page(Tab t) const { return scalarfieldcmd->sheet->page(t); }
  void activate(Tab t) const { scalarfieldcmd->sheet->activatepage(t); }
  static std::vector<float> factors() { return casefactors; }
  // The FE selection flags of the elements (slot 0 and one per element).
  static std::vector<int32_t> feflags() {
    return std::vector<int32_t>(festruct.elemselect.begin(), festruct.elemselect.begin() + festruct.elemcount + 1);
  }
  // The node every element of the plate holds (the centre).
  static int32_t centrenode() {
    for (int32_t j = 1; j <= festruct.nodecount; ++j) {
      int32_t in = 0;
      for (int32_t e = 1; e <= festruct.elemcount; ++e)
        for (int32_t w = 4; w < 8; ++w) in += festruct.row(e)[w] == j;
      if (in == 4) return j;
    }
    return 0;
  }
};

// Load case, Scalar values (discrete limits with colours and a zero colour), Visualize,
// Node <-> Element V, Color def, Palette + text (a legend with blanks and characters of the
// line's grammar) and the element selections of both sides: the journal replays to the
// same settings, fields, palette and texts.
TEST_F(ScalarSheet, RecordedSessionReplaysToTheSameSettings) {
  load({"t1.txt", "e3.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  const std::string session = path("session.dem");
  startrecording(session);
  activate(kLoadCase);
  settextof(page(kLoadCase), 1549, "2.5");
  click(page(kLoadCase), 1022);  // All: the node results
  EXPECT_EQ(factors(), (std::vector<float>{2.5f, 0.0f}));
  activate(kValues);
  click(page(kValues), 1002);
  settextof(page(kValues), 1545, "5 10 15 20");
  settextof(page(kValues), 1092, "30 31");
  settextof(page(kValues), 1826, "7");
  click(page(kValues), 1140);
  EXPECT_EQ(scalarstate.classmode, 2);
  EXPECT_EQ(scalarstate.limitcolours[3], 33);
  activate(kVisualize);
  click(page(kVisualize), 1288);  // isolines only
  settextof(page(kVisualize), 1485, "2 0.5");
  settextof(page(kVisualize), 1351, "3 0 0 1 4");
  settextof(page(kVisualize), 1516, "20");
  settextof(page(kVisualize), 1795, "1.5");
  click(page(kVisualize), 1638);  // integration points
  click(page(kVisualize), 1140);
  EXPECT_EQ(scalarstate.plotkind, 3);
  activate(kNodeElement);
  click(page(kNodeElement), 1288);
  click(page(kNodeElement), 1228);
  click(page(kNodeElement), 1648);
  activate(kColorDef);
  click(page(kColorDef), 1466);  // the result spectrum
  settextof(page(kColorDef), 1249, "100 50");
  click(page(kColorDef), 1518);
  EXPECT_EQ(textof(page(kColorDef), 1517), "100 50");
  click(page(kColorDef), 1017);
  activate(kPalette);
  settextof(page(kPalette), 1553, "Load & case $a _1 x");
  settextof(page(kPalette), 1522, "-5 120 3");
  click(page(kPalette), 1507);
  click(page(kPalette), 1554);
  EXPECT_EQ(colorbarsettings.colourbarx, 0);
  EXPECT_EQ(colorbarsettings.colourbary, 95);
  EXPECT_EQ(colorbarsettings.colourbarheight, 2);
  activate(kSelection);
  // The structure plot keeps elements 1 to 3, the scalar field takes 2 to 4 of them.
  std::set<int32_t> pick = {1, 2, 3};
  standin(selectionhooks.pickelements) = [&pick](StructureContainer& s, int32_t* flags) {
    for (int32_t e = 1; e <= s.elemcount; ++e) flags[e] = pick.count(e) ? 1 : 0;
    return static_cast<int32_t>(pick.size());
  };
  click(page(kSelection), 1019);
  pick = {2, 3, 4};
  click(page(kSelection), 1790);
  EXPECT_EQ(scalarselection, (std::vector<int32_t>{0, 0, 1, 1, 0}));
  EXPECT_EQ(feflags(), (std::vector<int32_t>{0, 1, 1, 1, 0}));
  EXPECT_EQ(textof(page(kSelection), 1054), "2");
  click(page(kSelection), 1140);
  stoprecording();
  const Settings recorded = settings();
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#scalarfield 362 $s 1 _1 0 2.5 _2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, " _2 _3 5,10,15,20 _4 30,31 _5 2 7 \n"), 2) << journal;
  EXPECT_EQ(countof(journal, "#scalarfield 364 _1 3 "), 1) << journal;
  EXPECT_EQ(countof(journal, " _4 2,0.5 _5 _6 3,0,0,1,4 _7 1 0 2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#scalarfield 367 $k _1 2 2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#scalarfield 368 $a _1 4 _2 100,50 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#scalarfield 368 $f _1 100,50 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "\n _4 Load&%26&case&%24a&_1&x \n"), 2) << journal;  // "$t", "$s"
  EXPECT_EQ(countof(journal, "#scalarfield 361 $c _1 0 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#scalarfield 361 $v _1 0 \n#ewahldlg"), 1) << journal;
  EXPECT_EQ(countof(journal, "#scalarfield 361 $r _1 0 \n"), 1) << journal;

  exitprogram();
  startprogram();
  load({"t1.txt", "e3.txt"});
  ASSERT_NE(settings(), recorded);
  clearrunfailures();
  play(session);
  EXPECT_EQ(runfailures(), 0);
  const Settings replayed = settings();
  EXPECT_EQ(replayed.legend, recorded.legend);
  EXPECT_EQ(replayed.sf, recorded.sf);
  EXPECT_EQ(replayed.scalarsel, recorded.scalarsel);
  EXPECT_EQ(replayed.fesel, recorded.fesel);
  EXPECT_TRUE(replayed == recorded);
  EXPECT_EQ(loadcaselegend.legendtext, "Load & case $a _1 x");
}

// The Load case page over the sets (1, kind 0), (2, kind 0), (3, kind 2): which factors a
// choice gives, and a choice that would mix kinds is refused.
TEST_F(ScalarSheet, LoadCaseChoices) {
  load({"t1.txt", "t2.txt", "e3.txt"});
  struct Case {
    const char* lines;
    std::vector<float> factors;
    int failures;
  };
  const Case cases[] = {
      {"#scalarfield 362 $s 1 _1 0 2.0 _2  \n", {2, 2, 0}, 0},
      {"#scalarfield 362 $n \n#scalarfield 362 $s 2 _1 0 1.5 _2 2,3 \n", {0, 1.5f, 0}, 0},
      {"#scalarfield 362 $s 1 _1 0 2.0 _2  \n#scalarfield 362 $s 2 _1 0 1.5 _2 3,2 \n", {2, 2, 0}, 0},
      {"#scalarfield 362 $n \n#scalarfield 362 $s 2 _1 0 1 _2 1 \n", {0, 0, 0}, 0},
      // The IDs of a range are not counted one by one: a range to two thousand million ends.
      {"#scalarfield 362 $n \n#scalarfield 362 $s 2 _1 0 1 _2 1,2000000000 \n", {1, 1, 0}, 0},
      {"#scalarfield 362 $s 1 _1 0 2.0 _2  \n#scalarfield 362 $s 3 _1 3 1.0 _2  \n", {2, 2, 0}, 1},
      {"#scalarfield 362 $n \n#scalarfield 362 $s 3 _1 3 1.0 _2  \n", {0, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    MessageCapture capture;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(replay(c.lines), c.failures);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(factors(), c.factors);
    EXPECT_EQ(capture.count("Only load case of equal type can be superimposed"), c.failures);
  }
  // "New" drops the fields; the next plot computes them from the factors.
  replay("#scalarfield 362 $n \n");
  EXPECT_TRUE(nodefield.empty());
  EXPECT_TRUE(elemfield.empty());
}

// The list of the Load case page: scalar sets while it serves the scalar field, every set
// with postmode 0 (after its Cancel), "0 0" in both ranges after "New"; with postmode 0 the
// page serves the vector field.
TEST_F(ScalarSheet, LoadCaseListAndNew) {
  fs::copy_file(kExamples + "/plate_displacement.txt", path("plate_displacement.txt"));
  load({"t1.txt", "plate_stress.txt", "plate_displacement.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  activate(kLoadCase);
  platform::Control* list = page(kLoadCase)->control(1550);
  ASSERT_NE(list, nullptr);
  auto items = [list] {
    std::vector<std::string> v;
    for (int32_t i = 0; i < list->itemcount(); ++i) v.push_back(list->itemtext(i));
    return v;
  };
  EXPECT_EQ(items(), (std::vector<std::string>{"Case Type Factor", "   1   0  0.000000", "   2   2  0.000000"}));
  click(page(kLoadCase), 1022);
  EXPECT_EQ(items()[1], "   1   0  1.000000");
  EXPECT_NE(textof(page(kLoadCase), 1824), "");
  click(page(kLoadCase), 1030);
  EXPECT_EQ(textof(page(kLoadCase), 1824), "0 0");
  EXPECT_EQ(textof(page(kLoadCase), 1825), "0 0");
  postmode = 0;
  activate(kValues);
  activate(kLoadCase);
  EXPECT_EQ(items().size(), 4u);
  // Serving the vector field, "All" combines the displacements into the vectors.
  EXPECT_TRUE(vectorstate.nodevectors.empty());
  click(page(kLoadCase), 1022);
  EXPECT_EQ(vectorstate.vectorfactors, (std::vector<float>{0, 0, 1}));
  EXPECT_EQ(vectorstate.nodevectors.size(), 6u * (static_cast<size_t>(festruct.nodecount) + 1));
  click(page(kLoadCase), 1592);
  EXPECT_EQ(postmode, 0);
  EXPECT_FALSE(scalarfieldcmd->sheet->isvisible());
}

// The Scalar values page: equal steps, discrete limits with their colours, older lines.
TEST_F(ScalarSheet, ScalarValuesClasses) {
  load({"t1.txt"});
  struct Case {
    const char* line;
    int32_t mode, count, limits, colourson, zero;
    std::vector<int32_t> colours;
  };
  const Case cases[] = {
      {"_1 20 20 10 40 _2 0,100,7.9 _3  _4  _5 1 -1", 1, 7, 0, 0, -1, {}},
      {"_1 20 20 10 40 _2 0,100 _3  _4  _5 1 -1", 1, 2, 0, 0, -1, {}},
      {"_1 20 20 10 40 _2  _3 1,2,5,10 _4 100 _5 2 -1", 2, 3, 4, 1, -1, {100, 101, 102, 103}},
      // Two characters are no colours.
      {"_1 20 20 10 40 _2  _3 1,2,5,10 _4 10 _5 2 -1", 2, 3, 4, 0, -1, {0, 0, 0, 0}},
      // A line of an older file: the texts under the mode in force (discrete from the line
      // before), exact zeros in colour 0.
      {"_1 20 20 10 40 _2  _3 1,2,5 _4 ", 2, 2, 3, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(replay(std::string("#scalarfield 365 $s ") + c.line + " \n"), 0);
    const ScalarFieldState& sf = scalarstate;
    EXPECT_EQ(sf.classmode, c.mode);
    EXPECT_EQ(sf.classcount, c.count);
    EXPECT_EQ(sf.zerocolour, c.zero);
    if (c.mode == 1) {
      EXPECT_EQ(classbounds[0], 0.0f);
      EXPECT_EQ(classbounds[1], 100.0f);
      EXPECT_EQ(sf.classlimits[2] - sf.classlimits[1], 100.0f / static_cast<float>(c.count));
      continue;
    }
    EXPECT_EQ(sf.limitcount, c.limits);
    EXPECT_EQ(sf.limitcolourson, c.colourson);
    EXPECT_EQ(std::vector<int32_t>(sf.limitcolours, sf.limitcolours + c.limits), c.colours);
  }
  // Colours that are no numbers refuse the line: the classes stay.
  const ScalarFieldState kept = scalarstate;
  EXPECT_EQ(replay("#scalarfield 365 $s _1 20 20 10 40 _2  _3 1,2,5,10 _4 abc _5 2 -1 \n"), 1);
  EXPECT_TRUE(scalarstate == kept);
  // Showing the page again lists every limit and every colour.
  replay("#scalarfield 365 $s _1 20 20 10 40 _2  _3 1,2,5,10 _4 100 _5 2 -1 \n");
  ScalarPageValues* values = scalarfieldcmd->valuespage();
  ASSERT_NE(values, nullptr);
  values->activate();
  EXPECT_EQ(values->discretetext, " 1.0 2.0 5.0 10.0");  // decimals of the field's range
  EXPECT_EQ(values->colourtext, "100 101 102 103 ");
}

// The two ranges of the Scalar values page: equal with every element in the scalar-field
// selection; over the selected elements' nodes otherwise.
TEST_F(ScalarSheet, ScalarValuesRanges) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  activate(kValues);
  EXPECT_EQ(textof(page(kValues), 1497), "1.0 9.0");
  EXPECT_EQ(textof(page(kValues), 1706), "1.0 9.0");
  // Only the element away from node 1: its nodes hold 5 and more.
  int32_t far = 0;
  for (int32_t e = 1; e <= 4; ++e)
    if (festruct.row(e)[4] != 1 && festruct.row(e)[5] != 1 && festruct.row(e)[6] != 1 && festruct.row(e)[7] != 1 &&
        std::max({festruct.row(e)[4], festruct.row(e)[5], festruct.row(e)[6], festruct.row(e)[7]}) == 9)
      far = e;
  ASSERT_GT(far, 0);
  scalarselection.assign(5, 0);
  scalarselection[static_cast<size_t>(far)] = 1;
  scalarselectioncount = 4;
  const std::vector<int32_t> nodeselection = festruct.nodeselect;
  activate(kVisualize);
  activate(kValues);
  EXPECT_EQ(textof(page(kValues), 1706), "5.0 9.0");
  EXPECT_EQ(festruct.nodeselect, nodeselection);  // the user's node selection stays
}

// The Visualize page's texts and options as replayed lines set them.
TEST_F(ScalarSheet, VisualizeLines) {
  load({"t1.txt"});
  replay("#scalarfield 362 $s 1 _1 0 1 _2  \n");
  const ScalarFieldState& sf = scalarstate;
  scalarstate.sectionheight = 4;
  scalarstate.columnheight = 3;
  scalarstate.columnsize = 0.5f;
  // Empty texts: a beam of height 1 in no plane; the section and columns as they were.
  EXPECT_EQ(replay("#scalarfield 364 _1 2 0 2 2 0 1 1 _2 1 0.000000 _3  _4  _5  _6  \n"), 0);
  EXPECT_EQ(sf.beamheight, 1.0f);
  EXPECT_EQ(std::vector<float>(sf.beamplane, sf.beamplane + 3), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(sf.sectionheight, 4.0f);
  EXPECT_EQ(sf.columnheight, 3.0f);
  EXPECT_EQ(sf.edgeson, 0);
  // The empty section text of the line stands, although the page shows the section set.
  EXPECT_EQ(scalarfieldcmd->visualizepage()->sectiontext, "");
  // One number of a column text changes nothing; two set height and size, colour and
  // light 0. Planes count only for the kinds 10 to 12.
  replay("#scalarfield 364 _1 2 0 2 2 0 1 1 _2 2 0.0 _3  _4 5 _5 1,2,3 _6 2,0,1,0,7 \n");
  EXPECT_EQ(sf.columnheight, 3.0f);
  EXPECT_EQ(sf.edgeson, 1);
  EXPECT_EQ(sf.planecount, 0);
  EXPECT_EQ(sf.beamheight, 2.0f);
  EXPECT_EQ(sf.beamplane[1], 1.0f);
  EXPECT_EQ(sf.beamcolour, 7);
  replay("#scalarfield 364 _1 11 0 2 2 0 1 1 _2 2 0.0 _3 6,3,0,0,0.05 _4 2,0.5 _5 1,2,3 _6  \n");
  EXPECT_EQ(sf.columnheight, 2.0f);
  EXPECT_EQ(sf.columnsize, 0.5f);
  EXPECT_EQ(sf.columncolour, 0);
  EXPECT_EQ(sf.columnlight, 0);
  EXPECT_EQ(sf.planecount, 3);
  EXPECT_EQ(sf.planevalues[2], 3.0f);
  EXPECT_EQ(sf.sectiondir[2], 0.05f);
  EXPECT_EQ(postmode, 1);
  // Integration points, no mean value and the line width: in the last group, off in lines
  // without it.
  replay("#scalarfield 364 _1 6 0 2 2 0 1 1 _2 2 0.0 _3  _4  _5  _6  _7 1 1 3 \n");
  EXPECT_EQ(sf.intpointplot, 1);
  EXPECT_EQ(sf.nomeanvalue, 1);
  EXPECT_EQ(sf.isolinewidth, 3);
  replay("#scalarfield 364 _1 6 0 2 2 0 1 1 _2 2 0.0 _3  _4  _5  _6  \n");
  EXPECT_EQ(sf.intpointplot, 0);
  EXPECT_EQ(sf.nomeanvalue, 0);
  // Showing the page puts a column size outside (0.2, 1] back to 0.7.
  for (const float size : {0.2f, 1.5f, 1.0f}) {
    scalarstate.columnsize = size;
    scalarfieldcmd->visualizepage()->activate();
    EXPECT_EQ(sf.columnsize, size == 1.0f ? 1.0f : 0.7f) << size;
  }
}

// A Plot of "Constant element color" or "Intersection plane (3 nodes)" writes no line. (The
// plane's plot asks for three nodes of the plotted structure: the user ends the pick.)
TEST_F(ScalarSheet, PlotsThatWriteNoLine) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  vktest::PickScript picks;
  struct Case {
    Tab tab;
    int32_t kind, plot;
    const char* line;
  };
  const Case cases[] = {
      {kVisualize, 1228, 1140, "#scalarfield 364 _1"}, {kVisualize, 1605, 1140, "#scalarfield 364 _1"},
      {kColorDef, 1228, 1140, "#scalarfield 368 $p"}, {kNodeElement, 1228, 1140, "#scalarfield 367 $p"},
      {kVisualize, 1002, 1140, "#scalarfield 364 _1"}, {kColorDef, 1002, 1140, "#scalarfield 368 $p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + std::to_string(c.kind));
    activate(kVisualize);
    click(page(kVisualize), c.kind);
    const std::string rec = path("rec.dem");
    startrecording(rec);
    // The kind applies when the page is left, or at its own plot.
    if (c.tab != kVisualize) activate(c.tab);
    click(page(c.tab), c.plot);
    stoprecording();
    const bool silent = c.kind == 1228 || c.kind == 1605;
    EXPECT_EQ(countof(readfile(rec), c.line), silent ? 0 : 1) << readfile(rec);
    activate(kValues);
  }
}

// Node <-> Element V: "Plot" of node results computes the element values first (an "$e"
// line before "$p"); element values 1 and 3 meeting at a node give it 3 with "Largest
// value"; a replayed "$k" computes the node field again with the mode of the line.
TEST_F(ScalarSheet, NodeElementConversion) {
  load({"t1.txt", "e3.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  activate(kNodeElement);
  click(page(kNodeElement), 1288);  // largest value of the nodes
  const std::string rec = path("rec.dem");
  startrecording(rec);
  click(page(kNodeElement), 1140);
  stoprecording();
  EXPECT_EQ(readfile(rec), "#demovers 60\n#changestruct _1 2 \n#scalarfield 367 $e _1 2 0 \n#scalarfield 367 $p \n");
  ASSERT_EQ(elemfield.size(), 5u);
  EXPECT_EQ(elemfield[1], 5.0f);  // element 1: its nodes hold up to 5

  replay("#scalarfield 362 $n \n#scalarfield 362 $s 3 _1 3 1 _2  \n");
  const int32_t centre = centrenode();
  ASSERT_GT(centre, 0);
  struct Case {
    int32_t spread;
    float centre;
  };
  for (const Case c : {Case{0, 2.0f}, Case{1, 1.0f}, Case{2, 3.0f}}) {
    replay("#scalarfield 367 $k _1 0 " + std::to_string(c.spread) + " \n");
    EXPECT_EQ(elemtonodemode, c.spread);
    EXPECT_EQ(nodefield[static_cast<size_t>(centre)], c.centre) << c.spread;
  }
  EXPECT_EQ(textof(page(kNodeElement), 1824), "1  3  ");
}

// Color def: too few numbers do nothing and write nothing; the spectrum's numbers become the
// indices of the palette bar; the bar is placed when it has no height.
TEST_F(ScalarSheet, ColourDefinition) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  activate(kColorDef);
  const Settings before = settings();
  const std::string rec = path("rec.dem");
  startrecording(rec);
  click(page(kColorDef), 1463);  // index: ixc, r, g, b
  settextof(page(kColorDef), 1249, "7 255 0");
  click(page(kColorDef), 1518);
  stoprecording();
  EXPECT_EQ(readfile(rec), "#demovers 60\n#changestruct _1 2 \n");
  EXPECT_TRUE(settings() == before);
  replay("#scalarfield 368 $a _1 1 _2 7,255,0,128 \n");
  EXPECT_EQ(palettergb(7), 0x008000FFu);
  replay("#scalarfield 368 $a _1 4 _2 100,50 \n");
  EXPECT_EQ(scalarfieldcmd->colordefpage()->indicestext, "100 50");
  EXPECT_NE(palettergb(100), before.palette[100]);
  colorbarsettings.colourbarheight = 0;
  replay("#scalarfield 368 $f _1 100,50 \n");
  EXPECT_EQ(colorbarsettings.colourbarx, 3);
  EXPECT_EQ(colorbarsettings.colourbarheight, 30);
  EXPECT_GE(findnameslot("m_palette", 0), 0);
  colorbarsettings.colourbarx = 40;
  replay("#scalarfield 368 $f _1 100,50 \n");
  EXPECT_EQ(colorbarsettings.colourbarx, 40);
}

// Palette + text: leaving the page with the colour bar off removes the bar and writes "$s";
// "Erase display" removes every text list; "Actual load case" takes the name of the first
// shown scalar set, and with no factor keeps the text but still shows it.
TEST_F(ScalarSheet, PaletteAndLegend) {
  load({"t1.txt", "t2.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  activate(kPalette);
  char name[kListNameSize] = "m_palette";
  registerlist(name, 1);
  const std::string rec = path("rec.dem");
  startrecording(rec);
  activate(kVisualize);
  stoprecording();
  EXPECT_EQ(findnameslot("m_palette", 0), -1);
  EXPECT_EQ(countof(readfile(rec), "#scalarfield 363 $s _1 "), 1) << readfile(rec);

  activate(kPalette);
  replay("#scalarfield 362 $n \n#scalarfield 362 $s 3 _1 2 1 _2  \n");
  click(page(kPalette), 1556);
  EXPECT_EQ(loadcaselegend.legendtext, "Second temperature");
  EXPECT_EQ(loadcaselegend.legendon, 1);
  EXPECT_GE(findnameslot("textgr_-1", 0), 0);
  replay("#scalarfield 362 $n \n");
  click(page(kPalette), 1556);
  EXPECT_EQ(loadcaselegend.legendtext, "Second temperature");
  EXPECT_GE(findnameslot("textgr_-1", 0), 0);

  for (const char* list : {"textgr_3", "textgr_-10"}) {
    std::snprintf(name, sizeof name, "%s", list);
    registerlist(name, 1);
  }
  // Switching the legend off removes only its own list.
  click(page(kPalette), 1507);
  click(page(kPalette), 1794);
  EXPECT_EQ(findnameslot("textgr_-1", 0), -1);
  EXPECT_GE(findnameslot("textgr_-10", 0), 0);
  replay("#scalarfield 363 $a \n");
  for (const char* list : {"textgr_3", "textgr_-10"}) EXPECT_EQ(findnameslot(list, 0), -1) << list;
  EXPECT_EQ(findtext(-1), nullptr);
  EXPECT_EQ(loadcaselegend.legendtext, "Second temperature");  // "$a" keeps the text
}

// The colour bar's Plot on Palette + text draws the bar and is journalled ("$b"), so that a
// replay draws it too.
TEST_F(ScalarSheet, ColourBarPlotReplays) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  activate(kPalette);
  deletelistsprefix("m_palette", 1, 0);
  const std::string rec = path("rec.dem");
  startrecording(rec);
  click(page(kPalette), 1017);
  stoprecording();
  ASSERT_GE(findnameslot("m_palette", 0), 0);
  EXPECT_EQ(countof(readfile(rec), "#scalarfield 363 $b _1 "), 1) << readfile(rec);
  deletelistsprefix("m_palette", 1, 0);
  clearrunfailures();
  play(rec);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_GE(findnameslot("m_palette", 0), 0);
}

// One label per class bound: a bar of n classes with n + 1 labels names each bound once,
// from the lower to the upper bound, on the page and in the window. (The step 1 also
// reached the table's last entry, the top of the box above the classes: the field's
// largest value raised by a thousandth of its range, "1.00" a second time for the field
// -1 .. 1.)
TEST_F(ScalarSheet, ColourBarLabelsEveryClassBoundOnce) {
  struct Case {
    float lo, hi;
    int n;
  };
  bool first = true;
  for (const Case c : {Case{-1, 1, 10}, Case{0, 10, 5}, Case{0, 1, 4}}) {
    SCOPED_TRACE(c.n);
    if (!first) {
      exitprogram();
      startprogram();
    }
    first = false;
    // The field: the nine node values from the lower to the upper bound.
    std::string values = "0 1 1\nRange\n\n";
    for (int k = 0; k < 9; ++k) values += std::to_string(k + 1) + " " + std::to_string(c.lo + (c.hi - c.lo) * k / 8) + "\n";
    writedemo("range.txt", values);
    char bounds[80];
    std::snprintf(bounds, sizeof bounds, "%g,%g,%d", static_cast<double>(c.lo), static_cast<double>(c.hi), c.n);
    const std::string bar = "#scalarfield 363 $b _1 0 2 " + std::to_string(c.n + 1) + " 0 2 1 _2 2,10,50 _3 20,5 \n _4  \n";
    ASSERT_EQ(replay(loadlines({"range.txt"}).substr(13) + "#scalarfield 362 $n \n#scalarfield 362 $s 1 _1 0 1.000000 _2  \n" +
                     "#scalarfield 365 $s _1 20 20 10 40 _2 " + bounds + " _3  _4  _5 1 -1 \n" + bar),
              0);
    std::vector<std::string> expected;
    for (int k = 0; k <= c.n; ++k) {
      char text[32];
      const double v = c.lo + static_cast<double>(c.hi - c.lo) * k / c.n;
      std::snprintf(text, sizeof text, "%.2f", std::abs(v) < 1e-9 ? 0.0 : v);
      expected.push_back(text);
    }
    // The window: the labels stand in the column left of the boxes, one run of rows each.
    const WindowPicture p = capturewindow();
    ASSERT_GT(p.width, 0);
    const int32_t x0 = colorbarsettings.colourbarx * p.width / 100;
    int runs = 0, last = -10;
    for (int32_t y = 0; y < p.height; ++y) {
      bool ink = false;
      for (int32_t x = x0; x < x0 + 36 && x < p.width && !ink; ++x) {
        const size_t k = 4 * (static_cast<size_t>(y) * p.width + x);
        ink = p.rgba[k] == colourtable[drawcolour][0] && p.rgba[k + 1] == colourtable[drawcolour][1] &&
              p.rgba[k + 2] == colourtable[drawcolour][2];
      }
      if (!ink) continue;
      if (y > last + 2) ++runs;
      last = y;
    }
    EXPECT_EQ(runs, c.n + 1);
    // The page: the labels' texts from below, evenly spaced.
    replay("#postscript _1 1 _2 1 0 _3 ./bar.ps \n" + bar + "#postscript _1 0 \n");
    const std::string page = readfile(path("bar.ps"));
    const std::string image = page.substr(page.rfind(" scale \n"));
    const std::regex label(R"(\(([^)]*)\)\n(-?[0-9]+) (-?[0-9]+) m\n)");
    std::vector<std::string> texts;
    std::vector<int> heights;
    for (auto it = std::sregex_iterator(image.begin(), image.end(), label); it != std::sregex_iterator(); ++it) {
      texts.push_back((*it)[1]);
      heights.push_back(std::stoi((*it)[3]));
    }
    EXPECT_EQ(texts, expected) << image;
    for (size_t k = 2; k < heights.size(); ++k) EXPECT_NEAR(heights[k] - heights[k - 1], heights[1] - heights[0], 1) << k;
  }
}

// Elem Selection: every element selected keeps no array; the scalar side's group IDs give
// the elements that are also in the structure plot, which stays as it was; all elements on
// the structure side make the scalar field cover all of them again. A line of an older
// file, without the bracket, runs the whole step.
TEST_F(ScalarSheet, ElementSelections) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  activate(kSelection);
  click(page(kSelection), 1022);
  EXPECT_TRUE(scalarselection.empty());
  EXPECT_EQ(scalarselectioncount, 0);
  EXPECT_EQ(textof(page(kSelection), 1497), textof(page(kSelection), 1706));
  // Element 4 gets group 2; the structure plot shows elements 1 and 4.
  festruct.editrow(4)[3] = 2;
  festruct.elemselect = {0, 1, 0, 0, 1};
  settextof(page(kSelection), 1026, "1");
  click(page(kSelection), 1321);
  EXPECT_EQ(scalarselection, (std::vector<int32_t>{0, 1, 0, 0, 0}));
  EXPECT_EQ(festruct.elemselect, (std::vector<int32_t>{0, 1, 0, 0, 1}));
  EXPECT_EQ(textof(page(kSelection), 1054), "1");
  EXPECT_EQ(textof(page(kSelection), 1053), "2");
  click(page(kSelection), 1022);
  EXPECT_TRUE(scalarselection.empty());
  // The older form: the selection's own line comes first and the step runs from it.
  festruct.elemselect = {0, 1, 1, 0, 1};
  replay("#ewahldlg $g 1 \n#scalarfield 361 $G _1 0 _2 1 \n");
  EXPECT_EQ(scalarselection, (std::vector<int32_t>{0, 1, 1, 1, 0}));
  // Buttons work at once after a replayed line.
  festruct.elemselect = {0, 1, 1, 1, 1};
  settextof(page(kSelection), 1025, "2");
  click(page(kSelection), 1320);
  EXPECT_EQ(festruct.elemselect, (std::vector<int32_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(textof(page(kSelection), 1026), "2");
}

// A second pick while a pick of the page runs warns 63561 and starts nothing.
TEST_F(ScalarSheet, PickWhilePicking) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  int picks = 0;
  standin(selectionhooks.pickelements) = [this, &picks](StructureContainer&, int32_t*) {
    ++picks;
    if (picks == 1) {
      click(page(kSelection), 1790);
      click(page(kSelection), 1019);
    }
    return 0;
  };
  activate(kSelection);
  MessageCapture capture;
  click(page(kSelection), 1019);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(capture.count("Finish last selection first"), 2);
  EXPECT_TRUE(scalarfieldcmd->sheet->isvisible());
}

// Individuals: picked values listed "%d Sw = ..." with the first 15 picks in the line; the
// replayed line lists them "%4d Sw = ...". "Cancel" during the pick warns and keeps the
// sheet.
TEST_F(ScalarSheet, IndividualValues) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  activate(kIndividuals);
  plotallelements(2);
  float box[4] = {1e9f, -1e9f, 1e9f, -1e9f};
  for (int32_t j = 1; j <= festruct.nodecount; ++j)
    for (int c = 0; c < 2; ++c) {
      box[2 * c] = std::min(box[2 * c], festruct.coord(j)[c]);
      box[2 * c + 1] = std::max(box[2 * c + 1], festruct.coord(j)[c]);
    }
  const float margin = 0.2f * (box[1] - box[0]);
  vktest::topview(box[0] - margin, box[1] + margin, box[2] - margin, box[3] + margin);
  vktest::PickScript script;
  for (int k = 0; k < 17; ++k) {
    const int32_t n = 1 + k % 9;
    const float* p = festruct.coord(n);
    script.then([this, p, k] {
      if (k == 0) click(page(kIndividuals), 1592);
      vktest::clickpoint({p[0], p[1], p[2]});
    });
  }
  const std::string rec = path("rec.dem");
  startrecording(rec);
  MessageCapture capture;
  click(page(kIndividuals), 1019);
  stoprecording();
  EXPECT_EQ(capture.count("Finish last selection first"), 1);
  EXPECT_TRUE(scalarfieldcmd->sheet->isvisible());
  platform::Control* list = page(kIndividuals)->control(1138);
  ASSERT_EQ(list->itemcount(), 17);
  EXPECT_EQ(list->itemtext(0), "1 Sw =         1.0000");
  EXPECT_EQ(countof(readfile(rec), "#scalarfield 366 $s _1 1 15 _2 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 \n"), 1)
      << readfile(rec);
  replay("#scalarfield 366 $s _1 1 2 _2 9 4 \n");
  ASSERT_EQ(list->itemcount(), 2);
  EXPECT_EQ(list->itemtext(0), "   9 Sw =         9.0000");
  // Element values, computed for the line when there are none.
  elemfield.clear();
  replay("#scalarfield 366 $s _1 2 1 _2 1 \n");
  EXPECT_FALSE(elemfield.empty());
  EXPECT_EQ(list->itemcount(), 1);
}

// Lines that cannot run are refused (a failure of the run) and change nothing.
TEST_F(ScalarSheet, RefusedLinesChangeNothing) {
  load({"t1.txt", "e3.txt"});
  replay("#scalarfield 362 $s 1 _1 0 1 _2  \n");
  // A replayed line first shows its page (its fill sets up the page's defaults, such as the
  // isoline width): every page has been shown once before.
  opensheet();
  if (HasFatalFailure()) return;
  for (const Tab t : {kVisualize, kValues, kNodeElement, kColorDef, kIndividuals, kPalette, kLoadCase, kSelection})
    activate(t);
  activate(kVisualize);
  const Settings before = settings();
  const std::string understood = "Scalar-field journal line not understood";
  for (const auto& [line, said] : std::vector<std::pair<const char*, std::string>>{
           {"#scalarfield 365 $x _1 1 2 3 4 \n", understood},
           {"#scalarfield 365 $s _1 1 2 3 4 _2 1,2 _3  _4  _5 3 0 \n", understood},
           {"#scalarfield 362 $s 7 _1 1 1 \n", understood},
           {"#scalarfield 362 $q \n", understood},
           {"#scalarfield 364 _1 99 0 2 2 0 1 1 _2 1 0.0 \n", understood},
           {"#scalarfield 367 $k _1 5 0 \n", understood},
           {"#scalarfield 367 $z _1 0 0 \n", understood},
           {"#scalarfield 368 $a _1 9 _2 1,2 \n", understood},
           {"#scalarfield 366 $s _1 1 1 _2 999 \n", understood},
           {"#scalarfield 366 $s _1 3 1 _2 1 \n", understood},
           {"#scalarfield 363 $c _1 0 \n", understood},
           {"#scalarfield 361 $r _1 0 \n", understood},
           {"#scalarfield 361 $Z _1 0 \n", understood},
           // ArrayPlot: a group its action does not hold, a source or kind out of range, no
           // action; no page has the number 370.
           {"#scalarfield 369 $f _1 0 \n", "group _1 is no group of this line"},
           {"#scalarfield 369 $p _1 4 0 0 0 0 0 \n", understood},
           {"#scalarfield 369 $p _1 0 7 0 0 0 0 \n", understood},
           {"#scalarfield 369 _1 2 0 0 0 0 0 \n", understood},
           {"#scalarfield 370 $p \n", understood},
       }) {
    SCOPED_TRACE(line);
    MessageCapture capture;
    EXPECT_EQ(replay(line), 1);
    EXPECT_EQ(capture.count(said), 1) << capture.text();
    EXPECT_TRUE(settings() == before);
  }
}

// A list of a line longer than its field is read whole or refused: the line is refused and
// the page's list stays as it was, on every page; a legend (a text, no list) is cut to its
// field.
TEST_F(ScalarSheet, LongListsRefuseTheirLinesAndLongTextsAreCut) {
  load({"t1.txt", "e3.txt"});
  replay("#scalarfield 362 $s 1 _1 0 1 _2  \n");
  std::string list, words;
  for (int k = 0; k < 150; ++k) {
    list += k ? ",1" : "1";
    words += "ab&";
  }
  struct Case {
    std::string line;
    std::function<size_t()> length;
    size_t limit;
  };
  const Case cases[] = {
      {"#scalarfield 364 _1 2 0 2 2 0 1 1 _2 1 0.0 _3 " + list + " _4  _5  _6  \n",
       [] { return scalarfieldcmd->visualizepage()->sectiontext.size(); }, 49},
      {"#scalarfield 365 $s _1 20 20 10 40 _2 " + list + " _3  _4  _5 1 -1 \n",
       [] { return scalarfieldcmd->valuespage()->equaltext.size(); }, 79},
      {"#scalarfield 362 $s 2 _1 0 1 _2 " + list + " \n",
       [] { return scalarfieldcmd->loadcasepage()->rangetext.size(); }, 29},
      {"#scalarfield 368 $f _1 " + list + " \n", [] { return scalarfieldcmd->colordefpage()->indicestext.size(); },
       14},
      {"#scalarfield 361 $G _1 0 _2 " + list + " \n",
       [] { return scalarfieldcmd->selectionpage()->scalargrouptext.size(); }, 39},
      {"#scalarfield 363 $s _1 0 2 5 1 2 1 _2 2,10,50 _3 20,5 \n _4 " + words + " \n",
       [] { return loadcaselegend.legendtext.size(); }, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 40));
    const size_t before = c.length();
    const bool list = c.line.find(words) == std::string::npos;
    EXPECT_EQ(replay(c.line), list ? 1 : 0);
    if (list) EXPECT_EQ(c.length(), before);
    else EXPECT_EQ(c.length(), c.limit);
  }
}

// The planes of the sections along an axis stay in their field while another page is shown
// (the Load case page and back emptied it, and Plot then drew nothing and said nothing); a
// Plot without a plane is refused, says so and writes no line; the session replays headless
// to the same sections.
TEST_F(ScalarSheet, SectionPlanesStayAcrossPagesAndAPlotWithoutOneIsRefused) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  std::vector<int32_t> drawn;  // the planes each section picture was drawn with
  standin(scalarfieldhooks.sectiondiagrams) = [&drawn] { drawn.push_back(scalarstate.planecount); };
  const std::string session = path("session.dem");
  startrecording(session);
  activate(kVisualize);
  click(page(kVisualize), 1607);  // y =
  settextof(page(kVisualize), 1609, "20 60");
  activate(kLoadCase);
  activate(kVisualize);
  EXPECT_EQ(textof(page(kVisualize), 1609), "20 60");
  MessageCapture capture;
  click(page(kVisualize), 1140);
  EXPECT_EQ(drawn, (std::vector<int32_t>{2}));
  EXPECT_EQ(scalarstate.planevalues[1], 60.0f);
  settextof(page(kVisualize), 1609, "");
  clearrunfailures();
  click(page(kVisualize), 1140);
  EXPECT_EQ(drawn.size(), 1u);
  EXPECT_EQ(runfailures(), 1);
  EXPECT_NE(capture.text().find("Planes takes 1 to 20 numbers, but \"\" holds 0"), std::string::npos)
      << capture.text();
  stoprecording();
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#scalarfield 364 _1 11 "), 1) << journal;
  EXPECT_EQ(countof(journal, " _5 20,60 "), 2) << journal;  // the Plot and the page left with it

  // The same lines replayed: the same sections; a hand-made line without planes is refused.
  drawn.clear();
  EXPECT_EQ(replay(journal.substr(journal.find('\n') + 1)), 0);
  EXPECT_EQ(drawn, (std::vector<int32_t>{2}));
  EXPECT_EQ(replay("#scalarfield 364 _1 11 0 2 2 0 1 0 _2 30 0 _3 _4 _5 _6 _7 0 0 1 \n"), 1);
  EXPECT_EQ(drawn.size(), 1u);
}

// "Cancel" while a line replays does nothing; from the user it hides the sheet.
TEST_F(ScalarSheet, CancelHidesTheSheetOnlyFromTheUser) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  for (const Tab t : {kVisualize, kValues, kNodeElement, kColorDef, kIndividuals, kLoadCase, kSelection}) {
    SCOPED_TRACE(t);
    runcommand(36, 0, nullptr);
    activate(t);
    ASSERT_TRUE(scalarfieldcmd->sheet->isvisible());
    const int32_t id = t == kSelection ? 2 : 1592;
    ScalarPage* p = scalarfieldcmd->page(kScalarPageTabs[t]);
    // The page's run mode while a line replays.
    int32_t* runmode = nullptr;
    if (auto* q = dynamic_cast<ScalarPageVisualize*>(p)) runmode = &q->runmode;
    if (auto* q = dynamic_cast<ScalarPageValues*>(p)) runmode = &q->runmode;
    if (auto* q = dynamic_cast<ScalarPageNodeElement*>(p)) runmode = &q->runmode;
    if (auto* q = dynamic_cast<ScalarPageColorDef*>(p)) runmode = &q->runmode;
    if (auto* q = dynamic_cast<ScalarPageIndividuals*>(p)) runmode = &q->runmode;
    if (auto* q = dynamic_cast<ScalarPageLoadCase*>(p)) runmode = &q->runmode;
    if (auto* q = dynamic_cast<ScalarPageSelection*>(p)) runmode = &q->runmode;
    ASSERT_NE(runmode, nullptr);
    *runmode = 1;
    click(page(t), id);
    EXPECT_TRUE(scalarfieldcmd->sheet->isvisible());
    *runmode = 0;
    click(page(t), id);
    EXPECT_FALSE(scalarfieldcmd->sheet->isvisible());
  }
}

// The example demo: every page's line on the plate's results, with a PostScript page that
// Ghostscript renders.
TEST_F(ScalarSheet, ExampleDemoWritesItsPicture) {
  for (const char* f : {"scalarfield.dem", "plate_displacement.txt"})
    fs::copy_file(kExamples + "/" + f, path(f));
  const fs::path before = fs::current_path();
  fs::current_path(scratch);
  clearrunfailures();
  play(path("scalarfield.dem"));
  fs::current_path(before);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(scalarstate.classmode, 2);
  EXPECT_EQ(loadcaselegend.legendtext, "Temperature of the plate");
  const std::string ps = readfile(path("scalarfield.ps"));
  EXPECT_NE(ps.find("showpage"), std::string::npos);
  // The bands of the discrete classes: faces in several colours of the classes.
  std::set<std::string> colours;
  const std::regex rgb("([0-9.]+ [0-9.]+ [0-9.]+) rgb");
  for (auto it = std::sregex_iterator(ps.begin(), ps.end(), rgb); it != std::sregex_iterator(); ++it)
    colours.insert((*it)[1]);
  EXPECT_GE(colours.size(), 3u) << ps;
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const std::string cmd = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage '" + path("scalarfield.ps") +
                          "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// Each page's Help opens its own page of the help.
TEST_F(ScalarSheet, HelpButtonsOpenThePagesHelp) {
  load({"t1.txt"});
  opensheet();
  if (HasFatalFailure()) return;
  const char* pages[] = {"Visualize.htm",         "Scalar_values.htm", "Node.htm",      "ColorDefinition11.htm",
                         "Individuals.htm",       "Color_bar.htm",     "Load_case.htm", "Element_select11.htm",
                         "Array_Plot.htm"};
  for (const Tab t :
       {kVisualize, kValues, kNodeElement, kColorDef, kIndividuals, kPalette, kLoadCase, kSelection, kArray}) {
    activate(t);
    MessageCapture capture;
    click(page(t), 1274);
    EXPECT_EQ(platform::lasthelpviewerpage(), std::string(":/help/en/") + pages[t]);
    EXPECT_EQ(capture.count("No help available"), 0) << pages[t];
  }
}

// The texts of the sheet's messages take the arguments their callers pass.
TEST(ScalarSheetMessages, TextsTakeTheirArguments) {
  const std::string refused = loadtext(64850), mixed = loadtext(63608);
  EXPECT_EQ(std::count(refused.begin(), refused.end(), '%'), 1);
  EXPECT_NE(refused.find("%s"), std::string::npos);
  EXPECT_FALSE(mixed.empty());
  EXPECT_EQ(mixed.find('%'), std::string::npos);
}

}  // namespace
