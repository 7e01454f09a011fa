// Colour bars of the result plots and the palette: count - 1 colour boxes with labels at
// chosen entries, drawn in a viewport of their own into the display list "m_palette" (or,
// while a PostScript file is open, onto its page).
#pragma once
#include <cstdint>
#include <vector>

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
// endresultlist takes it off, closes the list and redraws.
void beginresultlist(const char* name, int32_t depth);
void endresultlist();
// Light 0 at the light position with colour material, for lit faces (on 0 switches off).
void resultlighting(int32_t on);

// The lines and filled triangles of a result plot, drawn into the open list in large runs:
// the fills pushed a little back (polygon offset), so that the lines on a face show and the
// face covers the lines behind it, as the stencil passes of the hidden-line plots do.
// Lines of kind 1 (isolines) take the isoline width of the face plots.
class ResultBatch {
 public:
  ResultBatch() = default;
  ResultBatch(const ResultBatch&) = delete;
  ResultBatch& operator=(const ResultBatch&) = delete;
  ~ResultBatch() { flush(); }
  void line(const float* a, const float* b, int32_t colour, int32_t kind);
  // normal: 3 floats for a lit triangle, or null.
  void triangle(const float* a, const float* b, const float* c, int32_t colour, const float* normal);
  // Draws what was collected.
  void flush();

 private:
  struct Vertex {
    float p[3];
    int32_t colour;
  };
  std::vector<Vertex> lines_[2];
  std::vector<Vertex> triangles_;
  std::vector<float> normals_;  // 3 per triangle, empty for unlit runs
};
