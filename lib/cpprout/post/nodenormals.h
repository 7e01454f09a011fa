// Unit normals at the nodes of a surface mesh (the triangles and quadrilaterals, type
// codes 30-49, of a structure container): the element normals at a node summed over the
// elements that use it and normalised. Edges through three or more nodes are taken as
// circular arcs, so that the normals follow the curvature of quadratic and cubic elements.
//
// Arrays are 1-based like a container's: coordinates three floats per node, element rows
// of rowwidth words (row i at rows[i * rowwidth]), flags and marks one int per element or
// node. The element normal table holds one normal (three floats) per node slot of the row,
// in slot order (for codes x3: in the slot order of the row's edge-node form).
//
// Element normals: a flat triangle or quadrilateral gives each corner the normal of the
// plane of the corner and its two neighbours; a curved element gives each corner the
// cross product of the tangents of its two edges there, and each intermediate edge node the
// direction from the centre of its arc, turned to the side of the corners. A straight edge,
// or an arc whose direction departs from the mean of its end corners' normals by more than
// 10 degrees (an arc lying in the surface, such as a curved boundary of a flat mesh), gives
// its intermediate nodes that mean. Codes without a rule of their own (31, 41 are read like
// 32, 42; 36, 37, 46, 47) give their corners the flat corner normals and their other nodes
// the mean of the corners.
#pragma once
#include <cstdint>

// Node slots of a row of type code: 4 for units digit 0, 8 for 1 and 2, 20 otherwise, at
// most rowwidth - 4.
int32_t normalnodeslots(int32_t code, int32_t rowwidth);

// Arguments of surfacenodenormals.
struct SurfaceNodeNormals {
  const float* coords = nullptr;
  int32_t nodecount = 0;
  const int32_t* rows = nullptr;     // row i at rows[i * rowwidth]
  int32_t rowwidth = 0;
  int32_t elemcount = 0;
  const int32_t* elemflags = nullptr;
  int32_t useelemflags = 0;
  const int32_t* nodeflags = nullptr;
  int32_t usenodeflags = 0;
  float* normals = nullptr;          // out: three per node
  int32_t* marks = nullptr;          // out: one per node
};
// Fills normals and marks (node index of every marked node, 0 for the others). Elements
// take part when useelemflags < 1 or their flag is >= 1; with usenodeflags >= 1 only nodes
// whose flag is >= 1 are marked and only elements with a marked node contribute (to all
// their nodes). Marked nodes are normalised when their sum is at least 1e-10 long; the
// others keep their sums.
void surfacenodenormals(const SurfaceNodeNormals& args);

// The normals at the node slots of one element row into table (3 x 40 floats); the row is
// only read.
void elementnodenormals(const float* coords, const int32_t* row, int32_t rowwidth, float* table);

// The circle through a, b and the middle point c (0: straight): tangents receives the unit
// tangent at a along the arc and at b back along it, vectors the unit directions from the
// centre to a, b and c. status 0 for an arc, 1 for a straight edge (vectors (1, 0, 0)).
void arcnormals(const float* coords, int32_t a, int32_t b, int32_t c, float* tangents,
                float* vectors, int32_t& status);
