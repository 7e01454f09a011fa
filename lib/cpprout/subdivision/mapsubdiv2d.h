// Mapped subdivision of one macro element in parameter space: the rules shared by all
// families and the plane families (lines, triangles, quadrilaterals).
//
// The generators read the parameter block divparams (and the reference-point block) and
// write parameter points and local element rows into a MappedMesh; they set the node and
// element counters of divparams. Parameter faces: the unit square; a triangle is the
// square whose side v = 1 is collapsed into the third corner (u = s / (1 - t), v = t for
// area coordinates s towards corner 2 and t towards corner 3).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct DivParams;
struct FaceParamGrid;

// Output of a generator. Points are 1-based (point k at points[3k..3k + 2]); rows are
// 1-based with rowwidth words each (row e at rows[e * rowwidth]): word 0 the type code,
// words 1.. local point numbers in the type's node order, the rest 0. The vectors hold at
// least the counted points and rows (they may hold more). Plain vectors, so that the
// subdivision of a lone element can become the FE arrays themselves (meshmacros) instead
// of being copied into fresh ones: growing them zeroes only what lies beyond their size, and
// they are reused from element to element.
struct MappedMesh {
  int32_t rowwidth = 0;
  std::vector<float> points;
  std::vector<int32_t> rows;

  float* point(int32_t k) { return points.data() + 3 * static_cast<std::size_t>(k); }
  const float* point(int32_t k) const { return points.data() + 3 * static_cast<std::size_t>(k); }
  int32_t* row(int32_t e) { return rows.data() + static_cast<std::size_t>(e) * rowwidth; }
  const int32_t* row(int32_t e) const {
    return rows.data() + static_cast<std::size_t>(e) * rowwidth;
  }
  // Room for points 1..npoints and rows 1..nrows, all zero.
  void clearto(int32_t npoints, int32_t nrows);
  // Room for points 1..npoints and rows 1..nrows for a generator that writes every word of
  // them: point 0 and row 0 are zero, the rest keeps what it held (slots beyond the old size
  // are zero).
  void sizeto(int32_t npoints, int32_t nrows);
  // Room for at least npoints points and nrows rows; existing contents kept, new slots 0.
  void growto(int32_t npoints, int32_t nrows);
};

// --- Family generators (all return 0). localpoints and nodelist are the local element
// form (nodelist 1-based slots); only the split-diagonal rule reads them.
int32_t subdivideline(const float* localpoints, const int32_t* nodelist, MappedMesh& out);
int32_t subdividetriangle(const float* localpoints, const int32_t* nodelist, MappedMesh& out);
int32_t subdividequad(const float* localpoints, const int32_t* nodelist, MappedMesh& out);

// --- Companion operations.
// Collapsed-square triangle grid on n + 1 divisions: (n + 2)(n + 3) / 2 points, row after
// row from v = 0, into points[3..]; count receives their number.
void triangleparamgrid(int32_t n, float* points, int32_t& count);
// The (n + 1)^2 three-node rows of that grid (strip after strip, upward and downward
// alternating), word 0 = type, from row first on. count receives the rows written.
void trianglestripelements(int32_t n, int32_t type, MappedMesh& out, int32_t first,
                           int32_t& count);
// Rows of a structured grid of c1 x c2 points (u fastest, points 1..c1 c2): per cell one
// quadrilateral for |target| 40 and above, else two triangles split along 00-11 for a
// positive target and along 10-01 for a negative one. Written from row 1; count receives
// the rows written.
void quadgridelements(int32_t c1, int32_t c2, int32_t target, MappedMesh& out, int32_t& count);
// Coarse grid on ((n1 - 1) / 2, (n2 - 1) / 2) with the ratios and flags, its elements of
// the target and their edge mid points (and centre points for nine-node quadrilaterals)
// into out; count and elemcount receive what was written. No renumbering.
void quadmidnodepattern(FaceParamGrid& grid, MappedMesh& out);
// Mid points of the edges of the triangle rows 1..elemcount: one new point per distinct
// edge (numbered after nodecount, which grows), mid nodes in words 4..6, type word = type.
void addedgemidpoints(MappedMesh& out, int32_t elemcount, int32_t& nodecount, int32_t type);
// The same for quadrilateral rows (mid nodes in words 5..8, type word |target|) and, for
// |target| other than 41 and 42, a centre point per row in word 9.
void quadmidpoints(MappedMesh& out, int32_t elemcount, int32_t& nodecount, int32_t target);
// Line rows (target, i, i + 1) for the n + 2 points of a line, from row 1.
void linegridelements(int32_t n, int32_t target, MappedMesh& out, int32_t& count);

// Arguments of sortsubdivisionnodes.
struct SubdivisionNodeSort {
  int32_t nodecount = 0;
  int32_t elemcount = 0;
  int32_t mode = -1;
  int32_t first = 1;
  int32_t step = 1;
  int32_t* numbers = nullptr;      // out, may be null: 1-based
};
// Spatial renumbering of points 1..nodecount of out (mode -1: buckets of the parameter box,
// sized from n1, n2, n3 and the macro type of params); points are permuted in place and
// the node words of rows 1..elemcount follow. numbers receives first + (k - 1) step for
// k = 1..nodecount. Other modes change nothing.
void sortsubdivisionnodes(MappedMesh& out, const SubdivisionNodeSort& sort,
                          const DivParams& params);

// Mid-side nodes for every row whose type ends in 0: one shared node per edge at the
// parameter midpoint (triangle and wedge families: an edge ending at the collapsed apex
// takes the other end's u), put into the mid slot of the type's edge; the type grows by
// 2. Lines take their mid node in word 3 (type 22). Rows without room for the new slots
// are left alone. nodecount grows by the new nodes.
void addmidsidenodes(MappedMesh& out, int32_t elemcount, int32_t& nodecount,
                     const DivParams& params);

// Moves the points of the edges that carry reference points (refpointblock) to the
// parameters the points and segment counts give.
void applyquadrefpoints(float* points, int32_t nodecount);
void applytrianglerefpoints(float* points, int32_t nodecount);
