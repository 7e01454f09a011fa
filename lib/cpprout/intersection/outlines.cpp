#include "cpprout/intersection/outlines.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

int64_t l1(const GroupPoint& a, const GroupPoint& b) {
  return std::llabs(int64_t(a.x) - b.x) + std::llabs(int64_t(a.y) - b.y);
}

int32_t cornersof(const int32_t* face) { return face[3] > 0 ? 4 : 3; }

// Side code of the side of face f starting at corner k, and back.
int32_t sidecode(int32_t f, int32_t k) { return 4 * (f + 1) + k; }
int32_t faceofcode(int32_t code) { return code / 4 - 1; }
int32_t cornerofcode(int32_t code) { return code % 4; }

// Everything one group's outline building works on.
struct Builder {
  const GroupPoint* pts = nullptr;
  int32_t m = 0;  // points 1..m
  const int32_t* faces = nullptr;
  int32_t n = 0;  // faces 0..n-1
  int32_t maxfaces = 0;

  // Side table: every side of every face, grouped by its two end points (either way round),
  // each group in the order of the side codes; groups sorted by their end points. A side
  // taken out is cleared to 0 in its group and has no entry any more.
  std::vector<uint64_t> sidekey;          // per group: lower end point << 32 | higher
  std::vector<int32_t> sidebegin, sideend;  // per group: its entries [begin, end) in sides
  std::vector<int32_t> sides;             // side codes, 0 once taken out
  std::vector<int32_t> entry;             // per side code: its index in sides, -1 none

  // Corners at each point, each point's sorted by the points before and after the corner,
  // then in face and corner order (corner: face * 4 + corner).
  struct Corner {
    int32_t before, after, corner;
    bool operator<(const Corner& o) const {
      return before != o.before ? before < o.before : after != o.after ? after < o.after : corner < o.corner;
    }
  };
  std::vector<int32_t> cornerstart;
  std::vector<Corner> corners;

  // Boundary of the outline being grown, per point.
  std::vector<int32_t> prev, next, code;
  std::vector<int32_t> touched;
  std::vector<char> used;

  void sideof(int32_t c, int32_t& a, int32_t& b) const {
    const int32_t* f = faces + 4 * static_cast<size_t>(faceofcode(c));
    const int32_t k = cornerofcode(c);
    a = f[k];
    b = f[(k + 1) % cornersof(f)];
  }

  static uint64_t pairkey(int32_t p, int32_t q) {
    const auto lo = static_cast<uint32_t>(std::min(p, q)), hi = static_cast<uint32_t>(std::max(p, q));
    return uint64_t(lo) << 32 | hi;
  }

  void buildgroupedges() {
    std::vector<std::pair<uint64_t, int32_t>> all;  // (end points, code)
    all.reserve(4 * static_cast<size_t>(n));
    for (int32_t f = 0; f < n; ++f) {
      const int32_t* r = faces + 4 * static_cast<size_t>(f);
      const int32_t nc = cornersof(r);
      for (int32_t k = 0; k < nc; ++k) all.emplace_back(pairkey(r[k], r[(k + 1) % nc]), sidecode(f, k));
    }
    std::sort(all.begin(), all.end());
    sidekey.clear();
    sidebegin.clear();
    sideend.clear();
    sides.resize(all.size());
    entry.assign(static_cast<size_t>(sidecode(n, 0)), -1);
    for (size_t i = 0; i < all.size(); ++i) {
      if (i == 0 || all[i].first != all[i - 1].first) {
        sidekey.push_back(all[i].first);
        sidebegin.push_back(static_cast<int32_t>(i));
        sideend.push_back(static_cast<int32_t>(i));
      }
      sides[i] = all[i].second;
      entry[static_cast<size_t>(all[i].second)] = static_cast<int32_t>(i);
      ++sideend.back();
    }
  }

  // Sides shared by three or more faces connect none of them.
  void dropsharededges() {
    for (size_t g = 0; g < sidekey.size(); ++g) {
      if (sideend[g] - sidebegin[g] <= 2) continue;
      for (int32_t i = sidebegin[g]; i < sideend[g]; ++i) entry[static_cast<size_t>(sides[i])] = -1;
      sideend[g] = sidebegin[g];
    }
  }

  void removesidecode(int32_t c) {
    int32_t& e = entry[static_cast<size_t>(c)];
    if (e < 0) return;
    sides[static_cast<size_t>(e)] = 0;
    e = -1;
  }

