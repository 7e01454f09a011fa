// Structures built element by element for the tests of pictures and pages, and what the eye
// sees of them worked out from the elements alone: the outer faces, the nodes projected
// through the view's matrices, and which face lies nearest at a point of the window. The
// pages themselves are rendered by Ghostscript at the window's pixel system (the page set-up
// left out), so that a pixel of the page and the same pixel of the window show one place.
#pragma once
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "cpprout/graphics/view.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "support/demohelpers.h"
#include "support/files.h"

namespace pagescenes {

struct Node {
  double x, y, z;
};
struct Element {
  int32_t type;
  std::vector<int32_t> nodes;  // 1-based
  int32_t group = 1;
};
struct Model {
  std::vector<Node> nodes;
  std::vector<Element> elements;
  int32_t node(double x, double y, double z) {
    nodes.push_back({x, y, z});
    return static_cast<int32_t>(nodes.size());
  }
  // A block of unit hexahedra from (x0, y0, z0) on nodes of its own.
  void block(int nx, int ny, int nz, double x0 = 0, double y0 = 0, double z0 = 0, int32_t group = 1) {
    const int32_t first = static_cast<int32_t>(nodes.size()) + 1;
    for (int k = 0; k <= nz; ++k)
      for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) node(x0 + i, y0 + j, z0 + k);
    auto g = [&](int i, int j, int k) { return first + i + (nx + 1) * (j + (ny + 1) * k); };
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          elements.push_back({80,
                              {g(i, j, k), g(i + 1, j, k), g(i + 1, j + 1, k), g(i, j + 1, k), g(i, j, k + 1),
                               g(i + 1, j, k + 1), g(i + 1, j + 1, k + 1), g(i, j + 1, k + 1)},
                              group});
  }
  // One element on nodes of its own at the corners given.
  void element(int32_t type, const std::vector<Node>& corners, int32_t group = 1) {
    Element e{type, {}, group};
    for (const Node& c : corners) e.nodes.push_back(node(c.x, c.y, c.z));
    elements.push_back(e);
  }
  // A plate of nx x ny quadrilaterals (or, with triangles, two triangles each) on nodes of
  // its own, its corners at at(i, j).
  template <class At>
  void plate(int nx, int ny, At at, bool triangles, int32_t group) {
    const int32_t first = static_cast<int32_t>(nodes.size()) + 1;
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        const Node p = at(i, j);
        node(p.x, p.y, p.z);
      }
    auto g = [&](int i, int j) { return first + i + (nx + 1) * j; };
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        if (!triangles) {
          elements.push_back({40, {g(i, j), g(i + 1, j), g(i + 1, j + 1), g(i, j + 1)}, group});
          continue;
        }
        elements.push_back({30, {g(i, j), g(i + 1, j), g(i + 1, j + 1)}, group});
        elements.push_back({30, {g(i, j), g(i + 1, j + 1), g(i, j + 1)}, group});
      }
  }
};

