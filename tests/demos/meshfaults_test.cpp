// Macro structures that no sound mesh comes from, meshed by the program as a user runs a
// demo headless: what it says on standard error, its exit status, and the mesh it saves
// (every saved plane mesh counter-clockwise, conforming and without zero areas; every saved
// hexahedron of positive volume).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/elementcheck.h"
#include "support/filebytes.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

struct HeadlessRun {
  int status = -1;
  std::string err;
};

class MeshFaults : public AppFixture {
 protected:
  // A macro structure of room for a few elements with 12-word rows.
  static StructureContainer& macro() {
    createstruct(10, 12, 20, 1);
    return macrostruct;
  }
  // Every element's record: its default with count n on every edge and layers in the third
  // direction (solids).
  static void counts(std::initializer_list<int32_t> perelement, int32_t layers = 0) {
    StructureContainer& s = macrostruct;
    int32_t e = 0;
    for (const int32_t n : perelement) {
      ++e;
      int32_t* r = s.subdivrecord(e);
      defaultsubdivrecord(r, s.row(e));
      for (int32_t k = kRecN1; k < kRecN1 + 4; ++k) r[k] = n;
      if (layers > 0) r[kRecLayers] = layers;
    }
  }
  // The strip's nodes 1..6: (0,0) (1,0) (2,0) / (0,1) (1,1) (2,1); element 1 the unit
  // square 1 2 5 4.
  static StructureContainer& strip() {
    StructureContainer& s = macro();
    for (float y : {0.0f, 1.0f})
      for (float x : {0.0f, 1.0f, 2.0f}) demonode(s, x, y);
    demoelement(s, 40, 1, {1, 2, 5, 4});
    return s;
  }
  // Saves the macro structure and its records as m.mes / m.mut and runs the program on a
  // demo that loads both, meshes every macro element and saves the mesh as m_fe.fes.
  HeadlessRun meshheadless(const std::string& meshline = "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n") {
    EXPECT_EQ(writestructfile(1, (scratch + "/m.mes").c_str(), 0, true), FileResult::ok);
    EXPECT_EQ(writestructfile(3, (scratch + "/m.mut").c_str(), 0, true), FileResult::ok);
    freestruct(1);
    return runheadless("#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./m \n"
                       "#division 327 _1 1 0 _2 _ \n#ewahldlg $a \n" + meshline);
  }
  // Runs the program headless on a demo of the lines given, which saves the FE structure
  // as m_fe.fes at its end.
  HeadlessRun runheadless(const std::string& lines) {
    fs::remove(scratch + "/m_fe.fes");
    writedemo("mesh.dem", "#demovers 60\n" + lines + "#savestruct _1 2 _2 1 _3 ./m_fe \n");
    const std::string runtime = scratch + "/xdg";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string cmd = "cd \"" + scratch + "\" && XDG_RUNTIME_DIR=\"" + runtime +
                            "\" QT_QPA_PLATFORM=offscreen " + std::string(VORNIKA_BINARY_DIR) + "/app/vornika mesh.dem "
                            ">stdout.txt 2>stderr.txt";
    HeadlessRun r;
    const int status = std::system(cmd.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readfile(scratch + "/stderr.txt");
    return r;
  }
  // The saved mesh, read back as the FE structure.
  bool readmesh() {
    freestruct(2);
    return readstructfile(2, (scratch + "/m_fe.fes").c_str(), 0, 0, 0, 0) == FileResult::ok;
  }
  static elementcheck::PlaneMesh planecheck() {
    const StructureContainer& f = festruct;
    return elementcheck::checkplane(f.rowblock, f.rowwidth, f.elemcount, f.coords, f.nodecount);
  }
};

// A faulty second element is left out, named with its reason; the run fails (status 1) and
// the sound first element is meshed and saved.
TEST_F(MeshFaults, ElementsNoSoundMeshComesFromAreLeftOut) {
  const struct {
    const char* what;
    std::vector<std::array<float, 2>> extra;  // nodes 7..
    std::vector<int32_t> nodes;
    const char* reason;
  } cases[] = {
      {"collinear corners", {{3, 0}, {4, 0}}, {2, 3, 7, 8}, "its corners lie on a line, it has no area"},
      {"bow-tie", {}, {2, 3, 5, 6}, "its outline crosses itself"},
      {"repeated corner", {}, {2, 3, 6, 6}, "two of its corners are one point"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StructureContainer& s = strip();
    for (const auto& p : c.extra) demonode(s, p[0], p[1]);
    const int32_t e = demoelement(s, 40, 1, {});
    for (size_t k = 0; k < c.nodes.size(); ++k) s.editrow(e)[4 + k] = c.nodes[k];
    counts({2, 2});
    const HeadlessRun r = meshheadless();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(std::string("*** Macro element 2 is left out of the subdivision: ") + c.reason),
              std::string::npos)
        << r.err;
    ASSERT_TRUE(readmesh());
    EXPECT_EQ(festruct.elemcount, 9);
    const elementcheck::PlaneMesh m = planecheck();
    EXPECT_EQ(m.fault, "");
    EXPECT_NEAR(m.area, 1.0, 1e-5);
  }
}

// A hexahedron with top and bottom swapped is turned round and meshed: a hint, status 0,
// eight hexahedra of positive volume filling the cube.
TEST_F(MeshFaults, InvertedHexahedronIsTurnedRound) {
  StructureContainer& s = macro();
  for (const auto& c : meshfixtures::kUnitCube)
    demonode(s, static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
  demoelement(s, 80, 1, {5, 6, 7, 8, 1, 2, 3, 4});
  counts({1}, 1);
  const HeadlessRun r = meshheadless();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Macro element 1 was inverted and has been turned round before the subdivision"),
            std::string::npos)
      << r.err;
  ASSERT_TRUE(readmesh());
  ASSERT_EQ(festruct.elemcount, 8);
  static const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  double total = 0;
  for (int32_t e = 1; e <= festruct.elemcount; ++e) {
    const int32_t* row = festruct.row(e);
    ASSERT_EQ(row[1], 80);
    double v = 0;
    for (const auto& f : faces)
      for (int k = 1; k < 3; ++k) {
        const float* a = festruct.coord(row[4 + f[0]]);
        const float* b = festruct.coord(row[4 + f[k]]);
        const float* c = festruct.coord(row[4 + f[k + 1]]);
        v += (a[0] * (double(b[1]) * c[2] - double(b[2]) * c[1]) - a[1] * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
              a[2] * (double(b[0]) * c[1] - double(b[1]) * c[0])) / 6;
      }
    EXPECT_GT(v, 0) << e;
    total += v;
  }
  EXPECT_NEAR(total, 1.0, 1e-5);
}

// Neighbours that disagree, replayed from a line without the answer: the run meshes as it
// always did and names the elements and the edge on standard error, status 0.
TEST_F(MeshFaults, DisagreeingNeighboursAreNamed) {
  {
    SCOPED_TRACE("2 against 4 intermediate nodes");
    StructureContainer& s = strip();
    demoelement(s, 40, 1, {2, 3, 6, 5});
    counts({2, 4});
    const HeadlessRun r = meshheadless();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Subdivision is not matching: macro elements 1 and 2 disagree on the edge from node 2 to "
                         "node 5"),
              std::string::npos)
        << r.err;
    ASSERT_TRUE(readmesh());
    EXPECT_EQ(festruct.elemcount, 9 + 25);
  }
  {
    SCOPED_TRACE("three plates on one edge");
    StructureContainer& s = macro();
    for (const auto& p : std::vector<std::array<float, 3>>{
             {0, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {-1, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 1, 1}})
      demonode(s, p[0], p[1], p[2]);
    demoelement(s, 40, 1, {3, 1, 2, 4});
    demoelement(s, 40, 1, {1, 5, 6, 2});
    demoelement(s, 40, 1, {1, 7, 8, 2});
    counts({2, 2, 4});
    const HeadlessRun r = meshheadless();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("macro elements 1, 2 and 3 disagree on the edge from node 1 to node 2"), std::string::npos)
        << r.err;
  }
  {
    SCOPED_TRACE("an arc against a straight edge");
    StructureContainer& s = strip();
    s.editrow(1)[1] = 42;
    s.editrow(1)[9] = demonode(s, 1.3f, 0.5f);  // the mid-side node of edge 2-5
    demoelement(s, 40, 1, {2, 3, 6, 5});
    counts({2, 2});
    const HeadlessRun r = meshheadless();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("macro elements 1 and 2 disagree on the edge from node 2 to node 5"), std::string::npos)
        << r.err;
  }
  {
    SCOPED_TRACE("the recorded answer no");
    StructureContainer& s = strip();
    demoelement(s, 40, 1, {2, 3, 6, 5});
    counts({2, 4});
    const HeadlessRun r = meshheadless("#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 _3 0 \n");
    EXPECT_EQ(r.err.find("disagree"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(scratch + "/m_fe.fes"));
  }
}

