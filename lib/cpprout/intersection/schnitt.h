// Lines through points intersected with analytic surfaces: a plane, a cylinder, a sphere, a
// cone and a torus. Each surface has a direction routine, in which the line through a
// point runs along a given direction, and a normal routine, in which the point moves along
// the surface normal onto the surface (the foot of the perpendicular).
//
// Conventions, the same for every routine:
// - Point lists are 1-based like node coordinates (point k at [3k..3k+2], slot 0 unused):
//   nodes and out hold count + 1 points, keep and work count + 1 ints, work at least 3.
// - Every routine works in the temporary coordinate system -99 of the coordinate-system
//   table (redefined by each call; coorsys.h), in which its surface has a simple form. The
//   nodes are converted into it in place (they are scratch afterwards); out receives global
//   coordinates, keep 1 for a point with a result and 0 for one whose line misses the
//   surface (its out point is then undefined).
// - The result is the error status: 0 success, 1 failure (defining points that give no
//   frame, a direction parallel to the plane, the axis or out of the torus plane within
//   the tolerances below). On failure out and keep are undefined. A line that misses the
//   surface is no failure.
// - The defining points are overwritten by derived points where a routine says so: pass a
//   scratch copy.
// - Snap band: wherever a coordinate comes from a ratio q as sqrt(1 - q^2), a ratio with
//   |q| above 0.99 gives 0, so a line that nearly touches the surface is placed at the
//   tangent position (up to 0.14 of the radius off the surface). Lines within a
//   ten-thousandth of the radius outside the surface touch it; lines farther off miss it.
// - Where a line meets the surface more than once the intersection nearest to the point is
//   taken (for a point halfway between two, the one the frame's sign rule picks).
// - Relative direction tolerance: dmax = the largest absolute component of the direction.
//
// The routines allocate nothing and make one pass over the points.
#pragma once
#include <cstdint>

// Arguments of the surface routines.
struct NodeLines {
  // P1, P2, P3 (x, y, z each); derived points replace them as each routine states.
  float points[9] = {};
  // Radii: R of the cylinder and the sphere; R1, R2 of the torus; the cone routines take the
  // cone radius rho at P2 in r1 (conefrom2points gives it).
  float r1 = 0, r2 = 0;
  // Direction of the lines, not normalised; its sense matters only for ties.
  float direction[3] = {};
  float* nodes = nullptr;   // in/scratch: points 1..count
  int32_t count = 0;
  float* out = nullptr;     // out: points 1..count
  int32_t* keep = nullptr;  // out: flags 1..count
  int32_t* work = nullptr;  // work list: count + 1 entries, at least 3
};

// --- Frames -------------------------------------------------------------------------------
// System -99 (Cartesian) from three points (9 floats): origin at the first, x axis towards
// the second, xy-plane through the third; then list1 (count1 points) and, when count2 is
// positive, list2 converted into it. 1 when the points give no frame (nothing converted).
int32_t tothreepointsystem(const float* three, float* list1, int32_t count1, float* list2,
                           int32_t count2, int32_t* work);
// The frame around the axis P1 -> P2: P2 and P3 become P1 + c and P1 + b of the
// perpendicular rule (perpendicular), so that the system has its origin at P1 and its z
// axis along the old P2 - P1; the nodes are converted into it. 1 when there is no axis.
int32_t toaxissystem(float* points, float* nodes, int32_t count, int32_t* work);
// Two unit vectors b and c normal to the axis a: e is the coordinate axis of a's smallest
// absolute component (x first, y when |a_y| < |a_x|, z when |a_z| is below both);
// b = unit(a x e), c = unit(b x a). 1 when a is (nearly) zero.
int32_t perpendicular(const float* a, float* b, float* c);

// --- Plane (P1, P2, P3) ------------------------------------------------------------------------
// Lines along the direction onto the plane; every point has a result. Fails when the
// direction's normal component is below dmax / 1000 or below 0.00001 (a zero direction
// too). With the plane's unit normal as direction this is the orthogonal projection.
int32_t intersectplane(NodeLines& l);

