#include "cpprout/model/edgelength.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/model/splines.h"

namespace {

double distance(const float* a, const float* b) {
  const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], dz = double(b[2]) - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void edgelength(const float* coords, const int32_t* nodes, int32_t count, float& length) {
  length = 0;
  if (count < 2) return;
  auto at = [coords](int32_t n) { return coords + 3 * static_cast<size_t>(std::abs(n)); };
  if (count == 2) {
    length = static_cast<float>(distance(at(nodes[0]), at(nodes[1])));
    return;
  }
  if (count == 3) {
    // A third node 0 is no node: the straight edge.
    ArcGeometry arc;
    if (nodes[2] != 0 && arcthrough(at(nodes[0]), at(nodes[1]), at(nodes[2]), arc)) {
      length = static_cast<float>(double(arc.radius) * std::fabs(double(arc.angle)));
      return;
    }
    length = static_cast<float>(distance(at(nodes[0]), at(nodes[1])));
    return;
  }
  double sum = 0;
  for (int32_t q = 1; q < count; ++q) sum += distance(at(nodes[q - 1]), at(nodes[q]));
  length = static_cast<float>(sum);
}
