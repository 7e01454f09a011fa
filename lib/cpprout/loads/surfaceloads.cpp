#include "cpprout/loads/surfaceloads.h"

#include <algorithm>
#include <cmath>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/loads/loadareas.h"
#include "cpprout/loads/loadintegration.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/polyload.h"
#include "cpprout/loads/roundoff.h"
#include "cpprout/loads/surfload.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

// The FE node indices of the three system node IDs; false when fewer than three are given
// or one is not an FE node ID.
bool systemnodes(const SurfaceLoadDef& d, int32_t* nodes) {
  if (parseints(d.nodes.c_str(), nodes, 3) < 3) return false;
  return feidstoindices(nodes, 3) == 3;
}

// Relative limits closer than 0.02 are widened to 0.02, inside 0..1.
void widen(float* limits, int32_t limitkind) {
  if (limitkind != 1) return;
  for (int32_t k = 0; k < 4; k += 2) {
    float& lo = limits[k];
    float& hi = limits[k + 1];
    if (lo + 0.02f > hi) {
      if (lo < 0.98f) {
        hi = lo + 0.02f;
      } else {
        hi = lo;
        lo -= 0.02f;
      }
    }
  }
}

void dropunitsdigit(SurfaceRows& rows) {
  for (int32_t k = 0; k < rows.count; ++k) rows.row(k)[1] = rows.row(k)[1] / 10 * 10;
}

// The total a definition's load is brought to (roundoff.h): the one typed, else the load's
// own over its area, own() (0: none), which the command then shows as its total.
template <class Own>
LoadTotal loadtotal(const SurfaceLoadDef& d, float& total, Own own) {
  if (d.total != 0) {
    total = d.total;
    return LoadTotal::typed(d.total);
  }
  total = own();
  return LoadTotal::own(total);
}

SurfLoadParams loadparams(const SurfaceLoadDef& d, const float* limits) {
  SurfLoadParams p;
  std::copy(limits, limits + 4, p.limits);
  parsefloats(d.values.c_str(), p.p, 8);
  parsefloats(d.direction.c_str(), p.direction, 3);
  p.total = LoadTotal::typed(d.total);  // the planes put their own in place of none typed
  p.loadset = d.loadset;
  return p;
}

// Runs the conversion on the compacted rows and turns its entries into FE node forces;
// offaxes (per row, null for none) marks rows of the plane whose edges do not follow the
// local axes.
std::vector<NodeForce> convert(const SurfaceLoadDef& d, SurfaceRows& rows, const int32_t* sys, SurfLoadParams p,
                               const int32_t* offaxes = nullptr) {
  const StructureContainer& s = festruct;
  std::vector<float> local;
  std::vector<int32_t> newtoold, oldtonew;
  int32_t n = compactloadnodes(rows, nullptr, s.coords.data(), s.nodecount, local, newtoold, oldtonew);
  // The plane takes its system nodes as points of their own; the curved surfaces use the
  // rows' nodes, with a system node that no row uses added as a point.
  for (int32_t k = 0; k < 3; ++k) {
    int32_t v = d.surfacekind == 0 ? 0 : oldtonew[static_cast<size_t>(sys[k])];
    if (v == 0) {
      local.insert(local.end(), s.coord(sys[k]), s.coord(sys[k]) + 3);
      newtoold.push_back(sys[k]);
      v = ++n;
    }
    p.systemnodes[k] = v;
  }
  SurfLoadOptions o;
  o.surfacekind = d.surfacekind + 1;
  o.limitkind = d.limitkind + 1;
  const SurfLoadResult r = surfload_to_nodes(local.data(), n, rows.rows.data(), rows.width, rows.count, nullptr, p, o, offaxes);
  std::vector<NodeForce> out;
  for (const SurfLoadEntry& e : r.entries) {
    NodeForce f;
    f.nodeid = static_cast<float>(newtoold[static_cast<size_t>(e.node)]);
    std::copy(e.force, e.force + 3, f.force);
    out.push_back(f);
  }
  return out;
}

