#include "cpprout/graphics/pagegeometry.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "cpprout/framework/numberscan.h"

namespace {

// Lengths beyond this many mm are all alike: far beyond any sheet.
constexpr int64_t kFarLength = 1000000000000000;  // 1e15

// The words of a list as the number scanner splits it: white space and commas between them.
template <typename Each>
void eachword(std::string_view text, Each each) {
  auto separator = [](char c) { return c == ',' || numberspace(c); };
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    const size_t from = i;
    while (i < text.size() && !separator(text[i])) ++i;
    if (i > from && !each(text.substr(from, i - from))) return;
  }
}

// The parts of one side of the sheet: a length split into one, two or three parts with 4 mm
// between neighbours, halves and thirds cut toward zero (from, to of each part, mm).
struct Parts {
  int64_t from[3] = {}, to[3] = {};
};
Parts split(int64_t origin, int64_t length, int32_t parts) {
  Parts p;
  for (int32_t k = 0; k < parts; ++k) {
    p.from[k] = k == 0 ? origin : origin + k * length / parts + 2;
    p.to[k] = k == parts - 1 ? origin + length : origin + (k + 1) * length / parts - 2;
  }
  return p;
}

// Whether every part of a length split so is at least kLeastImage long.
bool fits(int64_t length, int32_t parts) {
  const Parts p = split(0, length, parts);
  for (int32_t k = 0; k < parts; ++k)
    if (p.to[k] - p.from[k] < kLeastImage) return false;
  return true;
}

// The least length whose parts all fit, for the message of a refusal.
int32_t leastlength(int32_t parts) {
  int32_t length = kLeastImage;
  while (!fits(length, parts)) ++length;
  return length;
}

// Columns and rows of the images: one or two columns, one to three rows; the last image
// of an odd count of three or more spans both columns.
int32_t columnsof(int32_t count) { return count >= 3 ? 2 : 1; }
int32_t rowsof(int32_t count) { return count == 1 ? 1 : count <= 4 ? 2 : 3; }

}  // namespace

const PsRect& PageGeometry::image(int32_t number) const {
  return images_[std::clamp(number, 1, count_) - 1];
}

bool typedmillimetres(std::string_view word, int64_t& mm) {
  float value = 0;
  if (scanfloat(word, value) != NumberScan::ok) return false;
  // The scanner has taken the word as [+-] digits [. digits] [e|E [+-] digits]: its digits,
  // where the point stands among them, and the exponent.
  const std::string_view t = trimmednumber(word);
  size_t i = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '+' || t[0] == '-') ++i;
  std::string digits;
  int64_t point = -1;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.')
      point = static_cast<int64_t>(digits.size());
    else
      digits += t[i];
  }
  if (point < 0) point = static_cast<int64_t>(digits.size());
  int64_t exponent = 0;
  if (i < t.size()) {
    ++i;
    const bool down = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    for (; i < t.size(); ++i) exponent = std::min<int64_t>(exponent * 10 + (t[i] - '0'), 100000);
    if (down) exponent = -exponent;
  }
  // Times ten: the whole part is the digits before the place one behind the point.
  const int64_t whole = point + exponent + 1;
  int64_t v = 0;
  for (int64_t k = 0; k < whole; ++k) {
    const int64_t d = k < static_cast<int64_t>(digits.size()) ? digits[static_cast<size_t>(k)] - '0' : 0;
    if (v > kFarLength / 10) {
      v = kFarLength + 1;
      break;
    }
    v = std::min(v * 10 + d, kFarLength + 1);
  }
  mm = negative ? -v : v;
  return true;
}

namespace {

// The lengths of a list of up to N words, in mm, into out (missing ones stay as they are).
// Refused, the fault in check: a word that is no length (wordfault, the word), or more words
// than N (countfault, how many): the list is taken whole or not at all.
template <size_t N>
bool readlengths(std::string_view text, int64_t (&out)[N], PageFault wordfault, PageFault countfault, PageCheck& check) {
  int32_t n = 0;
  eachword(text, [&](std::string_view word) {
    if (n < static_cast<int32_t>(N) && !typedmillimetres(word, out[n])) {
      check.fault = wordfault;
      check.word = std::string(word);
      return false;
    }
    ++n;
    return true;
  });
  if (check.fault == PageFault::none && n > static_cast<int32_t>(N)) {
    check.fault = countfault;
    check.need = n;
  }
  return check.fault == PageFault::none;
}

}  // namespace

