#include "cpprout/editing/trianglestoquads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct PairEdge {
  int32_t a, b;       // lower and higher node
  int32_t t1, t2;     // triangles (0-based), t2 = -1 while there is none
  int32_t key;
  int32_t next;       // hash chain, 0 ends
};

constexpr int32_t kBoundaryKey = 500000;
constexpr int32_t kRejectedKey = 100000;
constexpr int32_t kPairLimit = 20000;

// Candidate quadrilateral over the edge of triangles t1 and t2: the corners of t1 starting
// after the shared edge, then the node that follows the edge in t2.
void candidate(const int32_t* tri, const PairEdge& r, int32_t* quad) {
  const int32_t* p = tri + 3 * static_cast<size_t>(r.t1);
  const int32_t* q = tri + 3 * static_cast<size_t>(r.t2);
  int32_t e = 0;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t u = p[k], v = p[(k + 1) % 3];
    if ((u == r.a && v == r.b) || (u == r.b && v == r.a)) {
      e = k;
      break;
    }
  }
  quad[0] = p[(e + 1) % 3];
  quad[1] = p[(e + 2) % 3];
  quad[2] = p[e];
  quad[3] = quad[2];
  for (int32_t k = 0; k < 3; ++k)
    if (q[k] == p[e]) quad[3] = q[(k + 1) % 3];
}

// All four corners turn left: a counter-clockwise convex quadrilateral.
bool convexccw(const float* coords, const int32_t* q) {
  for (int32_t i = 0; i < 4; ++i) {
    const float* a = coords + 3 * static_cast<size_t>(q[(i + 3) % 4]);
    const float* b = coords + 3 * static_cast<size_t>(q[i]);
    const float* c = coords + 3 * static_cast<size_t>(q[(i + 1) % 4]);
    const double cr = (double(b[0]) - a[0]) * (double(c[1]) - b[1]) -
                      (double(b[1]) - a[1]) * (double(c[0]) - b[0]);
    if (!(cr > 0)) return false;
  }
  return true;
}

}  // namespace

double quadquality(const float* coords, const int32_t* q) {
  double sum = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const float* c = coords + 3 * static_cast<size_t>(q[i]);
    const float* n = coords + 3 * static_cast<size_t>(q[(i + 1) % 4]);
    const float* p = coords + 3 * static_cast<size_t>(q[(i + 3) % 4]);
    const double ux = double(n[0]) - c[0], uy = double(n[1]) - c[1];
    const double vx = double(p[0]) - c[0], vy = double(p[1]) - c[1];
    const double uu = ux * ux + uy * uy, vv = vx * vx + vy * vy;
    if (uu < 1e-8 || vv < 1e-8) return 10;
    if ((ux * vy - uy * vx) / std::sqrt(uu * vv) < 0.5) return 10;
    const double dot = ux * vx + uy * vy;
    const double cc = dot * dot / (uu * vv);
    if (cc > 0.75) return 10;
    sum += cc;
  }
  return sum;
}

