#include <algorithm>
#include <cstdlib>

#include "cpprout/intersection/outlinecut.h"

namespace {

CutFragment pendingcopy(const CutFragment& F, int32_t resume, int32_t walk) {
  CutFragment P;
  std::copy(F.corner, F.corner + 4, P.corner);
  std::copy(F.code, F.code + 4, P.code);
  P.side = FragmentSide::Undecided;
  P.resume = resume;
  P.entry = 0;
  P.walk = walk;
  return P;
}

// The occluder's first node lies strictly inside F: a fan of fragments around a new point
// under that node, each searched for its own entry. result -1 F lies in front there (or a
// fan fragment met a conflict) in mode -1, 1 in front in the other mode, 0 fan made.
void fancut(CutWork& w, int32_t s, int32_t t, const CutFragment& F, int32_t mode, int32_t& result) {
  result = 0;
  const int32_t p1 = w.node(1);
  const GroupPoint q = w.pt(p1);
  const int32_t z = facedepth(w.pts(), F.corner, q.x, q.y);
  if (z > q.depth + 3 + planeslack(w.pts(), F.corner, q.x, q.y)) {
    ++w.conflicts;
    if (mode == -1) {
      w.pool.addpenpoint(p1);
      result = -1;
    } else {
      result = 1;
    }
    return;
  }
  const int32_t m = w.pool.addpoint(q.x, q.y, z);
  const int32_t nf = F.corners(), first = w.fragcount + 1;
  for (int32_t k = 0; k < nf; ++k) {
    CutFragment f;
    f.corner[0] = m;
    f.corner[1] = F.corner[k];
    f.corner[2] = F.corner[(k + 1) % nf];
    f.code[0] = -1;
    f.code[1] = F.code[k];
    f.code[2] = f.code[3] = -1;
    f.side = FragmentSide::Undecided;
    f.resume = -1;
    f.entry = 0;
    f.walk = -t;
    w.addfragment(f);
  }
  for (int32_t i = first; i < first + nf; ++i) {
    const OccluderEntry e = findentry(w, s, t, w.frag(i), mode);
    CutFragment& f = w.frag(i);
    if (e.order < 0 && mode == -1) {
      w.pool.addpenpoint(e.point);
      result = -1;
    } else if (e.position < 1) {
      f.walk = 1;
    } else {
      f.resume = e.position;
      f.walk = -t;
      f.entry = e.atcorner ? -f.corner[0] : e.point;
    }
  }
}

// Splits a pending quadrilateral on its diagonal from corner 2 to corner 4: the first half
// keeps the walk's place and entry on edge 1, the second searches its entry again.
void splitondiagonal(CutWork& w, int32_t q) {
  const CutFragment Q = w.frag(q);
  CutFragment t1 = Q, t2 = Q;
  t1.corner[2] = Q.corner[3];
  t1.corner[3] = 0;
  t1.code[1] = -1;
  t1.code[2] = Q.code[3];
  t1.code[3] = -1;
  t1.side = FragmentSide::Undecided;
  t2.corner[0] = Q.corner[1];
  t2.corner[1] = Q.corner[2];
  t2.corner[2] = Q.corner[3];
  t2.corner[3] = 0;
  t2.code[0] = Q.code[1];
  t2.code[1] = Q.code[2];
  t2.code[2] = -1;
  t2.code[3] = -1;
  t2.side = FragmentSide::Undecided;
  t2.resume = -Q.resume;
  t2.entry = 0;
  w.frag(q).walk = 2;
  w.frag(q).side = FragmentSide::Inside;
  w.addfragment(t1);
  w.addfragment(t2);
}

// Pending passes over the fragments from base + 1 on; false when a cut made so many
// fragments that the cutting of this face ends.
bool pendingpasses(CutWork& w, int32_t base, int32_t mode) {
  std::vector<CutFragment>& out = w.scratch;
  for (int32_t pass = 0; pass < 31; ++pass) {
    const int32_t end = w.fragcount;
    for (int32_t q = base + 1; q <= end; ++q) {
      if (w.frag(q).walk >= 1) continue;
      markdegenerate(w.frag(q));
      if (w.frag(q).walk >= 1) continue;
      int32_t s = w.frag(q).resume;
      const int32_t t = std::max(-w.frag(q).walk, 1);
      if (s < 1) {
        s = s == 0 ? 1 : -s;
        const OccluderEntry e = findentry(w, s, t, w.frag(q), mode);
        CutFragment& Q = w.frag(q);
        if (e.order < 0 && mode == -1) {
          // The face comes out in front further on: what its earlier cut said of this
          // piece no longer holds; the group's processing decides it.
          Q.walk = 1;
          Q.side = FragmentSide::Undecided;
          w.pool.addpenpoint(e.point);
          continue;
        }
        if (e.position < 1) {
          Q.walk = 1;
          continue;
        }
        Q.resume = e.position;
        Q.entry = e.atcorner ? -Q.corner[0] : e.point;
      }
      if (w.frag(q).corners() == 4) {
        splitondiagonal(w, q);
        continue;
      }
      int32_t R = w.frag(q).resume;
      const int32_t E = w.frag(q).entry;
      int32_t rc = 0;
      out.clear();
      CutFragment Q = w.frag(q);
      if (E < 0)
        cuttrianglecorner(w, R, t, Q, out, rc);
      else
        cuttriangle(w, R, t, Q, E, out, rc);
      const int32_t c = static_cast<int32_t>(out.size());
      CutFragment& kept = w.frag(q);
      std::copy(Q.corner, Q.corner + 4, kept.corner);
      std::copy(Q.code, Q.code + 4, kept.code);
      const int32_t Rn = R >= w.on ? 1 : R;
      if (rc == -2) {
        ++w.conflicts;
        if (mode == -1) w.pool.addpenpoint(std::abs(E));
        // The fragment stays whole and undecided; pieces of it beside it would cover its
        // area twice.
        kept.resume = -R;
        kept.side = FragmentSide::Undecided;
        if (t == R || t == Rn) kept.walk = 1;
        continue;
      }
      if (rc < 0 || c < 1) {
        kept.resume = -Rn;
        kept.entry = 0;
        kept.walk = t == Rn ? 1 : -t;
        continue;
      }
      kept.walk = 2;
      kept.side = FragmentSide::Inside;
      const int32_t first = w.fragcount + 1;
      for (CutFragment f : out) {
        f.entry = 0;
        if (t == R) {
          f.resume = 0;
          f.walk = 1;
        } else {
          f.resume = -R;
          f.walk = -t;
        }
        w.addfragment(f);
      }
      cleanslivers(w, first);
      if (c > 100) return false;
    }
    bool pending = false;
    for (int32_t q = base + 1; q <= w.fragcount && !pending; ++q) pending = w.frag(q).walk < 1;
    if (!pending) break;
  }
  return true;
}

}  // namespace

