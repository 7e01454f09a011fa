// The drawing layer behind PostScript output: paths, fills, colours, dash patterns, line
// widths, fonts and texts written into the open PostScript file (postscript.h) in window
// pixels, and the larger PostScript plots built on them (faces with clipping, back-face
// culling and depth order, the axis triad, colour scales, coloured segments, text lines).
// Every operation writes only while the file is open.
//
// Window point: three ints {x, y, depth}: pixels with the origin at the lower left corner
// of the graphics window, depth (0 near, 1 far) x 1e6. Point arrays are 1-based where the
// points are addressed by node number. Faces: four point numbers (fourth 0: triangle, third
// 0: two-node face) and four edge codes (a side is drawn when its code is not negative).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ColorBar;
struct StructureContainer;

// What the page leaves out (a point outside the picture) is counted for the image and said
// when it ends (CmdPostscript::sayleftout): filled faces, lines and labels.
void psleftout(int32_t faces, int32_t lines, int32_t labels);
// A line between two window points; nothing unless both lie strictly inside the window
// (counted as left out).
void psline(const int32_t* a, const int32_t* b, int32_t colour);
void pslineindexed(const int32_t* points, int32_t i, int32_t j, int32_t colour);
void psline3d(const float* points, int32_t i, int32_t j, int32_t colour);
// The fill of pspolygon in the paper's white, whatever the palette and the background.
inline constexpr int32_t kPaperWhite = -2;
// count window points from points[0]; a negative colour keeps the current one
// (kPaperWhite: the paper's white). With clip, a filled polygon with a point outside the
// window is left out whole (counted as a face); of an outline only the sides with both ends
// strictly inside are drawn, each other side counted as a line left out.
void pspolygon(const int32_t* points, int32_t count, int32_t closed, int32_t filled,
               int32_t outlined, int32_t colour, int32_t clip);
// count model points from points[0] (3 floats each), projected, then clipped pspolygon.
void pspolyline3d(const float* points, int32_t count, int32_t closed, int32_t filled,
                  int32_t outlined, int32_t colour);
// Alignment 0 left, 1 centred, other right. With clip, nothing unless the place lies inside
// the window, 10 pixels off its top and right (counted as a label left out); a place on the
// window's lower or left border is a point that the projection clipped away.
void pstext(int32_t x, int32_t y, const char* text, int32_t alignment, int32_t clip);
void psface(const int32_t* points, const int32_t* face, const int32_t* codes, int32_t colour);
void psface3d(const float* points, const int32_t* face, const int32_t* codes, int32_t colour);
void psfaceedges(const int32_t* points, const int32_t* face, const int32_t* codes);
void psfaceedges3d(const float* points, const int32_t* face, const int32_t* codes);
void pscolor(int32_t index);
void psrgb(int32_t r, int32_t g, int32_t b);
void psgray(float level);
// The font of a slot in its colour, as high on the paper as the slot's pixels on the screen
// (height given: that many units of the image, the window's pixels).
void psfont(int32_t slot, float height = 0.0f);
void psdash(int32_t pattern);
void pslinewidth(int32_t width);
void pstextlines(int32_t slot, int32_t count, float x, float y, float z, const std::string* lines,
                 int32_t project);
void psaxes();
// The colour bar on the page (colorbar.h): where and as large as the screen shows it, in the
// window's pixels of the image.
void pscolorbar(const ColorBar& bar);
// Segments 1..count (segment k: two window points of 3 floats at segments[6k]).
void pssegments(const float* segments, int32_t count, const int32_t* colours);
// Face plot of the plotted structure (the hidden-line plot in PostScript mode).
void pssurfaceplot();
// faces/codes: 4 ints per face from index 0; faceelem: element per face (0-based faces).
// A failed hidden-surface order (a limit of the computation reached, or no memory) fails
// the page: the PostScript command, whose page it is, says why and drops it
// (CmdPostscript::hiddenfacesfailed).
void psfaceplot(const float* coords, int32_t pointcount, const int32_t* faces,
                const int32_t* codes, int32_t facecount, const StructureContainer& s,
                const int32_t* faceelem);
