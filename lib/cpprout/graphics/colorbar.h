// Colour bars of the result plots and the palette: count - 1 colour boxes with labels at
// chosen entries, drawn in a viewport of their own into the display list "m_palette" (or,
// while a PostScript file is open, onto its page).
#pragma once
#include <cstdint>

struct ColorBar {
  int32_t x = 0;          // position and size in percent of the graphics window
  int32_t y = 0;
  int32_t size = 0;       // height (vertical) or width (horizontal)
  const int32_t* colours = nullptr;     // count entries, box k in colours[k]
  const float* values = nullptr;        // count labels
  const int32_t* labelflags = nullptr;  // count entries: label k shown when set
  int32_t count = 0;
  int32_t decimals = 0;   // of the labels, 1 to 8 (else none)
  int32_t labels = 1;     // 0 draws boxes only
  int32_t horizontal = 0;
};

// The bar's rectangle in window pixels (x, y from the lower left), kept inside a window
// of width x height.
struct ColorBarBox {
  int32_t x = 0, y = 0, width = 0, height = 0;
};
ColorBarBox colorbarbox(const ColorBar& bar, int32_t width, int32_t height);

// Draws the bar; nothing for a count below 2.
void drawcolorbar(const ColorBar& bar);

// Display lists of the result plots: the named list registered and opened with the view
// (list 9901); with depth set the depth test is on (faces then hide what lies behind them).
// endresultlist takes it off, closes the list and redraws. The pictures themselves are
// kept beside the list (resultbatch.h).
void beginresultlist(const char* name, int32_t depth);
void endresultlist();
