#include "cpprout/intersection/kvlview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cpprout/intersection/state.h"

float dotproduct(const float* a, const float* b, int32_t n) {
  float s = 0;
  for (int32_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

void matrixvector(float* result, const float* m, const float* v, int32_t n) {
  for (int32_t i = 0; i < n; ++i) result[i] = dotproduct(m + i * n, v, n);
}

void vectordifference(float* result, const float* a, const float* b, int32_t n) {
  for (int32_t i = 0; i < n; ++i) result[i] = a[i] - b[i];
}

void pointbox(float* box, const float* points, int32_t count, const int32_t* flags,
              int32_t useflags, int32_t withdepth) {
  bool first = true;
  for (int32_t i = 1; i <= count; ++i) {
    if (useflags && flags[i] <= 0) continue;
    const float* p = points + 3 * static_cast<size_t>(i);
    if (first) {
      box[0] = box[1] = p[0];
      box[2] = box[3] = p[1];
      box[4] = box[5] = p[2];
      first = false;
      continue;
    }
    box[0] = std::min(box[0], p[0]);
    box[1] = std::max(box[1], p[0]);
    box[2] = std::min(box[2], p[1]);
    box[3] = std::max(box[3], p[1]);
    if (withdepth) {
      box[4] = std::min(box[4], p[2]);
      box[5] = std::max(box[5], p[2]);
    }
  }
}

void rotatepoints(float* out, const float* in, const float* matrix, const float* centre,
                  int32_t count) {
  for (int32_t i = 1; i <= count; ++i) {
    float d[3];
    vectordifference(d, in + 3 * static_cast<size_t>(i), centre, 3);
    matrixvector(out + 3 * static_cast<size_t>(i), matrix, d, 3);
  }
}

void viewmatrix(const float* e, float* m, int32_t verticalz) {
  (void)verticalz;
  const float r = std::sqrt(e[0] * e[0] + e[1] * e[1]);
  const float R = std::sqrt(r * r + e[2] * e[2]);
  if (r < 1.0f) {
    const float s = e[2] >= 0 ? 1.0f : -1.0f;
    const float id[9] = {s, 0, 0, 0, 1, 0, 0, 0, s};
    std::copy(id, id + 9, m);
    return;
  }
  m[0] = -e[1] / r;
  m[1] = -e[2] * e[0] / (r * R);
  m[2] = e[0] / R;
  m[3] = e[0] / r;
  m[4] = -e[2] * e[1] / (r * R);
  m[5] = e[1] / R;
  m[6] = 0;
  m[7] = r / R;
  m[8] = e[2] / R;
}

int32_t perspectivedivide(float* points, int32_t count, float D) {
  float a = 0;
  for (int32_t i = 1; i <= count; ++i) a = std::max(a, points[3 * static_cast<size_t>(i) + 2]);
  if (D < 1.1f * a) return 1;
  for (int32_t i = 1; i <= count; ++i) {
    float* p = points + 3 * static_cast<size_t>(i);
    const float d = D - p[2];
    p[0] /= d;
    p[1] /= d;
    p[2] /= d;
  }
  return 0;
}

void toviewcoordinates(float* points, int32_t count, const float* m, const float* centre,
                       int32_t& perspective, float D) {
  float off = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (r != c) off += std::fabs(m[3 * r + c]);
  const float trace = m[0] + m[4] + m[8];
  if (off < 0.001f && std::fabs(trace - 3) < 0.001f) {
    for (int32_t i = 1; i <= count; ++i)
      for (int k = 0; k < 3; ++k) points[3 * static_cast<size_t>(i) + k] -= centre[k];
  } else {
    float t[9];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) t[3 * r + c] = m[3 * c + r];
    rotatepoints(points, points, t, centre, count);
  }
  if (perspective >= 1 && perspectivedivide(points, count, D) != 0) perspective = 0;
}

void viewtransform(const float* in, float* out, int32_t count) {
  const ViewBlock& v = kvlviewblock;
  const bool identity = std::fabs(v.matrix[0] - 1) < 0.0001f && std::fabs(v.matrix[4] - 1) < 0.0001f &&
                        std::fabs(v.matrix[8] - 1) < 0.0001f;
  for (int32_t i = 1; i <= count; ++i) {
    const float* p = in + 3 * static_cast<size_t>(i);
    float t[3];
    for (int k = 0; k < 3; ++k) t[k] = (p[k] - v.shift[k]) * v.scale;
    if (v.perspective == 1) {
      const float q = t[2] * v.eyedistance / (t[2] + 1);
      t[0] = (v.eyedistance - q) * t[0];
      t[1] = (v.eyedistance - q) * t[1];
      t[2] = q;
    }
    float w[3];
    if (identity)
      std::copy(t, t + 3, w);
    else
      matrixvector(w, v.matrix, t, 3);
    float* o = out + 3 * static_cast<size_t>(i);
    for (int k = 0; k < 3; ++k) o[k] = w[k] + v.centre[k];
  }
}

int32_t kvlviewsetup(float* points, int32_t count, const float* e, int32_t perspective,
                     const int32_t* flags) {
  if (e[2] != 0 && std::fabs(e[1] / e[2]) + std::fabs(e[0] / e[2]) < 0.0001f) return 0;
  float box[6] = {};
  pointbox(box, points, count, flags, flags != nullptr, 1);
  float centre[3];
  for (int k = 0; k < 3; ++k) centre[k] = (box[2 * k] + box[2 * k + 1]) / 2;
  float d[3];
  vectordifference(d, e, centre, 3);
  const float D = std::sqrt(dotproduct(d, d, 3));
  float m[9];
  viewmatrix(e, m, 1);
  toviewcoordinates(points, count, m, centre, perspective, D);
  ViewBlock& v = kvlviewblock;
  v.scale = 1;
  std::copy(m, m + 9, v.matrix);
  std::copy(centre, centre + 3, v.centre);
  std::fill(v.shift, v.shift + 3, 0.0f);
  v.perspective = perspective;
  v.eyedistance = D;
  return 1;
}
