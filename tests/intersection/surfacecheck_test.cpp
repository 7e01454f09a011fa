// The surface checks on small FE structures: the working copy of the plotted faces, edge
// frames, edges piercing faces, nodes on foreign edges with their correction and undo,
// thin faces, faces lying on faces, and nodes moved off a plane. Results are checked
// against the geometry (positions, areas, what a second search still finds).
#include <gtest/gtest.h>

#include <QTimer>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/intersection/state.h"
#include "cpprout/intersection/surfacecheck.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/messagecapture.h"

namespace {

using Ids = std::vector<int32_t>;
using Pts = std::vector<std::vector<float>>;

class SurfaceCheck : public AppFixture {
 protected:
  void TearDown() override {
    clearsurfacecheckdata();
    AppFixture::TearDown();
  }
  // A fresh FE structure of the nodes, current and (after the elements) all plotted.
  static void nodes(const Pts& points, int32_t elements = 20) {
    freestruct(2);
    createstruct(elements, 8, static_cast<int32_t>(points.size()) + 10, 2);
    for (const auto& p : points) demonode(festruct, p[0], p[1], p[2]);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  static int32_t element(std::initializer_list<int32_t> corners) {
    return demoelement(festruct, corners.size() == 4 ? 40 : 30, 1, corners);
  }
  static void plotall() { plotallelements(2); }
  static double area(int32_t i) {
    const int32_t* row = festruct.row(i);
    const int32_t n = row[1] == 40 ? 4 : 3;
    double s[3] = {0, 0, 0};
    const float* a = festruct.coord(row[4]);
    for (int32_t k = 1; k + 1 < n; ++k) {
      const float *b = festruct.coord(row[4 + k]), *c = festruct.coord(row[5 + k]);
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      s[0] += u[1] * v[2] - u[2] * v[1];
      s[1] += u[2] * v[0] - u[0] * v[2];
      s[2] += u[0] * v[1] - u[1] * v[0];
    }
    return std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / 2;
  }
  static double totalarea() {
    double t = 0;
    for (int32_t i = 1; i <= festruct.elemcount; ++i) t += area(i);
    return t;
  }
  static Ids set3() { return setids(festruct, 3); }
  SurfaceCheckOptions options;
  SurfaceCheckResults results;
};

TEST_F(SurfaceCheck, WorkingCopyOfThePlottedFaces) {
  // Two quadrilaterals sharing a side, a triangle apart, and node 9 that no element uses.
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, {5, 0, 0}, {6, 0, 0}, {9, 9, 9}});
  element({1, 2, 3, 4});
  element({2, 5, 6, 3});
  element({7, 8, 6});
  plotall();
  MessageCapture capture;
  ASSERT_TRUE(preparesurfacecheck());
  EXPECT_EQ(capture.count("Smallest edge length is = 1.000000"), 1) << capture.text();
  const DurchdrData& d = durchdrdata;
  EXPECT_EQ(d.facecount, 3);
  EXPECT_EQ(d.edgecount, 7 + 3);  // the triangle shares node 6, not a side
  EXPECT_EQ(d.nodecount, 9);          // every element plotted: all nodes, as they are numbered
  for (int32_t v = 1; v <= 9; ++v) EXPECT_EQ(d.nodemap[v], v);
  std::vector<int32_t> faces;
  EXPECT_EQ(edgefaces(3, 2, faces), 2);
  EXPECT_EQ(faces, (Ids{0, 1}));

  // Only the second quadrilateral plotted: its nodes numbered 1.. in FE order.
  plotparams.plotted[1] = plotparams.plotted[3] = 0;
  clearsurfacecheckdata();
  ASSERT_TRUE(preparesurfacecheck());
  EXPECT_EQ(d.facecount, 1);
  EXPECT_EQ(d.edgecount, 4);
  EXPECT_EQ(d.nodemap, (Ids{0, 2, 3, 5, 6}));
  EXPECT_EQ(Ids(d.faces.begin(), d.faces.end()), (Ids{1, 3, 4, 2, 2}));
}

