#include "cpprout/subdivision/rowpatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "cpprout/model/spacing.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/transitionpatterns.h"

namespace {

int32_t putpoint(MappedMesh& out, int32_t& count, float u, float v, float z = 0.0f) {
  ++count;
  out.growto(count, 0);
  float* p = out.point(count);
  p[0] = u;
  p[1] = v;
  p[2] = z;
  return count;
}

void putrow(MappedMesh& out, int32_t& count, int32_t type, std::initializer_list<int32_t> nodes) {
  ++count;
  out.growto(0, count);
  int32_t* r = out.row(count);
  std::fill(r, r + out.rowwidth, 0);
  r[0] = type;
  int32_t k = 1;
  for (int32_t n : nodes)
    if (k < out.rowwidth) r[k++] = n;
}

void quad(MappedMesh& out, int32_t& count, int32_t a, int32_t b, int32_t c, int32_t d) {
  putrow(out, count, 40, {a, b, c, d});
}
void tri(MappedMesh& out, int32_t& count, int32_t a, int32_t b, int32_t c) {
  putrow(out, count, 30, {a, b, c});
}

// Inner count and ratio of row j (1..n2 + 2) of the tapered rows.
int32_t taperedcount(const RowCounts& c, int32_t j) {
  const int32_t e = std::abs(c.n3 - c.n1);
  if (c.n3 > c.n1) return j <= c.n2 + 2 - e ? c.n1 : c.n3 - (c.n2 + 2) + j;
  return j <= e ? c.n1 - j + 1 : c.n3;
}
float taperedratio(const RowCounts& c, int32_t j) {
  const int32_t e = std::abs(c.n3 - c.n1);
  const float d = (e > 0 && std::fabs(c.r3 - c.r1) >= 0.0000001f) ? (c.r3 - c.r1) / e : 0.0f;
  if (c.n3 <= c.n1) return j <= e ? c.r1 + (j - 1) * d : c.r3;
  const int32_t plain = c.n2 + 2 - e;
  return j <= plain ? c.r1 : c.r1 + (j - plain - 1) * d;
}

int64_t ipow(int64_t b, int32_t e) {
  int64_t r = 1;
  for (int32_t k = 0; k < e; ++k) r *= b;
  return r;
}

}  // namespace

void growingrownodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount) {
  nodecount = 0;
  const std::vector<float> v = gradedvalues(c.n2, c.r2, c.g2);
  for (int32_t j = 0; j <= c.n2 + 1; ++j) {
    const std::vector<float> u = gradedvalues(c.n1 + j, c.r1, c.g1);
    for (float x : u) putpoint(out, nodecount, x, v[j]);
  }
}

void growingrowelements(const RowCounts& c, int32_t type, MappedMesh& out, int32_t& elemcount) {
  elemcount = 0;
  int32_t lower = 1;
  for (int32_t g = 0; g <= c.n2; ++g) {
    const int32_t i = c.n1 + 2 + g;  // nodes of the lower row
    const int32_t upper = lower + i;
    auto b = [&](int32_t k) { return lower + k - 1; };
    auto t = [&](int32_t k) { return upper + k - 1; };
    if (type == 30) {
      for (int32_t k = 1; k <= i; ++k) {
        tri(out, elemcount, b(k), t(k + 1), t(k));
        if (k < i) tri(out, elemcount, b(k), b(k + 1), t(k + 1));
      }
    } else if (type < 0) {
      for (int32_t k = 1; k <= i - 1; ++k) quad(out, elemcount, b(k), b(k + 1), t(k + 1), t(k));
      tri(out, elemcount, b(i), t(i + 1), t(i));
    } else {
      tri(out, elemcount, b(1), t(2), t(1));
      for (int32_t k = 2; k <= i; ++k) quad(out, elemcount, b(k - 1), b(k), t(k + 1), t(k));
    }
    lower = upper;
  }
}

void taperedrownodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount) {
  nodecount = 0;
  if (std::abs(c.n3 - c.n1) > c.n2 + 1) return;
  const std::vector<float> v = gradedvalues(c.n2, c.r2, c.g2);
  for (int32_t j = 1; j <= c.n2 + 2; ++j) {
    const std::vector<float> u = gradedvalues(taperedcount(c, j), taperedratio(c, j), c.g1);
    for (float x : u) putpoint(out, nodecount, x, v[j - 1]);
  }
}

