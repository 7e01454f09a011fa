#include "cpprout/loads/loadvector.h"

#include <cmath>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"

namespace {

// Three basis vectors b[0], b[1], b[2]: direction 2 out = sum c_k b_k, direction 1
// out_k = b_k . w.
void basisvector(float* work, int32_t direction, const float (&b)[3][3]) {
  const float* in = work;
  float* out = work + 3;
  float r[3];
  for (int i = 0; i < 3; ++i)
    r[i] = direction == 2 ? in[0] * b[0][i] + in[1] * b[1][i] + in[2] * b[2][i]
                          : in[0] * b[i][0] + in[1] * b[i][1] + in[2] * b[i][2];
  for (int i = 0; i < 3; ++i) out[i] = r[i];
}

// The system's axes, and the angles a1, a2 of the point in it (kinds other than 1).
struct LoadedSystem {
  int32_t kind = 1;
  float axes[9] = {};
  float a1 = 0.0f, a2 = 0.0f;
};

// false when the system is not defined.
bool loadsystem(int32_t number, const float* point, LoadedSystem& ls) {
  const int32_t slot = coorsysslot(number);
  if (slot < 0) return false;
  const CoordSystem& cs = coorsystab.sys[slot];
  ls.kind = cs.kind;
  for (int k = 0; k < 3; ++k) {
    ls.axes[k] = cs.e1[k];
    ls.axes[3 + k] = cs.e2[k];
    ls.axes[6 + k] = cs.e3[k];
  }
  if (ls.kind == 1) return true;
  float p[6] = {0.0f, 0.0f, 0.0f, point[0], point[1], point[2]};
  int32_t systems[2] = {0, 0};
  if (pointtosystem(p, systems, number, 1) != 0) return false;
  const float torad = std::atan(1.0f) / 45.0f;
  ls.a1 = p[4] * torad;
  ls.a2 = p[5] * torad;
  return true;
}

// The basis step of the kind at the loaded angles.
void kindvector(float* work, int32_t direction, const LoadedSystem& ls) {
  switch (ls.kind) {
    case 2: cylindervector(work, direction, ls.a1); break;
    case 3: spherevector(work, direction, ls.a1, ls.a2); break;
    case 4: spherelatvector(work, direction, ls.a1, ls.a2); break;
    default:
      for (int k = 0; k < 3; ++k) work[3 + k] = work[k];
      break;
  }
}

}  // namespace

void axisvector(float* work, int32_t direction, const float* axes) {
  const float b[3][3] = {{axes[0], axes[1], axes[2]}, {axes[3], axes[4], axes[5]}, {axes[6], axes[7], axes[8]}};
  basisvector(work, direction, b);
}

void cylindervector(float* work, int32_t direction, float a1) {
  const float c = std::cos(a1), s = std::sin(a1);
  const float b[3][3] = {{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
  basisvector(work, direction, b);
}

void spherevector(float* work, int32_t direction, float a1, float a2) {
  const float c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
  const float b[3][3] = {{s2 * c1, s2 * s1, c2}, {c2 * c1, c2 * s1, -s2}, {-s1, c1, 0.0f}};
  basisvector(work, direction, b);
}

void spherelatvector(float* work, int32_t direction, float a1, float a2) {
  const float c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
  const float b[3][3] = {{c2 * c1, c2 * s1, s2}, {-s1, c1, 0.0f}, {-s2 * c1, -s2 * s1, c2}};
  basisvector(work, direction, b);
}

int32_t pointtosystem(float* points, int32_t* systems, int32_t target, int32_t n) {
  if (systems[n] == target) return 0;
  float* p = points + 3 * static_cast<std::ptrdiff_t>(n);
  float one[6] = {0.0f, 0.0f, 0.0f, p[0], p[1], p[2]};
  const auto copyback = [&] {
    for (int k = 0; k < 3; ++k) p[k] = one[3 + k];
  };
  if (systems[n] != 0) {
    if (coorsysslot(systems[n]) < 0) return 1;
    convertcoords(systems[n], 1, one, 1);
    systems[n] = 0;
  }
  if (target != 0) {
    if (coorsysslot(target) < 0) {
      copyback();
      return 1;
    }
    convertcoords(target, 0, one, 1);
    systems[n] = target;
  }
  copyback();
  return 0;
}

void transformloadvector(const float* point, float* vector, int32_t from, int32_t to,
                         int32_t& error) {
  error = 0;
  if (from == to) return;
  float work[6] = {vector[0], vector[1], vector[2], 0.0f, 0.0f, 0.0f};
  if (from != 0) {
    LoadedSystem ls;
    if (!loadsystem(from, point, ls)) {
      error = 1;
      return;
    }
    kindvector(work, 2, ls);
    for (int k = 0; k < 3; ++k) work[k] = work[3 + k];
    axisvector(work, 2, ls.axes);
    for (int k = 0; k < 3; ++k) vector[k] = work[3 + k];
    for (int k = 0; k < 3; ++k) work[k] = vector[k];
  }
  if (to != 0) {
    LoadedSystem ls;
    if (!loadsystem(to, point, ls)) {
      error = 2;
      return;
    }
    axisvector(work, 1, ls.axes);
    for (int k = 0; k < 3; ++k) work[k] = work[3 + k];
    kindvector(work, 1, ls);
    for (int k = 0; k < 3; ++k) vector[k] = work[3 + k];
  }
}
