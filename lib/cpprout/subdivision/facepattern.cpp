/*
 * Builds the element pattern of a face from the node counts of its sides, repairs it if it is
 * folded, and can write it out as mapped mesh rows. A generator chosen by face kind and counts
 * fills the pattern, which then passes through untanglepattern; this leaves a sound pattern alone
 * and otherwise moves only the inner nodes. Triangle patterns hold u stretched over the width left
 * at height v, so the repair works in real face coordinates and converts back. Nodes and elements
 * are numbered from 1.
 */
#include "cpprout/subdivision/facepattern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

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
    // Only the triangle branch passes patterncode on; for a quadrilateral it keeps the caller's
    // value. The fourth count has no effect on a triangle.
    tripattern(first, second, third, out, patterncode);
    untanglepattern(out, true);
    return;
  }
  if (largecountgap(first, second, third, fourth, 40) != 0)
    quadbandpattern(first, second, third, fourth, out);
  else
    quadpattern(first, second, third, fourth, out);
  untanglepattern(out, false);
}

void patterntorows(const FacePattern& pattern, MappedMesh& out) {
  const int32_t n = pattern.nodecount(), ne = pattern.elemcount();
  out.growto(n, ne);
  for (int32_t e = 1; e <= ne; ++e) {
    int32_t* r = out.row(e);
    std::fill(r, r + out.rowwidth, 0);
    const auto& q = pattern.elems[e];
    // The type is in word 0 here and the nodes follow directly. A zero fourth node marks a
    // triangle.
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
    // Near the apex 1 - v approaches 0, so u is left as it is there.
    if (y < 0.999f) p.u(k) = p.u(k) / (1.0f - y);
  }
}

namespace {

double area2(const std::vector<double>& x, const std::vector<double>& y, int32_t a, int32_t b,
             int32_t c) {
  // Twice the signed area of the triangle a, b, c, positive when it runs counter-clockwise.
  return (x[b] - x[a]) * (y[c] - y[a]) - (y[b] - y[a]) * (x[c] - x[a]);
}

// True when an element is folded or two nodes nearly coincide.
bool patternisfolded(const FacePattern& p, const std::vector<double>& x,
                     const std::vector<double>& y) {
  for (int32_t e = 1; e <= p.elemcount(); ++e) {
    const auto& q = p.elems[e];
    if (q[3] == 0) {
      // Written as a negated comparison so that an area that is not a number also counts as
      // folded.
      if (!(area2(x, y, q[0], q[1], q[2]) > 1e-14)) return true;
      continue;
    }
    // A simple counter-clockwise quadrilateral: one of its diagonals cuts it into two
    // positive triangles.
    const bool d13 = area2(x, y, q[0], q[1], q[2]) > 1e-14 && area2(x, y, q[0], q[2], q[3]) > 1e-14;
    const bool d24 = area2(x, y, q[0], q[1], q[3]) > 1e-14 && area2(x, y, q[1], q[2], q[3]) > 1e-14;
    if (!d13 && !d24) return true;
  }
  const int32_t n = p.nodecount();
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) order[k] = k + 1;
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return x[a] < x[b]; });
  // With the nodes sorted by x, each is compared only with followers less than 0.001 away in x,
  // which avoids testing all pairs.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n && x[order[j]] - x[order[i]] < 0.001; ++j)
      if (std::hypot(x[order[j]] - x[order[i]], y[order[j]] - y[order[i]]) < 0.001) return true;
  return false;
}

}  // namespace

