// The sheet of a PostScript page: its size, margins and image rectangles as the page set-up
// lays them out, and where the window's picture stands in an image. A sheet is made only by
// checkpage, which refuses what leaves no room: every image rectangle of a PageGeometry lies
// inside its sheet, at least kLeastImage wide and high, and every value of it is a whole
// millimetre of a sheet no larger than kLargestSheet, so that the page's points (72 to the
// inch) of any of them are exact and far inside the integers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct PsRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // mm, origin at the sheet's lower left corner
};

// The largest side of a sheet, mm (200 inches: 14400 points).
inline constexpr int32_t kLargestSheet = 5080;
// The least width and height of an image rectangle, mm.
inline constexpr int32_t kLeastImage = 1;
// The least margin, mm (a typed margin up to 0.3 cm counts as 0.3 cm), and the least top
// margin under the project title and the date.
inline constexpr int32_t kLeastMargin = 3;
inline constexpr int32_t kLeastHeadingMargin = 7;

// What the page set-up asks for, as the dialog's fields and the journal line hold it.
struct PageRequest {
  int32_t format = 0;       // 0 A4 upright, 1 A4 landscape, 2 width and height from size
  std::string_view size;    // width and height in cm (format 2 only)
  std::string_view border;  // margins in cm: left, right, top, bottom (missing ones are 0)
  int32_t count = 1;        // images on the sheet, taken as 1 to 6
  bool heading = false;     // the project title or the date stands above the images
};

// Why a page set-up is refused.
enum class PageFault {
  none,
  sizeword,    // a word of the page size is no real (word)
  size,        // the free sheet is below 1 mm or beyond kLargestSheet wide or high
  borderword,  // a word of the border is no real (word)
  sizecount,   // the page size holds more than two lengths (need: how many it holds)
  bordercount, // the border holds more than four lengths (need: how many it holds)
  across,      // the left and right margins leave less than the images need across
  up,          // the top and bottom margins leave less than the images need up
};

struct PageCheck;

// A sheet laid out: made only by checkpage.
class PageGeometry {
 public:
  int32_t width() const { return width_; }    // mm
  int32_t height() const { return height_; }  // mm
  // 0 left, 1 right, 2 top, 3 bottom, mm, as taken (least margins applied).
  int32_t margin(int32_t side) const { return margins_[side & 3]; }
  int32_t count() const { return count_; }
  // The rectangle of an image, 1..count; a number outside takes the nearest image.
  const PsRect& image(int32_t number) const;

 private:
  PageGeometry() = default;
  friend PageCheck checkpage(const PageRequest& request);
  int32_t width_ = 0, height_ = 0;
  int32_t margins_[4] = {};
  int32_t count_ = 1;
  PsRect images_[6];
};

struct PageCheck {
  std::optional<PageGeometry> page;  // the sheet, or nothing when the request is refused
  PageFault fault = PageFault::none;
  std::string word;   // sizeword, borderword: the word at fault; size: the page-size text
  int32_t sheet = 0;  // across, up: the sheet's width or height, mm
  int64_t room = 0;   // across, up: what the margins leave of it, mm (0 or less: nothing)
  int32_t need = 0;   // across, up: the least room the images need, mm; sizecount, bordercount: the words held
};

// Lays out the sheet of a request: margins up to 0.3 cm count as 0.3 cm, the top margin is at
// least 0.7 cm under a heading, and the count is taken as 1 to 6. Refused (no page, the fault
// and what it concerns) when a word is no real, when the free sheet is below 1 mm or beyond
// kLargestSheet a side, or when the margins leave an image less than kLeastImage across or up.
PageCheck checkpage(const PageRequest& request);

// The whole millimetres of a length typed in cm: the decimal as written, times ten, cut toward
// zero, exactly ("0.7" is 7 mm, whatever the binary nearest to 0.7); a length beyond 1e15 mm
// reads as +-(1e15 + 1). False when the word is no real (numberscan.h: its form, finite, within
// the range of a float).
bool typedmillimetres(std::string_view word, int64_t& mm);

// The page points of a length in mm (72 to the inch), cut toward zero: mm x 360 / 127, exactly.
inline int32_t pagepoints(int32_t mm) { return static_cast<int32_t>(int64_t{mm} * 360 / 127); }

// Where the window's picture (width x height pixels) stands in an image: scaled uniformly
// as large as the image's frame on the page takes it, and centred in the frame. The scale is a
// whole number of millionths of a point per pixel, cut so that the picture never outgrows the
// frame, and at least one; the page writes it as it is, so that the picture on the page lies
// wholly inside its frame, as computed here.
struct ImagePlacement {
  int32_t x = 0, y = 0;   // page points of the picture's lower left corner
  int64_t millionths = 0; // the scale, in millionths of a point per pixel
  double scale() const { return static_cast<double>(millionths) / 1e6; }
  // The scale as the page writes it: "0.637500".
  std::string scaletext() const;
};
ImagePlacement placeimage(const PsRect& image, int32_t width, int32_t height);
