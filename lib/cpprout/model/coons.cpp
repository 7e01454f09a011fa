#include "cpprout/model/coons.h"

#include <cstdlib>

namespace {

const float* at(const float* list, int32_t k) { return list + 3 * static_cast<size_t>(k); }
const float* corner(const float* localpoints, const int32_t* nodes, int32_t c) {
  return at(localpoints, std::abs(nodes[c]));
}

}  // namespace

void coonsinterpolate(const CoonsPatch& patch) {
  const float *e1 = patch.e1, *e2 = patch.e2, *e3 = patch.e3, *e4 = patch.e4;
  const float* corners = patch.corners;
  const int32_t* lineindex = patch.lineindex;
  const int32_t count = patch.count;
  float* points = patch.points;
  const float* c1 = corners;
  const float* c2 = corners + 3;
  const float* c3 = corners + 6;
  const float* c4 = corners + 9;
  for (int32_t k = 1; k <= count; ++k) {
    float* p = points + 3 * static_cast<size_t>(k);
    const double u = p[0], v = p[1];
    const float* a = at(e1, lineindex[3 * k]);
    const float* c = at(e3, lineindex[3 * k]);
    const float* b = at(e2, lineindex[3 * k + 1]);
    const float* d = at(e4, lineindex[3 * k + 1]);
    for (int32_t q = 0; q < 3; ++q)
      p[q] = static_cast<float>((1 - v) * a[q] + v * c[q] + (1 - u) * d[q] + u * b[q] -
                                (1 - u) * (1 - v) * c1[q] - u * (1 - v) * c2[q] -
                                u * v * c3[q] - (1 - u) * v * c4[q]);
  }
}

void coonsinterpolatetriangle(const float* e1, const float* e2, const float* e3, float* points,
                              const int32_t* lineindex, int32_t count, const float* corners) {
  const float* c1 = corners;
  const float* c2 = corners + 3;
  for (int32_t k = 1; k <= count; ++k) {
    float* p = points + 3 * static_cast<size_t>(k);
    const double u = p[0], v = p[1];
    const float* a = at(e1, lineindex[3 * k]);
    const float* b = at(e2, lineindex[3 * k + 1]);
    const float* c = at(e3, lineindex[3 * k + 1]);
    for (int32_t q = 0; q < 3; ++q)
      p[q] = static_cast<float>((1 - v) * a[q] + u * b[q] + (1 - u) * c[q] -
                                (1 - u) * (1 - v) * c1[q] - u * (1 - v) * c2[q]);
  }
}

void coonsgrid(const CoonsPatch& patch) {
  const float *e1 = patch.e1, *e2 = patch.e2, *e3 = patch.e3, *e4 = patch.e4;
  const int32_t nu = patch.nu, nv = patch.nv;
  const float* params = patch.params;
  float* out = patch.out;
  if (nu < 1 || nv < 1) return;
  const float* c1 = at(e1, 1);
  const float* c2 = at(e1, nu);
  const float* c3 = at(e3, nu);
  const float* c4 = at(e3, 1);
  size_t o = 3;
  for (int32_t i = 1; i <= nv; ++i) {
    const double v = params[3 * i + 1];
    const float* b = at(e2, i);
    const float* d = at(e4, i);
    for (int32_t j = 1; j <= nu; ++j, o += 3) {
      const double u = params[3 * j];
      const float* a = at(e1, j);
      const float* c = at(e3, j);
      const double w1 = (1 - u) * (1 - v), w2 = u * (1 - v), w3 = u * v, w4 = (1 - u) * v;
      for (int32_t q = 0; q < 3; ++q)
        out[o + q] = static_cast<float>((1 - v) * a[q] + v * c[q] + (1 - u) * d[q] + u * b[q] -
                                        w1 * c1[q] - w2 * c2[q] - w3 * c3[q] - w4 * c4[q]);
    }
  }
}

