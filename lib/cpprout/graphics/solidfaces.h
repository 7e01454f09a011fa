// Faces of one solid element (wedge, tetrahedron, hexahedron of any variant) as face rows
// in the element-row layout. The face numbering and corner order are shared by every user:
// the element skin of the plots, the spreading of face values in the postprocessing and the
// surface loads on solid faces.
//
// Faces (corners as node slot numbers of the element row, counter-clockwise seen from
// outside for a positively numbered element):
//   wedge        1: 1 3 2   2: 4 5 6   3: 1 4 6 3   4: 1 2 5 4   5: 2 3 6 5
//   tetrahedron  1: 1 3 2   2: 1 4 3   3: 1 2 4     4: 2 3 4
//   hexahedron   1: 1 4 3 2 2: 5 6 7 8 3: 1 2 6 5   4: 2 3 7 6   5: 4 8 7 3   6: 1 5 8 4
// The sides of a face run from corner to corner in this order, the last back to the
// first; the intermediate nodes of a side are those of the element edge it lies on, in the
// side's direction.
//
// Face row: word 0 the element ID, word 1 the face type, word 2 the caller's attribute,
// word 3 the face number (1-based), node indices from word 4, zero after the face's nodes.
// Face types: 30 / 40 without intermediate nodes; 32 / 42 when no side has more than one
// (one slot per side after the corners, 0 for a side without); 35 / 45 otherwise (per side
// its intermediate nodes with the last one negated, one 0 slot for a side without).
#pragma once
#include <cstdint>
#include <vector>

// The faces of the element row (row width rowwidth) into faces, face rows of facewidth
// words one after another. facecount receives 5, 4 or 6, or 0 for a type that is not a
// solid (types 60-62, 65, 63 and the same for 70 and 80 are solids). Returns 0, or 1
// when facewidth is too narrow for a face of this element: then nothing is written and
// facecount is 0 (solidfacewidth tells the width needed). The row is only read.
int32_t splitsolidfaces(int32_t* faces, int32_t facewidth, int32_t& facecount,
                        const int32_t* row, int32_t rowwidth, int32_t attribute);
// The face row width that the widest face of the element needs (8 for a type that is not
// a solid).
int32_t solidfacewidth(const int32_t* row, int32_t rowwidth);

// The skin form, appended to out as rows of width words: word 2 the element index,
// word 3 left 0; two-slot codes (x1, x2) always give 32 / 42 faces, x3 codes 33 / 43 faces
// with two slots per side, x5 codes 35 / 45 faces; sides that do not fit the width are cut
// (the last slot negated). Returns the number of faces (0 for a type that is not a solid).
int32_t splitsolidfaces(std::vector<int32_t>& out, int32_t width, const int32_t* row,
                        int32_t rowwidth, int32_t element);
