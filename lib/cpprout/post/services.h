// The result store's services to the folders above it (editing, the exchange formats, the
// program-wide release): the release of the results, the animation frames and the vector
// values, and the node normals of a face list.
#pragma once
#include "cpprout/post/nodenormals.h"  // surfacenodenormals; its contract is stated there

// Drops the stored animation frames (nothing while none are stored or a demo steps).
void freeanimation();
// Frees the computed node and element vectors of the vector field.
void freevectorvalues();
// Clears all postprocessing data: the result store and the scalar fields with their
// factors and element selection (the spreading modes are settings and stay).
void clearpostdata();
// A result store exists.
bool hasresults();
// Leaves the array view when the scalar-field sheet has its array-plot page.
void cancelarrayviewifopen();