void markdegenerate(CutFragment& q) {
  const int32_t* c = q.corner;
  const bool bad = q.corners() == 3 ? (c[1] == c[2] || c[0] == c[1] || c[0] == c[2])
                                    : (c[0] == c[2] || c[1] == c[3]);
  if (bad) {
    q.walk = 1;
    q.side = FragmentSide::Inside;
  }
}

void cleanslivers(CutWork& w, int32_t first) {
  for (int32_t i = first; i <= w.fragcount; ++i) {
    CutFragment& f = w.frag(i);
    if (covered(f.side) && f.walk >= 1) continue;
    int32_t* c = f.corner;
    int32_t* e = f.code;
    if (c[3] != 0) {
      if (c[0] == c[1]) {
        c[1] = c[2];
        c[2] = c[3];
        e[0] = e[1];
        e[1] = e[2];
        e[2] = e[3];
      } else if (c[1] == c[2]) {
        c[2] = c[3];
        e[1] = e[2];
        e[2] = e[3];
      } else if (c[2] == c[3]) {
        e[2] = e[3];
      } else if (c[0] == c[3]) {
        // the codes stay
      } else {
        continue;
      }
      c[3] = 0;
      e[3] = -1;
    }
    const GroupPoint &a = w.pt(c[0]), &b = w.pt(c[1]), &d = w.pt(c[2]);
    int64_t lab, lbc, lca;
    bool sliver;
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
      lab = c[0] == c[1] ? 0 : 10;
      lbc = c[1] == c[2] ? 0 : 10;
      lca = c[2] == c[0] ? 0 : 10;
      sliver = true;
    } else {
      lab = screenlength(a, b);
      lbc = screenlength(b, d);
      lca = screenlength(d, a);
      const int64_t m = std::min({lab, lbc, lca});
      const int64_t q = m <= 6 ? m
                               : (int64_t(b.x) - a.x) * (int64_t(d.y) - a.y) -
                                     (int64_t(b.y) - a.y) * (int64_t(d.x) - a.x);
      sliver = q < 1000 || (m > 0 && q / m < w.sliver);
    }
    if (!sliver) continue;
    f.side = FragmentSide::Inside;
    f.walk = 1;
    const int32_t A = c[0], B = c[1], C = c[2];
    auto line = [&](int32_t p, int32_t q, int32_t code) {
      c[0] = p;
      c[1] = q;
      e[0] = code;
      f.side = FragmentSide::Sliver;
    };
    if (lab < lbc && lab < lca) {
      if (e[1] >= 0)
        line(C, A, e[1]);
      else if (e[2] >= 0)
        line(B, C, e[2]);
    } else if (lbc < lab && lbc < lca) {
      if (e[0] >= 0)
        line(C, A, e[0]);
      else if (e[2] >= 0)
        line(A, B, e[2]);
    } else {
      if (e[0] >= 0)
        line(B, C, e[0]);
      else if (e[1] >= 0)
        line(A, B, e[1]);
    }
  }
}

