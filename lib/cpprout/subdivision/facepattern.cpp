#include "cpprout/subdivision/facepattern.h"

#include <algorithm>

#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/quadpatterns.h"
#include "cpprout/subdivision/tripatterns.h"

void facepattern(int32_t kind, int32_t first, int32_t second, int32_t third, int32_t fourth,
                 FacePattern& out, int32_t& patterncode) {
  out.clear();
  first = std::max(first, 0);
  second = std::max(second, 0);
  third = std::max(third, 0);
  fourth = std::max(fourth, 0);
  if (kind < 40) {
    tripattern(first, second, third, out, patterncode);
    return;
  }
  if (largecountgap(first, second, third, fourth, 40) != 0)
    quadbandpattern(first, second, third, fourth, out);
  else
    quadpattern(first, second, third, fourth, out);
}

void patterntorows(const FacePattern& pattern, MappedMesh& out) {
  const int32_t n = pattern.nodecount(), ne = pattern.elemcount();
  out.growto(n, ne);
  for (int32_t e = 1; e <= ne; ++e) {
    int32_t* r = out.row(e);
    std::fill(r, r + out.rowwidth, 0);
    const auto& q = pattern.elems[e];
    r[0] = q[3] != 0 ? 40 : 30;
    for (int32_t k = 0; k < 4 && k + 1 < out.rowwidth; ++k) r[k + 1] = q[k];
  }
  for (int32_t k = 1; k <= n; ++k) {
    float* p = out.point(k);
    p[0] = pattern.u(k);
    p[1] = pattern.v(k);
    p[2] = 0.0f;
  }
}

void collapsetriangle(FacePattern& p) {
  for (int32_t k = 1; k <= p.nodecount(); ++k) {
    const float y = p.v(k);
    if (y < 0.999f) p.u(k) = p.u(k) / (1.0f - y);
  }
}