PageCheck checkpage(const PageRequest& request) {
  PageCheck check;
  int64_t side[2] = {210, 297};
  if (request.format == 1) {
    side[0] = 297;
    side[1] = 210;
  } else if (request.format == 2) {
    side[0] = side[1] = 0;
    if (!readlengths(request.size, side, PageFault::sizeword, PageFault::sizecount, check)) return check;
    if (side[0] < 1 || side[1] < 1 || side[0] > kLargestSheet || side[1] > kLargestSheet) {
      check.fault = PageFault::size;
      check.word = std::string(request.size);
      return check;
    }
  }
  int64_t margin[4] = {};
  if (!readlengths(request.border, margin, PageFault::borderword, PageFault::bordercount, check)) return check;
  for (int64_t& m : margin) m = std::max<int64_t>(m, kLeastMargin);
  if (request.heading) margin[2] = std::max<int64_t>(margin[2], kLeastHeadingMargin);
  const int32_t count = std::clamp(request.count, 1, 6);
  const int32_t columns = columnsof(count), rows = rowsof(count);
  // What the margins leave, in int64: a margin may be as far as kFarLength + 1.
  const int64_t across = side[0] - margin[0] - margin[1];
  const int64_t up = side[1] - margin[2] - margin[3];
  if (!fits(across, columns)) {
    check.fault = PageFault::across;
    check.sheet = static_cast<int32_t>(side[0]);
    check.room = across;
    check.need = leastlength(columns);
    return check;
  }
  if (!fits(up, rows)) {
    check.fault = PageFault::up;
    check.sheet = static_cast<int32_t>(side[1]);
    check.room = up;
    check.need = leastlength(rows);
    return check;
  }
  // Every value below lies within the sheet (0 .. kLargestSheet).
  PageGeometry g;
  g.width_ = static_cast<int32_t>(side[0]);
  g.height_ = static_cast<int32_t>(side[1]);
  for (int k = 0; k < 4; ++k) g.margins_[k] = static_cast<int32_t>(margin[k]);
  g.count_ = count;
  const Parts x = split(margin[0], across, columns);
  const Parts y = split(margin[3], up, rows);
  // Images from the bottom of the sheet upwards, left before right; the last of an odd
  // count spans the columns.
  for (int32_t k = 0; k < count; ++k) {
    const int32_t row = k / columns, column = k % columns;
    const bool spans = columns == 2 && k == count - 1 && count % 2 == 1;
    PsRect& r = g.images_[k];
    r.x0 = static_cast<int32_t>(spans ? x.from[0] : x.from[column]);
    r.x1 = static_cast<int32_t>(spans ? x.to[columns - 1] : x.to[column]);
    r.y0 = static_cast<int32_t>(y.from[row]);
    r.y1 = static_cast<int32_t>(y.to[row]);
  }
  check.page = g;
  return check;
}

std::string ImagePlacement::scaletext() const {
  char text[48];
  std::snprintf(text, sizeof text, "%" PRId64 ".%06" PRId64, millionths / 1000000, millionths % 1000000);
  return text;
}

ImagePlacement placeimage(const PsRect& image, int32_t width, int32_t height) {
  const int64_t gw = std::max(width, 1), gh = std::max(height, 1);
  // The image as its frame stands on the page, in points.
  const int64_t x0 = pagepoints(image.x0), y0 = pagepoints(image.y0);
  const int64_t w = pagepoints(image.x1) - x0, h = pagepoints(image.y1) - y0;
  ImagePlacement p;
  p.millionths = std::max<int64_t>(std::min(w * 1000000 / gw, h * 1000000 / gh), 1);
  // What the picture leaves of the image, shared out to both sides (cut toward the lower
  // left): the picture lies wholly inside the frame.
  p.x = static_cast<int32_t>(x0 + (w * 1000000 - gw * p.millionths) / 2000000);
  p.y = static_cast<int32_t>(y0 + (h * 1000000 - gh * p.millionths) / 2000000);
  return p;
}
