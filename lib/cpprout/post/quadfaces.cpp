#include "cpprout/post/quadfaces.h"

#include <cmath>

#include "cpprout/graphics/stencilplot.h"

namespace {

float length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

void plotquadfaces(const std::vector<QuadFace>& quads, const char* name, int32_t colour, int32_t depthtest) {
  std::vector<float> points(3, 0.0f);  // 1-based
  std::vector<int32_t> faces;
  auto point = [&points](const float* p) {
    points.insert(points.end(), p, p + 3);
    return static_cast<int32_t>(points.size() / 3) - 1;
  };
  for (const QuadFace& q : quads) {
    const float rise0[3] = {q.p[3][0] - q.p[0][0], q.p[3][1] - q.p[0][1], q.p[3][2] - q.p[0][2]};
    const float rise1[3] = {q.p[2][0] - q.p[1][0], q.p[2][1] - q.p[1][1], q.p[2][2] - q.p[1][2]};
    const float turn = rise0[0] * rise1[0] + rise0[1] * rise1[1] + rise0[2] * rise1[2];
    if (turn < 0) {
      // The ends stand on opposite sides of the base: the top side crosses the base where
      // the value is 0, at the share of the base that the first end's height has of both.
      const float a = length(rise0), b = length(rise1);
      const float t = a / (a + b);
      float x[3];
      for (int32_t i = 0; i < 3; ++i) x[i] = q.p[0][i] + t * (q.p[1][i] - q.p[0][i]);
      const int32_t p0 = point(q.p[0]), p1 = point(q.p[1]), p2 = point(q.p[2]), p3 = point(q.p[3]);
      const int32_t cut = point(x);
      faces.insert(faces.end(), {p0, cut, p3, 0, cut, p1, p2, 0});
      continue;
    }
    const int32_t first = point(q.p[0]);
    for (int32_t k = 1; k < 4; ++k) point(q.p[k]);
    for (int32_t k = 0; k < 4; ++k) faces.push_back(first + k);
  }
  std::vector<int32_t> codes(faces.size(), 1);
  FacePlot plot;
  plot.coords = points.data();
  plot.faces = faces.data();
  plot.codes = codes.data();
  plot.count = static_cast<int32_t>(faces.size() / 4);
  plot.colour = colour;
  plot.name = name;
  plot.openlist = 1;
  plot.closelist = 1;
  plot.depthtest = depthtest;
  plotfaces(plot);
}
