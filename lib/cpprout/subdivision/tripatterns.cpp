#include "cpprout/subdivision/tripatterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "cpprout/subdivision/quadpatterns.h"

namespace {

using Pt = std::array<float, 2>;

float frac(int32_t j, int32_t k) { return static_cast<float>(j) / static_cast<float>(k + 1); }

// Regions of uniform g x g grids through their bilinear maps; shared(r, i, j) names the
// node of an earlier region that point (i, j) of region r is, or 0 for a new node.
void buildregions(const std::vector<std::array<Pt, 4>>& regions, int32_t g,
                  const std::function<int32_t(const std::vector<std::vector<int32_t>>&, int32_t,
                                              int32_t, int32_t)>& shared,
                  FacePattern& out) {
  const size_t nr = regions.size();
  std::vector<std::vector<int32_t>> ids(nr, std::vector<int32_t>((g + 1) * (g + 1), 0));
  for (size_t r = 0; r < nr; ++r) {
    const auto& P = regions[r];
    for (int32_t j = 0; j <= g; ++j) {
      for (int32_t i = 0; i <= g; ++i) {
        int32_t id = shared(ids, static_cast<int32_t>(r), i, j);
        if (id == 0) {
          const float s = static_cast<float>(i) / g, t = static_cast<float>(j) / g;
          const float x = (1 - s) * (1 - t) * P[0][0] + s * (1 - t) * P[1][0] + s * t * P[2][0] +
                          (1 - s) * t * P[3][0];
          const float y = (1 - s) * (1 - t) * P[0][1] + s * (1 - t) * P[1][1] + s * t * P[2][1] +
                          (1 - s) * t * P[3][1];
          id = out.addnode(x, y);
        }
        ids[r][j * (g + 1) + i] = id;
      }
    }
  }
  for (size_t r = 0; r < nr; ++r) {
    auto n = [&](int32_t i, int32_t j) { return ids[r][j * (g + 1) + i]; };
    for (int32_t j = 1; j <= g; ++j)
      for (int32_t i = 1; i <= g; ++i) out.addelem(n(i - 1, j - 1), n(i, j - 1), n(i, j), n(i - 1, j));
  }
}

}  // namespace

void tripattern34(int32_t e1, FacePattern& out) {
  out.clear();
  const int32_t g = std::max((e1 + 1) / 2, 1);
  const Pt G{0.33333f, 0.33333f};
  const std::vector<std::array<Pt, 4>> regions = {
      {Pt{0, 0}, Pt{0.5f, 0}, G, Pt{0, 0.5f}},
      {Pt{0.5f, 0}, Pt{1, 0}, Pt{0.5f, 0.5f}, G},
      {Pt{0, 0.5f}, G, Pt{0.5f, 0.5f}, Pt{0, 1}},
  };
  auto shared = [g](const std::vector<std::vector<int32_t>>& ids, int32_t r, int32_t i,
                    int32_t j) -> int32_t {
    auto at = [&](int32_t rr, int32_t ii, int32_t jj) { return ids[rr][jj * (g + 1) + ii]; };
    if (r == 1 && i == 0) return at(0, g, j);
    if (r == 2 && j == 0) return at(0, i, g);
    if (r == 2 && i == g) return at(1, j, g);
    return 0;
  };
  buildregions(regions, g, shared, out);
  collapsetriangle(out);
}

void tripattern36(int32_t e1, FacePattern& out) {
  out.clear();
  const int32_t g = std::max((e1 + 1) / 4, 1);
  const Pt O{0, 0}, Q1{0.25f, 0}, M{0.5f, 0}, Q3{0.75f, 0}, C2{1, 0}, L{0, 0.5f}, T{0, 1},
      P{0.166666f, 0.33333f}, G{0.33333f, 0.333333f}, Q{0.5f, 0.33333f}, H{0.5f, 0.5f};
  const std::vector<std::array<Pt, 4>> regions = {
      {O, Q1, P, L}, {Q1, M, G, P}, {L, P, G, T}, {M, Q3, Q, G}, {Q3, C2, H, Q}, {G, Q, H, T},
  };
  auto shared = [g](const std::vector<std::vector<int32_t>>& ids, int32_t r, int32_t i,
                    int32_t j) -> int32_t {
    auto at = [&](int32_t rr, int32_t ii, int32_t jj) { return ids[rr][jj * (g + 1) + ii]; };
    switch (r) {
      case 1:
        if (i == 0) return at(0, g, j);
        break;
      case 2:
        if (j == 0) return at(0, i, g);
        if (i == g) return at(1, j, g);
        break;
      case 3:
        if (i == 0) return at(1, g, j);
        break;
      case 4:
        if (i == 0) return at(3, g, j);
        break;
      case 5:
        if (j == 0) return at(3, i, g);
        if (i == 0) return at(2, g - j, g);
        if (i == g) return at(4, j, g);
        break;
      default:
        break;
    }
    return 0;
  };
  buildregions(regions, g, shared, out);
  collapsetriangle(out);
}

