// Driver of the advancing-front mesher: in every step the front node of highest priority
// is chosen, the proximity step may divide the front, and otherwise the first rule of the
// cascade whose angle and distance conditions hold forms triangles there.
#include <algorithm>
#include <cmath>

#include "cpprout/freemesh/frontspace.h"

FrontNode* cutcornerx(MeshArrays& m, FrontNode* v, float X, FrontNode*& removed);

int32_t blocksedge(const std::vector<float>& c, int32_t a, int32_t b, int32_t q, float X) {
  if (dot3(c, a, b, q) < 0) return 0;
  double cr = cross3(c, a, b, q);
  if (cr > 0) return 1;
  double l = dist(c, a, b);
  if (l > 0 && std::fabs(cr) / l <= 0.4 * X) return 1;
  return 0;
}

namespace {

struct Window {
  FrontNode* K;
  FrontNode *N1, *N2, *N3, *N4, *N5, *P1, *P2;
  void read(FrontNode* k) {
    K = k;
    N1 = K->next;
    N2 = N1->next;
    N3 = N2->next;
    N4 = N3->next;
    N5 = N4->next;
    P1 = K->prev;
    P2 = P1->prev;
  }
};

// Direction of a new node at v: the left normal of the chosen edge e0 -> e1 near a
// straight or strongly reflex corner, else the interior bisector toward a (next) and b.
void newnodedirection(const std::vector<float>& c, FrontNode* v, int32_t a, int32_t b,
                      int32_t e0, int32_t e1, double& dx, double& dy) {
  float A = v->angle;
  if (std::fabs(A - kPi) <= (float)deg(10) || A >= (float)deg(210)) {
    leftnormal(c, e0, e1, dx, dy);
    return;
  }
  bisectorsum(c, v->node, a, dist(c, v->node, a), b, dist(c, v->node, b), dx, dy);
  double l = std::sqrt(dx * dx + dy * dy);
  if (l <= 0) {
    leftnormal(c, e0, e1, dx, dy);
    return;
  }
  dx /= l;
  dy /= l;
  if (A > kPi) {
    dx = -dx;
    dy = -dy;
  }
}

bool blocked(const std::vector<float>& c, FrontNode* Q, std::initializer_list<FrontNode*> skip,
             int32_t a, int32_t b, float X) {
  if (!Q) return false;
  for (FrontNode* s : skip)
    if (Q->node == s->node) return false;
  return blocksedge(c, a, b, Q->node, X) != 0;
}

// The cascade of element-forming rules at K. Returns 3 after a split (first and second
// set), else 0 with start naming the record of the next classification. A rule whose
// operation declines (what it would create is not sound) gives way to the next rule; when
// every rule has declined, a plain cut of a corner at K or a neighbour is tried, and when
// that is not sound either K is set aside as stuck.
int32_t cascade(MeshArrays& m, FrontNode* Kin, float X, float& t, FrontNode* Q, float d,
                int32_t count, FrontNode*& start, FrontNode*& first, FrontNode*& second) {
  const std::vector<float>& c = cref(m);
  Window w;
  w.read(Kin);
  auto A = [](FrontNode* r) { return r->angle; };
  const float a65 = 1.134464f, a125 = (float)deg(125), a135 = (float)deg(135);
  const float a185 = 3.2288592f, a230 = (float)deg(230), a210 = (float)deg(210);
  const float a180 = kPi, a10 = (float)deg(10), a20 = (float)deg(20), a90 = kPi / 2;
  const double X2 = (double)X * X;
  FrontNode* removed = nullptr;
  // cutcorner at "at"; true when it has cut (start set to its result).
  auto cut = [&](FrontNode* at) {
    FrontNode* r = cutcornerx(m, at, X, removed);
    if (!r) return false;
    start = r;
    return true;
  };
  // A single triangle that cuts off the corner at b between a and e (a -> b -> e), b
  // leaving the front.
  auto ear = [&](FrontNode* a, FrontNode* b, FrontNode* e) {
    const int32_t t0 = m.tricount, n0 = m.nodecount;
    addtri(m, a->node, b->node, e->node);
    if (!keepvalid(m, b, t0, n0)) return false;
    removefrontnode(c, b);
    return true;
  };

  // Sharp corner.
  if (A(w.K) < a65) {
    if (Q && Q->node != w.N1->node && Q->node != w.P1->node && Q->node != w.N2->node &&
        Q->node != w.P2->node && blocksedge(c, w.N1->node, w.P1->node, Q->node, X) &&
        splitatsharpcorner(m, w.K, Q, first, second) == 0)
      return 3;
    if (cut(w.K)) return 0;
  }
  // Two reflex or two obtuse nodes.
  bool reflex = A(w.K) > a185 && A(w.N1) > a185;
  bool obtuse = A(w.K) > a125 && A(w.N1) > a125;
  if (reflex || obtuse) {
    if (A(w.P1) < a135 && dist2(c, w.P2->node, w.K->node) < 2 * X2 && ear(w.P2, w.P1, w.K))
      return 0;
    if (A(w.N2) < a135 && dist2(c, w.N3->node, w.N1->node) < 2 * X2 && ear(w.N1, w.N2, w.N3))
      return 0;
    if (reflex) {
      t = X;
      if (Q && 1.8f * X > d) t = d / 2;
      if (FrontNode* r = advancereflexpair(m, w.K, t, count)) {
        start = r;
        return 0;
      }
    } else if (advanceflatpair(m, w.K, count, X) == 0) {
      start = w.K;
      return 0;
    }
  }
  // Quadrilateral candidates.
  bool fwd = A(w.K) + A(w.N1) < a230 && A(w.K) < a135 && A(w.N1) < a135 &&
             dist2(c, w.N2->node, w.P1->node) < 3 * X2;
  bool bwd = A(w.K) + A(w.P1) < a230 && A(w.K) < a135 && A(w.P1) < a135 &&
             dist2(c, w.N1->node, w.P2->node) < 3 * X2;
  if (fwd && bwd && A(w.P1) < A(w.N1)) w.read(w.P1);
  // Quadrilateral closure.
  if (fwd && !blocked(c, Q, {w.N2, w.P1}, w.N2->node, w.P1->node, X)) {
    if (cornerfails(c, w.P1->node, w.N2->node, w.P2->node, 0.4)) {
      if (cut(w.K)) return 0;
    } else if (cornerfails(c, w.N2->node, w.N3->node, w.P1->node, 0.4)) {
      if (cut(w.N1)) return 0;
    } else if (FrontNode* r = closequadgap(m, w.K, X)) {
      start = r;
      return 0;
    }
  }
  // Hexagon cut.
  if (A(w.N1) + A(w.N2) + A(w.N3) <= (float)deg(450) && A(w.N1) <= a210 && A(w.N2) <= a210 &&
      A(w.N3) <= a210 && dist2(c, w.N4->node, w.P1->node) < 2 * X2 &&
      !blocked(c, Q, {w.N2, w.N3, w.N4, w.P1, w.P2}, w.N4->node, w.P1->node, X) &&
      !cornerfails(c, w.P1->node, w.N4->node, w.P2->node, 0.4) &&
      !cornerfails(c, w.N4->node, w.N5->node, w.P1->node, 0.4)) {
    start = w.P2;
    if (meshsmallpolygon(m, w.K, 6, X, kCutMode) == 0) return 0;
  }
  // Pentagon cut.
  if (A(w.K) + A(w.N1) + A(w.N2) <= (float)deg(380) && A(w.N1) < a230 &&
      dist2(c, w.N3->node, w.P1->node) < 2 * X2 &&
      !blocked(c, Q, {w.N2, w.N3, w.P1, w.P2}, w.N3->node, w.P1->node, X) &&
      !cornerfails(c, w.P1->node, w.N3->node, w.P2->node, 0.4) &&
      !cornerfails(c, w.N3->node, w.N4->node, w.P1->node, 0.4)) {
    start = w.P2;
    if (meshsmallpolygon(m, w.K, 5, X, kCutMode) == 0) return 0;
  }
  // Notch.
  if (std::fabs(A(w.N2) - a90) < a20 && A(w.N1) > (float)deg(166) && A(w.N1) < (float)deg(190) &&
      A(w.N3) > a125 && A(w.P1) > a125 && dist2(c, w.N3->node, w.P1->node) < 8 * X2 &&
      !blocked(c, Q, {w.N3, w.P1, w.N2, w.N4, w.P2}, w.N3->node, w.P1->node, X) &&
      !cornerfails(c, w.P1->node, w.N3->node, w.P2->node, 0.4) &&
      !cornerfails(c, w.N3->node, w.N4->node, w.P1->node, 0.4)) {
    start = w.P2;
    if (fillnotch(m, w.K, X) == 0) return 0;
  }
  // The rules that place a new node W. "Too close to a line" tests and the corner tests
  // decide whether W replaces a front node or the corner is cut instead.
  auto startat = [&](FrontNode* want, FrontNode* res) { return removed == want ? res : want; };
  // W refused: drop it (the last node added) and cut the corner at "at" instead.
  auto cutinstead = [&](FrontNode* at, FrontNode* want) {
    dropnode(m);
    FrontNode* r = cutcornerx(m, at, X, removed);
    if (!r) return false;
    start = want ? startat(want, r) : r;
    return true;
  };
  // W replaces v; when that is not sound, W is dropped.
  auto replace = [&](FrontNode* v, int32_t W, FrontNode* next) {
    if (replacefrontnode(m, v, W, X) == 0) {
      start = next;
      return true;
    }
    dropnode(m);
    return false;
  };
  // The new node from a straight P1 and the fallback of the new node from N1: W placed
  // from P1, replacing K.
  auto fromP1 = [&](int32_t W) {
    if (adjustnewnode(m, W, w.P1, X, count) == 1) return cutinstead(w.K, nullptr);
    if (dot3(c, w.P1->node, W, w.N1->node) > 0 &&
        cross3(c, w.P1->node, w.N1->node, W) / dist(c, w.P1->node, w.N1->node) < 0.35 * X)
      return cutinstead(w.K, nullptr);
    if (cornerfails(c, w.N1->node, w.N2->node, W, 0.4)) return cutinstead(w.K, w.N1);
    return replace(w.K, W, w.N1);
  };
  // New node from a straight P1.
  if (std::fabs(A(w.P1) - a180) < a10 && std::fabs(A(w.N1) - a180) > std::fabs(A(w.P1) - a180)) {
    double nx, ny;
    leftnormal(c, w.P1->node, w.K->node, nx, ny);
    int32_t W = addnode(m, px(c, w.P1->node) + t * nx, py(c, w.P1->node) + t * ny);
    if (fromP1(W)) return 0;
  }
  if (A(w.N1) <= A(w.K)) {
    // New node from K, replacing N1.
    double dx, dy;
    newnodedirection(c, w.K, w.N1->node, w.P1->node, w.K->node, w.N1->node, dx, dy);
    int32_t W = addnode(m, px(c, w.K->node) + t * dx, py(c, w.K->node) + t * dy);
    if (adjustnewnode(m, W, w.K, X, count) == 1) {
      if (cutinstead(w.K, nullptr)) return 0;
    } else {
      bool refuse =
          (dot3(c, w.K->node, w.N2->node, W) > 0 &&
           cross3(c, w.K->node, w.N2->node, W) / dist(c, w.K->node, W) < 0.35 * X) ||
          cornerfails(c, w.N2->node, w.N3->node, W, 0.45) ||
          cornerfails(c, w.K->node, W, w.P1->node, 0.45);
      if (refuse) {
        if (cutinstead(w.N1, w.N2)) return 0;
      } else if (replace(w.N1, W, w.N2)) {
        return 0;
      }
    }
  } else {
    // New node from N1, replacing K.
    double dx, dy;
    newnodedirection(c, w.N1, w.N2->node, w.K->node, w.K->node, w.N1->node, dx, dy);
    int32_t W = addnode(m, px(c, w.N1->node) + t * dx, py(c, w.N1->node) + t * dy);
    if (adjustnewnode(m, W, w.N1, X, count) == 1) {
      if (cutinstead(w.K, nullptr)) return 0;
    } else if (dot3(c, w.N1->node, W, w.P1->node) > 0 &&
               cross3(c, w.N1->node, W, w.P1->node) / dist(c, w.P1->node, w.N1->node) < 0.35 * X) {
      dropnode(m);
      newnodedirection(c, w.P1, w.K->node, w.P2->node, w.P1->node, w.K->node, dx, dy);
      int32_t W2 = addnode(m, px(c, w.P1->node) + t * dx, py(c, w.P1->node) + t * dy);
      if (fromP1(W2)) return 0;
    } else if (cornerfails(c, w.P1->node, W, w.P2->node, 0.4)) {
      if (cutinstead(w.K, w.N1)) return 0;
    } else if (replace(w.K, W, w.N1)) {
      return 0;
    }
  }
  // Every rule declined: a plain cut at K or at a neighbour, else K is set aside (the
  // chosen K, also when the quadrilateral window has moved back).
  w.read(Kin);
  start = w.K;
  if (ear(w.P1, w.K, w.N1)) {
    start = w.P1;
    return 0;
  }
  if (ear(w.K, w.N1, w.N2) || ear(w.P2, w.P1, w.K)) return 0;
  setstuck(w.K);
  return 0;
}

}  // namespace

