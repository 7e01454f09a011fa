#include "cpprout/post/sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/pickloop.h"

namespace {

// The face's corners (3 or 4) and its point numbers.
int32_t facecorners(const StructureContainer& fe, int32_t f, const int32_t*& face) {
  face = &fe.facepointnums[4 * static_cast<size_t>(f)];
  return face[3] == 0 ? 3 : 4;
}

bool selectedface(const StructureContainer& fe, int32_t f) {
  const int32_t e = fe.faceelem[static_cast<size_t>(f)];
  return e >= 1 && static_cast<size_t>(e) < fe.elemselect.size() && fe.elemselect[static_cast<size_t>(e)] > 0;
}

float fieldat(const std::vector<float>& field, int32_t point) {
  return point >= 0 && static_cast<size_t>(point) < field.size() ? field[static_cast<size_t>(point)] : 0.0f;
}

struct Crossing {
  float t = 0;
  int32_t a = 0, b = 0;
};

// Value and point of a crossing.
float crossingpoint(const StructureContainer& fe, const std::vector<float>& field, const Crossing& c, float* out) {
  const float* pa = fe.coord(c.a);
  const float* pb = fe.coord(c.b);
  for (int32_t k = 0; k < 3; ++k) out[k] = pa[k] + (pb[k] - pa[k]) * c.t;
  return fieldat(field, c.a) + (fieldat(field, c.b) - fieldat(field, c.a)) * c.t;
}

void raise(SectionBand& band, int32_t k, const float* d, float height) {
  // P0 = 0, P1 = 1, Q1 = 2, Q0 = 3.
  const int32_t base = k, top = k == 0 ? 3 : 2;
  for (int32_t i = 0; i < 3; ++i) band.p[top][i] = band.p[base][i] + height * d[i];
}

// "m_sfschnitt<n>" drawn with the stencil technique of the face plots.
void drawbands(const std::vector<SectionBand>& bands, int32_t number, int32_t colour) {
  plotquadfaces(bands, ("m_sfschnitt" + std::to_string(number)).c_str(), colour, 1);
}

// The band scale: sectionheight (0 taken as 2, and kept so) over the field's maximum; 0
// when the field is zero everywhere.
float bandfactor() {
  const float m = sectionfieldmax(nodefield, nodefieldlength);
  if (m <= 0) return 0;
  if (scalarstate.sectionheight == 0) scalarstate.sectionheight = 2;
  return scalarstate.sectionheight / m;
}

// The first two crossings of a selected face's edges (edge a-b with the cut's parameter
// along it, cross(a, b) < 0 for none) as the band's base P0, P1 with the field there;
// false when the face is not selected or has fewer than two crossings.
template <typename Cross>
bool facecrossings(const StructureContainer& fe, const std::vector<float>& field, int32_t f, Cross cross,
                   SectionBand& band, float values[2], const int32_t*& face) {
  if (!selectedface(fe, f)) return false;
  const int32_t corners = facecorners(fe, f, face);
  Crossing c[2];
  int32_t found = 0;
  for (int32_t k = 0; k < corners && found < 2; ++k) {
    const int32_t a = face[k], b = face[(k + 1) % corners];
    const float t = cross(a, b);
    if (t >= 0) c[found++] = {t, a, b};
  }
  if (found < 2) return false;
  values[0] = crossingpoint(fe, field, c[0], band.p[0]);
  values[1] = crossingpoint(fe, field, c[1], band.p[1]);
  return true;
}

// The bands of a cut: for every selected face with two crossings, raised along the
// direction the cut gives (false: no band).
template <typename Cross, typename Direction>
std::vector<SectionBand> cutbands(const StructureContainer& fe, const std::vector<float>& field, float factor,
                                  Cross cross, Direction direction) {
  std::vector<SectionBand> bands;
  for (int32_t f = 0; f < fe.facecount; ++f) {
    SectionBand band;
    float v[2], d[3];
    const int32_t* face = nullptr;
    if (!facecrossings(fe, field, f, cross, band, v, face) || !direction(band, face, d)) continue;
    raise(band, 0, d, v[0] * factor);
    raise(band, 1, d, v[1] * factor);
    bands.push_back(band);
  }
  return bands;
}

// A cut that meets no selected element draws nothing: it says so (where names the cut).
void saynoband(const std::string& where) {
  char text[300];
  std::snprintf(text, sizeof text, loadtext(65703).c_str(), where.c_str());
  msgtext(text);
  noterunhint(text);
}

std::string axisplanename(int32_t axis, float value) {
  char name[64];
  std::snprintf(name, sizeof name, "%c = %g", "xyz"[axis], static_cast<double>(value));
  return name;
}

}  // namespace

