#include "cpprout/subdivision/quadpatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cpprout/editing/services.h"

namespace {

// k uniform inner fractions and both ends: value j of k + 2 (j = 0..k + 1).
float frac(int32_t j, int32_t k) { return static_cast<float>(j) / static_cast<float>(k + 1); }

// The peeling state of one region: node numbers into the pattern.
struct Region {
  FacePattern& p;
  int32_t L = 0, R = 0, B = 0, T = 0;
  int32_t z1 = 0, z2 = 0;

  float x(int32_t n) const { return p.u(n); }
  float y(int32_t n) const { return p.v(n); }
  void quad(int32_t a, int32_t b, int32_t c, int32_t d) { p.addelem(a, b, c, d); }
  void tri(int32_t a, int32_t b, int32_t c) { p.addelem(a, b, c, 0); }

  // Bottom row P0..P(b+1) of the region.
  int32_t bottomrow(int32_t j, int32_t b) const { return j == 0 ? L : j == b + 1 ? R : B + j - 1; }

  // Strip between the current bottom row and the row above it (see the header of
  // quadpattern). U = 0 asks for a new upper row at the height of the next left node.
  void patternrow(int32_t b, int32_t U, int32_t rz1, int32_t rz2, int32_t odd) {
    if (U == 0) {
      if (b >= 1) {
        U = p.nodecount() + 1;
        const float xl = x(L), xr = x(R), yy = y(L + 1);
        for (int32_t j = 1; j <= b; ++j) p.addnode(xl + (xr - xl) * frac(j, b), yy);
      } else {
        U = rz1 != 0 ? rz1 + 1 : L + 2;
      }
    }
    const int32_t inner = b + (odd ? 1 : 0);
    auto Q = [&](int32_t j) {
      if (j == 0) return rz1 != 0 ? rz1 : L + 1;
      if (j == inner + 1) return rz2 != 0 ? rz2 : R + 1;
      return U + j - 1;
    };
    if (!odd) {
      for (int32_t j = 1; j <= b + 1; ++j)
        quad(bottomrow(j - 1, b), bottomrow(j, b), Q(j), Q(j - 1));
    } else {
      const int32_t i = (b + 1) / 2;
      for (int32_t j = 1; j <= i; ++j) quad(bottomrow(j - 1, b), bottomrow(j, b), Q(j), Q(j - 1));
      tri(bottomrow(i, b), Q(i + 1), Q(i));
      for (int32_t j = i + 1; j <= b + 1; ++j)
        quad(bottomrow(j - 1, b), bottomrow(j, b), Q(j + 1), Q(j));
    }
    B = U;
    ++L;
    ++R;
  }

  // A column of K nodes from the height y0 towards the top node at y1 (x fixed), evenly
  // spaced from its lowest node up to y1. The lowest node sits at the K + 1-th part of the
  // span, but never higher than an equal share of the corner steps still to come (this one
  // included, layers): otherwise a region without side nodes would pile the rows of its
  // steps up geometrically against the top edge.
  void column(float xx, float y0, float y1, int32_t K, int32_t layers) {
    const float f = std::min(frac(1, K), frac(1, std::max(layers, 1)));
    const float ys = y0 + (y1 - y0) * f;
    for (int32_t j = 1; j <= K; ++j)
      p.addnode(xx, ys + (y1 - ys) * static_cast<float>(j - 1) / static_cast<float>(K));
  }

  // One corner step while the right side has more nodes than the left: a bottom strip and
  // a left strip under the first unused top node T. z is the current top-left node.
  void peelcorner(int32_t b, int32_t l, int32_t& z, int32_t steps) {
    const int32_t K = l + 1;
    const int32_t S = p.nodecount() + 1;
    column(x(T), y(L), y(T), K, steps);
    const int32_t S2 = p.nodecount() + 1;
    {
      const float xs = x(S), xr = x(R + 1), yr = y(R + 1);
      for (int32_t j = 1; j <= b; ++j) p.addnode(xs + (xr - xs) * frac(j, b), yr);
    }
    auto up = [&](int32_t j) { return j == 0 ? S : j == b + 1 ? R + 1 : S2 + j - 1; };
    for (int32_t j = 1; j <= b + 1; ++j) quad(bottomrow(j - 1, b), bottomrow(j, b), up(j), up(j - 1));
    for (int32_t j = 1; j < K; ++j) quad(L + j - 1, S + j - 1, S + j, L + j);
    quad(L + K - 1, S + K - 1, T, z >= 1 ? z : L + K);
    L = S;
    R = R + 1;
    B = S2;
    z = T;
    T = T + 1;
  }

