/*
 * Turns one surface load into global forces at the nodes. surfload_to_nodes drives the work: it
 * completes the load values, copies the loaded element rows into a LoadFaces with a compact point
 * list, lets a frame function move those points into flat local coordinates, has an integrator
 * fill the nodal values, then scales them, gives them a direction and turns them to global axes.
 * The caller's arrays stay untouched because the work is done on the copy. The stages depend on
 * their order: relative limits are measured on the moved points, and the final turn needs the
 * temporary system -99 that the frame function defined.
 */
#include "cpprout/loads/surfload.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/loads/loadfaces.h"
#include "cpprout/loads/loadintegration.h"
#include "cpprout/loads/loadvector.h"
#include "cpprout/loads/roundoff.h"
#include "cpprout/loads/surfloadframes.h"

namespace {

// The point of node v, made on first use.
int32_t pointof(LoadFaces& f, std::vector<int32_t>& nodepoint, const float* coords, int32_t v) {
  // Point 0 is a dummy, so a 0 here can mean that the node has no point yet.
  int32_t& p = nodepoint[static_cast<size_t>(v)];
  if (p == 0) {
    f.pointnode.push_back(v);
    f.points.insert(f.points.end(), coords + 3 * v, coords + 3 * v + 3);
    p = f.pointcount();
  }
  return p;
}

}  // namespace

void completeloadvalues(float* p) {
  float rest = 0, mids = 0;
  for (int32_t k = 1; k < 8; ++k) rest += p[k];
  for (int32_t k = 4; k < 8; ++k) mids += p[k];
  if (rest == 0.0f) {
    std::fill(p + 1, p + 8, p[0]);
  } else if (mids == 0.0f) {
    // Corners 2, 4, 4, 2 without midpoints give 3, 4, 3, 2, in the order of the edges 1-2, 2-3,
    // 3-4, 4-1.
    p[4] = (p[0] + p[1]) / 2;
    p[5] = (p[1] + p[2]) / 2;
    p[6] = (p[2] + p[3]) / 2;
    p[7] = (p[3] + p[0]) / 2;
  }
}

// Returns 0 when f is ready, 1 for an unusable element type or a node out of range, 2 when no
// element is loaded. Afterwards the node words of the rows, from word 4 on, hold point indices
// instead of node indices; pointnode leads back to the nodes.
int32_t prepareloadfaces(const float* coords, int32_t nodecount, const int32_t* rows, int32_t width,
                         int32_t elemcount, const int32_t* loaded, const int32_t* systemnodes, LoadFaces& f,
                         const int32_t* offaxes) {
  f = LoadFaces();
  f.width = width;
  f.points.assign(3, 0.0f);
  f.pointnode.assign(1, 0);
  for (int32_t e = 0; e < elemcount; ++e) {
    if (loaded != nullptr && loaded[e] < 1) continue;
    const int32_t* row = rows + static_cast<size_t>(e) * width;
    const bool triangle = row[1] == 30 || row[1] == 32;
    if (row[1] < 60 && row[1] != 40 && row[1] != 42 && !triangle) return 1;
    f.rows.insert(f.rows.end(), row, row + width);
    // A triangle's edges never follow both axes.
    f.offaxes.push_back(triangle || (offaxes != nullptr && offaxes[e] != 0) ? 1 : 0);
    ++f.count;
  }
  if (f.count == 0) return 2;
  std::vector<int32_t> nodepoint(static_cast<size_t>(std::max(nodecount, 0)) + 1, 0);
  for (int32_t k = 0; k < f.count; ++k) {
    int32_t* row = f.row(k);
    for (int32_t w = 4; w < width; ++w) {
      // 0 is an empty slot; a negative entry counts by its size and loses its sign in the copy.
      if (row[w] == 0) continue;
      const int32_t v = std::abs(row[w]);
      if (v > nodecount) return 1;
      row[w] = pointof(f, nodepoint, coords, v);
    }
  }
  int32_t* sys[3] = {&f.a, &f.b, &f.c};
  for (int32_t k = 0; k < 3; ++k) {
    // A system node gets a point even when no loaded element uses it.
    const int32_t v = systemnodes[k];
    if (v < 1 || v > nodecount) return 1;
    *sys[k] = pointof(f, nodepoint, coords, v);
  }
  return 0;
}