float sectionfieldmax(const std::vector<float>& field, int32_t length) {
  float m = 0;
  const int32_t n = std::min(length, static_cast<int32_t>(field.size()) - 1);
  for (int32_t j = 1; j <= n; ++j) m = std::max(m, std::fabs(field[static_cast<size_t>(j)]));
  return m;
}

std::vector<SectionBand> sectionplanebands(const StructureContainer& fe, const std::vector<float>& field,
                                           const float* p, const float* n, float factor, float threshold) {
  // Nodes on the plane are on the cut: cuts are mostly made through node planes, where the
  // cut runs along element edges. A corner within tol of the plane is a crossing of its own;
  // an edge crosses where its ends lie on opposite sides.
  const float tol = std::max(threshold * 1e-3f, 1e-6f * std::max(1.0f, std::fabs(vectordot(p, n))));
  auto distance = [&](int32_t point) {
    const float* x = fe.coord(point);
    return (x[0] - p[0]) * n[0] + (x[1] - p[1]) * n[1] + (x[2] - p[2]) * n[2];
  };
  // An edge lying in the plane is shared by the faces on both sides: its band is drawn once.
  std::set<std::pair<int32_t, int32_t>> edgesdone;
  std::vector<SectionBand> bands;
  for (int32_t f = 0; f < fe.facecount; ++f) {
    if (!selectedface(fe, f)) continue;
    const int32_t* face = nullptr;
    const int32_t corners = facecorners(fe, f, face);
    float d[4];
    bool on[4];
    int32_t oncount = 0;
    for (int32_t k = 0; k < corners; ++k) {
      d[k] = distance(face[k]);
      on[k] = std::fabs(d[k]) <= tol;
      oncount += on[k] ? 1 : 0;
    }
    if (oncount == corners) continue;  // the face lies in the plane
    Crossing c[2];
    int32_t cornerat[2] = {-1, -1};
    int32_t found = 0;
    for (int32_t k = 0; k < corners && found < 2; ++k) {
      const int32_t next = (k + 1) % corners;
      if (on[k]) {
        cornerat[found] = k;
        c[found++] = {0.0f, face[k], face[next]};
      } else if (!on[next] && (d[k] > 0) != (d[next] > 0)) {
        c[found++] = {d[k] / (d[k] - d[next]), face[k], face[next]};
      }
    }
    if (found < 2) continue;
    // Two neighbouring corners on the plane: the face's edge between them.
    const int32_t k0 = cornerat[0], k1 = cornerat[1];
    if (k0 >= 0 && k1 >= 0 && ((k0 + 1) % corners == k1 || (k1 + 1) % corners == k0)) {
      const int32_t a = face[k0], b = face[k1];
      if (!edgesdone.insert({std::min(a, b), std::max(a, b)}).second) continue;
    }
    SectionBand band;
    const float v0 = crossingpoint(fe, field, c[0], band.p[0]);
    const float v1 = crossingpoint(fe, field, c[1], band.p[1]);
    // In the plane, across the segment, on the side of the face's normal.
    float seg[3], normal[3], dir[3];
    for (int32_t k = 0; k < 3; ++k) seg[k] = band.p[1][k] - band.p[0][k];
    if (vectorlength(seg) < threshold) continue;
    vectorcross(n, seg, dir, 1);
    trianglenormal(fe.coords.data(), normal, face[0], face[1], face[2], 1);
    if (vectordot(dir, normal) < 0)
      for (float& x : dir) x = -x;
    raise(band, 0, dir, v0 * factor);
    raise(band, 1, dir, v1 * factor);
    bands.push_back(band);
  }
  return bands;
}

float screensegmentcross(int32_t i, int32_t j, const int32_t* w, const int32_t* a, const int32_t* b) {
  const int64_t ex = w[3 * j] - w[3 * i], ey = w[3 * j + 1] - w[3 * i + 1];
  const int64_t sx = b[0] - a[0], sy = b[1] - a[1];
  const int64_t c = sx * ey - sy * ex;
  if (c >= -1 && c <= 1) return -1;
  const int64_t dx = w[3 * i] - a[0], dy = w[3 * i + 1] - a[1];
  const float u = static_cast<float>(ey * dx - ex * dy) / static_cast<float>(c);
  if (u < 0 || u > 1) return -1;
  const float t = static_cast<float>(sy * dx - sx * dy) / static_cast<float>(c);
  return t >= 0 && t <= 1 ? t : -1;
}

