// Visible pieces of a picture in window coordinates, as the vector output draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "cpprout/intersection/services.h"
#include "support/picturearrays.h"
#include "support/property.h"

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
      // The beam, in front of both squares where they lie, follows the pieces whole: its
      // ends where they were.
      EXPECT_EQ(i, n - 1);
      EXPECT_EQ(f[2], 0);
      for (int k = 0; k < 2; ++k)
        for (int a = 0; a < 2; ++a) EXPECT_EQ(pts[3 * static_cast<size_t>(f[k]) + a], pts[3 * (k == 0 ? 1 : 9) + a]);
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

// Generated pictures: a few plane faces (triangles and parallelograms) at generated places,
// sizes, turns and depth planes, crossing and passing through one another, the points given
// unrounded as the projection gives them. The pieces the painters get are judged by
// geometry alone:
// - no two corners in a row of a piece fall on one window point (a painter takes such a
//   face for one without a plane, and leaves it out); a line piece strokes a side;
// - every pixel centre well inside one of the faces (1.5 units from its sides: the pieces'
//   corners are cut to whole units) lies in a piece: the pieces leave no crack of paper.
struct GeneratedFace {
  bool triangle = false;
  double cx = 0, cy = 0, ax = 0, ay = 0, bx = 0, by = 0;  // centre and two side vectors
  double depth = 0, dx = 0, dy = 0;                       // depth plane: depth + dx x + dy y
};
std::ostream& operator<<(std::ostream& o, const GeneratedFace& f) {
  return o << (f.triangle ? "triangle" : "parallelogram") << " at " << f.cx << " " << f.cy << " sides " << f.ax << " "
           << f.ay << " / " << f.bx << " " << f.by << " depth " << f.depth << " + " << f.dx << " x + " << f.dy << " y";
}

rc::Gen<GeneratedFace> genface() {
  return rc::gen::apply(
      [](bool triangle, int cx, int cy, int size, int turn, int skew, int ratio, int depth, int dx, int dy) {
        GeneratedFace f;
        f.triangle = triangle;
        f.cx = cx;
        f.cy = cy;
        const double t = turn * M_PI / 180, u = (turn + 30 + skew) * M_PI / 180;
        f.ax = size * std::cos(t);
        f.ay = size * std::sin(t);
        f.bx = size * ratio / 10.0 * std::cos(u);
        f.by = size * ratio / 10.0 * std::sin(u);
        f.depth = depth * 1000.0;
        f.dx = dx * 10.0;
        f.dy = dy * 10.0;
        return f;
      },
      rc::gen::arbitrary<bool>(), property::between(120, 279), property::between(120, 279), property::between(20, 119),
      property::between(0, 359), property::between(0, 119), property::between(2, 10), property::between(100, 899),
      property::between(-100, 100), property::between(-100, 100));
}

// Where point (x, y) lies against the convex outline: its least distance inside (negative
// outside).
double insideby(const std::vector<std::array<double, 2>>& outline, double x, double y) {
  double twice = 0;
  for (size_t k = 0; k < outline.size(); ++k) {
    const auto &p = outline[k], &q = outline[(k + 1) % outline.size()];
    twice += p[0] * q[1] - q[0] * p[1];
  }
  const double turn = twice > 0 ? 1 : -1;
  double least = 1e300;
  for (size_t k = 0; k < outline.size(); ++k) {
    const auto &p = outline[k], &q = outline[(k + 1) % outline.size()];
    const double ex = q[0] - p[0], ey = q[1] - p[1], len = std::hypot(ex, ey);
    if (len <= 0) continue;
    least = std::min(least, turn * (ex * (y - p[1]) - ey * (x - p[0])) / len);
  }
  return least;
}

// True when the polygon, as a page fills it, holds point (x, y): inside by the crossings of
// a ray, or on a side.
bool holds(const std::vector<std::array<double, 2>>& polygon, double x, double y) {
  bool inside = false;
  for (size_t k = 0; k < polygon.size(); ++k) {
    const auto &p = polygon[k], &q = polygon[(k + 1) % polygon.size()];
    const double ex = q[0] - p[0], ey = q[1] - p[1], len = std::hypot(ex, ey);
    const double along = len > 0 ? ((x - p[0]) * ex + (y - p[1]) * ey) / len : 0;
    if (len > 0 && std::fabs(ex * (y - p[1]) - ey * (x - p[0])) / len < 1e-9 && along >= 0 && along <= len) return true;
    if ((p[1] > y) != (q[1] > y) && x < p[0] + (y - p[1]) * ex / ey) inside = !inside;
  }
  return inside;
}