  // One U-shaped step of a region with equal side counts: bottom strip, left and right
  // strips under the outermost unused top nodes tl and tr.
  void peelstrip(int32_t b, int32_t l, int32_t& tl, int32_t& tr) {
    const int32_t K = l + 1;
    const float yl = y(L);
    const int32_t S1 = p.nodecount() + 1;
    column(x(tl), yl, y(tl), K, K);
    const int32_t S2 = p.nodecount() + 1;
    column(x(tr), yl, y(tr), K, K);
    const int32_t S3 = p.nodecount() + 1;
    {
      const float xa = x(S1), xb = x(S2), yy = y(S2);
      for (int32_t j = 1; j <= b; ++j) p.addnode(xa + (xb - xa) * frac(j, b), yy);
    }
    auto up = [&](int32_t j) { return j == 0 ? S1 : j == b + 1 ? S2 : S3 + j - 1; };
    for (int32_t j = 1; j <= b + 1; ++j) quad(bottomrow(j - 1, b), bottomrow(j, b), up(j), up(j - 1));
    for (int32_t j = 1; j < K; ++j) quad(L + j - 1, S1 + j - 1, S1 + j, L + j);
    quad(L + K - 1, S1 + K - 1, tl, z1 != 0 ? z1 : L + K);
    for (int32_t j = 1; j < K; ++j) quad(S2 + j - 1, R + j - 1, R + j, S2 + j);
    quad(S2 + K - 1, R + K - 1, z2 != 0 ? z2 : R + K, tr);
    L = S1;
    R = S2;
    B = S3;
    z1 = tl;
    z2 = tr;
    ++tl;
    --tr;
  }

  // l + 1 rows, the last against the upper row U with the closing nodes.
  void closerows(int32_t b, int32_t l, int32_t U, int32_t odd) {
    for (int32_t k = 0; k < l; ++k) patternrow(b, 0, 0, 0, 0);
    patternrow(b, U, z1, z2, odd);
  }

  // No side nodes left: rows that grow by two nodes each until the top is reached.
  void closetop(int32_t b, int32_t t) {
    const int32_t D = t - b, h = D / 2, odd = D % 2;
    const int32_t L0 = L, R0 = R, T0 = T;
    const float xl0 = x(L0), xr0 = x(R0), yl0 = y(L0), yt0 = y(T0);
    for (int32_t k = 1; k <= h; ++k) {
      const int32_t S = p.nodecount() + 1;
      const int32_t inner = b + 2 * k;
      const float yy = yl0 + (yt0 - yl0) * static_cast<float>(k) / static_cast<float>(h + 1);
      for (int32_t j = k; j <= k + b + 1; ++j) p.addnode(xl0 + (xr0 - xl0) * frac(j, inner), yy);
      int32_t q;
      if (z1 > 0) {
        q = z1;
        ++z1;
      } else {
        q = k == 1 ? L + 1 : T - 1;
      }
      quad(L, S, T, q);
      int32_t pr;
      if (z2 > 0) {
        pr = z2;
        --z2;
      } else {
        pr = k == 1 ? R + 1 : T0 + t - k + 1;
      }
      quad(S + b + 1, R, pr, T0 + t - k);
      patternrow(b, S + 1, S, S + b + 1, 0);
      L = S;
      R = S + b + 1;
      B = S + 1;
      ++T;
      if (k == 1) {
        if (z1 == 0) z1 = T0;
        if (z2 == 0) z2 = T0 + t - 1;
      }
    }
    patternrow(b, T, z1, z2, odd);
  }

  // Region with equal side counts l = r and top count t >= b.
  void core(int32_t b, int32_t l, int32_t t) {
    const int32_t D = t - b, h0 = D / 2;
    const int32_t odd = (D > 0 && D % 2 == 1) ? 1 : 0;
    int32_t h = h0;
    const int32_t l0 = l;
    for (int32_t call = 1; l >= h; ++call, --l) {
      if (call == l0 + 1) {
        // Only reached with h = 0: the row against the real top edge.
        patternrow(b, T, z1, z2, odd);
        return;
      }
      patternrow(b, 0, 0, 0, 0);
    }
    const int32_t Tentry = T, z1entry = z1, z2entry = z2;
    int32_t tl = T, tr = T + t - 1;
    while (h > 0 && l > 0) {
      peelstrip(b, l, tl, tr);
      --h;
    }
    if (h == 0) {
      if (b > 0 || l > 0) closerows(b, l, tl, odd);
      return;
    }
    T = Tentry;
    z1 = z1entry;
    z2 = z2entry;
    closetop(b, t);
  }
};

}  // namespace

