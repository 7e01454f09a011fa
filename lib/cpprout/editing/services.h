// What the editing kernels offer the subsystems above them: the merging of nodes (the mesh
// driver's node merge), the distortion correction and the local refinement of plane
// meshes, the pairing of triangles into quadrilaterals (meshing) and the definition of
// single elements with the plot of element ranges (element definition on VDAFS surfaces).
// Each header named here states its own contract.
#pragma once

#include "cpprout/editing/compressnodes.h"     // compressnodes
#include "cpprout/editing/defineelement.h"     // defineelement, appendnewelement, plotelementrange
#include "cpprout/editing/refinemesh.h"        // refinemesh
#include "cpprout/editing/trianglestoquads.h"  // trianglestoquads
#include "cpprout/editing/undistort.h"         // undistort, undistortarrays