// Polygon macro elements (type 400) defined from nothing: the corners (x, y) of each, in
// order; nodes are shared where the corners coincide. Then the page Division with the
// pattern given (1 continue regularly, 2 each edge on its own) and l-max, and Apply on
// the page Subdivision.
std::string polygonsdemo(const std::vector<std::vector<std::array<float, 2>>>& polygons, int pattern, float lmax) {
  std::string demo = "#loescheall \n#changestruct _1 1 \n";
  std::vector<std::array<float, 2>> nodes;
  std::string elements;
  int id = 0;
  for (const auto& corners : polygons) {
    std::string list;
    for (const auto& c : corners) {
      auto at = std::find(nodes.begin(), nodes.end(), c);
      if (at == nodes.end()) {
        char line[120];
        std::snprintf(line, sizeof line, "#defnode $e _1 1 %zu 0 _2 %g,%g,0 \n", nodes.size(), c[0], c[1]);
        demo += line;
        at = nodes.insert(nodes.end(), c);
      }
      list += std::to_string(at - nodes.begin() + 1) + ",";
    }
    list += list.substr(0, list.find(','));
    elements += "#defelem _1 " + std::to_string(++id) + " 400 1 1 _2 " + list + " \n";
  }
  char division[120];
  std::snprintf(division, sizeof division, "#division 321 _1 2 0 %d %f \n", pattern, static_cast<double>(lmax));
  return demo + elements + "#ewahldlg $t 1 \n#deleteelem _1 0 0 \n#ewahldlg $a \n" + division +
         "#ewahldlg $a \n#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n";
}

