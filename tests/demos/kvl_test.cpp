// The KVL commands through their dialogs, as a user drives them: testKVL computes the
// visible faces of cubes (one hiding the other, two penetrating each other) into the macro
// structure and checks quadrilaterals; KVLKK writes the edge-ID file through the file
// dialog; KVLMat assigns material IDs; Durchdr finds nodes on edges, corrects and undoes,
// lifts faces off a plane, and refuses what it cannot use. None of them writes a journal
// line: a recorded session holds only the lines of the other commands, and a replayed
// keyword line only shows the dialog.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/demosession.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/services.h"
#include "cpprout/intersection/durchdr.h"
#include "cpprout/intersection/kvlkk.h"
#include "cpprout/intersection/kvlmat.h"
#include "cpprout/intersection/kvlview.h"
#include "cpprout/intersection/state.h"
#include "cpprout/intersection/testkvl.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/helpviewer.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

using Ids = std::vector<int32_t>;
using Point = std::array<float, 3>;

constexpr int32_t kTestKVL = 771, kDurchdr = 772, kKVLMat = 773, kKVLKK = 774;

class KvlCommands : public AppFixture {
 protected:
  // A fresh FE structure of the nodes, current; elements follow with element().
  static void nodes(const std::vector<Point>& points, int32_t elements = 40) {
    freestruct(2);
    createstruct(elements, 8, static_cast<int32_t>(points.size()) + 10, 2);
    for (const Point& p : points) demonode(festruct, p[0], p[1], p[2]);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  static int32_t element(std::initializer_list<int32_t> corners) {
    return demoelement(festruct, corners.size() == 4 ? 40 : 30, 1, corners);
  }
  // The FE structure of cubes (corner, edge length), six quadrilaterals each facing
  // outwards, all plotted: cube c holds elements 6c + 1 .. 6c + 6.
  static void cubes(const std::vector<std::pair<Point, float>>& list) {
    std::vector<Point> points;
    for (const auto& [at, size] : list)
      for (int32_t k = 0; k < 8; ++k)
        points.push_back({at[0] + size * static_cast<float>(k & 1), at[1] + size * static_cast<float>((k >> 1) & 1),
                          at[2] + size * static_cast<float>(k >> 2)});
    nodes(points);
    const int32_t quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (size_t c = 0; c < list.size(); ++c)
      for (const auto& q : quads) {
        const int32_t o = 8 * static_cast<int32_t>(c);
        element({o + q[0], o + q[1], o + q[2], o + q[3]});
      }
    plotallelements(2);
  }
  // Area of the macro structure's faces in the picture plane (the visible faces keep
  // their view coordinates).
  static double picturearea() {
    const StructureContainer& s = macrostruct;
    double total = 0;
    for (int32_t i = 1; i <= s.elemcount; ++i) {
      const int32_t* row = s.row(i);
      if (row[1] == 1) continue;
      const int32_t n = row[1] == 40 ? 4 : 3;
      double a = 0;
      for (int32_t k = 0; k < n; ++k) {
        const float *p = s.coord(row[4 + k]), *q = s.coord(row[4 + (k + 1) % n]);
        a += double(p[0]) * q[1] - double(q[0]) * p[1];
      }
      total += std::fabs(a) / 2;
    }
    return total;
  }
  // The testKVL dialog, started from the menu (the first start answered yes when asked).
  static platform::Dialog* testkvldialog() {
    platform::queueheadlessanswer(platform::answeryes);
    runcommand(kTestKVL, 0, nullptr);
    platform::clearheadlessanswers();
    return testkvlcmd ? testkvlcmd->dialog.get() : nullptr;
  }
  static void check(platform::Dialog* d, int32_t id, int32_t state) {
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->control(id), nullptr) << id;
    d->control(id)->setcheck(state);
  }
  // View mode 1 (eye point given) with the eye typed into edit 1000.
  static void eyepoint(platform::Dialog* d, const char* eye) {
    check(d, 1445, 0);
    check(d, 1288, 0);
    check(d, 1002, 1);
    settextof(d, 1000, eye);
  }
  // A command's dialog as the menu shows it.
  template <class Cmd>
  static platform::Dialog* showndialog(Cmd& cmd) {
    cmd->run(nullptr, 0);
    return cmd->dialog.get();
  }
  std::string save(const char* name, int32_t type = 2) {
    const std::string path = scratch + "/" + name;
    EXPECT_EQ(writestructfile(type, path.c_str(), 0, true), FileResult::ok) << name;
    return readfile(path);
  }
};

