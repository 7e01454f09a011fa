#include "cpprout/graphics/meshcolours.h"

#include <cstdlib>

#include "cpprout/graphics/state.h"

namespace {
// Darker than this on the paper, a face hides its black sides.
constexpr double kDarkPaper = 0.25;
}  // namespace

std::array<uint8_t, 3> screensides(int32_t fill) {
  auto entry = [](int32_t index) {
    if (index < 0 || index > 255) index = 1;
    return std::array<uint8_t, 3>{colourtable[index][0], colourtable[index][1], colourtable[index][2]};
  };
  const std::array<uint8_t, 3> sides = entry(drawcolour);
  const std::array<uint8_t, 3> face = entry(fill);
  if (sides != face) return sides;
  const int32_t light = 299 * face[0] + 587 * face[1] + 114 * face[2];
  return light >= 127500 ? std::array<uint8_t, 3>{0, 0, 0} : std::array<uint8_t, 3>{255, 255, 255};
}

double paperlevel(double level) {
  // The screen's light-on-dark picture is dark-on-light on paper: with the black background
  // every grey is turned round; with any other background the paper is white all the same,
  // so white ink (frames, outlines, texts without a colour of their own) is drawn black.
  if (backgroundcolour == 0) return 1.0 - level;
  return level >= 0.995 ? 0.0 : level;
}

double papergrey(int32_t colour) {
  if (colour < 0 || colour > 255) colour = 1;
  const int32_t r = colourtable[colour][0], g = colourtable[colour][1], b = colourtable[colour][2];
  // As the page writes colours (psrgb): black and nearly grey entries as a grey level.
  if (!(r + g + b == 0 || (std::abs(r - b) < 3 && std::abs(r - g) < 3))) return -1.0;
  return paperlevel(static_cast<float>(r + g + b) / 765.0f);
}

bool paperwhitefill(int32_t fill) {
  const double grey = papergrey(fill);
  return grey >= 0.0 && grey < kDarkPaper;
}