  void removefaceedges(int32_t f) {
    const int32_t nc = cornersof(faces + 4 * static_cast<size_t>(f));
    for (int32_t k = 0; k < nc; ++k) removesidecode(sidecode(f, k));
  }

  bool inchain(int32_t c) const { return entry[static_cast<size_t>(c)] >= 0; }

  void buildcornerindex() {
    cornerstart.assign(static_cast<size_t>(m) + 2, 0);
    for (int32_t f = 0; f < n; ++f) {
      const int32_t* r = faces + 4 * static_cast<size_t>(f);
      for (int32_t k = 0; k < cornersof(r); ++k) ++cornerstart[r[k] + 1];
    }
    for (size_t p = 1; p < cornerstart.size(); ++p) cornerstart[p] += cornerstart[p - 1];
    corners.assign(static_cast<size_t>(cornerstart.back()), Corner{});
    std::vector<int32_t> fill(cornerstart.begin(), cornerstart.end() - 1);
    for (int32_t f = 0; f < n; ++f) {
      const int32_t* r = faces + 4 * static_cast<size_t>(f);
      const int32_t nc = cornersof(r);
      for (int32_t k = 0; k < nc; ++k) corners[fill[r[k]]++] = {r[(k + nc - 1) % nc], r[(k + 1) % nc], 4 * f + k};
    }
    for (int32_t p = 1; p <= m; ++p) std::sort(corners.begin() + cornerstart[p], corners.begin() + cornerstart[p + 1]);
  }

  // The side code of a face corner at point p whose previous point is a and next point b
  // (the first such corner in the order of faces and corners), 0 when there is none.
  int32_t findcornerface(int32_t p, int32_t a, int32_t b) const {
    if (p < 1 || p > m) return 0;
    const auto first = corners.begin() + cornerstart[p], last = corners.begin() + cornerstart[p + 1];
    const auto at = std::lower_bound(first, last, Corner{a, b, INT32_MIN});
    if (at == last || at->before != a || at->after != b) return 0;
    return sidecode(at->corner / 4, at->corner % 4);
  }

  // The face across the boundary side p -> q (code c): its side code when exactly one face
  // runs q -> p there; 0 when none; -(number) when several or flipped ones are found.
  int32_t findedgeneighbour(int32_t c, int32_t p, int32_t q, std::vector<int32_t>& listed) const {
    listed.clear();
    const uint64_t key = pairkey(p, q);
    const auto at = std::lower_bound(sidekey.begin(), sidekey.end(), key);
    if (at == sidekey.end() || *at != key) return 0;
    const size_t g = static_cast<size_t>(at - sidekey.begin());
    for (int32_t i = sidebegin[g]; i < sideend[g]; ++i) {
      const int32_t v = sides[static_cast<size_t>(i)];
      if (v == 0 || v == c) continue;
      int32_t a, b;
      sideof(v, a, b);
      if (a == q && b == p)
        listed.push_back(v);
      else if (a == p && b == q)
        listed.push_back(-v);
    }
    if (listed.empty()) return 0;
    if (listed.size() == 1 && listed[0] > 0) return listed[0];
    return -static_cast<int32_t>(listed.size());
  }

  void touch(int32_t p) {
    if (prev[p] == 0 && next[p] == 0 && code[p] == 0) touched.push_back(p);
  }
  void clearlinks() {
    for (int32_t p : touched) prev[p] = next[p] = code[p] = 0;
    touched.clear();
  }
  void closeside(int32_t p) {
    if (code[p] > 0) code[p] = -code[p];
  }

  struct Prepared {
    int32_t k = 0;       // corners
    int32_t c[5] = {};   // c0..ck, ck = c0
    int32_t side[4] = {};  // code of side ci -> ci+1, -1 when it disappears in the merge
    int32_t j = 0;       // the new boundary runs c1 -> ... -> cj
  };

  bool onboundary(int32_t a, int32_t b) const { return next[b] == a; }