TEST_F(KvlCommands, FirstStartAsksBeforeTheMacroStructureGoes) {
  createstruct(5, 8, 5, 1);
  for (int32_t k = 0; k < 3; ++k) demonode(macrostruct, float(k & 1), float(k >> 1));
  demoelement(macrostruct, 30, 1, {1, 2, 3});
  cubes({{{0, 0, 0}, 1}});
  MessageCapture capture;
  platform::queueheadlessanswer(platform::answerno);
  runcommand(kTestKVL, 0, nullptr);
  EXPECT_EQ(capture.count("Macro structure will be deleted. Continue ?"), 1) << capture.text();
  EXPECT_EQ(testkvlcmd, nullptr);
  EXPECT_EQ(macrostruct.elemcount, 1);
  // Asked again at the next start; yes releases the macro structure and opens the dialog.
  platform::Dialog* d = testkvldialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(capture.count("Macro structure will be deleted. Continue ?"), 2);
  EXPECT_TRUE(!macrostruct.hasrows() || macrostruct.elemcount == 0);
  EXPECT_EQ(textof(d, 2071), "2000");
  // A computation rebuilds the macro structure; later starts do not ask.
  eyepoint(d, "100000 100000 100000");
  click(d, 1);
  ASSERT_EQ(macrostruct.elemcount, 3);
  runcommand(kTestKVL, 0, nullptr);
  EXPECT_EQ(capture.count("Macro structure will be deleted. Continue ?"), 2);
  EXPECT_EQ(macrostruct.elemcount, 3);
}

