// Integration of a surface load over the loaded faces once a frame (surfloadframes.h) has
// laid them into the developed plane with their edges along the axes.
//
// - Face box after alignment: slot 1 the lower-left corner, slots 2, 3, 4 counter-clockwise;
//   x1, x2 the x of slots 1 and 2, y1, y2 the y of slots 1 and 4; face parameters (xi, eta)
//   in [0, 1]^2 with x = x1 + xi dx, y = y1 + eta dy.
// - The load rectangle xl..xr x yl..yr; p1..p8 are the values of its eight-node function at
//   its corners and edge midpoints. It is a line x = xl (|xr - xl| < 1e-6), a line y = yl,
//   a point (both), or an area.
// - Per face the covered part [xs, xe] x [es, ee] (face parameters) is found, the load is
//   evaluated at its eight serendipity nodes, and load times each face shape function is
//   integrated over it with 3 x 3 Gauss points. An area load covers the part as it is,
//   however thin; a line or point load acts on a strip 0.03 wide in face parameters; a line
//   on the common edge of two faces, and a point, are applied once, to the face met first.
// - An area load loads every face: a triangle, a face whose sides leave the axes by more
//   than a hundred-thousandth of its width or height, or one the caller marked off the
//   axes, is integrated over its own shape (its corner functions times the load over its
//   part inside the load rectangle, polyload.h; on the ring section weighed by the radius).
//   A line or point load needs faces along the axes (within 1/20 of their diagonal) and
//   leaves the faces marked off the axes alone.
// - The values are added into values[node] (1-based, the caller's node numbering) for the
//   four corners, or the eight nodes of a face of type 42 when option 6 is not 1.
// - The plane multiplies by the shear factor; the circular section weighs by the radius
//   (R + y) / R.
#pragma once
#include <cstdint>
#include <vector>

struct LoadFaces;

// Orients one face counter-clockwise with its lower-left corner in slot 1; false when its
// edges do not follow the axes within ratio times its diagonal (|x3 - x1| + |y3 - y1|).
bool alignloadface(LoadFaces& f, int32_t* row, double ratio);
// alignloadface with 1/20 for every face not marked off the axes; false when one fails.
bool alignloadfaces(LoadFaces& f);

// Whether limits xl, xr, yl, yr (lengths) make an area load, not a line or a point.
bool arealoadlimits(const float* limits);

struct LoadIntegration {
  float limits[4] = {};
  double p[8] = {};
  int32_t option6 = 1;
  double shearfactor = 1;  // plane
  double radius = 0;       // curved
  int32_t curvedkind = 0;  // 0 plane, 1 circular section, 2 cylinder
};
// False when the faces cannot be aligned. values is cleared (nodecount + 1 entries).
bool integrateplaneload(LoadFaces& f, const LoadIntegration& in, std::vector<double>& values, int32_t nodecount);
bool integratecurvedload(LoadFaces& f, const LoadIntegration& in, std::vector<double>& values, int32_t nodecount);

// The eight load values at the nodes of the part of the face box (x1, x2, y1, y2) that the
// load rectangle covers.
void subrectloadvalues(const double* box, const float* limits, const double* p, double* out);
// The nodal values of a face for the load q at the covered part's eight nodes: the face's 4
// (eightnode 0) or 8 functions integrated over [xs, xe] x [es, ee] of a face dx x dy;
// radial (null for none) weighs the three Gauss rows.
void planefaceloads(double* out, const double* q, double dx, double dy, double xs, double xe, double es, double ee,
                    int32_t eightnode, const double* radial = nullptr);
// The radial factors (R + y_j) / R of the three Gauss rows of [y0 + es dy, y0 + ee dy]; all 0
// for R below 1e-5, all 1 when |xe - xs| is below 1e-5.
void radialfactors(double R, double y0, double dy, double es, double ee, double xs, double xe, double* out);
