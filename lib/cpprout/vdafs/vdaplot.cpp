#include "cpprout/vdafs/vdaplot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaeval.h"

namespace {

// Points along a patch direction of that order.
int32_t linepoints(int32_t order) {
  if (order <= 2) return 2;
  if (order <= 4) return 10;
  return 20;
}

int32_t entitycolour(const VdaEntity& e, int32_t colour) {
  const int32_t c = colour < 0 ? e.colour : colour;
  return c <= 0 ? drawcolour : c;
}

// Opens, without drawing, the named list (projection list first) and closes it again.
void openlist(const char* name) { plotpolyline(nullptr, 0, 1, drawcolour, 1, 0, name); }
void closelist() { plotpolyline(nullptr, 0, -1, drawcolour, 1, 0, nullptr); }

void polyline(const std::vector<float>& points, int32_t colour, int32_t width, bool dashed) {
  const int32_t n = static_cast<int32_t>(points.size() / 3);
  if (n > 1) plotpolyline(points.data(), n, 0, colour, width, dashed ? 1 : 0, nullptr);
}

bool matches(const VdaEntity& e, int32_t kind, int32_t onlyplotted) {
  return e.kind == kind && (onlyplotted == 0 || e.plotted > 0);
}

// The frame every kind routine shares: the matching entities drawn in list mode mode.
template <typename Match, typename Draw>
int32_t plotkind(const char* name, const char* fallback, int32_t mode, int32_t colour, Match match, Draw draw) {
  int32_t drawn = 0;
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaEntity& e = vdastore.table[i];
    if (!match(e)) continue;
    if (drawn++ == 0 && mode == 0) openlist(name != nullptr && name[0] != '\0' ? name : fallback);
    if (mode == 2) openlist(e.name.c_str());
    draw(i, e, entitycolour(e, colour));
    if (mode == 2) closelist();
  }
  if (drawn > 0 && mode == 0) closelist();
  return drawn;
}

// The points of a CONS on its SURF (20 samples per segment); empty when the SURF is missing.
std::vector<float> conspoints(const VdaCons& cons) {
  const int32_t s = findvdasurf(cons.surfname);
  if (s <= 0) return {};
  const VdaSurf* surf = vdastore.table[s].as<VdaSurf>();
  std::vector<float> uv, params;
  const int32_t n = samplevdacons(cons, 20, uv, params);
  if (surf == nullptr || n <= 0) return {};
  std::vector<float> points(3 * static_cast<size_t>(n));
  evalvdasurface(*surf, uv.data(), n, points.data());
  return points;
}

bool validindex(int32_t i) { return i >= 1 && i <= vdastore.count; }

}  // namespace

void framevdabox(const float* box) {
  if (currentview == nullptr) currentview = &mainview;
  for (int k = 0; k < 6; ++k) currentview->box[k] = box[k];
  fitview();
}

std::vector<VdaPolyline> surfpatchlines(const VdaSurf& surf) {
  std::vector<VdaPolyline> lines;
  const int32_t m = surf.m, k = surf.k;
  if (m <= 0 || k <= 0 || surf.patches.size() < static_cast<size_t>(m) * static_cast<size_t>(k)) return lines;
  auto add = [&lines](const VdaPatch& patch, float w, int32_t n, int32_t direction, bool dashed) {
    VdaPolyline l;
    l.points.resize(3 * static_cast<size_t>(n));
    samplepatchline(patch, l.points.data(), w, n, direction);
    l.dashed = dashed;
    lines.push_back(std::move(l));
  };
  for (int32_t i = 0; i < k; ++i) {
    for (int32_t j = 0; j < m; ++j) {
      const VdaPatch& patch = surf.patches[static_cast<size_t>(j) + static_cast<size_t>(m) * i];
      const int32_t nu = linepoints(patch.p), nv = linepoints(patch.q);
      add(patch, 0.0f, nu, 1, i > 0);
      if (i == k - 1) add(patch, 1.0f, nu, 1, false);
      add(patch, 0.0f, nv, 0, j > 0);
      if (j == m - 1) add(patch, 1.0f, nv, 0, false);
    }
  }
  return lines;
}