// Whether the load has elements to act on: an area load any element of the area, a line or
// point load (limits that meet: lengths, the limits in lengths) one whose edges follow the
// surface's directions (else message 63592).
bool alongaxes(const float* lengths, const std::vector<int32_t>& off) {
  if (arealoadlimits(lengths) || std::find(off.begin(), off.end(), 0) != off.end()) return true;
  msgid(63592);
  return false;
}

std::vector<NodeForce> curved(const SurfaceLoadDef& d, bool section, int32_t& hint) {
  int32_t sys[3];
  float limits[4] = {};
  if (!systemnodes(d, sys) || parsefloats(d.limits.c_str(), limits, 4) < 4) return {};
  widen(limits, d.limitkind);
  const int32_t width = festruct.rowwidth;
  LoadArea a = section ? sectionloadarea(sys, d.system, limits, d.limitkind, width)
                       : cylinderloadarea(sys, d.system, limits, d.limitkind, width);
  // The area search says itself what it missed.
  hint = 0;
  if (a.result <= 0) return {};
  dropunitsdigit(a.rows);
  // Every element of the area carries an area load, one whose edges do not follow the
  // surface's directions over its own shape; a line or point load needs elements along them.
  const std::vector<int32_t> off = offaxes(a.coords.data(), a.rows, a.tolerance, section ? LoadSurface::section : LoadSurface::cylinder);
  // Relative limits are never closer than the widening leaves them: only absolute ones meet.
  if (!alongaxes(limits, off)) return {};
  hint = 63749;
  return convert(d, a.rows, sys, loadparams(d, limits), off.data());
}

double polygonarea(const std::vector<float>& p) {
  double a = 0;
  for (size_t k = 0; k + 3 < p.size(); k += 2) a += double(p[k]) * p[k + 3] - double(p[k + 2]) * p[k + 1];
  return std::fabs(a) / 2;
}

// The local axes of three FE nodes: e1 towards node 2, e3 normal to their plane, e2 = e3 x
// e1, all unit vectors. False when nodes 1 and 2 coincide.
bool localaxes(const int32_t* sys, double* e1, double* e2, double* e3) {
  const StructureContainer& s = festruct;
  for (int32_t c = 0; c < 3; ++c) {
    e1[c] = s.coord(sys[1])[c] - s.coord(sys[0])[c];
    e2[c] = s.coord(sys[2])[c] - s.coord(sys[0])[c];
  }
  auto cross = [](const double* a, const double* b, double* o) {
    o[0] = a[1] * b[2] - a[2] * b[1];
    o[1] = a[2] * b[0] - a[0] * b[2];
    o[2] = a[0] * b[1] - a[1] * b[0];
  };
  auto unit = [](double* v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
      for (int32_t c = 0; c < 3; ++c) v[c] /= l;
    return l;
  };
  cross(e1, e2, e3);
  unit(e3);
  cross(e3, e1, e2);
  unit(e2);
  return unit(e1) >= 1e-8;
}

}  // namespace

float surfaceloadtotal(int32_t distribution, const float* p, float area) {
  const float corners = p[0] + p[1] + p[2] + p[3];
  const float mids = p[4] + p[5] + p[6] + p[7];
  switch (distribution) {
    case 0: return area * p[0];
    case 1: return corners * area / 4;
    default: {
      const float centre = mids / 2 - corners / 4;
      return area * (corners + 4 * mids + 16 * centre) / 36;
    }
  }
}

