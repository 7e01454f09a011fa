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

// Drawing colour of a colour index; an index outside 0..255 draws in 1.
void setcolor(int32_t index);
// Drawing colour of a font slot's text: its own colour through palette entry 255, or the
// drawing colour when it has none.
void setfontcolor(int32_t font);
// Window x, y (GL window coordinates, origin lower left) and depth x 1e6 of the points
// through the matrices of list 9901; out holds 3 ints per point, 1-based. Points clipped
// away, and unflagged ones when useflags is set, keep 0.
void projectpoints(const float* points, const int32_t* flags, int32_t* out, int32_t count,
                   int32_t useflags);
// Numbers at points: int values, or float values with floats set (decimals 0..9). With a
// list name the numbers go into that list (then a redraw); without, into the open list.
void plotnumbers(const float* points, const int32_t* ivalues, const float* fvalues,
                 const int32_t* flags, int32_t count, int32_t draw, const char* name,
                 int32_t floats, int32_t decimals, int32_t nonzero);
// The "%.Nf" format of plotnumbers for the decimals (clamped to 0..9); format holds 5 chars.
void numberformat(int32_t decimals, char* format);
// Vectors from points (points + vector x scale) as segments of plotsegments; labelled with
// values when decimals >= 0.
void plotvectors(const float* points, const float* vectors, float scale, const int32_t* flags,
                 int32_t first, int32_t last, const int32_t* colours, int32_t colourperpoint,
                 int32_t decimals, const float* values, int32_t width, int32_t mode,
                 int32_t suffix);
// Segments first..last (segment k: points at segments[6k] and segments[6k + 3]) into the
// temporary list (mode <= 1 opens it; 0 and 3 end it and redraw).
void plotsegments(const float* segments, const int32_t* flags, int32_t first, int32_t last,
                  const int32_t* colours, int32_t markercolour, int32_t persegment,
                  int32_t width, int32_t mode);
void plotsquares(const char* name, int32_t mode, const float* points, const int32_t* flags,
                 int32_t count, int32_t colour, int32_t width, float size, int32_t kind);
void drawsquare(const float* point, float size);
// Opens the temporary list (listname, "m_temp" when empty).
void opentemplist();
void plotpoints(const char* name, int32_t mode, const float* points, const int32_t* flags,
                int32_t count, int32_t colour, float size);
void plotnodesnamed(const char* name, const float* points, int32_t count, int32_t colour);
void plotnodesinlist(const char* name, int32_t mode, const float* points, const int32_t* flags,
                     int32_t count, int32_t colour);
void plotnodepolyline(const float* points, const int32_t* nodes, int32_t count, int32_t mode,
                      int32_t colour, int32_t width, const char* name);
// Points 0-based here.
void plotpolyline(const float* points, int32_t count, int32_t mode, int32_t colour,
                  int32_t width, int32_t dashed, const char* name);
void plotnodepairs(const float* points, const int32_t* nodes, int32_t count, int32_t mode,
                   int32_t colour, int32_t width, int32_t dashed, const char* name);
void plotsymbols(const char* name, int32_t mode, const float* points, const int32_t* flags,
                 int32_t count, int32_t font, char character);
// First set-up of the plot parameter block for the structure type (nothing while a
// plotted set exists).
void initplot(int32_t type);
// Line width word of the plot parameter block (at least 1).
float plotlinewidth();
