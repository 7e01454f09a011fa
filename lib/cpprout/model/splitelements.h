// Splitting of elements in two: quadrilaterals into triangles along the better diagonal,
// hexahedra into wedges, and the splitting of flagged elements of a structure (element
// checks, type conversion).
#pragma once
#include <cstdint>

struct StructureContainer;

// Diagonal that splits the quadrilateral with corners c[0..3] (node numbers; coords
// 1-based): 0 from P2 to P4, 1 from P1 to P3. The sharpest corner stays whole when it is
// acute; otherwise the diagonal halves the blunt corner.
int32_t choosequaddiagonal(const float* coords, const int32_t* c);

// Splits a quadrilateral row into two triangles (type 30): diagonal 0 gives (P1, P2, P4)
// in row and (P2, P3, P4) in second, 1 gives (P2, P3, P4) and (P1, P2, P3); a negative
// diagonal is chosen by choosequaddiagonal. second takes row's words 0..3, then newid.
void splitquadelement(int32_t* row, int32_t* second, int32_t rowwidth, int32_t newid,
                      const float* coords, int32_t diagonal);
// The same for a hexahedron (bottom P1..P4, top P5..P8) into two wedges (type 60).
void splithexaelement(int32_t* row, int32_t* second, int32_t rowwidth, int32_t newid,
                      const float* coords, int32_t diagonal);

// Splits every element of type code (40 quadrilaterals into triangles, 80 hexahedra into
// wedges with hexa set) whose flag (1-based, element count + 1 entries) is above 0; the
// second halves follow with IDs above the largest, are selected and take the colour and
// layer of their element. Returns the number split.
int32_t splitflaggedelements(StructureContainer& s, const int32_t* flags, int32_t code, bool hexa);
// Splits every quadrilateral (type 40) whose flag is above 0 (flags when useflags is set,
// else the selection of s); the new triangles follow with IDs above the largest, are
// selected and take the colour and layer of their element. Returns the number split.
int32_t splitselectedquads(StructureContainer& s, const int32_t* flags, int32_t useflags);
