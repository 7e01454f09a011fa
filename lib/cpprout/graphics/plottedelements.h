// The plotted element set of the plot parameter block (plotparams.plotted): taken from the
// element selection, grown when elements were added, compared with the selection and
// counted. The plot command decides when; these steps only change the block.
#pragma once
#include "cpprout/graphics/services.h"
#include <cstdint>

struct StructureContainer;

// True when the plotted set has the structure's element count and shows exactly the
// selected elements.
bool plottedsetmatches(const StructureContainer& s);
// The selection becomes the plotted set (every element is selected first when none is);
// with freefacedata the outer-face data of the result plots is released before.
void takeplottedset(StructureContainer& s, bool freefacedata);
// The structure has another element count than the plotted set: the flags of the elements
// both have are kept, new elements are shown and selected; the outer-face data is released.
void growplottedset(StructureContainer& s);
// Shown elements of the plotted set (the element count when there is no set).
int32_t countplotted();
