// The local frames of surface loads: each brings the loaded faces of one conversion into
// one developed plane with their edges along the local axes, from the three system points
// a, b, c (LoadFaces). Afterwards the points hold developed coordinates (z 0 for the curved
// surfaces), faces clearly away from the system points are dropped, and the faces are
// checked to lie on the surface within the flatness tolerance h.
//
// - Plane: the Cartesian system -99 (origin a, x towards b, xy plane through c); points are
//   sheared so that c lies on the y axis at its true distance from a (the parallelogram a,
//   b, c becomes a rectangle) and the shear angle A is returned: the integration multiplies
//   by |sin A|. A face stays when it reaches into the box of a, b, c widened by 1/100 of its
//   x extent; every node of a remaining face must lie within h of the plane.
// - Circular ring section: c lies behind a (away from b) on the radial line through a; the
//   circle through a and b with its centre on the line a-c has the radius R (0.1 to 1e5).
//   -99 is cylindrical about the centre (angle 0 towards b); developed x is the arc length
//   at R from a towards b, y the radial distance r - R. Faces must lie wholly in the span of
//   a, b, c and every point within h of the section plane.
// - Cylinder: c marks the axis direction from a; the radius comes from the circle through
//   a, b and a neighbour of a in its cross-section (or its mid node on the edge to b; for a
//   hexahedron from its edges at a), or is given. -99 is cylindrical about the axis; the
//   orientation value M tells its sense. Developed x is the arc length at R from a towards
//   b, y the axial position. Faces must lie wholly in the span; every node of a remaining
//   face within h of the radius at a. A radius below half the chord a-b has no axis: the
//   frame fails.
// - Solids among the faces (type 50 or more): only hexahedra (80, 82), each replaced by its
//   one face whose first three nodes lie on the surface; two such faces fail.
// The temporary systems -99 and -98 stay defined afterwards. Every failure returns false.
#pragma once
#include <cstdint>

struct LoadFaces;

bool planeloadframe(LoadFaces& f, float h, double& shearangle);
// The plane's shear from c's local x3, y3 (x along a-b, y in the plane towards c): developed
// x = x - B y, developed y = y / s, where s is the sine of the angle between a-b and a-c (an
// area in developed lengths times s is the area in the plane). None (B 0, s 1) when c lies
// on the y axis within 1/100 of its y.
struct PlaneShear {
  double B = 0, s = 1;
  bool sheared() const { return B != 0; }
};
PlaneShear planeshear(double x3, double y3);
bool circleloadframe(LoadFaces& f, float h, double& radius);
// radius in: the given radius (above 0 replaces the one found); out: R.
bool cylinderloadframe(LoadFaces& f, float h, double& radius, double& orientation);

// Hexahedra among the faces replaced by their face on the surface: the points whose
// coordinate k (0-based) lies within h of a's are on it. False for another solid or a
// hexahedron with two faces on it.
bool solidloadfaces(LoadFaces& f, int32_t k, float h);
// The radius of a hexahedron's edge at point a (slot s of a in the row selects the edges):
// the circle through a, the adjacent corner and the edge's mid node; third out: the mid
// node of the edge used. False when no edge gives a radius in (1e-5, 1e5].
bool hexedgeradius(const LoadFaces& f, const int32_t* row, double& radius, int32_t& third);