// Drops the points that neither the present faces nor a, b, c refer to and numbers the rest in
// order of first use: if the first row starts with old points 7 and 3, they become 1 and 2. Point
// indices and pointers taken before the call are void afterwards.
void rebuildloadpoints(LoadFaces& f) {
  const std::vector<float> oldpoints = f.points;
  const std::vector<int32_t> oldnodes = f.pointnode;
  std::vector<int32_t> newof(oldnodes.size(), 0);
  f.points.assign(3, 0.0f);
  f.pointnode.assign(1, 0);
  auto renumber = [&](int32_t old) {
    int32_t& p = newof[static_cast<size_t>(old)];
    if (p == 0) {
      f.pointnode.push_back(oldnodes[static_cast<size_t>(old)]);
      f.points.insert(f.points.end(), oldpoints.begin() + 3 * old, oldpoints.begin() + 3 * old + 3);
      p = f.pointcount();
    }
    return p;
  };
  for (int32_t k = 0; k < f.count; ++k) {
    int32_t* row = f.row(k);
    for (int32_t w = 4; w < f.width; ++w)
      if (row[w] != 0) row[w] = renumber(std::abs(row[w]));
  }
  f.a = renumber(f.a);
  f.b = renumber(f.b);
  f.c = renumber(f.c);
}

