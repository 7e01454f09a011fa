// Pressures and distributed surface loads end to end: the example demos store node forces
// that add up to their loads in the load file; a session recorded through the dialogs
// replays to the same load file; bad replayed lines are refused and change nothing; the
// dialogs show, delete and sum their records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/commands.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/helpviewer.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/messagecapture.h"
#include "support/modelsnapshot.h"
#include "support/platemodels.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
const std::string kSurfaces = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./surfaces \n";
const std::string kBlock = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n";

struct Sums {
  double force[3] = {0, 0, 0};
  double magnitude = 0;
};
Sums sums(int32_t record) {
  Sums s;
  const ElementLoadTable& t = elemloadtab;
  if (record < 1 || record > t.count) return s;
  for (const NodeForce& f : t.forcelists[record]) {
    for (int c = 0; c < 3; ++c) s.force[c] += f.force[c];
    s.magnitude += std::hypot(f.force[0], f.force[1], f.force[2]);
  }
  return s;
}

// The display lists of the picture, by name, in registry order.
std::vector<std::string> picturelists() {
  std::vector<std::string> names;
  for (const DisplayListEntry& e : glnames)
    if (e.name[0] != '\0') names.push_back(std::string(e.name) + (e.state == 0 ? "" : " (hidden)"));
  return names;
}

class SurfaceLoadsDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    resetloadstate();
    for (const char* f : {"surfaces.fes", "block.fes", "flast.dem", "fdruck.dem"})
      fs::copy_file(kExamples + f, path(f));
  }
  void TearDown() override {
    // No to the questions of the exit (save the loads?) before the program ends.
    platform::clearqueueddialoganswers();
    platform::setheadlessanswer(platform::answerno);
    AppFixture::TearDown();
    resetloadstate();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
};

