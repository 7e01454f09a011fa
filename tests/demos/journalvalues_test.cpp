// Journal lines that lost what the desktop used, played headless as a user plays them: the
// lines as the desktop now writes them (the value typed, "*_exact_value", "*_1e-07") replay to
// what the desktop did, and the lines older desktops wrote (six decimals, "*_0.000000",
// "replay_of_desktop_line") read as they always did. Lists of points with a blank, a tab, a
// carriage return or two numbers make a node at the three numbers or are refused. Each value
// is typed on the desktop too, its session recorded and played headless: a writer that loses
// the value fails here (and in TypedValues.ShrunkCases).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/comprim.h"
#include "cpprout/editing/smooth.h"
#include "cpprout/editing/state.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "platform/boxes.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

class JournalValues : public AppFixture {
 protected:
  // The case's files in the scratch folder.
  void take(const std::string& folder) {
    for (const auto& f : fs::directory_iterator(std::string(VORNIKA_TEST_DATA) + "/values/" + folder))
      fs::copy_file(f.path(), scratch + "/" + f.path().filename().string(), fs::copy_options::overwrite_existing);
  }
  // The nodes of an FE structure file (x, y, z per node in order).
  std::vector<std::array<float, 3>> nodesof(const std::string& file) {
    std::vector<std::array<float, 3>> out;
    if (readstructfile(2, (scratch + "/" + file).c_str(), 0, 0, 0, 0) != FileResult::ok) return out;
    for (int32_t n = 1; n <= festruct.nodecount; ++n) out.push_back({festruct.coord(n)[0], festruct.coord(n)[1], festruct.coord(n)[2]});
    return out;
  }
  std::string errors() { return readfile(scratch + "/err.txt"); }

  // The desktop half of a case: the setup played, the dialog of the command opened as its menu
  // does, the input clicked (text empty) or typed, the action pressed and the dialog closed,
  // while a recording runs into desktop.dem; then the recording, the setup before it and the
  // lines after it are played headless as a user plays them. A writer that loses the typed
  // value (six decimals) replays another value here. The exit status of the headless run.
  int replaydesktop(const std::string& setup, int32_t code, platform::Dialog* (*dialog)(),
                    const std::vector<std::pair<int32_t, std::string>>& input, int32_t action, const std::string& after) {
    play(writedemo("setup.dem", "#demovers 60\n" + setup));
    startrecording(scratch + "/desktop.dem");
    runcommand(code, 0, nullptr);
    platform::Dialog* d = dialog();
    for (const auto& [id, text] : input) {
      if (text.empty()) click(d, id);
      else settextof(d, id, text);
    }
    // The user answers Yes to the action's questions (delete the close nodes, replace).
    platform::setheadlessanswer(platform::answeryes);
    click(d, action);
    platform::setheadlessanswer(platform::answerno);
    click(d, 2);
    stoprecording();
    // The session as a user plays it: what the setup did, the recorded lines, what follows.
    std::string recorded = readfile(scratch + "/desktop.dem");
    const size_t first = recorded.find('\n') + 1;
    recorded.insert(first, setup);
    std::ofstream(scratch + "/desktop.dem", std::ios::binary) << recorded << after;
    return playheadless(scratch, "desktop.dem");
  }
};

const std::string kPlateSetup = "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n";

