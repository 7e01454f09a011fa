// Face parameters of the nodes of a free-meshed face: the mesh lies in the face's plane
// (local points: corners 1..k with corner 1 at the origin and corner 2 on the x axis,
// then the edges' middle points k + 1..2k, then for a curved six-node triangle two quarter
// points per edge), and every node's x and y are replaced by (u, v) in [0, 1].
#pragma once
#include <cstdint>

// Straight-sided faces: planetofaceparams (freemesh/services.h).

// Curved quadratic quadrilateral: a 20 x 20 lookup grid of the Coons patch of the edge
// arcs; boundary nodes take exactly the parameters k / (n + 1) of their edge's count.
void quadraticquadparams(const float* localpoints, float* mesh, int32_t count,
                         const int32_t* record);
// Curved quadratic triangle: a triangular lookup grid of the six-node map (21 points per
// side, 31 for more than 200 nodes); boundary nodes as above.
void quadratictriangleparams(const float* localpoints, float* mesh, int32_t count,
                             const int32_t* record);
// Cell coordinates (du, dv) of point p from grid point g with its neighbours nu (in the
// quadrant's u direction) and nv (v direction); quadrant 0 (+u, +v), 1 (-u, +v), 2 (-u,
// -v), 3 (+u, -v). 0 when the cell is degenerate.
void cellcoords(const float* g, const float* nu, const float* nv, int32_t quadrant, const float* p,
                float& du, float& dv);
