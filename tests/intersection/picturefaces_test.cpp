// Visible pieces of a picture in window coordinates, as the vector output draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cpprout/intersection/services.h"

namespace {

double area(const std::vector<int32_t>& pts, const int32_t* face) {
  const int32_t n = face[3] > 0 ? 4 : 3;
  double a = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t* p = pts.data() + 3 * face[k];
    const int32_t* q = pts.data() + 3 * face[(k + 1) % n];
    a += double(p[0]) * q[1] - double(q[0]) * p[1];
  }
  return std::fabs(a) / 2;
}

TEST(PictureFaces, OverlappingSquaresAndABeamFarthestFirst) {
  // Window points 1..9: a near square, a far square and a beam (depth grows away).
  std::vector<int32_t> pts = {0, 0, 0,
                              100, 100, 100, 300, 100, 100, 300, 300, 100, 100, 300, 100,
                              200, 200, 900, 400, 200, 900, 400, 400, 900, 200, 400, 900,
                              50, 50, 0};
  int32_t count = 9;
  const int32_t capacity = 40;
  pts.resize(3 * (capacity + 1), 0);
  std::vector<int32_t> faces = {1, 2, 3, 4, 5, 6, 7, 8, 1, 9, 0, 0};
  std::vector<int32_t> codes = {11, 12, 13, 14, 21, 22, 23, 24, 0, 0, 0, 0};
  std::vector<int32_t> origins = {1, 2, 3};
  faces.resize(4 * 20, 0);
  codes.resize(4 * 20, 0);
  origins.resize(20, 0);
  // Too little room: nothing changes.
  PictureFaces picture{.points = pts.data(), .pointcount = count, .pointcapacity = 10,
                       .faces = faces.data(), .codes = codes.data(), .origins = origins.data(),
                       .facecount = 3, .facecapacity = 20};
  EXPECT_EQ(hiddenpicturefaces(picture), -1);
  EXPECT_EQ(picture.pointcount, count);
  EXPECT_EQ(faces[4], 5);
  picture.pointcapacity = capacity;
  const int32_t n = hiddenpicturefaces(picture);
  count = picture.pointcount;
  ASSERT_GE(n, 3);
  double nearer = 0, farther = 0;
  // The near square's sides as its pieces stroke them, by code: each whole, once. (The far
  // square's pieces end on its sides, so it may come in stretches of several pieces.)
  double stroked[4] = {0, 0, 0, 0};
  bool nearseen = false;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t* f = faces.data() + 4 * i;
    if (origins[i] == 3) {
      EXPECT_EQ(i, n - 1);  // the beam follows the pieces unchanged
      EXPECT_EQ(f[0], 1);
      EXPECT_EQ(f[1], 9);
      continue;
    }
    if (origins[i] == 1) {
      nearseen = true;
      nearer += area(pts, f);
      const int32_t nc = f[3] > 0 ? 4 : 3;
      for (int k = 0; k < nc; ++k) {
        const int32_t code = codes[4 * i + k];
        if (code == -1) continue;
        ASSERT_TRUE(code >= 11 && code <= 14) << code;
        const int32_t *p = pts.data() + 3 * f[k], *q = pts.data() + 3 * f[(k + 1) % nc];
        stroked[code - 11] += std::hypot(q[0] - p[0], q[1] - p[1]);
      }
    } else {
      ASSERT_EQ(origins[i], 2);
      EXPECT_FALSE(nearseen);  // farther pieces come first
      farther += area(pts, f);
      for (int k = 0; k < (f[3] > 0 ? 4 : 3); ++k)
        EXPECT_TRUE(codes[4 * i + k] == -1 || (codes[4 * i + k] >= 21 && codes[4 * i + k] <= 24));
    }
  }
  EXPECT_NEAR(nearer, 40000, 1.0);
  for (double length : stroked) EXPECT_NEAR(length, 200, 0.5);
  EXPECT_NEAR(farther, 30000, 1.0);
  EXPECT_GT(count, 9);
}

// Two squares passing through each other along a line across both (their depths cross
// there): the cut finds the line's points by place, so without care the pieces of both faces
// would name one point there, and a value taken at it from one face's corners would colour
// the other's piece. Every point of the pieces belongs to the pieces of one face.
TEST(PictureFaces, PiecesOfFacesThatPassThroughEachOtherShareNoPoint) {
  std::vector<int32_t> pts = {0, 0, 0,
                              100, 100, 100, 300, 100, 100, 300, 300, 500, 100, 300, 500,
                              150, 150, 500, 350, 150, 500, 350, 350, 100, 150, 350, 100};
  const int32_t capacity = 200;
  pts.resize(3 * (capacity + 1), 0);
  std::vector<int32_t> faces = {1, 2, 3, 4, 5, 6, 7, 8}, codes = {11, 12, 13, 14, 21, 22, 23, 24}, origins = {1, 2};
  faces.resize(4 * 60, 0);
  codes.resize(4 * 60, 0);
  origins.resize(60, 0);
  PictureFaces picture{.points = pts.data(), .pointcount = 8, .pointcapacity = capacity, .faces = faces.data(),
                       .codes = codes.data(), .origins = origins.data(), .facecount = 2, .facecapacity = 60};
  const int32_t n = hiddenpicturefaces(picture);
  ASSERT_GE(n, 3) << "the squares were not divided where they pass through each other";
  std::vector<int32_t> owner(static_cast<size_t>(picture.pointcount) + 1, 0);
  bool both[2] = {false, false};
  for (int32_t i = 0; i < n; ++i) {
    ASSERT_TRUE(origins[i] == 1 || origins[i] == 2);
    both[origins[i] - 1] = true;
    for (int k = 0; k < 4; ++k) {
      const int32_t p = faces[4 * static_cast<size_t>(i) + k];
      if (p <= 0) continue;
      if (owner[static_cast<size_t>(p)] == 0) owner[static_cast<size_t>(p)] = origins[i];
      EXPECT_EQ(owner[static_cast<size_t>(p)], origins[i]) << "point " << p << " is named by pieces of both faces";
    }
  }
  EXPECT_TRUE(both[0] && both[1]);
}

}  // namespace
