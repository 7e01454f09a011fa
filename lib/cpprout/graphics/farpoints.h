// Model points far outside the picture, as the window's GL takes them. The GL library
// projects and clips in floats: a line to a point ten million pictures away is drawn a few
// pixels off its direction, and a line to one farther out is not drawn at all, nor is a face
// with such a corner (the far node of a moved structure, a deformed picture or a frame of
// a vibration, an arrow's end). Every model point the window's pictures hand to GL passes
// here: a point farther from the view's centre than kFarPictures pictures (the window's
// extent in model units when the point is handed over, or the fitted box when it is
// larger) goes as the same point in homogeneous coordinates scaled down to that reach,
// (w x, w y, w z, w) with w = reach / distance. GL then works with numbers of the
// picture's size and draws the same lines and faces, clipped at the window's border in
// their right direction; points within reach go as they are, so that the pictures of
// structures in view stay what they were to the bit. A coordinate that is not finite has
// no place: such a point stands at infinity along the signs of its infinite coordinates
// (+x when none is infinite).
//
// Attributes interpolated across a face (a texture coordinate) follow the homogeneous
// corner when they are scaled by its weight too (farvertexarray's texture coordinates).
//
// This file is the one place from which points reach GL: the build refuses an object of
// any other source that references a vertex call (glVertex, glVertexPointer, glRasterPos,
// glDrawArrays, glRect, ..., its wrapper or its address: cmake/checklayers.py reads the
// objects' symbols). Model points go through the model entries, which apply the rule and
// cannot be handed a reach or a far copy that the rule did not make; what is no model point
// (a window overlay in pixels, a chart in its own coordinates, the axis triad in its
// corner) is a WindowPoint, of a type of its own, and goes through the flat entries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures around the view's centre within which points go as they are.
inline constexpr double kFarPictures = 100.0;

// Where the points go as they are: the centre and the reach of the current view; a reach
// of 0 takes every finite point as it is (no view is fitted yet). Made only by farreach.
class FarReach {
 public:
  const double* centre() const { return centre_; }
  double reach() const { return reach_; }

 private:
  friend FarReach farreach();
  FarReach() = default;
  double centre_[3] = {};
  double reach_ = 0;
};
FarReach farreach();
// The homogeneous weight of a point: 1 within reach, reach / distance beyond it, 0 for a
// point that is not finite.
double farweight(const FarReach& r, const float* p);
// The point as GL takes it: x, y, z, w (w from farweight; for w 0 the direction of infinity).
void farpoint(const FarReach& r, const float* p, double* out);
// glVertex of a model point (3 floats), and the raster position of a text at one.
void modelvertex(const FarReach& r, const float* p);
void modelrasterpos(const FarReach& r, const float* p);

// The points of a vertex array as GL takes them, made only by farvertexarray for the array
// it was given: nothing kept when every point is within reach (the array is drawn as it
// is), else all of them, 4 floats per point. A default one was made for no array.
class FarCopy {
 public:
  FarCopy() = default;
  bool empty() const { return homogeneous_.empty(); }
  bool operator==(const FarCopy&) const = default;

 private:
  friend FarCopy farvertexarray(const FarReach& r, const float* points, size_t count);
  friend void modelvertexpointer(const float* points, size_t count, const FarCopy& far);
  friend std::vector<float> fartexcoords(const FarCopy& far, const float* coords, size_t count);
  std::vector<float> homogeneous_;
  const float* of_ = nullptr;  // the array it was made for
  size_t count_ = 0;
  bool made_ = false;
};
// The far copy of count points (3 floats each from points[0]).
FarCopy farvertexarray(const FarReach& r, const float* points, size_t count);
// Sets the vertex pointer for count points (3 floats each): through their far copy when it
// was made for these very points, else through one made here (kept until the next call).
void modelvertexpointer(const float* points, size_t count, const FarCopy& far);
// Draws count points of the arrays that modelvertexpointer set, from first on (GL's
// glDrawArrays), or the points of count indices (glDrawElements; indextype
// GL_UNSIGNED_INT or GL_UNSIGNED_SHORT); mode is GL's primitive.
void drawmodelarrays(uint32_t mode, int32_t first, int32_t count);
void drawmodelelements(uint32_t mode, int32_t count, uint32_t indextype, const void* indices);
// The texture coordinates (one per point) of such an array scaled as its points: s w and q w
// with q 1, 4 floats per point; empty when the far copy is.
std::vector<float> fartexcoords(const FarCopy& far, const float* coords, size_t count);

// A point that is no model point, in the coordinates a flat frame set up in place of the
// view: a window pixel (the overlays: pick lines, the colour bar, texts in window
// coordinates), a point of a chart's own plane, a point of the axis triad in its corner
// viewport. It is made only by naming its frame; a model point (3 floats of a model array)
// is none and does not convert to one: model points go through the model entries above.
class WindowPoint {
 public:
  static constexpr WindowPoint pixel(float x, float y) { return WindowPoint(x, y, 0.0f); }
  static constexpr WindowPoint chart(float x, float y) { return WindowPoint(x, y, 0.0f); }
  static constexpr WindowPoint triad(float x, float y, float z) { return WindowPoint(x, y, z); }
  constexpr float x() const { return x_; }
  constexpr float y() const { return y_; }
  constexpr float z() const { return z_; }

 private:
  constexpr WindowPoint(float x, float y, float z) : x_(x), y_(y), z_(z) {}
  float x_, y_, z_;
};

// Window points drawn as given. The build lets only the objects that set up a flat frame
// reference these (cmake/checklayers.py, its symbol gates).
namespace flat {
void vertex(WindowPoint p);
void rasterpos(WindowPoint p);
// The rectangle between two corners.
void rect(WindowPoint corner, WindowPoint opposite);
}  // namespace flat
