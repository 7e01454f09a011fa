#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/surface.h"
#include "model/modelfixture.h"
#include "support/facemesh.h"
#include "support/hookprobe.h"

namespace {

using namespace facetest;

class SurfaceTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetsurfacehooks();
    resetshadingsettings();
    plotparams.structtype = 2;
  }
  void TearDown() override {
    resetsurfacehooks();
    resetshadingsettings();
    resetplotparams();
    ModelTest::TearDown();
  }
  // Point numbers used by the faces of element e.
  static std::set<int32_t> pointsof(const StructureContainer& s, int32_t e) {
    std::set<int32_t> pts;
    for (int32_t f = 0; f < s.facecount; ++f)
      if (s.faceelem[f] == e)
        for (int32_t k = 0; k < 4; ++k)
          if (s.facepointnums[4 * f + k] > 0) pts.insert(s.facepointnums[4 * f + k]);
    return pts;
  }
  // Two unit quadrilaterals side by side in the plane z = 0 (the FE structure).
  static StructureContainer& twoflatquads() {
    StructureContainer& s = makestruct(2, 4, 12, 20);
    for (int32_t i = 0; i < 6; ++i) node(s, float(i % 3), float(i / 3), 0);
    elem(s, 40, {1, 2, 5, 4});
    elem(s, 40, {2, 3, 6, 5});
    return s;
  }
  static int32_t facesof(const StructureContainer& s, int32_t e) {
    int32_t n = 0;
    for (int32_t f = 0; f < s.facecount; ++f) n += s.faceelem[f] == e;
    return n;
  }
};

// An 8-node quadrilateral on [x0, x0 + 2] x [0, 2] with its mid nodes on arcs bulging out
// of the plane by h (mid nodes shared through the given numbers when not 0).
int32_t curvedquad(StructureContainer& s, float x0, float h, int32_t c1, int32_t c4,
                   int32_t m41) {
  if (!c1) c1 = node(s, x0, 0, 0);
  const int32_t c2 = node(s, x0 + 2, 0, 0), c3 = node(s, x0 + 2, 2, 0);
  if (!c4) c4 = node(s, x0, 2, 0);
  const int32_t m12 = node(s, x0 + 1, 0, h), m23 = node(s, x0 + 2, 1, h);
  const int32_t m34 = node(s, x0 + 1, 2, h);
  if (!m41) m41 = node(s, x0, 1, h);
  return elem(s, 42, {c1, c2, c3, c4, m12, m23, m34, m41});
}

TEST_F(SurfaceTest, LinearShellsOneFaceEachCachedUntilTheSelectionChanges) {
  StructureContainer& s = twoflatquads();
  ASSERT_EQ(buildsurface(2), 2);
  // The shared side of the flat pair has angle code 0; free sides 3000.
  EXPECT_EQ(s.faceedgecodes[1], 0);
  EXPECT_EQ(s.faceedgecodes[0], 3000);
  s.faceedgecodes[0] = 1234;  // a rebuild would classify it again
  EXPECT_EQ(buildsurface(2), 2);
  EXPECT_EQ(s.faceedgecodes[0], 1234);
  s.elemselect[2] = 0;
  EXPECT_EQ(buildsurface(2), 1);
  EXPECT_EQ(s.faceedgecodes[0], 3000);
}

// The element count is no part of the revision (a command drops an element by cutting the
// count back): the outer faces and the element centres compare it themselves and are built
// anew for the element that stays.
TEST_F(SurfaceTest, CachesSeeTheElementCountCutBackWithoutANewRevision) {
  StructureContainer& s = twoflatquads();
  ASSERT_EQ(buildsurface(2), 2);
  ASSERT_EQ(elementcenters(s, 2)[3 * 2], 1.5f);
  ASSERT_TRUE(facesvalid(s));
  const uint64_t revision = s.revision();
  s.elemcount -= 1;
  EXPECT_EQ(s.revision(), revision);
  EXPECT_FALSE(facesvalid(s));
  EXPECT_EQ(buildsurface(2), 1);
  EXPECT_EQ(s.faceelem[0], 1);
  EXPECT_EQ(s.faceedgecodes[1], 3000);  // the shared side is free now
  const float* centre = elementcenters(s, 2) + 3;
  EXPECT_EQ(plotparams.centrecount, 1);
  EXPECT_FLOAT_EQ(centre[0], 0.5f);
  EXPECT_FLOAT_EQ(centre[1], 0.5f);
}