// Why the visible pieces of a picture could not be had.
enum class PictureFailure : int32_t {
  none,
  noroom,         // more pieces than the arrays hold, and no way to grow them
  toomanypairs,   // more overlapping faces than the hidden-surface computation takes
  toomanypieces,  // the cutting held more fragments than it may
  toomuchwork,    // the cutting took more steps than it may
  nomemory,       // the memory ran out
};
// The faces of a picture in window points, as psfaceorder and the hidden-surface pieces
// (hiddenpicturefaces of the intersection subsystem) take them.
struct PictureFaces {
  int32_t* points = nullptr;         // in/out: point k at 3k; pieces append points
  int32_t pointcount = 0;            // in/out
  // The points as they were given, unrounded (point k at 3k), or none. Faces that meet
  // along a line meet there only in these: with corners on whole pixels, the line where
  // two nearly parallel planes meet can turn away from it by many pixels.
  const float* exact = nullptr;
  int32_t pointcapacity = 0;         // room for points 0..pointcapacity
  int32_t* faces = nullptr;          // in/out: four per face from index 0
  int32_t* codes = nullptr;          // in/out: four per face
  int32_t* origins = nullptr;        // in/out: per face its number in the caller's list
  int32_t* order = nullptr;          // out (psfaceorder): the positions to draw
  int32_t facecount = 0;             // in: the faces given; out (psfaceorder): the faces to draw
  int32_t facecapacity = 0;          // room of faces, codes, origins and order
  // 1 when outer faces of solids are among the faces: a closed surface always covers
  // itself, so face order 0 ("No overlapping") cannot hold and the visible pieces are
  // computed as for face order 2.
  int32_t closed = 0;
  // out (psfaceorder): true when the faces are the visible pieces, which overlap only where
  // faces lie in one plane.
  bool pieces = false;
  // Makes room for points 0..points and faces faces (the arrays above may move, their
  // pointers and capacities are renewed); without it the room is fixed.
  std::function<void(PictureFaces& picture, int32_t points, int32_t faces)> grow = nullptr;
  // out, after a failure: why, and the limit that was reached (pairs or fragments).
  PictureFailure failure = PictureFailure::none;
  int64_t limit = 0;
};
// The arrays of a page's faces held in vectors: window points (point k at 3k), four corners
// and four side codes per face, per face its origin and the drawing order.
struct PictureStore {
  std::vector<int32_t> window, faces, codes, origin, order;
  // Room for points 0..points and count faces; picture's arrays become these vectors'.
  void room(PictureFaces& picture, int32_t points, int32_t count);
  // The picture of the first facecount faces and pointcount points, with room for
  // pointcapacity points and facecapacity faces, growing as the hidden-surface order asks.
  PictureFaces picture(int32_t pointcount, int32_t facecount, int32_t pointcapacity, int32_t facecapacity,
                       const float* exact, bool closed);
};
// True when a face of the picture is a line piece: the stroke of a side of a visible piece
// thinner than a window unit (two corners, its origin a face of three or four), not a
// two-node face given (a beam). given: the faces given, four per face; origin 1-based.
inline bool linepiece(const int32_t* face, const int32_t* given, int32_t origin) {
  return face[2] <= 0 && origin >= 1 && given[4 * static_cast<std::size_t>(origin - 1) + 2] > 0;
}
// True when a face of the list (faceelem: element per face, 0-based faces) belongs to a
// solid (element type 50 .. 99): its faces are a closed surface (PictureFaces::closed).
bool closedsurface(const StructureContainer& s, const int32_t* faceelem, int32_t facecount);
// Orders the faces (arrays of at least facecount faces, changed in place): drops faces
// outside the window and, with normals on, faces turned away; origins gets for each kept
// face its 1-based number in the list given, order the positions to draw, facecount their
// number (the faces now in the arrays, kept faces or pieces). Face order 2
// replaces the faces by their visible pieces: it appends points and may return up to
// facecapacity faces, more where grow makes room (the arrays and pointers of picture are
// then the grown ones). Returns the number of faces to draw; kHiddenFacesFailed when the
// hidden-surface computation fails (nothing to draw, picture.failure says why).
inline constexpr int32_t kHiddenFacesFailed = -1;
int32_t psfaceorder(PictureFaces& picture);
// Paints the faces 0..count-1 of a page in their drawing order, each by its fill and its
// lines (sides, isolines). Visible pieces overlap only where faces lie in one plane (the
// eye sees both there): every fill comes first and every line after all of them, so that
// no fill is painted over a line that bounds it (the side of one piece half covered by the
// piece beside it). Faces that overlap are painted from far to near, each face's lines
// right after its fill, so that a nearer fill covers what lies behind it.
template <class Fill, class Lines>
void pspaintfaces(int32_t count, bool pieces, Fill fill, Lines lines) {
  for (int32_t k = 0; k < count; ++k) {
    fill(k);
    if (!pieces) lines(k);
  }
  if (pieces)
    for (int32_t k = 0; k < count; ++k) lines(k);
}
// The window point of a model point through list 9901 (x, y, depth).
void psproject(const float* point, int32_t* out);
