// Faces that pass through each other: where the depth order of two faces changes inside
// the overlap of their pictures, an outline cut cannot tell a fragment's side by one depth.
// Such a fragment is divided exactly: the part of each occluder face in front of it (the
// overlap, up to the line where the two planes meet) is cut out of it, and what is left is
// written back as triangles and quadrilaterals on whole units.
#include <algorithm>
#include <cmath>

#include "cpprout/intersection/convexclip.h"
#include "cpprout/intersection/outlinecut.h"

namespace {

// The steps the exact division of a pair of faces passing through each other takes, both
// ways, as counted in advance (a fan of faces through one axis: 12 to 14).
constexpr int64_t kPassingPairSteps = 20;

bool faceboxesmeet(const CutWork& w, int32_t f, int32_t g) {
  const int32_t* a = w.boxes.data() + 4 * static_cast<size_t>(f);
  const int32_t* b = w.boxes.data() + 4 * static_cast<size_t>(g);
  return a[0] < b[1] && b[0] < a[1] && a[2] < b[3] && b[2] < a[3];
}

void depthrange(const CutWork& w, int32_t f, int32_t& lo, int32_t& hi) {
  const int32_t* c = w.faces.data() + 4 * static_cast<size_t>(f);
  lo = hi = w.pt(c[0]).depth;
  for (int32_t k = 1; k < 4 && c[k] > 0; ++k) {
    lo = std::min(lo, w.pt(c[k]).depth);
    hi = std::max(hi, w.pt(c[k]).depth);
  }
}

// True when g's plane lies behind f's, or within the tie of it, over the whole overlap of
// their boxes (the depth difference is linear, so its largest value there is at a corner):
// g hides nothing of f.
bool behindoverbox(const ConvexPiece& f, const ConvexPiece& g) {
  const double x0 = std::max(f.box[0], g.box[0]), x1 = std::min(f.box[1], g.box[1]);
  const double y0 = std::max(f.box[2], g.box[2]), y1 = std::min(f.box[3], g.box[3]);
  if (x0 > x1 || y0 > y1) return true;
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  double hi = -1e300;
  for (double x : {x0, x1})
    for (double y : {y0, y1}) hi = std::max(hi, dA * x + dB * y + dC);
  return hi <= kClipDepthTie;
}

void piecesof(const CutWork& w, int32_t f, std::vector<ConvexPiece>& out) {
  out.clear();
  facepieces(w.pts(), w.faces.data() + 4 * static_cast<size_t>(f), w.codes.data() + 4 * static_cast<size_t>(f),
             f, out);
}

}  // namespace

bool outlinespass(CutWork& w, int32_t L, int32_t K) {
  bool found = false;
  std::vector<ConvexPiece> a, b;
  for (int32_t f : w.outlines.outlines[static_cast<size_t>(L)].faces) {
    int32_t flo, fhi;
    depthrange(w, f, flo, fhi);
    bool built = false;
    for (int32_t g : w.outlines.outlines[static_cast<size_t>(K)].faces) {
      if (!faceboxesmeet(w, f, g)) continue;
      int32_t glo, ghi;
      depthrange(w, g, glo, ghi);
      if (ghi < flo || fhi < glo || sharecorner(w.faces.data() + 4 * static_cast<size_t>(f), w.faces.data() + 4 * static_cast<size_t>(g))) continue;
      if (!built) piecesof(w, f, a);
      built = true;
      piecesof(w, g, b);
      // Each pair of faces compared exactly is work of the cutting, counted with its
      // fragments: a fan of faces through one axis compares every two.
      ++w.divisionsteps;
      ++w.divisionadvance;
      bool pass = false;
      for (const ConvexPiece& pf : a)
        for (const ConvexPiece& pg : b) {
          double x[2], y[2];
          if (!piecespass(pf, pg, x, y)) {
            // Faces that meet without passing (one ends on the other's plane inside the
            // overlap), and faces in one plane that overlap, are divided exactly too; they
            // have no penetration points.
            pass = pass || piecesmeet(pf, pg) || piecesshareplane(pf, pg);
            continue;
          }
          pass = true;
          for (int32_t k = 0; k < 2; ++k) {
            const double depth = (pf.A * x[k] + pf.B * y[k] + pf.C + pg.A * x[k] + pg.B * y[k] + pg.C) / 2;
            w.pool.addpenpoint(w.pool.findoraddpoint(static_cast<int32_t>(std::lround(x[k])),
                                                     static_cast<int32_t>(std::lround(y[k])),
                                                     static_cast<int32_t>(std::lround(depth))));
          }
        }
      if (!pass) continue;
      // The pair is divided exactly later, both ways: that work counts now, in advance, so
      // that a picture of many such pairs reaches the limit while its pairs are compared.
      w.divisionadvance += kPassingPairSteps;
      found = true;
      w.passing.emplace_back(f, g);
      w.passing.emplace_back(g, f);
    }
  }
  return found;
}

