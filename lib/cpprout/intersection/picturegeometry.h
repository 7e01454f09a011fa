// Exact geometry of the picture plane, for the page's hidden-surface step (picturefaces.cpp).
//
// The picture's points are put once on a fine integer grid (grid points: x and y in units of
// 1/2^shift window pixel, depth in units of its own; every coordinate within 0..2^20), and
// every decision after that is exact: which side of a line a corner lies on, where two lines
// cross, which pixel a corner lies in, whether a side passes through a pixel. No corner is
// rounded and cut again: a corner is a grid point or the crossing of two lines, and lines
// are either the sides of faces (through two grid points) or the lines where the planes of
// two faces meet (their plane equations are exact integers), so a corner made where a cut
// ends on a side lies on that side exactly, whatever comes after.
//
// Each predicate first answers in doubles with a bound on their error and falls back to
// integers wide enough for the exact answer (320 bits: a corner where two lines of planes
// meet has numerators of about 190 bits) only where the doubles cannot tell.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace picturecut {

// Coordinates of grid points lie within 0 .. 2^kGridBits.
inline constexpr int kGridBits = 20;

struct GridPoint {
  int64_t x = 0, y = 0, z = 0;  // z: depth, larger away from the eye
};

// The plane of a face: nx x + ny y + nz z = d with nz > 0 (depth z = (d - nx x - ny y) / nz).
struct Plane {
  int64_t nx = 0, ny = 0, nz = 0;
  __int128 d = 0;
  double depth(double x, double y) const {
    return (static_cast<double>(d) - static_cast<double>(nx) * x - static_cast<double>(ny) * y) / static_cast<double>(nz);
  }
};
// The plane through three grid points; nz 0 when the three stand on one line in the picture.
Plane planeof(const GridPoint& a, const GridPoint& b, const GridPoint& c);

// A line a x + b y + c = 0: its positive side (a x + b y + c > 0) is its left, looking along
// its direction (b, -a).
struct Line {
  double ad = 0, bd = 0, cd = 0;  // a, b and c rounded to doubles, and |ad| + |bd|
  double mag = 0;
  __int128 a = 0, b = 0, c = 0;
  int32_t p = -1, q = -1;         // the grid points a side joins (from p to q), else -1
};

// A line with the side it is taken from: 2 x line for the line as it is, + 1 for the line
// turned round (its positive side the other).
using LineRef = int32_t;
inline LineRef turned(LineRef r) { return r ^ 1; }
inline int32_t lineof(LineRef r) { return r >> 1; }

// A corner: a grid point, or the crossing of two lines.
struct Vertex {
  double x = 0, y = 0;  // its place (exact for a grid point)
  double err = 0;       // how far x and y may lie from the exact place
  int32_t point = -1;   // the grid point, or -1
  int32_t l1 = -1, l2 = -1;
};

class PictureGeometry {
 public:
  std::vector<GridPoint> points;
  std::vector<Line> lines;
  std::vector<Vertex> vertices;

  // The line from grid point p to grid point q (its positive side on the left); the same
  // line object for every side of those two points.
  LineRef side(int32_t p, int32_t q);
  // The line where plane g meets plane f, positive where g lies nearer the eye than f; -1
  // when the planes are parallel (then nearer() says which lies nearer).
  LineRef meeting(const Plane& f, const Plane& g);
  // The same line, not kept (a and b both 0 when the planes are parallel).
  static Line meetingline(const Plane& f, const Plane& g);
  // 1 when plane g lies nearer the eye than parallel plane f everywhere, -1 farther, 0 when
  // they are one plane.
  static int nearer(const Plane& f, const Plane& g);
  // The corner of grid point p (made on the first call), and the one made before.
  int32_t gridpointvertex(int32_t p);
  int32_t madevertex(int32_t p) const { return pointvertex_[static_cast<std::size_t>(p)]; }
  // The corner where the two lines cross (they must not be parallel).
  int32_t crossing(LineRef l1, LineRef l2);

  // 1 when the corner lies on the positive side of the line, -1 on the negative, 0 on it.
  int sideof(int32_t v, LineRef l) const;
  // The sign of the corner's x (axis 0) or y (axis 1) less the integer k.
  int comparecoord(int32_t v, int axis, int64_t k) const;
  // The sign of a x + b y + c at an integer point of the grid (exact).
  static int sideofgrid(const Line& l, int64_t x, int64_t y);


 private:
  std::vector<int32_t> pointvertex_;            // per grid point its vertex, or -1
  std::unordered_map<uint64_t, int32_t> sidelines_;  // per two grid points (lower << 32 | higher) their side line
};

}  // namespace picturecut
