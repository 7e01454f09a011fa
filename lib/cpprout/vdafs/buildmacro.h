// The macro structure from the surface meshes of all SURF entities: every mesh element
// becomes a macro element, and the surface assignment table (vdaproject.h) records the SURF
// each one came from.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/vdafs/vdaproject.h"

// Releases the macro and the FE structure, drops the nodes no element uses from every
// surface mesh, and appends the meshes in table order to a new macro structure (coincident
// nodes merged): element k gets ID k, the SURF's entity index as mechanical type, its group,
// layer and colour IDs (each at least 1), and table entry k the SURF. Polygons of three or
// four corners become triangle and quadrilateral types; the elements pass the settling of
// every reading (model/settle.h: a flat or self-crossing element is left out, said in one
// message, and the elements after it and their table entries move up); the macro structure is drawn and
// message 63722 reports its element count. table must hold an entry for every mesh element
// (entries beyond it are not written). Result: the macro elements built; 0 for an empty
// store or when no mesh has elements (the structures are released all the same).
int32_t buildmacrofromsurfs(std::vector<SurfAssignment>& table);