// Two unit cubes on the view diagonal: the near one hides the far one completely. The
// visible faces are the near cube's three sides facing the eye, covering a regular hexagon
// of area sqrt(3); saved as a macro structure file and read back they are the same.
TEST_F(KvlCommands, NearCubeHidesTheFarOne) {
  cubes({{{0, 0, 0}, 1}, {{2, 2, 2}, 1}});
  platform::Dialog* d = testkvldialog();
  eyepoint(d, "100000 100000 100000");
  MessageCapture capture;
  click(d, 1);
  EXPECT_EQ(capture.count("Visible surfaces are saved as new macro structure"), 1) << capture.text();
  EXPECT_EQ(currentstructtype, 1);
  ASSERT_EQ(macrostruct.elemcount, 3);
  Ids sources;
  for (int32_t i = 1; i <= 3; ++i) sources.push_back(macrostruct.row(i)[0]);
  std::sort(sources.begin(), sources.end());
  EXPECT_EQ(sources, (Ids{8, 10, 12}));  // the near cube's top, y = 3 and x = 3 sides
  EXPECT_NEAR(picturearea(), std::sqrt(3.0), 1e-3);
  const std::string mes = save("visible.mes", 1);
  ASSERT_FALSE(mes.empty());
  freestruct(1);
  ASSERT_EQ(readstructfile(1, (scratch + "/visible.mes").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(macrostruct.elemcount, 3);
  EXPECT_NEAR(picturearea(), std::sqrt(3.0), 1e-3);
}

// A cube passing through a side of a larger one: with "Plot intersection points" the
// result holds point elements, each on the square where the small cube's sides cross the
// side x = 2 of the large one; without, none.
TEST_F(KvlCommands, IntersectionPointsOnlyWhenAsked) {
  cubes({{{0, 0, 0}, 2}, {{1.2f, 0.5f, 0.5f}, 1}});
  platform::Dialog* d = testkvldialog();
  for (const int32_t on : {1, 0}) {
    SCOPED_TRACE(on);
    eyepoint(d, "7000,3000,5000");
    check(d, 1005, on);
    click(d, 1);
    ASSERT_GT(macrostruct.elemcount, 0);
    int32_t points = 0;
    for (int32_t i = 1; i <= macrostruct.elemcount; ++i) {
      const int32_t* row = macrostruct.row(i);
      if (row[1] != 1) continue;
      ++points;
      float in[6] = {}, p[6] = {};
      for (int k = 0; k < 3; ++k) in[3 + k] = macrostruct.coord(row[4])[k];
      viewtransform(in, p, 1);
      EXPECT_NEAR(p[3], 2, 1e-3);
      const float dy = std::fabs(p[4] - 1), dz = std::fabs(p[5] - 1);
      EXPECT_NEAR(std::max(dy, dz), 0.5, 1e-3) << p[4] << " " << p[5];
    }
    if (on) {
      // The corners of the square where the unit cube's sides meet the side x = 2.
      EXPECT_EQ(points, 4);
    } else {
      EXPECT_EQ(points, 0);
    }
  }
}

// View mode 2 with five values: a picture for each step 0 .. the fifth value (truncated),
// elevation and azimuth stepping; the answer after each picture goes on, stops, or goes on
// without asking. Fewer values give one picture, a negative last step none.
TEST_F(KvlCommands, ImageSequence) {
  cubes({{{0, 0, 0}, 1}});
  platform::Dialog* d = testkvldialog();
  check(d, 1445, 0);
  check(d, 1002, 0);
  check(d, 1288, 1);
  static int32_t answer = 1;
  demopauseanswer = [] { return answer; };
  struct Case {
    const char* values;
    int32_t answer, pictures, pauses, computed;
  } cases[] = {{"30 45 10 20 2.9", 1, 3, 3, 3}, {"30 45 10 20 2.9", 0, 1, 1, 1}, {"30 45 10 20 2.9", 2, 3, 1, 3},
               {"30 45 10 20 0", 1, 1, 1, 1},   {"30 45 10 20 -1", 1, 0, 0, 0},  {"30 45", 1, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values) + " answer " + std::to_string(c.answer));
    settextof(d, 1000, c.values);
    answer = c.answer;
    demopausecount = 0;
    MessageCapture capture;
    click(d, 1);
    EXPECT_EQ(capture.count(" phi = "), c.pictures) << capture.text();
    EXPECT_EQ(demopausecount, c.pauses);
    if (c.pictures >= 3) {
      EXPECT_EQ(capture.count("   3 phi =  50.00 psi =  85.00"), 1) << capture.text();
    }
    // A single picture (or none) still computes once from the first two values; a
    // sequence leaves the wait word at -1.
    EXPECT_EQ(capture.count("Visible surfaces are saved"), c.computed);
    if (std::count(c.values, c.values + std::strlen(c.values), ' ') == 4) {
      EXPECT_EQ(demosession->waitstate, -1);
    }
  }
  demopauseanswer = nullptr;
}

// "Apply": with no check kind chosen the twisted-quadrilateral check (set 1), with
// "Check angle on surface corners" the corner check (set 2).
TEST_F(KvlCommands, ApplySplitsFaultyQuadrilaterals) {
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.1f}, {0, 1, 0}, {2, 0, 0}, {4, 0, 0}, {3, 1, 0}, {3, 3, 0}});
  element({1, 2, 3, 4});  // folded
  element({5, 6, 8, 7});  // concave at node 7
  plotallelements(2);
  platform::Dialog* d = testkvldialog();
  check(d, 1157, 0);
  check(d, 1156, 0);
  MessageCapture capture;
  click(d, 32779);
  EXPECT_EQ(capture.count("1 elements are divided into 2 triangle elements (see SET 1)"), 1) << capture.text();
  EXPECT_EQ(setids(festruct, 1), (Ids{1, 3}));
  check(d, 1156, 1);
  click(d, 32779);
  EXPECT_EQ(capture.count("1 elements are divided into 2 triangle elements (see SET 2)"), 1) << capture.text();
  EXPECT_EQ(setids(festruct, 2), (Ids{2, 4}));
  EXPECT_EQ(festruct.elemcount, 4);
}

