// The five font slots of the graphics window's texts: face name, pixel height, colour and
// the 128 bitmap-font display lists 1000 + 200 x slot + character code.
#pragma once
#include <cstdint>
#include <string>

// First display list of a slot's bitmap font.
inline constexpr int32_t fontlistbase(int32_t slot) { return 1000 + 200 * slot; }

// Mode 10: defaults where a slot has no height, then all five slots; mode 0: only the
// description of one slot (its font is dropped); other modes: builds one slot (0..4).
void createfonts(int32_t slot, int32_t mode);
// Builds the 128 lists of the slot (0..4) from its face name, height and colour.
void glfontlists(int32_t slot);
// What a slot draws with: its face name and pixel height (defaults where it has none).
struct FontDescription {
  std::string face;
  int32_t pixelheight = 0;
};
FontDescription fontdescription(int32_t slot);
// A font choice for the slot was cancelled: the slot keeps the font it had.
void keepfont(int32_t slot);
// A chosen font becomes the slot's (face names too long for the slot are not taken); its
// lists are built again, and slots 0..2 go to the shell's ini-file slots.
void takefont(int32_t slot, const std::string& face, int32_t pixelheight, int32_t colour);
// Copies slots 0..2 to and from the shell's ini-file font slots.
void fontsfromini();
void fontstoini();