TEST_F(SurfaceCheck, NothingIsPreparedWhenRefused) {
  struct Case {
    const char* name;
    void (*setup)();
    const char* message;  // nullptr: silent
  } cases[] = {
      {"macro structure current", [] { currentstruct = &macrostruct; currentstructtype = kMacroStruct; }, "FE structure must be used"},
      {"a beam, not plotted", [] { festruct.editrow(2)[1] = 20; plotparams.plotted[2] = 0; },
       "only elements of type 30 and 40"},
      {"nothing plotted yet", [] { plotparams.plotted.clear(); }, nullptr},
      {"the macro structure plotted", [] { plotparams.structtype = 1; }, "Plot selected structure first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    element({1, 2, 3, 4});
    element({1, 3, 4});
    plotall();
    c.setup();
    MessageCapture capture;
    EXPECT_FALSE(preparesurfacecheck());
    EXPECT_EQ(durchdrdata, DurchdrData{});
    if (c.message) EXPECT_EQ(capture.count(c.message), 1) << capture.text();
    else EXPECT_TRUE(capture.lines().empty()) << capture.text();
  }
}

// The frame of an edge in any direction: x along the edge, y and z across it, so that a
// point's distance from the edge's line is its (y, z) length.
TEST_F(SurfaceCheck, EdgeFramesInEveryDirection) {
  const float dirs[][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 1, 1}, {-0.5f, 0.2f, -1}};
  for (const auto& dir : dirs) {
    SCOPED_TRACE(std::to_string(dir[0]) + " " + std::to_string(dir[1]) + " " + std::to_string(dir[2]));
    const float coords[9] = {0, 0, 0, 1, 2, 3, 1 + 3 * dir[0], 2 + 3 * dir[1], 3 + 3 * dir[2]};
    float origin[3], frame[9], length = 0;
    ASSERT_EQ(edgeframe(coords, 1, 2, origin, frame, length), 0);
    const float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    EXPECT_NEAR(length, 3 * len, 1e-5);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        double dot = 0;
        for (int k = 0; k < 3; ++k) dot += frame[3 * r + k] * frame[3 * c + k];
        EXPECT_NEAR(dot, r == c ? 1.0 : 0.0, 1e-5) << r << c;
      }
    // A point 0.5 off the middle of the edge, square to it.
    float off[3] = {0, 0, 0}, side[3];
    off[std::fabs(dir[0]) < 0.5f ? 0 : 1] = 1;
    const float along = (off[0] * dir[0] + off[1] * dir[1] + off[2] * dir[2]) / (len * len);
    for (int k = 0; k < 3; ++k) side[k] = off[k] - along * dir[k];
    const float sl = std::sqrt(side[0] * side[0] + side[1] * side[1] + side[2] * side[2]);
    float p[3], local[3];
    for (int k = 0; k < 3; ++k) p[k] = coords[3 + k] + 1.5f * dir[k] + 0.5f * side[k] / sl;
    tolocal(p, origin, frame, local);
    EXPECT_NEAR(local[0], 1.5 * len, 1e-4);
    EXPECT_NEAR(std::hypot(local[1], local[2]), 0.5, 1e-4);
  }
  const float same[9] = {0, 0, 0, 1, 1, 1, 1, 1, 1.0005f};
  float origin[3], frame[9], length = 0;
  EXPECT_EQ(edgeframe(same, 1, 2, origin, frame, length), 1);
}

