// The plot dispatcher and quick view. plotstructure draws the plotted structure type in the
// style the plot parameter block asks for; quick view hides every list and shows a
// sharp-edges plot of the plotted elements in the list "quickview" while the view turns.
#pragma once
#include "cpprout/graphics/services.h"

// Draws the structure of the plotted type (plot parameter block, word 0). A structure whose
// fitted box passes kMaxDrawableExtent is not drawn: refused (65706) with its extent.
void plotstructure();
// Quick view on (the view sheet's quick-view buttons).
void showquickview();
// Quick view off (the buttons, the dispatcher, the plot command, the result plots).
void quickviewoff();
