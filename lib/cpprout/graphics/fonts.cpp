#include "cpprout/graphics/fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/state.h"
#include "platform/glfont.h"

namespace {

constexpr int32_t kDefaultHeights[kFontSlots] = {13, 16, 24, 24, 24};
constexpr int32_t kYellow = 0x0000FFFF;  // red 255, green 255, blue 0

const char* defaultname(int32_t slot) { return slot < 3 ? "Times New Roman" : "Times-Roman"; }

// Bounded copy that always ends the text.
void copytext(char* dst, std::size_t size, const char* src) {
  const std::size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// Heights outside 1..the largest drawable one are brought into that range.
int32_t boundedheight(int32_t h) { return std::clamp(h, 1, platform::maxfontpixelheight); }

void setname(int32_t slot, const char* name) { copytext(fontnames[slot], kFontNameSize, name); }

platform::FontSpec description(int32_t slot) {
  platform::FontSpec spec;
  spec.facename = fontnames[slot][0] != '\0' ? fontnames[slot] : defaultname(slot);
  spec.pixelheight = fontheights[slot] > 0 ? boundedheight(fontheights[slot]) : kDefaultHeights[slot];
  return spec;
}

}  // namespace

void fontsfromini() {
  for (int32_t k = 0; k < 3; ++k) {
    const IniFontSlot& f = inifontslots[k];
    if (f.height <= 0) continue;
    fontheights[k] = boundedheight(f.height);
    fontcolours[k] = f.colour;
    if (f.face[0] != '\0' && std::strcmp(f.face, "-") != 0) setname(k, f.face);
  }
}

void fontstoini() {
  for (int32_t k = 0; k < 3; ++k) {
    IniFontSlot& f = inifontslots[k];
    copytext(f.face, sizeof f.face, fontnames[k]);
    f.height = fontheights[k];
    f.colour = fontcolours[k];
  }
}

void glfontlists(int32_t slot) {
  slot = std::clamp(slot, 0, kFontSlots - 1);
  fontlists[slot] = fontlistbase(slot);
  std::string error;
  if (!platform::buildbitmapfont(description(slot), static_cast<uint32_t>(fontlists[slot]),
                                 nullptr, &error))
    std::fprintf(stderr, "bitmap font of slot %d: %s\n", slot, error.c_str());
}

void createfonts(int32_t slot, int32_t mode) {
  int32_t from = std::clamp(slot, 0, kFontSlots - 1);
  int32_t to = from;
  if (mode == 10) {
    fontsfromini();
    for (int32_t s = 0; s < kFontSlots; ++s) {
      if (fontheights[s] != 0) continue;
      fontheights[s] = kDefaultHeights[s];
      setname(s, defaultname(s));
      if (s == 2) fontcolours[s] = kYellow;
    }
    from = 0;
    to = kFontSlots - 1;
  }
  for (int32_t s = from; s <= to; ++s) {
    if (fontheights[s] == 0) fontheights[s] = kDefaultHeights[s];
    if (fontnames[s][0] == '\0') setname(s, defaultname(s));
    fontobjects[s] = 0;
    if (mode == 0) continue;
    fontobjects[s] = 1;
    glfontlists(s);
  }
}

FontDescription fontdescription(int32_t slot) {
  slot = std::clamp(slot, 0, kFontSlots - 1);
  const platform::FontSpec spec = description(slot);
  return {spec.facename, spec.pixelheight};
}

void keepfont(int32_t slot) {
  slot = std::clamp(slot, 0, kFontSlots - 1);
  // The slot keeps its lists; its description stands as before.
  fontobjects[slot] = fontlists[slot] != 0 ? 1 : 0;
}

void takefont(int32_t slot, const std::string& face, int32_t pixelheight, int32_t colour) {
  slot = std::clamp(slot, 0, kFontSlots - 1);
  // Face names that do not fit the slot are not taken.
  if (face.size() < static_cast<std::size_t>(kFontNameSize)) setname(slot, face.c_str());
  fontheights[slot] = boundedheight(pixelheight);
  fontcolours[slot] = colour;
  fontobjects[slot] = 1;
  glfontlists(slot);
  if (slot < 3) fontstoini();
}