SurfaceLoadCheck checksurfaceload(const SurfaceLoadDef& d, int32_t plotmode) {
  if (plotmode == 0 && d.loadset <= 0) return SurfaceLoadCheck::noloadset;
  if ((d.surfacekind == 1 || d.surfacekind == 2) && d.system == 0) return SurfaceLoadCheck::nosystem;
  int32_t nodes[3];
  if (!systemnodes(d, nodes)) return SurfaceLoadCheck::nonodes;
  if (d.limitkind == 2) {
    float v[16];
    // Three points at least, each a pair of numbers.
    const int32_t n = parsefloats(d.limits.c_str(), v, 16);
    if (d.surfacekind != 3 || n < 6 || n % 2 != 0) return SurfaceLoadCheck::badlimits;
  } else {
    float l[4];
    if (parsefloats(d.limits.c_str(), l, 4) < 4 || l[1] < l[0] || l[3] < l[2] || l[0] < 0 || l[2] < 0)
      return SurfaceLoadCheck::badlimits;
  }
  float p[8];
  if (plotmode != 1 && parsefloats(d.values.c_str(), p, 8) == 0) return SurfaceLoadCheck::novalues;
  float v[3] = {0, 0, 0};
  if (plotmode != 1 && (parsefloats(d.direction.c_str(), v, 3) == 0 || (v[0] == 0 && v[1] == 0 && v[2] == 0)))
    return SurfaceLoadCheck::nodirection;
  return SurfaceLoadCheck::ok;
}

SurfaceLoadRecord surfaceloadrecord(const SurfaceLoadDef& d) {
  SurfaceLoadRecord r;
  r.words[0] = d.loadset;
  r.words[1] = d.surfacekind;
  parseints(d.nodes.c_str(), r.words.data() + 2, 3);
  r.words[5] = d.limitkind;
  r.words[6] = d.distribution;
  r.words[7] = d.system;
  r.words[11] = 1;
  parsefloats(d.limits.c_str(), r.values.data(), 4);
  r.values[4] = d.total;
  parsefloats(d.direction.c_str(), r.values.data() + 5, 3);
  parsefloats(d.values.c_str(), r.values.data() + 8, 8);
  if (d.surfacekind == 3 && d.limitkind == 2) {
    std::fill(r.values.begin() + 9, r.values.end(), 0.0f);
    r.words[8] = parsefloats(d.limits.c_str(), r.values.data() + 9, 16);
  }
  return r;
}

std::vector<NodeForce> prepareplane(const SurfaceLoadDef& d, float& total, int32_t& hint) {
  total = d.total;
  int32_t sys[3];
  float limits[4] = {};
  if (!systemnodes(d, sys) || parsefloats(d.limits.c_str(), limits, 4) < 4) return {};
  widen(limits, d.limitkind);
  LoadArea a = planeloadarea(sys, limits, d.limitkind, festruct.rowwidth, true);
  hint = 0;
  if (a.result <= 0) return {};
  dropunitsdigit(a.rows);
  // Every element of the area carries an area load, one whose edges do not follow the local
  // axes over its own shape; a line or point load needs elements along them.
  const std::vector<int32_t> off = offaxes(a.coords.data(), a.rows, a.tolerance, LoadSurface::plane);
  const float sx = d.limitkind == 0 ? 1 : a.dx, sy = d.limitkind == 0 ? 1 : a.dy;
  const float lengths[4] = {limits[0] * sx, limits[1] * sx, limits[2] * sy, limits[3] * sy};
  if (!alongaxes(lengths, off)) return {};
  hint = 63749;
  SurfLoadParams p = loadparams(d, limits);
  p.total = loadtotal(d, total, [&] { return surfaceloadtotal(d.distribution, p.p, a.area); });
  return convert(d, a.rows, sys, p, off.data());
}

std::vector<NodeForce> preparesection(const SurfaceLoadDef& d, int32_t& hint) { return curved(d, true, hint); }
std::vector<NodeForce> preparecylinder(const SurfaceLoadDef& d, int32_t& hint) { return curved(d, false, hint); }

