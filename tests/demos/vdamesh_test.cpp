// Meshing on VDAFS surfaces end to end, on the roof (two curved patches, u 0..2 = x, v 0..1,
// y = 2v) and the flat plate of examples/vdafs.vda: the example demo's FE nodes on the roof
// (checked against the roof's own formula), element definitions and node generations picked
// on the pages, recorded and replayed; the three steps of the Macro / FE structure page with
// a subdivision run nested in the sheet; their refusals; VDAFS entities as elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/commands/release.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaselect.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/helpviewer.h"
#include "platform/loops.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/messagecapture.h"
#include "support/pickhelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

enum Page { kFile, kPlot, kSelect, kNodes, kElements, kStructure };
constexpr int32_t kPlate = 1, kRoof = 2;

// The roof's height over x (its two patches: z = x - x^2/2, then 0.5 - (x - 1)^2/2).
float roofz(float x) { return x <= 1 ? x - 0.5f * x * x : 0.5f - 0.5f * (x - 1) * (x - 1); }

class VdaMeshDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    installgraphicshooks();
    fs::copy_file(kExamples + "vdafs.vda", scratch + "/vdafs.vda", fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    platform::killtimer(kTimer);
    platform::clearqueueddialoganswers();
    platform::clearheadlessanswers();
    AppFixture::TearDown();
  }
  void replay(const std::string& name, const std::string& lines) { play(writedemo(name, "#demovers 60\n" + lines)); }
  // The file read (all data before it released).
  void read() { replay("read.dem", "#VDAFS 760 _1 1 _2 ./vdafs.vda \n"); }
  void opensheet() {
    runcommand(kVdafsCode, 0, nullptr);
    ASSERT_NE(vdafscmd, nullptr);
    ASSERT_TRUE(vdafscmd->sheet);
    ASSERT_EQ(vdafscmd->sheet->pagecount(), 6);
  }
  platform::Dialog* page(int index) { return vdafscmd->sheet->page(index); }
  // Closes the sheet as its Cancel does, the VDAFS data not saved.
  void closesheet() {
    platform::queueheadlessanswer(platform::answerno);
    vdafscmd->close();
    ASSERT_EQ(vdafsactive, 0);
  }
  void activate(int index) { vdafscmd->sheet->activatepage(index); }
  static VdaSurf& surf(int32_t i) { return *vdastore.table[i].as<VdaSurf>(); }
  static std::vector<int32_t> rows(int32_t i, int32_t words) {
    std::vector<int32_t> out;
    for (int32_t e = 1; e <= surf(i).elemcount; ++e) out.insert(out.end(), surf(i).row(e), surf(i).row(e) + words);
    return out;
  }
  static std::vector<std::pair<float, float>> params(int32_t i) {
    std::vector<std::pair<float, float>> out;
    for (int32_t k = 1; k <= surf(i).nodecount; ++k) out.emplace_back(surf(i).nodes[k].u, surf(i).nodes[k].v);
    return out;
  }
  // A pass of clicks on mesh nodes of a SURF (their places on the picture).
  static std::function<void()> nodes(int32_t s, std::vector<int32_t> list) {
    return [s, list] {
      for (int32_t n : list) vktest::clickpoint({surf(s).nodes[n].x, surf(s).nodes[n].y, surf(s).nodes[n].z});
    };
  }
  static std::string journalof(const std::string& path) { return readfile(path); }
  // The centre of the nodes of mesh element e of a SURF.
  static std::vector<float> centre(int32_t s, int32_t e) {
    const int32_t* r = surf(s).row(e);
    std::vector<float> c(3, 0.0f);
    int32_t refs = 0;
    for (int32_t q = 4; q < surf(s).rowwidth; ++q)
      if (r[q] != 0) {
        const VdaMeshNode& n = surf(s).nodes[std::abs(r[q])];
        c[0] += n.x, c[1] += n.y, c[2] += n.z, ++refs;
      }
    for (float& x : c) x /= static_cast<float>(std::max(refs, 1));
    return c;
  }
  // The places of the FE nodes, sorted.
  static std::vector<std::array<float, 3>> fenodes() {
    std::vector<std::array<float, 3>> out;
    for (int32_t k = 1; k <= festruct.nodecount; ++k) out.push_back({festruct.coord(k)[0], festruct.coord(k)[1], festruct.coord(k)[2]});
    std::sort(out.begin(), out.end());
    return out;
  }
  // "Subdivide macro structure" with the user at the subdivision sheet meanwhile (a timer
  // stands for the user): edges of lmax, all elements meshed, the sheet closed.
  void subdivideinsheet(const char* lmax) {
    static std::string length;
    length = lmax;
    platform::starttimer(kTimer, 10, [] {
      platform::killtimer(kTimer);
      platform::Dialog* division = divisioncmd->sheet->page(0);
      click(division, 1022);
      click(division, 1117);
      settextof(division, 1054, length);
      click(division, 1);
      divisioncmd->sheet->activatepage(8);
      click(divisioncmd->sheet->page(8), 1022);
      click(divisioncmd->sheet->page(8), 1);
      divisioncmd->close();
    });
    platform::queueheadlessanswer(platform::answerno);  // the VDAFS data are not saved
    click(page(kStructure), 1151);
  }

  // The file read, its meshes made macro elements and subdivided into elements of 1.0, the
  // sheet open at the Macro / FE structure page.
  void meshedinsheet() {
    read();
    opensheet();
    if (HasFatalFailure()) return;
    activate(kElements);
    click(page(kElements), 2011);
    activate(kStructure);
    click(page(kStructure), 1017);
    subdivideinsheet("1.0");
  }

  static constexpr int32_t kTimer = 77;
  const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
};

