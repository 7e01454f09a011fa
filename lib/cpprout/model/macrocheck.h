// Soundness of a macro element before it is meshed: what makes its mesh unusable for a
// solver whatever its subdivision, so that the mesh driver leaves it out (or, for an
// inverted solid, turns it round first).
//
// Plane elements (types 30 to 49) are judged by their outline: the corners with the nodes
// of their edges in between (mid-side nodes, edge nodes), in the plane that best holds
// them. Solids (wedges 60-69, hexahedra 80-89, tetrahedra 70-79) by their corners: the
// volume enclosed by their faces. Lines, points and polygon elements (above 100) are not
// judged here (the polygon mesher checks its own outlines).
//
// Tolerances are relative to the element's size L (its longest corner-to-corner distance):
// two corners closer than 1e-6 L are one corner; an area below 1e-6 L^2 or a volume below
// 1e-6 L^3 is none.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

enum class MacroFault : int32_t {
  none = 0,
  repeatedcorner,    // two corners are one node or one point
  noarea,            // a plane element whose corners lie on a line (or nearly so)
  selfintersecting,  // a plane element whose outline crosses itself (a bow-tie)
  novolume,          // a solid with no volume
  inverted,          // a solid whose faces enclose a negative volume
};

// The fault of the element row (type in word 1, node entries from word 4, rowwidth words);
// coords 1-based, three floats per node.
MacroFault macroelementfault(const int32_t* row, int32_t rowwidth, const float* coords);
// Whether orientsolid can turn an element of this type round (wedges 60, 62; hexahedra 80,
// 82).
bool orientable(int32_t type);

// The corners an element of type is judged flat by: 3 and 4 for triangles and
// quadrilaterals, 4, 6 and 8 for tetrahedra, wedges and hexahedra; 0 for every other type
// (points, lines, polygons, unknown codes), which is never flat by its points: a spring or a
// gap between two points at one place is an element.
int32_t flatcornercount(int32_t type);
// Whether an element of type makes no element with its corners (corners[k] the three floats
// of corner k, flatcornercount of them): a plane element whose corners lie on one point or
// one line, a solid whose corners lie in one plane. Decided exactly on the floats
// (model/outlinecross.h): a face however thin beside its length has area, unlike the
// tolerances above, which say what a mesh needs.
bool flatelement(int32_t type, const float* const corners[]);