std::vector<NodeForce> prepareconstant(const SurfaceLoadDef& d, float& total, int32_t& hint) {
  total = d.total;
  const StructureContainer& s = festruct;
  int32_t sys[3];
  if (!systemnodes(d, sys)) return {};
  // The local axes of the direction.
  double e1[3], e2[3], e3[3];
  if (!localaxes(sys, e1, e2, e3)) {
    hint = 63589;
    return {};
  }
  float dir[3] = {0, 0, 0}, p[8] = {};
  parsefloats(d.direction.c_str(), dir, 3);
  parsefloats(d.values.c_str(), p, 8);
  double D[3];
  for (int32_t c = 0; c < 3; ++c) D[c] = dir[0] * e1[c] + dir[1] * e2[c] + dir[2] * e3[c];

  float box[4] = {};
  int32_t searchkind = d.limitkind;
  std::vector<float> polygon;
  double polyarea = 0;
  if (d.limitkind == 2) {
    float v[16];
    const int32_t n = parsefloats(d.limits.c_str(), v, 16);
    if (n < 6) return {};
    polygon.assign(v, v + n / 2 * 2);
    if (closeconvexpolygon(polygon) < 0) {
      hint = 0;  // said by the polygon check
      return {};
    }
    float pts[12] = {};
    for (int32_t k = 0; k < 3; ++k) std::copy(s.coord(sys[k]), s.coord(sys[k]) + 3, pts + 3 + 3 * k);
    float normal[3];
    if (pointstoplane(pts, 3, 1, 2, 3, normal) != 0) {
      hint = 63589;  // the three system nodes span no plane
      return {};
    }
    const float sx = pts[6], sy = std::fabs(pts[10]);
    for (size_t k = 0; k < polygon.size(); k += 2) {
      polygon[k] *= sx;
      polygon[k + 1] *= sy;
    }
    box[0] = box[1] = polygon[0];
    box[2] = box[3] = polygon[1];
    for (size_t k = 0; k < polygon.size(); k += 2) {
      box[0] = std::min(box[0], polygon[k]);
      box[1] = std::max(box[1], polygon[k]);
      box[2] = std::min(box[2], polygon[k + 1]);
      box[3] = std::max(box[3], polygon[k + 1]);
    }
    searchkind = 0;
    polyarea = polygonarea(polygon);
  } else if (parsefloats(d.limits.c_str(), box, 4) < 4) {
    return {};
  }
  LoadArea a = planeloadarea(sys, box, searchkind, s.rowwidth);
  const LoadTotal T = loadtotal(d, total, [&] { return static_cast<float>((d.limitkind == 2 ? polyarea : a.area) * p[0]); });
  if (a.result <= 0) {
    hint = 0;
    return {};
  }
  dropunitsdigit(a.rows);
  if (d.limitkind != 2) {
    // The rectangle within the reference rectangle, as the polygon. It may run along the
    // plate's edges and through its corner nodes: the conversion takes elements that touch
    // the polygon there as they are, so no strip along the edges is left out.
    float xl = box[0], xr = box[1], yl = box[2], yr = box[3];
    if (d.limitkind == 1) {
      auto inside = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
      xl = inside(xl);
      xr = inside(xr);
      yl = inside(yl);
      yr = inside(yr);
      if (xr < xl + 0.02f) xr = xl + 0.02f;
      if (yr < yl + 0.02f) yr = yl + 0.02f;
      xl *= a.dx;
      xr *= a.dx;
      yl *= a.dy;
      yr *= a.dy;
    } else {
      xl = std::max(xl, 0.0f);
      yl = std::max(yl, 0.0f);
      xr = std::min(xr, a.dx);
      yr = std::min(yr, a.dy);
    }
    polygon = {xl, yl, xr, yl, xr, yr, xl, yr, xl, yl};
  }
  // The elements where they are (not as the area search moved the nodes on its limits).
  std::vector<float> local;
  std::vector<int32_t> newtoold, oldtonew;
  const int32_t n = compactloadnodes(a.rows, nullptr, a.plane.data(), s.nodecount, local, newtoold, oldtonew);
  const PolyLoadResult r = polyload_to_nodes(a.rows.rows.data(), a.rows.width, a.rows.count, local.data(), n, polygon, 1);
  if (r.status != 0) return {};
  // The shares are those of a unit pressure; the nodal values are the pressure's. A plane
  // without a pressure (p1 = 0) carries a unit one: a typed total alone makes its load.
  const double pressure = p[0] != 0 ? p[0] : 1.0;
  std::vector<double> values(r.shares);
  values.resize(static_cast<size_t>(n) + 1);
  for (double& v : values) v *= pressure;
  const double kept = scaletototal(values, 1, T);
  if (kept == 0 || !std::isfinite(kept)) return {};
  std::vector<NodeForce> out;
  for (int32_t i = 1; i <= n; ++i) {
    const double v = values[static_cast<size_t>(i)];
    if (v == 0) continue;
    NodeForce nf;
    nf.nodeid = static_cast<float>(newtoold[static_cast<size_t>(i)]);
    for (int32_t c = 0; c < 3; ++c) nf.force[c] = static_cast<float>(v * D[c]);
    out.push_back(nf);
  }
  return out;
}

