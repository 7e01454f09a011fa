// The visible parts of the faces of a picture, decided exactly on the grid of
// picturegeometry.h (the page's hidden-surface step, picturefaces.cpp).
//
// A face of three or four corners is one convex polygon with one plane; a quadrilateral
// that is not convex in the picture, or whose fourth corner leaves the plane of the other
// three by more than their rounding to the grid can explain, is two triangles. The part of
// face f that face g hides is the part of their pictures' overlap where g's plane lies
// nearer the eye than f's: the overlap clipped at the line where their planes meet. That
// part is cut out of what is left of f; what remains is f's visible part, as convex pieces
// whose corners are grid points or crossings of lines, never rounded. Two faces that lie in
// one plane where their pictures overlap (faces of two bodies lying against each other, to
// within the rounding of their corners) hide nothing of each other: the eye sees both.
//
// Where a side of one face lies in the plane of another (to within their rounding: a face
// standing on another, a beam along a face), the two are divided along that side rather than
// along where their rounded planes meet, which would run a hair beside it: the eye sees the
// side where the two meet.
//
// A line (a beam, a two-node face, or a side of a face seen edge-on, which has no area) is
// hidden where a face's hidden part covers it strictly: a line along a face's side, or in
// its plane, stays seen.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/intersection/picturegeometry.h"

namespace picturecut {

// A face of the picture as the cut takes it: a convex polygon, counter-clockwise, of grid
// points with its plane, or a line of two.
struct Primitive {
  int32_t n = 0;            // 3 or 4 corners; 2 for a line
  int32_t point[4] = {0, 0, 0, 0};
  int32_t code[4] = {-1, -1, -1, -1};  // side k from corner k to the next
  LineRef edge[4] = {0, 0, 0, 0};      // the line of side k, its positive side inside
  Plane plane;
  int32_t face = 0;          // the caller's face it belongs to (primitives of one face hide nothing of each other)
  int64_t box[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
  double zlo = 0, zhi = 0;   // the depths its plane takes over it
  // How far (grid units, along the plane's normal) its plane may lie off the face's true one
  // by the rounding of the corners, and the share of the normal's length along the depth.
  double tie = 0, upright = 1;
  double length = 1;  // the length of the plane's normal (nx, ny, nz)
};

// The corners of a convex piece, each with the line of the side from it to the next corner.
struct Corner {
  int32_t vertex = 0;
  LineRef edge = 0;
};

// The visible pieces of all primitives: piece k has the corners corners[start[k]] ..
// corners[start[k + 1] - 1] and belongs to primitive owner[k]. Pieces of a line are its
// stretches: two corners, from its first point's end toward its second's.
struct VisiblePieces {
  std::vector<Corner> corners;
  std::vector<int32_t> start{0};
  std::vector<int32_t> owner;
  int32_t count() const { return static_cast<int32_t>(owner.size()); }
};

// What the cut may spend: pairs of primitives whose boxes overlap, steps (a hidden part
// computed, a piece split) and pieces held at once; and the sliver (grid units): a piece
// that a nearer face would take no more than a sliver of (thinner than this, and less than
// a quarter of the piece) keeps it, and the nearer face is painted over it.
struct CutLimits {
  int64_t pairs = 0, work = 0, pieces = 0;
  double sliver = 0;
  // Grid units per window pixel, when the pieces are to be rounded to pixels: a piece that
  // lies inside one pixel is cut no further (every part of it rounds to that pixel's point,
  // which it leaves as a corner of the picture); 0 for none.
  double pixel = 0;
};
enum class CutStop { none, pairs, work, pieces };

// The visible pieces of the primitives (lines after the faces), or the limit that stopped the
// cut (then out is incomplete).
CutStop visiblepieces(PictureGeometry& g, const std::vector<Primitive>& prims, const CutLimits& limits,
                      VisiblePieces& out);

}  // namespace picturecut