int32_t trianglestoquads(const float* coords, int32_t nodecount, int32_t* tri, int32_t count,
                         int32_t* out) {
  if (count <= 0) return 0;
  // Node numbers outside 1..nodecount would index past the hash and the coordinates; such
  // triangles are passed through untouched.
  std::vector<int32_t> bad(static_cast<size_t>(count), 0);
  for (int32_t t = 0; t < count; ++t)
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t v = tri[3 * t + k];
      if (v < 1 || v > nodecount) bad[t] = 1;
    }

  std::vector<PairEdge> edges(1);
  edges.reserve(3 * static_cast<size_t>(count) + 3);
  {
    std::vector<int32_t> heads(2 * static_cast<size_t>(nodecount) + 2, 0);
    for (int32_t t = 0; t < count; ++t) {
      if (bad[t]) continue;
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t u = tri[3 * t + k], v = tri[3 * t + (k + 1) % 3];
        const int32_t a = std::min(u, v), b = std::max(u, v);
        int32_t* link = &heads[a + b];
        bool found = false;
        while (*link != 0) {
          PairEdge& r = edges[*link];
          if (r.a == a && r.b == b) {
            r.t2 = t;  // a third triangle on the edge replaces the second
            found = true;
            break;
          }
          link = &r.next;
        }
        if (!found) {
          edges.push_back({a, b, t, -1, 0, 0});
          *link = static_cast<int32_t>(edges.size()) - 1;
        }
      }
    }
  }

  const int32_t nedges = static_cast<int32_t>(edges.size()) - 1;
  std::vector<std::pair<int32_t, int32_t>> keyed(static_cast<size_t>(nedges));
  for (int32_t k = 1; k <= nedges; ++k) {
    PairEdge& r = edges[k];
    if (r.t2 < 0) {
      r.key = kBoundaryKey;
    } else {
      int32_t quad[4];
      candidate(tri, r, quad);
      const double q = quadquality(coords, quad);
      r.key = q >= 10 ? kRejectedKey : static_cast<int32_t>(q * 10000);
    }
    keyed[k - 1] = {r.key, k};
  }
  // Stable: equal keys keep edge order, so the same input always gives the same mesh.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });

  std::vector<int32_t> used(static_cast<size_t>(count), 0);
  int32_t written = 0;
  for (const auto& [key, k] : keyed) {
    if (key > kPairLimit) break;
    const PairEdge& r = edges[k];
    if (r.t2 < 0 || used[r.t1] || used[r.t2]) continue;
    candidate(tri, r, out + 4 * static_cast<size_t>(written));
    ++written;
    used[r.t1] = used[r.t2] = 1;
  }

  // The free triangles move to the front; a consumed one gets first node 0 below.
  int32_t e = 0;
  std::vector<int32_t> freebad;
  for (int32_t t = 0; t < count; ++t) {
    if (used[t]) continue;
    if (t != e) std::copy(tri + 3 * t, tri + 3 * t + 3, tri + 3 * e);
    freebad.push_back(bad[t]);
    ++e;
  }

  for (int32_t s = 0; s < e - 3; ++s) {
    if (tri[3 * s] == 0 || freebad[s]) continue;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t f = tri[3 * s + k];
      int32_t ring[4] = {s, 0, 0, 0};
      int32_t found = 1;
      for (int32_t t = s + 1; t < e && found < 4; ++t) {
        if (tri[3 * t] == 0 || freebad[t]) continue;
        if (tri[3 * t] == f || tri[3 * t + 1] == f || tri[3 * t + 2] == f) ring[found++] = t;
      }
      if (found < 4) continue;
      // (first, second): the two nodes after f in each triangle's cyclic order.
      int32_t first[4], second[4];
      for (int32_t r = 0; r < 4; ++r) {
        const int32_t* p = tri + 3 * ring[r];
        int32_t j = 0;
        while (p[j] != f) ++j;
        first[r] = p[(j + 1) % 3];
        second[r] = p[(j + 2) % 3];
      }
      int32_t quad[4] = {first[0], 0, 0, 0};
      int32_t current = second[0];
      bool taken[4] = {true, false, false, false};
      bool ok = true;
      for (int32_t step = 1; step <= 3 && ok; ++step) {
        int32_t hit = -1;
        for (int32_t r = 1; r < 4; ++r)
          if (!taken[r] && first[r] == current) {
            hit = r;
            break;
          }
        if (hit < 0) {
          ok = false;
          break;
        }
        taken[hit] = true;
        quad[step] = current;
        current = second[hit];
      }
      // The ring must close, and its outline must itself be a sound element.
      if (ok && current == quad[0] && convexccw(coords, quad)) {
        std::copy(quad, quad + 4, out + 4 * static_cast<size_t>(written));
        ++written;
        for (int32_t r = 0; r < 4; ++r) tri[3 * ring[r]] = 0;
      }
      break;
    }
  }

  for (int32_t t = 0; t < e; ++t) {
    if (tri[3 * t] == 0 && !freebad[t]) continue;
    int32_t* o = out + 4 * static_cast<size_t>(written);
    o[0] = tri[3 * t];
    o[1] = tri[3 * t + 1];
    o[2] = tri[3 * t + 2];
    o[3] = 0;
    ++written;
  }
  return written;
}
