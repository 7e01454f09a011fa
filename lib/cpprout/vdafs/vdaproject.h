// Moving FE nodes onto VDAFS surfaces, and VDAFS entities as elements.
//
// After the macro structure was built from the surface meshes (buildmacro.h) and subdivided,
// the FE nodes lie on the flat macro elements. smoothfeonsurf moves the nodes of the FE
// elements made from one surface's macro elements onto that surface: for every node it
// looks for the surface point on the normal of the macro element's plane through the node.
// The search runs in a frame of the macro element: along global z when the macro element
// lies in a plane z = const, else in the plane system -99 through three of its points (the
// surface's coefficients rotated into it for the time of that element). A parameter grid
// gives the start, Newton steps refine it, a nested grid search is the fallback.
//
// Contract: the surface assignment table is 1-based by macro element (entry 0 unused): the
// SURF each macro element came from and the first and last index of the FE elements the
// mesh driver made of it (consecutive in the FE structure; 0 when unknown). Tolerance tol =
// the largest side of the surface's box / 1000. Coordinates, parameters and distances are
// single precision; breaks and coefficients stay double. A node that cannot be placed keeps
// its position (the caller is told which, and says so); maxdeviation (state.h) keeps the
// largest distance along the frame's normal by which a node was moved (the caller resets it
// once per run).
// Nothing is redrawn; the scratch structure keeps the last work structure.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/vdafs/store.h"

// One entry of the surface assignment table.
struct SurfAssignment {
  int32_t surface = 0;  // SURF entity index, 0 none
  int32_t first = 0;    // first FE element index
  int32_t last = 0;     // last FE element index
  bool operator==(const SurfAssignment&) const = default;
};

// What smoothing did to an FE node. A node that is not placed keeps its position, and why
// is told by the last macro element that tried it.
enum NodePlacement : int8_t {
  kNodeUntried = 0,    // no FE element of a macro element on a surface holds it
  kNodePlaced = 1,     // moved onto a surface
  kNodeMissed = 2,     // the normal through it misses the surface (no surface point near)
  kNodeUnsettled = 3,  // the search along the normal came no nearer than the tolerance
  kNodeNoPlane = 4,    // its macro element spans no plane to take the normal of
};

// The flags of projectnodesonsurf for a node not placed.
inline constexpr int32_t kProjectionMissed = -1;     // as kNodeMissed
inline constexpr int32_t kProjectionUnsettled = -2;  // as kNodeUnsettled

// Moves the FE nodes of the macro elements of the table's first run of entries naming the
// SURF surface onto it (lines and other types below 30, and macro elements without an FE
// range, are skipped). The frame of a macro element lies in a plane through its first three
// corners (a polygon's through choosepolygonplane); when that plane cannot be defined the
// rest of the run is left unchanged (its nodes told kNodeNoPlane). placement (when given;
// 1-based by FE node, FE node count + 1 entries) is told of every node tried: placed, or
// why not unless a macro element placed it already.
void smoothfeonsurf(int32_t surface, const std::vector<SurfAssignment>& table,
                    std::vector<int8_t>* placement = nullptr);

// Places the nodes of the work structure (the scratch structure, coordinates in the frame of
// surf as passed, d = the frame's offset) on surf: flags[k] (1-based, resized to the node
// count + 1) 0 placed, else kProjectionMissed or kProjectionUnsettled. The search starts at
// the nearest sample of a grid over the parameters and takes Newton steps in the global
// parameters (evalvdasurfacejet), the nested grid search deciding where they fail. The
// placed nodes get the global coordinates of their surface point on saved (the surface in
// global coordinates), whose coefficients surf has afterwards. Returns the number placed.
int32_t projectnodesonsurf(VdaSurf& surf, const VdaSurf& saved, const float* d, float tol,
                           std::vector<int32_t>& flags);

// The nested grid search for one node (X, Y, Z at node) in the window lo u, hi u, lo v, hi v:
// up to ten stages of 11 x 11 samples, each shrinking the window to the sub-window of its
// nearest sample. True when a stage before the tenth comes within tol (squared distance in
// x and y below tol squared); uv receives the last nearest sample either way.
bool refinesurfparameters(const VdaSurf& surf, const float* node, const float* d, const float* window,
                          float tol, float* uv);

// Three points of a polygon (points 1..n, 1-based triples) that span its plane: point 1, the
// point farthest from it (city-block), and the point that gives the polygon the largest
// area in the plane through the three. -99 after the plane system -99 was defined through
// them (abc receives their numbers), 0 when the polygon lies in a plane z = const, has no
// area, or its best triangle is too slender.
int32_t choosepolygonplane(const float* points, int32_t n, int32_t* abc);

// Every coefficient vector c of every patch becomes m c (m row by row, 9 floats), formed in
// single precision.
void rotatevdasurf(VdaSurf& surf, const float* m);

// --- VDAFS entities as elements of the scratch structure ------------------------------------
// New rows get their index as ID, mechanical type and group 0; new nodes follow the existing
// ones. The scratch structure grows as needed.
// One node and one element of type 1 per point (points x y z, 0-based, count of them).
void addvdapoints(const float* points, int32_t count);
// A CIRCLE as one line element with a middle node (type 22), two when it spans more than
// 180 degrees.
void addvdacircle(const VdaCircle& circle);
// A CURVE as one type-22 element per segment through the segment's ends and its middle
// (local parameter 0.5), neighbouring segments sharing their end node.
void addvdacurve(const VdaCurve& curve);
