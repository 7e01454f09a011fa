#include "cpprout/subdivision/faceshape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/editing/services.h"
#include "cpprout/model/geometry.h"
#include "cpprout/subdivision/facemesh.h"
#include "cpprout/subdivision/mapsubdiv2d.h"


void check_face_shape(const float* localpoints, const int32_t* nodelist, int32_t macrotype,
                      MappedMesh& mesh, int32_t elemcount, int32_t nodecount) {
  if (!localpoints || !nodelist || elemcount <= 0 || nodecount <= 0) return;
  int32_t family = macrotype / 10 * 10;
  if (family == 80) family = 40;
  if (family == 60) family = 30;
  const int32_t nc = family == 30 ? 3 : 4;
  std::vector<float> c(3 * (static_cast<size_t>(nc) + 1), 0.0f);
  for (int32_t k = 1; k <= nc; ++k) {
    const int32_t slot = std::abs(nodelist[k]);
    if (slot < 1) return;
    std::copy(localpoints + 3 * static_cast<size_t>(slot),
              localpoints + 3 * static_cast<size_t>(slot) + 3, c.begin() + 3 * k);
  }
  if (nc == 4) {
    float n1[3], n2[3];
    if (trianglenormal(c.data(), n1, 1, 2, 4, 1) != 1.0f) return;
    if (trianglenormal(c.data(), n2, 2, 3, 4, 1) != 1.0f) return;
    if (vectorsine(n1, n2) > 0.5f || vectordot(n1, n2) < 0.0f)
      if (quadtoplane(c.data(), 4, 1, 2, 3, 4) != 0) return;
  } else {
    float n1[3];
    if (trianglenormal(c.data(), n1, 1, 2, 3, 1) != 1.0f) return;
  }
  float normal[3];
  if (pointstoplane(c.data(), nc, 1, 2, nc, normal) != 0) return;
  std::vector<float> xyz(3 * (static_cast<size_t>(nodecount) + 1), 0.0f);
  for (int32_t k = 1; k <= nodecount; ++k) {
    const double u = mesh.point(k)[0], v = mesh.point(k)[1];
    double x, y;
    if (nc == 4) {
      x = (1 - v) * u * c[3 * 2] + u * v * c[3 * 3] + v * (1 - u) * c[3 * 4];
      y = u * v * c[3 * 3 + 1] + v * (1 - u) * c[3 * 4 + 1];
    } else {
      x = u * c[3 * 2] + v * c[3 * 3] - c[3 * 2] * u * v;
      y = v * c[3 * 3 + 1];
    }
    xyz[3 * k] = static_cast<float>(x);
    xyz[3 * k + 1] = static_cast<float>(y);
  }
  constexpr int32_t kWidth = 8;
  std::vector<int32_t> rows((static_cast<size_t>(elemcount) + 1) * kWidth, 0);
  for (int32_t e = 1; e <= elemcount; ++e) {
    const int32_t* r = mesh.row(e);
    int32_t* w = rows.data() + static_cast<size_t>(e) * kWidth;
    w[1] = r[0];
    for (int32_t q = 0; q < 4 && q + 1 < mesh.rowwidth; ++q) w[4 + q] = r[1 + q];
  }
  std::vector<int32_t> marks(static_cast<size_t>(nodecount) + 1, 0);
  // The face is smoothed in its parameter plane (z = 0): it is always plane.
  undistort({.rows = rows.data(), .rowwidth = kWidth, .elemcount = elemcount, .coords = xyz.data(),
             .nodecount = nodecount, .anglelimit = 30.0f, .lengthfactor = 0.2f, .nodemarks = marks.data(),
             .evenifnotplane = true});
  if (planetofaceparams(c.data(), nc == 3 ? 30 : 40, xyz.data(), nodecount) != 0) return;
  // Boundary nodes do not move in the smoothing: they keep their exact edge parameters
  // rather than take the round trip through the plane.
  for (int32_t k = 1; k <= nodecount; ++k) {
    if (marks[k] != 2) continue;
    mesh.point(k)[0] = xyz[3 * k];
    mesh.point(k)[1] = xyz[3 * k + 1];
  }
}