void preparefront(std::vector<float>& coords, FrontNode* front, float S) {
  front->space->coords = &coords;
  buildgrid(front->space, coords, S);
}

int32_t freemesh2d(FrontMeshStep& step) {
  std::vector<float>& coords = *step.arrays.coords;
  std::vector<int32_t>& tris = *step.arrays.tris;
  int32_t &nodecount = step.arrays.nodecount, &tricount = step.arrays.tricount;
  const int32_t nodecap = step.arrays.nodecap, tricap = step.arrays.tricap;
  FrontNode* front = step.front;
  FrontNode *&frontout = step.frontout, *&first = step.first, *&second = step.second;
  float S = step.size;
  first = second = nullptr;
  frontout = front;
  if (!front) return kMeshClosed;
  if (coords.size() < 3 * ((size_t)nodecap + 1)) coords.resize(3 * ((size_t)nodecap + 1));
  if (tris.size() < 3 * (size_t)tricap) tris.resize(3 * (size_t)tricap);
  MeshArrays m;
  m.coords = &coords;
  m.nodecount = nodecount;
  m.nodecap = nodecap;
  m.tris = &tris;
  m.tricount = tricount;
  m.tricap = tricap;
  if (!(S > 0)) S = std::max(front->length, 1e-6f);
  preparefront(coords, front, S);
  float t = S;
  auto finish = [&](int32_t result) {
    nodecount = m.nodecount;
    tricount = m.tricount;
    return result;
  };
  for (;;) {
    if (m.tricount > tricap - 10 || m.nodecount > nodecap - 10) {
      frontout = front;
      return finish(kMeshCapacity);
    }
    FrontNode* K = nullptr;
    int32_t n = classifyfront(front, K);
    front = K;
    if (K->stuck) {
      // No rule can work anywhere on this front: it is a simple polygon all the same, and
      // is cut into ears.
      if (m.tricount + n > tricap - 10) {
        frontout = front;
        return finish(kMeshCapacity);
      }
      std::vector<int32_t> ring;
      FrontNode* p = K;
      do {
        ring.push_back(p->node);
        p = p->next;
      } while (p != K);
      earclip(m, ring);
      freering(K);
      frontout = nullptr;
      return finish(kMeshClosed);
    }
    if (n <= 6) {
      // The space may go with the last ring: forget its coordinates pointer first.
      meshsmallpolygon(m, K, n, S, kCloseMode);
      frontout = nullptr;
      return finish(kMeshClosed);
    }
    float X = 0.5f * (K->length + K->prev->length);
    X = std::clamp(X, 0.8f * S, 1.2f * S);
    float d = 0;
    if (joinnearfront(m, K, X, first, second, d) == 3) return finish(kMeshSplit);
    FrontNode* Q = nearfrontnode(m, K, 2.0f * X, d);
    FrontNode* start = K;
    if (cascade(m, K, X, t, Q, d, n, start, first, second) == 3) return finish(kMeshSplit);
    front = start;
  }
}