// What is wrong with the pieces of the faces given, or "".
std::string fault(const std::vector<GeneratedFace>& given) {
  PictureArrays arrays;
  std::vector<std::vector<std::array<double, 2>>> outlines;
  for (const GeneratedFace& f : given) {
    std::vector<std::array<double, 2>> corners = {{f.cx - f.ax / 2 - f.bx / 2, f.cy - f.ay / 2 - f.by / 2},
                                                  {f.cx + f.ax / 2 - f.bx / 2, f.cy + f.ay / 2 - f.by / 2},
                                                  {f.cx + f.ax / 2 + f.bx / 2, f.cy + f.ay / 2 + f.by / 2}};
    if (!f.triangle) corners.push_back({f.cx - f.ax / 2 + f.bx / 2, f.cy - f.ay / 2 + f.by / 2});
    outlines.push_back(corners);
    for (size_t k = 0; k < 4; ++k)
      arrays.faces.push_back(k == corners.size() ? 0
                                                 : arrays.point(corners[k][0], corners[k][1],
                                                                f.depth + f.dx * (corners[k][0] - f.cx) / 100 +
                                                                    f.dy * (corners[k][1] - f.cy) / 100));
  }
  PictureFaces picture = arrays.picture();
  const int32_t n = hiddenpicturefaces(picture);
  if (n < 1) return "no pieces";
  std::vector<std::vector<std::array<double, 2>>> pieces;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t* f = picture.faces + 4 * static_cast<size_t>(i);
    if (f[2] <= 0) {
      // A line piece: the stroke of a side of a piece with no area once rounded.
      const int32_t *p = picture.points + 3 * f[0], *q = picture.points + 3 * f[1];
      if ((p[0] == q[0] && p[1] == q[1]) || picture.codes[4 * static_cast<size_t>(i)] < 0)
        return "line piece " + std::to_string(i) + " strokes nothing";
      continue;
    }
    const int32_t nc = f[3] > 0 ? 4 : 3;
    std::vector<std::array<double, 2>> piece;
    for (int32_t k = 0; k < nc; ++k) {
      const int32_t *p = picture.points + 3 * f[k], *q = picture.points + 3 * f[(k + 1) % nc];
      if (p[0] == q[0] && p[1] == q[1]) return "piece " + std::to_string(i) + " has two corners in a row on one point";
      piece.push_back({double(p[0]), double(p[1])});
    }
    pieces.push_back(piece);
  }
  // The pixel centres the pieces hold, row by row (their sides included), and those well
  // inside a face.
  constexpr int kSide = 400;
  std::vector<char> covered(kSide * kSide, 0);
  for (const auto& piece : pieces) {
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const auto& p : piece)
      for (int a = 0; a < 2; ++a) {
        lo[a] = std::min(lo[a], p[a]);
        hi[a] = std::max(hi[a], p[a]);
      }
    for (int y = std::max(0, int(lo[1]) - 1); y <= std::min(kSide - 1, int(hi[1])); ++y)
      for (int x = std::max(0, int(lo[0]) - 1); x <= std::min(kSide - 1, int(hi[0])); ++x)
        if (holds(piece, x + 0.5, y + 0.5)) covered[static_cast<size_t>(y) * kSide + x] = 1;
  }
  for (const auto& o : outlines) {
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const auto& p : o)
      for (int a = 0; a < 2; ++a) {
        lo[a] = std::min(lo[a], p[a]);
        hi[a] = std::max(hi[a], p[a]);
      }
    for (int y = std::max(0, int(lo[1])); y <= std::min(kSide - 1, int(hi[1])); ++y)
      for (int x = std::max(0, int(lo[0])); x <= std::min(kSide - 1, int(hi[0])); ++x) {
        if (covered[static_cast<size_t>(y) * kSide + x] || insideby(o, x + 0.5, y + 0.5) < 1.5) continue;
        return "pixel " + std::to_string(x) + " " + std::to_string(y) + " lies in no piece";
      }
  }
  return "";
}

// Two to six faces; the edges: two and six of them, a triangle, both ends of the sizes, the
// narrowest parallelogram, the steepest depth slope.
property::Generator<std::vector<GeneratedFace>> crossingfaces() {
  using F = const std::vector<GeneratedFace>&;
  auto any = [](bool (*on)(const GeneratedFace&)) { return [on](F faces) { return std::any_of(faces.begin(), faces.end(), on); }; };
  return property::edged(
      rc::gen::mapcat(property::between<size_t>(2, 6),
                      [](size_t n) { return rc::gen::container<std::vector<GeneratedFace>>(n, genface()); }),
      {{"two faces", [](F faces) { return faces.size() == 2; }},
       {"six faces", [](F faces) { return faces.size() == 6; }},
       {"a triangle", any([](const GeneratedFace& f) { return f.triangle; })},
       {"a side of 20", any([](const GeneratedFace& f) { return std::hypot(f.ax, f.ay) < 20.5; })},
       {"a side of 119", any([](const GeneratedFace& f) { return std::hypot(f.ax, f.ay) > 118.5; })},
       {"the narrowest parallelogram", any([](const GeneratedFace& f) { return !f.triangle && std::hypot(f.bx, f.by) < 0.25 * std::hypot(f.ax, f.ay); })},
       {"the steepest depth slope", any([](const GeneratedFace& f) { return std::max(std::fabs(f.dx), std::fabs(f.dy)) == 1000; })}});
}

VORNIKA_PROPERTY(PictureFaces, PiecesReachThePaintersWholeAndLeaveNoCrack, 60, crossingfaces(),
                 (const std::vector<GeneratedFace>& given)) {
  RC_ASSERT(fault(given) == "");
}

// Two parallelograms crossing (shrunk from the property): a cut ended on a side of the
// other face's piece, and the lone corner, rounded, opened a crack along that side.
TEST(PictureFaces, ACutEndingOnTheSideOfAPieceLeavesNoCrack) {
  GeneratedFace a{false, 120, 120, 20, 0, 3.4641, 2, 100000, -1000, -1000};
  GeneratedFace b{false, 120, 121, 27, 0, 7.01481, 4.05, 100000, -890, -970};
  EXPECT_EQ(fault({a, b}), "");
}

}  // namespace