SurfLoadResult surfload_to_nodes(const float* coords, int32_t nodecount, const int32_t* rows, int32_t width,
                                 int32_t elemcount, const int32_t* loaded, const SurfLoadParams& params,
                                 const SurfLoadOptions& options, const int32_t* offaxes) {
  SurfLoadResult out;
  const int32_t kind = options.surfacekind;
  if (kind < 1 || kind > 3) {
    out.status = SurfLoadStatus::badkind;
    return out;
  }
  if (options.limitkind == 3) {
    out.status = SurfLoadStatus::badlimits;
    return out;
  }
  float p[8];
  std::copy(params.p, params.p + 8, p);
  completeloadvalues(p);
  LoadFaces f;
  if (const int32_t made = prepareloadfaces(coords, nodecount, rows, width, elemcount, loaded, params.systemnodes, f, offaxes)) {
    out.status = made == 2 ? SurfLoadStatus::nofaces : SurfLoadStatus::badelement;
    return out;
  }
  // The flatness tolerance from the extent of a-b (all three directions, so that a chord
  // along z does not give 0).
  const float* pa = coords + 3 * params.systemnodes[0];
  // These reads rely on prepareloadfaces having checked the range of the system nodes.
  const float* pb = coords + 3 * params.systemnodes[1];
  // An a-b step of (3, 0, 1) gives h = 4 / 20 = 0.2.
  const float h = (std::fabs(pb[0] - pa[0]) + std::fabs(pb[1] - pa[1]) + std::fabs(pb[2] - pa[2])) / 20.0f;
  LoadIntegration in;
  std::copy(params.limits, params.limits + 4, in.limits);
  for (int32_t k = 0; k < 8; ++k) in.p[k] = p[k];
  in.option6 = options.facedistribution;
  // radius goes in as the typed value, which only the cylinder frame reads; the ring frame
  // overwrites it. orientation stays 1 for the plane and the ring.
  double shear = 0, radius = params.givenradius, orientation = 1;
  bool framed = false;
  switch (kind) {
    case 1: framed = planeloadframe(f, h, shear); break;
    case 2: framed = circleloadframe(f, h, radius); break;
    default: framed = cylinderloadframe(f, h, radius, orientation); break;
  }
  if (!framed) {
    out.status = SurfLoadStatus::frame;
    return out;
  }
  // A frame can succeed and still have dropped all faces as lying outside the reference area.
  if (f.count == 0) {
    out.status = SurfLoadStatus::nofaces;
    return out;
  }
  if (options.limitkind == 2) {
    auto dist = [&](int32_t q) {
      const float* a = f.point(f.a);
      const float* b = f.point(q);
      return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    };
    // Measured after the frame, so on curved surfaces d1 is a developed length, not the chord.
    // With d1 = 4 and d2 = 3 the relative limits 0, 0.5, 0, 1 become 0, 2, 0, 3.
    const float d1 = dist(f.b), d2 = dist(f.c);
    in.limits[0] *= d1;
    in.limits[1] *= d1;
    in.limits[2] *= d2;
    in.limits[3] *= d2;
  }
  // Tested after the scaling, and for absolute limits as well.
  if (in.limits[1] - in.limits[0] < -1e-4f || in.limits[3] - in.limits[2] < -1e-4f) {
    out.status = SurfLoadStatus::badlimits;
    return out;
  }
  bool integrated;
  if (kind == 1) {
    // Skewed coordinates overstate areas by 1 / sin of the angle between a-b and a-c; this factor
    // takes that back. It is 1 for a right angle, where shear stays 0.
    in.shearfactor = std::fabs(shear) > 1e-5 ? std::fabs(std::sin(shear)) : 1.0;
    integrated = integrateplaneload(f, in, out.values, nodecount);
  } else {
    in.radius = radius;
    in.curvedkind = kind == 2 ? 1 : 2;
    integrated = integratecurvedload(f, in, out.values, nodecount);
  }
  if (!integrated) {
    out.status = SurfLoadStatus::notaligned;
    return out;
  }
  // Values that are round-off beside the largest carry no load; the rest are brought to
  // the total.
  std::vector<double>& v = out.values;
  // v refers to out.values, so the caller sees the values as scaled here.
  const double kept = scaletototal(v, 1, params.total);
  if (kept == 0 || !std::isfinite(kept)) {
    out.status = SurfLoadStatus::noload;
    return out;
  }
  // The direction is used with the length it has, so (0, 0, 2) doubles the forces.
  double d[3] = {0, 0, 1};
  if (options.directionsource != 0)
    for (int32_t k = 0; k < 3; ++k) d[k] = params.direction[k];
  if (kind == 3 && orientation < 0) {
    d[0] = -d[0];
    d[2] = -d[2];
  }
  // The forces of the nodes that keep a value, in global components.
  struct Force {
    int32_t node;
    float vec[3];
  };
  std::vector<Force> forces;
  for (int32_t i = 1; i <= nodecount; ++i) {
    const double x = v[static_cast<size_t>(i)];
    if (x == 0) continue;
    Force f{i, {}};
    float* vec = f.vec;
    // System -99 is cylindrical for the ring and the cylinder: radius, angle, axis. The developed
    // x runs against the angle, hence the minus on d[0]. For the cylinder, a load of 5 along (0,
    // 0, 1) becomes (-5, 0, 0), pointing towards the axis.
    switch (kind) {
      case 1: vec[0] = static_cast<float>(x * d[0]); vec[1] = static_cast<float>(x * d[1]); vec[2] = static_cast<float>(x * d[2]); break;
      case 2: vec[0] = static_cast<float>(x * d[1]); vec[1] = static_cast<float>(-x * d[0]); vec[2] = static_cast<float>(x * d[2]); break;
      default: vec[0] = static_cast<float>(-x * d[2]); vec[1] = static_cast<float>(-x * d[0]); vec[2] = static_cast<float>(x * d[1]); break;
    }
    int32_t error = 0;
    // Needs the node's global coordinates, since radial and angular directions differ from node to
    // node. One failing node gives up the whole load; no entry has been written yet.
    transformloadvector(coords + 3 * i, vec, -99, 0, error);
    if (error != 0) {
      out.status = SurfLoadStatus::frame;
      return out;
    }
    forces.push_back(f);
  }
  // Components that are round-off beside the largest component are written as 0; a node
  // left without any gets no entry.
  std::vector<float> components;
  components.reserve(3 * forces.size());
  for (const Force& f : forces) components.insert(components.end(), f.vec, f.vec + 3);
  // The largest component must be known before any can be judged, which is why the forces are
  // collected first.
  const LoadScale scale(components.begin(), components.end());
  for (const Force& f : forces) {
    SurfLoadEntry e;
    e.node = f.node;
    e.loadset = params.loadset < 1 ? 1 : params.loadset;
    e.extra = params.extra > 0 ? params.extra : 0;
    for (int32_t k = 0; k < 3; ++k) e.force[k] = scale.roundoff(f.vec[k]) ? 0.0f : f.vec[k];
    if (e.force[0] == 0 && e.force[1] == 0 && e.force[2] == 0) continue;
    if (!std::isfinite(e.force[0]) || !std::isfinite(e.force[1]) || !std::isfinite(e.force[2])) continue;
    out.entries.push_back(e);
  }
  if (out.entries.empty()) out.status = SurfLoadStatus::noload;
  return out;
}