std::vector<SectionBand> sectionlinebands(const StructureContainer& fe, const std::vector<float>& field,
                                          const int32_t* window, const int32_t* a, const int32_t* b, float factor,
                                          const float* dir) {
  auto cross = [&](int32_t i, int32_t j) { return screensegmentcross(i, j, window, a, b); };
  auto direction = [&](const SectionBand&, const int32_t* face, float* d) {
    if (dir != nullptr) std::copy(dir, dir + 3, d);
    else trianglenormal(fe.coords.data(), d, face[0], face[1], face[2], 1);
    return true;
  };
  return cutbands(fe, field, factor, cross, direction);
}

void sectionline() {
  StructureContainer& fe = festruct;
  const float factor = bandfactor();
  if (factor == 0 || !facesvalid(fe)) return;
  const int32_t points = std::max(fe.facepoints, fe.nodecount);
  std::vector<int32_t> window(3 * (static_cast<size_t>(points) + 1), 0);
  projectpoints(fe.coords.data(), nullptr, window.data(), points, 0);
  const ScalarFieldState& sf = scalarstate;
  float dir[3] = {sf.sectiondir[0], sf.sectiondir[1], sf.sectiondir[2]};
  const bool fixed = vectordot(dir, dir) > 0.01f;
  if (fixed) {
    const float length = vectorlength(dir);
    for (float& x : dir) x /= length;
  }
  const int32_t colour = static_cast<int32_t>(sf.sectioncolour);
  for (int32_t number = 0;; ++number) {
    msgid(63457);
    int32_t line[4] = {};
    if (picklinepoints(line) < 2) break;
    // Rows from the bottom, as the projected points count them.
    const int32_t a[2] = {line[0], line[1]}, b[2] = {line[2], line[3]};
    const std::vector<SectionBand> bands = sectionlinebands(fe, nodefield, window.data(), a, b, factor, fixed ? dir : nullptr);
    if (bands.empty()) saynoband("of the line drawn");
    drawbands(bands, number, colour);
    redraw();
  }
}

void sectionplane() {
  StructureContainer& fe = festruct;
  const float factor = bandfactor();
  if (factor == 0 || !facesvalid(fe)) return;
  const float threshold = currentview ? currentview->largest / 1000 : 0;
  for (int32_t number = 0;; ++number) {
    msgid(63460);
    int32_t picked[3] = {};
    if (picknodes(2, picked, 3, nullptr) < 3) break;
    // Three nodes on one line end the cuts.
    float n[3];
    const float length = trianglenormal(fe.coords.data(), n, picked[0], picked[1], picked[2], 0);
    if (length < 1e-10f) break;
    for (float& x : n) x /= length;
    const std::vector<SectionBand> bands = sectionplanebands(fe, nodefield, fe.coord(picked[0]), n, factor, threshold);
    if (bands.empty()) saynoband("through the three nodes");
    drawbands(bands, number, static_cast<int32_t>(scalarstate.sectioncolour));
    redraw();
  }
  deletelists("m_temp", 1, 1);
}

void sectionaxisplanes() {
  StructureContainer& fe = festruct;
  const ScalarFieldState& sf = scalarstate;
  if (sf.planecount <= 0 || !facesvalid(fe)) return;
  const float factor = bandfactor();
  if (factor == 0) return;
  const int32_t axis = std::clamp(sf.plotkind - 10, 0, 2);
  float n[3] = {0, 0, 0};
  n[axis] = 1;
  const float threshold = currentview ? currentview->largest / 1000 : 0;
  for (int32_t j = 0; j < std::min(sf.planecount, kSectionPlanes); ++j) {
    float p[3] = {0, 0, 0};
    p[axis] = sf.planevalues[j];
    const std::vector<SectionBand> bands = sectionplanebands(fe, nodefield, p, n, factor, threshold);
    if (bands.empty()) saynoband(axisplanename(axis, p[axis]));
    drawbands(bands, j, static_cast<int32_t>(sf.sectioncolour));
  }
  redraw();
}
