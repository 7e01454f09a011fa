// Element-forming operations of the advancing front: each writes counter-clockwise
// triangles, creates at most three nodes and relinks the front with current lengths and
// angles.
#include <algorithm>
#include <cmath>

#include "cpprout/freemesh/frontspace.h"

namespace {

// Limit shared by the four corner tests in cutcornerx.
constexpr double kCutSine = 0.5235988;

// Inserts a record for node between a and a.next where the new node lies on the chord
// midway: both halves get half the old length and the new node a straight angle.
FrontNode* insertmidpoint(FrontNode* a, int32_t node) {
  FrontNode* r = newfrontnode(a, node);
  insertafter(a, r);
  // a->length must already be the length of the whole chord, so callers renew it first. A chord of
  // 3 becomes two edges of 1.5, and the angles at both ends stay valid because the direction does
  // not change.
  a->length *= 0.5f;
  r->length = a->length;
  r->angle = kPi;
  return r;
}

// Links the fresh records in order between v and N1 (v's old next) and renews the angles
// from v to N1.
void insertfresh(const std::vector<float>& c, FrontNode* v, const std::vector<FrontNode*>& fresh,
                 FrontNode* N1) {
  // All records are linked before any angle is computed, since each angle needs both of its final
  // neighbours.
  FrontNode* at = v;
  for (FrontNode* r : fresh) {
    insertafter(at, r);
    at = r;
  }
  frontnodeangle(c, v);
  for (FrontNode* r : fresh) frontnodeangle(c, r);
  frontnodeangle(c, N1);
}

// Smallest angle (radians) of the two triangles of the quadrilateral a b c d split along
// a-c (alongac) or b-d; 0 when one of them is not counter-clockwise.
double triangleshape(const std::vector<float>& c, int32_t a, int32_t b, int32_t d) {
  // A clockwise or flat triangle scores 0, so a quadrilateral split that contains one loses to a
  // split with two proper triangles.
  if (cross3(c, a, b, d) <= 0) return 0;
  double worst = kPi;
  const int32_t v[3] = {a, b, d};
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t p = v[i], q = v[(i + 1) % 3], r = v[(i + 2) % 3];
    worst = std::min(worst, std::atan2(std::fabs(cross3(c, p, q, r)), dot3(c, p, q, r)));
  }
  return worst;
}
double quadshape(const std::vector<float>& c, int32_t a, int32_t b, int32_t cc, int32_t d,
                 bool alongac) {
  if (alongac) return std::min(triangleshape(c, a, b, cc), triangleshape(c, a, cc, d));
  return std::min(triangleshape(c, a, b, d), triangleshape(c, b, cc, d));
}

}  // namespace

