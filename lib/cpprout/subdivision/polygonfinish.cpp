// Post-steps of the polygon mesher: from the mesher's triangles to the (mostly or only)
// quadrilateral mesh in the scratch structure.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "cpprout/editing/services.h"
#include "cpprout/freemesh/dnetz.h"
#include "cpprout/model/structure.h"
#include "cpprout/subdivision/polygonmesh.h"

namespace {

constexpr float kSixtyDegrees = 1.0471976f;

const float* pt(const float* c, int32_t n) { return c + 3 * static_cast<size_t>(n); }

// Sine of the corner at p from the direction to next to the direction to prev.
float cornersine(const float* c, int32_t p, int32_t next, int32_t prev) {
  const float ax = pt(c, next)[0] - pt(c, p)[0], ay = pt(c, next)[1] - pt(c, p)[1];
  const float bx = pt(c, prev)[0] - pt(c, p)[0], by = pt(c, prev)[1] - pt(c, p)[1];
  const float l = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
  if (!(l > 0)) return 0.0f;
  return (ax * by - ay * bx) / l;
}

float xylength(const float* c, int32_t a, int32_t b) {
  const float dx = pt(c, b)[0] - pt(c, a)[0], dy = pt(c, b)[1] - pt(c, a)[1];
  return std::sqrt(dx * dx + dy * dy);
}

bool hasnode(const int32_t* r, int32_t m) {
  for (int32_t i = 0; i < 4; ++i)
    if (r[4 + i] == m) return true;
  return false;
}

bool badcorner(const StructureContainer& s, const int32_t* r) {
  const int32_t n = r[7] == 0 ? 3 : 4;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = r[4 + i], next = r[4 + (i + 1) % n], prev = r[4 + (i + n - 1) % n];
    if (cornersine(s.coords.data(), p, next, prev) < 0.5f) return true;
  }
  return false;
}

void writerow(StructureContainer& s, int32_t e, const int32_t* q) {
  int32_t* r = s.editrow(e);
  std::fill(r, r + s.rowwidth, 0);
  r[0] = e;
  r[1] = q[3] == 0 ? 30 : 40;
  r[2] = 10;
  r[3] = 10;
  for (int32_t i = 0; i < 4; ++i) r[4 + i] = q[i];
  s.elemselect[e] = 1;
}

void smooth(StructureContainer& s) {
  std::vector<int32_t> marks(static_cast<size_t>(s.nodecount) + 1, 0);
  // The polygon is meshed in its local plane, every node at one z: the mesh is plane.
  undistort({.rows = s.rowblock.edit().data(), .rowwidth = s.rowwidth, .elemcount = s.elemcount,
             .coords = s.coords.edit().data(), .nodecount = s.nodecount, .anglelimit = 30.0f, .lengthfactor = 0.2f,
             .nodemarks = marks.data(), .evenifnotplane = true});
}

}  // namespace

int32_t findtriangleonedge(const int32_t* tris, int32_t count, int32_t a, int32_t b, int32_t& third) {
  third = 0;
  for (int32_t t = 0; t < count; ++t) {
    const int32_t* x = tris + 3 * static_cast<size_t>(t);
    for (int32_t i = 0; i < 3; ++i) {
      if (x[i] == a && x[(i + 1) % 3] == b) {
        if (x[0] == 0) return -1;
        third = x[(i + 2) % 3];
        return t;
      }
    }
  }
  return -1;
}

float quadangledeviation(const float* nodes, int32_t a, int32_t b, int32_t c, int32_t d) {
  const int32_t q[4] = {a, b, c, d};
  float worst = 0.0f;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t p = q[i], next = q[(i + 1) % 4], prev = q[(i + 3) % 4];
    const float ax = pt(nodes, next)[0] - pt(nodes, p)[0], ay = pt(nodes, next)[1] - pt(nodes, p)[1];
    const float bx = pt(nodes, prev)[0] - pt(nodes, p)[0], by = pt(nodes, prev)[1] - pt(nodes, p)[1];
    float angle = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    if (angle < 0) angle += kTwoPi;
    worst = std::max(worst, std::fabs(angle - kPi / 2));
  }
  return worst;
}

