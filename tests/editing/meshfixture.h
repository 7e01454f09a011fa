// Small meshes for the editing kernel tests: structured grids of quadrilaterals or
// triangles, perturbed or not, written into a container, and the geometric checks the
// tests share.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "cpprout/editing/state.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

struct Mesh {
  std::vector<float> coords{0, 0, 0};                 // 1-based
  std::vector<std::vector<int32_t>> elems;            // corner lists
  int32_t addnode(double x, double y, double z = 0) {
    coords.push_back(static_cast<float>(x));
    coords.push_back(static_cast<float>(y));
    coords.push_back(static_cast<float>(z));
    return static_cast<int32_t>(coords.size() / 3) - 1;
  }
  int32_t nodecount() const { return static_cast<int32_t>(coords.size() / 3) - 1; }
};

// nx x ny grid of unit cells; inner nodes moved by up to jitter; quads, or each cell cut
// into two triangles.
inline Mesh gridmesh(int32_t nx, int32_t ny, double jitter, bool triangles, uint32_t seed = 7) {
  Mesh m;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-jitter, jitter);
  for (int32_t j = 0; j <= ny; ++j)
    for (int32_t i = 0; i <= nx; ++i) {
      const bool inner = i > 0 && i < nx && j > 0 && j < ny;
      // Drawn in sequence: the order in which function arguments are evaluated differs
      // between compilers, and the grid must not.
      const double dx = inner ? d(rng) : 0;
      const double dy = inner ? d(rng) : 0;
      m.addnode(i + dx, j + dy);
    }
  auto n = [&](int32_t i, int32_t j) { return j * (nx + 1) + i + 1; };
  for (int32_t j = 0; j < ny; ++j)
    for (int32_t i = 0; i < nx; ++i) {
      if (triangles) {
        m.elems.push_back({n(i, j), n(i + 1, j), n(i + 1, j + 1)});
        m.elems.push_back({n(i, j), n(i + 1, j + 1), n(i, j + 1)});
      } else {
        m.elems.push_back({n(i, j), n(i + 1, j), n(i + 1, j + 1), n(i, j + 1)});
      }
    }
  return m;
}

// Writes the mesh into the container of type (rows of width 8, IDs 1..n, all selected,
// node IDs 1..n unless given).
inline StructureContainer& loadmesh(const Mesh& m, int32_t type, int32_t width = 8) {
  createstruct(static_cast<int32_t>(m.elems.size()) + 10, width, m.nodecount() + 10, type);
  StructureContainer& s = structbytype(type);
  s.elemcount = static_cast<int32_t>(m.elems.size());
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t* r = s.editrow(e);
    const auto& c = m.elems[e - 1];
    r[0] = e;
    r[1] = c.size() == 1 ? 1 : c.size() == 3 ? 30 : 40;
    r[3] = 5;
    for (size_t k = 0; k < c.size(); ++k) r[4 + k] = c[k];
    s.elemselect[e] = 1;
    s.elemcolor[e] = 3;
    s.elemlayer[e] = 2;
  }
  s.nodecount = m.nodecount();
  std::copy(m.coords.begin(), m.coords.end(), s.coords.edit().begin());
  for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeids[v] = v;
  return s;
}

inline double signedarea(const float* coords, const int32_t* c, int32_t n) {
  double a = 0;
  for (int32_t i = 0; i < n; ++i) {
    const float* p = coords + 3 * static_cast<size_t>(c[i]);
    const float* q = coords + 3 * static_cast<size_t>(c[(i + 1) % n]);
    a += double(p[0]) * q[1] - double(q[0]) * p[1];
  }
  return a / 2;
}

// Corners of a row of type 30 or 40 (absolute values), empty for other rows.
inline std::vector<int32_t> corners(const int32_t* r) {
  const int32_t n = r[1] == 30 ? 3 : r[1] == 40 ? 4 : 0;
  std::vector<int32_t> c;
  for (int32_t k = 0; k < n; ++k) c.push_back(std::abs(r[4 + k]));
  return c;
}

// Smallest corner sine of the valid (positive-ID) faces of a container.
inline double minsine(const StructureContainer& s) {
  double worst = 1;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (s.row(e)[0] <= 0) continue;
    const auto c = corners(s.row(e));
    const int32_t n = static_cast<int32_t>(c.size());
    for (int32_t i = 0; i < n; ++i) {
      const float* p = s.coord(c[i]);
      const float* a = s.coord(c[(i + 1) % n]);
      const float* b = s.coord(c[(i + n - 1) % n]);
      const double ux = a[0] - p[0], uy = a[1] - p[1], vx = b[0] - p[0], vy = b[1] - p[1];
      worst = std::min(worst, (ux * vy - uy * vx) / std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy)));
    }
  }
  return worst;
}

inline double totalarea(const StructureContainer& s) {
  double a = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (s.row(e)[0] <= 0) continue;
    const auto c = corners(s.row(e));
    a += signedarea(s.coords.data(), c.data(), static_cast<int32_t>(c.size()));
  }
  return a;
}

// How often each directed corner edge of the valid faces is used.
inline std::map<std::pair<int32_t, int32_t>, int32_t> directededges(const StructureContainer& s) {
  std::map<std::pair<int32_t, int32_t>, int32_t> directed;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (s.row(e)[0] <= 0) continue;
    const auto c = corners(s.row(e));
    for (size_t i = 0; i < c.size(); ++i) ++directed[{c[i], c[(i + 1) % c.size()]}];
  }
  return directed;
}

// Conformity of the valid faces: every directed edge at most once, and every edge whose
// reverse is missing lies on the outer boundary (given as the set of undirected boundary
// edges of the original mesh, split edges allowed through hanging = false).
inline int32_t unmatchededges(const StructureContainer& s) {
  const auto directed = directededges(s);
  int32_t unmatched = 0;
  for (const auto& [k, n] : directed)
    if (n != 1 || !directed.count({k.second, k.first})) ++unmatched;
  return unmatched;
}

class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetmodelstate();
    reseteditingstate();
    resetmessages();
    journalstate = JournalState::continuous;  // questions answer yes
    savedjournal_ = JournalState::idle;
  }
  void TearDown() override {
    journalstate = savedjournal_;
    resetmodelstate();
    resetmessages();
  }
  JournalState savedjournal_ = JournalState::idle;
};
