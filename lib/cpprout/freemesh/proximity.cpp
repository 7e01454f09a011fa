// Front proximity: the near-node search, and the joins that divide a front into two where
// distant parts of it have come close (narrow passages, sharp corners facing the other
// side). Candidates come from the space's bucket grid; the turning window around the
// chosen node keeps its own neighbourhood out.
#include <algorithm>
#include <cmath>

#include "cpprout/freemesh/frontspace.h"

namespace {

void link(FrontNode* a, FrontNode* b) {
  a->next = b;
  b->prev = a;
}

// Puts a detached record r between a and b of a ring (a.next == b).
void linkbetween(FrontNode* a, FrontNode* r, FrontNode* b) {
  link(a, r);
  link(r, b);
  if (!r->ring && a->ring) attach(a->ring, r);
  markdirty(a);
  markdirty(b);
}

// |sine| test used by the deep-notch joins: fails when the angle at v between v->a and
// v->b is acute and the absolute value of its sine is below s.
bool acutefails(const std::vector<float>& c, int32_t v, int32_t a, int32_t b, double s) {
  return dot3(c, v, a, b) > 0 && std::fabs(sine3(c, v, a, b)) < s;
}
bool obtusebad(const std::vector<float>& c, int32_t v, int32_t a, int32_t b) {
  return dot3(c, v, a, b) < 0 && sine3(c, v, a, b) < 0.5;
}
bool acutebad(const std::vector<float>& c, int32_t v, int32_t a, int32_t b) {
  return dot3(c, v, a, b) > 0 && sine3(c, v, a, b) < 0.5;
}

}  // namespace

FrontNode* nearfrontnode(const MeshArrays& m, FrontNode* K, float R, float& distance) {
  const std::vector<float>& c = cref(m);
  distance = 2.5f * R;
  uint32_t stamp;
  double kx = px(c, K->node), ky = py(c, K->node);
  double lim = 2.5 * (double)R, best = lim * lim;
  if (!searchwindow(c, K, K->ring->count, false, false, kx, ky, lim, 3.0 * R, stamp)) return nullptr;
  FrontNode* N1 = K->next;
  FrontNode* P1 = K->prev;
  int32_t r1 = N1->angle < kPi ? N1->next->node : N1->node;
  int32_t r2 = P1->angle < kPi ? P1->prev->node : P1->node;
  const std::vector<FrontNode*>& near = K->space->nearby;
  FrontNode* Q = nullptr;
  for (FrontNode* v : near) {
    if (v->ring != K->ring || v->stamp == stamp) continue;
    double dx = px(c, v->node) - kx, dy = py(c, v->node) - ky;
    if (std::fabs(dx) + std::fabs(dy) > 3.0 * R) continue;
    double d2 = dx * dx + dy * dy;
    if (d2 >= lim * lim) continue;
    if (Q && (d2 > best || (d2 == best && v->serial > Q->serial))) continue;
    if (sine3(c, K->node, r1, v->node) < 0.1) continue;
    if (K->angle < kPi && sine3(c, K->node, v->node, r2) < 0.1) continue;
    Q = v;
    best = d2;
  }
  if (!Q) return nullptr;
  distance = (float)std::sqrt(best);
  if (distance > R) {
    distance = 0.0f;
    return nullptr;
  }
  return Q;
}