// "Shift nodes" with a largest distance of 1e-7: the desktop moved no node (none lies that
// close to the surface); 0.000000, the line it used to write, is no limit, and moves all 9.
TEST_F(JournalValues, ShiftLimitOf1eMinus7MovesNoNode) {
  take("shiftlimit");
  const auto plate = nodesof("plate.fes");
  ASSERT_EQ(plate.size(), 9u);
  EXPECT_EQ(playheadless(scratch, "shift_1e-07.dem"), 0) << errors();
  EXPECT_EQ(nodesof("out_1e-07.fes"), plate);
  EXPECT_EQ(playheadless(scratch, "shift_0.000000.dem"), 0) << errors();
  const auto moved = nodesof("out_0.000000.fes");
  ASSERT_EQ(moved.size(), plate.size());
  int32_t differ = 0;
  for (size_t k = 0; k < plate.size(); ++k) differ += moved[k] != plate[k];
  EXPECT_EQ(differ, 9);
  // The same shift typed on the desktop onto z = 5 within 1e-7, and without a limit (0).
  for (const char* limit : {"1e-7", "0"}) {
    SCOPED_TRACE(limit);
    fs::remove(scratch + "/desk.fes");
    const std::vector<std::pair<int32_t, std::string>> input = {
        {1224, ""}, {1789, "5"}, {1005, ""}, {1022, ""}, {1054, limit}};
    EXPECT_EQ(replaydesktop(kPlateSetup, 35, [] { return smoothcmd->dialogwindow(); }, input, 1,
                            "#savestruct _1 2 _2 1 _3 ./desk \n"),
              0)
        << errors();
    const auto shifted = nodesof("desk.fes");
    ASSERT_EQ(shifted.size(), plate.size());
    int32_t atfive = 0;
    for (const auto& n : shifted) atfive += n[2] == 5.0f;
    EXPECT_EQ(atfive, std::string(limit) == "0" ? 9 : 0);
  }
}

// "Compress nodes" at 1e-7 merges the nodes 5e-8 apart; the old line's tolerance 0.000000
// is refused ("Eps must be > 0") and merges nothing.
TEST_F(JournalValues, CompressionAt1eMinus7MergesTheTwoNodes) {
  take("compress");
  EXPECT_EQ(playheadless(scratch, "exact_value.dem"), 0) << errors();
  const std::string merged = readfile(scratch + "/out.efp");
  EXPECT_EQ(countof(merged, "\n"), 3) << merged;
  fs::remove(scratch + "/out.efp");
  playheadless(scratch, "replay_of_desktop_line.dem");
  EXPECT_EQ(countof(readfile(scratch + "/out.efp"), "\n"), 4);
  // Typed on the desktop: 1e-7 merges the two nodes 5e-8 apart, 1e-8 does not.
  const std::string nodes = "#changestruct _1 2 \n#defnode $e _1 1 0 0 _2 0,0,0 \n#defnode $e _1 1 1 0 _2 1,0,0 \n"
                            "#defnode $e _1 1 2 0 _2 0.00000005,0,0 \n#defnode $e _1 1 3 0 _2 0,1,0 \n"
                            "#defelem _1 11 20 1 1 _2 1,2 \n#defelem _1 12 20 1 1 _2 3,4 \n";
  for (const auto& [tolerance, lines] : {std::pair{"1e-7", 3}, std::pair{"1e-8", 4}}) {
    SCOPED_TRACE(tolerance);
    fs::remove(scratch + "/desk.efp");
    EXPECT_EQ(replaydesktop(nodes, 34, [] { return comprimcmd->dialogwindow(); }, {{1022, ""}, {1658, tolerance}}, 1,
                            "#saveascii _1 ./desk.efp \n"),
              0)
        << errors();
    EXPECT_EQ(countof(readfile(scratch + "/desk.efp"), "\n"), lines);
  }
}

