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
      F.side = -1;
      return;
    }
    int32_t along = 0, dir = 0;
    if (s == 0) {
      along = b;
      dir = 1;
    } else {
      const int32_t s2 = plainsideof(pts, a, c, v);
      if (s2 > 0) {
        F.side = -1;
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
        F.side = -1;
        return;
      }
      if (q == 2) {
        j = w.after(j);
        if (j == t) {
          F.side = -1;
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
        F.side = -1;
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
        F.side = -1;
        return;
      }
      const GroupPoint p = pointalong(w.pt(a), w.pt(along), screenlength(w.pt(u), w.pt(a)));
      if (mode != -1 && p.depth > w.pt(u).depth + 1) {
        F.side = -1;
        r = -1;
        return;
      }
      o2 = w.pool.findoraddpoint(p.x, p.y, p.depth);
      r = 2;
      if (dir == -1) k = (k + nf - 1) % nf;
      return;
    }
    if (!nextcorner) {
      F.side = -1;
      return;
    }
  }
  F.side = -1;
  r = 1;
}

bool boxesmeet(const int32_t* a, const int32_t* b) {
  return a[0] <= b[1] + 1 && b[0] - 1 <= a[1] && a[2] <= b[3] + 1 && b[2] - 1 <= a[3];
}

}  // namespace

