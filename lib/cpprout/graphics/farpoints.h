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
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures around the view's centre within which points go as they are.
inline constexpr double kFarPictures = 100.0;

// Where the points go as they are: the centre and the reach of the current view; a reach
// of 0 takes every finite point as it is (no view is fitted yet).
struct FarReach {
  double centre[3] = {};
  double reach = 0;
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
// The points of an array drawn from GL vertex arrays: empty when every one of the count
// points (3 floats each from points[0]) is within reach (draw the array as it is, 3 per
// point), else all of them as GL takes them, 4 floats per point.
std::vector<float> farvertexarray(const FarReach& r, const float* points, size_t count);
// Sets the vertex pointer for count points (3 floats each): the homogeneous copy when there
// is one (4 per point), else the points themselves.
void modelvertexpointer(const float* points, const std::vector<float>& far);
// The texture coordinates (one per point) of such an array scaled as its points: s w and q w
// with q 1, 4 floats per point; empty when far is.
std::vector<float> fartexcoords(const std::vector<float>& far, const float* coords, size_t count);