  // Face g turned to start at corner r, its sides against the boundary: k prepared sides,
  // -2 the face meets a closed or vanished side, -1 it touches the boundary at two
  // separate places, 0 no usable turn.
  int32_t prepareface(int32_t g, int32_t r, Prepared& pf) {
    const int32_t* face = faces + 4 * static_cast<size_t>(g);
    const int32_t k = cornersof(face);
    pf.k = k;
    int32_t first = r;
    auto load = [&] {
      for (int32_t i = 0; i <= k; ++i) pf.c[i] = face[(first + i) % k];
    };
    load();
    for (int32_t i = 1; i <= k; ++i)
      if (onboundary(pf.c[i - 1], pf.c[i]) && code[pf.c[i]] < 0) return -2;
    int32_t turns = 0;
    while (prev[pf.c[1]] == pf.c[2]) {
      if (++turns > 4) return 0;
      first = (first + 1) % k;
      load();
    }
    for (int32_t i = 0; i < k; ++i) {
      pf.side[i] = sidecode(g, (first + i) % k);
      if (onboundary(pf.c[i], pf.c[i + 1])) {
        if (!inchain(pf.side[i])) return -2;
        if (prev[pf.c[i]] == pf.c[i + 1]) pf.side[i] = -1;
      }
    }
    if (k == 4 && pf.side[2] == -1 && pf.side[3] != -1) return -1;
    // The shared run ends with the first side; without it the face is no neighbour here.
    if (pf.side[0] != -1) return 0;
    pf.j = k;
    for (int32_t i = 1; i < k; ++i)
      if (pf.side[i] == -1) {
        pf.j = i;
        break;
      }
    return k;
  }

  bool checkjunctions(const Prepared& pf) const {
    const int32_t a = prev[pf.c[1]];
    if (orientrel(pts[pf.c[0]], pts[pf.c[1]], pts[a]) == 1 &&
        orientrel(pts[pf.c[1]], pts[pf.c[2]], pts[a]) != -1)
      return false;
    const int32_t b = pf.c[pf.j], a2 = prev[b], e = next[b];
    if (orientrel(pts[a2], pts[b], pts[e]) == -1 &&
        orientrel(pts[b], pts[pf.c[pf.j - 1]], pts[e]) != 1)
      return false;
    return true;
  }

  static int32_t boxesoverlap(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c,
                              const GroupPoint& d) {
    const bool x = std::max(a.x, b.x) > std::min(c.x, d.x) && std::max(c.x, d.x) > std::min(a.x, b.x);
    const bool y = std::max(a.y, b.y) > std::min(c.y, d.y) && std::max(c.y, d.y) > std::min(a.y, b.y);
    return x && y ? 1 : -1;
  }
  static int32_t sameside(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c,
                          const GroupPoint& d) {
    const int32_t o = orientrel(a, b, c);
    return o != 0 && o == orientrel(a, b, d) ? o : 0;
  }
  static int32_t segmentsapart(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c,
                               const GroupPoint& d) {
    if (boxesoverlap(a, b, c, d) < 0 || sameside(a, b, c, d) != 0 || sameside(c, d, a, b) != 0)
      return 1;
    return -1;
  }

  bool checkcrossings(const Prepared& pf) const {
    const int32_t stop = prev[pf.c[1]];
    for (int32_t i = 1; i < pf.j; ++i) {
      const GroupPoint &a = pts[pf.c[i]], &b = pts[pf.c[i + 1]];
      int32_t steps = 0;
      for (int32_t s = next[pf.c[pf.j]]; s != stop && s != pf.c[1]; s = next[s]) {
        if (++steps > m + 1) return false;
        const int32_t t = next[s];
        if (pf.c[i + 1] == t) return false;
        if (segmentsapart(a, b, pts[s], pts[t]) < 0) return false;
      }
    }
    return true;
  }

  void spliceface(const Prepared& pf) {
    for (int32_t i = 1; i <= pf.j; ++i) touch(pf.c[i]);
    for (int32_t i = 2; i <= pf.j; ++i) prev[pf.c[i]] = pf.c[i - 1];
    for (int32_t i = 1; i < pf.j; ++i) {
      next[pf.c[i]] = pf.c[i + 1];
      code[pf.c[i]] = pf.side[i];
    }
  }