std::vector<NodeForce> surfaceloadforces(const SurfaceLoadDef& d, float& total, int32_t& hint) {
  total = d.total;
  hint = 63749;
  switch (d.surfacekind) {
    case 0: return prepareplane(d, total, hint);
    case 1: return preparesection(d, hint);
    case 2: return preparecylinder(d, hint);
    case 3: return prepareconstant(d, total, hint);
    default: return {};
  }
}

bool surfaceloadresultant(int32_t record, SurfaceLoadResultant& out) {
  out = SurfaceLoadResultant();
  const ElementLoadTable& t = elemloadtab;
  if (record < 1 || record > std::min(t.count, t.capacity)) return false;
  const ElementLoad& rec = t.records[record];
  const std::vector<NodeForce>& list = t.forcelists[record];
  const int32_t n = std::clamp<int32_t>(rec[12], 0, static_cast<int32_t>(list.size()));
  if (rec[11] != 1 || n == 0) return false;
  int32_t sys[3] = {rec[2], rec[3], rec[4]};
  if (feidstoindices(sys, 3) != 3) return false;
  const StructureContainer& s = festruct;
  double e1[3], e2[3], e3[3];
  if (!localaxes(sys, e1, e2, e3)) return false;
  std::vector<int32_t> ids(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) ids[static_cast<size_t>(k)] = static_cast<int32_t>(list[static_cast<size_t>(k)].nodeid);
  IdLookupCache cache;
  mapfenodeids(ids.data(), n, cache);
  double M[3] = {0, 0, 0};
  const float* origin = s.coord(sys[0]);
  for (int32_t k = 0; k < n; ++k) {
    const int32_t v = ids[static_cast<size_t>(k)];
    if (v < 1 || v > s.nodecount) continue;
    const float* F = list[static_cast<size_t>(k)].force;
    const float* x = s.coord(v);
    double f[3], d[3];
    const double rel[3] = {x[0] - origin[0], x[1] - origin[1], x[2] - origin[2]};
    for (int32_t c = 0; c < 3; ++c) {
      const double* e = c == 0 ? e1 : c == 1 ? e2 : e3;
      f[c] = F[0] * e[0] + F[1] * e[1] + F[2] * e[2];
      d[c] = rel[0] * e[0] + rel[1] * e[1] + rel[2] * e[2];
      out.force[c] += f[c];
    }
    M[0] += d[1] * f[2] - d[2] * f[1];
    M[1] += d[2] * f[0] - d[0] * f[2];
    M[2] += d[0] * f[1] - d[1] * f[0];
  }
  if (std::fabs(out.force[2]) > 1e-8) {
    out.x = -M[1] / out.force[2];
    out.y = M[0] / out.force[2];
  }
  for (int32_t c = 0; c < 3; ++c) {
    out.point[c] = static_cast<float>(origin[c] + out.x * e1[c] + out.y * e2[c]);
    out.vector[c] = static_cast<float>(out.force[0] * e1[c] + out.force[1] * e2[c] + out.force[2] * e3[c]);
  }
  return true;
}