// A flat square pierced by a standing quadrilateral, beside a neighbour of the square.
TEST_F(SurfaceCheck, EdgesPiercingFaces) {
  nodes({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {4, 0, 0}, {4, 2, 0},
         {1, 0.5f, -1}, {1, 1.5f, -1}, {1, 1.5f, 1}, {1, 0.5f, 1}});
  element({1, 2, 3, 4});
  element({2, 5, 6, 3});
  element({7, 8, 9, 10});
  plotall();
  MessageCapture capture;
  durchdr_run(10, options, results);
  EXPECT_EQ(capture.count("Number of found intersection points = 2"), 1) << capture.text();
  EXPECT_EQ(capture.count("Faces in the same plane are not checked"), 1);
  ASSERT_EQ(results.pointcount, 2);
  const float want[2][2] = {{1, 1.5f}, {1, 0.5f}};  // by edge: 8-9 comes before 7-10
  for (int32_t p = 1; p <= 2; ++p) {
    const float* q = results.points.data() + 3 * p;
    EXPECT_NEAR(q[0], want[p - 1][0], 1e-5);
    EXPECT_NEAR(q[1], want[p - 1][1], 1e-5);
    EXPECT_NEAR(q[2], 0, 1e-5);
    EXPECT_EQ(results.triples[3 * p], 1);  // the square
  }
  EXPECT_EQ(Ids(results.triples.begin() + 4, results.triples.begin() + 6), (Ids{8, 9}));
  EXPECT_EQ(Ids(results.triples.begin() + 7, results.triples.begin() + 9), (Ids{7, 10}));
  // With the elements: the pierced square and the standing quadrilateral around the edges.
  plotintersectionpoints(results, 1, 1);
  EXPECT_EQ(set3(), (Ids{1, 3}));
  // A steep edge that stops short of the face by less than the tolerance still counts.
  for (int32_t v : {7, 8}) festruct.editcoord(v)[2] = 0.005f;
  clearsurfacecheckdata();
  durchdr_run(10, options, results);
  EXPECT_EQ(results.pointcount, 2);
  for (int32_t v : {7, 8}) festruct.editcoord(v)[2] = 0.02f;
  clearsurfacecheckdata();
  durchdr_run(10, options, results);
  EXPECT_EQ(results.pointcount, 0);
  MessageCapture none;
  plotintersectionpoints(results, 0, 1);
  EXPECT_EQ(none.count("No intersection points are stored"), 1);
}