  // Grows one outline from the seed face; false when its boundary does not close.
  bool growoutline(int32_t seed, Outline& o) {
    struct Retry {
      int32_t code, count;
    };
    std::vector<Retry> retries;
    clearlinks();
    const int32_t* sf = faces + 4 * static_cast<size_t>(seed);
    const int32_t nc = cornersof(sf);
    for (int32_t k = 0; k < nc; ++k) {
      const int32_t c = sf[k];
      touch(c);
      prev[c] = sf[(k + nc - 1) % nc];
      next[c] = sf[(k + 1) % nc];
      code[c] = sidecode(seed, k);
    }
    o.faces.assign(1, seed);
    removefaceedges(seed);
    int32_t p = sf[0], start = p;
    std::vector<int32_t> listed;
    const int64_t bound = 4 * (static_cast<int64_t>(n) + 10) * (m + 10);
    for (int64_t guard = 0; guard < bound; ++guard) {
      // The next open side p -> q from p on.
      start = p;
      int32_t steps = 0;
      while (code[p] < 0) {
        p = next[p];
        if (p == start || ++steps > m + 101) break;
      }
      if (code[p] < 0 || steps > m + 101) break;
      if (static_cast<int32_t>(o.faces.size()) >= maxfaces) break;
      const int32_t q = next[p];
      // A face filling the corner at q first, else the face across p -> q.
      int32_t d = findcornerface(q, next[q], p);
      if (d == 0) {
        d = findedgeneighbour(code[p], p, q, listed);
        if (d < 0)
          for (int32_t c : listed) removesidecode(std::abs(c));
      }
      bool accepted = false;
      Prepared pf;
      if (d <= 0) {
        closeside(p);
      } else {
        const int32_t g = faceofcode(d);
        const int32_t k = prepareface(g, cornerofcode(d), pf);
        if (k == -2) {
          closeside(p);
        } else if (k > 0 && (o.faces.size() == 1 || (checkjunctions(pf) && checkcrossings(pf)))) {
          spliceface(pf);
          o.faces.push_back(g);
          removefaceedges(g);
          accepted = true;
          if (k == 3)
            p = code[pf.c[2]] > 0 ? pf.c[2] : pf.c[1];
          else
            p = pf.j >= 3 ? pf.c[3] : pf.c[2];
        }
      }
      if (accepted) continue;
      if (code[p] > 0) {
        auto it = std::find_if(retries.begin(), retries.end(), [&](const Retry& r) { return r.code == code[p]; });
        if (it != retries.end()) {
          if (++it->count > 3) {
            closeside(p);
            retries.erase(it);
          }
        } else if (retries.size() >= 500) {
          closeside(p);
        } else {
          retries.push_back({code[p], 1});
        }
      }
      p = q;
    }
    // The closed node list from where the last scan started.
    o.nodes.clear();
    int32_t cur = start;
    do {
      o.nodes.push_back(cur);
      cur = next[cur];
      if (static_cast<int32_t>(o.nodes.size()) > m + 101 || cur <= 0) return false;
    } while (cur != start);
    o.nodes.push_back(start);
    return o.nodes.size() >= 4;
  }
};

void singleface(const int32_t* faces, int32_t f, Outline& o) {
  const int32_t* r = faces + 4 * static_cast<size_t>(f);
  const int32_t nc = cornersof(r);
  o.nodes.assign(r, r + nc);
  o.nodes.push_back(r[0]);
  o.faces.assign(1, f);
}

// Outline i becomes the outline of its first face; its other faces become single-face
// outlines appended at the end.
void dissolveoutline(const int32_t* faces, std::vector<Outline>& outlines, std::vector<int32_t>& map,
                     size_t i) {
  const std::vector<int32_t> members = outlines[i].faces;
  singleface(faces, members[0], outlines[i]);
  for (size_t k = 1; k < members.size(); ++k) {
    Outline o;
    singleface(faces, members[k], o);
    map[members[k]] = static_cast<int32_t>(outlines.size());
    outlines.push_back(std::move(o));
  }
}

// Last index of the run of nodes from j whose coordinate c (0 x, 1 y) stays within 3 of
// node j's.
size_t borderrunend(const GroupPoint* pts, const std::vector<int32_t>& l, size_t j, int32_t c) {
  const int64_t v = c == 0 ? pts[l[j]].x : pts[l[j]].y;
  size_t k = j;
  while (k + 1 < l.size() && std::llabs((c == 0 ? pts[l[k + 1]].x : pts[l[k + 1]].y) - v) <= 3) ++k;
  return k;
}