void tripattern35strip(int32_t e3, FacePattern& out) {
  out.clear();
  for (int32_t j = 0; j <= e3; ++j) out.addnode(0.0f, frac(j, e3));
  for (int32_t j = 0; j <= e3; ++j) out.addnode(1.0f, frac(j, e3));
  out.addnode(0.0f, 1.0f);
  for (int32_t j = 1; j <= e3; ++j) out.addelem(j, e3 + 1 + j, e3 + 2 + j, j + 1);
  out.addelem(e3 + 1, 2 * e3 + 2, 2 * e3 + 3, 0);
}

void tripattern35small(int32_t e1, FacePattern& out) {
  out.clear();
  if (e1 == 2 || e1 == 3) {
    out.addnode(0, 0);
    out.addnode(1, 0);
    out.addnode(0, 0.5f);
    out.addnode(0.5f, 0.333333f);
    out.addnode(1, 0.5f);
    out.addnode(0, 1);
    for (int32_t j = 1; j <= e1; ++j) out.addnode(frac(j, e1), 0.0f);
    out.addelem(3, 4, 5, 6);
    if (e1 == 2) {
      out.addelem(1, 7, 4, 3);
      out.addelem(7, 8, 4, 0);
      out.addelem(8, 2, 5, 4);
    } else {
      out.addelem(7, 8, 4, 3);
      out.addelem(8, 9, 5, 4);
      out.addelem(1, 7, 3, 0);
      out.addelem(9, 2, 5, 0);
    }
    return;
  }
  // Without the inner node: 1, 2 corners, 3 left, 4 right midpoint, 5 apex, bottom nodes.
  out.addnode(0, 0);
  out.addnode(1, 0);
  out.addnode(0, 0.5f);
  out.addnode(1, 0.5f);
  out.addnode(0, 1);
  for (int32_t j = 1; j <= e1; ++j) out.addnode(frac(j, e1), 0.0f);
  auto R = [e1](int32_t j) { return j == 0 ? 1 : j == e1 + 1 ? 2 : 5 + j; };
  const int32_t i = (e1 + 1) / 2;
  for (int32_t j = 1; j <= i - 1; ++j) out.addelem(R(j - 1), R(j), 3, 0);
  out.addelem(R(i - 1), R(i), 5, 3);
  out.addelem(R(i), R(i + 1), 4, 5);
  for (int32_t j = i + 1; j <= e1; ++j) out.addelem(R(j), R(j + 1), 4, 0);
}

void tripattern35(int32_t e1, int32_t e3, FacePattern& out) {
  out.clear();
  if (e1 == 0) {
    tripattern35strip(e3, out);
    return;
  }
  if (e3 == 1) {
    tripattern35small(e1, out);
    return;
  }
  const float y1 = frac(e3 - 1, e3), y4 = frac(e3, e3), y5 = y1 + (1 - y1) / 3;
  quadbandpattern(e1, e3 - 2, e3 - 2, 1, out);
  const int32_t n = out.nodecount();
  int32_t k1 = 0, k2 = 0, k3 = 0;
  for (int32_t k = 1; k <= n; ++k) {
    if (out.v(k) < 0.998f) continue;
    if (out.u(k) < 0.002f) k1 = k;
    if (std::fabs(out.u(k) - 0.5f) < 0.002f) k2 = k;
    if (out.u(k) > 0.998f) k3 = k;
  }
  out.addnode(0.0f, y4);
  out.addnode(0.5f, y5);
  out.addnode(1.0f, y4);
  out.addnode(0.0f, 1.0f);
  out.addelem(k1, k2, n + 2, n + 1);
  out.addelem(k2, k3, n + 3, n + 2);
  out.addelem(n + 1, n + 2, n + 3, n + 4);
  for (int32_t k = 1; k <= n; ++k) out.v(k) *= y1;
}

