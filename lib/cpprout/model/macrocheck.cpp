#include "cpprout/model/macrocheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/model/elemtypes.h"
#include "cpprout/model/outlinecross.h"

namespace {

using Point = std::array<double, 3>;

Point sub(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const Point& a) { return std::sqrt(dot(a, a)); }

Point at(const float* coords, int32_t entry) {
  const float* c = coords + 3 * static_cast<size_t>(std::abs(entry));
  return {c[0], c[1], c[2]};
}

double extent(const std::vector<Point>& p) {
  double l = 0;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j) l = std::max(l, norm(sub(p[i], p[j])));
  return l;
}

bool repeated(const int32_t* row, int32_t corners, const std::vector<Point>& p, double l) {
  for (int32_t i = 0; i < corners; ++i)
    for (int32_t j = i + 1; j < corners; ++j)
      if (std::abs(row[4 + i]) == std::abs(row[4 + j]) ||
          norm(sub(p[static_cast<size_t>(i)], p[static_cast<size_t>(j)])) <= 1e-6 * l)
        return true;
  return false;
}

// Whether the closed outline, seen along the axis nearest its plane's normal n, has two
// edges that are not neighbours and cross each other, decided exactly (model/outlinecross.h).
bool crossesitself(const std::vector<Point>& loop, const Point& n) {
  int32_t axis = 0;
  for (int32_t d = 1; d < 3; ++d)
    if (std::fabs(n[static_cast<size_t>(d)]) > std::fabs(n[static_cast<size_t>(axis)])) axis = d;
  std::vector<PlanePoint> q;
  for (const Point& p : loop) q.push_back({p[static_cast<size_t>((axis + 1) % 3)], p[static_cast<size_t>((axis + 2) % 3)]});
  return outlinemeet(q) == Meet::cross;
}

MacroFault planefault(const int32_t* row, int32_t rowwidth, const float* coords,
                      const ElementTypeRecord& t) {
  EdgeTable edges{};
  const int32_t n = elementedges(row, 4, std::min(rowwidth, 4 + t.nodeslots), edges, t.code, 1);
  std::vector<Point> loop, corners;
  for (int32_t k = 0; k < n && k < kEdgeRows; ++k) {
    const int32_t m = edges[k][0];
    if (m < 2) continue;
    corners.push_back(at(coords, edges[k][1]));
    for (int32_t q = 1; q < m; ++q) loop.push_back(at(coords, edges[k][q]));
  }
  if (corners.size() < 3) return MacroFault::none;
  const double l = extent(corners);
  if (!(l > 0) || repeated(row, static_cast<int32_t>(corners.size()), corners, l))
    return MacroFault::repeatedcorner;
  // The plane: the outline's vector area, or (for an outline whose halves cancel, such as
  // a symmetric bow-tie) the best-conditioned triangle of its corners.
  Point area{0, 0, 0};
  for (size_t i = 0; i < loop.size(); ++i) {
    const Point c = cross(loop[i], loop[(i + 1) % loop.size()]);
    for (int d = 0; d < 3; ++d) area[d] += c[d] / 2;
  }
  Point plane = area;
  for (size_t a = 0; a < corners.size(); ++a)
    for (size_t b = a + 1; b < corners.size(); ++b)
      for (size_t c = b + 1; c < corners.size(); ++c) {
        const Point t3 = cross(sub(corners[b], corners[a]), sub(corners[c], corners[a]));
        if (norm(t3) / 2 > norm(plane)) plane = t3;
      }
  if (norm(plane) > 1e-6 * l * l && crossesitself(loop, plane)) return MacroFault::selfintersecting;
  if (norm(area) <= 1e-6 * l * l) return MacroFault::noarea;
  return MacroFault::none;
}

// Signed volume enclosed by faces given as outward corner loops (0-based corners).
double volume(const std::vector<Point>& p, const std::vector<std::vector<int>>& faces) {
  double v = 0;
  for (const auto& f : faces)
    for (size_t k = 1; k + 1 < f.size(); ++k)
      v += dot(p[static_cast<size_t>(f[0])],
               cross(p[static_cast<size_t>(f[k])], p[static_cast<size_t>(f[k + 1])])) / 6;
  return v;
}

MacroFault solidfault(const int32_t* row, const float* coords, const ElementTypeRecord& t) {
  static const std::vector<std::vector<int>> hexfaces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  static const std::vector<std::vector<int>> wedgefaces = {{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3},
                                                           {1, 2, 5, 4}, {2, 0, 3, 5}};
  static const std::vector<std::vector<int>> tetfaces = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
  const int32_t family = t.code / 10;
  const std::vector<std::vector<int>>& faces = family == 8 ? hexfaces : family == 6 ? wedgefaces : tetfaces;
  const int32_t corners = family == 8 ? 8 : family == 6 ? 6 : 4;
  std::vector<Point> p;
  for (int32_t k = 0; k < corners; ++k) p.push_back(at(coords, row[4 + k]));
  const double l = extent(p);
  if (!(l > 0) || repeated(row, corners, p, l)) return MacroFault::repeatedcorner;
  const double v = volume(p, faces);
  if (std::fabs(v) <= 1e-6 * l * l * l) return MacroFault::novolume;
  // Tetrahedra carry no fixed orientation: only their volume counts.
  if (v < 0 && family != 7) return MacroFault::inverted;
  return MacroFault::none;
}

}  // namespace

MacroFault macroelementfault(const int32_t* row, int32_t rowwidth, const float* coords) {
  const int32_t type = row[1];
  const ElementTypeRecord* t = elemtyperecord(type);
  if (t == nullptr || type > 100 || rowwidth < 4 + std::min(t->corners, 8)) return MacroFault::none;
  for (int32_t k = 0; k < std::min(t->corners, 8); ++k)
    if (row[4 + k] == 0) return MacroFault::none;  // an incomplete row: the mesher's to refuse
  const int32_t family = type / 10;
  if (family == 3 || family == 4) return planefault(row, rowwidth, coords, *t);
  if (family == 6 || family == 7 || family == 8) return solidfault(row, coords, *t);
  return MacroFault::none;
}

bool orientable(int32_t type) { return type == 60 || type == 62 || type == 80 || type == 82; }

int32_t flatcornercount(int32_t type) { return type >= 30 && type < 100 ? familycorners(type) : 0; }

bool flatelement(int32_t type, const float* const corners[]) {
  const int32_t n = flatcornercount(type);
  if (n < 3) return false;
  const int32_t family = type / 10;
  if (family != 3 && family != 4) return inoneplane(corners, n);
  double p[4][3];
  for (int32_t k = 0; k < n; ++k) std::copy_n(corners[k], 3, p[k]);
  return ononeline(p, n);
}
