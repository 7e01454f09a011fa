// Outer faces of meshes of linear elements: every selected shell is one face, and of the
// volume elements only the faces that belong to exactly one element remain. Faces are found
// through a hash on the sum of their node numbers, so a mesh is done in one pass.
//
// The result goes to the outer-face fields of the structure container (facecount,
// facepoints, elemfirstface, elemfacecount, faceelem, facepointnums, faceedgecodes); faces
// are 0-based, elements and nodes 1-based.
#pragma once
#include <cstdint>
#include <vector>

struct StructureContainer;

// One face met during the search: four node indices (0 for absent nodes), how many
// elements used it, the element that met it first and the next record of its hash chain.
struct FaceRecord {
  int32_t nodes[4];
  int32_t usecount;
  int32_t element;
  int32_t next;  // record number, 0 ends the chain
  bool operator==(const FaceRecord&) const = default;
};

// State of one outer-face computation; it exists only during one call of outerfaces.
struct FaceSearch {
  std::vector<FaceRecord> records;  // records 1..count (slot 0 unused)
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t oddcount = 0;             // records used an odd number of times (the outer faces)
  std::vector<int32_t> heads;       // per node-number sum: first record of its chain
  bool operator==(const FaceSearch&) const = default;
};
// The search, facesearch, lives in the graphics state (state.h); this frees it.
void resetfacesearch();

// Computes the outer faces of the structure of type (1 macro, 3 scratch, else FE) and
// returns the face count.
int32_t outerfaces(int32_t type);

// Enters a face (four node indices) met by element. Returns minus the number of an equal
// face already listed (one more use counted when count is set) or the number of the new
// record. The face hash must have room for the face's node sum.
int32_t insertface(const int32_t* face, int32_t element, int32_t count);
// 1 when the stored face has the given face's nodes in the same cyclic order, in either
// direction and from any start.
int32_t comparequadface(const int32_t* stored, const int32_t* face);
int32_t comparetriface(const int32_t* stored, const int32_t* face);

// The faces of one linear solid (node entries from row[4]). With copy set, the faces (four
// ints each, 0 fourth node for triangles) go to out in table order and nothing is
// inserted; otherwise each face is inserted with counting. Return 6, 5 and 4.
int32_t hexafaces(const int32_t* row, int32_t element, int32_t* out, int32_t copy);
int32_t wedgefaces(const int32_t* row, int32_t element, int32_t* out, int32_t copy);
int32_t tetrafaces(const int32_t* row, int32_t element, int32_t* out, int32_t copy);
// Inserts {node 1, node 2, 0, 0} / the first four node slots, without counting.
void insertlineface(const int32_t* row, int32_t element);
void insertshellface(const int32_t* row, int32_t element);

// Local face tables (1-based local node numbers; 0 closes a triangle).
extern const int32_t kHexaFaces[6][4];
extern const int32_t kWedgeFaces[5][4];
extern const int32_t kTetraFaces[4][4];
