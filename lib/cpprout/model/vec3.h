// Small vector operations on three floats, shared by the kernels that work on coordinates.
#pragma once
#include <cmath>

inline float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float len3(const float* a) { return std::sqrt(dot3(a, a)); }
// out = a x b (out may not alias a or b).
inline void cross3(const float* a, const float* b, float* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