PatternFrame normalizeedgecounts(int32_t& b, int32_t& l, int32_t& r, int32_t& t) {
  PatternFrame f;
  if (std::abs(t - b) < std::abs(r - l)) {
    const int32_t ob = b, ol = l, orr = r, ot = t;
    b = ol;
    l = ot;
    r = ob;
    t = orr;
    f.rotation = 1;
  }
  if (r < l) {
    std::swap(l, r);
    f.leftright = 1;
  }
  if (b < t) {
    std::swap(b, t);
    f.topbottom = 1;
  }
  return f;
}

void restoreframe(FacePattern& p, const PatternFrame& frame) {
  const int32_t n = p.nodecount();
  for (int32_t k = 1; k <= n; ++k) {
    float u = p.u(k), v = p.v(k);
    if (frame.topbottom) v = 1.0f - v;
    if (frame.leftright) u = 1.0f - u;
    if (frame.rotation) {
      const float nu = v, nv = 1.0f - u;
      u = nu;
      v = nv;
    }
    p.u(k) = u;
    p.v(k) = v;
  }
  if ((frame.topbottom != 0) != (frame.leftright != 0)) {
    for (int32_t e = 1; e <= p.elemcount(); ++e) {
      auto& q = p.elems[e];
      if (q[3] <= 0)
        std::swap(q[1], q[2]);
      else
        std::swap(q[1], q[3]);
    }
  }
}

void smoothpattern(FacePattern& p) {
  const int32_t n = p.nodecount(), ne = p.elemcount();
  if (n <= 0 || ne <= 0) return;
  std::vector<float> xyz(3 * static_cast<size_t>(n));
  for (int32_t k = 1; k <= n; ++k) {
    xyz[3 * (k - 1)] = p.u(k);
    xyz[3 * (k - 1) + 1] = p.v(k);
    xyz[3 * (k - 1) + 2] = 0.0f;
  }
  std::vector<int32_t> recs(4 * static_cast<size_t>(ne));
  for (int32_t e = 1; e <= ne; ++e)
    for (int32_t q = 0; q < 4; ++q) recs[4 * (e - 1) + q] = p.elems[e][q];
  std::vector<int32_t> inner(static_cast<size_t>(n));
  undistortarrays({.elements = recs.data(), .layout = 0, .width = 4, .count = ne, .coords = xyz.data(),
                   .nodecount = n, .innerflags = inner.data()});
  for (int32_t k = 1; k <= n; ++k) {
    p.u(k) = xyz[3 * (k - 1)];
    p.v(k) = xyz[3 * (k - 1) + 1];
  }
}

int32_t largecountgap(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t kind) {
  if (kind >= 40) return std::max(std::abs(c1 - c4), std::abs(c3 - c2)) >= 3 ? 1 : 0;
  const int32_t lo = std::min({c1, c2, c3});
  if (lo >= 3) return 1;
  const int32_t ties = (c1 == lo) + (c2 == lo) + (c3 == lo);
  return ties == 1 ? 1 : 0;
}

