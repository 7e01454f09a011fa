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

// What a rule of the cascade did: nothing (the next rule is tried), its work (start names
// the record of the next classification), or a split of the front (first and second set).
enum class Rule { next, done, split };

// The cascade of element-forming rules at K. A rule whose operation declines (what it would
// create is not sound) gives way to the next rule; when every rule has declined, a plain cut
// of a corner at K or a neighbour is tried, and when that is not sound either K is set aside
// as stuck.
class Cascade {
 public:
  struct Step {
    FrontNode* K;         // the chosen front node
    float X;              // the element size here
    float& t;             // in/out: the distance of a new node
    FrontNode* Q;         // the near front node of the proximity step, or null
    float d;              // its distance
    int32_t count;        // nodes of the front
    FrontNode*& start;    // out: the record of the next classification
    FrontNode*& first;    // out: the two fronts of a split
    FrontNode*& second;
  };
  Cascade(MeshArrays& m, const Step& s) : m_(m), c_(cref(m)), s_(s), X2_(static_cast<double>(s.X) * s.X) {
    w_.read(s.K);
  }
  // 3 after a split, else 0 with start set.
  int32_t run() {
    for (Rule (Cascade::*rule)() : {&Cascade::sharpcorner, &Cascade::reflexorobtuse, &Cascade::quadrilateral,
                                    &Cascade::smallpolygons, &Cascade::newnode}) {
      const Rule r = (this->*rule)();
      if (r == Rule::split) return 3;
      if (r == Rule::done) return 0;
    }
    fallback();
    return 0;
  }

 private:
  static float A(const FrontNode* r) { return r->angle; }
  static constexpr float a65 = 1.134464f, a185 = 3.2288592f, a180 = kPi, a90 = kPi / 2;
  static float deg_(double d) { return static_cast<float>(deg(d)); }

  // cutcorner at "at"; true when it has cut (start set to its result).
  bool cut(FrontNode* at) {
    FrontNode* r = cutcornerx(m_, at, s_.X, removed_);
    if (!r) return false;
    s_.start = r;
    return true;
  }
  // A single triangle that cuts off the corner at b between a and e (a -> b -> e), b leaving
  // the front.
  bool ear(FrontNode* a, FrontNode* b, FrontNode* e) {
    const int32_t t0 = m_.tricount, n0 = m_.nodecount;
    addtri(m_, a->node, b->node, e->node);
    if (!keepvalid(m_, b, t0, n0)) return false;
    removefrontnode(c_, b);
    return true;
  }
  bool isblocked(std::initializer_list<FrontNode*> skip, int32_t a, int32_t b) const {
    return blocked(c_, s_.Q, skip, a, b, s_.X);
  }

