// The result store's services to the subsystems below it: the one header through which they
// reach postprocessing.
#pragma once
#include "cpprout/post/nodenormals.h"  // surfacenodenormals; its contract is stated there

// Drops the stored animation frames (nothing while none are stored or a demo steps).
void freeanimation();
// Frees the computed node and element vectors of the vector field (the FE structure they
// belong to is released).
void freevectorvalues();
// Releases the shading arrays and outer faces of the macro and FE structures (compacting a
// container with much node slack) and the auxiliary structure.
void freesurfacedata();
// Clears all postprocessing data: the result store and the scalar fields with their
// factors and element selection (the spreading modes are settings and stay).
void clearpostdata();
// Leaves the array view when the scalar-field sheet has its array-plot page.
void cancelarrayviewifopen();
