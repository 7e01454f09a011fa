// Bitmap fonts for text in the graphics window: the glyphs of character codes 0..127 of
// a font are rasterised (without antialiasing) into 128 GL display lists from a list
// base on, one per code. Each list draws its glyph at the raster position (glyph origin
// on the baseline) and advances the raster position by the glyph's width, so a string is
// drawn with glListBase(base) and glCallLists over its bytes. Needs the application
// object (for the fonts) and a current GL context.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Number of display lists of one bitmap font: one per character code 0..127.
inline constexpr int bitmapfontlistcount = 128;
// Character heights are bounded: each glyph is drawn on a canvas of about three times the
// height, and a height from a file or a typed value must not ask for gigabytes.
inline constexpr int maxfontpixelheight = 512;

struct FontSpec {
  std::string facename = "Times New Roman";  // resolved through the system font matching
  int pixelheight = 13;                      // character height (em size) in pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
};

struct FontMetrics {
  int ascent = 0;        // pixels above the baseline
  int descent = 0;       // pixels below the baseline
  int height = 0;        // ascent + descent
  int averagewidth = 0;  // average character width
};

// Compiles the 128 lists listbase .. listbase + 127 (replacing lists of those numbers).
// The control codes (0..31, 127) compile as lists that draw nothing and do not move. Returns false (error text in `error`) when there is no GL context or no
// application object; `metrics` (may be null) receives the font's metrics.
bool buildbitmapfont(const FontSpec& font, std::uint32_t listbase, FontMetrics* metrics,
                     std::string* error = nullptr);

// Metrics of a font without building lists.
FontMetrics fontmetrics(const FontSpec& font);

// Width in pixels by which the lists of this font move the raster position for `text`
// (the sum of the character advances; codes 128..255 count as '?', as they are drawn).
int textextent(const FontSpec& font, const std::string& text);

// Draws `text` at the current raster position with the lists from `listbase` on. Codes
// above 127 have no list of their own (the numbers above the 128 lists may belong to
// another font) and are drawn as '?'.
void drawbitmaptext(std::uint32_t listbase, const std::string& text);

// Deletes the 128 lists of a font.
void freebitmapfont(std::uint32_t listbase);

// Family name the system font matching gives for a face name ("Times New Roman" ->
// "Liberation Serif" where the metric-compatible fonts are installed).
std::string resolvedfontfamily(const FontSpec& font);

}  // namespace platform