void markpassing(CutWork& w, int32_t L) {
  if (w.passing.empty()) return;
  if (w.passingmark.size() != static_cast<size_t>(w.facecount)) w.passingmark.assign(static_cast<size_t>(w.facecount), -1);
  for (int32_t g : w.outlines.outlines[static_cast<size_t>(L)].faces) {
    auto it = std::lower_bound(w.passing.begin(), w.passing.end(), std::make_pair(g, int32_t{-1}));
    for (; it != w.passing.end() && it->first == g; ++it) w.passingmark[static_cast<size_t>(it->second)] = L;
  }
}

bool facepassesoccluder(const CutWork& w, int32_t f) {
  return !w.passingmark.empty() && w.passingmark[static_cast<size_t>(f)] == w.ofaces;
}

void passingcuts(CutWork& w, std::vector<std::pair<int32_t, int32_t>>& deferred, std::vector<char>& settledface) {
  if (deferred.empty()) return;
  std::sort(deferred.begin(), deferred.end());
  // The live fragments of each face concerned, in their order.
  std::vector<int32_t> concerned(static_cast<size_t>(w.facecount), 0);
  for (const auto& d : deferred) concerned[static_cast<size_t>(d.first)] = 1;
  std::vector<std::pair<int32_t, int32_t>> alive;  // (face, fragment)
  for (int32_t i = 1; i <= w.fragcount; ++i) {
    const int32_t face = w.frag(i).face;
    if (face > 0 && concerned[static_cast<size_t>(face - 1)]) alive.emplace_back(face - 1, i);
  }
  std::stable_sort(alive.begin(), alive.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ConvexPiece> own, tmp;
  std::vector<ConvexPoly> hidden, part;
  std::vector<std::pair<double, int32_t>> byarea;
  std::vector<CutFragment> start;
  std::vector<std::pair<const ConvexPiece*, ConvexPoly>> visible;
  std::vector<int32_t> known;  // points of the face and its fragments, taken again exactly
  size_t next = 0, nextalive = 0;
  while (next < deferred.size() && !w.overlimit()) {
    const int32_t f = deferred[next].first;
    size_t end = next;
    while (end < deferred.size() && deferred[end].first == f) ++end;
    // What the walks left of the face: its live fragments, or the face itself while no
    // occluder cut it.
    start.clear();
    while (nextalive < alive.size() && alive[nextalive].first < f) ++nextalive;
    size_t lastalive = nextalive;
    while (lastalive < alive.size() && alive[lastalive].first == f) start.push_back(w.frag(alive[lastalive++].second));
    const bool whole = !settledface[static_cast<size_t>(f)];
    if (whole) start.push_back(faceasfragment(w, f));
    if (start.empty()) {
      next = end;
      continue;
    }
    // The parts of the face hidden by the faces of the occluders it passes through, per
    // convex piece of the face, the largest first: the smaller ones then mostly fall within
    // what is cut out already and divide nothing.
    piecesof(w, f, own);
    const int32_t* fb = w.boxes.data() + 4 * static_cast<size_t>(f);
    bool changed = false;
    visible.clear();
    for (const ConvexPiece& pf : own) {
      hidden.clear();
      for (size_t d = next; d < end; ++d)
        for (int32_t g : w.outlines.outlines[static_cast<size_t>(deferred[d].second)].faces) {
          const int32_t* b = w.boxes.data() + 4 * static_cast<size_t>(g);
          if (!(fb[0] < b[1] && b[0] < fb[1] && fb[2] < b[3] && b[2] < fb[3])) continue;
          piecesof(w, g, tmp);
          ++w.divisionsteps;
          for (const ConvexPiece& pg : tmp) {
            if (behindoverbox(pf, pg)) continue;
            hidden.emplace_back();
            hiddenpart(pf.poly, pf, pg, hidden.back());
            if (hidden.back().n == 0 || polysliver(hidden.back(), w.sliver)) hidden.pop_back();
          }
        }
      part.clear();
      for (const CutFragment& P : start) {
        ConvexPoly poly;
        poly.n = P.corners();
        for (int32_t k = 0; k < poly.n; ++k) {
          poly.x[k] = w.pt(P.corner[k]).x;
          poly.y[k] = w.pt(P.corner[k]).y;
          poly.code[k] = P.code[k];
        }
        if (own.size() == 1) {
          part.push_back(poly);
        } else {
          part.emplace_back();
          clippoly(poly, pf.poly, part.back());
          if (part.back().n == 0) part.pop_back();
        }
      }
      if (hidden.empty()) {
        for (const ConvexPoly& q : part) visible.emplace_back(&pf, q);
        continue;
      }
      byarea.clear();
      for (size_t k = 0; k < hidden.size(); ++k) byarea.emplace_back(-std::fabs(polyarea(hidden[k])), static_cast<int32_t>(k));
      std::sort(byarea.begin(), byarea.end());
      for (const auto& [a, k] : byarea) {
        if (part.empty()) break;
        const size_t before = part.size();
        subtractconvex(part, hidden[static_cast<size_t>(k)]);
        // The pieces it went through and the new ones.
        w.divisionsteps += static_cast<int64_t>(before + (part.size() >= before ? part.size() - before : 0));
        changed = true;
      }
      for (const ConvexPoly& q : part) visible.emplace_back(&pf, q);
    }
    if (!changed) {
      next = end;
      continue;
    }
    // The face's old fragments go; its visible pieces take their place.
    for (size_t k = nextalive; k < lastalive; ++k) w.frag(alive[k].second).face = 0;
    settledface[static_cast<size_t>(f)] = 1;
    known.clear();
    for (const CutFragment& P : start)
      for (int32_t k = 0; k < P.corners(); ++k) known.push_back(P.corner[k]);
    w.pool.outlinestart = w.pool.count;
    for (auto& [pf, q] : visible) {
      // A side of the face left beside a cut closer than a sliver is drawn on the piece.
      keepsidecodes(q, pf->poly, std::max(w.sliver, 2));
      if (polysliver(q, w.sliver)) continue;
      int32_t ids[kClipMaxCorners];
      for (int32_t k = 0; k < q.n; ++k) {
        const int32_t x = static_cast<int32_t>(std::lround(q.x[k])), y = static_cast<int32_t>(std::lround(q.y[k]));
        int32_t id = 0;
        for (int32_t c : known)
          if (w.pt(c).x == x && w.pt(c).y == y) {
            id = c;
            break;
          }
        if (id == 0)
          id = w.pool.findoraddpoint(x, y, static_cast<int32_t>(std::lround(pf->A * q.x[k] + pf->B * q.y[k] + pf->C)));
        ids[k] = id;
      }
      fanfragments(w, ids, q.code, q.n, [&w, f](CutFragment r) {
        r.face = f + 1;
        w.addfragment(r);
        return true;
      });
    }
    next = end;
  }
}