// Writes the model as an FE structure file (node and element IDs their positions, every
// element selected, group IDs as given); the FE structure is released again.
inline bool writemodel(const Model& m, const std::string& path) {
  createstruct(static_cast<int32_t>(m.elements.size()) + 1, 20, static_cast<int32_t>(m.nodes.size()) + 1, 2);
  for (const Node& n : m.nodes)
    demonode(festruct, static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
  for (const Element& e : m.elements) {
    const int32_t row = demoelement(festruct, e.type, e.group, {});
    for (size_t k = 0; k < e.nodes.size(); ++k) festruct.editrow(row)[4 + k] = e.nodes[k];
  }
  const bool written = writestructfile(2, path.c_str(), 0, true) == FileResult::ok;
  freestruct(2);
  return written;
}

// An outer face: the side of a solid that no other solid shares, or a shell; its corners
// (1-based nodes) and its element (0-based).
struct OuterFace {
  std::vector<int32_t> nodes;
  int32_t element = 0;
};

inline std::vector<OuterFace> outerfaces(const Model& m) {
  static const std::vector<std::vector<int>> hexa = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                     {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  static const std::vector<std::vector<int>> wedge = {{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
  static const std::vector<std::vector<int>> tetra = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
  static const std::vector<std::vector<int>> shell = {{0, 1, 2, 3}};
  static const std::vector<std::vector<int>> triangle = {{0, 1, 2}};
  std::vector<OuterFace> all;
  std::map<std::vector<int32_t>, int> seen;
  for (size_t i = 0; i < m.elements.size(); ++i) {
    const Element& e = m.elements[i];
    if (e.nodes.size() < 3) continue;  // a beam or a point: a line of the picture, no face
    const auto& local = e.type == 80 ? hexa : e.type == 60 ? wedge : e.type == 70 ? tetra : e.type == 30 ? triangle : shell;
    for (const auto& f : local) {
      OuterFace face{{}, static_cast<int32_t>(i)};
      for (int k : f) face.nodes.push_back(e.nodes[static_cast<size_t>(k)]);
      std::vector<int32_t> key = face.nodes;
      std::sort(key.begin(), key.end());
      ++seen[key];
      all.push_back(face);
    }
  }
  std::vector<OuterFace> outer;
  for (const auto& f : all) {
    std::vector<int32_t> key = f.nodes;
    std::sort(key.begin(), key.end());
    if (seen[key] == 1) outer.push_back(f);
  }
  return outer;
}

// The beams (elements of two nodes): their two nodes each.
inline std::vector<std::pair<int32_t, int32_t>> beamsof(const Model& m) {
  std::vector<std::pair<int32_t, int32_t>> beams;
  for (const Element& e : m.elements)
    if (e.nodes.size() == 2) beams.emplace_back(e.nodes[0], e.nodes[1]);
  return beams;
}

using P3 = std::array<double, 3>;  // window x, y and depth (0 near, 1 far)

// The window points of the nodes through the view's matrices (the drawing's view list).
inline std::vector<P3> project(const Model& m) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glCallList(kViewList);
  double mv[16], pr[16];
  int vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  std::vector<P3> out;
  for (const Node& n : m.nodes) {
    double e[4], c[4];
    const double v[4] = {n.x, n.y, n.z, 1};
    for (int r = 0; r < 4; ++r) e[r] = mv[r] * v[0] + mv[4 + r] * v[1] + mv[8 + r] * v[2] + mv[12 + r] * v[3];
    for (int r = 0; r < 4; ++r) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
    out.push_back({vp[0] + vp[2] * (c[0] / c[3] + 1) / 2, vp[1] + vp[3] * (c[1] / c[3] + 1) / 2, (c[2] / c[3] + 1) / 2});
  }
  return out;
}

// How a face lies against a point of the window: the depth of the face's plane there, and
// the point's signed distance inside the face's picture (negative outside). Faces are plane
// and convex here.
struct Cover {
  double depth = 0, inside = -1e30;
};
inline Cover cover(const std::vector<P3>& w, const std::vector<int32_t>& f, double x, double y) {
  const size_t n = f.size();
  const P3 &a = w[f[0] - 1], &b = w[f[1] - 1], &c = w[f[2] - 1];
  const double ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - a[0], vy = c[1] - a[1];
  const double d = ux * vy - uy * vx;
  Cover r;
  if (std::fabs(d) < 1e-9) return r;
  const double s = ((x - a[0]) * vy - (y - a[1]) * vx) / d, t = (ux * (y - a[1]) - uy * (x - a[0])) / d;
  r.depth = a[2] + s * (b[2] - a[2]) + t * (c[2] - a[2]);
  const double turn = d > 0 ? 1 : -1;
  r.inside = 1e30;
  for (size_t k = 0; k < n; ++k) {
    const P3 &p = w[f[k] - 1], &q = w[f[(k + 1) % n] - 1];
    const double ex = q[0] - p[0], ey = q[1] - p[1], len = std::hypot(ex, ey);
    if (len <= 0) continue;
    r.inside = std::min(r.inside, turn * (ex * (y - p[1]) - ey * (x - p[0])) / len);
  }
  return r;
}

// The outer face the eye sees at window point (x, y): the nearest whose picture holds the
// point; -1 where none does.
inline int32_t nearestface(const std::vector<OuterFace>& faces, const std::vector<P3>& w, double x, double y) {
  int32_t best = -1;
  double depth = 1e300;
  for (size_t i = 0; i < faces.size(); ++i) {
    const Cover c = cover(w, faces[i].nodes, x, y);
    if (c.inside < 0 || c.depth >= depth) continue;
    depth = c.depth;
    best = static_cast<int32_t>(i);
  }
  return best;
}

// A picture as RGB pixels, rows bottom up (as GL reads a window).
struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return rgb.data() + 3 * (static_cast<size_t>(y) * w + x); }
};

// The page rendered by Ghostscript at fine x fine pixels per window pixel, the page set-up
// (translation and scale to the paper) left out so that the picture keeps the window's
// pixel system; empty (w 0) when it cannot be rendered.
inline Image renderpage(const std::string& page, const std::string& scratch, int w, int h, int fine = 1) {
  std::string text = readfile(page);
  text = std::regex_replace(text, std::regex("\n-?[0-9]+ -?[0-9]+ translate \n"), "\n");
  text = std::regex_replace(text, std::regex("\n[0-9.]+ [0-9.]+ scale \n"), "\n");
  const std::string plain = scratch + "/plain.ps", ppm = scratch + "/plain.ppm";
  std::ofstream(plain) << text;
  w *= fine;
  h *= fine;
  const std::string cmd = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=ppmraw -r" + std::to_string(72 * fine) + " -g" +
                          std::to_string(w) + "x" + std::to_string(h) + " -sOutputFile='" + ppm + "' '" + plain +
                          "' >/dev/null 2>&1";
  Image m;
  if (std::system(cmd.c_str()) != 0) return m;
  std::ifstream in(ppm, std::ios::binary);
  // The header: magic, width, height, largest value, with comment lines between them.
  std::string magic;
  int fields[3] = {0, 0, 0};
  in >> magic;
  for (int& v : fields) {
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 16, '\n');
    in >> v;
  }
  in.get();
  if (magic != "P6" || fields[0] != w || fields[1] != h) return m;
  std::vector<unsigned char> rows(3 * static_cast<size_t>(w) * h);
  in.read(reinterpret_cast<char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
  m = Image{w, h, std::vector<uint8_t>(rows.size())};
  for (int y = 0; y < h; ++y)
    std::copy_n(rows.data() + 3 * static_cast<size_t>(h - 1 - y) * w, 3 * static_cast<size_t>(w),
                m.rgb.data() + 3 * static_cast<size_t>(y) * w);
  return m;
}

// The pixels of a picture that pass a test, rows bottom up; fine pixels per window pixel.
struct Mask {
  int w = 0, h = 0, fine = 1;
  std::vector<uint8_t> on;
  int64_t count() const { return std::count(on.begin(), on.end(), uint8_t{1}); }
};

// The black pixels of a rendered page: its edges, as the page writes the white drawing
// colour on white paper.
inline Mask blackpixels(const Image& m, int fine) {
  Mask b{m.w, m.h, fine, std::vector<uint8_t>(static_cast<size_t>(m.w) * m.h, 0)};
  for (size_t k = 0; k < b.on.size(); ++k) b.on[k] = m.rgb[3 * k] < 80 && m.rgb[3 * k + 1] < 80 && m.rgb[3 * k + 2] < 80;
  return b;
}

// True when the page, rendered at fine pixels per window pixel, has an edge pixel within r
// window pixels of window point (x, y).
inline bool inked(const Mask& m, double x, double y, double r) {
  x *= m.fine;
  y *= m.fine;
  r *= m.fine;
  for (int v = std::max(0, static_cast<int>(std::floor(y - r))); v <= std::min(m.h - 1, static_cast<int>(std::floor(y + r))); ++v)
    for (int u = std::max(0, static_cast<int>(std::floor(x - r))); u <= std::min(m.w - 1, static_cast<int>(std::floor(x + r))); ++u)
      if (m.on[static_cast<size_t>(v) * m.w + u]) return true;
  return false;
}

// The outer faces over cells of the window, for the faces that lie over a point: each face
// is listed in every cell its picture's box (3 pixels wider) reaches.
struct FaceGrid {
  static constexpr double kCell = 16;
  int nx = 0, ny = 0;
  std::vector<std::vector<int32_t>> cells;
  FaceGrid(const std::vector<OuterFace>& faces, const std::vector<P3>& w, int width, int height)
      : nx(static_cast<int>(width / kCell) + 1), ny(static_cast<int>(height / kCell) + 1),
        cells(static_cast<size_t>(nx) * ny) {
    for (size_t i = 0; i < faces.size(); ++i) {
      double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
      for (int32_t n : faces[i].nodes)
        for (int d = 0; d < 2; ++d) {
          lo[d] = std::min(lo[d], w[static_cast<size_t>(n - 1)][static_cast<size_t>(d)] - 3);
          hi[d] = std::max(hi[d], w[static_cast<size_t>(n - 1)][static_cast<size_t>(d)] + 3);
        }
      for (int y = cell(lo[1], ny); y <= cell(hi[1], ny); ++y)
        for (int x = cell(lo[0], nx); x <= cell(hi[0], nx); ++x)
          cells[static_cast<size_t>(y) * nx + x].push_back(static_cast<int32_t>(i));
    }
  }
  static int cell(double v, int n) { return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, n - 1); }
  const std::vector<int32_t>& at(double x, double y) const {
    return cells[static_cast<size_t>(cell(y, ny)) * nx + cell(x, nx)];
  }
};