void taperedrowelements(const RowCounts& c, int32_t type, MappedMesh& out, int32_t& elemcount) {
  elemcount = 0;
  if (std::abs(c.n3 - c.n1) > c.n2 + 1) return;
  int32_t lower = 1;
  for (int32_t j = 1; j <= c.n2 + 1; ++j) {
    const int32_t kl = taperedcount(c, j), ku = taperedcount(c, j + 1);
    const int32_t K = kl + 1;  // intervals of the lower row
    const int32_t upper = lower + kl + 2;
    auto b = [&](int32_t k) { return lower + k - 1; };
    auto t = [&](int32_t k) { return upper + k - 1; };
    if (ku == kl) {
      for (int32_t k = 1; k <= K; ++k) quad(out, elemcount, b(k), b(k + 1), t(k + 1), t(k));
    } else if (ku > kl) {
      if (type >= 0) {
        tri(out, elemcount, b(1), t(2), t(1));
        for (int32_t k = 2; k <= K + 1; ++k) quad(out, elemcount, b(k - 1), b(k), t(k + 1), t(k));
      } else {
        for (int32_t k = 1; k <= K; ++k) quad(out, elemcount, b(k), b(k + 1), t(k + 1), t(k));
        tri(out, elemcount, b(K + 1), t(K + 2), t(K + 1));
      }
    } else {
      if (type >= 0) {
        for (int32_t k = 1; k < K; ++k) quad(out, elemcount, b(k), b(k + 1), t(k + 1), t(k));
        tri(out, elemcount, b(K), b(K + 1), t(K));
      } else {
        tri(out, elemcount, b(1), b(2), t(1));
        for (int32_t k = 2; k <= K; ++k) quad(out, elemcount, b(k), b(k + 1), t(k), t(k - 1));
      }
    }
    lower = upper;
  }
}

void shrinkingrowmesh(const RowCounts& c, int32_t /*type*/, MappedMesh& out, int32_t& nodecount,
                      int32_t& elemcount) {
  nodecount = elemcount = 0;
  if (c.n2 >= c.n1) return;
  std::vector<int32_t> first(static_cast<size_t>(c.n2) + 3, 0);
  for (int32_t i = 0; i <= c.n2 + 1; ++i) {
    first[i] = nodecount + 1;
    const float v = static_cast<float>(i) / static_cast<float>(c.n2 + 1);
    for (int32_t e = 0; e <= c.n1 + 1 - i; ++e)
      putpoint(out, nodecount, static_cast<float>(e) / static_cast<float>(c.n1 + 1 - i), v);
  }
  for (int32_t i = 0; i <= c.n2; ++i) {
    auto b = [&](int32_t k) { return first[i] + k - 1; };
    auto t = [&](int32_t k) { return first[i + 1] + k - 1; };
    for (int32_t k = 1; k <= c.n1 - i; ++k) quad(out, elemcount, b(k), b(k + 1), t(k + 1), t(k));
    tri(out, elemcount, b(c.n1 - i + 1), b(c.n1 - i + 2), t(c.n1 - i + 1));
  }
}

void doublingrownodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount) {
  nodecount = 0;
  const std::vector<float> v = gradedvalues(c.n2, c.r2, c.g2);
  for (int32_t j = 0; j <= c.n2 + 1; ++j) {
    const int32_t inner = static_cast<int32_t>((c.n1 + 1) * ipow(2, j) - 1);
    const std::vector<float> u = gradedvalues(inner, c.r1, c.g1);
    for (float x : u) putpoint(out, nodecount, x, v[j]);
  }
}

void doublingrowelements(const RowCounts& c, int32_t type, MappedMesh& out, int32_t& elemcount) {
  elemcount = 0;
  int32_t lower = 1;
  for (int32_t i = 0; i <= c.n2; ++i) {
    const int32_t cc = static_cast<int32_t>((c.n1 + 1) * ipow(2, i));
    const int32_t upper = lower + cc + 1;
    auto b = [&](int32_t k) { return lower + k - 1; };
    auto t = [&](int32_t k) { return upper + k - 1; };
    for (int32_t m = 1; m <= cc; ++m) {
      if (type == 30) {
        tri(out, elemcount, b(m), t(2 * m), t(2 * m - 1));
        tri(out, elemcount, b(m), b(m + 1), t(2 * m));
        tri(out, elemcount, b(m + 1), t(2 * m + 1), t(2 * m));
        continue;
      }
      const bool firstform = (m <= cc / 2) == (type >= 0);
      if (firstform) {
        tri(out, elemcount, b(m), t(2 * m), t(2 * m - 1));
        quad(out, elemcount, b(m), b(m + 1), t(2 * m + 1), t(2 * m));
      } else {
        quad(out, elemcount, b(m), b(m + 1), t(2 * m), t(2 * m - 1));
        tri(out, elemcount, b(m + 1), t(2 * m + 1), t(2 * m));
      }
    }
    lower = upper;
  }
}

void triplingrownodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount) {
  nodecount = 0;
  const std::vector<float> v = gradedvalues(c.n2, c.r2, c.g2);
  std::vector<float> row = gradedvalues(c.n1, c.r1, c.g1);
  for (float x : row) putpoint(out, nodecount, x, v[0]);
  for (int32_t j = 0; j <= c.n2; ++j) {
    const int32_t inner = static_cast<int32_t>((c.n1 + 1) * ipow(3, j + 1) - 1);
    const std::vector<float> next = gradedvalues(inner, c.r1, c.g1);
    const float vm = (v[j] + v[j + 1]) * 0.5f;
    const int32_t intervals = static_cast<int32_t>(row.size()) - 1;
    for (int32_t m = 0; m < intervals; ++m) {
      putpoint(out, nodecount, next[3 * m + 1], vm);
      putpoint(out, nodecount, next[3 * m + 2], vm);
    }
    for (float x : next) putpoint(out, nodecount, x, v[j + 1]);
    row = next;
  }
}

void triplingrowelements(const RowCounts& c, int32_t /*type*/, MappedMesh& out,
                         int32_t& elemcount) {
  elemcount = 0;
  int32_t lower = 1;
  for (int32_t j = 0; j <= c.n2; ++j) {
    const int32_t cc = static_cast<int32_t>((c.n1 + 1) * ipow(3, j));  // lower intervals
    const int32_t mid = lower + cc + 1;
    const int32_t upper = mid + 2 * cc;
    auto b = [&](int32_t k) { return lower + k - 1; };
    auto M = [&](int32_t k) { return mid + k - 1; };
    auto t = [&](int32_t k) { return upper + k - 1; };
    for (int32_t m = 1; m <= cc; ++m) {
      quad(out, elemcount, b(m), M(2 * m - 1), t(3 * m - 1), t(3 * m - 2));
      quad(out, elemcount, b(m), b(m + 1), M(2 * m), M(2 * m - 1));
      quad(out, elemcount, b(m + 1), t(3 * m + 1), t(3 * m), M(2 * m));
      quad(out, elemcount, M(2 * m - 1), M(2 * m), t(3 * m), t(3 * m - 1));
    }
    lower = upper;
  }
}

void cornerbandnodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount) {
  nodecount = 0;
  const std::vector<float> u = gradedvalues(c.n1, c.r1, c.g1);
  for (int32_t i = 0; i <= c.n1; ++i) {
    putpoint(out, nodecount, u[i], u[i]);
    putpoint(out, nodecount, 1.0f, u[i]);
  }
  for (int32_t i = 0; i <= c.n1 + 1; ++i) putpoint(out, nodecount, u[i], 1.0f);
}

void cornerbandelements(const RowCounts& c, int32_t /*type*/, MappedMesh& out,
                        int32_t& elemcount) {
  elemcount = 0;
  const int32_t n1 = std::max(c.n1, 0);
  auto D = [](int32_t i) { return 2 * i + 1; };
  auto R = [](int32_t i) { return 2 * i + 2; };
  auto T = [n1](int32_t i) { return 2 * (n1 + 1) + 1 + i; };
  for (int32_t i = 1; i <= n1; ++i) {
    quad(out, elemcount, D(i - 1), D(i), T(i), T(i - 1));
    quad(out, elemcount, D(i - 1), R(i - 1), R(i), D(i));
  }
  quad(out, elemcount, D(n1), R(n1), T(n1 + 1), T(n1));
}

void trianglegridnodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount) {
  nodecount = 0;
  const std::vector<float> u = gradedvalues(c.n1, c.r1, c.n1);
  const std::vector<float> v = gradedvalues(c.n2, c.r2, c.n2);
  for (int32_t j = 0; j <= c.n2; ++j)
    for (float x : u) putpoint(out, nodecount, x, v[j]);
  putpoint(out, nodecount, 0.0f, 1.0f);
}

