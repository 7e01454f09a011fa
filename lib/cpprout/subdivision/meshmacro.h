// The command meshmacro (code 77, no dialog; the main frame's ids 32907 and 32910, which no
// menu item carries, run it): the first element of the macro structure, when it is a
// polygon macro element (type 105 or 400), is meshed by the free mesher with the counts of
// its subdivision record, and the mesh takes its place in the macro structure.
//
// The mesh's rows come first (IDs above the largest ID of the other macro elements, the
// polygon's mechanical type, group, colour and layer, selected, default subdivision records);
// the other macro elements follow unchanged with their records. Mesh nodes that coincide
// with a node of the polygon's loop are that node, so neighbours stay connected at its
// corners; the others are appended with IDs above the largest node ID. Nodes that only the
// polygon used and the mesh does not are removed; every other node stays. Reference points
// follow their elements to their new places. A polygon whose outline crosses itself is not
// meshed, nor one whose mesh would take IDs beyond the last element or node ID (the
// structure is then left as it was, refused with the reason).
//
// Journal line (written after a mesh replaced the polygon while recording):
//   "#meshmacro "
#pragma once
#include <cstdint>

enum class MeshMacroResult {
  meshed,      // the polygon gave way to its mesh
  noelements,  // the macro structure holds no element
  notpolygon,  // the first macro element is of another type: nothing changed
  notmeshed,   // the polygon cannot be laid into a plane, its outline crosses itself, or the
               // mesher gave no element
  noids,       // the mesh's element or node IDs would run past the last ID (firstnewelementid,
               // firstnewnodeid): nothing changed
};

struct MeshMacroOutcome {
  MeshMacroResult result = MeshMacroResult::noelements;
  int32_t id = 0;     // ID of the first macro element
  int32_t type = 0;   // its type
  int32_t elems = 0;  // meshed, noids: the mesh's elements
  int32_t nodes = 0;  // meshed: the macro structure's node count afterwards; noids: the
                      // mesh's new nodes
};

// Meshes the first macro element as described above; the macro structure is changed only
// when the result is meshed. The mesher's own refusals reach the message window.
MeshMacroOutcome meshfirstmacro();

// Handler of command 77: a journal line (or null) and the show-dialog flag.
int32_t meshmacro(const char* line, int32_t show);