void splitbadquads(int32_t m) {
  StructureContainer& s = scratchstruct;
  int32_t seen = 0;
  const int32_t ne = s.elemcount;
  for (int32_t e = 1; e <= ne && seen < 2; ++e) {
    if (s.row(e)[1] != 40 || !hasnode(s.row(e), m)) continue;
    ++seen;
    const int32_t* r = s.row(e);
    const int32_t q1 = r[4], q2 = r[5], q3 = r[6], q4 = r[7];
    if (!badcorner(s, r)) continue;
    int32_t one[4], two[4];
    if (xylength(s.coords.data(), q1, q3) <= xylength(s.coords.data(), q2, q4)) {
      const int32_t a[4] = {q1, q2, q3, 0}, b[4] = {q1, q3, q4, 0};
      std::copy(a, a + 4, one);
      std::copy(b, b + 4, two);
    } else {
      const int32_t a[4] = {q1, q2, q4, 0}, b[4] = {q2, q3, q4, 0};
      std::copy(a, a + 4, one);
      std::copy(b, b + 4, two);
    }
    if (s.elemcount >= s.elemcapacity) reservestruct(3, 20, 0, 0);
    const int32_t id = s.row(s.elemcount)[0] + 1;
    const int32_t n = ++s.elemcount;
    std::copy(s.row(e), s.row(e) + s.rowwidth, s.editrow(n));
    int32_t* x = s.editrow(e);
    x[1] = 30;
    std::copy(one, one + 4, x + 4);
    int32_t* y = s.editrow(n);
    y[0] = id;
    y[1] = 30;
    std::copy(two, two + 4, y + 4);
    s.elemselect[n] = 1;
  }
}

void collapsesplitcentre(int32_t m, const std::vector<int32_t>& parents) {
  StructureContainer& s = scratchstruct;
  const int32_t ne = s.elemcount;
  auto parent = [&](int32_t e) { return e < static_cast<int32_t>(parents.size()) ? parents[e] : 0; };
  for (int32_t e = 1; e <= ne; ++e) {
    if (s.row(e)[1] != 40 || !hasnode(s.row(e), m)) continue;
    std::vector<int32_t> sib;
    for (int32_t f = std::max(1, e - 6); f <= std::min(ne, e + 6); ++f)
      if (parent(f) != 0 && parent(f) == parent(e)) sib.push_back(f);
    if (sib.empty()) continue;  // an element of no split has no siblings
    if (sib.size() > 3) {
      splitbadquads(m);
      return;
    }
    // The centre: the node of the first sibling that every sibling holds.
    int32_t centre = 0;
    for (int32_t i = 0; i < 4 && centre == 0; ++i) {
      const int32_t v = s.row(sib[0])[4 + i];
      bool all = v != 0;
      for (int32_t f : sib) all = all && hasnode(s.row(f), v);
      if (all) centre = v;
    }
    if (centre == 0 || centre == m) return;
    bool bad = false;
    for (int32_t f : sib) bad = bad || badcorner(s, s.row(f));
    if (!bad) return;
    for (int32_t f : sib) {
      int32_t* r = s.editrow(f);
      if (r[1] != 40) continue;
      for (int32_t i = 0; i < 4; ++i) {
        if (r[4 + i] == centre) {
          r[4 + i] = m;
          break;
        }
      }
      int32_t* q = r + 4;
      if (q[0] == q[3] || q[2] == q[3]) {
        q[3] = 0;
      } else if (q[0] == q[1] || q[1] == q[2]) {
        const int32_t drop = q[0] == q[1] ? 1 : 2;
        for (int32_t i = drop; i < 3; ++i) q[i] = q[i + 1];
        q[3] = 0;
      } else {
        continue;
      }
      r[1] = 30;
    }
    return;
  }
}