std::vector<float> vdaarcpoints(const VdaCircle& circle) {
  const double* v = circle.v;
  const double a1 = v[10], a2 = v[11], span = std::fabs(a2 - a1);
  const int32_t n = span > 270 ? 40 : span > 180 ? 30 : span > 90 ? 20 : 10;
  const double pi = 4.0 * std::atan(1.0), r = v[3];
  std::vector<float> points(3 * static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    const double phi = (a1 + k * (a2 - a1) / (n - 1)) * pi / 180.0;
    const double c = r * std::cos(phi), s = r * std::sin(phi);
    for (int d = 0; d < 3; ++d) points[3 * k + d] = static_cast<float>(v[d] + c * v[4 + d] + s * v[7 + d]);
  }
  return points;
}

void plotsurfpatchlines(const VdaSurf& surf, int32_t colour, int32_t width) {
  for (const VdaPolyline& l : surfpatchlines(surf)) polyline(l.points, colour, width, l.dashed);
}

void plotvdaarc(const VdaCircle& circle, int32_t colour, int32_t width) {
  polyline(vdaarcpoints(circle), colour, width, false);
}

void plotfacecons(int32_t cons, int32_t surf, int32_t colour, int32_t width) {
  if (!validindex(cons)) return;
  const VdaCons* c = vdastore.table[cons].as<VdaCons>();
  if (c == nullptr || surf <= 0 || findvdasurf(c->surfname) != surf) return;
  polyline(conspoints(*c), colour, width, false);
}

void plotvdaface(const char* name, int32_t ownlist, int32_t colour, int32_t face) {
  if (!validindex(face)) return;
  const VdaFace* f = vdastore.table[face].as<VdaFace>();
  if (f == nullptr) return;
  const int32_t s = findvdasurf(f->surfname);
  if (s <= 0) return;
  if (ownlist) openlist(name != nullptr && name[0] != '\0' ? name : vdastore.table[s].name.c_str());
  if (const VdaSurf* surf = vdastore.table[s].as<VdaSurf>()) plotsurfpatchlines(*surf, colour, 2);
  for (const VdaFaceLoop& loop : f->loops)
    for (const VdaCurveRef& ref : loop.curves) {
      const int32_t c = findvdacons(ref.cons);
      if (c > 0) plotfacecons(c, s, 4, 2);
    }
  if (ownlist) closelist();
}

int32_t plotvdasurfs(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted) {
  return plotkind(
      name, kVdaSurfList, mode, colour, [&](const VdaEntity& e) { return matches(e, kVdaSurf, onlyplotted); },
      [](int32_t, const VdaEntity& e, int32_t c) {
        if (const VdaSurf* s = e.as<VdaSurf>()) plotsurfpatchlines(*s, c, 1);
      });
}

int32_t plotvdafaces(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted) {
  return plotkind(
      name, kVdaFaceList, mode, colour, [&](const VdaEntity& e) { return matches(e, kVdaFace, onlyplotted); },
      [](int32_t i, const VdaEntity&, int32_t c) { plotvdaface(nullptr, 0, c, i); });
}

int32_t plotvdacurves(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted) {
  return plotkind(
      name, kVdaCurveList, mode, colour, [&](const VdaEntity& e) { return matches(e, kVdaCurve, onlyplotted); },
      [](int32_t, const VdaEntity& e, int32_t c) {
        std::vector<float> points;
        if (const VdaCurve* g = e.as<VdaCurve>()) samplevdacurve(*g, points, 10);
        polyline(points, c, 1, false);
      });
}

int32_t plotvdacons(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted) {
  return plotkind(
      name, kVdaConsList, mode, colour, [&](const VdaEntity& e) { return matches(e, kVdaCons, onlyplotted); },
      [](int32_t, const VdaEntity& e, int32_t c) {
        if (const VdaCons* g = e.as<VdaCons>()) polyline(conspoints(*g), c, 1, false);
      });
}