void trianglecornermap(FacePattern& p, int32_t p1, int32_t p2, int32_t p3, bool reverse) {
  static const float corner[4][2] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}};
  for (int32_t k = 1; k <= p.nodecount(); ++k) {
    const float s = p.u(k), v = p.v(k);
    const float a = (1 - v) * (1 - s), b = (1 - v) * s;
    p.u(k) = a * corner[p1][0] + b * corner[p2][0] + v * corner[p3][0];
    p.v(k) = a * corner[p1][1] + b * corner[p2][1] + v * corner[p3][1];
  }
  if (!reverse) return;
  for (int32_t e = 1; e <= p.elemcount(); ++e) {
    auto& q = p.elems[e];
    if (q[3] <= 0)
      std::swap(q[1], q[2]);
    else
      std::swap(q[1], q[3]);
  }
}

std::vector<int32_t> boundaryloop(const FacePattern& p) {
  std::vector<std::pair<int32_t, int32_t>> edges;
  for (int32_t e = 1; e <= p.elemcount(); ++e) {
    const auto& q = p.elems[e];
    const int32_t n = q[3] > 0 ? 4 : 3;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t a = q[k], b = q[(k + 1) % n];
      bool inner = false;
      for (auto& ed : edges) {
        if (ed.first == b && ed.second == a) {
          ed = {0, 0};
          inner = true;
          break;
        }
      }
      if (!inner) edges.emplace_back(a, b);
    }
  }
  std::vector<int32_t> loop{0};
  size_t first = 0;
  while (first < edges.size() && edges[first].first == 0) ++first;
  if (first == edges.size()) return loop;
  const int32_t start = edges[first].first;
  loop.push_back(start);
  loop.push_back(edges[first].second);
  edges[first] = {0, 0};
  while (loop.back() != start) {
    bool found = false;
    for (size_t k = first + 1; k < edges.size(); ++k) {
      if (edges[k].first != 0 && edges[k].first == loop.back()) {
        loop.push_back(edges[k].second);
        edges[k] = {0, 0};
        found = true;
        break;
      }
    }
    if (!found) break;
  }
  return loop;
}

void tripatternsmall(int32_t e1, int32_t e3, int32_t e2, FacePattern& out) {
  out.clear();
  out.addnode(0, 0);
  out.addnode(1, 0);
  out.addnode(0, 1);
  const bool hb = e1 > 0, hl = e3 > 0, hh = e2 > 0;
  if (!hb && !hl && !hh) {
    out.addelem(1, 2, 3, 0);
    return;
  }
  int32_t code[15] = {0, 1, 2, 3};
  if (hb) code[11] = out.addnode(0.5f, 0.0f);
  if (hl) code[12] = out.addnode(0.0f, 0.5f);
  if (hh) code[13] = out.addnode(1.0f, 0.5f);
  code[14] = out.addnode(0.5f, 0.333f);
  struct Row {
    bool b, l, h, centre;
    int32_t n;
    int32_t e[3][4];
  };
  static const Row table[] = {
      {1, 1, 1, 1, 3, {{1, 11, 14, 12}, {11, 2, 13, 14}, {14, 13, 3, 12}}},
      {0, 1, 1, 0, 2, {{1, 2, 13, 12}, {12, 13, 3, 0}}},
      {1, 0, 1, 0, 2, {{1, 11, 13, 3}, {11, 2, 13, 0}}},
      {1, 1, 0, 0, 2, {{1, 11, 12, 0}, {11, 2, 3, 12}}},
      {1, 0, 0, 0, 2, {{1, 11, 3, 0}, {11, 2, 3, 0}}},
      {0, 1, 0, 0, 2, {{1, 2, 12, 0}, {12, 2, 3, 0}}},
      {0, 0, 1, 0, 2, {{1, 2, 13, 0}, {1, 13, 3, 0}}},
  };
  for (const Row& row : table) {
    if (row.b != hb || row.l != hl || row.h != hh) continue;
    if (!row.centre) out.uv.resize(out.uv.size() - 2);
    for (int32_t k = 0; k < row.n; ++k)
      out.addelem(code[row.e[k][0]], code[row.e[k][1]], code[row.e[k][2]], code[row.e[k][3]]);
    return;
  }
}

