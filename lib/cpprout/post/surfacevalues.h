// Scalar values at the points of the surface approximation. Curved (and, with results at
// integration points, all) triangles and quadrilaterals are drawn as 16 patches whose
// corners form a grid of 5 points per side; grid points that are not FE nodes are extra
// surface points numbered after the FE nodes, and the node field covers them. Element and
// face grids are built from the patches the surface approximation left in the container
// (per element its first patch and patch count; with the solid-face flag, per face of the
// auxiliary structure).
//
// Grid numbering: quadrilateral grid point (k, j) at parameters (u_k, u_j) is number
// j * size + k + 1; triangle rows j = 0.. have size - j points (u_k, u_j), numbered row by
// row from 1.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/post/interpolation.h"

struct StructureContainer;

// One element or face of the surface: its row, its patches and the FE element it belongs
// to.
struct SurfaceItem {
  const int32_t* row = nullptr;
  int32_t rowwidth = 0;
  int32_t first = 0;    // first patch (0-based in the container's patch list)
  int32_t count = 0;    // number of patches: 1 or 16 (other counts give no grid)
  int32_t element = 0;  // FE element
};
// The solid-face flag: the patches belong to the faces of the auxiliary structure.
bool solidfacemode(const StructureContainer& s);
// Element e with its own patches / face f of the auxiliary structure; false when the
// container has no such element or face.
bool surfaceelement(const StructureContainer& s, int32_t e, SurfaceItem& item);
bool surfaceface(const StructureContainer& s, int32_t f, SurfaceItem& item);

// The grid of an item from its patches: one patch gives its corners (size 2), 16 patches
// the 25 / 15 points (size 5). Returns 1, or 0 without points.
int32_t quadgridofpatches(FaceGrid& grid, const StructureContainer& s, const SurfaceItem& item);
int32_t trianglegridofpatches(FaceGrid& grid, const StructureContainer& s,
                              const SurfaceItem& item);
// The same for an element, or a face when the solid-face flag of s is set.
int32_t quadpatchgrid(FaceGrid& grid, const StructureContainer& s, int32_t index);
int32_t trianglepatchgrid(FaceGrid& grid, const StructureContainer& s, int32_t index);

// Values at the grid of an item by the shape functions of its type from its node values:
// given (node order) or the node field at its nodes. 1 when the grid was filled, 0 when
// the item has no grid or another type. gridquad8 (42, Coons blending of the quadratic
// edges), gridquad9 (46), gridquad16 (47, bicubic), gridquad12 (43, cubic serendipity),
// gridtri6 (32), gridtri10 (37 and 33, complete cubic fitted through the node positions
// in cubic, made on first need; a 9-node triangle gets a centre value from its nodes).
int32_t gridquad8(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                  const float* given);
int32_t gridquad9(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                  const float* given);
int32_t gridquad16(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                   const float* given);
int32_t gridquad12(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                   const float* given);
int32_t gridtri6(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                 const float* given);
int32_t gridtri10(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                  const float* given, FitMatrix& cubic);
// The grid routine of the item's type (above); 0 for a type without one.
int32_t gridbytype(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                   const float* given, FitMatrix& cubic);

// Fills the node field above the FE node count: the mean of the values that the elements
// (faces) of the scalar-field selection with 16 patches give each extra surface point.
void surfacepointvalues();

// Arguments of elementpointvalues, kept by the caller from one element to the next so that
// each fit is made once, on first need.
struct ElementPointValues {
  int32_t element = 0;
  int32_t kind = 0;                  // 3 node values, otherwise integration point values
  int32_t n = 0;                     // values of the element
  int32_t p = 0;                     // integration points per direction, or the triangle rule
  std::vector<float> factors{};      // per result data set, 0 = not taken
  FitMatrix quadfit{};               // in/out
  FitMatrix trianglefit{};           // in/out
  FitMatrix cubicfit{};              // in/out
};
// The values of one FE element from its own results for the element-wise picture: out
// (1-based, surface point count + 1 entries) is zeroed, then the element's nodes and grid
// points get the factored combination of its n values: kind 3 node values by the shape
// functions, otherwise values at the integration points by the fitted polynomial. Returns
// 1 when the caller should use the node field instead (a node-value element without a grid
// routine, or too few values for the fit), else 0.
int32_t elementpointvalues(ElementPointValues& values, std::vector<float>& out);
