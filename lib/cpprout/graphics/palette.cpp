/*
 * Fills and reads colourtable, the 256 RGB entries that colour indices address. The ramps and the
 * spectrum compute a colour per entry and store it through setentry, which drops indices outside
 * the table. Hue-based colours come from hlstorgb, which calls huevalue once per channel. The
 * table and the colour indices are shared state: initcolors resets both, and setbackgroundcolour
 * reads the table for the clear colour, so the table has to be filled first.
 */
#include "cpprout/graphics/palette.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "cpprout/graphics/state.h"

namespace {
// Values keep only their low byte, so 256 becomes 0, not 255; a caller that wants limiting clamps
// beforehand.
void setentry(int32_t index, int32_t r, int32_t g, int32_t b) {
  if (index < 0 || index > 255) return;
  colourtable[index][0] = static_cast<uint8_t>(r & 0xFF);
  colourtable[index][1] = static_cast<uint8_t>(g & 0xFF);
  colourtable[index][2] = static_cast<uint8_t>(b & 0xFF);
}
}  // namespace

void paletteentry(const int32_t* v) { setentry(v[0], v[1], v[2], v[3]); }

void palettegrey(const int32_t* v) {
  const int32_t first = v[0];
  const int32_t count = v[1];
  if (count < 2) return;
  const int32_t from = std::clamp(v[2], 0, 100);
  const int32_t to = std::clamp(v[3], 0, 100);
  // Dividing by count - 1 puts the end percentage on the last entry, which is why a count below 2
  // is turned away. A start of 10 percent gives grey 25 (25.5 cut).
  const float step = static_cast<float>(to - from) / static_cast<float>(count - 1);
  // A negative first index starts the ramp outside the palette: those entries are skipped.
  const int64_t end = static_cast<int64_t>(first) + count;
  for (int32_t i = std::max(first, 0); i < end && i <= 255; ++i) {
    const int32_t grey = static_cast<int32_t>((from + (i - first) * step) * 255.0f / 100.0f);
    setentry(i, grey, grey, grey);
  }
}

// One channel over the hue circle: it climbs from m1 to m2 up to 60, holds m2 to 180, falls back
// by 240 and then rests at m1. A hue of -120 is read as 240.
int32_t huevalue(float m1, float m2, int32_t hue) {
  hue %= 360;
  if (hue < 0) hue += 360;
  float v;
  if (hue < 60)
    v = m1 + (m2 - m1) * hue / 60.0f;
  else if (hue < 180)
    v = m2;
  else if (hue < 240)
    v = m1 + (m2 - m1) * (240 - hue) / 60.0f;
  else
    v = m1;
  return static_cast<int32_t>(v * 255.0f);
}

// The channels read the same curve 120 degrees apart. Lightness 50 with saturation 100 gives m1 =
// 0 and m2 = 1, the fullest colour; lightness 100 makes both 1, which is white at any hue.
void hlstorgb(int32_t hue, int32_t lightness, int32_t saturation, int32_t* r, int32_t* g,
              int32_t* b) {
  const float l = std::min(std::fabs(static_cast<float>(lightness)) / 100.0f, 1.0f);
  const float s = std::min(std::fabs(static_cast<float>(saturation)) / 100.0f, 1.0f);
  const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  *r = huevalue(m1, m2, hue);
  *g = huevalue(m1, m2, hue - 120);
  *b = huevalue(m1, m2, hue - 240);
}

void palettehue(const int32_t* v) {
  const int32_t first = v[0];
  const int32_t count = v[1];
  if (count < 2 || first < 0) return;
  const int32_t hue = v[2] % 360;
  const int32_t sat = v[3] <= 0 ? 1 : v[3];
  const int32_t lend = std::clamp(v[4], 0, 100);
  int32_t light = std::clamp(v[5], 0, 100);
  // A whole-number step over count, not count - 1, so the ramp ends before the end lightness: 100
  // to 10 over 20 entries steps by -4 and finishes at 24.
  const int32_t step = (lend - light) / count;
  const int64_t end = static_cast<int64_t>(first) + count;
  for (int32_t i = first; i < end && i <= 255; ++i) {
    int32_t r, g, b;
    hlstorgb(hue, light, sat, &r, &g, &b);
    setentry(i, r, g, b);
    light += step;
  }
}