// cutcorner with the record it removed, so that the driver can tell whether a start node
// it wants to name is gone. Every way of cutting is checked before the front changes; a
// way whose triangles are not sound gives way to the next, and none (removed none) when
// no way is sound.
FrontNode* cutcornerx(MeshArrays& m, FrontNode* v, float X, FrontNode*& removed) {
  const std::vector<float>& c = cref(m);
  removed = nullptr;
  FrontNode* N1 = v->next;
  FrontNode* N2 = N1->next;
  FrontNode* N3 = N2->next;
  FrontNode* P1 = v->prev;
  FrontNode* P2 = P1->prev;
  FrontNode* P3 = P2->prev;
  // These counts mark the state before any trial. The ways below follow one another without a
  // rollback here, so each relies on a refusing keepvalid having withdrawn the trial before it.
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  auto sound = [&] { return keepvalid(m, v, t0, n0); };
  // Looks ahead to the corner P1, N1, N2 that would remain once v is cut off. If it would fail and
  // the edge from N1 to N2 is shorter than the chord from P1 to N1, a triangle is formed beside v
  // first, and v stays on the front for a later step.
  if (N1->angle < kPi && cornerfails(c, N1->node, N2->node, P1->node, kCutSine) &&
      N1->length < dist(c, P1->node, N1->node)) {
    if (N2->angle < kPi && cornerfails(c, N2->node, N3->node, v->node, kCutSine)) {
      addtri(m, N1->node, N2->node, N3->node);
      if (sound()) {
        // Noted before the record is destroyed; the pointer serves for comparison, not for reading
        // the record.
        removed = N2;
        removefrontnode(c, N2);
        return v;
      }
    } else {
      addtri(m, v->node, N1->node, N2->node);
      if (sound()) {
        removed = N1;
        removefrontnode(c, N1);
        return v;
      }
    }
  }
  // The same look-ahead on the other side, for the corner P2, P1, N1. When P2 is the record
  // removed, P1 is returned; when P1 is removed, v is returned.
  if (P1->angle < kPi && cornerfails(c, P1->node, N1->node, P2->node, kCutSine) &&
      P2->length < dist(c, N1->node, P1->node)) {
    if (P2->angle < kPi && cornerfails(c, P2->node, v->node, P3->node, kCutSine)) {
      addtri(m, P3->node, P2->node, P1->node);
      if (sound()) {
        removed = P2;
        removefrontnode(c, P2);
        return P1;
      }
    } else {
      addtri(m, v->node, P2->node, P1->node);
      if (sound()) {
        removed = P1;
        removefrontnode(c, P1);
        return v;
      }
    }
  }
  // The bound is on the squared length, so a midpoint is added from about 1.58 X. With X of 1, a
  // chord of 1.7 squares to 2.89 and is split into two edges of 0.85.
  if (dist2(c, N1->node, P1->node) > 2.5 * (double)X * X) {
    // A long chord gets a midpoint; on a straight corner that midpoint would land on v
    // itself, which the check refuses.
    int32_t M = midpoint(m, N1->node, P1->node);
    addtri(m, v->node, M, P1->node);
    addtri(m, v->node, N1->node, M);
    if (sound()) {
      removed = v;
      removefrontnode(c, v);
      // removefrontnode has just set P1's length to the full chord, which insertmidpoint then
      // halves.
      insertmidpoint(P1, M);
      return P1;
    }
  }
  addtri(m, v->node, N1->node, P1->node);
  if (sound()) {
    removed = v;
    removefrontnode(c, v);
    return P1;
  }
  return nullptr;
}

FrontNode* cutcorner(MeshArrays& m, FrontNode* v, float X) {
  FrontNode* removed = nullptr;
  return cutcornerx(m, v, X, removed);
}

// Closes the quadrilateral of v, N1, N2 and P1, so that v and N1 leave the front and P1 is joined
// to N2. If v's edge is longer than 1.5 X, a node halfway between P1 and N2 is tried first, with
// three triangles round it. Returns P1, or nullptr with the front unchanged.
FrontNode* closequadgap(MeshArrays& m, FrontNode* v, float X) {
  const std::vector<float>& c = cref(m);
  FrontNode* N1 = v->next;
  FrontNode* N2 = N1->next;
  FrontNode* P1 = v->prev;
  int32_t iv = v->node, i1 = N1->node, i2 = N2->node, ip = P1->node;
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  bool longedge = v->length > 1.5f * X;
  int32_t M = 0;
  bool sound = false;
  if (longedge) {
    const std::vector<float>& x = *m.coords;
    M = addnode(m, 0.5 * (px(x, ip) + px(x, i2)), 0.5 * (py(x, ip) + py(x, i2)),
                0.5 * ((double)x[3 * (size_t)ip + 2] + x[3 * (size_t)i2 + 2]));
    addtri(m, iv, i1, M);
    addtri(m, i1, i2, M);
    addtri(m, ip, iv, M);
    sound = keepvalid(m, v, t0, n0);
  }
  if (!sound) {
    // The shorter diagonal first, the other one when that one is not sound.
    M = 0;
    bool ac = dist2(c, i2, iv) <= dist2(c, ip, i1);
    // The shorter diagonal, unless it leaves a badly shaped triangle that the other
    // diagonal clearly avoids.
    const double q1 = quadshape(c, iv, i1, i2, ip, ac), q2 = quadshape(c, iv, i1, i2, ip, !ac);
    // The other diagonal is taken only if the shorter one leaves an angle under 0.35 radians,
    // about 20 degrees, and the gain exceeds 0.05. With 0.30 against 0.33 the shorter one stays;
    // against 0.40 it is swapped.
    if (q1 < 0.35 && q2 > q1 + 0.05) ac = !ac;
    for (bool along : {ac, !ac}) {
      splitquad(m, iv, i1, i2, ip, along);
      if ((sound = keepvalid(m, v, t0, n0))) break;
    }
  }
  if (!sound) return nullptr;
  // P1 and N2 are joined before the records are destroyed, because destroying clears the links
  // that lead there.
  P1->next = N2;
  N2->prev = P1;
  destroyrecord(v);
  destroyrecord(N1);
  frontangle(c, P1);
  // Comes after frontangle, which sets the length of the whole edge from P1 to N2 that is halved
  // here.
  if (M) insertmidpoint(P1, M);
  return P1;
}