// The type asked for decides the structure, whichever one is current.
TEST_F(SurfaceTest, TheGivenTypeIsApproximatedNotTheCurrentStructure) {
  StructureContainer& m = makestruct(1, 4, 12, 20);
  for (int32_t i = 0; i < 4; ++i) node(m, float(i % 2), float(i / 2), 0);
  elem(m, 40, {1, 2, 4, 3});
  StructureContainer& f = makestruct(2, 4, 12, 20);
  for (int32_t i = 0; i < 6; ++i) node(f, float(i % 3), float(i / 3), 0);
  elem(f, 40, {1, 2, 5, 4});
  elem(f, 40, {2, 3, 6, 5});
  StructureContainer* keep = currentstruct;
  const StructType keeptype = currentstructtype;
  for (StructType current : {kMacroStruct, kFeStruct}) {
    currentstruct = &structbytype(current);
    currentstructtype = current;
    EXPECT_EQ(buildsurface(2), 2) << current;
    EXPECT_EQ(f.facecount, 2);
    EXPECT_EQ(buildsurface(1), 1) << current;
    EXPECT_EQ(m.facecount, 1);
    EXPECT_EQ(m.faceelem[0], 1);
  }
  currentstruct = keep;
  currentstructtype = keeptype;
}

TEST_F(SurfaceTest, EightNodeQuadrilateralGives16FacesOn25PointsOnTheArcs) {
  StructureContainer& s = makestruct(2, 4, 12, 40);
  curvedquad(s, 0, 0.5f, 0, 0, 0);
  ASSERT_EQ(buildsurface(2), 16);
  EXPECT_EQ(pointsof(s, 1).size(), 25u);
  // Corners and mid nodes (on the middle of their arcs) are the element's own nodes.
  EXPECT_EQ(s.facepoints, s.nodecount + 17);
  // Every point of edge 1-2 lies on the circle through its three nodes.
  // Circle through (0,0,0), (1,0,0.5), (2,0,0): centre (1, 0, -0.75), radius 1.25.
  int32_t onedge = 0;
  for (int32_t p : pointsof(s, 1)) {
    const float* q = s.coord(p);
    if (std::fabs(q[1]) > 1e-6f) continue;
    ++onedge;
    EXPECT_NEAR(std::hypot(q[0] - 1.0f, q[2] + 0.75f), 1.25f, 1e-4f);
  }
  EXPECT_EQ(onedge, 5);
  // Inner grid lines are hidden, the element boundary is shown (a free edge here).
  int32_t hidden = 0, free = 0;
  for (int32_t k = 0; k < 64; ++k) {
    hidden += s.faceedgecodes[k] == -1;
    free += s.faceedgecodes[k] == 3000;
  }
  EXPECT_EQ(free, 16);
  EXPECT_EQ(hidden, 48);
}

TEST_F(SurfaceTest, NeighbouringQuadraticQuadrilateralsShareTheirEdgePoints) {
  StructureContainer& s = makestruct(2, 4, 12, 40);
  curvedquad(s, 0, 0.3f, 0, 0, 0);
  // The second element's edge 4-1 is the first one's edge 2-3 (nodes 2, 3 and m23 = 6).
  curvedquad(s, 2, 0.3f, 2, 3, 6);
  ASSERT_EQ(buildsurface(2), 32);
  std::set<int32_t> a = pointsof(s, 1), b = pointsof(s, 2), both;
  for (int32_t p : a)
    if (b.count(p)) both.insert(p);
  EXPECT_EQ(both.size(), 5u);
  EXPECT_EQ(s.facepoints, s.nodecount + 2 * 17 - 2);
}