TEST_F(SurfaceLoadsDemo, ExamplesStoreForcesThatAddUpToTheirLoads) {
  const double pi = 3.14159265358979;
  clearrunfailures();
  play(path("flast.dem"));
  EXPECT_EQ(runfailures(), 0);
  resetloadstate();
  ASSERT_EQ(readloads(path("surfaces_loads.lqd").c_str()), FileResult::ok);
  ASSERT_EQ(elemloadtab.count, 4);
  struct Case {
    int32_t record;
    double force[3];
    double magnitude;
  };
  const Case cases[] = {
      {1, {0, 0, 20}, 20},                           // linear 1..4 over 4 x 2
      {2, {0, 0, 2 * 0.32 * 8}, 2 * 0.32 * 8},       // 2 over the triangle
      {3, {0, 0, -3 * pi / 2 * 6}, 3 * pi / 2 * 6},  // 3 theta (r3^2 - r1^2) / 2, downwards
      {4, {std::nan(""), std::nan(""), 0}, 12},      // the total, radially
  };
  for (const Case& c : cases) {
    const Sums s = sums(c.record);
    EXPECT_EQ(elemloadtab.records[c.record][11], 1);
    EXPECT_NEAR(s.magnitude, c.magnitude, 1e-4 * c.magnitude) << c.record;
    for (int k = 0; k < 3; ++k)
      if (!std::isnan(c.force[k])) {
        EXPECT_NEAR(s.force[k], c.force[k], 1e-4 * c.magnitude) << c.record << " " << k;
      }
  }
  // The cylinder's forces point away from its axis x = 20, y = 0; the typed totals stay in
  // the records (0 where the conversion computed it).
  ASSERT_EQ(readstructfile(2, path("surfaces.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  for (const NodeForce& f : elemloadtab.forcelists[4]) {
    const float* x = festruct.coord(static_cast<int32_t>(f.nodeid));
    EXPECT_GT(f.force[0] * (x[0] - 20) + f.force[1] * x[1], 0) << f.nodeid;
  }
  EXPECT_EQ(elemloadtab.values[1][4], 0.0f);
  EXPECT_EQ(elemloadtab.values[4][4], 12.0f);

  clearrunfailures();
  resetloadstate();
  play(path("fdruck.dem"));
  EXPECT_EQ(runfailures(), 0);
  // The load plot drew the faces of the element load and the index numbers.
  EXPECT_GE(findnameslot("m_ellast", 0), 0);
  EXPECT_GE(findnameslot("m_num", 0), 0);
  resetloadstate();
  ASSERT_EQ(readloads(path("block_pressure.lqd").c_str()), FileResult::ok);
  ASSERT_EQ(elemloadtab.count, 3);
  EXPECT_EQ(elemloadtab.records[3][15], 12);  // the element load beside the pressures
  const Sums top = sums(1), closed = sums(2);
  EXPECT_NEAR(top.force[2], 12, 1e-4);
  EXPECT_NEAR(top.magnitude, 12, 1e-4);
  EXPECT_EQ(elemloadtab.forcelists[1].size(), 12u);  // the nodes of the top face
  // The closed surface: the forces balance; per axis, the forces pushing along + add up to
  // the pressure times the faces facing that way (3 x 2 across z, 3 x 2 across y, 2 x 2
  // across x). Nodes on edges get the sum of two faces, so the magnitudes do not add up to
  // p A; the inner nodes of the block get nothing.
  for (double f : closed.force) EXPECT_NEAR(f, 0, 1e-4);
  double positive[3] = {0, 0, 0};
  for (const NodeForce& f : elemloadtab.forcelists[2])
    for (int c = 0; c < 3; ++c) positive[c] += std::max(0.0, static_cast<double>(f.force[c]));
  EXPECT_NEAR(positive[0], 0.5 * 4, 1e-4);
  EXPECT_NEAR(positive[1], 0.5 * 6, 1e-4);
  EXPECT_NEAR(positive[2], 0.5 * 6, 1e-4);
  EXPECT_EQ(elemloadtab.forcelists[2].size(), 34u);
  EXPECT_EQ(elemloadtab.records[2][10], 12);  // the element IDs
  EXPECT_EQ(elemloadtab.values[2][0], 0.5f);
}

// The plate with a hole of a user (200 x 100, 1,200 quadrilaterals, 1,300 nodes, fine rings
// about the hole whose edges follow no axis): a constant pressure over the whole plate, and a
// linear one over its end region of 231 nodes. Every node of a loaded element receives its
// consistent load, computed here, scaled to the total the load takes: with no total typed,
// the load rectangle's area times p, the hole included.
class HolePlate : public SurfaceLoadsDemo {
 protected:
  void SetUp() override {
    SurfaceLoadsDemo::SetUp();
    for (const char* f : {"plate.fes", "plate.lqd", "flast_fine_mesh.dem", "flast_corners.dem"})
      fs::copy_file(std::string(VORNIKA_TEST_DATA) + "/holeplate/" + f, path(f));
  }
  // The FE structure as a plate in its own x, y, and every node's force of record 2 along z.
  struct Loaded {
    plates::Plate plate;
    std::vector<double> force;  // per node (position - 1)
    std::vector<int> entries;
  };
  static Loaded loaded() {
    Loaded l;
    const StructureContainer& s = festruct;
    for (int32_t v = 1; v <= s.nodecount; ++v) l.plate.nodes.push_back({s.coord(v)[0], s.coord(v)[1]});
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* row = s.row(e);
      l.plate.elements.push_back({row[4] - 1, row[5] - 1, row[6] - 1, row[7] - 1});
    }
    l.force.assign(static_cast<size_t>(s.nodecount), 0.0);
    l.entries.assign(static_cast<size_t>(s.nodecount), 0);
    for (const NodeForce& f : elemloadtab.forcelists[2]) {
      int32_t v = 0;
      for (int32_t i = 1; i <= s.nodecount && v == 0; ++i)
        if (s.nodeids[i] == static_cast<int32_t>(f.nodeid)) v = i;
      if (v == 0) continue;
      EXPECT_EQ(f.force[0], 0.0f);
      EXPECT_EQ(f.force[1], 0.0f);
      l.force[static_cast<size_t>(v - 1)] += f.force[2];
      ++l.entries[static_cast<size_t>(v - 1)];
    }
    return l;
  }
  // Compares the forces with the consistent loads scaled to total; the number of nodes
  // that have a consistent load.
  static int32_t expectconsistent(const Loaded& l, const plates::Pressure& q, double total) {
    const std::vector<double> C = plates::consistentloads(l.plate, q);
    double sum = 0, largest = 0;
    for (double c : C) {
      sum += c;
      largest = std::max(largest, std::fabs(c));
    }
    const double scale = total / sum;
    const double tolerance = (1e-5 + 2 * plates::grain(l.plate, 200)) * largest * scale;
    int32_t loadednodes = 0;
    for (size_t i = 0; i < C.size(); ++i) {
      const bool has = std::fabs(C[i]) > 1e-6 * largest;
      loadednodes += has ? 1 : 0;
      EXPECT_EQ(l.entries[i], has ? 1 : 0) << "node " << i + 1;
      EXPECT_NEAR(l.force[i], C[i] * scale, tolerance) << "node " << i + 1;
    }
    return loadednodes;
  }
};

TEST_F(HolePlate, ConstantPressureGivesEveryNodeItsShare) {
  clearrunfailures();
  MessageCapture capture;
  play(path("flast_fine_mesh.dem"));
  EXPECT_EQ(runfailures(), 0) << capture.text();
  EXPECT_GE(capture.count("Distributed load for index 2 stored :  1300 node forces"), 1) << capture.text();
  const Loaded l = loaded();
  plates::Pressure q;
  q.sl = 0;
  q.sr = 200;
  q.tl = 0;
  q.tr = 100;
  q.p.fill(1.0);
  // The loaded area is 18,745; the total the load takes is the rectangle's 20,000.
  double area = 0;
  for (double c : plates::consistentloads(l.plate, q)) area += c;
  EXPECT_NEAR(area, 18745.43, 0.01);
  EXPECT_EQ(expectconsistent(l, q, 20000), 1300);
}

TEST_F(HolePlate, LinearPressureOnTheEndRegionReachesItsCorners) {
  clearrunfailures();
  MessageCapture capture;
  play(path("flast_corners.dem"));
  EXPECT_EQ(runfailures(), 0) << capture.text();
  EXPECT_GE(capture.count("Distributed load for index 2 stored :  231 node forces"), 1) << capture.text();
  const Loaded l = loaded();
  plates::Pressure q;
  q.sl = 150;
  q.sr = 200;
  q.tl = 0;
  q.tr = 100;
  q.p = {1, 1, 3, 3, 1, 2, 3, 2};
  // No hole in the region: the total 2 x 50 x 100 is the loads' own.
  EXPECT_EQ(expectconsistent(l, q, 10000), 231);
  // The two corners on the first axis carry 6.46 each, as computed by hand.
  const std::vector<double> C = plates::consistentloads(l.plate, q);
  for (size_t i = 0; i < C.size(); ++i)
    if (l.plate.nodes[i][1] == 0 && (l.plate.nodes[i][0] == 150 || l.plate.nodes[i][0] == 200)) {
      EXPECT_NEAR(C[i], 6.46, 0.005);
      EXPECT_NEAR(l.force[i], C[i], 1e-4);
    }
}

// The example of the help page: with no total the forces add up to the rectangle's 20,000,
// with the loaded area's total typed they are the pressure's own (a Surface pressure of 1
// on the plate adds up to the same).
TEST_F(HolePlate, ExampleTakesTheRectanglesTotalOrTheOneTyped) {
  for (const char* f : {"holeplate.dem", "holeplate.fes"}) fs::copy_file(kExamples + f, path(f));
  clearrunfailures();
  play(path("holeplate.dem"));
  EXPECT_EQ(runfailures(), 0);
  ASSERT_EQ(elemloadtab.count, 2);
  EXPECT_EQ(elemloadtab.forcelists[1].size(), 1300u);
  EXPECT_NEAR(sums(1).force[2], 20000, 0.05);
  EXPECT_NEAR(sums(2).force[2], 18745.43, 0.05);
  play(writedemo("pressure.dem", "#demovers 60\n#ewahldlg $a \n#fdruck $s _1 3 3 1 0 _2 2 1 0 0 _3  \n"));
  EXPECT_NEAR(std::fabs(sums(3).force[2]), 18745.43, 0.05);
  const auto near = [](const NodeForce& a, const NodeForce& b) {
    return a.nodeid == b.nodeid && std::fabs(std::fabs(a.force[2]) - std::fabs(b.force[2])) <= 1e-4f * std::fabs(b.force[2]);
  };
  ASSERT_EQ(elemloadtab.forcelists[3].size(), 1300u);
  std::vector<NodeForce> pressure = elemloadtab.forcelists[3], own = elemloadtab.forcelists[2];
  auto byid = [](const NodeForce& a, const NodeForce& b) { return a.nodeid < b.nodeid; };
  std::sort(pressure.begin(), pressure.end(), byid);
  std::sort(own.begin(), own.end(), byid);
  for (size_t k = 0; k < own.size(); ++k) EXPECT_TRUE(near(pressure[k], own[k])) << own[k].nodeid;
}

// The force cards of a NASTRAN deck, summed per load set: "FORCE, set, node, system, scale,
// f1, f2, f3" in free fields, a blank field 0.
std::map<int32_t, std::array<double, 3>> forcecards(const std::string& deck) {
  std::map<int32_t, std::array<double, 3>> sums;
  std::istringstream lines(deck);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("FORCE,", 0) != 0) continue;
    std::vector<std::string> fields;
    std::istringstream words(line);
    for (std::string f; std::getline(words, f, ',');) fields.push_back(f);
    fields.resize(8);
    const auto number = [](const std::string& f) { return f.find_first_not_of(' ') == std::string::npos ? 0.0 : std::stod(f); };
    std::array<double, 3>& F = sums.try_emplace(std::stoi(fields[1]), std::array<double, 3>{0, 0, 0}).first->second;
    for (int k = 0; k < 3; ++k) F[static_cast<size_t>(k)] += number(fields[4]) * number(fields[5 + static_cast<size_t>(k)]);
  }
  return sums;
}