int32_t splitatsharpcorner(MeshArrays& m, FrontNode* K, FrontNode* Q, FrontNode*& first,
                           FrontNode*& second) {
  const std::vector<float>& c = cref(m);
  FrontNode* N1 = K->next;
  FrontNode* P1 = K->prev;
  FrontNode* Qn = Q->next;
  FrontNode* Qp = Q->prev;
  auto open = [&](int32_t v, int32_t a, int32_t b) {
    return dot3(c, v, a, b) <= 0 || sine3(c, v, a, b) > 0.5;
  };
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  // The four ways of splitting: a triangle on P1 or on N1 with a copy of Q, or a
  // triangle on Qp or on Qn with a copy of K.
  enum class Split { alongP1, alongN1, towardQp, towardQn } mode;
  if (open(Q->node, Qn->node, P1->node)) {
    mode = Split::alongP1;
    addtri(m, K->node, Q->node, P1->node);
  } else if (open(Q->node, N1->node, Qp->node)) {
    mode = Split::alongN1;
    addtri(m, K->node, N1->node, Q->node);
  } else if (sine3(c, Q->node, Qn->node, K->node) <= sine3(c, Q->node, K->node, Qp->node)) {
    mode = Split::towardQp;
    addtri(m, K->node, Qp->node, Q->node);
  } else {
    mode = Split::towardQn;
    addtri(m, K->node, Q->node, Qn->node);
  }
  if (!keepvalid(m, K, t0, n0)) return 1;
  if (mode == Split::alongP1) {
    FrontNode* Qc = copyrecord(Q);
    link(P1, Q);
    link(Qp, Qc);
    link(Qc, K);
    attach(K->ring, Qc);
    frontangle(c, P1);
    frontangle(c, Qc);
    first = P1;
    second = Qc;
  } else if (mode == Split::alongN1) {
    FrontNode* Qc = copyrecord(Q);
    link(K, Q);
    link(Qp, Qc);
    link(Qc, N1);
    attach(K->ring, Qc);
    frontangle(c, K);
    frontangle(c, Qc);
    first = K;
    second = Qc;
  } else if (mode == Split::towardQp) {
    FrontNode* Kc = copyrecord(K);
    link(K, Q);
    link(Qp, Kc);
    link(Kc, N1);
    attach(K->ring, Kc);
    frontangle(c, K);
    frontangle(c, Qp);
    first = K;
    second = Qp;
  } else {
    FrontNode* Kc = copyrecord(K);
    link(K, Qn);
    link(Q, Kc);
    link(Kc, N1);
    attach(K->ring, Kc);
    frontangle(c, K);
    frontangle(c, Q);
    first = K;
    second = Q;
  }
  splitrings(first, second);
  return 0;
}

int32_t absorbcorner(MeshArrays& m, FrontNode* K, FrontNode* Q, float /*X*/, FrontNode*& first,
                     FrontNode*& second) {
  const std::vector<float>& c = cref(m);
  FrontNode* N1 = K->next;
  FrontNode* N2 = N1->next;
  FrontNode* P1 = K->prev;
  FrontNode* P2 = P1->prev;
  FrontNode* Qn = Q->next;
  FrontNode* Qp = Q->prev;
  if (cornerfails(c, N1->node, N2->node, Q->node, 0.4) ||
      cornerfails(c, Q->node, N1->node, Qp->node, 0.4) ||
      cornerfails(c, P1->node, Q->node, P2->node, 0.4) ||
      cornerfails(c, Q->node, Qn->node, P1->node, 0.4))
    return 0;
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  splitquad(m, P1->node, K->node, N1->node, Q->node,
            dist2(c, P1->node, N1->node) <= dist2(c, K->node, Q->node));
  if (!keepvalid(m, K, t0, n0)) return 0;
  FrontNode* Qc = copyrecord(Q);
  link(P1, Q);
  link(Qp, Qc);
  link(Qc, N1);
  attach(P1->ring, Qc);
  destroyrecord(K);
  frontangle(c, P1);
  frontangle(c, Qc);
  first = P1;
  second = Qc;
  splitrings(first, second);
  return 3;
}

int32_t bridgebadangles(const MeshArrays& m, FrontNode* A, FrontNode* B) {
  const std::vector<float>& c = cref(m);
  int32_t a = A->node, an = A->next->node, ann = A->next->next->node, ap = A->prev->node;
  int32_t b = B->node, bn = B->next->node, bp = B->prev->node, bpp = B->prev->prev->node;
  if (obtusebad(c, a, an, b) || obtusebad(c, an, bp, a) || obtusebad(c, bp, b, an) ||
      obtusebad(c, b, a, bp))
    return 1;
  if (acutebad(c, an, ann, bp) || acutebad(c, bp, an, bpp) || acutebad(c, a, b, ap) ||
      acutebad(c, b, bn, a))
    return 1;
  return 0;
}

