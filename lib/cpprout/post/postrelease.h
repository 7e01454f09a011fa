// Releases of the postprocessing data: everything made from the FE structure as it was when
// the data was made (the result store, the scalar field, the vector field, the animation
// frames). clearpostdata, freesurfacedata and freeanimation are the services the lower
// subsystems call (services.h).
#pragma once
#include "cpprout/post/services.h"

// Frees the result store (nothing without one) and clears both field states. The postdata
// command's "Delete" calls it directly.
void freepoststore();
// Frees the arrays of the scalar field (node and element values, class tables, factors,
// element selection) and zeroes its settings; the next preparation sets the defaults again.
// The spreading modes of the node/element conversion stay.
void clearscalarfield();
// Frees the vector-field arrays and zeroes its record.
void clearvectorfield();
// Frees only the computed node and element values of the scalar field (the settings stay),
// so that the next plot computes them from the store.
void freescalarvalues();
// freevectorvalues: services.h.