void quadpatternsmall(int32_t b, int32_t l, int32_t r, int32_t t, FacePattern& out) {
  out.clear();
  out.addnode(0, 0);
  out.addnode(1, 0);
  out.addnode(1, 1);
  out.addnode(0, 1);
  const bool hb = b > 0, hl = l > 0, hr = r > 0, ht = t > 0;
  if (!hb && !hl && !hr && !ht) {
    out.addelem(1, 2, 3, 4);
    return;
  }
  int32_t code[16] = {};
  for (int32_t k = 1; k <= 4; ++k) code[k] = k;
  if (hb) code[11] = out.addnode(0.5f, 0.0f);
  if (hl) code[12] = out.addnode(0.0f, 0.5f);
  if (hr) code[13] = out.addnode(1.0f, 0.5f);
  if (ht) code[14] = out.addnode(0.5f, 1.0f);
  code[15] = out.addnode(0.5f, 0.5f);
  struct Row {
    bool b, l, r, t;
    bool centre;
    int32_t n;
    int32_t e[4][4];
  };
  static const Row table[] = {
      {1, 1, 1, 1, 1, 4, {{1, 11, 15, 12}, {11, 2, 13, 15}, {12, 15, 14, 4}, {15, 13, 3, 14}}},
      {0, 1, 1, 1, 1, 4, {{1, 2, 15, 12}, {2, 13, 15, 0}, {12, 15, 14, 4}, {15, 13, 3, 14}}},
      {1, 0, 1, 1, 1, 4, {{1, 11, 15, 0}, {11, 2, 13, 15}, {1, 15, 14, 4}, {15, 13, 3, 14}}},
      {1, 1, 0, 1, 1, 4, {{1, 11, 15, 12}, {11, 2, 3, 15}, {12, 15, 14, 4}, {15, 3, 14, 0}}},
      {1, 1, 1, 0, 1, 4, {{1, 11, 15, 12}, {11, 2, 13, 15}, {12, 15, 4, 0}, {15, 13, 3, 4}}},
      {1, 0, 0, 1, 0, 2, {{1, 11, 14, 4}, {11, 2, 3, 14}}},
      {0, 1, 1, 0, 0, 2, {{1, 2, 13, 12}, {12, 13, 3, 4}}},
      {1, 0, 1, 0, 1, 3, {{1, 11, 15, 4}, {11, 2, 13, 15}, {15, 13, 3, 4}}},
      {0, 0, 1, 1, 1, 3, {{1, 2, 13, 15}, {1, 15, 14, 4}, {15, 13, 3, 14}}},
      {0, 1, 0, 1, 1, 3, {{1, 2, 15, 12}, {12, 15, 14, 4}, {2, 3, 14, 15}}},
      {1, 1, 0, 0, 1, 3, {{1, 11, 15, 12}, {11, 2, 3, 15}, {12, 15, 3, 4}}},
      {1, 0, 0, 0, 0, 2, {{1, 11, 3, 4}, {11, 2, 3, 0}}},
      {0, 1, 0, 0, 0, 2, {{1, 2, 3, 12}, {12, 3, 4, 0}}},
      {0, 0, 1, 0, 0, 2, {{1, 2, 13, 4}, {13, 3, 4, 0}}},
      {0, 0, 0, 1, 0, 2, {{1, 2, 14, 4}, {2, 3, 14, 0}}},
  };
  for (const Row& row : table) {
    if (row.b != hb || row.l != hl || row.r != hr || row.t != ht) continue;
    if (!row.centre) out.uv.resize(out.uv.size() - 2);
    for (int32_t k = 0; k < row.n; ++k)
      out.addelem(code[row.e[k][0]], code[row.e[k][1]], code[row.e[k][2]], code[row.e[k][3]]);
    return;
  }
}

void quadpattern(int32_t b, int32_t l, int32_t r, int32_t t, FacePattern& out) {
  if (std::max({b, l, r, t}) <= 1) {
    quadpatternsmall(b, l, r, t, out);
    return;
  }
  b = std::max(b, 0);
  l = std::max(l, 0);
  r = std::max(r, 0);
  t = std::max(t, 0);
  PatternFrame frame = normalizeedgecounts(b, l, r, t);
  if (b > t) {
    std::swap(b, t);
    frame.topbottom ^= 1;
  }
  out.clear();
  // Boundary: left side bottom to top, right side, inner bottom nodes, inner top nodes.
  for (int32_t j = 0; j <= l + 1; ++j) out.addnode(0.0f, frac(j, l));
  for (int32_t j = 0; j <= r + 1; ++j) out.addnode(1.0f, frac(j, r));
  for (int32_t j = 1; j <= b; ++j) out.addnode(frac(j, b), 0.0f);
  for (int32_t j = 1; j <= t; ++j) out.addnode(frac(j, t), 1.0f);
  Region g{out};
  g.L = 1;
  g.R = l + 3;
  g.B = l + r + 5;
  g.T = l + r + b + 5;
  if (r == l) {
    g.core(b, l, t);
  } else {
    int32_t z = 0;
    const int32_t steps = r - l;
    for (int32_t s = 0; s < steps; ++s) {
      g.peelcorner(b, l, z, steps - s);
      --t;
      --r;
    }
    if (b > 0 || l > 0 || t >= 2) {
      g.z1 = z;
      g.z2 = 0;
      g.core(b, l, t);
    } else if (t == 1) {
      g.quad(g.L, g.R, g.R + 1, z + 1);
      g.tri(g.L, z + 1, z);
    } else {
      g.quad(g.L, g.R, g.R + 1, z);
    }
  }
  if (frame.any()) restoreframe(out, frame);
  smoothpattern(out);
}

