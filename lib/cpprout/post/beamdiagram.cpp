/*
 * Computes bands of quadrilaterals that show combined results along beams, and plots them.
 * beambands works from its arguments alone: it picks the result sets, runs once over the beams for
 * the largest combined value, and again to build the faces scaled by it. beamdiagram supplies the
 * global structure, store, factors and settings, and hands the faces to the plot.
 */
#include "cpprout/post/beamdiagram.h"

#include <algorithm>
#include <cmath>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/state.h"

namespace {

constexpr int32_t kBeamType = 20;

// Borrows a set from the store; the pointer holds only while the store's list of sets stays
// unchanged, here for one beambands call.
struct TakingPart {
  const ResultSet* set;
  float factor;
};

bool beamkind(int32_t kind) { return kind >= 30 && kind <= 35; }

}  // namespace

std::vector<BeamFace> beambands(const StructureContainer& fe, const PostStore& store, const std::vector<float>& factors,
                                const std::vector<int32_t>& selection, float height, const float* plane) {
  // A set beyond the end of the factors counts as factor 0 and so takes no part.
  auto factor = [&factors](size_t k) { return k < factors.size() ? factors[k] : 0.0f; };
  const ResultSet* deciding = nullptr;
  for (size_t k = 0; k < store.sets.size() && deciding == nullptr; ++k)
    if (beamkind(store.sets[k].kind) && factor(k) != 0) deciding = &store.sets[k];
  if (deciding == nullptr || deciding->valuecount < 1) return {};
  const int32_t kind = deciding->kind, n = deciding->valuecount;
  std::vector<TakingPart> sets;
  // The value count must match too, because n values per element are read from each set taken.
  for (size_t k = 0; k < store.sets.size(); ++k)
    if (store.sets[k].kind == kind && store.sets[k].valuecount == n && factor(k) != 0)
      sets.push_back({&store.sets[k], factor(k)});
  // The size is tested before the selection is read, so elements beyond a short selection are not
  // drawn.
  auto drawn = [&](int32_t e) {
    return static_cast<size_t>(e) < selection.size() && selection[static_cast<size_t>(e)] > 0 &&
           fe.row(e)[1] == kBeamType;
  };
  float largest = 0;
  for (int32_t e = 1; e <= fe.elemcount; ++e) {
    if (!drawn(e)) continue;
    for (int32_t j = 0; j < n; ++j) {
      float sum = 0;
      // The sets are summed before the absolute value is taken, so opposite results cancel: 5 and
      // -3 with factors 1 count as 2, not 8.
      for (const TakingPart& t : sets) sum += t.factor * t.set->value(e, j);
      largest = std::max(largest, std::fabs(sum));
    }
  }
  // Keeps the division below away from zero. With height 2 and a largest value of 50 the scale is
  // 0.04.
  if (largest < 1e-15f) return {};
  const float scale = height / largest;
  float v[3] = {plane[0], plane[1], plane[2]};
  if (vectordot(v, v) == 0) v[2] = 1;
  std::vector<BeamFace> faces;
  for (int32_t e = 1; e <= fe.elemcount; ++e) {
    if (!drawn(e)) continue;
    const int32_t a = fe.row(e)[4], b = fe.row(e)[5];
    if (a < 1 || b < 1 || a > fe.nodecount || b > fe.nodecount) continue;
    float d[3];
    for (int32_t k = 0; k < 3; ++k) d[k] = fe.coord(b)[k] - fe.coord(a)[k];
    // A beam without length has no direction to set a band against.
    if (vectorlength(d) < 1e-8f) continue;
    float w1[3], w2[3];
    // w1 is normal to the plane of beam and plane vector; w2 lies in that plane, square to the
    // beam. A beam along x with plane vector (0, 0, 1) gives w1 = (0, -1, 0) and w2 = (0, 0, 1).
    vectorcross(d, v, w1, 1);
    vectorcross(w1, d, w2, 1);
    // Segments: one for kinds 30 and 31, n - 1 for the kinds with values along the beam.
    const bool along = kind != 30 && kind != 31 && n > 1;
    // Four values make three segments, with bounds at 0, 1/3, 2/3 and 1 of the beam.
    const int32_t segments = along ? n - 1 : 1;
    std::vector<float> start(static_cast<size_t>(segments), 0.0f), end(static_cast<size_t>(segments), 0.0f);
    for (const TakingPart& t : sets) {
      const float f = t.factor;
      if (kind == 30) {
        start[0] += f * t.set->value(e, 0);
        end[0] += f * t.set->value(e, 0);
      } else if (kind == 31) {
        start[0] += f * t.set->value(e, 0);
        end[0] += f * t.set->value(e, 1);
      } else if (along) {
        for (int32_t k = 0; k < segments; ++k) {
          // The end of one segment is the start of the next, so the outline has no jumps.
          start[static_cast<size_t>(k)] += f * t.set->value(e, k);
          end[static_cast<size_t>(k)] += f * t.set->value(e, k + 1);
        }
      } else {
        // A single value of the kinds from 32 up is drawn constant along the beam.
        start[0] += f * t.set->value(e, 0);
        end[0] += f * t.set->value(e, 0);
      }
    }
    for (int32_t k = 0; k < segments; ++k) {
      const float t0 = static_cast<float>(k) / static_cast<float>(segments);
      const float t1 = k + 1 == segments ? 1.0f : static_cast<float>(k + 1) / static_cast<float>(segments);
      BeamFace face;
      for (int32_t i = 0; i < 3; ++i) {
        face.p[0][i] = fe.coord(a)[i] + t0 * d[i];
        face.p[1][i] = fe.coord(a)[i] + t1 * d[i];
        // A negative sum puts the band on the other side of the beam.
        face.p[2][i] = face.p[1][i] + end[static_cast<size_t>(k)] * scale * w2[i];
        face.p[3][i] = face.p[0][i] + start[static_cast<size_t>(k)] * scale * w2[i];
      }
      faces.push_back(face);
    }
  }
  return faces;
}

void beamdiagram() {
  StructureContainer& fe = festruct;
  if (!fe.hasrows()) return;
  // Without a selection of its own the plot takes over the structure's. The copy stops at the
  // shorter of the two lengths, and the resize fills the rest with 0, not drawn.
  if (scalarselection.empty()) {
    scalarselection.assign(fe.elemselect.begin(),
                           fe.elemselect.begin() + std::min<size_t>(fe.elemselect.size(), static_cast<size_t>(fe.elemcount) + 1));
    scalarselection.resize(static_cast<size_t>(fe.elemcount) + 1, 0);
  }
  if (poststore.setcount() == 0) return;
  const ScalarFieldState& sf = scalarstate;
  const std::vector<BeamFace> bands = beambands(fe, poststore, casefactors, scalarselection, sf.beamheight, sf.beamplane);
  // Leaves the display list as it was and skips the redraw.
  if (bands.empty()) return;
  plotquadfaces(bands, "m_bar", std::max(sf.beamcolour, 2), 0);
  redraw();
}