// Puts a new node at distance t from v and another from N1, and links them between the two, so
// both old records stay on the front. Returns N1, or nullptr with the front unchanged.
FrontNode* advancereflexpair(MeshArrays& m, FrontNode* v, float t, int32_t count) {
  const std::vector<float>& c = cref(m);
  FrontNode* N1 = v->next;
  FrontNode* N2 = N1->next;
  FrontNode* P1 = v->prev;
  auto place = [&](FrontNode* at, FrontNode* nx, float lnx, FrontNode* pv, float lpv,
                   double& ox, double& oy) {
    double dx, dy;
    bisectorsum(c, at->node, nx->node, lnx, pv->node, lpv, dx, dy);
    double l = std::sqrt(dx * dx + dy * dy);
    // At an almost straight corner the two edge directions cancel out and their sum gives no
    // usable direction, so the edge's left normal is used. At a reflex corner the sum points away
    // from the open side and is turned round.
    if (l <= t / 10.0) {
      leftnormal(c, at->node, nx->node, dx, dy);
    } else {
      dx /= l;
      dy /= l;
      if (at->angle > kPi) {
        dx = -dx;
        dy = -dy;
      }
    }
    ox = px(c, at->node) + t * dx;
    oy = py(c, at->node) + t * dy;
  };
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  double ax, ay, bx, by;
  place(v, N1, v->length, P1, P1->length, ax, ay);
  int32_t a = addnode(m, ax, ay);
  // May move the node. c refers to the live coordinates, so the distances and triangles below use
  // the final position. The return value is not used here; keepvalid decides on the whole step.
  adjustnewnode(m, a, v, t, count);
  place(N1, N2, N1->length, v, v->length, bx, by);
  int32_t b = addnode(m, bx, by);
  adjustnewnode(m, b, v, t, count);
  int32_t mid = 0;
  // Adds a node between the two when they are more than about 1.41 t apart: with t of 1, a gap of
  // 1.5 squares to 2.25 and gets one, while 1.4 does not.
  if (dist2(c, a, b) > 2.0 * (double)t * t) {
    mid = addnode(m, px(c, a) + 0.5 * (px(c, b) - px(c, a)), py(c, a) + 0.5 * (py(c, b) - py(c, a)));
    adjustnewnode(m, mid, v, t, count);
  }
  int32_t iv = v->node, i1 = N1->node;
  std::vector<FrontNode*> fresh;
  if (!mid) {
    splitquad(m, iv, i1, b, a, dist2(c, b, iv) <= dist2(c, a, i1));
  } else {
    addtri(m, iv, i1, mid);
    addtri(m, i1, b, mid);
    addtri(m, iv, mid, a);
  }
  if (!keepvalid(m, v, t0, n0)) return nullptr;
  // Front records are made only after the check has passed, so a refusal has nothing to undo on
  // the front.
  if (!mid) fresh = {newfrontnode(v, a), newfrontnode(v, b)};
  else fresh = {newfrontnode(v, a), newfrontnode(v, mid), newfrontnode(v, b)};
  insertfresh(c, v, fresh, N1);
  return N1;
}