// A node-load scale of 2.5e-7 is stored as that scale; the old line's 0.000000 stores 0.
TEST_F(JournalValues, NodeLoadScaleOf2Point5eMinus7IsKept) {
  take("nodeloadscale");
  ASSERT_EQ(nodesof("plate.fes").size(), 9u);  // the loads are read onto the plate
  EXPECT_EQ(playheadless(scratch, "exact_value.dem"), 0) << errors();
  ASSERT_EQ(readloadfile((scratch + "/nl_0.00000025.lqd").c_str(), 0), FileResult::ok);
  ASSERT_GE(nodeloadtab.count, 1);
  EXPECT_EQ(nodeloadtab.values[1][3], 2.5e-7f);
  EXPECT_EQ(nodeloadtab.values[1][2], -10.0f);
  EXPECT_EQ(playheadless(scratch, "replay_of_desktop_line.dem"), 0) << errors();
  ASSERT_EQ(readloadfile((scratch + "/nl_0.000000.lqd").c_str(), 0), FileResult::ok);
  EXPECT_EQ(nodeloadtab.values[1][3], 0.0f);
  // Typed on the desktop: the scale is stored as typed.
  fs::remove(scratch + "/desk.lqd");
  EXPECT_EQ(replaydesktop(kPlateSetup, 46, [] { return nodeloadscmd->dialogwindow(); },
                          {{1022, ""}, {1304, "1"}, {1265, "1"}, {1267, "0 0 -10"}, {1008, "2.5e-7"}}, 1,
                          "#savestruct _1 4 _2 1 _3 ./desk \n"),
            0)
      << errors();
  ASSERT_FALSE(nodesof("plate.fes").empty());
  ASSERT_EQ(readloadfile((scratch + "/desk.lqd").c_str(), 0), FileResult::ok);
  ASSERT_GE(nodeloadtab.count, 1);
  EXPECT_EQ(nodeloadtab.values[1][3], 2.5e-7f);
  EXPECT_EQ(nodeloadtab.values[1][2], -10.0f);
}

// A point list is read whole: a blank or a tab between its numbers separates them as a comma
// does (the node at z = 2.5), and two numbers are a node at z = 0; a carriage return beside
// commas that may be decimal commas is refused, the run fails, and no node is made.
TEST_F(JournalValues, PointListsMakeTheNodeAtThreeNumbersOrAreRefused) {
  take("pointlists");
  const size_t plate = nodesof("plate.fes").size();
  const struct {
    const char* demo;
    std::array<float, 3> node;
  } made[] = {{"point_blank.dem", {7, 0, 2.5f}}, {"point_tab.dem", {7, 0, 2.5f}}, {"point_two.dem", {7, 0, 0}}};
  for (const auto& m : made) {
    SCOPED_TRACE(m.demo);
    fs::remove(scratch + "/o.fes");
    EXPECT_EQ(playheadless(scratch, m.demo), 0) << errors();
    const auto nodes = nodesof("o.fes");
    ASSERT_EQ(nodes.size(), plate + 1);
    EXPECT_EQ(nodes.back(), m.node);
  }
  const struct {
    const char* demo;
    const char* said;
  } refused[] = {{"point_cr.dem", "a decimal comma?"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.demo);
    fs::remove(scratch + "/o.fes");
    EXPECT_EQ(playheadless(scratch, r.demo), 1);
    EXPECT_NE(errors().find(r.said), std::string::npos) << errors();
    EXPECT_EQ(nodesof("o.fes").size(), plate);
  }
  EXPECT_NE(errors().find("7,0"), std::string::npos);
}

// A node typed as two numbers is the node at z = 0, as the field reads up to three.
TEST_F(JournalValues, ANodeOfTwoNumbersLiesAtZZero) {
  take("two_number_point");
  EXPECT_EQ(playheadless(scratch, "run.dem"), 0) << errors();
  EXPECT_EQ(nodesof("node.fes"), (std::vector<std::array<float, 3>>{{1, 2, 0}}));
}

