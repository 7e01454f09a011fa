// Transfinite (Coons) interpolation over four-sided and collapsed-square triangular
// patches, and the maps of parameter points onto lines, bilinear quadrilaterals,
// triangles, six-node triangles and trilinear hexahedra.
//
// Point lists are 1-based (point k at list[3k..3k + 2]). Edge point rows E1..E4 are such
// lists indexed by parameter line (see parameterlines). The maps replace each point's
// parameters (u, v, w) by its position, in place.
#pragma once
#include <cstdint>

// Arguments of the four-sided patches coonsinterpolate and coonsgrid: E1 side v = 0 and
// E3 side v = 1 (indexed by the u line), E4 side u = 0 and E2 side u = 1 (indexed by the v
// line).
struct CoonsPatch {
  const float* e1 = nullptr;
  const float* e2 = nullptr;
  const float* e3 = nullptr;
  const float* e4 = nullptr;
  const float* corners = nullptr;      // coonsinterpolate: C1..C4, four 0-based triples
  const int32_t* lineindex = nullptr;  // coonsinterpolate: as parameterlines gives it
  int32_t count = 0;                   // coonsinterpolate: points
  float* points = nullptr;             // coonsinterpolate: in/out, parameters become points
  int32_t nu = 0;                      // coonsgrid: points per row (E1, E3)
  int32_t nv = 0;                      // coonsgrid: rows (E2, E4)
  const float* params = nullptr;       // coonsgrid: u in the x slots, v in the y slots
  float* out = nullptr;                // coonsgrid: out
};

// Corners C1..C4 at (0,0), (1,0), (1,1), (0,1); lineindex has three ints per point,
// 1-based.
void coonsinterpolate(const CoonsPatch& patch);
// Collapsed square: E1 side v = 0 (by i), E2 side u = 1 and E3 side u = 0 (by j); corners
// C1 (0,0) and C2 (1,0) as two 0-based triples.
void coonsinterpolatetriangle(const float* e1, const float* e2, const float* e3, float* points,
                              const int32_t* lineindex, int32_t count, const float* corners);
// nu x nv patch points, point (i - 1) nu + j at (u_j, v_i): params[3j] holds u_j
// (j = 1..nu), params[3i + 1] holds v_i (i = 1..nv). E1, E3 have nu points, E2, E4 nv.
void coonsgrid(const CoonsPatch& patch);

// The maps: localpoints (1-based) are the element's points, nodes[1..] the local point
// numbers of its corners like the local node list (negative entries taken by their
// absolute value), points in place (an array of their own: the corners are read once,
// before any point is written).
void linepoints(const float* localpoints, const int32_t* nodes, int32_t count, float* points);
void bilinearpoints(const float* localpoints, const int32_t* nodes, int32_t count,
                    float* points);
void triangleparampoints(const float* localpoints, const int32_t* nodes, int32_t count,
                         float* points);
void trilinearpoints(const float* localpoints, const int32_t* nodes, float* points,
                     int32_t count);
// q holds the six node points Q1..Q6 (0-based triples: corners, then mid-sides 1-2, 2-3,
// 3-1); the parameter points are in collapsed-square form.
void quadratictrianglepoints(float* points, int32_t count, const float* q);