void thinborderruns(const GroupPoint* pts, const int32_t* box, std::vector<int32_t>& l) {
  size_t j = 0;
  while (l.size() >= 2 && j < l.size() - 2) {
    const GroupPoint& p = pts[l[j]];
    int32_t c = -1;
    if (p.x == box[0] || p.x == box[1])
      c = 0;
    else if (p.y == box[2] || p.y == box[3])
      c = 1;
    if (c < 0) {
      ++j;
      continue;
    }
    const size_t e = borderrunend(pts, l, j, c);
    if (e >= j + 2) {
      l.erase(l.begin() + static_cast<std::ptrdiff_t>(j + 1), l.begin() + static_cast<std::ptrdiff_t>(e));
      j += 3;
    } else {
      ++j;
    }
  }
}

}  // namespace

int32_t orientrel(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c) {
  int64_t ux, uy, wx, wy;
  int64_t apart;
  bool far;
  const int64_t ab = l1(a, b), bc = l1(b, c), ac = l1(a, c);
  if (bc >= ab) {
    ux = int64_t(b.x) - a.x;
    uy = int64_t(b.y) - a.y;
    wx = int64_t(c.x) - a.x;
    wy = int64_t(c.y) - a.y;
    apart = bc;
    far = ac >= ab;
  } else {
    ux = int64_t(a.x) - b.x;
    uy = int64_t(a.y) - b.y;
    wx = int64_t(c.x) - b.x;
    wy = int64_t(c.y) - b.y;
    apart = ac;
    far = ab >= bc;
  }
  const int64_t lu = std::llabs(ux) + std::llabs(uy), lw = std::llabs(wx) + std::llabs(wy);
  const int64_t t = std::min<int64_t>(10, std::min(lu, lw) / 10);
  if (apart < t) return 0;
  // The signed area of a, b, c, whichever pivot the tolerance was taken from.
  const int64_t cross = (int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
  if (std::llabs(cross) >= t * std::max(lu, lw)) return cross >= 0 ? 1 : -1;
  if (ux * wx + uy * wy > 0) return far ? 3 : 2;
  return 0;
}

void buildoutlines(const GroupPoint* pts, int32_t m, const int32_t* faces, int32_t n,
                   std::vector<int32_t>& boxes, const int32_t* groupbox, int32_t maxfaces,
                   GroupOutlines& out, int64_t pairlimit) {
  out = GroupOutlines{};
  out.outlines = singlefaceoutlines(pts, faces, n, boxes);
  out.faceoutline.resize(static_cast<size_t>(std::max(n, 0)));
  for (int32_t f = 0; f < n; ++f) out.faceoutline[f] = f;
  if (maxfaces > 1 && n > 1) {
    Builder b;
    b.pts = pts;
    b.m = m;
    b.faces = faces;
    b.n = n;
    b.maxfaces = maxfaces;
    b.prev.assign(static_cast<size_t>(m) + 2, 0);
    b.next.assign(static_cast<size_t>(m) + 2, 0);
    b.code.assign(static_cast<size_t>(m) + 2, 0);
    b.used.assign(static_cast<size_t>(n), 0);
    b.buildgroupedges();
    b.dropsharededges();
    b.buildcornerindex();
    std::vector<Outline> grown;
    for (int32_t seed = 0; seed < n; ++seed) {
      if (b.used[seed]) continue;
      Outline o;
      const bool closed = b.growoutline(seed, o);
      for (int32_t f : o.faces) b.used[f] = 1;
      const size_t index = grown.size();
      for (int32_t f : o.faces) out.faceoutline[f] = static_cast<int32_t>(index);
      if (!closed) o.nodes.clear();  // given back as single faces below
      grown.push_back(std::move(o));
    }
    for (size_t i = 0; i < grown.size(); ++i)
      if (grown[i].nodes.empty()) dissolveoutline(faces, grown, out.faceoutline, i);
    for (size_t i = 0; i < grown.size(); ++i) {
      const double nodes = static_cast<double>(grown[i].nodes.size());
      const double count = static_cast<double>(grown[i].faces.size());
      if ((count > 40 && nodes > 1.6 * count) || (count > 20 && nodes > 1.9 * count))
        dissolveoutline(faces, grown, out.faceoutline, i);
    }
    out.outlines = std::move(grown);
  }
  OutlineGroup g;
  g.faces = GroupFaces{pts, faces, boxes.data()};
  std::copy(groupbox, groupbox + 4, g.box);
  g.border = groupbox[0] != groupbox[1] ? 1 : 0;
  out.boxpairs = pairoutlines(g, out.outlines, out.pairs, out.first, out.count, pairlimit);
  if (out.boxpairs < 0) return;
  for (Outline& o : out.outlines) thinborderruns(pts, groupbox, o.nodes);
}
