#include "cpprout/graphics/plotseams.h"

// setlistname and plottempnodes are drawing primitives (primitives.cpp).

// Highlighting new elements belongs to the structure plot, which is not built yet: the
// plotted set is extended by the next plot, which shows every added element.
void plotnewelems(int32_t /*type*/, int32_t /*usegiven*/, const int32_t* /*flags*/) {}