// Like advancereflexpair, but at distance X and able to fall back to a single triangle. Returns 0
// when the front has advanced and 1 when it was left alone.
int32_t advanceflatpair(MeshArrays& m, FrontNode* v, int32_t count, float X) {
  const std::vector<float>& c = cref(m);
  FrontNode* N1 = v->next;
  FrontNode* N2 = N1->next;
  FrontNode* P1 = v->prev;
  const float a210 = (float)deg(210), a10 = (float)deg(10);
  auto direction = [&](FrontNode* at, FrontNode* nx, float lnx, FrontNode* pv, float lpv,
                       int32_t na, int32_t nb, double& dx, double& dy) {
    // From 210 degrees on the normal of the edge from v to N1 is used, within 10 degrees of
    // straight the normal of the given edge, and otherwise the bisector. A corner of 175 degrees
    // thus takes a normal, and one of 200 the reversed bisector.
    if (at->angle >= a210) {
      leftnormal(c, v->node, N1->node, dx, dy);
      return;
    }
    bisectorsum(c, at->node, nx->node, lnx, pv->node, lpv, dx, dy);
    double l = std::sqrt(dx * dx + dy * dy);
    if (l > 0.001) {
      dx /= l;
      dy /= l;
    }
    if (std::fabs(at->angle - kPi) < a10) {
      leftnormal(c, na, nb, dx, dy);
    } else if (at->angle > kPi) {
      dx = -dx;
      dy = -dy;
    }
  };
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  double dx, dy;
  direction(v, N1, v->length, P1, P1->length, v->node, N1->node, dx, dy);
  int32_t a = addnode(m, px(c, v->node) + X * dx, py(c, v->node) + X * dy);
  adjustnewnode(m, a, v, X, count);
  direction(N1, N2, N1->length, v, v->length, N1->node, N2->node, dx, dy);
  int32_t b = addnode(m, px(c, N1->node) + X * dx, py(c, N1->node) + X * dy);
  adjustnewnode(m, b, N1, X, count);
  int32_t iv = v->node, i1 = N1->node;
  std::vector<FrontNode*> fresh;
  // The second triangle is skipped when a and b are closer than about 0.45 X or when it would be
  // clockwise.
  bool two = !(dist2(c, a, b) < 0.2 * (double)X * X || cross3(c, i1, b, a) < 0);
  if (two) {
    addtri(m, iv, i1, a);
    addtri(m, i1, b, a);
    // The node count passed here includes a and b, so a refusal does not take them back: a is
    // still needed for the single triangle. The rollback below then drops b, which was added last.
    two = keepvalid(m, v, t0, n0 + 2);
  }
  if (!two) {
    // One triangle on a alone (b dropped).
    rollback(m, t0, n0 + 1);
    addtri(m, iv, i1, a);
    if (!keepvalid(m, v, t0, n0)) return 1;
  }
  if (two) fresh = {newfrontnode(v, a), newfrontnode(v, b)};
  else fresh = {newfrontnode(v, a)};
  insertfresh(c, v, fresh, N1);
  return 0;
}

// Fills the notch from P1 over v, N1 and N2 to N3 and replaces those three records by one at M,
// the middle between P1 and N3. Returns 0 on success and 1 with the front unchanged.
int32_t fillnotch(MeshArrays& m, FrontNode* v, float X) {
  const std::vector<float>& c = cref(m);
  FrontNode* N1 = v->next;
  FrontNode* N2 = N1->next;
  FrontNode* N3 = N2->next;
  FrontNode* N4 = N3->next;
  FrontNode* P1 = v->prev;
  FrontNode* P2 = P1->prev;
  const float a198 = (float)deg(198);
  if (v->angle > a198 || N1->angle > a198 || N2->angle > a198) return 1;
  // Tests the corners that would remain at P1 and N3 once the notch is closed.
  if (cornerfails(c, P1->node, N3->node, P2->node, 0.45) ||
      cornerfails(c, N3->node, N4->node, P1->node, 0.45))
    return 1;
  double mx = 0.5 * (px(c, N3->node) + px(c, P1->node));
  double my = 0.5 * (py(c, N3->node) + py(c, P1->node));
  double d1 = std::hypot(mx - px(c, N1->node), my - py(c, N1->node));
  // With M this close to N1 the triangles between them would be squeezed flat.
  if (d1 < 0.3 * X) return 1;
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  int32_t M = addnode(m, mx, my);
  int32_t iv = v->node, i1 = N1->node, i2 = N2->node, i3 = N3->node, ip = P1->node;
  if (d1 <= 1.5 * X) {
    splitquad(m, iv, i1, M, ip, dist2(c, i1, ip) > dist2(c, M, iv));
    splitquad(m, i1, i2, i3, M, dist2(c, i1, i3) <= dist2(c, M, i2));
  } else {
    // In a deep notch a second node halfway between N1 and M keeps the edges short: with X of 1
    // and a depth of 2, each half is 1 long. M2 lies inside the filled area and gets no front
    // record.
    int32_t M2 = addnode(m, 0.5 * (px(c, i1) + mx), 0.5 * (py(c, i1) + my));
    if (dist2(c, ip, M2) <= dist2(c, M, iv)) {
      addtri(m, iv, M2, ip);
      addtri(m, ip, M2, M);
    } else {
      addtri(m, iv, M, ip);
      addtri(m, iv, M2, M);
    }
    splitquad(m, i2, i3, M, M2, dist2(c, M2, i3) > dist2(c, M, i2));
    splitquad(m, iv, i1, i2, M2, dist2(c, M2, i1) > dist2(c, iv, i2));
  }
  if (!keepvalid(m, v, t0, n0)) return 1;
  P1->next = N3;
  N3->prev = P1;
  destroyrecord(v);
  destroyrecord(N1);
  destroyrecord(N2);
  // Can reuse the slot of a record destroyed just above, so v, N1 and N2 must not be read from
  // here on.
  FrontNode* rm = newfrontnode(P1, M);
  insertafter(P1, rm);
  frontangle(c, P1);
  // The first call renews P1 and rm, and this one adds rm's length and the angle at N3.
  frontangle(c, rm);
  return 0;
}

