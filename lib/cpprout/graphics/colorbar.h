// Colour bars of the result plots and the palette: count - 1 colour boxes with labels at
// chosen entries, drawn in a viewport of their own into the display list "m_palette" (or,
// while a PostScript file is open, onto its page). A vertical bar has its labels left of
// the boxes, in a column as wide as the widest label needs: label k stands centred on the
// bound below box k (the class bounds of a legend), or with entry labels on the middle of
// box k (the palette entries).
#pragma once
#include <cstdint>
#include <string>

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
  int32_t entrylabels = 0;  // 1: label k names box k, 0: the bound below box k
};

// The bar's rectangle in window pixels (x, y from the lower left), kept inside a window
// of width x height; a vertical bar's boxes begin at column within it, right of labels of
// labelwidth pixels (at least 40 with labels, the bar then 30 wider).
struct ColorBarBox {
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t column = 0;
};
ColorBarBox colorbarbox(const ColorBar& bar, int32_t width, int32_t height, int32_t labelwidth = 0);

// The text of a label: the value with the decimals (1 to 8, else none), without the sign
// of a value that shows as 0 ("0.00", not "-0.00").
std::string colorbarlabel(float value, int32_t decimals);
// The width in pixels of the widest label shown, in the labels' font (slot 1).
int32_t colorbarlabelwidth(const ColorBar& bar);
// Along a vertical bar of boxes step high: the height label k marks (its bound, or the
// middle of its box), and how far below that its baseline stands so that its digits are
// centred on it (half their height in the labels' font).
int32_t colorbarlabelplace(const ColorBar& bar, int32_t k, int32_t step);
int32_t colorbarlabeldrop();

// Draws the bar; nothing for a count below 2.
void drawcolorbar(const ColorBar& bar);

// Display lists of the result plots: the named list registered and opened with the view
// (list 9901); with depth set the depth test is on (faces then hide what lies behind them).
// endresultlist takes it off, closes the list and redraws. The pictures themselves are
// kept beside the list (resultbatch.h).
void beginresultlist(const char* name, int32_t depth);
void endresultlist();
