// Outer faces of meshes of linear elements: every selected shell is one face, and of the
// volume elements only the faces that belong to exactly one element remain. Equal faces
// meet in the bucket of their lowest node, so a mesh is done in two passes: one that
// counts each bucket's faces and one that looks each face up among them.
//
// The result goes to the outer-face fields of the structure container (facecount,
// facepoints, elemfirstface, elemfacecount, faceelem, facepointnums, faceedgecodes); faces
// are 0-based, elements and nodes 1-based.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cpprout/framework/defaultinit.h"

struct StructureContainer;

// State of one outer-face computation; it exists only during one call of outerfaces.
// Bucket b (the lowest nonzero node of a face, one bucket for nodes beyond the node count)
// holds the faces met first from first[b] to end[b], in the order they were met. An entry
// is a fingerprint of the face's nodes (28 bits), the parity of the uses counted (1 bit) and
// where the face was met (35 bits: the pass, 0 for lines and shells, the element and the
// face's place in it), from which its nodes are taken again.
struct FaceSearch {
  std::vector<size_t> first, end;  // per bucket
  UninitVector<uint64_t> entries;  // room for every face met, written before it is read
  int32_t oddcount = 0;            // faces used an odd number of times (the outer faces)
  bool operator==(const FaceSearch&) const = default;
};
// The search, facesearch, lives in the graphics state (state.h); this frees it.
void resetfacesearch();

// Computes the outer faces of the structure of type (1 macro, 3 scratch, else FE) and
// returns the face count.
int32_t outerfaces(int32_t type);

// 1 when the stored face has the given face's nodes in the same cyclic order, in either
// direction and from any start.
int32_t comparequadface(const int32_t* stored, const int32_t* face);
int32_t comparetriface(const int32_t* stored, const int32_t* face);

// Local face tables (1-based local node numbers; 0 closes a triangle).
extern const int32_t kHexaFaces[6][4];
extern const int32_t kWedgeFaces[5][4];
extern const int32_t kTetraFaces[4][4];