// The translation vector takes three numbers: fewer is a wrong vector, more is refused naming
// the field and both counts; neither copies anything. Three copy the plate 10 along y.
TEST_F(JournalValues, ATranslationVectorTakesThreeNumbers) {
  take("tranlate_vector");
  const auto plate = nodesof("plate.fes");
  ASSERT_EQ(plate.size(), 9u);
  const struct {
    const char* demo;
    const char* said;
    const char* out;
  } refused[] = {{"run.dem", "*** Direction vector is wrong", "o.fes"},
                 {"vector4.dem", "Vector takes at most 3 numbers, but \"0,0,1,0\" holds 4", "o4.fes"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.demo);
    EXPECT_EQ(playheadless(scratch, r.demo), 1);
    EXPECT_NE(errors().find(r.said), std::string::npos) << errors();
    EXPECT_EQ(nodesof(r.out), plate);
  }
  // A translation makes at most 30 copies: the first and 29 more distances.
  std::string distances = "1";
  for (int k = 1; k < 30; ++k) distances += ",1";
  std::string lines = readfile(scratch + "/vector3.dem");
  lines.replace(lines.find("_2 2,3 "), 7, "_2 " + distances + " ");
  std::ofstream(scratch + "/copies30.dem", std::ios::binary) << lines;
  EXPECT_EQ(playheadless(scratch, "copies30.dem"), 1);
  EXPECT_NE(errors().find("Thickness / more distances takes at most 29 numbers"), std::string::npos) << errors();
  // Three numbers copy the selected element along y, at the first distance and the others.
  EXPECT_EQ(playheadless(scratch, "vector3.dem"), 0) << errors();
  const auto nodes = nodesof("o3.fes");
  EXPECT_GT(nodes.size(), plate.size());
  for (const auto& n : nodes) {
    const bool along = std::any_of(plate.begin(), plate.end(), [&n](const std::array<float, 3>& p) {
      return n[0] == p[0] && n[2] == p[2] && n[1] >= p[1];
    });
    EXPECT_TRUE(along) << n[0] << " " << n[1] << " " << n[2];
  }
}

// A surface load's direction of four numbers and five limits are refused naming the field and
// both counts, and store no load; the sound fields store one with forces.
TEST_F(JournalValues, SurfaceLoadFieldsTakeTheirCounts) {
  take("load_fields");
  const struct {
    const char* demo;
    const char* said;  // null: sound
  } cases[] = {{"run.dem", "Direction vector takes 3 numbers, but \"0,0,1,0\" holds 4"},
               {"limits5.dem", "Limits takes at most 4 numbers, but \"0,1,0,1,0.5\" holds 5"},
               {"sound.dem", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.demo);
    fs::remove(scratch + "/loads.lqd");
    EXPECT_EQ(playheadless(scratch, c.demo), c.said ? 1 : 0) << errors();
    ASSERT_FALSE(nodesof("c.fes").empty());  // the loads are read onto the structure
    if (c.said) {
      EXPECT_NE(errors().find(c.said), std::string::npos) << errors();
    }
    ASSERT_EQ(readloadfile((scratch + "/loads.lqd").c_str(), 0), FileResult::ok);
    const bool stored = elemloadtab.count >= 1 && elemloadtab.forcelists.size() > 1 && !elemloadtab.forcelists[1].empty();
    EXPECT_EQ(stored, c.said == nullptr);
  }
}

// A load polygon typed as pairs with their decimal points is the polygon of its six numbers:
// the same forces as the list written with commas alone.
TEST_F(JournalValues, APolygonTypedAsPairsIsItsSixNumbers) {
  take("polygon_pairs");
  std::vector<std::vector<NodeForce>> forces;
  for (const char* demo : {"run.dem", "commas.dem"}) {
    SCOPED_TRACE(demo);
    EXPECT_EQ(playheadless(scratch, demo), 0) << errors();
    ASSERT_FALSE(nodesof("c.fes").empty());
    const std::string file = scratch + (demo[0] == 'r' ? "/pairs.lqd" : "/commas.lqd");
    ASSERT_EQ(readloadfile(file.c_str(), 0), FileResult::ok);
    ASSERT_GE(elemloadtab.count, 1);
    forces.push_back(elemloadtab.forcelists[1]);
    EXPECT_FALSE(forces.back().empty());
  }
  EXPECT_EQ(forces[0], forces[1]);
}