// One element with nodes on the edge from node 1 to node 2 (free nodes, found because all
// elements are plotted): the correction turns them into corners. The faces cover the
// same area, no node is left on an edge, and undo brings back the rows.
TEST_F(SurfaceCheck, CorrectionSplitsEveryKindOfElement) {
  struct Case {
    const char* name;
    bool quad;
    int32_t onedge;  // nodes on the edge
    int32_t elements;  // after the correction
  } cases[] = {{"triangle, 1 node", false, 1, 2}, {"triangle, 2 nodes", false, 2, 3},
               {"triangle, 3 nodes", false, 3, 4}, {"quadrilateral, 1 node", true, 1, 2},
               {"quadrilateral, 2 nodes", true, 2, 3}, {"quadrilateral, 3 nodes", true, 3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pts pts = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    // Listed far end first: the correction orders them along the edge itself.
    for (int32_t k = c.onedge; k >= 1; --k) pts.push_back({4.0f * k / (c.onedge + 1), 0, 0});
    nodes(pts);
    if (c.quad) element({1, 2, 3, 4});
    else element({1, 2, 3});
    festruct.editrow(1)[0] = 50;
    festruct.editrow(1)[3] = 7;
    plotall();
    const StructureContainer before = festruct;
    const double area0 = totalarea();
    MessageCapture capture;
    durchdr_run(20, options, results);
    EXPECT_EQ(capture.count("1  edges found"), 1) << capture.text();
    ASSERT_EQ(results.endgroupcount, 1);
    EXPECT_EQ(Ids(results.endnodes.begin(), results.endnodes.begin() + 3), (Ids{-1, 1, 2}));
    EXPECT_EQ(results.endlength, 3 + c.onedge);
    results.savedelemcount = festruct.elemcount;
    correctendnodes(results);
    ASSERT_EQ(festruct.elemcount, c.elements);
    EXPECT_NEAR(totalarea(), area0, 1e-4);
    for (int32_t i = 1; i <= festruct.elemcount; ++i) {
      EXPECT_GT(area(i), 1e-3) << i;
      EXPECT_EQ(festruct.row(i)[3], 7) << i;  // the group of the split element
      EXPECT_EQ(festruct.row(i)[0], i == 1 ? 50 : 50 + i - 1) << i;
    }
    clearsurfacecheckdata();
    SurfaceCheckResults again;
    plotall();
    durchdr_run(20, options, again);
    EXPECT_EQ(again.endgroupcount, 0);
    EXPECT_TRUE(undoendnodes(results));
    EXPECT_EQ(festruct.elemcount, before.elemcount);
    for (int32_t w = 0; w < 8; ++w) EXPECT_EQ(festruct.row(1)[w], before.row(1)[w]) << w;
    clearsurfacecheckdata();
    results = SurfaceCheckResults{};
  }
}

// A node near two edges belongs to the nearer; the farther edge, left without nodes, is
// no group. Tolerance 0.01.
TEST_F(SurfaceCheck, ANodeBelongsToTheNearestEdge) {
  nodes({{0, 0.012f, 0}, {4, 0.012f, 0}, {2, 3, 0}, {0, 0, 0}, {4, 0, 0}, {2, -3, 0}, {2, 0.004f, 0}});
  element({1, 2, 3});  // its side 1-2 is found first
  element({4, 6, 5});
  plotall();
  options.enddistance = 0.01f;
  durchdr_run(20, options, results);
  ASSERT_EQ(results.endgroupcount, 1);
  EXPECT_EQ(Ids(results.endnodes.begin(), results.endnodes.begin() + results.endlength), (Ids{-1, 4, 5, 7}));
  // Just off the tube of either edge: nothing.
  clearsurfacecheckdata();
  festruct.editcoord(7)[2] = 0.02f;
  durchdr_run(20, options, results);
  EXPECT_EQ(results.endgroupcount, 0);
}

// Two elements on one edge both split; undo after a correction that split one element on
// two of its edges restores it as it was. The structure file is the same again.
TEST_F(SurfaceCheck, UndoRestoresTheStructureFile) {
  // A strip of two quadrilaterals, with a node on the shared side and one on an outer side.
  nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0.5f, 0}, {0.5f, 1, 0}});
  element({1, 2, 5, 6});
  element({2, 3, 4, 5});
  plotall();
  const std::string original = scratch + "/original.fes", undone = scratch + "/undone.fes";
  ASSERT_EQ(writestructfile(2, original.c_str(), 0, true), FileResult::ok);
  const double area0 = totalarea();
  durchdr_run(20, options, results);
  ASSERT_EQ(results.endgroupcount, 2);
  results.savedelemcount = festruct.elemcount;
  correctendnodes(results);
  EXPECT_EQ(results.undocount, 3);  // element 1 on two edges, element 2 once
  EXPECT_NEAR(totalarea(), area0, 1e-5);
  EXPECT_TRUE(undoendnodes(results));
  ASSERT_EQ(writestructfile(2, undone.c_str(), 0, true), FileResult::ok);
  EXPECT_EQ(readfile(undone), readfile(original));
}

TEST_F(SurfaceCheck, ThinFaces) {
  nodes({{0, 0, 0}, {2, 0, 0}, {1, 1.5f, 0},               // longest side exactly 2h, tall
         {3, 0, 0}, {5, 0, 0}, {4, 0.5f, 0},               // a corner too low
         {6, 0, 0}, {11, 0, 0}, {11, 0.5f, 0}, {6, 0.5f, 0},  // both far corners too low
         {12, 0, 0}, {15, 0, 0}, {15, 3, 0}, {12, 3, 0}});    // a square
  element({1, 2, 3});
  element({4, 5, 6});
  element({7, 8, 9, 10});
  element({11, 12, 13, 14});
  plotall();
  MessageCapture capture;
  options.minheight = 1.0f;
  durchdr_run(30, options, results);
  EXPECT_EQ(capture.count("2 surfaces found, see SET 3"), 1) << capture.text();
  EXPECT_EQ(set3(), (Ids{2, 3}));
}

