// The five font slots of the graphics window's texts: face name, pixel height, colour and
// the 128 bitmap-font display lists 1000 + 200 x slot + character code.
#pragma once
#include <cstdint>

// First display list of a slot's bitmap font.
inline constexpr int32_t fontlistbase(int32_t slot) { return 1000 + 200 * slot; }

// Mode 10: defaults where a slot has no height, then all five slots; mode 0: only the
// description of one slot (its font is dropped); other modes: builds one slot (0..4).
void createfonts(int32_t slot, int32_t mode);
// Builds the 128 lists of the slot (0..4) from its face name, height and colour.
void glfontlists(int32_t slot);
// The font dialog for the slot (slot 3 while PostScript output is open); returns 1 when a
// font was chosen and built.
int32_t choosefont(int32_t slot);
// Copies slots 0..2 to and from the shell's ini-file font slots.
void fontsfromini();
void fontstoini();
