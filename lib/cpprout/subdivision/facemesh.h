// Face parameters of the nodes of a free-meshed face: the mesh lies in the face's plane
// (local points: corners 1..k with corner 1 at the origin and corner 2 on the x axis,
// then the edges' middle points k + 1..2k, then for a curved six-node triangle two quarter
// points per edge), and every node's x and y are replaced by (u, v) in [0, 1].
#pragma once
#include <cstdint>
#include <vector>

// Arguments of freemeshface.
struct FaceFreeMesh {
  const float* coords = nullptr;
  const int32_t* nodelist = nullptr;   // in element order, 0 for an absent mid-side node
  int32_t type = 0;
  const int32_t* record = nullptr;     // counts in words 1..4
  int32_t stride = 5;                  // words per written row, at least 5
  int32_t elemcount = 0;               // out
  int32_t nodecount = 0;               // out
};
// Free meshing of one face of a macro element (triangle or quadrilateral, straight or with
// mid-side nodes). rows receives per element (row m at rows[m * stride]) the type (30 or
// 40) and four nodes (0 fourth for a triangle); outcoords (1-based triples) the face
// parameters u, v of the nodes. Faces that cannot be laid flat, edge spacings differing by
// more than 5 or nodes that cannot be mapped give nothing. Result: the element count
// (also in elemcount).
int32_t freemeshface(FaceFreeMesh& face, std::vector<int32_t>& rows,
                     std::vector<float>& outcoords);

// Face parameters of points of the plane of a face: corners (plane coordinates, 1-based
// list, corner 1 at the origin, corner 2 on the x axis), type 30 or 40; the x and y of
// points 1..count (three floats each) are replaced by (u, v) of the bilinear map (the
// collapsed map for a triangle). Result 0, or 1 when a point cannot be mapped (the
// points mapped so far are changed).
int32_t planetofaceparams(const float* corners, int32_t type, float* points, int32_t count);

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