TEST_F(SurfaceCheck, FacesOnFaces) {
  struct Case {
    const char* name;
    Pts points;
    std::vector<Ids> elements;
    bool listed;
  } cases[] = {
      {"neighbours sharing a side", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
       {{1, 2, 3, 4}, {2, 5, 6, 3}}, false},
      {"neighbours folded onto each other", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.1f, 0, 0.001f}, {0.1f, 1, 0.001f}},
       {{1, 2, 3, 4}, {2, 5, 6, 3}}, false},
      {"an element doubled", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{1, 2, 3, 4}, {2, 3, 4, 1}}, true},
      {"an element doubled, reversed", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{1, 2, 3, 4}, {1, 4, 3, 2}}, true},
      {"coincident faces on their own nodes", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       {{1, 2, 3, 4}, {5, 6, 7, 8}}, true},
      {"overlapping, 0.005 apart", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 0.005f}, {1.5f, 0.5f, 0.005f}, {1.5f, 1.5f, 0.005f}, {0.5f, 1.5f, 0.005f}},
       {{1, 2, 3, 4}, {5, 6, 7, 8}}, true},
      {"overlapping, 0.02 apart", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 0.02f}, {1.5f, 0.5f, 0.02f}, {1.5f, 1.5f, 0.02f}, {0.5f, 1.5f, 0.02f}},
       {{1, 2, 3, 4}, {5, 6, 7, 8}}, false},
      {"touching along a line", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}},
       {{1, 2, 3, 4}, {5, 6, 7, 8}}, false},
      {"a corner shared, inside", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.2f, 0}, {0.8f, 0.8f, 0}, {0.2f, 0.5f, 0}},
       {{1, 2, 3, 4}, {1, 5, 6, 7}}, true},
      {"a corner shared, outside", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {-1, -1, 0}, {0, -1, 0}},
       {{1, 2, 3, 4}, {1, 5, 6, 7}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nodes(c.points);
    for (const Ids& e : c.elements) demoelement(festruct, e.size() == 4 ? 40 : 30, 1, {e[0], e[1], e[2], e[3]});
    plotall();
    const StructureContainer before = festruct;
    MessageCapture capture;
    durchdr_run(40, options, results);
    EXPECT_EQ(capture.count(c.listed ? "2 surfaces found" : "0 surfaces found"), 1) << capture.text();
    if (c.listed) {
      EXPECT_EQ(set3(), (Ids{1, 2}));
    }
    EXPECT_EQ(festruct.rowblock, before.rowblock);  // a face is turned only in the working copy
    clearsurfacecheckdata();
  }
}

// Cancel during the search for faces on faces: the scan ends at the next face whose turn
// keeps the window alive (face 1), and the pairs found so far are reported and kept.
TEST_F(SurfaceCheck, AbortKeepsThePairsFoundSoFar) {
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}});
  element({1, 2, 3, 4});
  element({1, 2, 3, 4});
  element({5, 6, 7, 8});
  element({5, 6, 7, 8});
  plotall();
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    MessageCapture capture;
    // The user's Cancel arrives while the window is kept alive.
    if (cancel) QTimer::singleShot(0, [] { abortflag = 1; });
    durchdr_run(40, options, results);
    EXPECT_EQ(capture.count(cancel ? "2 surfaces found" : "4 surfaces found"), 1) << capture.text();
    EXPECT_EQ(set3(), cancel ? (Ids{1, 2}) : (Ids{1, 2, 3, 4}));
    EXPECT_EQ(abortflag, 0);
    clearsurfacecheckdata();
  }
}