bool untanglepattern(FacePattern& p, bool triangle) {
  const int32_t n = p.nodecount(), ne = p.elemcount();
  if (n <= 0 || ne <= 0) return false;
  std::vector<double> x(static_cast<size_t>(n) + 1), y(static_cast<size_t>(n) + 1);
  for (int32_t k = 1; k <= n; ++k) {
    // y is set first because the real x of a triangle node depends on it: u = 0.5 at v = 0.5 lies
    // at x = 0.25.
    y[k] = p.v(k);
    x[k] = triangle ? p.u(k) * (1.0 - y[k]) : p.u(k);
  }
  if (!patternisfolded(p, x, y)) return false;
  // Boundary nodes: ends of the edges that only one element uses.
  std::map<std::pair<int32_t, int32_t>, int32_t> uses;
  for (int32_t e = 1; e <= ne; ++e) {
    const auto& q = p.elems[e];
    const int32_t c = q[3] == 0 ? 3 : 4;
    for (int32_t k = 0; k < c; ++k) {
      const int32_t a = q[k], b = q[(k + 1) % c];
      // The smaller node goes first in the key, so neighbours that run along an edge in opposite
      // directions count as users of the same edge.
      ++uses[{std::min(a, b), std::max(a, b)}];
    }
  }
  std::vector<char> fixed(static_cast<size_t>(n) + 1, 0);
  for (const auto& [edge, count] : uses)
    if (count == 1) fixed[edge.first] = fixed[edge.second] = 1;
  // Neighbours in the pattern with every quadrilateral cut along the diagonal that joins
  // fewer boundary nodes.
  std::vector<std::vector<int32_t>> nb(static_cast<size_t>(n) + 1);
  auto link = [&](int32_t a, int32_t b) {
    nb[a].push_back(b);
    nb[b].push_back(a);
  };
  // Taken from the map rather than from the elements, so an edge shared by two elements links its
  // nodes once and carries a single weight.
  for (const auto& [edge, count] : uses) link(edge.first, edge.second);
  for (int32_t e = 1; e <= ne; ++e) {
    const auto& q = p.elems[e];
    if (q[3] == 0) continue;
    if (fixed[q[0]] + fixed[q[2]] <= fixed[q[1]] + fixed[q[3]])
      link(q[0], q[2]);
    else
      link(q[1], q[3]);
  }
  // Conjugate gradients on the graph Laplacian of the inner nodes, both coordinates.
  std::vector<int32_t> inner;
  std::vector<int32_t> index(static_cast<size_t>(n) + 1, -1);
  for (int32_t k = 1; k <= n; ++k)
    if (!fixed[k]) {
      index[k] = static_cast<int32_t>(inner.size());
      inner.push_back(k);
    }
  const size_t m = inner.size();
  // Puts each inner node at the mean of its neighbours, with the boundary nodes held. Their
  // coordinates form the right-hand side: an inner node with four fixed neighbours at 0, 0, 1 and
  // 1 gives 4x = 2, so x = 0.5.
  for (std::vector<double>* coord : {&x, &y}) {
    std::vector<double>& c = *coord;
    std::vector<double> rhs(m, 0.0), sol(m), r(m), d(m), ad(m);
    for (size_t i = 0; i < m; ++i) {
      sol[i] = c[inner[i]];
      for (int32_t j : nb[inner[i]])
        if (fixed[j]) rhs[i] += c[j];
    }
    auto apply = [&](const std::vector<double>& v, std::vector<double>& out) {
      for (size_t i = 0; i < m; ++i) {
        double s = static_cast<double>(nb[inner[i]].size()) * v[i];
        for (int32_t j : nb[inner[i]])
          if (!fixed[j]) s -= v[index[j]];
        out[i] = s;
      }
    };
    apply(sol, ad);
    double rr = 0, bb = 0;
    for (size_t i = 0; i < m; ++i) {
      r[i] = rhs[i] - ad[i];
      d[i] = r[i];
      rr += r[i] * r[i];
      bb += rhs[i] * rhs[i];
    }
    // Stops once the squared residual is tiny against the right-hand side, or after a number of
    // steps that grows with the unknowns. Without inner nodes rr is 0 and the loop is not entered.
    for (size_t it = 0; it < 4 * m + 100 && rr > 1e-26 * std::max(bb, 1.0); ++it) {
      apply(d, ad);
      double dad = 0;
      for (size_t i = 0; i < m; ++i) dad += d[i] * ad[i];
      // A direction without positive curvature would make the step length meaningless, so the
      // solution reached so far is kept.
      if (!(dad > 0)) break;
      const double alpha = rr / dad;
      double rr2 = 0;
      for (size_t i = 0; i < m; ++i) {
        sol[i] += alpha * d[i];
        r[i] -= alpha * ad[i];
        rr2 += r[i] * r[i];
      }
      const double beta = rr2 / rr;
      rr = rr2;
      for (size_t i = 0; i < m; ++i) d[i] = r[i] + beta * d[i];
    }
    for (size_t i = 0; i < m; ++i) c[inner[i]] = sol[i];
  }
  // Smoothed in the real face, then back to the pattern's coordinates.
  FacePattern real = p;
  for (int32_t k = 1; k <= n; ++k) {
    real.u(k) = static_cast<float>(x[k]);
    real.v(k) = static_cast<float>(y[k]);
  }
  smoothpattern(real);
  for (int32_t k = 1; k <= n; ++k) {
    // Boundary nodes keep their exact pattern coordinates, whatever the smoothing did to the copy.
    if (fixed[k]) continue;
    const float yy = real.v(k);
    p.v(k) = yy;
    p.u(k) = triangle && yy < 0.999f ? real.u(k) / (1.0f - yy) : real.u(k);
  }
  // True tells the caller that the pattern was folded and its inner nodes were moved.
  return true;
}