  // Sharp corner.
  Rule sharpcorner() {
    const Window& w = w_;
    if (A(w.K) >= a65) return Rule::next;
    FrontNode* Q = s_.Q;
    if (Q && Q->node != w.N1->node && Q->node != w.P1->node && Q->node != w.N2->node &&
        Q->node != w.P2->node && blocksedge(c_, w.N1->node, w.P1->node, Q->node, s_.X) &&
        splitatsharpcorner(m_, w.K, Q, s_.first, s_.second) == 0)
      return Rule::split;
    return cut(w.K) ? Rule::done : Rule::next;
  }
  // Two reflex or two obtuse nodes.
  Rule reflexorobtuse() {
    const Window& w = w_;
    const float a125 = deg_(125), a135 = deg_(135);
    const bool reflex = A(w.K) > a185 && A(w.N1) > a185;
    const bool obtuse = A(w.K) > a125 && A(w.N1) > a125;
    if (!reflex && !obtuse) return Rule::next;
    if (A(w.P1) < a135 && dist2(c_, w.P2->node, w.K->node) < 2 * X2_ && ear(w.P2, w.P1, w.K)) return Rule::done;
    if (A(w.N2) < a135 && dist2(c_, w.N3->node, w.N1->node) < 2 * X2_ && ear(w.N1, w.N2, w.N3))
      return Rule::done;
    if (reflex) {
      s_.t = s_.X;
      if (s_.Q && 1.8f * s_.X > s_.d) s_.t = s_.d / 2;
      if (FrontNode* r = advancereflexpair(m_, w.K, s_.t, s_.count)) {
        s_.start = r;
        return Rule::done;
      }
    } else if (advanceflatpair(m_, w.K, s_.count, s_.X) == 0) {
      s_.start = w.K;
      return Rule::done;
    }
    return Rule::next;
  }
  // Quadrilateral candidates and their closure; the window may move back to P1, and stays
  // there for the rules after.
  Rule quadrilateral() {
    Window& w = w_;
    const float a230 = deg_(230), a135 = deg_(135);
    const bool fwd = A(w.K) + A(w.N1) < a230 && A(w.K) < a135 && A(w.N1) < a135 &&
                     dist2(c_, w.N2->node, w.P1->node) < 3 * X2_;
    const bool bwd = A(w.K) + A(w.P1) < a230 && A(w.K) < a135 && A(w.P1) < a135 &&
                     dist2(c_, w.N1->node, w.P2->node) < 3 * X2_;
    if (fwd && bwd && A(w.P1) < A(w.N1)) w.read(w.P1);
    if (!fwd || isblocked({w.N2, w.P1}, w.N2->node, w.P1->node)) return Rule::next;
    if (cornerfails(c_, w.P1->node, w.N2->node, w.P2->node, 0.4)) return cut(w.K) ? Rule::done : Rule::next;
    if (cornerfails(c_, w.N2->node, w.N3->node, w.P1->node, 0.4)) return cut(w.N1) ? Rule::done : Rule::next;
    if (FrontNode* r = closequadgap(m_, w.K, s_.X)) {
      s_.start = r;
      return Rule::done;
    }
    return Rule::next;
  }
  // Hexagon and pentagon cuts, and the notch.
  Rule smallpolygons() {
    const Window& w = w_;
    const float a210 = deg_(210), a230 = deg_(230), a125 = deg_(125), a20 = deg_(20);
    if (A(w.N1) + A(w.N2) + A(w.N3) <= deg_(450) && A(w.N1) <= a210 && A(w.N2) <= a210 && A(w.N3) <= a210 &&
        dist2(c_, w.N4->node, w.P1->node) < 2 * X2_ &&
        !isblocked({w.N2, w.N3, w.N4, w.P1, w.P2}, w.N4->node, w.P1->node) &&
        !cornerfails(c_, w.P1->node, w.N4->node, w.P2->node, 0.4) &&
        !cornerfails(c_, w.N4->node, w.N5->node, w.P1->node, 0.4)) {
      s_.start = w.P2;
      if (meshsmallpolygon(m_, w.K, 6, s_.X, kCutMode) == 0) return Rule::done;
    }
    if (A(w.K) + A(w.N1) + A(w.N2) <= deg_(380) && A(w.N1) < a230 && dist2(c_, w.N3->node, w.P1->node) < 2 * X2_ &&
        !isblocked({w.N2, w.N3, w.P1, w.P2}, w.N3->node, w.P1->node) &&
        !cornerfails(c_, w.P1->node, w.N3->node, w.P2->node, 0.4) &&
        !cornerfails(c_, w.N3->node, w.N4->node, w.P1->node, 0.4)) {
      s_.start = w.P2;
      if (meshsmallpolygon(m_, w.K, 5, s_.X, kCutMode) == 0) return Rule::done;
    }
    if (std::fabs(A(w.N2) - a90) < a20 && A(w.N1) > deg_(166) && A(w.N1) < deg_(190) && A(w.N3) > a125 &&
        A(w.P1) > a125 && dist2(c_, w.N3->node, w.P1->node) < 8 * X2_ &&
        !isblocked({w.N3, w.P1, w.N2, w.N4, w.P2}, w.N3->node, w.P1->node) &&
        !cornerfails(c_, w.P1->node, w.N3->node, w.P2->node, 0.4) &&
        !cornerfails(c_, w.N3->node, w.N4->node, w.P1->node, 0.4)) {
      s_.start = w.P2;
      if (fillnotch(m_, w.K, s_.X) == 0) return Rule::done;
    }
    return Rule::next;
  }

