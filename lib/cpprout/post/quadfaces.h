// Quadrilaterals of the result diagrams (section bands, beam bands) drawn as hidden-line
// faces into one display list of their own. A band P0, P1, P2, P3 stands on its base P0-P1
// with P3 over P0 and P2 over P1; where its two ends stand on opposite sides of the base
// (the value changes sign along it) it crosses itself, and is drawn as the two triangles
// that meet where the top side crosses the base: on the screen and on the page alike.
#pragma once
#include <cstdint>
#include <vector>

// Four corners in drawing order.
struct QuadFace {
  float p[4][3] = {};
};

// The faces into the list name (registered and shown), filled in the colour index and
// outlined in the drawing colour, with the depth test on when asked.
void plotquadfaces(const std::vector<QuadFace>& quads, const char* name, int32_t colour, int32_t depthtest);
