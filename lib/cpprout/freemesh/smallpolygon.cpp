// Triangulation of fronts of three to six nodes: the end of every front and the
// pentagons and hexagons that some rules cut off the front.
#include <algorithm>

#include "cpprout/freemesh/frontspace.h"

namespace {

constexpr float k135 = 2.3561945f;
constexpr float k150 = 2.6179938f;

double area2(const std::vector<float>& c, int32_t a, int32_t b, int32_t d) {
  return cross3(c, a, b, d);
}

int32_t argmax(const float* a, int32_t n) {
  int32_t m = 0;
  for (int32_t i = 1; i < n; ++i)
    if (a[i] > a[m]) m = i;
  return m;
}
int32_t argmin(const float* a, int32_t n) {
  int32_t m = 0;
  for (int32_t i = 1; i < n; ++i)
    if (a[i] < a[m]) m = i;
  return m;
}

}  // namespace

// Ear clipping of a small simple polygon: the fallback when the angle rules would leave
// a folded triangle (a polygon with more than one reflex corner).
void earclip(MeshArrays& m, std::vector<int32_t> w) {
  const std::vector<float>& c = cref(m);
  while (w.size() > 3) {
    size_t n = w.size();
    size_t best = n;
    double bestq = -1;
    for (size_t i = 0; i < n; ++i) {
      int32_t a = w[(i + n - 1) % n], b = w[i], d = w[(i + 1) % n];
      double ar = area2(c, a, b, d);
      if (ar <= 0) continue;
      bool inside = false;
      for (size_t j = 0; j < n && !inside; ++j) {
        int32_t q = w[j];
        if (q == a || q == b || q == d) continue;
        inside = area2(c, a, b, q) >= 0 && area2(c, b, d, q) >= 0 && area2(c, d, a, q) >= 0;
      }
      if (inside) continue;
      // Prefer the ear with the best shape: area over the sum of squared sides.
      double q = ar / (dist2(c, a, b) + dist2(c, b, d) + dist2(c, d, a));
      if (q > bestq) {
        bestq = q;
        best = i;
      }
    }
    if (best == n) best = 0;  // no clean ear (degenerate input): cut anyway
    size_t i = best;
    addtri(m, w[(i + n - 1) % n], w[i], w[(i + 1) % n]);
    w.erase(w.begin() + (ptrdiff_t)i);
  }
  if (w.size() == 3) addtri(m, w[0], w[1], w[2]);
}

// Runs a triangulation rule and keeps its triangles only when they are sound within the
// polygon (counter-clockwise, not overlapping, not crossing its edges); otherwise the
// polygon is cut into ears.
namespace {
template <class F>
void checked(MeshArrays& m, const int32_t* w, int32_t n, F rule) {
  int32_t first = m.tricount;
  rule();
  std::vector<int32_t> edges;
  for (int32_t i = 0; i < n; ++i) edges.insert(edges.end(), {w[i], w[(i + 1) % n]});
  if (trianglesclear(m, first, edges)) return;
  m.tricount = first;
  earclip(m, std::vector<int32_t>(w, w + n));
}

}  // namespace

void meshring(MeshArrays& m, const int32_t* w, const float* a, int32_t n) {
  if (n == 3) {
    addtri(m, w[0], w[1], w[2]);
  } else if (n == 4) {
    checked(m, w, n, [&] { meshquadrilateral(m, w, a); });
  } else if (n == 5) {
    checked(m, w, n, [&] { meshpentagon(m, w, a); });
  } else if (n == 6) {
    checked(m, w, n, [&] { meshhexagon(m, w, a); });
  }
}

void splitquad(MeshArrays& m, int32_t a, int32_t b, int32_t c, int32_t d, bool alongac) {
  if (alongac) {
    addtri(m, a, b, c);
    addtri(m, a, c, d);
  } else {
    addtri(m, a, b, d);
    addtri(m, b, c, d);
  }
}

void splitquadshort(MeshArrays& m, int32_t a, int32_t b, int32_t c, int32_t d) {
  const std::vector<float>& x = cref(m);
  bool ac = dist2(x, d, b) >= dist2(x, c, a);
  // A non-convex quadrilateral has one usable diagonal only.
  if (ac && (area2(x, a, b, c) <= 0 || area2(x, a, c, d) <= 0)) ac = false;
  else if (!ac && (area2(x, a, b, d) <= 0 || area2(x, b, c, d) <= 0)) ac = true;
  splitquad(m, a, b, c, d, ac);
}

void splitquadobtuse(MeshArrays& m, int32_t a, int32_t b, int32_t c, int32_t d) {
  const std::vector<float>& x = cref(m);
  bool bd;
  if (dot3(x, a, b, d) >= 0) {
    bd = true;
  } else if (dot3(x, b, c, a) >= 0) {
    bd = false;
  } else {
    double sa = sine3(x, a, b, d), sb = sine3(x, b, c, a);
    bd = !(sb > sa);
  }
  splitquad(m, a, b, c, d, !bd);
}