int32_t plotvdacircles(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted) {
  return plotkind(
      name, kVdaCircleList, mode == 1 ? 1 : 0, colour,
      [&](const VdaEntity& e) { return matches(e, kVdaCircle, onlyplotted); },
      [](int32_t, const VdaEntity& e, int32_t c) {
        if (const VdaCircle* g = e.as<VdaCircle>()) plotvdaarc(*g, c, 3);
      });
}

int32_t plotvdapoints(const char* name, int32_t mode, int32_t /*colour*/, int32_t onlyplotted) {
  std::vector<float> points(3, 0.0f);  // 1-based
  int32_t drawn = 0;
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaEntity& e = vdastore.table[i];
    if (!matches(e, kVdaPoint, onlyplotted) && !matches(e, kVdaPset, onlyplotted)) continue;
    ++drawn;
    if (const VdaPoint* p = e.as<VdaPoint>())
      for (double x : p->xyz) points.push_back(static_cast<float>(x));
    if (const VdaPset* p = e.as<VdaPset>())
      for (double x : p->points) points.push_back(static_cast<float>(x));
  }
  if (drawn == 0) return 0;
  if (mode != 1) openlist(name != nullptr && name[0] != '\0' ? name : kVdaPointList);
  plotpoints(nullptr, 0, points.data(), nullptr, static_cast<int32_t>(points.size() / 3) - 1, drawcolour, 2.0f);
  if (mode != 1) closelist();
  return drawn;
}

void plotvdaplotted(int32_t uselayer) {
  int32_t (*const kinds[6])(const char*, int32_t, int32_t, int32_t) = {
      plotvdasurfs, plotvdacurves, plotvdacons, plotvdapoints, plotvdacircles, plotvdafaces};
  if (uselayer == 0) {
    for (auto kind : kinds) kind(nullptr, 0, -1, 1);
    return;
  }
  std::vector<int32_t> layers, kept(static_cast<size_t>(vdastore.count) + 1, 0);
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaEntity& e = vdastore.table[i];
    kept[i] = e.plotted;
    if (e.plotted > 0 && std::find(layers.begin(), layers.end(), e.layer) == layers.end()) layers.push_back(e.layer);
  }
  for (int32_t layer : layers) {
    for (int32_t i = 1; i <= vdastore.count; ++i) vdastore.table[i].plotted = vdastore.table[i].layer == layer ? 1 : 0;
    const std::string name = "vda_layer" + std::to_string(layer);
    openlist(name.c_str());
    for (auto kind : kinds) kind(nullptr, 1, -1, 1);
    closelist();
  }
  for (int32_t i = 1; i <= vdastore.count; ++i) vdastore.table[i].plotted = kept[i];
}

int32_t plotvdanames(const char* name, int32_t colour, int32_t font, int32_t filter, const int32_t* flags,
                     int32_t withnames, int32_t kind) {
  const float pointsize = plotparams.pointsize != 0.0f ? plotparams.pointsize : 5.0f;
  const float size = 1.5f * pointsize;
  font = font < 0 ? 0 : font > 2 ? 2 : font;
  plotmarkertexts(name, 1, nullptr, nullptr, 0, size, 0.0f, font, colour);
  int32_t marked = 0;
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaEntity& e = vdastore.table[i];
    if (kind > 0 && e.kind != kind) continue;
    if (filter == kVdaNamesSelected && e.selected <= 0) continue;
    if (filter == kVdaNamesFlags && flags != nullptr && flags[i] == 0) continue;
    if (filter == kVdaNamesPlotted && e.plotted <= 0) continue;
    const char* text[2] = {nullptr, withnames ? e.name.c_str() : nullptr};
    switch (e.kind) {
      case kVdaSurf: case kVdaCurve: case kVdaPoint: case kVdaCircle: case kVdaFace: {
        const float* label = e.label;
        if (e.kind == kVdaFace) {
          const int32_t s = findentitysurf(i);
          if (s <= 0) continue;
          label = vdastore.table[s].label;
        }
        const float points[6] = {0, 0, 0, label[0], label[1], label[2]};
        plotmarkertexts(nullptr, 0, points, text, 1, size, pointsize, font, colour);
        ++marked;
        break;
      }
      case kVdaPset: {
        const VdaPset* p = e.as<VdaPset>();
        if (p == nullptr) continue;
        const int32_t n = static_cast<int32_t>(p->points.size() / 3);
        std::vector<float> points(3, 0.0f);
        std::vector<const char*> texts(static_cast<size_t>(n) + 1, text[1]);
        for (double x : p->points) points.push_back(static_cast<float>(x));
        plotmarkertexts(nullptr, 0, points.data(), texts.data(), n, size, 1.5f * pointsize, font, colour);
        ++marked;
        break;
      }
      default: break;
    }
  }
  plotmarkertexts(nullptr, -1, nullptr, nullptr, 0, size, 0.0f, font, colour);
  return marked;
}