// Replaces v on the front by node W and fills the area between them with triangles. If W is more
// than 1.5 X from a neighbour of v, a midpoint breaks up that long edge; if it is far from both,
// only the side of Pv is split. Returns 0, or 1 with the front unchanged.
int32_t replacefrontnode(MeshArrays& m, FrontNode* v, int32_t W, float X) {
  const std::vector<float>& c = cref(m);
  const int32_t t0 = m.tricount, n0 = m.nodecount;
  FrontNode* Pv = v->prev;
  FrontNode* Nv = v->next;
  int32_t iv = v->node, ip = Pv->node, in = Nv->node;
  double lim = 2.25 * (double)X * X;
  std::vector<int32_t> chain;  // front nodes between Pv and Nv afterwards
  if (dist2(c, W, ip) <= lim && dist2(c, W, in) <= lim) {
    splitquadshort(m, iv, in, W, ip);
    chain = {W};
  } else if (dist2(c, W, ip) <= lim) {
    int32_t M = midpoint(m, W, in);
    addtri(m, iv, M, ip);
    addtri(m, iv, in, M);
    addtri(m, ip, M, W);
    // The order must run from Pv to Nv, as the records are linked in this sequence. With X of 1
    // and W 1.4 from Pv but 1.8 from Nv, M lies between W and Nv and so comes second.
    chain = {W, M};
  } else {
    int32_t M = midpoint(m, W, ip);
    addtri(m, iv, in, M);
    addtri(m, iv, M, ip);
    addtri(m, in, W, M);
    chain = {M, W};
  }
  if (!keepvalid(m, v, t0, n0)) return 1;
  Pv->next = Nv;
  Nv->prev = Pv;
  destroyrecord(v);
  FrontNode* at = Pv;
  std::vector<FrontNode*> fresh;
  for (int32_t n : chain) {
    FrontNode* r = newfrontnode(Pv, n);
    insertafter(at, r);
    fresh.push_back(r);
    at = r;
  }
  frontangle(c, Pv);
  // Each call also renews the angle of the following record, so the last one covers Nv.
  for (FrontNode* r : fresh) frontangle(c, r);
  return 0;
}

