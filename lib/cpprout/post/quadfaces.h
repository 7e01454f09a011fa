// Quadrilaterals of the result diagrams (section bands, beam bands) drawn as hidden-line
// faces into one display list of their own.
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