TEST_F(SurfaceTest, StraightEdgesOfQuadraticElementsBecomeSingleSegments) {
  struct Case {
    int32_t code;
    std::initializer_list<int32_t> missing;  // mid-side slots (1-based edge) left 0
    int32_t faces;
    int32_t points;
  };
  const Case cases[] = {
      {42, {2, 4}, 4, 10},
      {42, {1, 3}, 4, 10},
      {42, {1}, 16, 22},
      {42, {3}, 16, 22},
      {42, {1, 2}, 16, 19},
      {42, {2, 3, 4}, 16, 16},
      {32, {}, 16, 15},
      {32, {1}, 12, 12},
      {32, {2}, 12, 12},
      {32, {3}, 12, 12},
      {32, {2, 3}, 4, 6},
      {32, {1, 3}, 4, 6},
  };
  for (const Case& c : cases) {
    resetmodelstate();
    StructureContainer& s = makestruct(2, 2, 12, 20);
    const int32_t corners = c.code == 42 ? 4 : 3;
    const float xy[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int32_t k = 0; k < corners; ++k) node(s, xy[k][0], xy[k][1], 0);
    int32_t mids[4] = {};
    for (int32_t k = 0; k < corners; ++k) {
      const float* a = xy[k];
      const float* b = xy[(k + 1) % corners];
      mids[k] = node(s, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0.2f);
    }
    for (int32_t e : c.missing) mids[e - 1] = 0;
    if (c.code == 42) elem(s, 42, {1, 2, 3, 4, mids[0], mids[1], mids[2], mids[3]});
    else elem(s, 32, {1, 2, 3, mids[0], mids[1], mids[2]});
    EXPECT_EQ(buildsurface(2), c.faces) << c.code << " case " << (&c - cases);
    EXPECT_EQ(pointsof(s, 1).size(), static_cast<size_t>(c.points)) << c.code << " case " << (&c - cases);
    // Every face of the pattern is a proper triangle or quadrilateral of distinct points.
    for (int32_t f = 0; f < s.facecount; ++f) {
      std::set<int32_t> distinct;
      int32_t n = 0;
      for (int32_t k = 0; k < 4; ++k)
        if (s.facepointnums[4 * f + k] > 0) {
          distinct.insert(s.facepointnums[4 * f + k]);
          ++n;
        }
      EXPECT_EQ(static_cast<int32_t>(distinct.size()), n);
      EXPECT_GE(n, 3);
    }
  }
}

TEST_F(SurfaceTest, NodeIdsSurviveTheGrowthOfTheNodeArrays) {
  StructureContainer& s = makestruct(2, 2, 12, 8);
  curvedquad(s, 0, 0.4f, 0, 0, 0);
  ASSERT_EQ(s.nodecapacity, 8);
  std::vector<int32_t> ids(s.nodeids.begin() + 1, s.nodeids.begin() + 9);
  s.nodeselect[3] = 1;
  ASSERT_EQ(buildsurface(2), 16);
  EXPECT_GT(s.nodecapacity, s.facepoints);
  EXPECT_EQ(s.nodecount, 8);
  for (int32_t n = 1; n <= 8; ++n) EXPECT_EQ(s.nodeids[n], ids[n - 1]);
  EXPECT_EQ(s.nodeselect[3], 1);
}

TEST_F(SurfaceTest, QuadraticHexahedronIsApproximatedThroughItsSkin) {
  StructureContainer& s = makestruct(2, 4, 24, 40);
  quadratichexa(s);
  ASSERT_EQ(buildsurface(2), 96);
  EXPECT_EQ(s.elemfacecount[1], 16);  // the values of its last skin face
  // A closed surface: 6 x 25 grid points, edges shared by two faces, corners by three.
  EXPECT_EQ(pointsof(s, 1).size(), 98u);
  EXPECT_EQ(auxstruct.approxcount[1], 16);
  for (int32_t k = 0; k < 4 * 96; ++k) EXPECT_NE(s.faceedgecodes[k], 3000);
}