void meshquadrilateral(MeshArrays& m, const int32_t* w, const float* a) {
  int32_t k = argmax(a, 4);
  if (a[k] < k150) {
    splitquadshort(m, w[0], w[1], w[2], w[3]);
  } else {
    addtri(m, w[k], w[(k + 1) % 4], w[(k + 2) % 4]);
    addtri(m, w[k], w[(k + 2) % 4], w[(k + 3) % 4]);
  }
}

void meshpentagon(MeshArrays& m, const int32_t* w, const float* a) {
  auto W = [&](int32_t i) { return w[((i % 5) + 5) % 5]; };
  auto A = [&](int32_t i) { return a[((i % 5) + 5) % 5]; };
  int32_t k = argmax(a, 5);
  if (a[k] > k135) {
    float h = A(k + 1), l = A(k - 1);
    if (h <= l) {
      addtri(m, W(k), W(k + 1), W(k + 2));
      if (l >= k150) splitquadobtuse(m, W(k + 4), W(k), W(k + 2), W(k + 3));
      else splitquadshort(m, W(k), W(k + 2), W(k + 3), W(k + 4));
    } else {
      addtri(m, W(k), W(k + 3), W(k + 4));
      if (h >= k150) splitquadobtuse(m, W(k), W(k + 1), W(k + 2), W(k + 3));
      else splitquadshort(m, W(k), W(k + 1), W(k + 2), W(k + 3));
    }
  } else {
    int32_t s = argmin(a, 5);
    addtri(m, W(s), W(s + 1), W(s - 1));
    splitquadshort(m, W(s + 1), W(s + 2), W(s + 3), W(s + 4));
  }
}

void meshhexagon(MeshArrays& m, const int32_t* w, const float* a) {
  auto W = [&](int32_t i) { return w[((i % 6) + 6) % 6]; };
  auto A = [&](int32_t i) { return a[((i % 6) + 6) % 6]; };
  int32_t k = argmax(a, 6);
  int32_t c;
  if (a[k] > k135 && A(k - 1) <= A(k + 1) && A(k - 1) <= k150) c = k - 1;
  else if (a[k] > k135 && A(k + 1) < A(k - 1) && A(k + 1) <= k150) c = k + 1;
  else c = argmin(a, 6);
  addtri(m, W(c), W(c + 1), W(c - 1));
  int32_t pw[5] = {W(c + 1), W(c + 2), W(c + 3), W(c + 4), W(c + 5)};
  float pa[5] = {0, A(c + 2), A(c + 3), A(c + 4), 0};
  float l1, l2;
  pa[0] = cornerangle(cref(m), pw[0], pw[1], pw[4], l1, l2);
  pa[4] = cornerangle(cref(m), pw[4], pw[0], pw[3], l1, l2);
  meshpentagon(m, pw, pa);
}

int32_t meshsmallpolygon(MeshArrays& m, FrontNode* v, int32_t n, float /*size*/, int32_t mode) {
  const std::vector<float>& c = cref(m);
  if (mode == kCloseMode) {
    int32_t w[6];
    float a[6];
    FrontNode* p = v;
    for (int32_t i = 0; i < n && i < 6; ++i, p = p->next) {
      w[i] = p->node;
      a[i] = p->angle;
    }
    if (n >= 3 && n <= 6) meshring(m, w, a, n);
    freering(v);
    return 0;
  }
  FrontNode* P1 = v->prev;
  FrontNode* P2 = P1->prev;
  FrontNode* E = v;
  for (int32_t i = 0; i < n - 2; ++i) E = E->next;
  if (cornerfails(c, E->node, E->next->node, P1->node, 0.4) ||
      cornerfails(c, P1->node, E->node, P2->node, 0.4))
    return 1;
  // The cut polygon v .. E, P1 is triangulated and checked first; only then do v ..
  // E.prev leave the front.
  int32_t w[6];
  float a[6], lb, lc;
  int32_t k = 0;
  for (FrontNode* p = v; p != E; p = p->next, ++k) {
    w[k] = p->node;
    a[k] = p->angle;
  }
  w[k] = E->node;
  a[k] = cornerangle(c, E->node, P1->node, E->prev->node, lb, lc);
  w[k + 1] = P1->node;
  a[k + 1] = cornerangle(c, P1->node, v->node, E->node, lb, lc);
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  meshring(m, w, a, n);
  if (!keepvalid(m, v, t0, n0)) return 1;
  std::vector<FrontNode*> moved;
  for (FrontNode* p = v; p != E; p = p->next) moved.push_back(p);
  P1->next = E;
  E->prev = P1;
  for (FrontNode* p : moved) destroyrecord(p);
  frontangle(c, P1);
  return 0;
}