// The example demo: two quadrilaterals defined on the roof's patch corners, subdivided into
// quadrilaterals of 0.25 and smoothed. Every FE node of the saved file lies on the roof
// within its tolerance (a thousandth of the roof's size); the nodes were moved to get there.
TEST_F(VdaMeshDemo, ExampleDemoPutsTheFeNodesOnTheRoof) {
  fs::copy_file(kExamples + "vdamesh.dem", scratch + "/vdamesh.dem", fs::copy_options::overwrite_existing);
  play(scratch + "/vdamesh.dem");
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(vdafsactive, 0);
  freestruct(2);
  ASSERT_EQ(readstructfile(2, (scratch + "/vdamesh_fe.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  const StructureContainer& fe = festruct;
  EXPECT_EQ(fe.elemcount, 2 * 4 * 8);
  EXPECT_EQ(fe.nodecount, 9 * 9);
  const float tol = 2.0f / 1000.0f;
  for (int32_t k = 1; k <= fe.nodecount; ++k) {
    const float* p = fe.coord(k);
    SCOPED_TRACE(k);
    EXPECT_NEAR(p[2], roofz(p[0]), tol);
    EXPECT_GE(p[0], -tol);
    EXPECT_LE(p[0], 2 + tol);
    EXPECT_GE(p[1], -tol);
    EXPECT_LE(p[1], 2 + tol);
  }
  // The flat macro elements lie up to 0.125 below the roof: the smoothing moved nodes that
  // far (reported), which the check above sees.
  float moved = 0;
  for (const std::string& m : messages)
    if (std::sscanf(m.c_str(), " Largest perpendicular translation is %f", &moved) == 1) break;
  EXPECT_GT(moved, 0.1f);
}

// Nodes at the roof's patch corners, then three triangles picked node by node on the
// Element definition page: the journal holds the start line, the "_1 0" line behind it,
// one line of twenty numbers per element, the end and the plot; the mesh takes the rows
// with room for five more. The recorded session replays to the same nodes and elements.
TEST_F(VdaMeshDemo, RecordedDefinitionReplaysToTheSameElements) {
  read();
  opensheet();
  if (HasFatalFailure()) return;
  vktest::topview(-0.5f, 2.5f, -0.5f, 2.5f);
  const std::string session = scratch + "/define.dem";
  startrecording(session);
  activate(kNodes);
  vktest::PickScript script;
  script.clicks({{vdastore.table[kRoof].label[0], vdastore.table[kRoof].label[1], vdastore.table[kRoof].label[2]}});
  click(page(kNodes), 1123);  // activate graphically
  ASSERT_EQ(vdastore.active, kRoof);
  EXPECT_EQ(textof(page(kNodes), 1980), "ROOF");
  click(page(kNodes), 1288);  // SURF segment corners
  click(page(kNodes), 1983);
  ASSERT_EQ(surf(kRoof).nodecount, 6);  // (0,0) (0,1) (1,0) (1,1) (2,0) (2,1)
  activate(kElements);
  settextof(page(kElements), 1998, "30");
  script.clear();
  script.then(nodes(kRoof, {1, 3, 4})).then(nodes(kRoof, {1, 4, 2})).then(nodes(kRoof, {3, 5, 6}));
  click(page(kElements), 1997);
  stoprecording();
  const std::vector<int32_t> want = {1, 30, 0, 0, 1, 3, 4, 0, 2, 30, 0, 0, 1, 4, 2, 0, 3, 30, 0, 0, 3, 5, 6, 0};
  EXPECT_EQ(rows(kRoof, 8), want);
  EXPECT_EQ(surf(kRoof).elemcapacity, 8);
  EXPECT_EQ(vdafscmd->elementspage->picking, 0);
  const std::string journal = journalof(session);
  const std::string zeros = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n";
  EXPECT_EQ(countof(journal, "#VDAFS 762 _1 1 _2 2 _3 0 0 1 0 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 762 _1 2 _2 2 _3 1 0 1 0 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 763 _1 5  _2 30 1 3 3 0 0 _5 2 \n#VDAFS 763 _1 0 \n"
                             "#VDAFS 763 _1 6  _3 1 3 4" + zeros + "#VDAFS 763 _1 6  _3 1 4 2" + zeros +
                             "#VDAFS 763 _1 6  _3 3 5 6" + zeros + "#VDAFS 763 _1 7 \n#VDAFS 763 _1 1 \n"),
            1)
      << journal;

  // From the file read anew: the same nodes and elements.
  const std::vector<std::pair<float, float>> nodeparams = params(kRoof);
  closesheet();
  read();
  ASSERT_EQ(surf(kRoof).nodecount, 0);
  play(session);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(params(kRoof), nodeparams);
  EXPECT_EQ(rows(kRoof, 8), want);

  // A replayed definition takes an undo line between its element lines back at once; a
  // definition of a type the page does not offer, or on an entity that is no SURF, is
  // refused.
  replay("undo.dem",
         "#VDAFS 763 _1 5  _2 40 1 3 3 0 0 _5 2\n#VDAFS 763 _1 0\n"
         "#VDAFS 763 _1 6  _3 1 3 4 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n#VDAFS 763 _1 6 \n"
         "#VDAFS 763 _1 6  _3 3 5 6 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n#VDAFS 763 _1 7\n");
  EXPECT_EQ(rows(kRoof, 8), (std::vector<int32_t>{1, 30, 0, 0, 1, 3, 4, 0, 2, 30, 0, 0, 1, 4, 2, 0, 3, 30, 0, 0, 3, 5,
                                                   6, 0, 4, 40, 0, 0, 3, 5, 6, 4}));
  clearrunfailures();
  replay("refused.dem", "#VDAFS 763 _1 5  _2 41 1 3 3 0 0 _5 2\n#VDAFS 763 _1 4 _5 3 \n");
  EXPECT_EQ(runfailures(), 2);
  EXPECT_EQ(countmessages("Wrong element type"), 1);
  EXPECT_EQ(surf(kRoof).elemcount, 4);
  EXPECT_EQ(vdastore.active, kRoof);
}

// A polygon of more than twenty nodes (type 105, up to forty) goes into the journal whole:
// twenty-one nodes of the roof's divided boundary, closed by the first again, replay to the
// same element.
TEST_F(VdaMeshDemo, LongPolygonJournalsEveryNode) {
  read();
  replay("boundary.dem", "#VDAFS 762 _1 1 _2 2 _3 0 10 1 0\n#VDAFS 762 _1 2 _2 2 _3 0 10 1 0\n");
  ASSERT_EQ(surf(kRoof).nodecount, 44);
  opensheet();
  if (HasFatalFailure()) return;
  vktest::topview(-0.5f, 2.5f, -0.5f, 2.5f);
  const std::string session = scratch + "/polygon.dem";
  startrecording(session);
  activate(kElements);
  settextof(page(kElements), 1998, "105");
  std::vector<int32_t> picks;
  for (int32_t k = 1; k <= 21; ++k) picks.push_back(k);
  picks.push_back(1);
  vktest::PickScript script;
  script.then(nodes(kRoof, picks));
  click(page(kElements), 1997);
  stoprecording();
  ASSERT_EQ(surf(kRoof).elemcount, 1);
  const std::vector<int32_t> row = rows(kRoof, surf(kRoof).rowwidth);
  EXPECT_EQ(row[1], 105);
  EXPECT_EQ(std::vector<int32_t>(row.begin() + 4, row.begin() + 26), picks);
  std::string line = "#VDAFS 763 _1 6  _3";
  for (int32_t k : picks) line += " " + std::to_string(k);
  EXPECT_EQ(countof(journalof(session), line + " \n"), 1) << journalof(session);

  surf(kRoof).elemcount = 0;
  closesheet();
  play(session);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(rows(kRoof, surf(kRoof).rowwidth), row);
}

// One macro element per patch for every SURF ("Apply"), three more triangles defined on the
// plate's mesh of six (each of two neighbours on its first row and one above: three nodes of
// one row would make a triangle without area, which the definition refuses) (room for five more than nine), element 2 removed by picking (the
// ones behind move up with their new positions as IDs), all removed: the room stays for
// the next definition.
TEST_F(VdaMeshDemo, ApplyDefineAndRemoveOnThePlate) {
  read();
  opensheet();
  if (HasFatalFailure()) return;
  activate(kElements);
  click(page(kElements), 2011);
  EXPECT_EQ(countmessages("8 Macro elements have been defined."), 1);
  EXPECT_EQ(surf(kPlate).elemcount, 6);
  EXPECT_EQ(surf(kRoof).nodecount, 13);
  EXPECT_EQ(surf(kPlate).elemcapacity, 6);
  closesheet();
  replay("define.dem",
         "#VDAFS 763 _1 5  _2 30 1 3 3 0 0 _5 1\n#VDAFS 763 _1 0\n"
         "#VDAFS 763 _1 6  _3 1 2 8 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "#VDAFS 763 _1 6  _3 3 4 9 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "#VDAFS 763 _1 6  _3 5 6 10 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n#VDAFS 763 _1 7\n");
  EXPECT_EQ(surf(kPlate).elemcount, 9);
  EXPECT_EQ(surf(kPlate).elemcapacity, 14);
  opensheet();
  activate(kElements);
  vktest::topview(-0.5f, 3.5f, -2.5f, 0.5f);
  const std::vector<int32_t> third(surf(kPlate).row(3), surf(kPlate).row(3) + 44);
  vktest::PickScript script;
  script.clicks({centre(kPlate, 2)});
  click(page(kElements), 1996);
  ASSERT_EQ(surf(kPlate).elemcount, 8);
  for (int32_t e = 1; e <= 8; ++e) EXPECT_EQ(surf(kPlate).row(e)[0], e);
  EXPECT_EQ(std::vector<int32_t>(surf(kPlate).row(2) + 1, surf(kPlate).row(2) + 44),
            std::vector<int32_t>(third.begin() + 1, third.end()));
  click(page(kElements), 1995);  // remove all
  EXPECT_EQ(surf(kPlate).elemcount, 0);
  EXPECT_EQ(surf(kPlate).elemcapacity, 14);
}

// "Apply" and the removal of a picked element, recorded on the Element definition page:
// the session replays to the same meshes.
TEST_F(VdaMeshDemo, RecordedApplyAndRemovalReplay) {
  read();
  opensheet();
  if (HasFatalFailure()) return;
  vktest::topview(-0.5f, 3.5f, -2.5f, 2.5f);
  const std::string session = scratch + "/apply.dem";
  startrecording(session);
  activate(kElements);
  platform::Dialog* d = page(kElements);
  vktest::PickScript script;
  const VdaEntity& plate = vdastore.table[kPlate];
  script.clicks({{plate.label[0], plate.label[1], plate.label[2]}});
  click(d, 1123);
  ASSERT_EQ(vdastore.active, kPlate);
  click(d, 2011);
  ASSERT_EQ(surf(kPlate).elemcount, 6);
  script.clear();
  script.clicks({centre(kPlate, 2)});
  click(d, 1996);
  stoprecording();
  ASSERT_EQ(surf(kPlate).elemcount, 5);
  const std::vector<int32_t> platerows = rows(kPlate, 44), roofrows = rows(kRoof, 44);
  const auto plateparams = params(kPlate);
  closesheet();
  read();
  ASSERT_EQ(surf(kPlate).elemcount, 0);
  play(session);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(rows(kPlate, 44), platerows);
  EXPECT_EQ(rows(kRoof, 44), roofrows);
  EXPECT_EQ(params(kPlate), plateparams);
}

// The node generation: pairs picked "Between 2 SURF nodes" go into one "_1 8" line (and no
// "_1 2" line); a generation that adds nothing, then "Undo", leaves the nodes and writes the
// "_1 3" line; "Select neighbour nodes" without a neighbour is refused without a line. The
// session replays to the same nodes. While recording, the 15th pair ends the picking.
TEST_F(VdaMeshDemo, NodePairsJournalAndReplay) {
  read();
  replay("corners.dem", "#VDAFS 762 _1 1 _2 2 _3 1 0 1 0\n#VDAFS 762 _1 2 _2 2 _3 1 0 1 0\n");
  ASSERT_EQ(surf(kRoof).nodecount, 6);
  opensheet();
  if (HasFatalFailure()) return;
  vktest::topview(-0.5f, 2.5f, -0.5f, 2.5f);
  const std::string session = scratch + "/pairs.dem";
  startrecording(session);
  activate(kNodes);
  platform::Dialog* d = page(kNodes);
  click(d, 1005);  // Between 2 SURF nodes
  settextof(d, 1000, "1");
  vktest::PickScript script;
  script.then(nodes(kRoof, {1, 6})).then(nodes(kRoof, {2, 5}));
  click(d, 1983);
  EXPECT_EQ(surf(kRoof).nodecount, 7);  // both pairs cross at (1, 0.5)
  script.clear();
  click(d, 1983);  // no pair picked: nothing added
  click(d, 1833);
  EXPECT_EQ(surf(kRoof).nodecount, 7);
  click(d, 1289);  // Select neighbour nodes, no neighbour chosen
  MessageCapture capture;
  click(d, 1983);
  EXPECT_EQ(capture.count("No neighbouring SURF element has been activated"), 1);
  stoprecording();
  const std::string journal = journalof(session);
  EXPECT_EQ(countof(journal, "#VDAFS 762 _1 8  _2 2 _3 2 1 1 0 _7 \n 1 6 2 5 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 762 _1 8  _2 2 _3 2 1 1 0 _7 \n \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 762 _1 2 "), 0) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 762 _1 11 _2 2 _6 7 \n#VDAFS 762 _1 3 _2 2 _3 2 1 1 0 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "_3 4 1 1 0"), 0) << journal;
  const auto made = params(kRoof);
  EXPECT_EQ(made.back(), std::make_pair(1.0f, 0.5f));

  surf(kRoof).nodecount = 6;
  closesheet();
  play(session);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(params(kRoof), made);

  // Sixteen pairs while recording: the 15th ends the picking, and the line holds 15.
  opensheet();
  activate(kNodes);
  startrecording(scratch + "/many.dem");
  script.clear();
  for (int k = 0; k < 16; ++k) script.then(nodes(kRoof, {3, 4}));
  click(page(kNodes), 1983);
  stoprecording();
  EXPECT_EQ(script.used, 15u);
  EXPECT_EQ(countmessages("At most 15 node pairs go into one generation"), 1);
  std::string pairs;
  for (int k = 0; k < 15; ++k) pairs += " 3 4";
  EXPECT_EQ(countof(journalof(scratch + "/many.dem"), "_7 \n" + pairs + " \n"), 1);
}

// Nodes taken over from a neighbour and placed graphically, recorded and replayed: a flat
// plate beside the roof's edge u = 0 (x = 0, y = 2v, z = 0) lends the nodes of that edge
// (the one half-way between two boundary samples found by the refinement); then, after the
// patch corners, a node is placed on the line between two picked nodes. The lines carry the
// picks, so the session replays to the same nodes.
TEST_F(VdaMeshDemo, NeighbourAndGraphicalNodesReplay) {
  // PLATE: one patch in u (x = -1..0), two in v (y = 0..2), z = 0; ROOF and its FACE as in
  // the example.
  const std::string example = readfile(kExamples + "vdafs.vda");
  const size_t roof = example.find("ROOF = SURF");
  ASSERT_NE(roof, std::string::npos);
  const std::string plate =
      "PLATE = SURF / 1, 2, \n0, 1, \n0, 1, 2, \n2, 2, \n-1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, \n"
      "2, 2, \n-1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0\n" + example.substr(roof);
  writebytes(scratch + "/vdafs.vda", std::vector<char>(plate.begin(), plate.end()));
  read();
  ASSERT_EQ(vdastore.table[kPlate].name, "PLATE");
  ASSERT_EQ(vdastore.table[kRoof].name, "ROOF");
  opensheet();
  if (HasFatalFailure()) return;
  activate(kElements);
  click(page(kElements), 2011);  // one element per patch on both; the roof's mesh dropped
  ASSERT_EQ(surf(kPlate).nodecount, 13);
  surf(kRoof).elemcount = surf(kRoof).nodecount = 0;
  // Plate nodes on its edge x = 0.
  auto plateat = [](float y) {
    for (int32_t k = 1; k <= surf(kPlate).nodecount; ++k)
      if (std::abs(surf(kPlate).nodes[k].x) < 1e-6f && std::abs(surf(kPlate).nodes[k].y - y) < 1e-6f) return k;
    return 0;
  };
  ASSERT_GT(plateat(0.0f) * plateat(0.5f) * plateat(1.0f), 0);
  vktest::topview(-1.5f, 2.5f, -0.5f, 2.5f);
  const std::string session = scratch + "/nodes.dem";
  startrecording(session);
  activate(kNodes);
  platform::Dialog* d = page(kNodes);
  vktest::PickScript script;
  const VdaEntity& r = vdastore.table[kRoof];
  const VdaEntity& p = vdastore.table[kPlate];
  script.clicks({{r.label[0], r.label[1], r.label[2]}});
  click(d, 1123);
  ASSERT_EQ(vdastore.active, kRoof);
  script.clear();
  script.clicks({{p.label[0], p.label[1], p.label[2]}});
  click(d, 1991);  // the plate as neighbour
  ASSERT_EQ(vdafscmd->nodespage->neighbour, kPlate);
  EXPECT_EQ(textof(d, 1064), "PLATE");
  script.clear();
  script.then(nodes(kPlate, {plateat(0.0f)})).then(nodes(kPlate, {plateat(1.0f)})).then(nodes(kPlate, {plateat(0.5f)}));
  click(d, 1289);  // Select neighbour nodes
  click(d, 1983);
  EXPECT_EQ(script.used, 3u);
  ASSERT_EQ(surf(kRoof).nodecount, 3);
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(surf(kRoof).nodes[k].origin, 5) << k;
    EXPECT_NEAR(surf(kRoof).nodes[k].u, 0.0f, 1e-4f) << k;
  }
  EXPECT_NEAR(surf(kRoof).nodes[3].v, 0.25f, 0.002f);  // refined between the samples
  click(d, 1288);  // SURF segment corners: (0, 0) is there already
  click(d, 1983);
  ASSERT_EQ(surf(kRoof).nodecount, 8);
  // Determine nodes graphically: the line from the corner (0, 0) to (2, 1), a click over the
  // roof at (1, 0.5).
  int32_t far = 0;
  for (int32_t k = 1; k <= 8; ++k)
    if (surf(kRoof).nodes[k].u == 2.0f && surf(kRoof).nodes[k].v == 1.0f) far = k;
  ASSERT_GT(far, 0);
  script.clear();
  script.then(nodes(kRoof, {1, far})).clicks({{1.0f, 1.0f, roofz(1.0f)}});
  click(d, 1287);
  click(d, 1983);
  stoprecording();
  ASSERT_EQ(surf(kRoof).nodecount, 9);
  EXPECT_EQ(surf(kRoof).nodes[9].origin, 1);
  EXPECT_NEAR(surf(kRoof).nodes[9].u, 1.0f, 0.02f);
  EXPECT_NEAR(surf(kRoof).nodes[9].v, 0.5f, 0.01f);
  const std::string journal = journalof(session);
  EXPECT_EQ(countof(journal, "#VDAFS 762 _1 6 _5 1 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 762 _1 2 _2 2 _3 4 0 1 1 _7"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 762 _1 2 _2 2 _3 5 0 1 1 _8"), 1) << journal;
  const auto made = params(kRoof);

  closesheet();
  surf(kRoof).nodecount = 0;
  vdafscmd->nodespage->neighbour = 0;
  play(session);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(vdafscmd->nodespage->neighbour, kPlate);
  EXPECT_EQ(params(kRoof), made);
}

// The three steps in order, recorded through the page with the subdivision run in its own
// sheet meanwhile (the timer stands for the user at that sheet); the refusals around them.
// The session replays to the same FE file.
TEST_F(VdaMeshDemo, MacroStepsRecordedAndReplayed) {
  read();
  opensheet();
  if (HasFatalFailure()) return;
  activate(kElements);
  click(page(kElements), 2011);
  ASSERT_EQ(vdameshelementcount(), 8);
  // A macro structure in memory: the generation asks; no keeps it and counts nothing as
  // generated (no line either).
  createstruct(5, 8, 10, 1);
  for (float y : {0.0f, 1.0f})
    for (float x : {0.0f, 1.0f}) demonode(macrostruct, x, y);
  demoelement(macrostruct, 40, 1, {1, 2, 4, 3});
  const std::string session = scratch + "/steps.dem";
  startrecording(session);
  activate(kStructure);
  platform::Dialog* d = page(kStructure);
  EXPECT_EQ(textof(d, 2031), "8");
  click(d, 1151);  // subdivide first
  EXPECT_EQ(countmessages("First generate macro structure again"), 1);
  platform::queueheadlessanswer(platform::answerno);
  click(d, 1017);
  EXPECT_EQ(countmessages("Save data before continuing"), 1);
  EXPECT_EQ(macrostruct.elemcount, 1);
  EXPECT_EQ(vdafscmd->structurepage->macrogenerated, 0);
  platform::queueheadlessanswer(platform::answeryes);
  click(d, 1017);
  EXPECT_EQ(macrostruct.elemcount, 8);
  EXPECT_EQ(countmessages("New macro structure has been generated: 8 elements"), 1);
  for (int32_t e = 1; e <= 8; ++e) {
    EXPECT_EQ(macrostruct.row(e)[1], 42) << e;                        // polygons of four corners
    EXPECT_EQ(macrostruct.row(e)[2], e <= 6 ? kPlate : kRoof) << e;  // the SURF as mechanical type
    EXPECT_EQ(vdafscmd->structurepage->table[e].surface, e <= 6 ? kPlate : kRoof) << e;
  }
  EXPECT_EQ(macrostruct.nodecount, 7 * 5 - 6 + 13);  // the grids less the patch centres
  // Smoothing before the subdivision is refused.
  MessageCapture capture;
  click(d, 2030);
  EXPECT_EQ(capture.count("Assignment FE to SURF elements is not available"), 1);
  subdivideinsheet("0.5");
  ASSERT_GT(festruct.elemcount, 8);
  EXPECT_EQ(textof(d, 2032), std::to_string(festruct.elemcount));
  EXPECT_TRUE(vdafscmd->sheet->isvisible());
  for (const SurfAssignment& a : vdafscmd->structurepage->table) {
    if (a.surface != 0) {
      EXPECT_GT(a.last, 0);
    }
  }
  click(d, 2030);
  EXPECT_EQ(capture.count("Smoothing is completed"), 1);
  EXPECT_TRUE(vdafscmd->structurepage->table.empty());
  click(d, 2030);  // a second smoothing needs a new macro structure
  EXPECT_EQ(capture.count("Assignment FE to SURF elements is not available"), 2);
  platform::queueheadlessanswer(platform::answerno);
  click(d, 2);
  stoprecording();
  for (int32_t k = 1; k <= festruct.nodecount; ++k) {
    const float* p = festruct.coord(k);
    const float want = p[2] < -0.5f ? -1.0f : roofz(p[0]);  // the plate, the roof
    EXPECT_NEAR(p[2], want, 0.002f) << k;
  }
  const std::vector<std::array<float, 3>> recorded = fenodes();
  const std::string journal = journalof(session);
  EXPECT_EQ(countof(journal, "#VDAFS 764 _1 1 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 764 _1 2 \n#ewahldlg $a \n#division 321 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 764 _1 3 \n"), 1) << journal;

  // From the meshes and the single quadrilateral again.
  freestruct(2);
  createstruct(5, 8, 10, 1);
  for (float y : {0.0f, 1.0f})
    for (float x : {0.0f, 1.0f}) demonode(macrostruct, x, y);
  demoelement(macrostruct, 40, 1, {1, 2, 4, 3});
  play(session);
  EXPECT_EQ(runfailures(), 0);
  // The same FE nodes in the same places (a mesh made on the desktop numbers its nodes by
  // position, a replayed one in the order they were made).
  EXPECT_EQ(fenodes(), recorded);
}

// Smoothing that leaves FE nodes off their surface fails, naming them and why; it refuses
// when it could place none: then nothing moves, and the step can be tried again.
TEST_F(VdaMeshDemo, NodesTheSmoothingCannotPlace) {
  meshedinsheet();
  if (HasFatalFailure()) return;
  ASSERT_GT(festruct.nodecount, 1);
  // Every node far aside, out of every surface's reach.
  for (int32_t k = 1; k <= festruct.nodecount; ++k) festruct.editcoord(k)[0] += 100;
  const std::vector<std::array<float, 3>> aside = fenodes();
  MessageCapture capture;
  clearrunfailures();
  click(page(kStructure), 2030);
  EXPECT_EQ(capture.count("No FE node could be placed on the surfaces: nothing has been moved. " +
                          std::to_string(festruct.nodecount) + " nodes: " + std::to_string(festruct.nodecount) +
                          " with the normal of their macro element missing the surface"),
            1)
      << capture.text();
  EXPECT_EQ(capture.count("Smoothing is completed"), 0);
  EXPECT_EQ(runfailures(), 1);
  EXPECT_EQ(fenodes(), aside);
  EXPECT_FALSE(vdafscmd->structurepage->table.empty());
  // Back in place but for node 1: the rest is smoothed, node 1 is named and stays.
  for (int32_t k = 2; k <= festruct.nodecount; ++k) festruct.editcoord(k)[0] -= 100;
  const std::array<float, 3> one = {festruct.coord(1)[0], festruct.coord(1)[1], festruct.coord(1)[2]};
  capture.clear();
  clearrunfailures();
  click(page(kStructure), 2030);
  EXPECT_EQ(capture.count("Smoothing is completed"), 1) << capture.text();
  EXPECT_EQ(capture.count("1 FE nodes could not be placed on their surface and keep their position off it (the other " +
                          std::to_string(festruct.nodecount - 1) + " have been moved onto it): 1 with the normal of "
                          "their macro element missing the surface (no point of it near), node IDs " +
                          std::to_string(festruct.nodeids[1])),
            1)
      << capture.text();
  EXPECT_EQ(runfailures(), 1);
  EXPECT_EQ((std::array<float, 3>{festruct.coord(1)[0], festruct.coord(1)[1], festruct.coord(1)[2]}), one);
  for (int32_t k = 2; k <= festruct.nodecount; ++k) {
    const float* p = festruct.coord(k);
    EXPECT_NEAR(p[2], p[2] < -0.5f ? -1.0f : roofz(p[0]), 0.002f) << k;
  }
}

// Leaving the page between the subdivision and the smoothing starts the steps again.
TEST_F(VdaMeshDemo, LeavingThePageDropsTheProgress) {
  meshedinsheet();
  if (HasFatalFailure()) return;
  ASSERT_GT(festruct.elemcount, 0);
  EXPECT_EQ(vdafscmd->structurepage->fegenerated, 1);
  activate(kPlot);
  activate(kStructure);
  MessageCapture capture;
  click(page(kStructure), 2030);
  EXPECT_EQ(capture.count("Assignment FE to SURF elements is not available"), 1);
}

// "Apply" of the Macro / FE structure page: nothing ticked adds nothing; CIRCLE and CURVE
// add the circle of 360 degrees as two elements and the curve of two segments as two; only
// the selected entities, with none selected, add nothing.
TEST_F(VdaMeshDemo, VdafsEntitiesAsElements) {
  read();
  replay("add.dem",
         "#VDAFS 764 _1 4 _2 0 0 0 0 0 \n#VDAFS 764 _1 4 _2 0 1 1 0 0 \n#VDAFS 764 _1 4 _2 1 1 1 1 1 \n"
         "#VDAFS 764 _1 4 _2 1 0 0 1 0 \n");
  EXPECT_EQ(countmessages("0 Elements have been added"), 2);
  EXPECT_EQ(macrostruct.elemcount, 4);
  for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(macrostruct.row(e)[1], 22);
  EXPECT_EQ(countmessages("4 Elements have been added"), 2);  // the POINT and the PSET's 3 points
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.row(4)[1], 1);
  EXPECT_EQ(runfailures(), 0);

  // Through the page, recorded: CIRCLE and CURVE into the FE structure; the line replays to
  // the same elements and nodes.
  freestruct(1);
  freestruct(2);
  opensheet();
  if (HasFatalFailure()) return;
  const std::string session = scratch + "/apply.dem";
  startrecording(session);
  activate(kStructure);
  platform::Dialog* d = page(kStructure);
  // The page shows the settings of the last line: POINT + PSET into the FE structure.
  click(d, 2033);
  click(d, 2034);
  click(d, 1005);
  click(d, 1087);
  platform::queueheadlessanswer(platform::answerno);
  click(d, 2);
  stoprecording();
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(macrostruct.elemcount, 0);
  EXPECT_EQ(countof(journalof(session), "#VDAFS 764 _1 4 _2 0 1 1 1 0 \n"), 1) << journalof(session);
  const std::vector<int32_t> elements(festruct.row(1), festruct.row(1) + 4 * festruct.rowwidth);
  const std::vector<std::array<float, 3>> places = fenodes();
  freestruct(2);
  play(session);
  EXPECT_EQ(runfailures(), 0);
  ASSERT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(std::vector<int32_t>(festruct.row(1), festruct.row(1) + 4 * festruct.rowwidth), elements);
  EXPECT_EQ(fenodes(), places);
}

// Removing SURFs on the Select / Remove page moves what the pages hold: the neighbour, the
// mesh of the last definition and the surfaces of the surface assignment table.
TEST_F(VdaMeshDemo, RemovalMovesThePagesIndices) {
  read();
  opensheet();
  if (HasFatalFailure()) return;
  vdafscmd->nodespage->neighbour = kRoof;
  vdafscmd->elementspage->meshentity = kPlate;
  vdafscmd->structurepage->table = {{}, {kPlate, 1, 2}, {kRoof, 3, 4}};
  vdastore.active = kRoof;
  vdastore.table[kPlate].selected = 1;
  preparevdaremoval();
  removevdaselected();
  EXPECT_EQ(vdastore.active, 1);
  EXPECT_EQ(vdafscmd->nodespage->neighbour, 1);
  EXPECT_EQ(vdafscmd->elementspage->meshentity, 0);
  EXPECT_EQ(vdafscmd->structurepage->table[1].surface, 0);
  EXPECT_EQ(vdafscmd->structurepage->table[2].surface, 1);
}

}  // namespace