void linepoints(const float* localpoints, const int32_t* nodes, int32_t count, float* points) {
  const float* p1 = corner(localpoints, nodes, 1);
  const float* p2 = corner(localpoints, nodes, 2);
  for (int32_t k = 1; k <= count; ++k) {
    float* p = points + 3 * static_cast<size_t>(k);
    const double t = p[0];
    for (int32_t q = 0; q < 3; ++q) p[q] = static_cast<float>(p1[q] + t * (p2[q] - p1[q]));
  }
}

// The corners of a map in locals: read once, they stay in registers over the loop over
// the points (which could otherwise, as far as the compiler knows, overwrite them).
template <int32_t N>
struct MapCorners {
  double c[N][3];
  MapCorners(const float* localpoints, const int32_t* nodes) {
    for (int32_t i = 0; i < N; ++i) {
      const float* p = corner(localpoints, nodes, i + 1);
      for (int32_t q = 0; q < 3; ++q) c[i][q] = p[q];
    }
  }
};

void bilinearpoints(const float* localpoints, const int32_t* nodes, int32_t count,
                    float* points) {
  const MapCorners<4> m(localpoints, nodes);
  const auto& [p1, p2, p3, p4] = m.c;
  for (int32_t k = 1; k <= count; ++k) {
    float* p = points + 3 * static_cast<size_t>(k);
    const double u = p[0], v = p[1];
    const double w1 = (1 - u) * (1 - v), w2 = u * (1 - v), w3 = u * v, w4 = v * (1 - u);
    for (int32_t q = 0; q < 3; ++q)
      p[q] = static_cast<float>(w1 * p1[q] + w2 * p2[q] + w3 * p3[q] + w4 * p4[q]);
  }
}

void triangleparampoints(const float* localpoints, const int32_t* nodes, int32_t count,
                         float* points) {
  const float* p1 = corner(localpoints, nodes, 1);
  const float* p2 = corner(localpoints, nodes, 2);
  const float* p3 = corner(localpoints, nodes, 3);
  for (int32_t k = 1; k <= count; ++k) {
    float* p = points + 3 * static_cast<size_t>(k);
    const double u = p[0], v = p[1];
    const double w1 = (1 - u) * (1 - v), w2 = u * (1 - v);
    for (int32_t q = 0; q < 3; ++q)
      p[q] = static_cast<float>(w1 * p1[q] + w2 * p2[q] + v * p3[q]);
  }
}

void trilinearpoints(const float* localpoints, const int32_t* nodes, float* points,
                     int32_t count) {
  const MapCorners<8> m(localpoints, nodes);
  const auto& c = m.c;
  for (int32_t k = 1; k <= count; ++k) {
    float* p = points + 3 * static_cast<size_t>(k);
    const double u = p[0], v = p[1], w = p[2];
    const double b1 = (1 - u) * (1 - w), b2 = u * (1 - w), b6 = u * w, b5 = (1 - u) * w;
    for (int32_t q = 0; q < 3; ++q)
      p[q] = static_cast<float>((1 - v) * (b1 * c[0][q] + b2 * c[1][q] + b6 * c[5][q] +
                                           b5 * c[4][q]) +
                                v * (b1 * c[3][q] + b2 * c[2][q] + b6 * c[6][q] +
                                     b5 * c[7][q]));
  }
}

void quadratictrianglepoints(float* points, int32_t count, const float* q) {
  for (int32_t k = 1; k <= count; ++k) {
    float* p = points + 3 * static_cast<size_t>(k);
    const double s = double(p[0]) * (1.0 - p[1]), t = p[1], r = 1.0 - s - t;
    const double w[6] = {r * (2 * r - 1), s * (2 * s - 1), t * (2 * t - 1),
                         4 * r * s,       4 * s * t,       4 * r * t};
    for (int32_t c = 0; c < 3; ++c) {
      double x = 0;
      for (int32_t i = 0; i < 6; ++i) x += w[i] * q[3 * i + c];
      p[c] = static_cast<float>(x);
    }
  }
}