void plotactivesurf(const char* name, int32_t index) {
  if (index <= 0) index = vdastore.active;
  if (!validindex(index)) return;
  const VdaEntity& e = vdastore.table[index];
  const int32_t face = findsurfface(index);
  if (face > 0) {
    plotvdaface(name, 1, 5, face);
    return;
  }
  const VdaSurf* surf = e.as<VdaSurf>();
  if (surf == nullptr) return;
  openlist(name != nullptr && name[0] != '\0' ? name : e.name.c_str());
  plotsurfpatchlines(*surf, 5, 2);
  closelist();
}

std::vector<int32_t> surfmeshnodemarks(const VdaSurf& surf) {
  const int32_t n = surf.nodecount;
  std::vector<int32_t> marks(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  const int32_t w = surf.rowwidth;
  if (w <= 4 || surf.rowblock.size() < static_cast<size_t>(surf.elemcount + 1) * w) return marks;
  auto mark = [&](int32_t ref, int32_t value) {
    ref = std::abs(ref);
    if (ref >= 1 && ref <= n) marks[ref] = value;
  };
  for (int32_t e = 1; e <= surf.elemcount; ++e) {
    const int32_t* row = surf.row(e);
    const int32_t type = row[1];
    if (type > 100) {
      for (int32_t k = 4; k < w; ++k)
        if (row[k] != 0) mark(row[k], row[k] > 0 ? 1 : 2);
    } else if (type % 10 == 5) {
      const int32_t c = type / 10;
      for (int32_t k = 4; k < w; ++k)
        if (row[k] != 0) mark(row[k], k < 4 + c ? 1 : 2);
    } else {
      const int32_t c = type / 10;
      for (int32_t k = 4; k < w && k < 4 + 2 * c; ++k) {
        if (k < 4 + c) mark(row[k], 1);
        else if (row[k] > 0) mark(row[k], 2);
      }
    }
  }
  return marks;
}

void plotsurfmeshnodes(int32_t index, int32_t font) {
  if (!validindex(index)) return;
  const VdaEntity& e = vdastore.table[index];
  const VdaSurf* surf = e.as<VdaSurf>();
  if (surf == nullptr || surf->elemcount <= 0) return;
  if (font < 1 || font > 3) font = 1;
  const std::vector<int32_t> marks = surfmeshnodemarks(*surf);
  const int32_t n = static_cast<int32_t>(marks.size()) - 1;
  std::vector<float> coords(3 * (static_cast<size_t>(n) + 1), 0.0f);
  std::vector<int32_t> corner(marks.size(), 0), inter(marks.size(), 0), any(marks.size(), 0);
  for (int32_t i = 1; i <= n && i < static_cast<int32_t>(surf->nodes.size()); ++i) {
    const VdaMeshNode& node = surf->nodes[i];
    coords[3 * i] = node.x;
    coords[3 * i + 1] = node.y;
    coords[3 * i + 2] = node.z;
    corner[i] = marks[i] == 1;
    inter[i] = marks[i] == 2;
    any[i] = marks[i] != 0;
  }
  const std::string list = e.name + "_knsym";
  plotsymbols(list.c_str(), 1, coords.data(), corner.data(), n, font - 1, 'E');
  plotsymbols(nullptr, 0, coords.data(), inter.data(), n, font - 1, 'Z');
  plotnodesinlist(nullptr, 0, coords.data(), any.data(), n, 3);
  plotnodesinlist(nullptr, -1, coords.data(), any.data(), n, 3);
}
