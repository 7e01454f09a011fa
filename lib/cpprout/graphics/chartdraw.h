// Two-dimensional charts drawn into the open display list: a frame maps a box of chart
// coordinates onto a viewport of the window, and the lines and texts inside it are given in
// chart coordinates. For the drawing code of higher folders, which stays free of GL.
#pragma once
#include <cstdint>

// A box of the chart (x0..x1, y0..y1) and the viewport it fills (window pixels, origin
// lower left).
struct ChartFrame {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  int32_t vx = 0, vy = 0, vw = 1, vh = 1;
};

// Keeps the projection and model-view matrices and maps the frame's box onto its viewport.
void chartframebegin(const ChartFrame& frame);
// Gives the matrices back and sets the viewport of a window of w x h pixels (inside its
// border of 2 pixels).
void chartframeend(int32_t w, int32_t h);
void chartlinewidth(int32_t width);
// A line in the colour of a colour index; stipple 0 draws it solid, else with that pattern.
void chartline(float xa, float ya, float xb, float yb, int32_t colour, uint16_t stipple);
// A text in font 0 starting at the point.
void charttext(float x, float y, const char* text, int32_t colour);