int32_t bridgequad(MeshArrays& m, FrontNode* A, FrontNode* B, float X, FrontNode*& first,
                   FrontNode*& second) {
  const std::vector<float>& c = cref(m);
  FrontNode* An = A->next;
  FrontNode* Bp = B->prev;
  int32_t a = A->node, an = An->node, b = B->node, bp = Bp->node;
  double lim = 2.5 * (double)X * X;
  bool shortmid = dist2(c, bp, an) <= lim;
  bool shortab = dist2(c, b, a) <= lim;
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  int32_t M = 0;
  if (shortmid && shortab) {
    if (dist2(c, bp, a) <= dist2(c, b, an)) {
      addtri(m, a, an, bp);
      addtri(m, b, a, bp);
    } else {
      addtri(m, a, an, b);
      addtri(m, b, an, bp);
    }
  } else if (shortmid) {
    M = midpoint(m, b, a);
    addtri(m, a, an, M);
    addtri(m, an, bp, M);
    addtri(m, bp, b, M);
  } else {
    M = midpoint(m, bp, an);
    addtri(m, a, an, M);
    addtri(m, a, M, b);
    addtri(m, b, M, bp);
  }
  // A bridge to a front running the same way folds the quadrilateral: declined.
  if (!keepvalid(m, A, t0, n0)) return 1;
  // Every case closes the gap by the edges A -> B and Bp -> An; a long one gets a midpoint.
  link(A, B);
  link(Bp, An);
  if (shortmid && shortab) {
    frontangle(c, A);
    frontangle(c, Bp);
  } else if (shortmid) {
    linkbetween(A, newfrontnode(A, M), B);
    frontangle(c, A);
    frontangle(c, A->next);
    frontangle(c, Bp);
  } else {
    linkbetween(Bp, newfrontnode(Bp, M), An);
    frontangle(c, A);
    frontangle(c, Bp);
    frontangle(c, Bp->next);
  }
  first = A;
  second = Bp;
  splitrings(first, second);
  return 0;
}

void bridgequality(const MeshArrays& m, FrontNode* A, FrontNode* B, float& s1, float& s2) {
  const std::vector<float>& c = cref(m);
  int32_t a = A->node, an = A->next->node, ann = A->next->next->node, ap = A->prev->node;
  int32_t b = B->node, bn = B->next->node, bp = B->prev->node;
  double q1 = 1.0;
  q1 = std::min(q1, sine3(c, a, an, b));
  q1 = std::min(q1, sine3(c, an, b, a));
  q1 = std::min(q1, sine3(c, b, a, an));
  double q2 = 1.0;
  auto junction = [&](int32_t v, int32_t x, int32_t y) {
    if (dot3(c, v, x, y) > 0) q2 = std::min(q2, sine3(c, v, x, y));
  };
  junction(an, ann, b);
  junction(b, an, bp);
  junction(a, b, ap);
  junction(b, bn, a);
  s1 = (float)q1;
  s2 = (float)q2;
}

int32_t bridgetriangle(MeshArrays& m, FrontNode* A, FrontNode* B, float X, FrontNode*& first,
                       FrontNode*& second) {
  const std::vector<float>& c = cref(m);
  FrontNode* An = A->next;
  FrontNode* Bp = B->prev;
  int32_t a = A->node, an = An->node, b = B->node;
  double lim = 2.5 * (double)X * X;
  bool nearan = dist2(c, b, an) <= lim;
  bool nearab = dist2(c, b, a) <= lim;
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  int32_t M = 0;
  if (nearan && nearab) {
    addtri(m, a, an, b);
  } else if (nearan) {
    M = midpoint(m, b, a);
    addtri(m, a, an, M);
    addtri(m, an, b, M);
  } else {
    M = midpoint(m, b, an);
    addtri(m, a, an, M);
    addtri(m, a, M, b);
  }
  if (!keepvalid(m, A, t0, n0)) return 1;
  FrontNode* Bc = copyrecord(B);
  // Every case splits the front by the edges A -> B and B' -> An; a long one gets a midpoint.
  link(A, B);
  link(Bp, Bc);
  link(Bc, An);
  attach(A->ring, Bc);
  if (nearan && nearab) {
    frontangle(c, A);
    frontangle(c, Bc);
  } else if (nearan) {
    FrontNode* rm = newfrontnode(A, M);
    linkbetween(A, rm, B);
    frontangle(c, A);
    frontangle(c, rm);
    frontangle(c, Bc);
  } else {
    FrontNode* rm = newfrontnode(A, M);
    linkbetween(Bc, rm, An);
    frontangle(c, A);
    frontangle(c, Bc);
    frontangle(c, rm);
  }
  first = A;
  second = Bc;
  splitrings(first, second);
  return 0;
}

