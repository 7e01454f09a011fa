// What every VDAFS fuzz target does after a read: the store must describe itself (counts
// within the table, every geometry record as large as its counts and orders say, every
// number within the float range the geometry is computed in), and the evaluation and the
// writer must run over whatever was accepted.
#pragma once
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaeval.h"
#include "cpprout/vdafs/vdawriter.h"

// Returns false on the first inconsistency (the fuzz targets abort, the replay test fails).
inline bool vdafuzzexercise() {
  bool ok = true;
  auto vdafuzzrequire = [&ok](bool c) { ok = ok && c; };
  const VdaStore& s = vdastore;
  vdafuzzrequire(s.count >= 0 && (s.count == 0 || s.count <= s.capacity));
  vdafuzzrequire(s.count == 0 || s.table.size() >= static_cast<size_t>(s.capacity) + 1);
  if (!ok) return false;
  std::string out;
  std::vector<float> pts, params, res;
  const auto fits = [](const auto& values) {
    for (double v : values)
      if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return false;
    return true;
  };
  for (int32_t i = 1; i <= s.count; ++i) {
    const VdaEntity& e = s.table[i];
    if (const VdaPoint* g = e.as<VdaPoint>()) vdafuzzrequire(fits(g->xyz));
    if (const VdaCircle* g = e.as<VdaCircle>()) vdafuzzrequire(fits(g->v));
    if (const VdaPset* g = e.as<VdaPset>()) vdafuzzrequire(fits(g->points));
    if (const VdaCurve* g = e.as<VdaCurve>()) {
      vdafuzzrequire(g->breaks.size() == static_cast<size_t>(g->n) + 1 && g->segments.size() == static_cast<size_t>(g->n));
      vdafuzzrequire(fits(g->breaks));
      for (const VdaSegment& seg : g->segments)
        vdafuzzrequire(seg.coef.size() == 3 * static_cast<size_t>(seg.p) && fits(seg.coef));
      samplevdacurve(*g, pts, 3);
    } else if (const VdaSurf* g = e.as<VdaSurf>()) {
      vdafuzzrequire(g->patches.size() == static_cast<size_t>(g->m) * g->k);
      vdafuzzrequire(fits(g->ubreaks) && fits(g->vbreaks));
      for (const VdaPatch& p : g->patches)
        vdafuzzrequire(p.coef.size() == 3 * static_cast<size_t>(p.p) * p.q && fits(p.coef));
      const float uv[6] = {0, 0, 0.5f, 0.5f, 1e30f, -1e30f};
      float p[9];
      evalvdasurface(*g, uv, 3, p);
      SurfaceJet jet;
      evalvdasurfacejet(*g, uv + 2, jet);
    } else if (const VdaCons* g = e.as<VdaCons>()) {
      vdafuzzrequire(g->breaks.size() == static_cast<size_t>(g->n) + 1 && g->segments.size() == static_cast<size_t>(g->n));
      vdafuzzrequire(fits(g->breaks));
      for (const VdaSegment& seg : g->segments)
        vdafuzzrequire(seg.coef.size() == 2 * static_cast<size_t>(seg.p) && fits(seg.coef));
      const float w[2] = {0.25f, 0.5f};
      consisocrossings(*g, w, 2, 0, res);
      samplevdacons(*g, 3, pts, params);
    } else if (const VdaFace* g = e.as<VdaFace>()) {
      vdafuzzrequire(g->loops.size() == static_cast<size_t>(g->loopcount));
      for (const VdaFaceLoop& l : g->loops) vdafuzzrequire(l.curves.size() == static_cast<size_t>(l.count));
    } else if (const VdaPset* g = e.as<VdaPset>()) {
      vdafuzzrequire(g->points.size() == 3 * static_cast<size_t>(g->n));
    }
    if (!ok) return false;
    writevdaentity(out, e);
  }
  float box[6];
  vdaboundingbox(box, 0);
  return ok;
}