// NASTRAN, ASCII and DXF lines with a number more or less in a group are refused naming the
// group and both counts, and write and read nothing; the lines as written are read.
TEST_F(JournalValues, ExchangeLinesTakeTheirCounts) {
  const std::string examples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
  for (const char* f : {"nastranplate.fes", "nastranplate.lqd", "bracket.efe", "bracket.efp", "bracket.dxf"})
    fs::copy_file(examples + f, scratch + "/" + f, fs::copy_options::overwrite_existing);
  const std::string start = "#demovers 60\n#changestruct _1 2 \n";
  const std::string plate = start + "#loadstruct _1 2 _2 0 0 _3 ./nastranplate \n";
  const struct {
    std::string lines;
    const char* said;  // null: read
    const char* written;
  } cases[] = {
      {plate + "#nastran _1 0 0 1 _2 ./deck.dat \n", nullptr, "deck.dat"},
      {plate + "#nastran _1 0 0 1 1 1 _2 ./deck.dat \n", nullptr, "deck.dat"},
      {plate + "#nastran _1 0 0 1 1 _2 ./deck.dat \n", "group _1 (write options) holds 4 values, but takes 3 or 5", "deck.dat"},
      {plate + "#nastran _1 0 0 1 1 1 0 _2 ./deck.dat \n", "group _1 (write options) holds 6 values, but takes 3 or 5", "deck.dat"},
      {plate + "#nastran _1 0 0 1 _2 ./deck.dat ./other.dat \n", "holds 2 values, but takes 1", "deck.dat"},
      {start + "#loadascii _1 0 0 0 0 0 0 0 0 _2 ./bracket.efp \n#saveascii _1 ./out.efp \n", nullptr, "out.efp"},
      {start + "#loadascii _1 0 0 0 0 0 0 0 _2 ./bracket.efp \n#saveascii _1 ./out.efp \n",
       "group _1 (ID ranges) holds 7 values, but takes 8", "out.efp"},
      {start + "#loadascii _1 0 0 0 0 0 0 0 0 0 _2 ./bracket.efp \n#saveascii _1 ./out.efp \n",
       "group _1 (ID ranges) holds 9 values, but takes 8", "out.efp"},
      {start + "#loadascii _1 0 0 0 0 0 0 0 0 _2 ./bracket.efp _3 1 1 \n#saveascii _1 ./out.efp \n",
       "holds 2 values, but takes 3", "out.efp"},
      {start + "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0 _4 ./bracket.dxf _5 2 0 _7 0 \n"
               "#saveascii _1 ./out.efp \n",
       nullptr, "out.efp"},
      {start + "#getautocad $l _1 1 1 1 _2 50 160 0 _3 0 0 40 0 _4 ./bracket.dxf _5 2 0 _7 0 \n"
               "#saveascii _1 ./out.efp \n",
       "group _2 holds 3 values, but takes 4", "out.efp"},
      {start + "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0 0 _4 ./bracket.dxf _5 2 0 _7 0 \n"
               "#saveascii _1 ./out.efp \n",
       "group _3 holds 5 values, but takes 4", "out.efp"},
      {start + "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0 _4 ./bracket.dxf _5 2 1 _6 0 1 _7 0 \n"
               "#saveascii _1 ./out.efp \n",
       "group _6 (layer positions) holds 2 values, but takes 1", "out.efp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    fs::remove(scratch + "/" + c.written);
    std::ofstream(scratch + "/case.dem", std::ios::binary) << c.lines;
    EXPECT_EQ(playheadless(scratch, "case.dem"), c.said ? 1 : 0) << errors();
    if (c.said) {
      EXPECT_NE(errors().find(c.said), std::string::npos) << errors();
      // Refused before anything was read or written: nothing to save, no deck.
      EXPECT_FALSE(fs::exists(scratch + "/" + c.written));
    } else {
      EXPECT_TRUE(fs::exists(scratch + "/" + c.written));
    }
  }
}

}  // namespace
