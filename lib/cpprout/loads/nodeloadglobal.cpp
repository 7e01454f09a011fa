#include "cpprout/loads/nodeloadglobal.h"

#include <algorithm>
#include <cmath>

#include "cpprout/loads/loadvector.h"

int32_t nodeloadtoglobal(int32_t system, const float* position, float* components) {
  float largest = 0.0f;
  for (int d = 0; d < 3; ++d) largest = std::max(largest, std::fabs(components[d]));
  float v[3] = {components[0], components[1], components[2]};
  int32_t error = 0;
  transformloadvector(position, v, system, 0, error);
  if (error != 0) return 0;
  for (int d = 0; d < 3; ++d) components[d] = std::fabs(v[d]) < largest / 10000.0f ? 0.0f : v[d];
  return 1;
}
