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
      bool pass = false;
      for (const ConvexPiece& pf : a)
        for (const ConvexPiece& pg : b) {
          double x[2], y[2];
          if (!piecespass(pf, pg, x, y)) continue;
          pass = true;
          for (int32_t k = 0; k < 2; ++k) {
            const double depth = (pf.A * x[k] + pf.B * y[k] + pf.C + pg.A * x[k] + pg.B * y[k] + pg.C) / 2;
            w.pool.addpenpoint(w.pool.findoraddpoint(static_cast<int32_t>(std::lround(x[k])),
                                                     static_cast<int32_t>(std::lround(y[k])),
                                                     static_cast<int32_t>(std::lround(depth))));
          }
        }
      if (!pass) continue;
      found = true;
      w.passing.emplace_back(f, g);
      w.passing.emplace_back(g, f);
    }
  }
  return found;
}

bool facepassesoccluder(const CutWork& w, int32_t f) {
  auto it = std::lower_bound(w.passing.begin(), w.passing.end(), std::make_pair(f, int32_t{-1}));
  for (; it != w.passing.end() && it->first == f; ++it)
    if (w.outlines.faceoutline[static_cast<size_t>(it->second)] == w.ofaces) return true;
  return false;
}

int32_t passingcut(CutWork& w, const CutFragment& P, int32_t f) {
  std::vector<ConvexPiece> own, occ, tmp;
  piecesof(w, f, own);
  for (int32_t g : w.outlines.outlines[static_cast<size_t>(w.ofaces)].faces) {
    const int32_t* b = w.boxes.data() + 4 * static_cast<size_t>(g);
    if (!(P.box[0] < b[1] && b[0] < P.box[1] && P.box[2] < b[3] && b[2] < P.box[3])) continue;
    piecesof(w, g, tmp);
    occ.insert(occ.end(), tmp.begin(), tmp.end());
  }
  ConvexPoly poly;
  poly.n = P.corners();
  for (int32_t k = 0; k < poly.n; ++k) {
    poly.x[k] = w.pt(P.corner[k]).x;
    poly.y[k] = w.pt(P.corner[k]).y;
    poly.code[k] = P.code[k];
  }
  bool changed = false;
  std::vector<std::pair<const ConvexPiece*, ConvexPoly>> visible;
  std::vector<ConvexPoly> part;
  ConvexPoly base, hidden;
  for (const ConvexPiece& pf : own) {
    if (own.size() == 1)
      base = poly;
    else
      clippoly(poly, pf.poly, base);
    if (base.n == 0) continue;
    part.assign(1, base);
    for (const ConvexPiece& pg : occ) {
      hiddenpart(base, pf, f, pg, pg.face, hidden);
      if (hidden.n == 0 || polysliver(hidden, w.sliver)) continue;
      subtractconvex(part, hidden);
      changed = true;
    }
    for (const ConvexPoly& q : part) visible.emplace_back(&pf, q);
  }
  if (!changed) return 0;
  const int32_t base0 = w.fragcount;
  for (const auto& [pf, q] : visible) {
    if (polysliver(q, w.sliver)) continue;
    int32_t ids[kClipMaxCorners];
    int32_t n = 0;
    for (int32_t k = 0; k < q.n; ++k) {
      const int32_t x = static_cast<int32_t>(std::lround(q.x[k])), y = static_cast<int32_t>(std::lround(q.y[k]));
      int32_t id = 0;
      for (int32_t c = 0; c < P.corners() && id == 0; ++c)
        if (w.pt(P.corner[c]).x == x && w.pt(P.corner[c]).y == y) id = P.corner[c];
      if (id == 0)
        id = w.pool.findoraddpoint(x, y, static_cast<int32_t>(std::lround(pf->A * q.x[k] + pf->B * q.y[k] + pf->C)));
      ids[n] = id;
      ++n;
    }
    fanfragments(w, ids, q.code, n, [&w](const CutFragment& r) {
      w.addfragment(r);
      return true;
    });
  }
  return w.fragcount > base0 ? 2 : 1;
}