void trianglegridelements(const RowCounts& c, MappedMesh& out, int32_t& elemcount) {
  elemcount = 0;
  const int32_t cc = c.n1 + 2;
  for (int32_t j = 1; j <= c.n2; ++j)
    for (int32_t i = 1; i <= c.n1 + 1; ++i)
      quad(out, elemcount, (j - 1) * cc + i, (j - 1) * cc + i + 1, j * cc + i + 1, j * cc + i);
  const int32_t apex = (c.n2 + 1) * cc + 1;
  for (int32_t i = 1; i <= c.n1 + 1; ++i)
    tri(out, elemcount, c.n2 * cc + i, c.n2 * cc + i + 1, apex);
}

int32_t quadrowpattern(int32_t subpattern, const RowCounts& c, MappedMesh& out,
                       int32_t& nodecount, int32_t& elemcount) {
  nodecount = elemcount = 0;
  const int32_t s = subpattern;
  const int32_t type = (s == 1 || s == 5 || s == 11) ? -40 : (s == 3 || s == 13) ? 30 : 40;
  if (s >= 0 && s <= 3) {
    growingrownodes(c, out, nodecount);
    growingrowelements(c, type, out, elemcount);
  } else if (s >= 4 && s <= 6) {
    taperedrownodes(c, out, nodecount);
    if (nodecount > 0) taperedrowelements(c, type, out, elemcount);
  } else if (s == 7) {
    shrinkingrowmesh(c, type, out, nodecount, elemcount);
  } else if (s >= 8 && s <= 13) {
    doublingrownodes(c, out, nodecount);
    doublingrowelements(c, type, out, elemcount);
  } else if (s >= 14 && s <= 21) {
    triplingrownodes(c, out, nodecount);
    triplingrowelements(c, type, out, elemcount);
  } else if (s == 22) {
    cornerbandnodes(c, out, nodecount);
    cornerbandelements(c, type, out, elemcount);
  } else if (s == 23) {
    doublingbandpattern(c.n1, c.n2, c.n3, c.r2, out, nodecount, elemcount);
  } else if (s == 24) {
    framepattern(c.n1, c.n2, out, nodecount, elemcount);
  } else if (s == 25) {
    cornercoarsenpattern(2 * c.n2 + 1, 2 * c.n1 + 1, out, nodecount, elemcount);
  } else if (s == 26) {
    cornerrefinepattern(c.n2, c.n1, out, nodecount, elemcount);
  }
  if (elemcount == 0) nodecount = 0;
  return elemcount;
}

void extrudelayers(MappedMesh& out, int32_t& elemcount, int32_t& nodecount, float layerratio,
                   int32_t layers) {
  const int32_t c = nodecount, b = elemcount;
  if (c <= 0 || b <= 0) return;
  if (!(layerratio > 0)) layerratio = 1.0f;
  const int32_t L = std::max(layers, 0);
  const std::vector<float> t = gradedvalues(L, layerratio, 0);
  out.growto(c * (L + 2), b * (L + 1));
  for (int32_t k = 1; k <= c; ++k) out.point(k)[2] = 0.0f;
  for (int32_t lev = 1; lev <= L + 1; ++lev) {
    for (int32_t k = 1; k <= c; ++k) {
      float* q = out.point(k + lev * c);
      const float* p = out.point(k);
      q[0] = p[0];
      q[1] = p[1];
      q[2] = t[lev];
    }
  }
  const int32_t w = out.rowwidth;
  // Level-0 rows overwrite the face rows in place: read the face rows from the end.
  std::vector<int32_t> face(out.rows.begin(), out.rows.begin() + static_cast<size_t>(b + 1) * w);
  for (int32_t lev = L; lev >= 0; --lev) {
    for (int32_t e = b; e >= 1; --e) {
      const int32_t* f = face.data() + static_cast<size_t>(e) * w;
      const bool wedge = f[0] == 30 || f[0] == 60;
      const int32_t m = wedge ? 3 : 4;
      int32_t* r = out.row(e + lev * b);
      std::fill(r, r + w, 0);
      r[0] = wedge ? 60 : 80;
      for (int32_t q = 0; q < m && 2 * m < w; ++q) {
        r[1 + q] = f[1 + q] + lev * c;
        r[1 + m + q] = f[1 + q] + (lev + 1) * c;
      }
    }
  }
  nodecount = c * (L + 2);
  elemcount = b * (L + 1);
}
