#include <algorithm>
#include <cstdlib>

#include "cpprout/intersection/crosssegments.h"
#include "cpprout/intersection/outlinecut.h"

namespace {

// +1 when an occluder node strictly after j and before t lies outside F (j left there),
// else -1 (j left at t).
int32_t outlineleaves(CutWork& w, const CutFragment& F, int32_t& j, int32_t t) {
  const int32_t nf = F.corners();
  j = w.after(j);
  for (int32_t steps = 0; j != t && steps <= w.on; ++steps) {
    for (int32_t e = 0; e < nf; ++e)
      if (sideof(w.pts(), F.corner[e], F.corner[(e + 1) % nf], w.node(j)) == -1) return 1;
    j = w.after(j);
  }
  return -1;
}

// The occluder node j lies on corner k of F: follows the occluder along F's edges from
// there. r = 0 it enters the interior at corner k, 2 it runs along the edge from corner k
// and turns inside at the new point o2 on it, 1 it does not enter here, -1 F lies in front.
void cornerwalk(CutWork& w, int32_t& j, int32_t t, CutFragment& F, int32_t& k, int32_t mode,
                int32_t& r, int32_t& o2) {
  const int32_t nf = F.corners();
  for (int32_t guard = 0; guard <= 2 * w.on + 8; ++guard) {
    const GroupPoint* pts = w.pts();
    const int32_t a = F.corner[k], b = F.corner[(k + 1) % nf], c = F.corner[(k + nf - 1) % nf];
    int32_t v = w.node(w.after(j));
    r = 1;
    const int32_t s = plainsideof(pts, a, b, v);
    if (s < 0) {
      F.side = FragmentSide::Undecided;
      return;
    }
    int32_t along = 0, dir = 0;
    if (s == 0) {
      along = b;
      dir = 1;
    } else {
      const int32_t s2 = plainsideof(pts, a, c, v);
      if (s2 > 0) {
        F.side = FragmentSide::Undecided;
        return;
      }
      if (s2 < 0) {
        r = 0;
        const int32_t u = w.node(j);
        if (mode == -1) return;
        if (w.pt(a).depth < w.pt(u).depth - 2) return;
        if (w.pt(a).depth > w.pt(u).depth + 2) {
          r = -1;
          return;
        }
        const int32_t z = facedepth(pts, F.corner, w.pt(v).x, w.pt(v).y);
        if (z > w.pt(v).depth + 1) r = -1;
        return;
      }
      along = c;
      dir = -1;
    }
    // The occluder runs along the line of the edge a -> along.
    int32_t q = alongtest(pts, a, along, v);
    bool nextcorner = false;
    for (int32_t steps = 0; steps <= w.on + 1; ++steps) {
      if (q == -1 || q == 1) {
        F.side = FragmentSide::Undecided;
        return;
      }
      if (q == 2) {
        j = w.after(j);
        if (j == t) {
          F.side = FragmentSide::Undecided;
          F.walk = 1;
          return;
        }
        k = (k + dir + nf) % nf;
        nextcorner = true;
        break;
      }
      // q = 3: follow the occluder along the edge.
      j = w.after(j);
      if (j == t) {
        F.walk = 1;
        F.side = FragmentSide::Undecided;
        return;
      }
      const int32_t u = v;
      v = w.node(w.after(j));
      const int32_t s2 = plainsideof(w.pts(), a, along, v);
      if (s2 == 0) {
        q = alongtest(w.pts(), a, along, v);
        continue;
      }
      if (dir == 1 ? s2 < 0 : s2 > 0) {
        F.side = FragmentSide::Undecided;
        return;
      }
      const GroupPoint p = pointalong(w.pt(a), w.pt(along), screenlength(w.pt(u), w.pt(a)));
      if (mode != -1 && p.depth > w.pt(u).depth + 1) {
        F.side = FragmentSide::Undecided;
        r = -1;
        return;
      }
      o2 = w.pool.findoraddpoint(p.x, p.y, p.depth);
      r = 2;
      if (dir == -1) k = (k + nf - 1) % nf;
      return;
    }
    if (!nextcorner) {
      F.side = FragmentSide::Undecided;
      return;
    }
  }
  F.side = FragmentSide::Undecided;
  r = 1;
}

bool boxesmeet(const int32_t* a, const int32_t* b) {
  return a[0] <= b[1] + 1 && b[0] - 1 <= a[1] && a[2] <= b[3] + 1 && b[2] - 1 <= a[3];
}

// What the search does after looking at one occluder segment.
enum class Next { Edge, Corner, Finish, Exhausted, Front };

// One search for the place where the occluder enters fragment F, from occluder node j on
// to the stop position t: the boxes of F and of its edges, the corner k reached, and what
// it found so far (the entry point, the depth order there, whether at a corner).
class EntrySearch {
 public:
  EntrySearch(CutWork& w, int32_t t, CutFragment& F, int32_t mode)
      : w_(w), t_(t), F_(F), mode_(mode), nf_(F.corners()) {
    const GroupPoint& p0 = w.pt(F.corner[0]);
    fbox_[0] = fbox_[1] = p0.x;
    fbox_[2] = fbox_[3] = p0.y;
    for (int32_t e = 0; e < nf_; ++e) {
      const GroupPoint &a = w.pt(F.corner[e]), &b = w.pt(F.corner[(e + 1) % nf_]);
      fbox_[0] = std::min(fbox_[0], a.x);
      fbox_[1] = std::max(fbox_[1], a.x);
      fbox_[2] = std::min(fbox_[2], a.y);
      fbox_[3] = std::max(fbox_[3], a.y);
      ebox_[e][0] = std::min(a.x, b.x);
      ebox_[e][1] = std::max(a.x, b.x);
      ebox_[e][2] = std::min(a.y, b.y);
      ebox_[e][3] = std::max(a.y, b.y);
    }
  }

