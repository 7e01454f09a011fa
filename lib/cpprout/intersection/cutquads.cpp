#include <algorithm>
#include <cstdlib>

#include "cpprout/intersection/crosssegments.h"
#include "cpprout/intersection/outlinecut.h"

namespace {

void setpiece(CutFragment& s, std::initializer_list<int32_t> corners, std::initializer_list<int32_t> codes,
              FragmentSide mark) {
  int32_t k = 0;
  for (int32_t c : corners) s.corner[k++] = c;
  for (; k < 4; ++k) s.corner[k] = 0;
  k = 0;
  for (int32_t c : codes) s.code[k++] = c;
  for (; k < 4; ++k) s.code[k] = -1;
  s.side = mark;
}

// Where the occluder edge u -> v crosses side a -> b of the fragment, looked at only when v
// does not lie right of la -> lb: 0 no crossing, -1 a depth conflict (the fragment lies in
// front while the order is open), 1 crossing c (the crossing point made or found again in
// o when it falls inside the side; the code then turned into the corner it fell on).
int32_t sidecrossing(CutWork& w, int32_t la, int32_t lb, int32_t a, int32_t b, int32_t u, int32_t v,
                     int32_t memory, int32_t mode, CutCrossing& c, int32_t& o) {
  c = CutCrossing{};
  o = 0;
  if (plainsideof(w.pts(), la, lb, v) < 0) return 0;
  c = cutcrossing(w, a, b, u, v);
  w.depthmemory(memory, c.r, c.p.x, c.p.y, c.p.depth);
  if (c.k < 0) return 0;
  if (c.r < 0 && mode != -1) return -1;
  if (c.k == 0 || c.k == 4) {
    o = w.pool.findoraddpoint(c.p.x, c.p.y, c.p.depth);
    if (o == a) c.k = 1;
    if (o == b) c.k = 2;
  }
  return 1;
}

// After a cut from occluder position i: the pieces resume at the next position (and are
// finished when that is the walk's end t); pieces that collapsed to a line are dropped.
void finishpieces(CutWork& w, int32_t& i, int32_t t, bool moved, std::vector<CutFragment>& slots, int32_t m) {
  if (moved) {
    i = w.after(i);
    for (int32_t s = 0; s < m; ++s) {
      slots[static_cast<size_t>(s)].resume = -i;
      if (i == t) slots[static_cast<size_t>(s)].walk = 1;
    }
  }
  slots.resize(static_cast<size_t>(m));
  for (CutFragment& s : slots) {
    const int32_t* c = s.corner;
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
      s.side = FragmentSide::Undecided;
      s.resume = 1;
      s.entry = 1;
      s.walk = 1;
    }
  }
}