// --- Cylinder (axis P1 -> normal of the plane P1, P2, P3; radius r1) ----------------------------
// Turns a cylinder through the two axis points P1, P2 into that form: P2 and P3 become P1 + c
// and P1 + b of the perpendicular rule for the axis P2 - P1.
void cylinderfrom2points(float* points);
// Each point radially onto the cylinder; a point within 0.0001 of the axis goes along the
// frame's x axis. Every point has a result.
int32_t projectcylinder(NodeLines& l);
// Fails for a direction parallel to the axis or whose component normal to it is below
// dmax / 1000.
int32_t intersectcylinder(NodeLines& l);

// --- Sphere (centre P1, radius r1) ------------------------------------------------------------
// Each point along the ray from the centre onto the sphere; the centre itself goes to
// P1 + (0, 0, R). Every point has a result. P2, P3 are overwritten.
int32_t projectsphere(NodeLines& l);
// Fails for a zero direction.
int32_t intersectsphere(NodeLines& l);

// --- Cone (axis points P1, P2; radius R1 at P1, R2 at P2) ---------------------------------------
// The cone through the circles of radius R1 about P1 and R2 about P2 normal to the axis (a
// negative radius puts its circle on the opposite side, so the apex lies between the
// points): P1 becomes the apex, P2 the axis point farther from it, and rho the cone radius
// at P2. Fails when the radii differ by less than a thousandth of the axis length, when the
// half-angle has a sine above 0.99 or when there is no axis.
int32_t conefrom2points(float* points, float r1, float r2, float& rho);
// The second step of conefrom2points, from the generator line L3 -> L4 (four points L1 = P1,
// L2 = P2, L3, L4 in 12 floats, 0-based).
int32_t conefromgenerator(float* points, const float* four, float& rho);
// The apex of that cone (where the generator meets the axis) into P1.
int32_t coneapex(const float* four, float* points);
// The cone from the apex P1 with the axis towards P2 and the radius rho (r1) at P2; both
// nappes: x^2 + y^2 = k^2 z^2 with k = rho / |P2 - P1| in the axis system. Each point goes
// to the foot of its perpendicular on the generator line of its half-plane through the
// axis on the point's side of the apex (P2's side for a point level with the apex), which is
// the nearest point of the cone; a point within 0.0001 of the axis has no result. Fails when
// |P2 - P1| < 0.00001.
int32_t projectcone(NodeLines& l);
// A direction parallel to the axis (or zero) is handed to intersectconeaxial.
int32_t intersectcone(NodeLines& l);
// Each point moves along the axis onto the nearer nappe (P2's for a point level with the
// apex).
int32_t intersectconeaxial(NodeLines& l);

// --- Torus (centre P1, plane P1, P2, P3, main radius r1, tube radius r2) ------------------------
// Lines in the torus plane: fails when the direction leaves the plane by more than dmax /
// 200 or its component in the plane is below dmax / 1000 (the line is taken as parallel to
// the plane). A zero direction gives the normal projection (projecttorus), a direction
// parallel to the axis intersecttorusaxial.
int32_t intersecttorus(NodeLines& l);
// Each point onto the nearest point of the tube: towards the nearest point of the centre
// circle (a point on the axis towards the frame's x axis, a point on the centre circle
// outwards). Every point has a result.
int32_t projecttorus(NodeLines& l);
// Lines parallel to the axis: a point at distance r from the axis meets the tube at the
// heights +-sqrt(R2^2 - (r - R1)^2) above the torus plane; the one on the point's side of
// the plane is taken (below for a point in the plane).
int32_t intersecttorusaxial(NodeLines& l);

// --- All surfaces -------------------------------------------------------------------------------
// The routine of a surface kind with its preparation: 1 plane, 2 cylinder through two axis
// points (cylinderfrom2points first), 3 cylinder (3 points), 4 sphere, 5 cone (conefrom2points
// first, from the radii R1 and R2), 6 torus; with normal set the normal routine (the plane's
// normal mode is its direction routine with the unit normal as direction). Fails for another
// kind and for radii the surface cannot have: R not above 0, a cone without a positive radius,
// a torus without both.
int32_t intersectsurface(int32_t kind, int32_t normal, NodeLines& l);
