// The mesh generation driver: the selected macro elements with their subdivision records
// become a new FE structure (merged nodes, element IDs, mechanical type and group IDs,
// colours, layers + 100, nodes numbered by position), and the preview of that mesh.
//
// The new mesh is built in working arrays; the FE structure in memory is replaced only
// when the run succeeds. A run that finds nothing to mesh, is declined (question 63237)
// or fails leaves the previous FE structure as it was. Loads are not touched: they keep
// referring to the nodes and elements of the previous FE structure.
#pragma once
#include <cstdint>

// selmode 0: every macro element is selected first; otherwise the current selection.
// firstid: ID of the first FE element (below 1: 1). groupmode 0 group of the macro
// element, 1 its ID, 2 groupid. mechmode 0 mechanical type of the macro element, else
// mechid. eps: merge tolerance (0: derived from the mesh). midside: elements with mid-side
// nodes; cornerflag: split quadrilaterals with a corner below minangle degrees.
// Result: FE elements (> 0); 0 nothing to mesh; -1 failure or declined.
int32_t meshstructure(int32_t selmode, int32_t firstid, int32_t groupmode, int32_t groupid,
                      int32_t mechmode, int32_t mechid, float eps, int32_t midside,
                      int32_t cornerflag, int32_t minangle);

// Deletes the preview list "eltemp"; with selected macro elements meshes them
// (meshstructure with the current selection, first ID 1) and draws the result.
void meshpreview(int32_t groupmode, int32_t groupid, int32_t mechmode, int32_t mechid, float eps,
                 int32_t midside, int32_t cornerflag, int32_t minangle);

// Message 63395 with the FE counts, every FE element selected, and the FE structure drawn
// as edges in colour 3 into the list "eltemp".
void plotpreview();

// Planar selected triangles and quadrilaterals (types 30 to 49) whose pattern code is
// 15000 become polygon rows (type 105) for a run: the selection flag keeps the old type
// code. rows 1-based (row i at rows[i * rowwidth]), select and records 1-based, coords
// 1-based. Result: the number of rows rewritten.
int32_t freefacestopolygons(int32_t* rows, int32_t rowwidth, int32_t count, int32_t* select,
                            const int32_t* records, const float* coords);
// The polygon row of a triangle or quadrilateral row (target rowwidth words).
void facetopolygonrow(const int32_t* source, int32_t* target, int32_t rowwidth);
// Puts the rows that freefacestopolygons rewrote back (flag 1 again).
void restorefreefaces(int32_t* rows, int32_t rowwidth, int32_t count, int32_t* select);
