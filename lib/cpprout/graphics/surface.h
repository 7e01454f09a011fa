// The face list of a structure for the face plots: flat faces with classified edges,
// cached against the element selection. Meshes of linear elements take their outer faces
// directly; curved (higher-order and macro) elements become 5 x 5 grids of small faces
// whose points lie on the curved geometry, and polygon elements are meshed. Approximation
// points are stored in the structure's coordinates after its nodes (facepoints counts
// both). Also the placing of integration points on shell elements for the result plots.
#pragma once
#include <cstdint>
#include <functional>

#include "cpprout/framework/hook.h"

// The approximation of one element face.
struct ApproxRecord {
  static constexpr int32_t kMaxPoints = 40;
  static constexpr int32_t kMaxFaces = 16;
  int32_t n = 0;                       // points per direction
  float params[9] = {};                // the n parameters
  int32_t pointcount = 0;
  float points[3 * (kMaxPoints + 1)] = {};  // point k (1-based) at 3k
  int32_t facecount = 0;
  int32_t faces[4 * kMaxFaces] = {};   // four point numbers (1-based) per face, 0 fourth for triangles
  int32_t codes[4 * kMaxFaces] = {};   // edge codes: 0 element boundary, -1 inner line
};

// What the face list asks of the result store (filled by installlibraryhooks).
struct SurfaceHooks {
  // The result store holds a case of values at integration points (kind 20).
  Hook<bool()> integrationpointresults{"surfacehooks.integrationpointresults"};
  bool operator==(const SurfaceHooks&) const = default;
};
// The hooks, surfacehooks, live in the graphics state (state.h); this puts the installed
// ones back.
void resetsurfacehooks();

// The face count of the structure of type (1 macro, 3 scratch, else FE), rebuilding the
// face list when its element count or selection changed.
int32_t buildsurface(int32_t type);
// Approximates the structure of type (1, 2 or 3); returns its face count.
int32_t surface_approxtype(int32_t type, int32_t intpoints);

// Grid of one quadrilateral (codes 40-47) / triangle (codes 30-37) element on its curved
// geometry; coords are the structure's (1-based). Return 0, or 1 for a code they do not
// handle. pointsonly leaves the faces out (integration points).
int32_t approxquad(const int32_t* row, int32_t rowwidth, const float* coords,
                   ApproxRecord& rec, int32_t pointsonly);
int32_t approxtriangle(const int32_t* row, int32_t rowwidth, const float* coords,
                       ApproxRecord& rec);
// n x n Gauss points of a quadrilateral element placed on the element; their number.
int32_t quadgausspoints(int32_t n, ApproxRecord& rec, const int32_t* row, int32_t rowwidth,
                        const float* coords);
// The 3, 7 or 13 integration points (rule 2, 3, 4) of a triangle element (codes 30, 32,
// 33, 37) placed on the element; their number, 1 for other codes.
int32_t trigausspoints(int32_t rule, ApproxRecord& rec, const int32_t* row, int32_t rowwidth,
                       const float* coords);
// Drops the grid points no face uses and renumbers the faces.
void compactapprox(ApproxRecord& rec);

// Gauss-Legendre abscissae on -1..1 and weights of n points (1..8).
void gausspoints(int32_t n, double* abscissae, double* weights);
// Area coordinates (pairs: toward node 2, toward node 3) and weights of the triangle rules
// 2, 3, 4 (3, 7, 13 points, weights summing to 1) in the order in which results at
// integration points list their values; their number, 0 for another rule.
int32_t trianglepoints(int32_t rule, double* coordinates, double* weights);