// Two quadrilaterals meeting at a right angle along one side.
class KvlEdgeFile : public KvlCommands {
 protected:
  void SetUp() override {
    KvlCommands::SetUp();
    build();
  }
  static void build() {
    nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}});
    element({1, 2, 3, 4});
    element({2, 5, 6, 3});
  }
  static constexpr const char* kExpected = "2\n  3000  1000  3000  3000\n  3000  3000  3000  1000\n";
};

TEST_F(KvlEdgeFile, WrittenThroughTheFileDialog) {
  const std::string name = scratch + "/edges.txt";
  queuepath(name);
  MessageCapture capture;
  runcommand(kKVLKK, 0, nullptr);
  EXPECT_EQ(readfile(name), kExpected);
  EXPECT_EQ(capture.count("Edge IDs are saved in the file"), 1) << capture.text();
  // An existing file is replaced only when the user agrees.
  writebytes(name, {'o', 'l', 'd'});
  platform::queueheadlessanswer(platform::answerno);
  queuepath(name);
  runcommand(kKVLKK, 0, nullptr);
  EXPECT_EQ(readfile(name), "old");
  platform::queueheadlessanswer(platform::answeryes);
  queuepath(name);
  runcommand(kKVLKK, 0, nullptr);
  EXPECT_EQ(readfile(name), kExpected);
}