// Compares the new node W with the nearest part of the front outside f's own surroundings. Returns
// 1 if W is too close or behind that front, otherwise 0, possibly after moving W. A move writes to
// the shared coordinates, so callers see it at once.
int32_t adjustnewnode(MeshArrays& m, int32_t W, FrontNode* f, float size, int32_t count) {
  std::vector<float>& cw = *m.coords;
  const std::vector<float>& c = cw;
  uint32_t stamp;
  if (!f->ring) return 0;
  double wx = px(c, W), wy = py(c, W);
  double reach = 1.5 * (double)size;
  // False means that the window took in the whole ring, so there is no other part of the front to
  // keep away from.
  if (!searchwindow(c, f, count, false, true, wx, wy, reach, reach, stamp)) return 0;
  const std::vector<FrontNode*>& near = f->space->nearby;
  FrontNode* Q = nullptr;
  double bestd2 = reach * reach;
  int32_t in = f->next->node, ip = f->prev->node, iff = f->node;
  for (FrontNode* q : near) {
    if (q->ring != f->ring || q->stamp == stamp) continue;
    double dx = px(c, q->node) - wx, dy = py(c, q->node) - wy;
    if (std::fabs(dx) + std::fabs(dy) > reach) continue;
    double d2 = dx * dx + dy * dy;
    if (d2 >= reach * reach) continue;
    // Equal distances go to the older record, so the choice does not depend on the order within
    // the grid cells.
    if (Q && (d2 > bestd2 || (d2 == bestd2 && q->serial > Q->serial))) continue;
    double s1 = sine3(c, iff, in, q->node), s2 = sine3(c, iff, q->node, ip);
    // At a convex corner q must lie clearly inside both edges of f. A reflex corner is open so
    // wide that q is dropped only when it is behind both.
    if (f->angle <= kPi) {
      if (s1 < 0.1 || s2 < 0.1) continue;
    } else if (s1 < 0 && s2 < 0) {
      continue;
    }
    Q = q;
    bestd2 = d2;
  }
  if (!Q) return 0;
  double dq = std::sqrt(bestd2);
  if (dq > size) return 0;
  // With size 1, a front node nearer than 0.3 refuses W, one beyond 1 leaves it alone, and those
  // between go on to the edge tests.
  if (dq < 0.3 * size) return 1;
  double h = dq, nx = 0, ny = 0;
  bool hasn = false;
  auto edge = [&](int32_t a, int32_t b, float L) -> int32_t {
    // 0 go on, 1 refuse, 2 accept unchanged
    double ex = px(c, b) - px(c, a), ey = py(c, b) - py(c, a);
    if (L <= 0) return 0;
    double pr = (ex * (wx - px(c, a)) + ey * (wy - py(c, a))) / L;
    // Only edges whose span, widened by 5 percent at each end, contains the foot of W are
    // considered. W on the right of such an edge is behind the front and refused.
    if (pr > -0.05 * L && pr <= 1.05 * L) {
      double cr = ex * (wy - py(c, a)) - ey * (wx - px(c, a));
      if (cr < 0) return 1;
      double d = cr / L;
      if (d > 0.5 * size) return 2;
      h = d;
      nx = -ey / L;
      ny = ex / L;
      hasn = true;
    }
    return 0;
  };
  int32_t r = edge(Q->node, Q->next->node, Q->length);
  if (r == 1) return 1;
  if (r == 2) return 0;
  r = edge(Q->prev->node, Q->node, Q->prev->length);
  if (r == 1) return 1;
  if (r == 2) return 0;
  // Without a usable edge normal, or at a corner sharper than 170 degrees, the direction is taken
  // at Q itself: the edge normal if Q is nearly straight, otherwise the bisector, reversed at
  // reflex corners.
  if (Q->angle < (float)deg(170) || !hasn || nx + ny == 0) {
    if (dq > 0.5 * size) return 0;
    if (std::fabs(Q->angle - kPi) <= 0.266236673f) {
      leftnormal(c, Q->node, Q->next->node, nx, ny);
    } else {
      double dx, dy;
      bisectorsum(c, Q->node, Q->prev->node, Q->prev->length, Q->next->node, Q->length, dx, dy);
      double l = std::sqrt(dx * dx + dy * dy);
      if (l <= 0.1 * size) {
        leftnormal(c, Q->node, Q->next->node, nx, ny);
      } else {
        nx = dx / l;
        ny = dy / l;
        if (Q->angle > kPi) {
          nx = -nx;
          ny = -ny;
        }
      }
    }
  }
  // W moves away from the other front by 0.4 of what is missing to size. With size 1 and h of 0.3
  // that is 0.28. h is the distance to the edge last matched, or to Q if none was.
  double mv = 0.4 * ((double)size - h);
  cw[3 * (size_t)W] = (float)(wx + mv * nx);
  cw[3 * (size_t)W + 1] = (float)(wy + mv * ny);
  return 0;
}
