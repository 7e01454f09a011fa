#include "cpprout/post/quadfaces.h"

#include "cpprout/graphics/stencilplot.h"

void plotquadfaces(const std::vector<QuadFace>& quads, const char* name, int32_t colour, int32_t depthtest) {
  std::vector<float> points(3, 0.0f);  // 1-based
  std::vector<int32_t> faces, codes(4 * quads.size(), 1);
  for (const QuadFace& q : quads) {
    const int32_t first = static_cast<int32_t>(points.size() / 3);
    for (const auto& p : q.p) points.insert(points.end(), p, p + 3);
    for (int32_t k = 0; k < 4; ++k) faces.push_back(first + k);
  }
  FacePlot plot;
  plot.coords = points.data();
  plot.faces = faces.data();
  plot.codes = codes.data();
  plot.count = static_cast<int32_t>(quads.size());
  plot.colour = colour;
  plot.name = name;
  plot.openlist = 1;
  plot.closelist = 1;
  plot.depthtest = depthtest;
  plotfaces(plot);
}