TEST_F(KvlEdgeFile, TheSystemsOwnFilesAreNeverWritten) {
  fs::create_directories(scratch + "/dir.mes");
  struct Case {
    std::string name;
    bool written;
  } cases[] = {{"a.mes", false},  {"A.FES", false},      {"a.vd", false},  {"b.Dem", false},
               {"a.mes.txt", true}, {"dir.mes/edges", true}, {"a.txt", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.name.empty() ? std::string() : scratch + "/" + c.name;
    queuepath(path);
    MessageCapture capture;
    runcommand(kKVLKK, 0, nullptr);
    EXPECT_EQ(capture.count("Wrong file title"), c.written ? 0 : 1) << capture.text();
    if (!path.empty()) {
      EXPECT_EQ(fs::exists(path), c.written);
    }
  }
}

TEST_F(KvlEdgeFile, RefusalsWriteNothing) {
  struct Case {
    const char* name;
    void (*setup)();
    const char* message;  // nullptr: nothing said
  } cases[] = {
      {"macro structure current", [] { currentstruct = &macrostruct; currentstructtype = kMacroStruct; },
       "FE structure must be used"},
      {"a beam", [] { festruct.editrow(2)[1] = 20; }, "only elements of type 30 and 40 are allowed"},
      {"one element", [] { festruct.elemcount = 1; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    createstruct(5, 8, 5, 1);
    demonode(macrostruct, 0, 0);
    demonode(macrostruct, 1, 0);
    demoelement(macrostruct, 20, 1, {1, 2});
    build();
    c.setup();
    const std::string name = scratch + "/edges.txt";
    queuepath(name);
    MessageCapture capture;
    runcommand(kKVLKK, 0, nullptr);
    platform::clearqueueddialoganswers();
    EXPECT_FALSE(fs::exists(name));
    if (c.message) {
      EXPECT_EQ(capture.count(c.message), 1) << capture.text();
    }
  }
}

// A replayed keyword line runs the command with its file dialog; headless without an
// answer the name is empty, which is a failure of the run.
TEST_F(KvlEdgeFile, ReplayedLineAsksForTheFile) {
  const std::string name = scratch + "/replayed.txt";
  clearrunfailures();
  queuepath(name);
  runcommand(kKVLKK, 1, "#KVLKK ");
  EXPECT_EQ(readfile(name), kExpected);
  EXPECT_EQ(runfailures(), 0);
  runcommand(kKVLKK, 1, "#KVLKK ");
  EXPECT_EQ(runfailures(), 1);
  clearrunfailures();
}

TEST_F(KvlCommands, MaterialIDsAreAssignedToTheSelection) {
  cubes({{{0, 0, 0}, 1}});
  runcommand(kKVLMat, 0, nullptr);
  ASSERT_NE(kvlmatcmd, nullptr);
  platform::Dialog* d = kvlmatcmd->dialog.get();
  click(d, 1022);  // All
  EXPECT_EQ(textof(d, 1053), "6");
  settextof(d, 1000, "5");
  click(d, 1);
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(festruct.row(i)[2], 5) << i;
  // Group IDs: none of the cube's elements has group 9; an empty material edit gives 0.
  settextof(d, 1025, "9");
  click(d, 1321);
  EXPECT_EQ(textof(d, 1053), "0");
  EXPECT_EQ(textof(d, 1025), " ");
  click(d, 1022);
  settextof(d, 1000, "");
  click(d, 1);
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(festruct.row(i)[2], 0) << i;
  // With the macro structure current only "Plot " works.
  settextof(d, 1000, "3");
  currentstruct = &macrostruct;
  currentstructtype = kMacroStruct;
  MessageCapture capture;
  click(d, 1);
  click(d, 1022);
  EXPECT_EQ(capture.count("Macro structure is active only plot is possible"), 2) << capture.text();
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(festruct.row(i)[2], 0) << i;
}

TEST_F(KvlCommands, MaterialPlotDrawsOnlyElementsWithAMaterial) {
  cubes({{{0, 0, 0}, 1}});
  for (int32_t i = 1; i <= 3; ++i) festruct.editrow(i)[2] = 0;
  const std::vector<int32_t> select = festruct.elemselect, colors = festruct.elemcolor;
  runcommand(kKVLMat, 0, nullptr);
  click(kvlmatcmd->dialog.get(), 1140);
  EXPECT_GE(findnameslot("kvlmw2", 0), 0);
  EXPECT_EQ(festruct.elemselect, select);
  EXPECT_EQ(festruct.elemcolor, colors);
}

// A strip of two quadrilaterals and a triangle whose corner lies on the strip's outer side
// (a T-junction at node 7).
class KvlSurfaceChecks : public KvlCommands {
 protected:
  void SetUp() override {
    KvlCommands::SetUp();
    nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 1, 0}, {0.5f, 2, 0}});
    element({1, 2, 5, 6});
    element({2, 3, 4, 5});
    element({7, 5, 8});
    plotallelements(2);
    runcommand(kDurchdr, 0, nullptr);
    d = durchdrcmd ? durchdrcmd->dialog.get() : nullptr;
  }
  bool undoenabled() const { return d && d->control(1833) && d->control(1833)->isenabled(); }
  platform::Dialog* d = nullptr;
};

