// The mesh generation driver: the selected macro elements with their subdivision records
// become a new FE structure (merged nodes, element IDs, mechanical type and group IDs,
// colours, layers + 100, nodes numbered by position as MeshOptions::renumber says), and the preview of that mesh.
//
// Before meshing, every selected macro element is checked (macroelementfault): one that
// no sound mesh can come from (coinciding corners, no area or volume, an outline that
// crosses itself) is left out of the run, and an inverted wedge or hexahedron is turned
// round (orientsolid, which changes the macro structure) and meshed. Neighbours that
// disagree on a shared edge (counts, or the shape of the edge: an arc against a straight
// edge) are put to meshdisagreeing.
//
// The new mesh is built in working arrays; the FE structure in memory is replaced only
// when the run succeeds. A run that finds nothing to mesh, is declined (neighbours that
// disagree on shared edge counts) or fails leaves the previous FE structure as it was.
// Loads are not touched: they keep referring to the nodes and elements of the previous FE
// structure.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "cpprout/model/macrocheck.h"
#include "cpprout/subdivision/freeform.h"

// What a run found for its caller to report; elements and nodes by their IDs.
struct MeshFindings {
  struct LeftOut {
    int32_t id;
    MacroFault fault;
  };
  struct Mismatch {
    int32_t nodea, nodeb;           // the shared edge
    std::vector<int32_t> elements;  // the macro elements on it
  };
  std::vector<LeftOut> leftout;      // macro elements no sound mesh can come from: not meshed
  std::vector<int32_t> oriented;     // inverted solids turned round (orientsolid) first
  std::vector<Mismatch> mismatches;  // shared edges whose elements disagree (at most 99)
  struct Undivided {
    int32_t id;
    PolygonFaultInfo why;
  };
  // polygons the mesher could not divide, with the reason; the others are meshed all the same
  std::vector<Undivided> undivided;
};

// What a mesh run takes.
struct MeshOptions {
  int32_t selmode = 0;     // 0: every macro element is selected first; else the selection
  int32_t firstid = 1;     // ID of the first FE element (below 1: 1)
  int32_t groupmode = 0;   // group ID: 0 the macro element's group, 1 its ID, 2 groupid
  int32_t groupid = 0;
  int32_t mechmode = 0;    // mechanical type: 0 the macro element's, else mechid
  int32_t mechid = 0;
  float eps = 0.0f;        // merge tolerance (0: derived from the mesh)
  int32_t midside = 0;     // elements with mid-side nodes
  int32_t cornerflag = 0;  // split quadrilaterals with a corner below minangle degrees
  int32_t minangle = 0;
  // Nodes renumbered by their coordinates once the mesh stands: 1 yes, 0 no, -1 the old
  // rule (yes unless a demo plays). A recorded run carries its choice in the journal, so
  // that its replay numbers the nodes as the session did.
  int32_t renumber = -1;
  // Consulted once the run finds neighbours that disagree on the counts of shared edges,
  // after its messages so far: true meshes them all the same (the command asks 63237; the
  // run shows no box). None: the run is declined.
  std::function<bool()> meshdisagreeing = nullptr;
  // Filled when given: what the run left out, turned round or found disagreeing.
  MeshFindings* findings = nullptr;
};

// Result: FE elements (> 0); 0 nothing to mesh; -1 failure or declined.
int32_t meshstructure(const MeshOptions& options);

// Deletes the preview list "eltemp"; with selected macro elements meshes them
// (meshstructure with the current selection and first ID 1 whatever options says) and
// draws the result.
void meshpreview(const MeshOptions& options);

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