void tripatternfan(int32_t k, FacePattern& out) {
  out.clear();
  out.addnode(0, 0);
  for (int32_t j = 0; j <= k + 1; ++j) out.addnode(1.0f, frac(j, k));
  for (int32_t j = 1; j <= k + 1; ++j) out.addelem(1, j + 1, j + 2, 0);
}

void tripatternladder(int32_t p, int32_t q, FacePattern& out) {
  out.clear();
  for (int32_t j = 0; j <= p; ++j) out.addnode(0.0f, frac(j, p));
  for (int32_t j = 0; j <= q; ++j) out.addnode(1.0f, frac(j, q));
  const int32_t apex = out.addnode(0.0f, 1.0f);
  int32_t i = 1, k = p + 2, e = 0;
  for (int32_t step = 1; step <= p; ++step) {
    out.addelem(i, k, k + 1, i + 1);
    ++i;
    ++k;
    if (step == p) break;
    while (e < q - p && out.v(k + 1) < out.v(i + 1)) {
      out.addelem(i, k, k + 1, 0);
      ++k;
      ++e;
    }
  }
  for (; e < q - p; ++e, ++k) out.addelem(p + 1, k, k + 1, 0);
  out.addelem(p + 1, p + q + 2, apex, 0);
}

void tripatternsplit(int32_t e1, int32_t e3, int32_t e2, FacePattern& out) {
  out.clear();
  const int32_t k1 = e3, k2 = e2, k3 = e1;
  const float yl = frac(k2, k2), yr = frac(k3, k3);
  if (largecountgap(k1, k2 - 1, k3 - 1, 0, 30) == 1)
    quadbandpattern(k1, k2 - 1, k3 - 1, 0, out);
  else
    quadpattern(k1, k2 - 1, k3 - 1, 0, out);
  const int32_t n = out.nodecount();
  int32_t kr = 0, kl = 0;
  for (int32_t k = 1; k <= n; ++k) {
    if (out.v(k) <= 0.9999f) continue;
    if (out.u(k) > 0.9999f) kr = k;
    if (out.u(k) < 0.0001f) kl = k;
  }
  out.addelem(kl, kr, n + 1, 0);
  for (int32_t k = 1; k <= n; ++k) {
    const float u = out.u(k);
    out.v(k) *= (1 - u) * yl + u * yr;
  }
  out.addnode(0.0f, 1.0f);
  trianglecornermap(out, 3, 1, 2, false);
  collapsetriangle(out);
}

namespace {

// Strip construction of the general pattern in its frame (k1 >= 1, k1 <= k2 <= k3): a
// quadrilateral body in the corner at the frame's corner 1 and one strip of elements along
// the hypotenuse. Result in collapsed coordinates of the frame.
void tripatternstrip(int32_t k1, int32_t k2, int32_t k3, FacePattern& out) {
  const int32_t h = k3 / 2;
  int32_t r = h;
  const bool oddsum = (k1 + k2 + k3 - 3) % 2 != 0;
  if (oddsum) r = h - 1;
  auto H = [k3](int32_t j) { return std::array<float, 2>{1 - frac(j, k3), frac(j, k3)}; };
  const auto Hh = H(h + 1);
  const float f = static_cast<float>(k3) / static_cast<float>(k3 + 1);
  const float qx = f * Hh[0], qy = f * Hh[1];
  quadpattern(k1 - 1, k2 - 1, r, k3 - h - 1, out);
  const int32_t n = out.nodecount();
  int32_t K = 0;
  for (int32_t k = 1; k <= n && K == 0; ++k)
    if (std::fabs(out.u(k) - 1) + std::fabs(out.v(k)) < 0.0001f) K = k;
  const float sx = frac(k1, k1), ry = frac(k2, k2);
  for (int32_t k = 1; k <= n; ++k) {
    const float u = out.u(k), v = out.v(k);
    out.u(k) = u * (1 - v) * sx + u * v * qx;
    out.v(k) = (1 - u) * v * ry + u * v * qy;
  }
  const std::vector<int32_t> loop = boundaryloop(out);
  const int32_t len = static_cast<int32_t>(loop.size()) - 1;  // with the repeated start
  int32_t p = 1;
  while (p <= len && loop[p] != K) ++p;
  auto at = [&](int32_t pos) { return loop[(pos - 1) % (len - 1) + 1]; };
  int32_t prev = out.addnode(1.0f, 0.0f);
  for (int32_t k = 1; k <= k3 + 1; ++k) {
    const auto hk = H(k);
    const int32_t nn = out.addnode(hk[0], hk[1]);
    if (oddsum && k == h + 1) {
      out.addelem(at(p), prev, nn, 0);
    } else {
      out.addelem(at(p), prev, nn, at(p + 1));
      ++p;
    }
    prev = nn;
  }
  collapsetriangle(out);
}

}  // namespace