TEST_F(KvlSurfaceChecks, NodesOnEdgesCorrectedAndUndone) {
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textof(d, 2107), "0.0001");
  const std::string original = save("original.fes");
  MessageCapture capture;
  click(d, 2091);  // "Aplly"
  EXPECT_EQ(capture.count("1  edges found"), 1) << capture.text();
  EXPECT_FALSE(undoenabled());
  EXPECT_GE(findnameslot("durchdr3", 0), 0);  // the edge's ends and the node on it
  // "Plot": the element with that edge joins the selection (empty here) in set 3.
  std::fill(festruct.elemselect.begin(), festruct.elemselect.end(), 0);
  click(d, 2092);
  EXPECT_EQ(setids(festruct, 3), (Ids{1}));
  EXPECT_GE(findnameslot("durchdr3", 0), 0);
  click(d, 2104);  // "Correct": the quadrilateral becomes a quadrilateral and a triangle
  EXPECT_TRUE(undoenabled());
  ASSERT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.row(4)[1], 30);
  const std::string corrected = save("corrected.fes");
  EXPECT_NE(corrected, original);
  // Found again on the corrected structure: nothing left.
  click(d, 2091);
  EXPECT_EQ(capture.count("0  edges found"), 1) << capture.text();
  EXPECT_FALSE(undoenabled());  // the new search dropped the undo store
  EXPECT_EQ(save("again.fes"), corrected);
  // Undo right after a correction gives the original file back.
  ASSERT_EQ(readstructfile(2, (scratch + "/original.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  plotallelements(2);
  click(d, 2091);
  click(d, 2104);
  ASSERT_EQ(festruct.elemcount, 4);
  click(d, 1833);
  EXPECT_FALSE(undoenabled());
  EXPECT_EQ(save("undone.fes"), original);
  // Starting the command anew leaves "Undo" disabled.
  click(d, 2091);
  click(d, 2104);
  EXPECT_TRUE(undoenabled());
  runcommand(kDurchdr, 0, nullptr);
  EXPECT_FALSE(undoenabled());
}

TEST_F(KvlSurfaceChecks, ValuesBelowTheLimitAreRefused) {
  ASSERT_NE(d, nullptr);
  const std::string before = save("before.fes");
  struct Case {
    int32_t edit, button;
    const char* value;
  } cases[] = {{1000, 1485, "0"}, {1008, 2089, "0"}, {1008, 2093, "1e-9"}, {2107, 2091, "-1"}, {1008, 1790, "x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    runcommand(kDurchdr, 0, nullptr);
    settextof(d, c.edit, c.value);
    MessageCapture capture;
    click(d, c.button);
    const bool word = std::string(c.value) == "x";
    EXPECT_EQ(capture.count(word ? "Inadmissible character in Min distance of nodes from surface: \"x\"" : "Given value for eps is wrong"), 1)
        << capture.text();
    EXPECT_EQ(durchdrdata.facecount, 0);
  }
  EXPECT_EQ(save("after.fes"), before);
  // "Find" and then "Aplly": the points are gone, "Plot" says so.
  runcommand(kDurchdr, 0, nullptr);
  settextof(d, 1008, "0.01");
  settextof(d, 2107, "0.0001");
  click(d, 2089);
  click(d, 2091);
  MessageCapture capture;
  click(d, 1140);
  EXPECT_EQ(capture.count("No intersection points are stored"), 1) << capture.text();
}

// "Move faces lying on plane surface": the triangle lifted off the strip's plane would be
// refused (no edge leaves the plane), so a standing wall is added at the triangle's far
// corner; the answer to the question decides whether the move stays.
TEST_F(KvlSurfaceChecks, FacesOffThePlaneAfterTheQuestion) {
  ASSERT_NE(d, nullptr);
  // An island of one quadrilateral beside the strip, with a wall going up from one side.
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}, {3, 0, 1}, {4, 0, 1}});
  element({1, 2, 3, 4});
  element({5, 6, 7, 8});
  element({5, 9, 10, 6});
  plotallelements(2);
  durchdrcmd->options.pickface = [] { return 1; };
  const std::vector<float> coords = festruct.coords;
  for (const int32_t answer : {platform::answerno, platform::answeryes}) {
    SCOPED_TRACE(answer);
    platform::queueheadlessanswer(answer);
    MessageCapture capture;
    click(d, 1790);
    EXPECT_EQ(capture.count("4 nodes are translated"), 1) << capture.text();
    if (answer == platform::answerno) {
      EXPECT_EQ(festruct.coords, coords);
    } else {
      for (int32_t v = 5; v <= 8; ++v) EXPECT_NEAR(festruct.coord(v)[2], 1.02f * 0.01f, 1e-6) << v;
      for (int32_t v = 1; v <= 4; ++v) EXPECT_EQ(festruct.coord(v)[2], 0.0f) << v;
    }
    EXPECT_EQ(durchdrdata.facecount, 0);  // the working copy is dropped after the question
  }
  // A picked element that is no working face is refused and moves nothing.
  festruct.coords = coords;
  plotallelements(2);
  plotparams.plotted[3] = 0;
  durchdrcmd->options.pickface = [] { return 3; };
  MessageCapture capture;
  click(d, 1790);
  EXPECT_EQ(capture.count("Number of selected nodes is wrong"), 1) << capture.text();
  EXPECT_EQ(capture.count("nodes are translated"), 0);
  EXPECT_EQ(festruct.coords, coords);
  // So is a picked node that only the unplotted wall uses, for the rectangle.
  durchdrcmd->options.picknodes = [](int32_t* n, int32_t) {
    n[0] = 1;
    n[1] = 2;
    n[2] = 9;
    return 3;
  };
  click(d, 1017);
  EXPECT_EQ(capture.count("Number of selected nodes is wrong"), 2) << capture.text();
  EXPECT_EQ(festruct.coords, coords);
}

