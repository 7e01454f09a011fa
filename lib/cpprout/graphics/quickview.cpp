#include "cpprout/graphics/quickview.h"

// Quick view keeps no copy before the plot dispatcher is built: nothing to drop.
void dropquickviewflags() {}