int32_t joinnearfront(MeshArrays& m, FrontNode* K, float X, FrontNode*& first,
                      FrontNode*& second, float& distance) {
  const std::vector<float>& c = cref(m);
  distance = 2.5f * X;
  uint32_t stamp;
  double kx = px(c, K->node), ky = py(c, K->node);
  double lim = 2.5 * (double)X;
  if (!searchwindow(c, K, K->ring->count, true, false, kx, ky, lim, 3.0 * X, stamp)) return 0;
  FrontNode* N1 = K->next;
  FrontNode* N2 = N1->next;
  FrontNode* P1 = K->prev;
  FrontNode* P2 = P1->prev;
  const std::vector<FrontNode*>& near = K->space->nearby;
  FrontNode* Q = nullptr;
  double best = lim * lim;
  const float a150 = (float)deg(150);
  for (FrontNode* v : near) {
    if (v->ring != K->ring || v->stamp == stamp) continue;
    double dx = px(c, v->node) - kx, dy = py(c, v->node) - ky;
    if (std::fabs(dx) + std::fabs(dy) > 3.0 * X) continue;
    double d2 = dx * dx + dy * dy;
    if (d2 >= lim * lim) continue;
    if (Q && (d2 > best || (d2 == best && v->serial > Q->serial))) continue;
    if (sine3(c, K->node, N1->node, v->node) < 0.1) continue;
    if (K->angle <= a150) {
      if (sine3(c, K->node, v->node, P1->node) < 0.1) continue;
    } else {
      double l = dist(c, K->node, P1->node) * dist(c, K->node, v->node);
      if (l <= 0 || dot3(c, K->node, P1->node, v->node) / l > 0.5) continue;
    }
    Q = v;
    best = d2;
  }
  if (!Q) return 0;
  distance = (float)std::sqrt(best);
  auto isneighbour = [&](FrontNode* q) {
    return q->node == N1->node || q->node == P1->node || q->node == N2->node ||
           q->node == P2->node;
  };
  if (isneighbour(Q)) return 0;
  // Twin side: across a slit the record on K's bank is the one to join.
  if (Q->twin && (cross3(c, Q->node, Q->next->node, K->node) < 0 ||
                  cross3(c, Q->node, K->node, Q->prev->node) < 0)) {
    if (Q->twin->ring != K->ring) return 0;
    Q = Q->twin;
    if (Q == K || isneighbour(Q)) return 0;
  }
  double dq = dist(c, Q->node, K->node);
  if (dq > std::max({(double)Q->length, (double)Q->prev->length, (double)Q->next->length,
                     1.5 * (double)X}))
    return 0;
  // A corner behind a deep notch: close the five or six nodes between K and Q at once.
  if (K->angle < (float)deg(110) && P1->angle > (float)deg(250)) {
    // The notch faces Q itself, or the node after it (which then takes Q's place).
    bool facing = false;
    if (std::fabs(sine3(c, K->node, P1->node, Q->node)) < 0.2) {
      facing = true;
    } else if (std::fabs(sine3(c, K->node, P1->node, Q->next->node)) < 0.1) {
      facing = true;
      Q = Q->next;
    }
    if (facing && !isneighbour(Q) && Q != K && Q->prev != K && Q->prev != N1) {
      FrontNode* Qn = Q->next;
      FrontNode* Qp = Q->prev;
      FrontNode* Qpp = Qp->prev;
      bool ok = !acutefails(c, N1->node, N2->node, Qp->node, 0.5) &&
                !acutefails(c, Qp->node, N1->node, Qpp->node, 0.5) &&
                !acutefails(c, P1->node, Q->node, P2->node, 0.5) &&
                !acutefails(c, Q->node, Qn->node, P1->node, 0.5) &&
                !(dot3(c, Q->node, P1->node, Qp->node) < 0 &&
                  sine3(c, Q->node, P1->node, Qp->node) < 0.7);
      if (ok) {
        // The five or six nodes K, N1, (M), Qp, Q, P1 close at once; their triangles are
        // checked before the front changes.
        const int32_t t0 = m.tricount, n0 = m.nodecount;
        int32_t M = 0;
        if (dist2(c, Qp->node, N1->node) > 2.25 * (double)X * X)
          M = midpoint(m, N1->node, Qp->node);
        std::vector<int32_t> w = {K->node, N1->node};
        if (M) w.push_back(M);
        w.insert(w.end(), {Qp->node, Q->node, P1->node});
        const int32_t n = (int32_t)w.size();
        float a[6], lb, lc;
        for (int32_t i = 0; i < n; ++i)
          a[i] = cornerangle(c, w[i], w[(i + 1) % n], w[(i + n - 1) % n], lb, lc);
        meshring(m, w.data(), a, n);
        if (keepvalid(m, K, t0, n0)) {
          link(P1, Q);
          link(Qp, N1);
          destroyrecord(K);
          frontangle(c, P1);
          frontangle(c, Qp);
          if (M) {
            FrontNode* rm = newfrontnode(Qp, M);
            linkbetween(Qp, rm, N1);
            frontangle(c, Qp);
            frontangle(c, rm);
          }
          first = P1;
          second = Qp;
          splitrings(first, second);
          return 3;
        }
      }
    }
  }
  if (K->angle < (float)deg(130) && absorbcorner(m, K, Q, X, first, second) == 3) return 3;
  if (bridgebadangles(m, K, Q) == 0 && bridgequad(m, K, Q, X, first, second) == 0) return 3;
  FrontNode* pairs[6][2] = {{K, Q}, {K, Q->prev}, {K, Q->next},
                            {P1, Q}, {P1, Q->next}, {P1, Q->prev}};
  // A pair whose second node touches the first one's edge would enclose nothing.
  auto usable = [&](FrontNode* a, FrontNode* b) {
    return b != a && b != a->next && b != a->prev && b->node != a->node &&
           b->node != a->next->node && b->node != a->prev->node;
  };
  float q1[6], q2[6];
  for (int32_t i = 0; i < 6; ++i) {
    q1[i] = q2[i] = -2.0f;
    if (usable(pairs[i][0], pairs[i][1])) bridgequality(m, pairs[i][0], pairs[i][1], q1[i], q2[i]);
  }
  // The pair the ratings choose; when its triangle is not sound, the next choice among
  // the pairs left, until none is left (then the front stays as it is).
  bool tried[6] = {false, false, false, false, false, false};
  for (int32_t round = 0; round < 6; ++round) {
    int32_t pick = -1;
    for (int32_t i = 0; i < 6 && pick < 0; ++i)
      if (!tried[i] && q1[i] > 0.5f && q2[i] > 0.5f) pick = i;
    for (float bound : {0.3f, 0.05f}) {
      if (pick >= 0) break;
      float bestsum = -1e30f;
      for (int32_t i = 0; i < 6; ++i)
        if (!tried[i] && q1[i] >= bound && q2[i] >= bound && q1[i] + q2[i] >= bestsum) {
          bestsum = q1[i] + q2[i];
          pick = i;
        }
    }
    if (pick < 0 && round == 0) pick = 0;
    if (pick < 0) {
      for (int32_t i = 0; i < 6 && pick < 0; ++i)
        if (!tried[i] && q1[i] > -2.0f) pick = i;
    }
    if (pick < 0) return 0;
    tried[pick] = true;
    if (!usable(pairs[pick][0], pairs[pick][1])) continue;
    if (bridgetriangle(m, pairs[pick][0], pairs[pick][1], X, first, second) == 0) return 3;
  }
  return 0;
}