  int32_t j = 1;  // the occluder node whose segment is looked at
  OccluderEntry found;

  bool advance() {
    j = w_.after(j);
    return j != t_;
  }

  // The segment from occluder node j: where it meets F (a corner, or an edge crossed).
  Next look() {
    const int32_t u = w_.node(j), v = w_.node(w_.after(j));
    const int32_t* obox = w_.oboxes.data() + 4 * static_cast<size_t>(j);
    if (!boxesmeet(fbox_, obox)) return Next::Edge;
    for (int32_t c = 0; c < nf_; ++c) {
      if (F_.corner[c] == u || screenlength(w_.pt(F_.corner[c]), w_.pt(u)) <= 4) {
        k_ = c;
        return Next::Corner;
      }
    }
    for (int32_t e = 0; e < nf_; ++e) {
      if (!boxesmeet(ebox_[e], obox)) continue;
      const int32_t A = F_.corner[e], B = F_.corner[(e + 1) % nf_];
      const GroupPoint* pts = w_.pts();
      int32_t su, pu, sv, pv;
      sidetest(pts, A, B, u, su, pu);
      if (su == 1) continue;
      sidetest(pts, A, B, v, sv, pv);
      if (su == 0 && sv == 0) continue;
      if (sv < 0) return Next::Edge;
      if (v == B || screenlength(pts[v], pts[B]) <= 4) {
        if (!advance()) return Next::Exhausted;
        k_ = (e + 1) % nf_;
        return Next::Corner;
      }
      if (v == A || screenlength(pts[v], pts[A]) <= 4) {
        if (!advance()) return Next::Exhausted;
        k_ = e;
        return Next::Corner;
      }
      GroupPoint p;
      int32_t code;
      if (sv > 0 && su == 0 && pu == 0) {
        p = pointalong(pts[A], pts[B], screenlength(pts[u], pts[A]));
        code = 3;
        found.order = p.depth > pts[u].depth ? -1 : 1;
      } else if (sv == 0 && pv == 0) {
        p = pointalong(pts[A], pts[B], screenlength(pts[v], pts[A]));
        code = 4;
        found.order = 1;
      } else {
        SegmentCrossing x{.pts = pts, .e = A, .f = B, .g = u, .h = v};
        crosssegmentsf(x);
        if (x.code == -1) continue;
        p = GroupPoint{x.x, x.y, x.depthef};
        code = x.code;
        found.order = x.order;
      }
      if (found.order < 0) {
        ++w_.conflicts;
        if (mode_ == -4) return openconflict();
        found.point = w_.pool.findoraddpoint(p.x, p.y, p.depth);
        if (sideof(w_.pts(), u, v, A) == 0 || sideof(w_.pts(), u, v, B) == 0) {
          found.order = 0;
          continue;
        }
        w_.penetrationat(p.x, p.y, p.depth);
        return Next::Edge;
      }
      return crossed(e, code, p);
    }
    return Next::Edge;
  }