  // The rules that place a new node W. "Too close to a line" tests and the corner tests
  // decide whether W replaces a front node or the corner is cut instead.
  FrontNode* startat(FrontNode* want, FrontNode* res) const { return removed_ == want ? res : want; }
  // W refused: drop it (the last node added) and cut the corner at "at" instead.
  bool cutinstead(FrontNode* at, FrontNode* want) {
    dropnode(m_);
    FrontNode* r = cutcornerx(m_, at, s_.X, removed_);
    if (!r) return false;
    s_.start = want ? startat(want, r) : r;
    return true;
  }
  // W replaces v; when that is not sound, W is dropped.
  bool replace(FrontNode* v, int32_t W, FrontNode* next) {
    if (replacefrontnode(m_, v, W, s_.X) == 0) {
      s_.start = next;
      return true;
    }
    dropnode(m_);
    return false;
  }
  // A new node at the distance t from v in the direction (dx, dy).
  int32_t nodefrom(const FrontNode* v, double dx, double dy) {
    return addnode(m_, px(c_, v->node) + s_.t * dx, py(c_, v->node) + s_.t * dy);
  }
  // The new node from a straight P1 and the fallback of the new node from N1: W placed from
  // P1, replacing K.
  bool fromP1(int32_t W) {
    const Window& w = w_;
    const float X = s_.X;
    if (adjustnewnode(m_, W, w.P1, X, s_.count) == 1) return cutinstead(w.K, nullptr);
    if (dot3(c_, w.P1->node, W, w.N1->node) > 0 &&
        cross3(c_, w.P1->node, w.N1->node, W) / dist(c_, w.P1->node, w.N1->node) < 0.35 * X)
      return cutinstead(w.K, nullptr);
    if (cornerfails(c_, w.N1->node, w.N2->node, W, 0.4)) return cutinstead(w.K, w.N1);
    return replace(w.K, W, w.N1);
  }
  // New node from K, replacing N1.
  bool fromK() {
    const Window& w = w_;
    const float X = s_.X;
    double dx, dy;
    newnodedirection(c_, w.K, w.N1->node, w.P1->node, w.K->node, w.N1->node, dx, dy);
    const int32_t W = nodefrom(w.K, dx, dy);
    if (adjustnewnode(m_, W, w.K, X, s_.count) == 1) return cutinstead(w.K, nullptr);
    const bool refuse = (dot3(c_, w.K->node, w.N2->node, W) > 0 &&
                         cross3(c_, w.K->node, w.N2->node, W) / dist(c_, w.K->node, W) < 0.35 * X) ||
                        cornerfails(c_, w.N2->node, w.N3->node, W, 0.45) ||
                        cornerfails(c_, w.K->node, W, w.P1->node, 0.45);
    if (refuse) return cutinstead(w.N1, w.N2);
    return replace(w.N1, W, w.N2);
  }
  // New node from N1, replacing K (from P1 when it comes too close to the line to P1).
  bool fromN1() {
    const Window& w = w_;
    const float X = s_.X;
    double dx, dy;
    newnodedirection(c_, w.N1, w.N2->node, w.K->node, w.K->node, w.N1->node, dx, dy);
    const int32_t W = nodefrom(w.N1, dx, dy);
    if (adjustnewnode(m_, W, w.N1, X, s_.count) == 1) return cutinstead(w.K, nullptr);
    if (dot3(c_, w.N1->node, W, w.P1->node) > 0 &&
        cross3(c_, w.N1->node, W, w.P1->node) / dist(c_, w.P1->node, w.N1->node) < 0.35 * X) {
      dropnode(m_);
      newnodedirection(c_, w.P1, w.K->node, w.P2->node, w.P1->node, w.K->node, dx, dy);
      return fromP1(nodefrom(w.P1, dx, dy));
    }
    if (cornerfails(c_, w.P1->node, W, w.P2->node, 0.4)) return cutinstead(w.K, w.N1);
    return replace(w.K, W, w.N1);
  }
  Rule newnode() {
    const Window& w = w_;
    const float a10 = deg_(10);
    if (std::fabs(A(w.P1) - a180) < a10 && std::fabs(A(w.N1) - a180) > std::fabs(A(w.P1) - a180)) {
      double nx, ny;
      leftnormal(c_, w.P1->node, w.K->node, nx, ny);
      if (fromP1(nodefrom(w.P1, nx, ny))) return Rule::done;
    }
    return (A(w.N1) <= A(w.K) ? fromK() : fromN1()) ? Rule::done : Rule::next;
  }
  // Every rule declined: a plain cut at K or at a neighbour, else K is set aside (the chosen
  // K, also when the quadrilateral window has moved back).
  void fallback() {
    w_.read(s_.K);
    const Window& w = w_;
    s_.start = w.K;
    if (ear(w.P1, w.K, w.N1)) {
      s_.start = w.P1;
      return;
    }
    if (ear(w.K, w.N1, w.N2) || ear(w.P2, w.P1, w.K)) return;
    setstuck(w.K);
  }

  MeshArrays& m_;
  const std::vector<float>& c_;
  const Step& s_;
  const double X2_;
  Window w_{};
  FrontNode* removed_ = nullptr;
};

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
    const Cascade::Step step{.K = K, .X = X, .t = t, .Q = Q, .d = d, .count = n, .start = start,
                             .first = first, .second = second};
    if (Cascade(m, step).run() == 3) return finish(kMeshSplit);
    front = start;
  }
}