void tripatterngeneral(int32_t e1, int32_t e3, int32_t e2, FacePattern& out) {
  out.clear();
  if (e1 < 2 && e2 < 2 && e3 < 2) {
    tripatternsmall(e1, e3, e2, out);
    return;
  }
  const int32_t z = (e1 == 0) + (e3 == 0) + 2 * (e2 == 0);
  int32_t p1 = 1, p2 = 2, p3 = 3;
  bool reverse = false;
  bool sorted = true;
  if (z < 2) {
    if (e1 == e3 && e3 == e2 && e1 % 2 == 1) {
      tripattern34(e1, out);
      return;
    }
    if (e1 != e2 && e2 != e3 && e1 != e3) {
      sorted = true;
    } else {
      sorted = false;
      if (e3 == e2) {
        tripattern35(e1, e3, out);
      } else if (e1 == e2) {
        p1 = 3, p2 = 1, p3 = 2;
        tripattern35(e3, e2, out);
      } else {
        p1 = 2, p2 = 3, p3 = 1;
        tripattern35(e2, e1, out);
      }
    }
  }
  if (sorted) {
    int32_t k1, k2, k3;
    if (e1 == e2 && e2 == e3) {
      k1 = e1, k2 = e3, k3 = e2;
    } else if (e2 >= e1 && e2 >= e3) {
      if (e3 >= e1) {
        k1 = e1, k2 = e3, k3 = e2;
      } else {
        p1 = 1, p2 = 3, p3 = 2, reverse = true;
        k1 = e3, k2 = e1, k3 = e2;
      }
    } else if (e3 >= e1 && e3 >= e2) {
      if (e2 < e1) {
        p1 = 2, p2 = 3, p3 = 1;
        k1 = e2, k2 = e1, k3 = e3;
      } else {
        p1 = 2, p2 = 1, p3 = 3, reverse = true;
        k1 = e1, k2 = e2, k3 = e3;
      }
    } else if (e2 < e3) {
      p1 = 3, p2 = 2, p3 = 1, reverse = true;
      k1 = e2, k2 = e3, k3 = e1;
    } else {
      p1 = 3, p2 = 1, p3 = 2;
      k1 = e3, k2 = e2, k3 = e1;
    }
    if (k1 == 0 && k2 == 0)
      tripatternfan(k3, out);
    else if (k1 == 0)
      tripatternladder(k2, k3, out);
    else
      tripatternstrip(k1, k2, k3, out);
  }
  if (p1 != 1 || p2 != 2 || p3 != 3) {
    trianglecornermap(out, p1, p2, p3, reverse);
    collapsetriangle(out);
  }
}

void tripattern(int32_t e1, int32_t e3, int32_t e2, FacePattern& out, int32_t& patterncode) {
  out.clear();
  const int32_t P = patterncode % 100;
  if (P == 34) {
    if (e1 % 2 == 1) {
      tripattern34(e1, out);
      return;
    }
    patterncode = patterncode - P + 35;
  } else if (P == 36) {
    if (e1 % 2 == 1 && (e1 / 2) % 2 == 1) {
      tripattern36(e1, out);
      return;
    }
    patterncode = patterncode - P + 35;
  }
  if (patterncode % 100 == 35 && e3 == e2) {
    tripattern35(e1, e3, out);
    return;
  }
  const int32_t m = std::max({e1, e2, e3}), n = std::min({e1, e2, e3});
  if (m > 4 && n >= 4 && m <= 3 * (m - n) && m <= 3 * (e1 + e2 + e3 - 3 * n))
    tripatternsplit(e1, e3, e2, out);
  else
    tripatterngeneral(e1, e3, e2, out);
}
