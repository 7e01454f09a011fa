// Element skin: the outside of a mesh as a list of element-like face rows in the auxiliary
// structure. The faces of the visible solids that no other visible solid shares are kept,
// together with the visible shells, beams and polygon elements themselves (a shell lying
// on a solid face in the same direction as that face is absorbed by it). Users walk the
// skin like an element list: auxstruct.row(1..facecount).
//
// Skin face row: word 0 the ID of the source element, word 1 the face type (30/40 for
// linear faces, 32/42, 33/43, 35/45 with intermediate nodes, or the element's own type for
// a non-solid element), word 2 the source element's mechanical type, word 3 its group ID,
// node numbers of the source structure from word 4. auxstruct.skinsource gives each face
// its source element index; the source container's skinfirst/skincount the faces of each
// element.
#pragma once
#include <cstdint>
#include <vector>

struct StructureContainer;

// Counters of the element classes of the visible elements (countelementclasses).
struct SkinClasses {
  int32_t polygons = 0;         // type 105
  int32_t beams = 0;            // 11..29
  int32_t shells = 0;           // 30..49
  int32_t solids = 0;           // 50..99
  int32_t quadraticsolids = 0;  // solids whose type ends in 2
  int32_t ends5 = 0;
  int32_t ends3 = 0;
  int32_t ends12 = 0;           // ends in 1 or 2
  int32_t ends6 = 0;
  int32_t ends7 = 0;
  int32_t higherorder = 0;      // sum of the higher-order counters
  bool operator==(const SkinClasses&) const = default;
};
// The counters, skinclasses, live in the graphics state (state.h).

// The element skin of the structure type (1 macro, 2 FE), rebuilt only when the type, the
// element count or the visibility flags changed since the last build. Returns -1 for
// another type or an empty structure, 0 when there is no visible solid (50 < type < 100)
// or no face remains (no skin then), otherwise the number of skin faces.
int32_t elementskin(int32_t type);

// mode below -1 clears every counter; mode 1 counts the type.
void countelementclasses(int32_t type, int32_t mode);
// Row width of the skin faces from the counters (never above the structure's).
void skinrowwidth(int32_t structwidth, int32_t& width);
// The faces of the visible elements (flag above 0) of s into faces (row f at
// faces[(f - 1) * width]): solid faces matched pairwise and cancelled, non-solid elements
// added unless an equal face in the same direction is listed. width and count receive the
// row width and the face count. The class counters must have been taken.
void buildskinfaces(const StructureContainer& s, const int32_t* visible,
                    std::vector<int32_t>& faces, int32_t& width, int32_t& count);

// Appends value under key to a hash of heads with chained records of five values and a
// link (record r at records[6r .. 6r + 5]); a positive head holds one value, a negative
// head -r leads to record r. records grows as needed; recordcount counts records.
void appendchained(std::vector<int32_t>& heads, int32_t key, std::vector<int32_t>& records,
                   int32_t& recordcount, int32_t value);