// Faces lying on the plane of the picked face are lifted off it, to the side where the
// edges at their corners leave the plane; the plane region itself stays.
class PlaneMoves : public SurfaceCheck {
 protected:
  // A plate of two quadrilaterals in z = 0 (elements 1, 2), a quadrilateral lying on that
  // plane apart from it (3), and walls standing on two opposite sides of it (4, 5): up on
  // both, or up on one and down on the other.
  void build(bool bothup) {
    const float far = bothup ? 1.0f : -1.0f;
    nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0},
           {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0},
           {3, 0, 1}, {4, 0, 1}, {4, 1, far}, {3, 1, far}});
    element({1, 2, 3, 4});
    element({2, 5, 6, 3});
    element({7, 8, 9, 10});
    element({7, 11, 12, 8});
    element({10, 9, 13, 14});
    plotall();
  }
};

TEST_F(PlaneMoves, FacesOnThePlaneAreLiftedToTheSideTheirEdgesLeave) {
  build(true);
  const StructureContainer before = festruct;
  options.pickface = [] { return 1; };
  MessageCapture capture;
  durchdr_run(0, options, results);
  EXPECT_EQ(capture.count("Number of found parallel surfaces: 1"), 1) << capture.text();
  EXPECT_EQ(durchdrdata.regionfaces, (Ids{0, 1}));
  EXPECT_EQ(movednodecount(), 4);
  for (int32_t v = 1; v <= festruct.nodecount; ++v)
    for (int k = 0; k < 3; ++k) {
      const float lifted = v >= 7 && v <= 10 && k == 2 ? 1.02f * 0.01f : 0.0f;
      EXPECT_NEAR(festruct.coord(v)[k], before.coord(v)[k] + lifted, 1e-6) << v << " " << k;
    }
  restoremovednodes();
  EXPECT_EQ(festruct.coords, before.coords);
}

TEST_F(PlaneMoves, RefusalsMoveNothing) {
  struct Case {
    const char* name;
    bool bothup;
    int32_t picked;
    const char* message;
  } cases[] = {{"edges leave on both sides", false, 1, "edges are on different side of surface"},
               {"nothing picked", true, 0, "Number of selected nodes is wrong"},
               {"an element that is not plotted", true, 4, "Number of selected nodes is wrong"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.bothup);
    if (c.picked == 4) plotparams.plotted[4] = 0;
    const StructureContainer before = festruct;
    const int32_t picked = c.picked;
    options.pickface = [picked] { return picked; };
    MessageCapture capture;
    durchdr_run(0, options, results);
    EXPECT_EQ(capture.count(c.message), 1) << capture.text();
    EXPECT_EQ(durchdrdata.failed, 1);
    EXPECT_EQ(movednodecount(), 0);
    EXPECT_EQ(festruct.coords, before.coords);
    clearsurfacecheckdata();
  }
}

// The rectangle of nodes 1, 2 and 4 in z = 0; standing quadrilaterals cross it or end on it.
TEST_F(PlaneMoves, EdgesThroughARectangleGetTheirNearEndsMovedAcross) {
  nodes({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
         {1, 0.5f, -1}, {1, 1.5f, -1}, {1, 1.5f, 1}, {1, 0.5f, 1}});
  element({1, 2, 3, 4});
  element({5, 6, 7, 8});
  plotall();
  options.picknodes = [](int32_t* n, int32_t) {
    n[0] = 1;
    n[1] = 2;
    n[2] = 4;
    return 3;
  };
  const float eps = 1.02f * 0.01f;
  durchdr_run(1, options, results);
  // Crossing halfway: the far (upper) ends move to just below the plane.
  EXPECT_EQ(movednodecount(), 2);
  for (int32_t v : {7, 8}) EXPECT_NEAR(festruct.coord(v)[2], -eps, 1e-6) << v;
  for (int32_t v : {5, 6}) EXPECT_EQ(festruct.coord(v)[2], -1.0f) << v;
  // Two picked nodes: refused.
  clearsurfacecheckdata();
  options.picknodes = [](int32_t* n, int32_t) {
    n[0] = 1;
    n[1] = 2;
    return 2;
  };
  MessageCapture capture;
  durchdr_run(1, options, results);
  EXPECT_EQ(capture.count("Number of selected nodes is wrong"), 1);
}

}  // namespace
