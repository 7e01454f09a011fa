// Drawing primitives: marks, numbers, vectors and lines drawn into named display lists
// with the current view, the colour routines and the projection of model points to window
// points. Points are 3 floats each, 1-based (entry 0 unused) unless said otherwise; flag
// arrays select with values > 0, a null flag array selects all.
//
// List mode (mode): > 0 registers and opens the named list (list 9901 first for model
// geometry), 0 draws into the open list, < 0 ends the open list and redraws, 2 (where a
// primitive takes it) draws, then ends and redraws.
#pragma once
#include <cstdint>

// Arguments of the list primitives plotnumbers, plotvectors, plotsegments, plotsquares and
// plotnodepairs; each reads the members its comment names.
struct PrimitivePlot {
  const float* points = nullptr;     // segments of plotsegments: segment k at points[6k]
  const int32_t* nodes = nullptr;    // point pairs of plotnodepairs, 0-based
  const float* vectors = nullptr;    // per point, drawn from it times scale
  float scale = 1;                   // 0 counts as 1
  const int32_t* flags = nullptr;    // null selects all
  int32_t first = 1;                 // items first..last
  int32_t last = 0;
  int32_t count = 0;                 // items 1..count (plotnodepairs: entries of nodes)
  const int32_t* ivalues = nullptr;  // int numbers at the points
  const float* fvalues = nullptr;    // float numbers at the points (with floats)
  const double* dvalues = nullptr;   // the same in double, taken before fvalues when given
  int32_t floats = 0;
  int32_t decimals = 0;              // of float numbers; plotvectors labels only when >= 0
  int32_t nonzero = 0;               // skips points whose int value is 0
  int32_t draw = 1;                  // 0 draws no numbers
  int32_t colour = 0;
  const int32_t* colours = nullptr;  // per item, read with colourperitem (else for all)
  int32_t colourperitem = 0;
  int32_t markercolour = 0;          // markers at segment starts; 0 draws none
  int32_t width = 1;                 // line width
  int32_t dashed = 0;
  float size = 0;                    // half side of a square
  int32_t kind = 2;                  // of plotsquares: 2 or 3 squares, 1 nothing
  const char* name = nullptr;        // display list
  int32_t mode = 0;                  // list mode (see above)
  int32_t suffix = 0;                // plotvectors labels into "m_num1" instead of "m_num"
};

// Drawing colour of a colour index; an index outside 0..255 draws in 1. While the plots go
// to a PostScript page, the colour goes into the page.
void setcolor(int32_t index);
// The window's drawing colour alone, also while the plots go to a PostScript page: for
// what only the window shows (the axis triad), which never reaches the page.
void setwindowcolor(int32_t index);
// Drawing colour of a font slot's text: its own colour through palette entry 255, or the
// drawing colour when it has none.
void setfontcolor(int32_t font);
// Window x, y (GL window coordinates, origin lower left) and depth x 1e6 of the points
// through the matrices of list 9901; out holds 3 ints per point, 1-based. Points clipped
// away, and unflagged ones when useflags is set, keep 0. exact, when given, gets the same
// points unrounded (3 floats per point, 1-based).
void projectpoints(const float* points, const int32_t* flags, int32_t* out, int32_t count,
                   int32_t useflags, float* exact = nullptr);
// Numbers at points 1..count: ivalues, or fvalues with floats set (decimals 0..9). With a
// list name the numbers go into that list (then a redraw); without, into the open list.
// Reads points, flags, count, the value members, draw and name.
void plotnumbers(const PrimitivePlot& args);
// The "%.Nf" format of plotnumbers for the decimals (clamped to 0..9); format holds 5 chars.
void numberformat(int32_t decimals, char* format);
// The text of a float number as plotnumbers draws it (the digits of that format, decimals
// clamped to 0..9) into text (64 chars); its length.
int32_t numbertext(double value, int32_t decimals, char* text);
// Vectors first..last from points (points + vector x scale) as segments of plotsegments;
// labelled with dvalues (or fvalues) at their ends when decimals >= 0. Reads points,
// vectors, scale, flags, first, last, colours, colourperitem, decimals, dvalues, fvalues,
// width, mode and suffix. On a page an arrow is drawn with its label when both its ends lie
// inside the picture, and left out with its label (both counted, psleftout) when not.
void plotvectors(const PrimitivePlot& args);
// Segments first..last into the temporary list (mode <= 1 opens it; 0 and 3 end it and
// redraw). Reads points, flags, first, last, colours, colourperitem, markercolour, width
// and mode.
void plotsegments(const PrimitivePlot& args);
// Squares at points 1..count. Reads name, mode, points, flags, count, colour, width, size
// and kind.
void plotsquares(const PrimitivePlot& args);
void drawsquare(const float* point, float size);
// Opens the temporary list (listname, "m_temp" when empty).
void opentemplist();
void plotpoints(const char* name, int32_t mode, const float* points, const int32_t* flags,
                int32_t count, int32_t colour, float size);
void plotnodesinlist(const char* name, int32_t mode, const float* points, const int32_t* flags,
                     int32_t count, int32_t colour);
void plotnodepolyline(const float* points, const int32_t* nodes, int32_t count, int32_t mode,
                      int32_t colour, int32_t width, const char* name);
// Points 0-based here.
void plotpolyline(const float* points, int32_t count, int32_t mode, int32_t colour,
                  int32_t width, int32_t dashed, const char* name);
// Lines between the point pairs nodes[0], nodes[1], ... (count entries). Reads points,
// nodes, count, mode, colour, width, dashed and name.
void plotnodepairs(const PrimitivePlot& args);
void plotsymbols(const char* name, int32_t mode, const float* points, const int32_t* flags,
                 int32_t count, int32_t font, char character);
// Markers with texts at points 1..count (texts null, or texts[i] null or empty: markers
// only): mode > 0 registers and opens the named list (list 9901 first), 0 draws into the
// open list, < 0 ends it and redraws. Markers and texts take the colour index, then the
// text colour of the font slot (0..2), which wins. A marker is a GL point of size when size
// > 0, else a square of half side |square|; the text stands at the point in the slot's
// bitmap font, which is made when the list is opened (mode > 0) if it is missing. Nothing
// is drawn in PostScript mode.
void plotmarkertexts(const char* name, int32_t mode, const float* points, const char* const* texts,
                     int32_t count, float size, float square, int32_t font, int32_t colour);
// First set-up of the plot parameter block for the structure type (nothing while a
// plotted set exists).
void initplot(int32_t type);
// Line width word of the plot parameter block (at least 1).
float plotlinewidth();
// Opens the named list (registered, shown) with the view list first; endplotlist ends the
// open list and redraws.
void beginplotlist(const char* name);
void endplotlist();
// A filled polygon through count points (3 floats each, 0-based) under a diagonal hatch
// (a 32 x 32 polygon stipple), with outline set also its closed outline, into the open
// list in the colour index. PostScript pictures get the outline only.
void plothatchedpolygon(const float* points, int32_t count, int32_t outline, int32_t colour);
