// Graphic-text service that the structure model calls.
#pragma once
#include <cstdint>

// Deletes graphic text index (0: all texts); redraws when redraw is not 0.
void deletetext(int32_t index, int32_t redraw);
