// Local refinement of the selected triangles (30) and quadrilaterals (40) of a structure.
#pragma once
#include <cstdint>

// Boundary-edge rules for the edges on the border of the selection.
inline constexpr int32_t kRefineNoInner = 0;   // towards unselected elements not split
inline constexpr int32_t kRefineNoOuter = 1;   // on the structure's outer boundary not split
inline constexpr int32_t kRefineAll = 2;       // all split
inline constexpr int32_t kRefineNone = 3;      // none split

// Refines the selected elements of the structure of type (1 macro, 2 FE, other scratch).
// Refined parents keep their rows with the ID negated; the new elements and nodes follow
// the old ones; every node ID becomes its position (the load tables follow). parentmap
// (room for four entries per element, may be null) receives for every new element, in
// order, the row number of its parent. Returns the number of new elements.
int32_t refinemesh(int32_t type, int32_t rule, int32_t* parentmap);
