// Display-list registry services that the structure model calls.
#pragma once
#include <cstdint>

// Deletes all display lists but the protected ones; redraws when redraw is not 0.
void deletelists(int32_t redraw);
// Deletes the named display list; redraws when redraw is not 0.
void deletelistname(const char* name, int32_t redraw);
// Empties the layer table.
void clearlayers();