// A square pierced by a standing quadrilateral and doubled by a second element on the same
// nodes: "Find" lists the points, "Plot edges" draws them with the elements into set 3,
// "Apply" of "Find surfaces on surfaces" lists the doubled pair, "Check height of
// surfaces" the thin standing face.
TEST_F(KvlSurfaceChecks, PiercedAndDoubledFaces) {
  ASSERT_NE(d, nullptr);
  nodes({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0.5f, -1}, {1, 0.6f, -1}, {1, 0.6f, 1}, {1, 0.5f, 1}});
  element({1, 2, 3, 4});
  element({5, 6, 7, 8});
  element({1, 2, 3, 4});
  plotallelements(2);
  MessageCapture capture;
  click(d, 2089);
  EXPECT_EQ(capture.count("Number of found intersection points = 4"), 1) << capture.text();
  EXPECT_GE(findnameslot("durchdr", 0), 0);
  check(d, 1012, 0);
  click(d, 2106);
  EXPECT_EQ(setids(festruct, 3), (Ids{1, 2, 3}));
  EXPECT_GE(findnameslot("durchdr1", 0), 0);
  EXPECT_GE(findnameslot("durchdr2", 0), 0);
  click(d, 2093);
  EXPECT_EQ(capture.count("2 surfaces found, see SET 3"), 1) << capture.text();
  EXPECT_EQ(setids(festruct, 3), (Ids{1, 3}));
  settextof(d, 1000, "0.2");
  click(d, 1485);
  EXPECT_EQ(capture.count("1 surfaces found, see SET 3"), 1) << capture.text();
  EXPECT_EQ(setids(festruct, 3), (Ids{2}));
}

