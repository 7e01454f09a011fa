#include "cpprout/loads/nodeloadglobal.h"

#include <algorithm>
#include <cmath>

#include "cpprout/model/coorsys.h"

int32_t nodeloadtoglobal(int32_t system, const float* position, float* components) {
  if (system == 0) return 1;
  // Two 1-based points: the node and the tip of the load.
  float p[9] = {0, 0, 0, position[0], position[1], position[2],
                position[0], position[1], position[2]};
  if (!convertcoords(system, 0, p, 2)) return 0;
  for (int d = 0; d < 3; ++d) p[6 + d] = p[3 + d] + components[d];
  if (!convertcoords(system, 1, p, 2)) return 0;
  float largest = 0.0f;
  for (int d = 0; d < 3; ++d) {
    components[d] = p[6 + d] - p[3 + d];
    largest = std::max(largest, std::fabs(components[d]));
  }
  for (int d = 0; d < 3; ++d)
    if (std::fabs(components[d]) < largest / 10000.0f) components[d] = 0.0f;
  return 1;
}