TEST_F(SurfaceTest, BeamsOfCode20AppearTwiceBesideVolumesOthersOnce) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  hexablock(s, 1, 1, 1);
  const int32_t b20 = elem(s, 20, {1, 8});
  ASSERT_EQ(buildsurface(2), 6 + 2);
  EXPECT_EQ(facesof(s, b20), 2);
  const int32_t last = s.facecount - 1;
  EXPECT_EQ(s.faceelem[last], b20);
  EXPECT_EQ(s.faceedgecodes[4 * last], 1);
  EXPECT_EQ(s.facepointnums[4 * last + 2], 0);
  // A beam code that is not linear sends the mesh through the skin: every beam once.
  const int32_t b21 = elem(s, 21, {2, 7});
  ASSERT_EQ(buildsurface(2), 6 + 2);
  EXPECT_EQ(facesof(s, b20), 1);
  EXPECT_EQ(facesof(s, b21), 1);
}

TEST_F(SurfaceTest, IntegrationPointResultsApproximateLinearQuadrilaterals) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  for (int32_t i = 0; i < 6; ++i) node(s, float(i % 3), float(i / 3), 0);
  elem(s, 40, {1, 2, 5, 4});
  elem(s, 40, {2, 3, 6, 5});
  ASSERT_EQ(buildsurface(2), 2);
  standin(surfacehooks.integrationpointresults) = [] { return true; };
  EXPECT_EQ(buildsurface(2), 32);
  EXPECT_EQ(s.elemfacecount[1], 16);
  EXPECT_EQ(buildsurface(3), 0);  // the scratch structure is empty
}

// Area of a face (triangle or planar quadrilateral) in space.
double facearea(const StructureContainer& s, const int32_t* q) {
  double area = 0;
  const int32_t n = q[3] ? 4 : 3;
  for (int32_t k = 1; k + 1 < n; ++k) {
    const float* a = s.coord(q[0]);
    const float* b = s.coord(q[k]);
    const float* c = s.coord(q[k + 1]);
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    area += std::sqrt(std::pow(u[1] * v[2] - u[2] * v[1], 2) + std::pow(u[2] * v[0] - u[0] * v[2], 2) +
                      std::pow(u[0] * v[1] - u[1] * v[0], 2)) / 2;
  }
  return area;
}

TEST_F(SurfaceTest, PolygonElementIsMeshedInsideItsOutlineAndExtruded) {
  // A U-shaped polygon in the plane z = 1: a fan from its first corner would cover the
  // notch between the arms.
  const float xy[8][2] = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  for (int32_t extruded = 0; extruded < 2; ++extruded) {
    resetmodelstate();
    StructureContainer& s = makestruct(2, 2, 44, 20);
    for (const auto& p : xy) node(s, p[0], p[1], 1);
    node(s, 0, 0, 1.5f);
    if (extruded) elem(s, 105, {1, 2, 3, 4, 5, 6, 7, 8, 1, 9});
    else elem(s, 105, {1, 2, 3, 4, 5, 6, 7, 8, 1});
    const int32_t faces = buildsurface(2);
    ASSERT_GT(faces, 0);
    double area = 0;
    for (int32_t f = 0; f < faces; ++f) {
      const int32_t* q = s.facepointnums.data() + 4 * f;
      area += facearea(s, q);
      if (q[3] != 0) continue;
      float centre[3] = {0, 0, 0};
      for (int32_t k = 0; k < 3; ++k)
        for (int32_t a = 0; a < 3; ++a) centre[a] += s.coord(q[k])[a] / 3;
      EXPECT_FALSE(centre[0] > 1 && centre[0] < 2 && centre[1] > 1) << "face " << f << " in the notch";
    }
    // Two caps and the side walls (perimeter 16, height 0.5) when extruded.
    EXPECT_NEAR(area, extruded ? 2 * 7.0 + 16 * 0.5 : 7.0, 1e-3) << extruded;
  }
}