  // Corner k reached: the walk along F's edges from there.
  Next walk() {
    int32_t r;
    const int32_t from = j;
    cornerwalk(w_, j, t_, F_, k_, mode_, r, found.point);
    if (r == -1) {
      ++w_.conflicts;
      return mode_ == -1 ? Next::Front : openconflict();
    }
    if (r == 0) {
      found.atcorner = true;
      return Next::Finish;
    }
    if (r == 2) return Next::Finish;
    // The walk along F's edges reached the stop position.
    if (j != from && j == t_) return Next::Exhausted;
    return Next::Edge;
  }

  // F's corners turned so that the corner of entry comes first.
  void turnfragment() {
    if (k_ == 0) return;
    const CutFragment g = F_;
    for (int32_t i = 0; i < nf_; ++i) {
      F_.corner[i] = g.corner[(k_ + i) % nf_];
      F_.code[i] = g.code[(k_ + i) % nf_];
    }
  }

 private:
  // A conflict in the open order: skip the part of the occluder that stays inside F.
  Next openconflict() {
    if (outlineleaves(w_, F_, j, t_) < 0) return Next::Front;
    j = j - 1;
    if (j == 0) return Next::Exhausted;
    return Next::Edge;
  }

  // The segment crosses or touches edge e (its corners A, B) at p in front: code says how.
  Next crossed(int32_t e, int32_t code, const GroupPoint& p) {
    const int32_t A = F_.corner[e], B = F_.corner[(e + 1) % nf_];
    if (code == 0 || code == 3 || code == 4) {
      found.point = w_.pool.findoraddpoint(p.x, p.y, p.depth);
      if (found.point == A) code = code == 0 ? 1 : (code == 3 ? 6 : 8);
      if (found.point == B) code = code == 0 ? 2 : (code == 3 ? 7 : 9);
    }
    if (code == 0 || code == 3) {
      k_ = e;
      return Next::Finish;
    }
    if (code == 4) {
      if (!advance()) return Next::Exhausted;
      if (sideof(w_.pts(), A, B, w_.node(w_.after(j))) > 0) {
        k_ = e;
        return Next::Finish;
      }
      return Next::Edge;
    }
    if (code == 1 || code == 6) {
      k_ = e;
      return Next::Corner;
    }
    if (code == 2 || code == 7) {
      k_ = (e + 1) % nf_;
      return Next::Corner;
    }
    if (code == 8 || code == 9) {
      if (!advance()) return Next::Exhausted;
      k_ = code == 8 ? e : (e + 1) % nf_;
      return Next::Corner;
    }
    return Next::Edge;
  }

  CutWork& w_;
  const int32_t t_;
  CutFragment& F_;
  const int32_t mode_;
  const int32_t nf_;
  int32_t fbox_[4] = {}, ebox_[4][4] = {};
  int32_t k_ = 0;
};

}  // namespace

OccluderEntry findentry(CutWork& w, int32_t s, int32_t t, CutFragment& F, int32_t mode) {
  if (s < 1) s = 1;
  EntrySearch search(w, t, F, mode);
  search.j = s >= w.on ? 1 : s;
  for (int32_t guard = 0; guard <= 4 * w.on + 16; ++guard) {
    Next next = search.look();
    if (next == Next::Corner) next = search.walk();
    if (next == Next::Front) {
      search.found.position = -1;
      break;
    }
    if (next == Next::Exhausted) break;
    if (next == Next::Finish) {
      search.found.position = search.j;
      search.turnfragment();
      break;
    }
    if (!search.advance()) break;
  }
  return search.found;
}