// Cut of quadrilateral Q entered on edge 1 at e by the occluder edge from position i: up to
// three pieces into slots (count m). x = 0 cut made, 1 no exit found, 2 the exit is the
// entry itself, -1 Q lies in front (open order).
void cutquad(CutWork& w, int32_t& i, CutFragment& Q, std::vector<CutFragment>& slots, int32_t e,
             int32_t mode, int32_t& m, int32_t& x) {
  const int32_t u = w.node(i), v = w.node(w.after(i));
  const int32_t t = -Q.walk;
  const int32_t w1 = Q.corner[0], w2 = Q.corner[1], w3 = Q.corner[2], w4 = Q.corner[3];
  const int32_t c12 = Q.code[0], c23 = Q.code[1], c34 = Q.code[2], c41 = Q.code[3];
  slots.assign(3, Q);
  m = 2;
  x = 0;
  auto throughw3 = [&] {
    setpiece(slots[0], {w1, e, w3, w4}, {c12, -1, c34, c41}, FragmentSide::Inside);
    setpiece(slots[1], {e, w2, w3}, {c12, c23, -1}, FragmentSide::Outside);
  };
  auto throughw4 = [&] {
    setpiece(slots[0], {w1, e, w4}, {c12, -1, c41}, FragmentSide::Inside);
    setpiece(slots[1], {e, w2, w3, w4}, {c12, c23, c34, -1}, FragmentSide::Outside);
  };
  bool cut = false, conflict = false;
  CutCrossing c;
  int32_t o = 0, r = 0;
  // Edge 3-4.
  r = sidecrossing(w, w4, w3, w4, w3, u, v, kMemQuad, mode, c, o);
  if (r < 0) {
    conflict = true;
  } else if (r > 0) {
    if (c.k == 0 || c.k == 4) {
      setpiece(slots[0], {w1, e, o, w4}, {c12, -1, c34, c41}, FragmentSide::Inside);
      setpiece(slots[1], {e, w2, w3, o}, {c12, c23, c34, -1}, FragmentSide::Outside);
      cut = true;
    } else if (c.k == 2 || c.k == 9) {
      throughw3();
      cut = true;
    } else if (c.k == 1 || c.k == 8) {
      throughw4();
      cut = true;
    }
  }
  // Edge 2-3, then edge 4-1: an exit inside the side at the entry itself leaves Q whole.
  auto exitatentry = [&] {
    if (o != e) return false;
    m = 0;
    Q.side = FragmentSide::Undecided;
    x = 2;
    return true;
  };
  if (!cut && !conflict) {
    r = sidecrossing(w, w3, w2, w3, w2, u, v, kMemQuad, mode, c, o);
    if (r < 0) {
      conflict = true;
    } else if (r > 0) {
      if (c.k == 0 || c.k == 4) {
        if (exitatentry()) return;
        m = 3;
        setpiece(slots[0], {w1, e, o, w4}, {c12, -1, -1, c41}, FragmentSide::Inside);
        setpiece(slots[1], {e, w2, o}, {c12, c23, -1}, FragmentSide::Outside);
        setpiece(slots[2], {o, w3, w4}, {c23, c34, -1}, FragmentSide::Inside);
        cut = true;
      } else if (c.k == 1 || c.k == 8) {
        throughw3();
        cut = true;
      }
    }
  }
  if (!cut && !conflict) {
    r = sidecrossing(w, w1, w4, w1, w4, u, v, kMemQuad, mode, c, o);
    if (r < 0) {
      conflict = true;
    } else if (r > 0) {
      if (c.k == 0 || c.k == 4) {
        if (exitatentry()) return;
        m = 3;
        setpiece(slots[0], {w1, e, o}, {c12, -1, c41}, FragmentSide::Inside);
        setpiece(slots[1], {e, w2, w3, o}, {c12, c23, -1, -1}, FragmentSide::Outside);
        setpiece(slots[2], {o, w3, w4}, {-1, c34, c41}, FragmentSide::Outside);
        cut = true;
      } else if (c.k == 2 || c.k == 9) {
        throughw4();
        cut = true;
      }
    }
  }
  if (conflict) {
    ++w.conflicts;
    x = -1;
  } else if (!cut) {
    x = 1;
  }
  finishpieces(w, i, t, cut && !conflict, slots, m);
}

// The same with the entry at corner 1: up to two pieces.
void cutquadcorner(CutWork& w, int32_t& i, CutFragment& Q, std::vector<CutFragment>& slots,
                   int32_t mode, int32_t& m, int32_t& x) {
  const int32_t u = w.node(i), v = w.node(w.after(i));
  const int32_t t = -Q.walk;
  const int32_t w1 = Q.corner[0], w2 = Q.corner[1], w3 = Q.corner[2], w4 = Q.corner[3];
  const int32_t c12 = Q.code[0], c23 = Q.code[1], c34 = Q.code[2], c41 = Q.code[3];
  slots.assign(2, Q);
  m = 2;
  x = 0;
  bool cut = false, conflict = false, done = false;
  auto throughw3 = [&] {
    setpiece(slots[0], {w1, w3, w4}, {-1, c34, c41}, FragmentSide::Inside);
    setpiece(slots[1], {w1, w2, w3}, {c12, c23, -1}, FragmentSide::Outside);
    cut = true;
  };
  CutCrossing c;
  int32_t o = 0;
  // Edge 3-4.
  int32_t r = sidecrossing(w, w4, w3, w3, w4, u, v, kMemQuadCorner, mode, c, o);
  if ((c.k == 2 || c.k == 9) && o == 0) {
    // The occluder runs from w1 to w4: nothing of Q lies on its inner side.
    m = 0;
    x = 0;
    done = true;
  } else if (r < 0) {
    conflict = true;
  } else if (r > 0) {
    if (c.k == 0 || c.k == 4) {
      setpiece(slots[0], {w1, o, w4}, {-1, c34, c41}, FragmentSide::Inside);
      setpiece(slots[1], {w1, w2, w3, o}, {c12, c23, c34, -1}, FragmentSide::Outside);
      cut = true;
    } else if (c.k == 1 || c.k == 8) {
      throughw3();
    }
  }
  // Edge 2-3.
  if (!done && !cut && !conflict) {
    r = sidecrossing(w, w3, w2, w3, w2, u, v, kMemQuadCorner, mode, c, o);
    if (r < 0) {
      conflict = true;
    } else if (r > 0 && (c.k == 0 || c.k == 4)) {
      setpiece(slots[0], {w1, o, w3, w4}, {-1, c23, c34, c41}, FragmentSide::Inside);
      setpiece(slots[1], {w1, w2, o}, {c12, c23, -1}, FragmentSide::Outside);
      cut = true;
    } else if (r > 0 && (c.k == 1 || c.k == 8)) {
      throughw3();
    } else {
      x = 1;
    }
  }
  if (conflict) {
    ++w.conflicts;
    x = -1;
  }
  finishpieces(w, i, t, (cut || done) && !conflict, slots, m);
}

}  // namespace