// A 60 x 80 plate with a rectangular notch 20 x 20 in its upper edge: eight corners.
const std::vector<std::array<float, 2>> kNotchedPlate = {{0, 0},  {60, 0},  {60, 80}, {40, 80},
                                                         {40, 60}, {20, 60}, {20, 80}, {0, 80}};

// Two polygons side by side, the second of which the mesher cannot divide (a boundary
// segment of 1 beside ones of 5): the first is meshed and saved, the second is named with
// its reason on standard error, and the run fails.
TEST_F(MeshFaults, APolygonTheMesherCannotDivideFailsTheRun) {
  const HeadlessRun r = runheadless(polygonsdemo(
      {{{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 10}}, {{20, 0}, {40, 0}, {40, 20}, {21, 20}, {20, 20}}}, 2, 5.0f));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("*** Macro element 2 was not divided: its longest boundary segment is 5.0 times its shortest, "
                       "this should be less than 3"),
            std::string::npos)
      << r.err;
  ASSERT_TRUE(readmesh());
  const elementcheck::PlaneMesh m = planecheck();
  EXPECT_EQ(m.fault, "");
  EXPECT_NEAR(m.area, 400.0, 1e-2);
}

// The notched plate read as one polygon is meshed whichever pattern the page Division gave
// its counts; a polygon that gets no intermediate nodes at all is named with the reason.
TEST_F(MeshFaults, NotchedPlateIsMeshedOrNamedWithItsReason) {
  const struct {
    const char* what;
    int pattern;
    float lmax;
    int status;
    const char* said;  // on standard error; "" nothing
  } cases[] = {
      {"continue regularly", 1, 5.0f, 0, ""},
      {"each edge on its own", 2, 5.0f, 0, ""},
      {"no intermediate nodes", 2, 500.0f, 1,
       "*** Macro element 1 was not divided: none of its edges has intermediate nodes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HeadlessRun r = runheadless(polygonsdemo({kNotchedPlate}, c.pattern, c.lmax));
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.said == '\0') {
      EXPECT_EQ(r.err, "");
      ASSERT_TRUE(readmesh());
      const elementcheck::PlaneMesh m = planecheck();
      EXPECT_EQ(m.fault, "");
      EXPECT_NEAR(m.area, 60.0 * 80.0 - 20.0 * 20.0, 0.1);
    } else {
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
  }
}

// Quadrilaterals of slanted sides defined as polygons, meshed edge by edge or continued
// regularly at every l-max: the polygon the mesher makes of such a face fills the face's row
// to its end (no room for an entry that closes it) and is closed by its end.
TEST_F(MeshFaults, SlantedQuadrilateralsAreMeshedAtEveryLmax) {
  // A trapezoid, a kite and a quadrilateral of no two sides parallel, side by side.
  const std::vector<std::vector<std::array<float, 2>>> shapes = {{{0, 0}, {50, 0}, {35, 20}, {15, 20}},
                                                                 {{100, 0}, {120, -10}, {150, 0}, {120, 10}},
                                                                 {{200, 0}, {237, 3}, {241, 29}, {197, 17}}};
  const double area = 700 + 500 + 867;
  for (const int pattern : {1, 2})
    for (const float lmax : {10.0f, 3.0f, 1.0f}) {
      SCOPED_TRACE(std::string(pattern == 1 ? "continue regularly" : "each edge on its own") + ", l-max " +
                   std::to_string(lmax));
      const HeadlessRun r = runheadless(polygonsdemo(shapes, pattern, lmax));
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      ASSERT_TRUE(readmesh());
      const elementcheck::PlaneMesh m = planecheck();
      EXPECT_EQ(m.fault, "");
      EXPECT_NEAR(m.area, area, 1e-3 * area);
    }
}

// Subdivision files whose counts no editor writes are refused when the demo loads them,
// naming the element and the edge: the run fails.
TEST_F(MeshFaults, SubdivisionFileWithImpossibleCountsIsRefused) {
  for (const int32_t bad : {-5, 500}) {
    SCOPED_TRACE(bad);
    StructureContainer& s = strip();
    demoelement(s, 40, 1, {2, 3, 6, 5});
    counts({2, 2});
    s.subdivrecord(2)[kRecN1] = bad;
    const HeadlessRun r = meshheadless();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("macro element 2 has " + std::to_string(bad) + " intermediate nodes on edge 1"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
