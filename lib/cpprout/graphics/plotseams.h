// Drawing services the structure model calls before the drawing layer provides them.
// Each does nothing yet: drawing nothing is correct while there is no graphics window.
#pragma once
#include <cstdint>

// Names the temporary display list that the next drawing routine opens.
void setlistname(const char* name);
// Node marks of count points (1-based list, 3 floats each; flags > 0 select, null selects
// all) in the colour index into the temporary list, then a redraw.
void plottempnodes(const float* points, const int32_t* flags, int32_t count, int32_t colour);
// Adds the elements created since the last plot of type to the plotted set and draws
// them highlighted; with usegiven the given flags decide which.
void plotnewelems(int32_t type, int32_t usegiven, const int32_t* flags);
