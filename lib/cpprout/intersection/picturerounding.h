// The visible pieces of a picture (picturevisibility.h) in whole window units, as the page's
// painters take them: faces of three or four corners, line pieces and beams of two.
//
// Every corner is rounded once, to the window point of the pixel it lies in (its window
// coordinates cut down to whole units, as the projection cuts the points it gives). A pixel
// holding a corner of a piece is a hot pixel, and every side of a piece is rebuilt through
// the hot pixels it passes through, in their order along it (snap rounding): a side on which
// a corner of another piece lies passes through that corner's pixel and so through its
// rounded point, and two pieces that meet along a stretch of one line round it alike. So the
// rounded pieces meet as the exact ones do, with no crack of paper and no overlap between
// them, and no corner leaves the side it lies on. A piece rounded to no area (thinner than
// a pixel) leaves the sides it carries as line pieces; the rest is cut into triangles and
// quadrilaterals, their inner sides coded -1.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "cpprout/intersection/picturegeometry.h"
#include "cpprout/intersection/picturevisibility.h"

namespace picturecut {

// Where the grid lies in the window: window x = x0 + grid x / 2^shift (so each pixel spans
// 2^shift grid units), window depth = z0 + grid depth / zscale.
struct GridFrame {
  int shift = 0;
  int64_t x0 = 0, y0 = 0;
  double z0 = 0, zscale = 1;
};

struct RoundedFace {
  int32_t corners = 0;                // 3 or 4, 2 for a line piece or a beam
  int32_t point[4] = {0, 0, 0, 0};    // into RoundedPicture::points
  int32_t code[4] = {-1, -1, -1, -1};
  int32_t face = 0;                   // the caller's face
  double depth = 0;                   // for the drawing order
  bool line = false;                  // a stretch of a line primitive (a beam or a side of a face with no area)
};

struct RoundedPicture {
  std::vector<std::array<int32_t, 3>> points;  // window x, y, depth; each belongs to the faces of one caller's face
  std::vector<RoundedFace> faces;              // farthest first, lines last
};

void roundpieces(const PictureGeometry& g, const std::vector<Primitive>& prims, const VisiblePieces& pieces,
                 const GridFrame& frame, RoundedPicture& out);

}  // namespace picturecut