// One input on both plane kinds (the case of a user: p = -1 over a plate of 40 x 20, system
// nodes at three corners, direction 0 0 1, "Plane p = f(x,y)" into load set 1 and "Plane p =
// const" into load set 2): a typed total makes forces that add up to its size along the
// direction, whatever its sign and the pressure's; with none typed the load is the
// pressure's own over the plate, -800, in both. Judged from the NASTRAN deck the run writes.
TEST_F(SurfaceLoadsDemo, OneInputIsOneLoadOnBothPlaneKinds) {
  const std::string data = std::string(VORNIKA_TEST_DATA) + "/values/loadsign/";
  for (const char* f : {"c.efe", "c.efp"}) fs::copy_file(data + f, path(f));
  const std::string demo = readfile(data + "run.dem");
  const std::string typed = " 0 50 _2";  // distribution kind, total
  ASSERT_EQ(countof(demo, typed), 2);
  const struct {
    const char* total;
    double expected;
  } cases[] = {{"50", 50}, {"-50", 50}, {"0", -800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    std::string text = demo;
    for (size_t at = text.find(typed); at != std::string::npos; at = text.find(typed, at + 1))
      text.replace(at, typed.size(), std::string(" 0 ") + c.total + " _2");
    writedemo("run.dem", text);
    fs::remove(path("c.dat"));
    EXPECT_EQ(playheadless(scratch, "run.dem"), 0) << readfile(path("err.txt"));
    const std::map<int32_t, std::array<double, 3>> sums = forcecards(readfile(path("c.dat")));
    ASSERT_EQ(sums.size(), 2u);
    for (const auto& [set, F] : sums) {
      SCOPED_TRACE(set);
      EXPECT_EQ(F[0], 0.0);
      EXPECT_EQ(F[1], 0.0);
      EXPECT_NEAR(F[2], c.expected, 1e-5 * std::fabs(c.expected));
    }
  }
}

// Interactive use of the three dialogs while recording; the journal replayed on a fresh
// program gives the same load file, byte for byte.
TEST_F(SurfaceLoadsDemo, RecordedSessionReplaysToTheSameLoadFile) {
  play(writedemo("surfaces.dem", kSurfaces));
  ASSERT_EQ(festruct.elemcount, 32);
  startrecording(path("rec.dem"));
  if (HasFatalFailure()) return;

  runcommand(68, 0, nullptr);
  platform::Dialog* d = fdruckcmd->dialogwindow();
  click(d, 1022);
  EXPECT_EQ(textof(d, 1053), "32");
  settextof(d, 1265, "5");
  settextof(d, 1000, "0.125");
  settextof(d, 1008, "0 0 -1");
  click(d, 1);
  EXPECT_EQ(textof(d, 1053), "0");  // the selection is cleared after Apply
  settextof(d, 1304, "1");
  click(d, 1853);

  runcommand(66, 0, nullptr);
  d = flastcmd->dialogwindow();
  click(d, 1351);
  settextof(d, 1065, "1 5 11");
  click(d, 1289);
  settextof(d, 1011, "0 0.5 0 1");
  click(d, 1291);
  settextof(d, 1356, "1 2 3 4");
  settextof(d, 1344, "0 0 1");
  settextof(d, 1265, "6");
  click(d, 1);
  EXPECT_EQ(textof(d, 1848), "10");  // the total the conversion computed
  click(d, 1288);
  settextof(d, 1229, "2");
  settextof(d, 1065, "37 43 51");
  settextof(d, 1011, "0 1 0 1");
  click(d, 1287);
  settextof(d, 1356, "2");
  settextof(d, 1848, "10.5");
  settextof(d, 1304, "");
  click(d, 1);

  runcommand(48, 0, nullptr);
  d = plotloadscmd->dialogwindow();
  click(d, 1002);
  settextof(d, 1856, "2 3");
  click(d, 1638);
  settextof(d, 1506, "2");
  click(d, 1);

  runcommand(20, 0, nullptr);
  queuepath(path("out.lqd"));
  click(savestructcmd->dialogwindow(), 1105);
  click(savestructcmd->dialogwindow(), 1017);
  stoprecording();

  const std::string journal = readfile(path("rec.dem"));
  EXPECT_EQ(countof(journal, "#fdruck $s _1 1 5 0.125 0 _2 2 1 0 0 _3 0,0,-1 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#fdruck $p "), 1) << journal;
  EXPECT_EQ(countof(journal, "#flast $s _1 2 6 0 0 1 1 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,0.5,0,1 _5 1,2,3,4 _6 0,0,1 \n"), 1)
      << journal;
  EXPECT_EQ(countof(journal, "#flast $s _1 3 6 2 2 1 0 10.5 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#plotloads _1 6 0 2 0 1 1 2 _2 2,3 \n"), 1) << journal;
  ASSERT_EQ(elemloadtab.count, 3);
  const std::string lqd = readfile(path("out.lqd"));
  ASSERT_FALSE(lqd.empty());
  const ElementLoadTable recorded = elemloadtab;

  exitprogram();
  resetloadstate();
  fs::remove(path("out.lqd"));
  startprogram();
  clearrunfailures();
  play(writedemo("replay.dem", kSurfaces + journal.substr(journal.find('\n') + 1)));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_TRUE(sameelemloads(recorded, elemloadtab));
  EXPECT_EQ(readfile(path("out.lqd")), lqd);
}

// Delete and every plot of the pressure and surface-load dialogs write their lines, with the
// index range they acted on: a session that stores, plots and deletes through the dialogs
// replays to the same load file and the same lists in the picture. A Delete of an index that
// holds no load of the dialog's kind is refused with a message and writes no line.
TEST_F(SurfaceLoadsDemo, RecordedDeletionsAndPlotsReplayToTheSameFiles) {
  play(writedemo("surfaces.dem", kSurfaces));
  ASSERT_EQ(festruct.elemcount, 32);
  startrecording(path("rec.dem"));
  if (HasFatalFailure()) return;
  platform::setheadlessanswer(platform::answeryes);
  MessageCapture capture;

  runcommand(68, 0, nullptr);
  platform::Dialog* d = fdruckcmd->dialogwindow();
  for (const char* r : {"1", "2", "3"}) {
    click(d, 1022);
    settextof(d, 1304, r);
    settextof(d, 1265, r);
    settextof(d, 1000, "0.5");
    click(d, 1);
  }
  ASSERT_EQ(elemloadtab.count, 3);
  settextof(d, 1304, "2 3");
  click(d, 1853);  // the forces of 2 and 3
  settextof(d, 1304, "1 2");
  click(d, 1057);
  EXPECT_EQ(elemloadtab.records[1][0], 0);
  EXPECT_EQ(elemloadtab.records[2][0], 0);
  settextof(d, 1304, "7");
  click(d, 1057);  // no pressure there
  EXPECT_EQ(capture.count("Index 7 holds no pressure: nothing is deleted"), 1) << capture.text();

  runcommand(66, 0, nullptr);
  d = flastcmd->dialogwindow();
  for (const char* r : {"4", "5"}) {
    click(d, 1351);
    settextof(d, 1065, "1 5 11");
    click(d, 1289);
    settextof(d, 1011, "0 0.5 0 1");
    click(d, 1291);
    settextof(d, 1356, "1 2 3 4");
    settextof(d, 1344, "0 0 1");
    settextof(d, 1265, "6");
    settextof(d, 1304, r);
    click(d, 1);
  }
  ASSERT_EQ(elemloadtab.count, 5);
  settextof(d, 1304, "4");
  click(d, 1012);  // superimposed: every plot below stays in the picture
  click(d, 1140);  // the stored distribution
  click(d, 1853);  // its forces
  click(d, 1863);  // the resultant
  settextof(d, 1011, "0 0.25 0 1");
  click(d, 1864);  // the limits of the input
  click(d, 1865);  // the input's distribution
  settextof(d, 1304, "5");
  click(d, 1057);
  EXPECT_EQ(elemloadtab.count, 4);
  settextof(d, 1304, "3");
  click(d, 1057);  // a pressure, no surface load
  EXPECT_EQ(capture.count("Index 3 holds no surface load: nothing is deleted"), 1) << capture.text();
  EXPECT_EQ(elemloadtab.records[3][11], 2);

  runcommand(20, 0, nullptr);
  queuepath(path("out.lqd"));
  click(savestructcmd->dialogwindow(), 1105);
  click(savestructcmd->dialogwindow(), 1017);
  stoprecording();

  const std::string journal = readfile(path("rec.dem"));
  // A plot's line carries the index, what the plot draws with and the typed range; a
  // Delete's the index and the range.
  EXPECT_EQ(countof(journal, "#fdruck $p _1 2 _2 2 1 0 0 _4 3 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#fdruck $d _1 1 _4 2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#fdruck $d"), 1) << journal;
  for (const char* action : {"$p", "$f", "$c", "$a", "$v", "$d"})
    EXPECT_EQ(countof(journal, std::string("#flast ") + action + " _1 "), 1) << action << "\n" << journal;
  EXPECT_EQ(countof(journal, "#flast $d _1 5 "), 1) << journal;
  for (const char* line : {"#flast $p _1 4 _2 2 1 1 0 0 _7 0 \n", "#flast $f _1 4 _2 2 1 1 0 0 _7 0 \n",
                           "#flast $c _1 4 _2 2 1 1 0 0 \n", "#flast $d _1 5 _7 0 \n"})
    EXPECT_EQ(countof(journal, line), 1) << line << journal;
  EXPECT_EQ(countof(journal, " _2 2 1 1 0 0 "), 5) << journal;  // every plot superimposed
  const std::string lqd = readfile(path("out.lqd"));
  ASSERT_FALSE(lqd.empty());
  const ElementLoadTable recorded = elemloadtab;
  const std::vector<std::string> lists = picturelists();
  for (const char* name : {"m_fload1_4", "m_fload2_4", "m_fload2_r", "m_fload1_6"})
    EXPECT_NE(std::find(lists.begin(), lists.end(), name), lists.end()) << name << testing::PrintToString(lists);

  exitprogram();
  resetloadstate();
  fs::remove(path("out.lqd"));
  startprogram();
  clearrunfailures();
  play(writedemo("replay.dem", kSurfaces + journal.substr(journal.find('\n') + 1)));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_TRUE(sameelemloads(recorded, elemloadtab));
  EXPECT_EQ(readfile(path("out.lqd")), lqd);
  EXPECT_EQ(picturelists(), lists);
}

// A Delete line of an older recording carries the pressure and orientation fields the
// dialog held, even values a replay refuses: the Delete reads the index and the range
// only, and deletes as the line of the index alone does.
TEST_F(SurfaceLoadsDemo, OlderDeleteLineWithRefusedFieldsDeletes) {
  const std::string pressures = kSurfaces + "#ewahldlg $a \n#fdruck $s _1 1 1 2 0 _2 2 1 0 0 _3  \n"
                                            "#ewahldlg $a \n#fdruck $s _1 2 1 2 0 _2 2 1 0 0 _3  \n";
  play(writedemo("new.dem", pressures + "#fdruck $d _1 1 _4 0 \n"));
  ASSERT_EQ(elemloadtab.count, 2);
  EXPECT_EQ(elemloadtab.records[1][0], 0);
  EXPECT_NE(elemloadtab.records[2][0], 0);
  const ElementLoadTable deleted = elemloadtab;
  resetloadstate();
  clearrunfailures();
  play(writedemo("old.dem", pressures + "#fdruck $d _1 1 1 inf 0 _2 2 1 0 0 _3 nan,0,0 _4 0 \n"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_TRUE(sameelemloads(deleted, elemloadtab));
}

// Bad lines, replayed: each is refused with a message, noted as a failure of the run, and
// leaves the load data as it was.
TEST_F(SurfaceLoadsDemo, BadReplayedLinesChangeNothing) {
  const std::string setup =
      "#ewahldlg $a \n#fdruck $s _1 1 1 2 0 _2 2 1 0 0 _3  \n"
      "#flast $s _1 2 1 0 3 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 1 _6 0,0,1 \n";
  clearrunfailures();
  play(writedemo("setup.dem", kSurfaces + setup));
  ASSERT_EQ(runfailures(), 0);
  ASSERT_EQ(elemloadtab.count, 2);
  const ElementLoadTable before = elemloadtab;
  const std::string flast = "#flast $s _1 3 1 ";
  struct Case {
    const char* name;
    std::string lines;
    const char* message;
  };
  const Case cases[] = {
      {"pressure without load set", "#ewahldlg $a \n#fdruck $s _1 3 0 2 0 _2 2 1 0 0 _3  \n", "No Load Set ID"},
      {"pressure of 0", "#ewahldlg $a \n#fdruck $s _1 3 1 0 0 _2 2 1 0 0 _3  \n", "Load values are missing"},
      {"pressure on no element", "#ewahldlg $w _1 \n#fdruck $s _1 3 1 2 0 _2 2 1 0 0 _3  \n",
       "Number of selected nodes is 0"},
      {"pressure on a surface load", "#ewahldlg $a \n#fdruck $s _1 2 1 2 0 _2 2 1 0 0 _3  \n",
       "Index is used by another type of loads"},
      {"surface load without nodes", flast + "0 3 1 0 0 _2 2 1 0 0 0 \n _3 1,5 _4 0,1,0,1 _5 1 _6 0,0,1 \n",
       "Nodes of local reference system"},
      {"cylinder without coordinate system", flast + "0 2 1 0 0 _2 2 1 0 0 0 \n _3 37,43,51 _4 0,1,0,1 _5 1 _6 0,0,1 \n",
       "Specify local coordinate system"},
      {"polygon on a cylinder", flast + "2 2 2 0 0 _2 2 1 0 0 0 \n _3 37,43,51 _4 0,0,1,0,1,1 _5 1 _6 0,0,1 \n",
       "Load distribution is incorrect"},
      {"reversed limits", flast + "0 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 1,0,0,1 _5 1 _6 0,0,1 \n",
       "Load distribution is incorrect"},
      {"surface load without values", flast + "0 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5  _6 0,0,1 \n",
       "Load values are missing"},
      {"a word among the values", flast + "0 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 1,x _6 0,0,1 \n",
       "Line refused: \"x\" is no number"},
      {"non-convex polygon", flast + "0 3 2 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,0,1,0,1,1,0.5,0.2,0,1 _5 1 _6 0,0,1 \n",
       "convex and counter-clockwise"},
      {"ring section on the plate", flast + "1 1 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 1 _6 0,0,1 \n",
       "Node forces could not be calculated"},
      {"limits beyond the plate", flast + "0 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1.5,0,1 _5 1 _6 0,0,1 \n",
       "Load distribution is incorrect"},
      {"direction 0 0 0", flast + "0 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 1 _6 0,0,0 \n",
       "Direction vector of the load is 0 0 0"},
      {"direction that does not read", flast + "3 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 1 _6 x \n",
       "Line refused: \"x\" is no number"},
      {"system node that is no node", flast + "0 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,999 _4 0,1,0,1 _5 1 _6 0,0,1 \n",
       "Nodes of local reference system"},
      {"line across the element edges", flast + "0 0 0 0 0 _2 2 1 0 0 0 \n _3 1,15,11 _4 1,1,0,1 _5 1 _6 0,0,1 \n",
       "Element edges are not parallel"},
      {"two values of a constant load", flast + "0 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 1,2 _6 0,0,1 \n",
       "Constant p1 takes at most 1 numbers, but \"1,2\" holds 2"},
      {"four numbers of a direction", flast + "0 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 1 _6 0,0,1,0 \n",
       "Direction vector takes 3 numbers, but \"0,0,1,0\" holds 4"},
      {"four system nodes", flast + "0 0 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11,12 _4 0,1,0,1 _5 1 _6 0,0,1 \n",
       "Nodes takes at most 3 numbers"},
      {"seven numbers of a polygon", flast + "0 3 2 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,0,1,0,1,1,0.5 _5 1 _6 0,0,1 \n",
       "Load distribution is incorrect"},
      {"surface load of nan", flast + "0 3 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 nan _6 0,0,1 \n",
       "not a finite number"},
      {"surface load total inf", flast + "0 3 1 0 inf _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 1 _6 0,0,1 \n",
       "not a finite number"},
      {"pressure of nan", "#ewahldlg $a \n#fdruck $s _1 3 1 nan 0 _2 2 1 0 0 _3  \n", "not a finite number"},
      {"pressure beyond the float range", "#ewahldlg $a \n#fdruck $s _1 3 1 -1e39 0 _2 2 1 0 0 _3  \n",
       "not a finite number"},
      {"delete of a surface load as a pressure", "#fdruck $d _1 2 1 1 0 _2 2 1 0 0 _3  _4 0 \n",
       "Index 2 holds no pressure"},
      {"delete of a pressure as a surface load", "#flast $d _1 1 1 0 3 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _7 0 \n",
       "Index 1 holds no surface load"},
  };
  for (const Case& c : cases) {
    clearrunfailures();
    MessageCapture capture;
    play(writedemo("bad.dem", kSurfaces + c.lines));
    EXPECT_GE(runfailures(), 1) << c.name << "\n" << capture.text();
    EXPECT_GE(capture.count(c.message), 1) << c.name << "\n" << capture.text();
    EXPECT_TRUE(sameelemloads(before, elemloadtab)) << c.name;
  }
  // The same faults typed into the dialogs: a message, and the table stays.
  MessageCapture capture;
  runcommand(68, 0, nullptr);
  platform::Dialog* d = fdruckcmd->dialogwindow();
  click(d, 1022);
  settextof(d, 1304, "3");
  settextof(d, 1265, "1");
  settextof(d, 1000, "0");
  click(d, 1);
  EXPECT_GE(capture.count("Load values are missing"), 1) << capture.text();
  runcommand(66, 0, nullptr);
  d = flastcmd->dialogwindow();
  click(d, 1854);
  settextof(d, 1304, "3");
  settextof(d, 1265, "1");
  settextof(d, 1065, "1 5 11");
  click(d, 1855);
  settextof(d, 1011, "0 0 1 0 1 1 0.5 0.2 0 1");
  click(d, 1);
  EXPECT_GE(capture.count("convex and counter-clockwise"), 1) << capture.text();
  EXPECT_TRUE(sameelemloads(before, elemloadtab));
  // Solids need a node selection.
  clearrunfailures();
  capture.clear();
  play(writedemo("solids.dem", kBlock + "#ewahldlg $a \n#fdruck $s _1 3 1 2 0 _2 2 1 0 0 _3  \n"));
  EXPECT_EQ(runfailures(), 1);
  EXPECT_GE(capture.count("node selection must be given"), 1) << capture.text();
  // A second pressure on an index that holds forces replaces it (yes while a demo plays).
  resetloadstate();
  play(writedemo("twice.dem", kSurfaces + "#ewahldlg $a \n#fdruck $s _1 1 1 2 0 _2 2 1 0 0 _3  \n"
                                           "#ewahldlg $w _1 1 \n#fdruck $s _1 1 4 3 0 _2 2 1 0 0 _3  \n"));
  ASSERT_EQ(elemloadtab.count, 1);
  EXPECT_EQ(elemloadtab.records[1][0], 4);
  EXPECT_EQ(elemloadtab.idlists[1], (std::vector<int32_t>{1}));
  EXPECT_NEAR(sums(1).magnitude, 3, 1e-5);
}

// A quadrilateral whose corners 3 and 4 are one node takes the pressure of its triangle. An
// element without area is left out with a hint that names it; one whose outline crosses
// itself has area but no normal, so its share is lost and the run fails. The others are
// loaded all the same.
TEST_F(SurfaceLoadsDemo, PressureOnCollapsedFlatAndCrossedElements) {
  struct Case {
    int32_t elements;  // how many of the elements below the structure holds
    int32_t failures;
    const char* message;
  };
  const Case cases[] = {
      {2, 0, nullptr},
      {3, 0, "Elements without area are left out of the pressure: 1: 33"},
      {4, 1, "their share of the load with them: 2: 33 44"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements);
    createstruct(10, 8, 10, 2);
    StructureContainer& s = festruct;
    const int32_t a = demonode(s, 0, 0), b = demonode(s, 2, 0), n3 = demonode(s, 2, 2), d = demonode(s, 0, 2);
    const int32_t e = demonode(s, 5, 0);
    const int32_t f = demonode(s, 6, 0), g = demonode(s, 7, 1), h = demonode(s, 7, 0), k = demonode(s, 6, 1);
    demoelement(s, 40, 1, {a, b, n3, d});  // area 4
    demoelement(s, 40, 1, {b, e, n3, n3});  // the triangle b e n3: area 3
    if (c.elements >= 3) s.editrow(demoelement(s, 30, 1, {a, b, e}))[0] = 33;      // on a line
    if (c.elements >= 4) s.editrow(demoelement(s, 40, 1, {f, g, h, k}))[0] = 44;  // crossed
    ASSERT_EQ(writestructfile(2, path("pieces.fes").c_str(), 0, true), FileResult::ok);
    resetloadstate();
    clearrunfailures();
    MessageCapture capture;
    play(writedemo("pieces.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./pieces \n"
                                 "#ewahldlg $a \n#fdruck $s _1 1 1 2 0 _2 2 1 0 0 _3  \n"));
    EXPECT_EQ(runfailures(), c.failures) << capture.text();
    EXPECT_EQ(capture.count("left out"), c.message ? 1 : 0) << capture.text();
    if (c.message) {
      EXPECT_EQ(capture.count(c.message), 1) << capture.text();
    }
    ASSERT_EQ(elemloadtab.count, 1);
    EXPECT_NEAR(sums(1).force[2], 2 * 7, 1e-4);
  }
}

// The dialogs: Show values fills them from a record, Control sums its forces, Delete clears
// an index range of its own kind only; Help opens each dialog's page.
TEST_F(SurfaceLoadsDemo, ShowValuesControlAndDelete) {
  std::string lines = kSurfaces;
  for (int32_t r = 1; r <= 5; ++r) {
    char line[200];
    if (r == 4)
      std::snprintf(line, sizeof line, "#flast $s _1 4 1 0 3 1 0 0 _2 2 1 0 0 0 \n _3 1,5,11 _4 0,1,0,1 _5 1 _6 0,0,1 \n");
    else
      std::snprintf(line, sizeof line, "#ewahldlg $w _1 %d \n#fdruck $s _1 %d %d 1 0 _2 2 1 0 0 _3 0,0,1 \n", r, r, r);
    lines += line;
  }
  play(writedemo("five.dem", lines));
  ASSERT_EQ(elemloadtab.count, 5);
  platform::setheadlessanswer(platform::answeryes);
  runcommand(68, 0, nullptr);
  platform::Dialog* d = fdruckcmd->dialogwindow();
  settextof(d, 1304, "2");
  click(d, 1803);
  EXPECT_EQ(textof(d, 1265), "2");
  EXPECT_EQ(textof(d, 1000), "1");
  EXPECT_EQ(textof(d, 1053), "1");
  // Element 2 is the unit square (1,0)-(2,1) at z = 5: the forces sum to 1 upwards, with no
  // moment about its centre.
  MessageCapture capture;
  settextof(d, 1246, "1.5 0.5 5");
  click(d, 1863);
  EXPECT_EQ(capture.count("Vector summ = 0  0  1"), 1) << capture.text();
  EXPECT_EQ(capture.count("Summ of moments = 0  0  0"), 1) << capture.text();
  settextof(d, 1304, "3 5");
  click(d, 1057);
  EXPECT_EQ(elemloadtab.count, 4);  // 5 cleared, 4 is a surface load, 3 cleared
  EXPECT_EQ(elemloadtab.records[3][0], 0);
  EXPECT_EQ(elemloadtab.records[4][11], 1);
  EXPECT_EQ(elemloadtab.records[2][11], 2);

  runcommand(66, 0, nullptr);
  d = flastcmd->dialogwindow();
  settextof(d, 1304, "4");
  click(d, 1803);
  EXPECT_EQ(textof(d, 1065), "1 5 11");
  EXPECT_EQ(textof(d, 1011), "0  1  0  1");
  capture.clear();
  click(d, 1863);
  // 1 over the whole plate (area 8): resultant 8 along the local z at the plate's centre.
  EXPECT_EQ(capture.count("Resultant in the local system: 0  0  8  x = 2.00  y = 1.00"), 1) << capture.text();

  // Each Help button opens the dialog's own page.
  struct Page {
    int32_t code;
    const char* page;
    platform::Dialog* (*dialog)();
  };
  const Page pages[] = {
      {68, "Surface_pressure.htm", [] { return fdruckcmd->dialogwindow(); }},
      {66, "Surface_loads.htm", [] { return flastcmd->dialogwindow(); }},
      {48, "Plot9.htm", [] { return plotloadscmd->dialogwindow(); }},
  };
  for (const Page& p : pages) {
    runcommand(p.code, 0, nullptr);
    capture.clear();
    click(p.dialog(), 1274);
    EXPECT_EQ(platform::lasthelpviewerpage(), std::string(":/help/en/") + p.page) << p.code;
    EXPECT_EQ(capture.count("No help available"), 0) << p.code;
  }
}

}  // namespace
