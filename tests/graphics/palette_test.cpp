// Colour palette builders and start contents.
#include <gtest/gtest.h>

#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/state.h"

namespace {

void clearpalette() {
  for (auto& e : colourtable) e[0] = e[1] = e[2] = 7;
}

TEST(Palette, RampRunsExactlyFromStartToEnd) {
  clearpalette();
  const int32_t v[8] = {10, 4, 0, 0, 0, 255, 255, 255};
  paletteramp(v);
  const int expected[] = {0, 63, 127, 191, 255};
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(colourtable[10 + i][k], expected[i]) << i;
  EXPECT_EQ(colourtable[15][0], 7);
  const int32_t past[8] = {250, 20, 255, 0, 0, 0, 0, 255};
  paletteramp(past);  // cut at 255: the ramp ends there
  EXPECT_EQ(colourtable[250][0], 255);
  EXPECT_EQ(colourtable[255][2], 255);
}

TEST(Palette, GreyRamp) {
  clearpalette();
  const int32_t v[4] = {80, 20, 10, 100};
  palettegrey(v);
  EXPECT_EQ(colourtable[80][0], 25);
  EXPECT_EQ(colourtable[99][1], 255);
  EXPECT_EQ(colourtable[100][0], 7);
  const int32_t negative[4] = {-5, 10, 0, 100};
  palettegrey(negative);  // entries below 0 do not exist: only 0..4 are written
  EXPECT_EQ(colourtable[0][0], static_cast<int>(5 * (100.0f / 9) * 255 / 100));
  EXPECT_EQ(colourtable[4][0], 255);
  const int32_t one[4] = {120, 1, 0, 100};
  palettegrey(one);
  EXPECT_EQ(colourtable[120][0], 7);
}

TEST(Palette, HueConventionAndRamp) {
  int32_t r, g, b;
  struct Case {
    int hue, r, g, b;
  } cases[] = {{360, 0, 0, 255}, {0, 0, 0, 255}, {300, 0, 255, 255}, {240, 0, 255, 0},
               {180, 255, 255, 0}, {120, 255, 0, 0}, {60, 255, 0, 255}};
  for (const Case& c : cases) {
    hlstorgb(c.hue, 50, 100, &r, &g, &b);
    EXPECT_EQ(r, c.r) << c.hue;
    EXPECT_EQ(g, c.g) << c.hue;
    EXPECT_EQ(b, c.b) << c.hue;
  }
  clearpalette();
  const int32_t v[6] = {40, 20, 120, 100, 10, 100};
  palettehue(v);
  for (int i = 0; i < 20; ++i) {
    hlstorgb(120, 100 - 4 * i, 100, &r, &g, &b);
    EXPECT_EQ(colourtable[40 + i][0], r) << i;
    EXPECT_EQ(colourtable[40 + i][1], g) << i;
  }
  EXPECT_EQ(colourtable[59][0], 122);   // lightness 24: a dark red
  EXPECT_EQ(colourtable[59][1], 0);
  EXPECT_EQ(colourtable[40][1], 255);   // lightness 100: white
  EXPECT_EQ(colourtable[60][0], 7);
}

TEST(Palette, SpectrumHuesThenLighterEntries) {
  clearpalette();
  palettespectrum(20, 20);
  int32_t r, g, b;
  for (int i = 0; i <= 16; ++i) {
    hlstorgb(static_cast<int>(360 - i * 18.75f), 50, 100, &r, &g, &b);
    EXPECT_EQ(colourtable[20 + i][0], r) << i;
    EXPECT_EQ(colourtable[20 + i][1], g) << i;
    EXPECT_EQ(colourtable[20 + i][2], b) << i;
  }
  const int light[] = {62, 75, 87, 100};
  for (int i = 0; i < 4; ++i) {
    hlstorgb(60, light[i], 100, &r, &g, &b);
    EXPECT_EQ(colourtable[37 + i][1], g) << i;
  }
  EXPECT_EQ(colourtable[40][0], 255);
  EXPECT_EQ(colourtable[40][1], 255);
  EXPECT_EQ(colourtable[41][0], 7);
  // More entries than the table holds keep their spacing: 600 entries step the hue by
  // 300 / 500 (entry 21 at 347.4), not by the spacing of a shorter spectrum.
  clearpalette();
  palettespectrum(0, 600);
  hlstorgb(347, 50, 100, &r, &g, &b);
  EXPECT_EQ(colourtable[21][0], r);
  EXPECT_EQ(colourtable[21][1], g);
  EXPECT_EQ(colourtable[21][2], b);
  clearpalette();
  palettespectrum(100, 1);
  EXPECT_EQ(colourtable[100][0], 7);
  EXPECT_EQ(colourtable[101][0], 7);
}

TEST(Palette, EntriesOutsideTheTableAreNotWritten) {
  clearpalette();
  const int32_t bad[4] = {256, 1, 2, 3};
  paletteentry(bad);
  const int32_t neg[4] = {-1, 1, 2, 3};
  paletteentry(neg);
  const int32_t ok[4] = {5, 0x1FF, 0, 0};
  paletteentry(ok);
  EXPECT_EQ(colourtable[5][0], 255);  // the low byte
  EXPECT_EQ(colourtable[255][0], 7);
  palettespectrum(-10, 20);  // the spectrum's entries below 0 are skipped
  EXPECT_NE(colourtable[0][0], 7);
}

// Journal values at the ends of the integer range: the builders write only table entries,
// with components in 0..255, and change nothing they are not asked to (the sanitizer run
// checks that no integer overflows on the way).
TEST(Palette, ExtremeValuesStayInTheTable) {
  constexpr int32_t big = 2147483647, small = -2147483647 - 1;
  const int32_t greys[][4] = {{250, big, 0, 100}, {0, 3, small, big}, {small, big, 50, 50}};
  const int32_t hues[][6] = {{250, big, big, small, 100, 0}, {0, 3, small, big, small, big}};
  const int32_t ramps[][8] = {{200, big, small, big, 0, big, small, 7},
                              {small, big, 0, 0, 0, 255, 255, 255}};
  clearpalette();
  for (const auto& v : greys) palettegrey(v);
  for (const auto& v : hues) palettehue(v);
  for (const auto& v : ramps) paletteramp(v);
  palettespectrum(big, big);
  palettespectrum(small, big);
  palettespectrum(200, small);
  int written = 0;
  for (const auto& e : colourtable) written += e[0] != 7 || e[1] != 7 || e[2] != 7;
  EXPECT_GT(written, 0);
  // Hues of any size come round the circle: 120 plus a multiple of 360 is pure red.
  int32_t r, g, b;
  hlstorgb(big - big % 360 - 240, 50, 100, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  hlstorgb(0, small, small, &r, &g, &b);
  EXPECT_EQ(r, 255);  // lightness and saturation beyond 100 count as 100: white
  EXPECT_EQ(g, 255);
}

TEST(Palette, StartContentsAndBackground) {
  initcolors();
  EXPECT_EQ(colourtable[1][0], 255);
  EXPECT_EQ(colourtable[2][0], 255);
  EXPECT_EQ(colourtable[2][1], 0);
  EXPECT_EQ(colourtable[17][0], 80);
  EXPECT_EQ(colourtable[200][0], 192);
  EXPECT_EQ(colourtable[80][0], 25);
  EXPECT_EQ(drawcolour, 1);
  EXPECT_EQ(axiscolourz, 5);
  setbackgroundcolour(1);
  EXPECT_EQ(drawcolour, 0);
  drawcolour = 0;
  setbackgroundcolour(0);
  EXPECT_EQ(drawcolour, 1);
  EXPECT_EQ(setbackgroundcolour(300), 255);
  EXPECT_EQ(setbackgroundcolour(-4), 0);
  EXPECT_EQ(palettergb(2), 0x0000FFu);
}

}  // namespace