// Nothing of these commands reaches the journal: a session through their dialogs records
// only the other commands' lines (the structure loaded, the selection made in KVLMat,
// the file saved), and a replayed keyword line shows the dialog without changing anything.
TEST_F(KvlSurfaceChecks, RecordedSessionHoldsOnlyTheOtherCommandsLines) {
  ASSERT_NE(d, nullptr);
  const std::string original = save("strip.fes");
  const std::string session = scratch + "/session.dem";
  startrecording(session);
  click(d, 2091);
  click(d, 2104);
  runcommand(kKVLMat, 0, nullptr);
  click(kvlmatcmd->dialog.get(), 1022);
  settextof(kvlmatcmd->dialog.get(), 1000, "4");
  click(kvlmatcmd->dialog.get(), 1);
  platform::Dialog* t = testkvldialog();
  click(t, 32779);
  stoprecording();
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "$a "), 1) << journal;  // KVLMat's "All"
  for (const char* keyword : {"#testKVL", "#Durchdr", "#KVLMat", "#KVLKK"})
    EXPECT_EQ(countof(journal, keyword), 0) << keyword << "\n" << journal;
  // Replayed on the original strip, the session changes nothing the commands did.
  ASSERT_EQ(readstructfile(2, (scratch + "/strip.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  clearrunfailures();
  play(session);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(save("replayed.fes"), original);
  // Hand-written keyword lines: the dialogs are shown in replay mode, the model stays.
  const std::string demo = writedemo("keywords.dem", "#demovers 60\n#testKVL \n#Durchdr \n#KVLMat \n");
  play(demo);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(save("keywords.fes"), original);
  EXPECT_EQ(durchdrcmd->runmode, 1);
}

// The help pages are built into the program, and the start page leads to each of them.
TEST(KvlHelp, PagesAreEmbeddedAndLinked) {
  QFile index(":/help/en/index.htm");
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const std::string start = index.readAll().toStdString();
  for (const char* page : {"KVL_Computation.htm", "KVL_Intersections.htm", "KVL_Material.htm", "KVL_Edge_IDs.htm"}) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(platform::helppageexists(std::string(":/help/en/") + page));
    EXPECT_EQ(countof(start, std::string("href=\"") + page + "\""), 1);
  }
}

// The example: kvl.fes holds a cube of edge 2 and a unit cube passing through its side
// x = 2 (VORNIKA_WRITE_EXAMPLES=1 writes it anew); kvl.dem loads and plots it and opens
// the three dialogs, changing nothing. What its comments suggest then gives the four
// points where the small cube's edges pierce that side, and the visible faces.
TEST_F(KvlCommands, ExampleDemo) {
  const std::string examples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
  cubes({{{0, 0, 0}, 2}, {{1.2f, 0.5f, 0.5f}, 1}});
  const std::string made = save("kvl.fes");
  if (std::getenv("VORNIKA_WRITE_EXAMPLES") != nullptr) writebytes(examples + "kvl.fes", readbytes(scratch + "/kvl.fes"));
  EXPECT_EQ(readfile(examples + "kvl.fes"), made);
  for (const char* f : {"kvl.dem", "kvl.fes"})
    fs::copy_file(examples + f, scratch + "/" + f, fs::copy_options::overwrite_existing);
  freestruct(2);
  clearrunfailures();
  play(scratch + "/kvl.dem");
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(save("after.fes"), made);
  ASSERT_NE(testkvlcmd, nullptr);
  ASSERT_NE(durchdrcmd, nullptr);
  ASSERT_NE(kvlmatcmd, nullptr);
  EXPECT_EQ(durchdrcmd->runmode, 1);
  EXPECT_FALSE(macrostruct.hasrows() && macrostruct.elemcount > 0);
  // "Find" in the intersection dialog.
  platform::Dialog* d = showndialog(durchdrcmd);
  MessageCapture capture;
  click(d, 2089);
  EXPECT_EQ(capture.count("Number of found intersection points = 4"), 1) << capture.text();
  // The visible faces with the crossing points.
  platform::Dialog* t = testkvldialog();
  eyepoint(t, "7000,3000,5000");
  check(t, 1005, 1);
  click(t, 1);
  // The large cube's three sides turned to the eye (the side x = 2 in pieces around the
  // unit cube), and of the unit cube the end and the two strips of its sides that come out
  // of the large one: 14 pieces (outlinepath_test.cpp compares such regions with the exact
  // subtraction), and the four points.
  int32_t faces = 0, points = 0;
  for (int32_t i = 1; i <= macrostruct.elemcount; ++i) (macrostruct.row(i)[1] != 1 ? faces : points) += 1;
  EXPECT_EQ(faces, 14);
  EXPECT_EQ(points, 4);
}

}  // namespace
