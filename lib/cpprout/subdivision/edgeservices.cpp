#include "cpprout/subdivision/edgeservices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/model/elemtypes.h"

namespace {

double distance(const float* a, const float* b) {
  const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], dz = double(b[2]) - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Arc from a to b through m: its length, or a negative value when the points span no
// circle (collinear or coincident).
double arclength(const float* a, const float* b, const float* m) {
  double u[3], v[3];
  for (int q = 0; q < 3; ++q) {
    u[q] = double(m[q]) - a[q];
    v[q] = double(b[q]) - a[q];
  }
  const double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double uv = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  const double den = 2 * (uu * vv - uv * uv);
  if (!(den > 1e-20 * uu * vv) || uu == 0 || vv == 0) return -1;
  // Centre c = a + s u + t v with |c - a| = |c - m| = |c - b|.
  const double s = vv * (uu - uv) / den;
  const double t = uu * (vv - uv) / den;
  double ca[3], cm[3], cb[3];
  for (int q = 0; q < 3; ++q) {
    const double c = s * u[q] + t * v[q];
    ca[q] = -c;
    cm[q] = u[q] - c;
    cb[q] = v[q] - c;
  }
  const double r = std::sqrt(ca[0] * ca[0] + ca[1] * ca[1] + ca[2] * ca[2]);
  if (!(r > 0)) return -1;
  auto angle = [](const double* p, const double* q) {
    const double cx = p[1] * q[2] - p[2] * q[1], cy = p[2] * q[0] - p[0] * q[2],
                 cz = p[0] * q[1] - p[1] * q[0];
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz),
                      p[0] * q[0] + p[1] * q[1] + p[2] * q[2]);
  };
  return r * (angle(ca, cm) + angle(cm, cb));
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
    const double arc = arclength(at(nodes[0]), at(nodes[1]), at(nodes[2]));
    length = static_cast<float>(arc > 0 ? arc : distance(at(nodes[0]), at(nodes[1])));
    return;
  }
  double sum = 0;
  for (int32_t q = 1; q < count; ++q) sum += distance(at(nodes[q - 1]), at(nodes[q]));
  length = static_cast<float>(sum);
}