void palettespectrum(int32_t first, int32_t count) {
  if (count <= 0 || first > 255) return;
  // The first part runs the hue from 360 down to 60, the rest brightens that last hue to white.
  // With count 20, k is 16, the hue step 18.75, and offsets 17 to 20 get lightness 62, 75, 87 and
  // 100.
  int64_t k = int64_t{count} * 5 / 6;
  if (k == count) --k;
  if (k <= 0) return;
  const float step = 300.0f / static_cast<float>(k);
  // Entries below 0 are skipped: a negative first jumps to entry 0 at once.
  const int64_t skip = std::min<int64_t>(std::max<int64_t>(0, -int64_t{first}), k + 1);
  float hue = 360.0f - step * static_cast<float>(skip);
  for (int64_t i = skip; i <= k; ++i) {
    if (first + i > 255) return;
    int32_t r, g, b;
    hlstorgb(static_cast<int32_t>(hue), 50, 100, &r, &g, &b);
    setentry(static_cast<int32_t>(first + i), r, g, b);
    hue -= step;
  }
  // The loop lowers hue once more after its last entry; adding a step undoes that.
  const int32_t lasthue = static_cast<int32_t>(hue + step);
  float light = 50.0f;
  const float lstep = 50.0f / static_cast<float>(count - k);
  const int64_t from = std::max<int64_t>(k + 1, -int64_t{first});
  light += lstep * static_cast<float>(from - (k + 1));
  for (int64_t i = from; i <= count; ++i) {
    if (first + i > 255) return;
    light += lstep;
    int32_t r, g, b;
    hlstorgb(lasthue, static_cast<int32_t>(light), 100, &r, &g, &b);
    setentry(static_cast<int32_t>(first + i), r, g, b);
  }
}

void paletteramp(const int32_t* v) {
  const int32_t start = std::max(v[0], 0);
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(v[0]) + v[1], 255));
  // Taken after clipping, so the whole colour change is squeezed into the entries left: first 250
  // with count 20 has span 5, and entry 255 gets the full end colour.
  const int32_t span = end - start;
  if (span <= 0) return;
  for (int32_t i = start; i <= end; ++i) {
    int32_t c[3];
    for (int k = 0; k < 3; ++k) {
      const int64_t from = v[2 + k], to = v[5 + k];
      c[k] = static_cast<int32_t>(std::clamp<int64_t>((i - start) * (to - from) / span + from, 0, 255));
    }
    setentry(i, c[0], c[1], c[2]);
  }
}

void initcolors() {
  static constexpr uint8_t fixed[19][3] = {
      {0, 0, 0},       {255, 255, 255}, {255, 0, 0},     {255, 255, 0},   {0, 255, 0},
      {0, 255, 255},   {0, 0, 255},     {255, 0, 255},   {255, 255, 0},   {128, 128, 0},
      {255, 0, 255},   {0, 255, 128},   {255, 128, 128}, {128, 0, 128},   {216, 216, 216},
      {192, 192, 192}, {128, 128, 128}, {80, 80, 80},    {0, 0, 0}};
  for (int i = 0; i < 19; ++i)
    for (int k = 0; k < 3; ++k) colourtable[i][k] = fixed[i][k];
  for (int i = 19; i < 256; ++i) colourtable[i][0] = colourtable[i][1] = colourtable[i][2] = 192;
  // The spectrum covers 20 to 40 inclusive, so it must come before the hue ramp starting at 40,
  // which replaces that last entry.
  palettespectrum(20, 20);
  const int32_t green[6] = {40, 20, 120, 100, 10, 100};
  palettehue(green);
  const int32_t red[6] = {60, 20, 0, 100, 10, 100};
  palettehue(red);
  const int32_t grey[4] = {80, 20, 10, 100};
  palettegrey(grey);
  backgroundcolour = 0;
  drawcolour = 1;
  axiscolourxy = 2;
  axiscolourz = 5;
  subdivcolours[0] = 4;
  subdivcolours[1] = 5;
  subdivcolours[2] = 2;
}

int32_t setbackgroundcolour(int32_t index) {
  index = std::clamp(index, 0, 255);
  backgroundcolour = index;
  if (glsurface != nullptr)
    glClearColor(colourtable[index][0] / 255.0f, colourtable[index][1] / 255.0f,
                 colourtable[index][2] / 255.0f, 1.0f);
  // Compares indices, not colours: two entries with equal RGB values are not told apart here.
  if (drawcolour == backgroundcolour) drawcolour = backgroundcolour == 0 ? 1 : 0;
  return index;
}

uint32_t palettergb(int32_t index) {
  index = std::clamp(index, 0, 255);
  return static_cast<uint32_t>(colourtable[index][0]) |
         (static_cast<uint32_t>(colourtable[index][1]) << 8) |
         (static_cast<uint32_t>(colourtable[index][2]) << 16);
}
