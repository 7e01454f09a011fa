// Drawing services the structure model calls (setlistname, plottempnodes, plotnewelems) are
// declared with the drawing layer's other services.
#pragma once
#include "cpprout/graphics/services.h"