TEST_F(SurfaceTest, NodeAndCornerNormalsAtARightAngle) {
  StructureContainer& s = makestruct(2, 4, 12, 20);
  // Two unit squares folded at x = 1: one in z = 0, one standing in x = 1.
  node(s, 0, 0, 0);
  node(s, 1, 0, 0);
  node(s, 1, 1, 0);
  node(s, 0, 1, 0);
  node(s, 1, 0, 1);
  node(s, 1, 1, 1);
  elem(s, 40, {1, 2, 3, 4});
  elem(s, 40, {2, 5, 6, 3});
  ASSERT_EQ(buildsurface(2), 2);
  EXPECT_EQ(s.faceedgecodes[1], 1000);  // side 2-3 at a right angle
  normalsmode = 1;
  face_normals(0);
  ASSERT_FALSE(s.nodenormals.empty());
  const float r = 1 / std::sqrt(2.0f);
  // Face normals (0, 0, 1) and (-1, 0, 0): the shared node 2 gets their normalised sum.
  EXPECT_NEAR(s.nodenormals[3 * 2 + 0], -r, 1e-6);
  EXPECT_NEAR(s.nodenormals[3 * 2 + 2], r, 1e-6);
  EXPECT_TRUE(s.cornernormals.empty());
  nodenormals(30);
  ASSERT_EQ(s.facecornerentry.size(), 2u);
  ASSERT_GT(s.facecornerentry[0], 0);
  const float* corners = s.cornernormals.data() + 12 * s.facecornerentry[0];
  // Corner 2 of the flat face keeps its own normal at the sharp side.
  EXPECT_NEAR(corners[3 * 1 + 2], 1.0f, 1e-6);
  EXPECT_NEAR(corners[3 * 1 + 0], 0.0f, 1e-6);
  EXPECT_EQ(s.normalangle, 30);
}

TEST_F(SurfaceTest, GaussPointsLieOnTheElement) {
  double x[8], w[8];
  gausspoints(2, x, w);
  double ac[26], wt[13];
  EXPECT_NEAR(x[0], -1 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(w[0] + w[1], 2.0, 1e-12);
  StructureContainer& s = makestruct(2, 2, 12, 20);
  for (int32_t i = 0; i < 4; ++i) node(s, float(2 * (i % 2)), float(2 * (i / 2)), 0);
  elem(s, 40, {1, 2, 4, 3});
  ApproxRecord rec;
  ASSERT_EQ(quadgausspoints(2, rec, s.row(1), s.rowwidth, s.coords.data()), 4);
  const float g = 1 - 1 / std::sqrt(3.0f);
  EXPECT_NEAR(rec.points[3], g, 1e-5);
  EXPECT_NEAR(rec.points[4], g, 1e-5);
  elem(s, 30, {1, 2, 3});
  double sum = 0;
  const int32_t n = trianglepoints(4, ac, wt);
  ASSERT_EQ(n, 13);
  for (int32_t k = 0; k < n; ++k) sum += wt[k];
  EXPECT_NEAR(sum, 1.0, 1e-9);
  ASSERT_EQ(trigausspoints(2, rec, s.row(2), s.rowwidth, s.coords.data()), 3);
  // Area coordinates (1/6, 1/6): 1/6 of the way to nodes 2 and 3.
  EXPECT_NEAR(rec.points[3], 2.0f / 6, 1e-5);
  EXPECT_NEAR(rec.points[4], 2.0f / 6, 1e-5);
  EXPECT_EQ(trigausspoints(2, rec, s.row(1), s.rowwidth, s.coords.data()), 1);
}

}  // namespace