// The sides of the outer faces that a picture draws at an edge angle (degrees, 0: every
// side): a free side, a side of more than two faces, and a side whose two faces meet at
// the angle or more (the angle between their normals, as 1000 x its sine up to a right
// angle and 2000 less that beyond, against 1000 x the sine of the edge angle). Each side as
// its two nodes, smaller first: 1 drawn, 2 too near the angle to tell (drawn or not).
inline std::map<std::pair<int32_t, int32_t>, int> sidelines(const Model& m, const std::vector<OuterFace>& faces,
                                                           int edgeangle) {
  // Each side with the faces that hold it and whether they run it from its smaller node.
  std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<size_t, bool>>> holders;
  for (size_t i = 0; i < faces.size(); ++i) {
    const std::vector<int32_t>& f = faces[i].nodes;
    for (size_t k = 0; k < f.size(); ++k) {
      const int32_t a = f[k], b = f[(k + 1) % f.size()];
      holders[{std::min(a, b), std::max(a, b)}].emplace_back(i, a < b);
    }
  }
  auto normal = [&](size_t i) {
    const std::vector<int32_t>& f = faces[i].nodes;
    const Node &a = m.nodes[static_cast<size_t>(f[0] - 1)], &b = m.nodes[static_cast<size_t>(f[1] - 1)],
               &c = m.nodes[static_cast<size_t>(f[2] - 1)];
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    std::array<double, 3> n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double l = std::hypot(n[0], n[1], n[2]);
    for (double& e : n) e /= l > 0 ? l : 1;
    return n;
  };
  const double threshold = 1000 * std::sin(edgeangle * M_PI / 180);
  std::map<std::pair<int32_t, int32_t>, int> lines;
  for (const auto& [side, by] : holders) {
    if (by.size() != 2 || edgeangle <= 0) {
      lines[side] = 1;
      continue;
    }
    const auto n1 = normal(by[0].first), n2 = normal(by[1].first);
    // Faces that run the side the same way are turned against each other.
    const double turn = by[0].second == by[1].second ? -1 : 1;
    const double c = std::clamp(turn * (n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2]), -1.0, 1.0);
    const double sine = std::sqrt(1 - c * c), code = c >= 0 ? 1000 * sine : 2000 - 1000 * sine;
    if (code >= threshold + 20) lines[side] = 1;
    else if (code > threshold - 20) lines[side] = 2;
  }
  return lines;
}

