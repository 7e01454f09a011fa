// The hidden-surface driver on structure containers: refusals, the eye point, and blocks of
// hexahedra seen from a corner.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/outerfaces.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/intersection/runkvl.h"
#include "cpprout/model/structure.h"
#include "model/modelfixture.h"

namespace {

class RunKvlTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetmessages();
  }
  void TearDown() override {
    resetmessages();
    ModelTest::TearDown();
  }
  // An n x n x n block of unit hexahedra in the FE structure.
  static void hexblock(int32_t n) {
    const int32_t m = n + 1;
    createstruct(n * n * n + 1, 12, m * m * m + 1, 2);
    auto id = [m](int32_t i, int32_t j, int32_t k) { return 1 + i + m * (j + m * k); };
    for (int32_t k = 0; k < m; ++k)
      for (int32_t j = 0; j < m; ++j)
        for (int32_t i = 0; i < m; ++i) addnode(festruct, id(i, j, k), float(i), float(j), float(k));
    int32_t e = 0;
    for (int32_t k = 0; k < n; ++k)
      for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i)
          addrow(festruct, ++e, 80,
                 {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k),
                  id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)});
  }
  // Area of the result in the picture plane (the result stays in view coordinates).
  static double picturearea(const StructureContainer& s) {
    double total = 0;
    for (int32_t i = 1; i <= s.elemcount; ++i) {
      const int32_t* row = s.row(i);
      const int32_t n = row[1] == 40 ? 4 : 3;
      double a = 0;
      for (int32_t k = 0; k < n; ++k) {
        const float* p = s.coord(row[4 + k]);
        const float* q = s.coord(row[4 + (k + 1) % n]);
        a += double(p[0]) * q[1] - double(q[0]) * p[1];
      }
      total += std::fabs(a) / 2;
    }
    return total;
  }
};

TEST_F(RunKvlTest, OneElementComputesNothing) {
  createstruct(5, 8, 5, 2);
  addnode(festruct, 1, 0, 0, 0);
  addnode(festruct, 2, 1, 0, 0);
  addnode(festruct, 3, 1, 1, 0);
  addrow(festruct, 1, 30, {1, 2, 3});
  float eye[3] = {0, 0, 1000};
  EXPECT_EQ(runkvl(0, festruct, eye, 0, 0, 0, 1), 0);
  EXPECT_EQ(currentstruct, &macrostruct);
}

TEST_F(RunKvlTest, BeamAmongSurfacesIsRefusedAndTheMacroStructureStays) {
  createstruct(5, 8, 5, 1);
  addnode(macrostruct, 1, 0, 0, 0);
  addrow(macrostruct, 1, 20, {1, 1});
  createstruct(5, 8, 5, 2);
  addnode(festruct, 1, 0, 0, 0);
  addnode(festruct, 2, 1, 0, 0);
  addnode(festruct, 3, 1, 1, 0);
  addnode(festruct, 4, 0, 1, 0);
  addrow(festruct, 1, 40, {1, 2, 3, 4});
  addrow(festruct, 2, 20, {1, 3});
  addrow(festruct, 3, 30, {1, 2, 3});
  float eye[3] = {0, 0, 1000};
  EXPECT_EQ(runkvl(0, festruct, eye, 0, 0, 0, 1), 0);
  EXPECT_NE(messagewindowtext().find("only elements of type 30 and 40"), std::string::npos);
  EXPECT_EQ(macrostruct.elemcount, 1);
  EXPECT_EQ(currentstruct, &macrostruct);
}

TEST_F(RunKvlTest, EyeFromTheViewUsesTheRoundedDegree) {
  currentview = &mainview;
  mainview.phi = 45;
  mainview.psi = 30;
  for (float& t : mainview.target) t = 0;
  float eye[3] = {0, 0, 0};
  kvleyepoint(0, eye);
  EXPECT_NEAR(eye[1] - eye[0], 0.13, 0.02);
  EXPECT_NEAR(eye[2], 100000 * std::cos(30 * 3.1416 / 180), 0.01);
  float other[3] = {1, 2, 3};
  kvleyepoint(1, other);
  EXPECT_EQ(other[2], 3);
  currentview = nullptr;
}

TEST_F(RunKvlTest, HexahedralBlocksSeenFromACorner) {
  for (int32_t n : {2, 3}) {
    hexblock(n);
    ASSERT_EQ(buildsurface(2), 6 * n * n);
    float eye[3] = {100000, 100000, 100000};
    const int32_t count = runkvl(1, festruct, eye, 2000, 0, 0, 1);
    // The three sides facing the eye show whole, nothing else shows.
    ASSERT_EQ(count, 3 * n * n) << n;
    const StructureContainer& s = scratchstruct;
    EXPECT_EQ(s.elemcount, 3 * n * n);
    EXPECT_EQ(s.facecount, 3 * n * n);
    std::set<int32_t> sources;
    for (int32_t i = 1; i <= s.elemcount; ++i) {
      EXPECT_EQ(s.row(i)[1], 40);
      EXPECT_EQ(s.elemfirstface[i], i - 1);
      EXPECT_EQ(s.faceelem[i - 1], i);
      sources.insert(s.row(i)[0]);
      // A visible face of the block lies on one of the planes x = n, y = n or z = n: its
      // source face has all corners there.
      const int32_t f = s.row(i)[0] - 1;
      int32_t onx = 0, ony = 0, onz = 0;
      for (int k = 0; k < 4; ++k) {
        const float* p = festruct.coord(festruct.facepointnums[4 * f + k]);
        onx += p[0] == float(n);
        ony += p[1] == float(n);
        onz += p[2] == float(n);
      }
      EXPECT_TRUE(onx == 4 || ony == 4 || onz == 4);
    }
    EXPECT_EQ(static_cast<int32_t>(sources.size()), 3 * n * n);
    // Seen along the diagonal the block covers a regular hexagon of sqrt(3) n^2.
    EXPECT_NEAR(picturearea(s), std::sqrt(3.0) * n * n, 1e-3 * n * n);
  }
}

TEST_F(RunKvlTest, SurfaceMeshBecomesTheMacroStructure) {
  // The six sides of a unit cube as quadrilaterals with a group ID each.
  createstruct(10, 8, 10, 2);
  for (int32_t k = 0; k < 8; ++k) addnode(festruct, k + 1, float(k & 1), float((k >> 1) & 1), float(k >> 2));
  const int32_t quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
  for (int32_t f = 0; f < 6; ++f) {
    const int32_t i = addrow(festruct, f + 1, 40, {quads[f][0], quads[f][1], quads[f][2], quads[f][3]});
    festruct.editrow(i)[2] = 100 + f;
    festruct.editrow(i)[3] = 10 + f;
  }
  float eye[3] = {50000, 30000, 20000};
  const int32_t count = runkvl(0, festruct, eye, 0, 0, 0, 1);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(macrostruct.elemcount, 3);
  EXPECT_NE(messagewindowtext().find("Visible surfaces are saved as new macro structure"), std::string::npos);
  for (int32_t i = 1; i <= 3; ++i) {
    const int32_t* row = macrostruct.row(i);
    EXPECT_EQ(row[2], 100 + row[0] - 1);
    EXPECT_EQ(row[3], 10 + row[0] - 1);
    EXPECT_EQ(macrostruct.elemcolor[i], 2);
    // Edge codes of a cube's sides: right angles all round.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(macrostruct.faceedgecodes[4 * (i - 1) + k], 1000);
  }
  // The face data of the source mesh was built: one face per element.
  EXPECT_EQ(festruct.facecount, 6);
}

}  // namespace