void cutquads(CutWork& w, int32_t first, int32_t& count, int32_t mode, int32_t& result) {
  const int32_t n = w.on;
  std::vector<CutFragment>& slots = w.slots;
  for (int32_t k = 1; k <= count && count <= n; ++k) {
    const int32_t idx = first + k - 1;
    if (w.frag(idx).corner[3] == 0 || w.frag(idx).walk >= 1) continue;
    int32_t i = w.frag(idx).resume;
    const int32_t t = -w.frag(idx).walk;
    int32_t m = 0, x = 0;
    CutFragment Q = w.frag(idx);
    if (Q.entry < 0)
      cutquadcorner(w, i, Q, slots, mode, m, x);
    else
      cutquad(w, i, Q, slots, std::abs(Q.entry), mode, m, x);
    w.frag(idx).side = Q.side;
    if (x == 2) {
      if (k == 1) {
        result = 2;
        return;
      }
      // The walk goes on at the next occluder edge; its entry is searched again there (the
      // entry point at hand belongs to the edge just passed).
      i = w.after(i);
      if (i == t) w.frag(idx).walk = 1;
      w.frag(idx).resume = -i;
      continue;
    }
    if (m > 0) {
      w.frag(idx).walk = 2;
      w.frag(idx).side = FragmentSide::Inside;
    }
    if (x != 0) {
      const CutFragment& q = w.frag(idx);
      CutFragment t1 = q, t2 = q;
      setpiece(t1, {q.corner[0], q.corner[1], q.corner[3]}, {q.code[0], -1, q.code[3]}, FragmentSide::Undecided);
      t1.resume = q.resume;
      t1.entry = q.entry;
      t1.walk = -t;
      setpiece(t2, {q.corner[1], q.corner[2], q.corner[3]}, {q.code[1], q.code[2], -1}, FragmentSide::Undecided);
      t2.resume = -q.resume;
      t2.entry = 0;
      t2.walk = -t;
      slots = {t1, t2};
      m = 2;
      w.frag(idx).walk = 2;
      w.frag(idx).side = FragmentSide::Inside;
    }
    const int32_t from = w.fragcount + 1;
    for (int32_t s = 0; s < m; ++s) w.addfragment(slots[static_cast<size_t>(s)]);
    for (int32_t f = from; f <= w.fragcount; ++f) {
      CutFragment& g = w.frag(f);
      if (g.resume >= 1 || g.walk >= 1) continue;
      const OccluderEntry e = findentry(w, -g.resume, t, w.frag(f), mode);
      CutFragment& h = w.frag(f);
      if (e.order < 0 && mode == -1) {
        w.pool.addpenpoint(e.point);
        h.side = FragmentSide::Undecided;
      }
      if (e.position < 1) {
        h.walk = 1;
      } else {
        h.resume = e.position;
        h.walk = -t;
        h.entry = e.atcorner ? -h.corner[0] : e.point;
      }
    }
    count += m;
  }
  result = 0;
  for (int32_t k = 1; k <= count; ++k)
    if (w.frag(first + k - 1).walk < 1) result = 1;
  if (count > n) result = 1;
}