// What the page shows of the sides that the picture draws as lines (sidelines) and of the
// beams, sampled about every pixel (not within 3 % or 3 pixels of a side's ends): the
// samples the eye clearly sees and how many of them the page draws; the samples clearly
// hidden, more than 4 pixels from every sample not clearly hidden (6 from a beam's, drawn five
// pixels wide) and 8 from the corners of sides not wholly hidden, and how many of them the
// page draws.
struct Tally {
  int64_t seen = 0, seendrawn = 0, hidden = 0, hiddendrawn = 0;
  // The side (two node numbers) whose seen samples the page draws least, and its share.
  double worst = 1;
  std::string worstside;
};

inline Tally tally(const Model& m, const std::vector<P3>& w, const Mask& page, int edgeangle = 0) {
  const auto faces = outerfaces(m);
  const int width = page.w / page.fine, height = page.h / page.fine;
  const FaceGrid grid(faces, w, width, height);
  double dlo = 1e30, dhi = -1e30;
  for (const P3& p : w) {
    dlo = std::min(dlo, p[2]);
    dhi = std::max(dhi, p[2]);
  }
  const double tie = 1e-4 * (dhi - dlo);
  const auto lines = sidelines(m, faces, edgeangle);
  // The sides of the faces the picture shows as areas (not seen edge-on, thinner than 2
  // pixels), each once, with whether the page must draw them (not when they lie too near
  // the edge angle to tell).
  std::map<std::pair<int32_t, int32_t>, bool> sides;
  for (const auto& face : faces) {
    const std::vector<int32_t>& f = face.nodes;
    double twice = 0, longest = 0;
    for (size_t k = 0; k < f.size(); ++k) {
      const P3 &p = w[f[k] - 1], &q = w[f[(k + 1) % f.size()] - 1];
      twice += p[0] * q[1] - q[0] * p[1];
      longest = std::max(longest, std::hypot(q[0] - p[0], q[1] - p[1]));
    }
    if (std::fabs(twice) < 4 * longest) continue;
    for (size_t k = 0; k < f.size(); ++k) {
      const std::pair<int32_t, int32_t> side{std::min(f[k], f[(k + 1) % f.size()]), std::max(f[k], f[(k + 1) % f.size()])};
      if (const auto l = lines.find(side); l != lines.end()) sides[side] = l->second == 1;
    }
  }
  // Beams are lines of the picture as sides are, five pixels wide.
  std::map<std::pair<int32_t, int32_t>, bool> beams;
  for (const auto& [a, b] : beamsof(m)) sides[{std::min(a, b), std::max(a, b)}] = beams[{std::min(a, b), std::max(a, b)}] = true;
  Tally r;
  // Samples clearly hidden; samples not clearly hidden and corners of sides not wholly
  // hidden, with the distance a hidden sample keeps from each (over cells of the window).
  std::vector<std::array<double, 2>> buried;
  const int nx = width / 8 + 1, ny = height / 8 + 1;
  std::vector<std::vector<std::array<double, 3>>> shown(static_cast<size_t>(nx) * ny);
  auto show = [&](double x, double y, double reach) {
    shown[static_cast<size_t>(std::clamp(static_cast<int>(y / 8), 0, ny - 1)) * nx +
          static_cast<size_t>(std::clamp(static_cast<int>(x / 8), 0, nx - 1))]
        .push_back({x, y, reach});
  };
  for (const auto& [side, must] : sides) {
    const P3 &a = w[side.first - 1], &b = w[side.second - 1];
    const int steps = std::max(4, static_cast<int>(std::hypot(b[0] - a[0], b[1] - a[1])));
    int64_t seen = 0, drawn = 0;
    bool wholly = true;
    for (int i = 1; i < steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const double x = a[0] + t * (b[0] - a[0]), y = a[1] + t * (b[1] - a[1]), z = a[2] + t * (b[2] - a[2]);
      if (t < 0.03 || t > 0.97 || std::hypot(x - a[0], y - a[1]) < 3 || std::hypot(x - b[0], y - b[1]) < 3) continue;
      if (x < 3 || y < 3 || x > width - 3 || y > height - 3) continue;
      bool nearer = false, behind = false;
      for (int32_t i : grid.at(x, y)) {
        const Cover c = cover(w, faces[static_cast<size_t>(i)].nodes, x, y);
        if (c.inside < -2 || c.depth >= z - tie) continue;
        nearer = true;
        behind = behind || c.inside > 2;
      }
      if (behind && must) buried.push_back({x, y});
      if (!behind) show(x, y, beams.count(side) ? 6 : 4);
      wholly = wholly && behind;
      if (nearer || !must) continue;
      ++seen;
      drawn += inked(page, x, y, 2);
    }
    if (!wholly)
      for (const P3* end : {&a, &b}) show((*end)[0], (*end)[1], 8);
    r.seen += seen;
    r.seendrawn += drawn;
    if (seen >= 5 && static_cast<double>(drawn) / static_cast<double>(seen) < r.worst) {
      r.worst = static_cast<double>(drawn) / static_cast<double>(seen);
      r.worstside = std::to_string(side.first) + "-" + std::to_string(side.second);
    }
  }
  for (const auto& s : buried) {
    bool near = false;
    const int cx = static_cast<int>(s[0] / 8), cy = static_cast<int>(s[1] / 8);
    for (int v = std::max(0, cy - 1); v <= std::min(ny - 1, cy + 1) && !near; ++v)
      for (int u = std::max(0, cx - 1); u <= std::min(nx - 1, cx + 1) && !near; ++u)
        for (const auto& o : shown[static_cast<size_t>(v) * nx + u]) near = near || std::hypot(o[0] - s[0], o[1] - s[1]) <= o[2];
    if (near) continue;
    ++r.hidden;
    r.hiddendrawn += inked(page, s[0], s[1], 1);
  }
  return r;
}

}  // namespace pagescenes