BandLayout bandlayout(int32_t b, int32_t l, int32_t r, int32_t t) {
  BandLayout y;
  const int32_t D = b - t;
  const int32_t s = l;
  int32_t N;
  if (s <= 6)
    N = 2;
  else if (D >= 8 && s >= 14)
    N = 5;
  else if (D >= 5 && s >= 11)
    N = 4;
  else
    N = 3;
  y.bands = N;
  auto split = [N](int32_t count, int32_t* a) {
    if (N == 2) {
      a[1] = (count - 1) / 2;
      a[2] = a[1] + (count % 2 == 0 ? 1 : 0);
      return;
    }
    const int32_t inner = count - (N - 1);
    const int32_t q = inner / N, extra = inner % N;
    for (int32_t k = 1; k <= N; ++k) a[k] = q + (k <= extra ? 1 : 0);
  };
  split(l, y.a);
  split(r, y.ar);
  const float c = static_cast<float>(D) / static_cast<float>(N) - 0.5f;
  y.m[0] = b;
  y.m[N] = t;
  auto tr = [](float x) { return static_cast<int32_t>(x); };
  for (int32_t k = 1; k < N; ++k) {
    int32_t m;
    if (N == 2)
      m = (t + b) / 2;
    else if (k <= 2)
      m = tr(static_cast<float>(y.m[k - 1]) - c);
    else if (N == 4)
      m = tr(static_cast<float>(t) + c);  // k = 3
    else
      m = tr(static_cast<float>(t) + static_cast<float>(N - k) * c);  // N = 5: 2c, then c
    if ((y.m[k - 1] + y.a[k] + y.ar[k] + m) % 2 != 0) ++m;
    y.m[k] = std::max(m, 0);
  }
  return y;
}

void quadbandpattern(int32_t b, int32_t l, int32_t r, int32_t t, FacePattern& out) {
  b = std::max(b, 0);
  l = std::max(l, 0);
  r = std::max(r, 0);
  t = std::max(t, 0);
  const PatternFrame frame = normalizeedgecounts(b, l, r, t);
  out.clear();
  if (l == 0 || r == 0) {
    quadpattern(b, l, r, t, out);
  } else {
    const BandLayout y = bandlayout(b, l, r, t);
    const int32_t N = y.bands;
    // Heights of the dividing lines on both sides.
    float yl[6] = {}, yr[6] = {};
    int32_t sl = 0, sr = 0;
    for (int32_t k = 1; k < N; ++k) {
      sl += y.a[k] + 1;
      sr += y.ar[k] + 1;
      yl[k] = frac(sl, l);
      yr[k] = frac(sr, r);
    }
    yl[N] = yr[N] = 1.0f;
    FacePattern band;
    int32_t prevfirst = 0, prevlast = 0;  // node range of the band below
    for (int32_t k = 1; k <= N; ++k) {
      quadpattern(y.m[k - 1], y.a[k], y.ar[k], y.m[k], band);
      const int32_t base = out.nodecount();
      const int32_t nb = band.nodecount();
      // Seam: a bottom node of this band that matches a top node of the band below is
      // that node; the others are kept and renumbered in their order.
      std::vector<int32_t> map(static_cast<size_t>(nb) + 1, 0);
      if (k > 1) {
        for (int32_t i = prevfirst; i <= prevlast; ++i) {
          if (std::fabs(out.v(i) - 1.0f) > 0.001f) continue;
          for (int32_t j = 1; j <= nb; ++j) {
            if (band.v(j) <= 0.001f && std::fabs(band.u(j) - out.u(i)) <= 0.001f) {
              if (map[j] == 0) map[j] = i;
              break;
            }
          }
        }
      }
      std::vector<char> used(static_cast<size_t>(nb) + 1, 0);
      for (int32_t e = 1; e <= band.elemcount(); ++e)
        for (int32_t q : band.elems[e])
          if (q > 0) used[q] = 1;
      for (int32_t j = 1; j <= nb; ++j)
        if (map[j] == 0 && used[j]) map[j] = out.addnode(band.u(j), band.v(j));
      for (int32_t e = 1; e <= band.elemcount(); ++e) {
        const auto& q = band.elems[e];
        out.addelem(map[q[0]], map[q[1]], map[q[2]], q[3] > 0 ? map[q[3]] : 0);
      }
      // Band-local coordinates of the nodes of the band below are final now.
      if (k > 1) {
        for (int32_t i = prevfirst; i <= prevlast; ++i) {
          const float u = out.u(i), v = out.v(i);
          out.v(i) = (1 - v) * ((1 - u) * yl[k - 2] + u * yr[k - 2]) +
                     v * ((1 - u) * yl[k - 1] + u * yr[k - 1]);
        }
      }
      prevfirst = base + 1;
      prevlast = out.nodecount();
    }
    for (int32_t i = prevfirst; i <= prevlast; ++i) {
      const float u = out.u(i), v = out.v(i);
      out.v(i) = (1 - v) * ((1 - u) * yl[N - 1] + u * yr[N - 1]) + v * ((1 - u) * yl[N] + u * yr[N]);
    }
  }
  if (frame.any()) restoreframe(out, frame);
}