void findentry(CutWork& w, int32_t s, int32_t t, CutFragment& F, int32_t& o1, int32_t& o2,
               int32_t& status, int32_t& o3) {
  if (s < 1) s = 1;
  const int32_t mode = status;
  o1 = 0;
  o3 = -1;
  status = 0;
  const int32_t nf = F.corners();
  int32_t fbox[4], ebox[4][4];
  {
    const GroupPoint& p0 = w.pt(F.corner[0]);
    fbox[0] = fbox[1] = p0.x;
    fbox[2] = fbox[3] = p0.y;
    for (int32_t e = 0; e < nf; ++e) {
      const GroupPoint &a = w.pt(F.corner[e]), &b = w.pt(F.corner[(e + 1) % nf]);
      fbox[0] = std::min(fbox[0], a.x);
      fbox[1] = std::max(fbox[1], a.x);
      fbox[2] = std::min(fbox[2], a.y);
      fbox[3] = std::max(fbox[3], a.y);
      ebox[e][0] = std::min(a.x, b.x);
      ebox[e][1] = std::max(a.x, b.x);
      ebox[e][2] = std::min(a.y, b.y);
      ebox[e][3] = std::max(a.y, b.y);
    }
  }
  int32_t j = s >= w.on ? 1 : s;
  int32_t k = 0;
  enum class Next { Edge, Corner, Finish, Exhausted, Front };
  auto advance = [&] {
    j = w.after(j);
    return j != t;
  };
  // A conflict in the open order: skip the part of the occluder that stays inside F.
  auto openconflict = [&]() -> Next {
    if (outlineleaves(w, F, j, t) < 0) return Next::Front;
    j = j - 1;
    if (j == 0) return Next::Exhausted;
    return Next::Edge;
  };
  for (int32_t guard = 0; guard <= 4 * w.on + 16; ++guard) {
    const int32_t u = w.node(j), v = w.node(w.after(j));
    Next next = Next::Edge;
    const int32_t* obox = w.oboxes.data() + 4 * static_cast<size_t>(j);
    if (boxesmeet(fbox, obox)) {
      int32_t corner = -1;
      for (int32_t c = 0; c < nf && corner < 0; ++c)
        if (F.corner[c] == u || screenlength(w.pt(F.corner[c]), w.pt(u)) <= 4) corner = c;
      if (corner >= 0) {
        k = corner;
        next = Next::Corner;
      } else {
        for (int32_t e = 0; e < nf; ++e) {
          if (!boxesmeet(ebox[e], obox)) continue;
          const int32_t A = F.corner[e], B = F.corner[(e + 1) % nf];
          const GroupPoint* pts = w.pts();
          int32_t su, pu, sv, pv;
          sidetest(pts, A, B, u, su, pu);
          if (su == 1) continue;
          sidetest(pts, A, B, v, sv, pv);
          if (su == 0 && sv == 0) continue;
          if (sv < 0) break;
          if (v == B || screenlength(pts[v], pts[B]) <= 4) {
            if (!advance()) return;
            k = (e + 1) % nf;
            next = Next::Corner;
            break;
          }
          if (v == A || screenlength(pts[v], pts[A]) <= 4) {
            if (!advance()) return;
            k = e;
            next = Next::Corner;
            break;
          }
          GroupPoint p;
          int32_t code;
          if (sv > 0 && su == 0 && pu == 0) {
            p = pointalong(pts[A], pts[B], screenlength(pts[u], pts[A]));
            code = 3;
            status = p.depth > pts[u].depth ? -1 : 1;
          } else if (sv == 0 && pv == 0) {
            p = pointalong(pts[A], pts[B], screenlength(pts[v], pts[A]));
            code = 4;
            status = 1;
          } else {
            SegmentCrossing x{.pts = pts, .e = A, .f = B, .g = u, .h = v};
            crosssegmentsf(x);
            if (x.code == -1) continue;
            p = GroupPoint{x.x, x.y, x.depthef};
            code = x.code;
            status = x.order;
          }
          if (status < 0) {
            ++w.conflicts;
            if (mode == -4) {
              next = openconflict();
              break;
            }
            o2 = w.pool.findoraddpoint(p.x, p.y, p.depth);
            if (sideof(w.pts(), u, v, A) == 0 || sideof(w.pts(), u, v, B) == 0) {
              status = 0;
              continue;
            }
            w.penetrationat(p.x, p.y, p.depth);
            break;
          }
          if (code == 0 || code == 3 || code == 4) {
            o2 = w.pool.findoraddpoint(p.x, p.y, p.depth);
            if (o2 == A) code = code == 0 ? 1 : (code == 3 ? 6 : 8);
            if (o2 == B) code = code == 0 ? 2 : (code == 3 ? 7 : 9);
          }
          if (code == 0 || code == 3) {
            o3 = 0;
            k = e;
            next = Next::Finish;
          } else if (code == 4) {
            if (!advance()) return;
            if (sideof(w.pts(), A, B, w.node(w.after(j))) > 0) {
              o3 = 0;
              k = e;
              next = Next::Finish;
            }
          } else if (code == 1 || code == 6) {
            k = e;
            next = Next::Corner;
          } else if (code == 2 || code == 7) {
            k = (e + 1) % nf;
            next = Next::Corner;
          } else if (code == 8 || code == 9) {
            if (!advance()) return;
            k = code == 8 ? e : (e + 1) % nf;
            next = Next::Corner;
          }
          break;
        }
      }
    }
    if (next == Next::Corner) {
      int32_t r;
      const int32_t from = j;
      cornerwalk(w, j, t, F, k, mode, r, o2);
      if (r == -1) {
        ++w.conflicts;
        next = mode == -1 ? Next::Front : openconflict();
      }
      else if (r == 0) {
        o3 = 1;
        next = Next::Finish;
      } else if (r == 2) {
        next = Next::Finish;
      } else {
        // The walk along F's edges reached the stop position.
        if (j != from && j == t) return;
        next = Next::Edge;
      }
    }
    if (next == Next::Front) {
      o1 = -1;
      return;
    }
    if (next == Next::Exhausted) return;
    if (next == Next::Finish) {
      o1 = j;
      if (k != 0) {
        CutFragment g = F;
        for (int32_t i = 0; i < nf; ++i) {
          F.corner[i] = g.corner[(k + i) % nf];
          F.code[i] = g.code[(k + i) % nf];
        }
      }
      return;
    }
    if (!advance()) return;
  }
}