void finishpolygonmesh(const PolygonMeshFinish& finish) {
  std::vector<float>& nodes = *finish.nodes;
  std::vector<int32_t>& tris = *finish.tris;
  std::vector<int32_t>& front = *finish.front;
  const std::vector<int32_t>& marks = *finish.marks;
  const std::vector<PolygonMeshEdge>& edges = *finish.edges;
  int32_t nodecount = finish.nodecount, tricount = finish.tricount;
  const int32_t frontcount = finish.frontcount;
  const bool coarse = finish.coarse, marksflag = finish.marksflag, slitflag = finish.slitflag;
  // 1. The slits close again: the points of each second side become those of its partner.
  if (slitflag) {
    std::vector<int32_t> map(static_cast<size_t>(nodecount) + 1);
    std::iota(map.begin(), map.end(), 0);
    for (const PolygonMeshEdge& e : edges) {
      if (e.partner == 0) continue;
      const PolygonMeshEdge& q = edges[e.partner - 1];
      for (int32_t i = 0; i <= e.count + 1; ++i) {
        const int32_t from = e.firstpoint + i, to = q.firstpoint + e.count + 1 - i;
        if (from < 1 || from > nodecount || to < 1 || to > nodecount || from == to) continue;
        std::copy(nodes.begin() + 3 * to, nodes.begin() + 3 * to + 3, nodes.begin() + 3 * from);
        map[from] = to;
        for (int32_t j = 0; j < frontcount; ++j) {
          if (front[j] == from) {
            front[j] = -to;
            break;
          }
        }
      }
    }
    for (int32_t t = 0; t < 3 * tricount; ++t) {
      const int32_t v = tris[t];
      if (v >= 1 && v <= nodecount) tris[t] = map[v];
    }
  }

  // 2. Quadrilaterals at curved boundary segments.
  std::vector<std::array<int32_t, 4>> elems;
  bool anytwo = false;
  for (int32_t j = 0; j + 1 < frontcount; ++j) anytwo = anytwo || marks[j] == 2;
  if (coarse && marksflag && anytwo) {
    for (int32_t j = 0; j + 1 < frontcount; ++j) {
      if (marks[j] != 2) continue;
      const int32_t a = std::abs(front[j]), b = std::abs(front[j + 1]);
      int32_t c = 0, d = 0, e = 0;
      const int32_t t0 = findtriangleonedge(tris.data(), tricount, a, b, c);
      if (t0 < 0) continue;
      const int32_t t1 = findtriangleonedge(tris.data(), tricount, a, c, d);
      const int32_t t2 = findtriangleonedge(tris.data(), tricount, c, b, e);
      const float dev1 = t1 >= 0 ? quadangledeviation(nodes.data(), a, b, c, d) : 10.0f;
      const float dev2 = t2 >= 0 ? quadangledeviation(nodes.data(), a, b, e, c) : 10.0f;
      int32_t other = -1;
      std::array<int32_t, 4> q{};
      if (dev2 <= dev1 || dev1 >= kSixtyDegrees) {
        if (dev2 < kSixtyDegrees) {
          other = t2;
          q = {a, b, e, c};
        }
      } else {
        other = t1;
        q = {a, b, c, d};
      }
      if (other < 0) continue;
      elems.push_back(q);
      tris[3 * size_t(t0)] = 0;
      tris[3 * size_t(other)] = 0;
    }
    int32_t kept = 0;
    for (int32_t t = 0; t < tricount; ++t) {
      if (tris[3 * size_t(t)] == 0) continue;
      std::copy(tris.begin() + 3 * t, tris.begin() + 3 * t + 3, tris.begin() + 3 * kept);
      ++kept;
    }
    tricount = kept;
  }

  // 3. Pairing of the remaining triangles.
  std::vector<int32_t> paired(4 * static_cast<size_t>(tricount) + 4, 0);
  const int32_t np = tricount > 0
                         ? trianglestoquads(nodes.data(), nodecount, tris.data(), tricount, paired.data())
                         : 0;
  for (int32_t i = 0; i < np; ++i)
    elems.push_back({paired[4 * i], paired[4 * i + 1], paired[4 * i + 2], paired[4 * i + 3]});

  // 4. The scratch structure.
  const int32_t ne = static_cast<int32_t>(elems.size());
  createstruct(ne + 10, 8, nodecount + 10, 3);
  StructureContainer& s = scratchstruct;
  std::copy(nodes.begin() + 3, nodes.begin() + 3 * (nodecount + 1), s.coords.edit().begin() + 3);
  for (int32_t i = 1; i <= nodecount; ++i) s.nodeids[i] = i;
  s.nodecount = nodecount;
  for (int32_t e = 1; e <= ne; ++e) writerow(s, e, elems[e - 1].data());
  s.elemcount = ne;

  // 5. Smoothing, 6. pairing again what the smoothing made pairable.
  smooth(s);
  int32_t firsttri = 0;
  for (int32_t e = 1; e <= s.elemcount && firsttri == 0; ++e)
    if (s.row(e)[1] == 30) firsttri = e;
  if (firsttri > 0 && firsttri < s.elemcount) {
    std::vector<std::array<int32_t, 4>> quads;
    std::vector<int32_t> t;
    for (int32_t e = firsttri; e <= s.elemcount; ++e) {
      const int32_t* r = s.row(e);
      if (r[1] == 40) quads.push_back({r[4], r[5], r[6], r[7]});
      else t.insert(t.end(), {r[4], r[5], r[6]});
    }
    const int32_t nt = static_cast<int32_t>(t.size() / 3);
    std::vector<int32_t> out(4 * static_cast<size_t>(nt) + 4, 0);
    const int32_t no = nt > 0 ? trianglestoquads(s.coords.data(), s.nodecount, t.data(), nt, out.data()) : 0;
    for (int32_t i = 0; i < no; ++i) quads.push_back({out[4 * i], out[4 * i + 1], out[4 * i + 2], out[4 * i + 3]});
    int32_t e = firsttri;
    for (const auto& q : quads) writerow(s, e++, q.data());
    for (int32_t f = e; f <= s.elemcount; ++f) {
      std::fill(s.editrow(f), s.editrow(f) + s.rowwidth, 0);
      s.elemselect[f] = 0;
    }
    s.elemcount = e - 1;
  }

  // 7. Coarse meshing: every element refined, only the new ones kept.
  std::vector<int32_t> parents;
  if (coarse) {
    std::vector<int32_t> parentmap(4 * static_cast<size_t>(s.elemcount) + 4, 0);
    const int32_t old = s.elemcount;
    const int32_t added = refinemesh(3, kRefineNoInner, parentmap.data());
    parents.assign(static_cast<size_t>(added) + 1, 0);
    for (int32_t i = 1; i <= added; ++i) {
      int32_t* r = s.editrow(i);
      std::copy(s.row(old + i), s.row(old + i) + s.rowwidth, r);
      r[0] = i;
      s.elemselect[i] = 1;
      s.elemcolor[i] = s.elemcolor[old + i];
      s.elemlayer[i] = s.elemlayer[old + i];
      parents[i] = parentmap[i - 1];
    }
    for (int32_t f = added + 1; f <= s.elemcount; ++f) {
      std::fill(s.editrow(f), s.editrow(f) + s.rowwidth, 0);
      s.elemselect[f] = 0;
    }
    s.elemcount = added;
    smooth(s);

    // 8. The refinement's boundary midpoints go to the skipped boundary points. The midpoint
    // m of the boundary segment a-b is the new node with element edges a -> m and m -> b
    // (the elements run counter-clockwise like the front); no other new node has both.
    std::vector<char> onfront(static_cast<size_t>(nodecount) + 1, 0);
    for (int32_t j = 0; j < frontcount; ++j) {
      const int32_t v = std::abs(front[j]);
      if (v >= 1 && v <= nodecount) onfront[v] = 1;
    }
    std::vector<std::pair<int32_t, int32_t>> fromfront;  // a -> new node
    std::vector<std::array<int32_t, 2>> tofront(static_cast<size_t>(s.nodecount) + 1, {0, 0});
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* r = s.row(e);
      const int32_t n = r[7] == 0 ? 3 : 4;
      for (int32_t i = 0; i < n; ++i) {
        const int32_t a = r[4 + i], b = r[4 + (i + 1) % n];
        if (a < 1 || b < 1 || a > s.nodecount || b > s.nodecount) continue;
        if (a <= nodecount && onfront[a] && b > nodecount) fromfront.emplace_back(a, b);
        if (a > nodecount && b <= nodecount && onfront[b]) {
          auto& t = tofront[a];
          if (t[0] == 0) t[0] = b;
          else if (t[1] == 0 && t[0] != b) t[1] = b;
        }
      }
    }
    std::sort(fromfront.begin(), fromfront.end());
    for (int32_t j = 0; j + 1 < frontcount; ++j) {
      const int32_t a = std::abs(front[j]), b = std::abs(front[j + 1]);
      int32_t c = a + 1;
      if (front[j] < 0) c = std::abs(front[j + 1]) - 1;
      if (front[j + 1] < 0) c = std::abs(front[j]) + 1;
      if (c < 1 || c > nodecount || c == a || c == b) continue;
      int32_t m = 0;
      for (auto it = std::lower_bound(fromfront.begin(), fromfront.end(), std::make_pair(a, 0));
           it != fromfront.end() && it->first == a; ++it) {
        if (tofront[it->second][0] == b || tofront[it->second][1] == b) {
          m = it->second;
          break;
        }
      }
      if (m == 0) continue;
      std::copy(s.coords.begin() + 3 * c, s.coords.begin() + 3 * c + 3, s.coords.edit().begin() + 3 * m);
      if (!marksflag || marks[j] == 0) continue;
      const float* pa = pt(s.coords.data(), a);
      const float* pb = pt(s.coords.data(), b);
      const float* pc = pt(s.coords.data(), c);
      const float cross = (pa[0] - pc[0]) * (pb[1] - pc[1]) - (pa[1] - pc[1]) * (pb[0] - pc[0]);
      if (cross < 0) splitbadquads(m);
      else collapsesplitcentre(m, parents);
    }
  }

  // 9. Node compaction in the order of the nodes.
  std::vector<int32_t> newnum(static_cast<size_t>(s.nodecount) + 1, 0);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    for (int32_t i = 0; i < 4; ++i)
      if (r[4 + i] >= 1 && r[4 + i] <= s.nodecount) newnum[r[4 + i]] = 1;
  }
  int32_t n = 0;
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    if (!newnum[i]) continue;
    newnum[i] = ++n;
    std::copy(s.coords.begin() + 3 * i, s.coords.begin() + 3 * i + 3, s.coords.edit().begin() + 3 * n);
  }
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t* r = s.editrow(e);
    for (int32_t i = 0; i < 4; ++i)
      if (r[4 + i] >= 1 && r[4 + i] <= s.nodecount) r[4 + i] = newnum[r[4 + i]];
  }
  for (int32_t i = n + 1; i <= s.nodecount; ++i) std::fill(s.coords.edit().begin() + 3 * i, s.coords.edit().begin() + 3 * i + 3, 0.0f);
  for (int32_t i = 1; i <= n; ++i) s.nodeids[i] = i;
  s.nodecount = n;
}