void cutface(CutWork& w, const CutFragment& F, int32_t mode) {
  const int32_t base = w.fragcount;
  std::fill(w.memory, w.memory + 5, 0);
  int32_t s = 1;
  const int32_t t = 1;
  const int32_t p1 = w.node(1);
  const int32_t nf = F.corners();
  bool inside = true;
  for (int32_t k = 0; k < nf && inside; ++k)
    inside = sideof(w.pts(), F.corner[k], F.corner[(k + 1) % nf], p1) == 1;
  bool whole = true, passes = false;
  if (inside) {
    int32_t r;
    fancut(w, s, t, F, mode, r);
    if (r < 0) {
      // The face comes out in front of the occluder: it stays whole, without its fan.
      w.fragcount = base;
      w.addfragment(pendingcopy(F, 1, -1));
      whole = false;
    } else if (r == 0) {
      whole = false;
      passes = true;
    }
  }
  if (whole) {
    const int32_t P = w.addfragment(pendingcopy(F, 1, -1));
    for (;;) {
      const OccluderEntry e = findentry(w, s, t, w.frag(P), mode);
      if (e.position < 1) {
        w.frag(P).walk = 1;
        break;
      }
      if (e.order < 0 && mode == -1) {
        w.pool.addpenpoint(e.point);
        break;
      }
      CutFragment& Q = w.frag(P);
      Q.resume = e.position;
      Q.entry = e.atcorner ? -Q.corner[0] : e.point;
      Q.walk = -t;
      if (Q.corners() == 3) {
        passes = true;
        break;
      }
      int32_t c = 1, result = 0;
      cutquads(w, P, c, mode, result);
      if (result != 2) {
        if (c > 100) break;
        cleanslivers(w, base + 1);
        passes = result != 0;
        break;
      }
      // The occluder runs along the first edge: the search goes on after it.
      const int32_t next = e.position + 1 >= w.on ? 1 : e.position + 1;
      w.frag(P).resume = next;
      if (next == t || next > w.on) {
        w.frag(P).walk = 1;
        break;
      }
      s = next;
    }
  }
  if (passes) pendingpasses(w, base, mode);
  if (w.fragcount - base > 1) mergefragments(w, base + 1, w.fragcount - base, 1);
}
