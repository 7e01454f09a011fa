// The local coordinate systems in the picture: the three axes of each system drawn from its
// origin and its number written there.
#pragma once
#include <cstdint>

// Axes of length 2.2 x size of every defined system (only those whose slot flag is above 0
// with selectedonly; flags per table slot), and with withglobal the global axes labelled 0,
// into the temporary list "m_temp" (then a redraw), or into the PostScript file. Nothing
// when no system is defined; returns the number of systems drawn.
int32_t plotcoordsystems(float size, int32_t selectedonly, const int32_t* flags,
                         int32_t withglobal);
