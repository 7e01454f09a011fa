#include "cpprout/post/surfacevalues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/state.h"

bool solidfacemode(const StructureContainer& s) {
  return s.skinvalid == 1 && auxstruct.elemcount > 0 && auxstruct.hasrows();
}

bool surfaceelement(const StructureContainer& s, int32_t e, SurfaceItem& item) {
  item = SurfaceItem();
  if (e < 1 || e > s.elemcount || !s.hasrows()) return false;
  item.row = s.row(e);
  item.rowwidth = s.rowwidth;
  item.element = e;
  if (static_cast<int32_t>(s.elemfirstface.size()) > e &&
      static_cast<int32_t>(s.elemfacecount.size()) > e) {
    item.first = s.elemfirstface[e];
    item.count = s.elemfacecount[e];
  }
  return true;
}

bool surfaceface(const StructureContainer& s, int32_t f, SurfaceItem& item) {
  item = SurfaceItem();
  const StructureContainer& a = auxstruct;
  if (f < 1 || f > a.elemcount || !a.hasrows()) return false;
  item.row = a.row(f);
  item.rowwidth = a.rowwidth;
  if (static_cast<int32_t>(a.skinsource.size()) > f) item.element = a.skinsource[f];
  if (static_cast<int32_t>(a.approxfirst.size()) > f && static_cast<int32_t>(a.approxcount.size()) > f) {
    item.first = a.approxfirst[f];
    item.count = a.approxcount[f];
  }
  (void)s;
  return item.element >= 1;
}

namespace {

// Point p (0..3) of patch q of the item; 0 when the container lacks it.
int32_t patchpoint(const StructureContainer& s, const SurfaceItem& item, int32_t q, int32_t p) {
  const int64_t at = 4 * (static_cast<int64_t>(item.first) + q) + p;
  if (item.first < 0 || at < 0 || static_cast<size_t>(at) >= s.facepointnums.size()) return 0;
  return s.facepointnums[static_cast<size_t>(at)];
}

void setparams(FaceGrid& grid, int32_t size) {
  grid.size = size;
  for (int32_t k = 0; k < size; ++k) grid.params[k] = static_cast<float>(k) / (size - 1);
}

void copypatches(FaceGrid& grid, const StructureContainer& s, const SurfaceItem& item) {
  grid.patchcount = std::min(item.count, 32);
  for (int32_t q = 0; q < grid.patchcount; ++q)
    for (int32_t p = 0; p < 4; ++p) grid.patches[q][p] = patchpoint(s, item, q, p);
}

}  // namespace

int32_t quadgridofpatches(FaceGrid& grid, const StructureContainer& s, const SurfaceItem& item) {
  grid = FaceGrid();
  if (item.count != 1 && item.count != 16) return 0;
  copypatches(grid, s, item);
  if (item.count == 1) {
    setparams(grid, 2);
    grid.pointcount = 4;
    grid.points[1] = grid.patches[0][0];
    grid.points[2] = grid.patches[0][1];
    grid.points[3] = grid.patches[0][3];
    grid.points[4] = grid.patches[0][2];
    return 1;
  }
  setparams(grid, 5);
  grid.pointcount = 25;
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t* patch = grid.patches[4 * j + k];
      grid.points[j * 5 + k + 1] = patch[0];
      if (k == 3) grid.points[j * 5 + 5] = patch[1];
      if (j == 3) grid.points[20 + k + 1] = patch[3];
      if (j == 3 && k == 3) grid.points[25] = patch[2];
    }
  return 1;
}

int32_t trianglegridofpatches(FaceGrid& grid, const StructureContainer& s,
                              const SurfaceItem& item) {
  grid = FaceGrid();
  if (item.count != 1 && item.count != 16) return 0;
  copypatches(grid, s, item);
  if (item.count == 1) {
    setparams(grid, 2);
    grid.pointcount = 3;
    for (int32_t p = 0; p < 3; ++p) grid.points[p + 1] = grid.patches[0][p];
    return 1;
  }
  setparams(grid, 5);
  grid.pointcount = 15;
  constexpr int32_t rowstart[5] = {1, 6, 10, 13, 15};
  constexpr int32_t firstpatch[4] = {0, 7, 12, 15};
  for (int32_t q = 0; q < 4; ++q)
    for (int32_t b = 0; b <= 3 - q; ++b) {
      const int32_t* patch = grid.patches[firstpatch[q] + 2 * b];
      grid.points[rowstart[q] + b] = patch[0];
      if (b == 3 - q) grid.points[rowstart[q] + b + 1] = patch[1];
      if (q == 3) grid.points[15] = patch[2];
    }
  return 1;
}

int32_t quadpatchgrid(FaceGrid& grid, const StructureContainer& s, int32_t index) {
  SurfaceItem item;
  const bool ok = solidfacemode(s) ? surfaceface(s, index, item) : surfaceelement(s, index, item);
  if (!ok) {
    grid = FaceGrid();
    return 0;
  }
  return quadgridofpatches(grid, s, item);
}

int32_t trianglepatchgrid(FaceGrid& grid, const StructureContainer& s, int32_t index) {
  SurfaceItem item;
  const bool ok = solidfacemode(s) ? surfaceface(s, index, item) : surfaceelement(s, index, item);
  if (!ok) {
    grid = FaceGrid();
    return 0;
  }
  return trianglegridofpatches(grid, s, item);
}

namespace {

// Lagrange polynomials through 0, 1/2, 1 and through 0, 1/3, 2/3, 1.
double quad1d(int32_t i, double t) {
  switch (i) {
    case 0: return (1 - t) * (1 - 2 * t);
    case 1: return 4 * t * (1 - t);
    default: return t * (2 * t - 1);
  }
}
double cubic1d(int32_t i, double t) {
  switch (i) {
    case 0: return -4.5 * (t - 1.0 / 3) * (t - 2.0 / 3) * (t - 1);
    case 1: return 13.5 * t * (t - 2.0 / 3) * (t - 1);
    case 2: return -13.5 * t * (t - 1.0 / 3) * (t - 1);
    default: return 4.5 * t * (t - 1.0 / 3) * (t - 2.0 / 3);
  }
}

// Grid position index (0..2 or 0..3) of the nodes of the Lagrange quadrilaterals.
constexpr int32_t kQuad9At[9][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0},
                                    {2, 1}, {1, 2}, {0, 1}, {1, 1}};
constexpr int32_t kQuad16At[16][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 0}, {2, 0},
                                      {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1},
                                      {1, 1}, {2, 1}, {1, 2}, {2, 2}};

// Node values of an item in node order: given, or the node field at its node slots.
void nodevalues(const SurfaceItem& item, const float* given, int32_t count, double* out) {
  for (int32_t k = 0; k < count; ++k) {
    if (given) {
      out[k] = given[k];
      continue;
    }
    const int32_t w = 4 + k;
    const int32_t node = w < item.rowwidth ? std::abs(item.row[w]) : 0;
    out[k] = node >= 1 && static_cast<size_t>(node) < nodefield.size() ? nodefield[static_cast<size_t>(node)] : 0.0;
  }
}

double value8(const double* f, double u, double v) {
  const double e0 = f[0] * quad1d(0, u) + f[4] * quad1d(1, u) + f[1] * quad1d(2, u);
  const double e1 = f[3] * quad1d(0, u) + f[6] * quad1d(1, u) + f[2] * quad1d(2, u);
  const double g0 = f[0] * quad1d(0, v) + f[7] * quad1d(1, v) + f[3] * quad1d(2, v);
  const double g1 = f[1] * quad1d(0, v) + f[5] * quad1d(1, v) + f[2] * quad1d(2, v);
  const double bilinear = f[0] * (1 - u) * (1 - v) + f[1] * u * (1 - v) + f[2] * u * v +
                          f[3] * (1 - u) * v;
  return e0 * (1 - v) + e1 * v + g0 * (1 - u) + g1 * u - bilinear;
}

double value9(const double* f, double u, double v) {
  double sum = 0;
  for (int32_t k = 0; k < 9; ++k) sum += f[k] * quad1d(kQuad9At[k][0], u) * quad1d(kQuad9At[k][1], v);
  return sum;
}

double value16(const double* f, double u, double v) {
  double sum = 0;
  for (int32_t k = 0; k < 16; ++k)
    sum += f[k] * cubic1d(kQuad16At[k][0], u) * cubic1d(kQuad16At[k][1], v);
  return sum;
}

// Cubic serendipity: an edge node is the cubic along its edge times the linear function
// across; a corner takes the bilinear function minus a third of twice its nearer and once
// its farther edge node on each of its two edges.
double value12(const double* f, double u, double v) {
  double edge[12] = {};
  for (int32_t k = 4; k < 12; ++k) {
    const int32_t i = kQuad16At[k][0], j = kQuad16At[k][1];
    if (j == 0) edge[k] = cubic1d(i, u) * (1 - v);
    else if (j == 3) edge[k] = cubic1d(i, u) * v;
    else if (i == 0) edge[k] = cubic1d(j, v) * (1 - u);
    else edge[k] = cubic1d(j, v) * u;
  }
  const double bilinear[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
  // Per corner: its nearer and farther node on each of its edges (0-based node numbers).
  constexpr int32_t near[4][2] = {{4, 11}, {5, 6}, {7, 8}, {9, 10}};
  constexpr int32_t far[4][2] = {{5, 10}, {4, 7}, {6, 9}, {8, 11}};
  double sum = 0;
  for (int32_t c = 0; c < 4; ++c) {
    const double n = bilinear[c] - (2 * (edge[near[c][0]] + edge[near[c][1]]) +
                                    edge[far[c][0]] + edge[far[c][1]]) / 3;
    sum += f[c] * n;
  }
  for (int32_t k = 4; k < 12; ++k) sum += f[k] * edge[k];
  return sum;
}

double value6(const double* f, double x, double y) {
  const double r = 1 - x - y;
  return f[0] * r * (1 - 2 * x - 2 * y) + f[1] * x * (2 * x - 1) + f[2] * y * (2 * y - 1) +
         f[3] * 4 * x * r + f[4] * 4 * x * y + f[5] * 4 * y * r;
}

template <typename F>
int32_t fillquad(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                 const float* given, int32_t nodes, F value) {
  if (!quadgridofpatches(grid, s, item)) return 0;
  double f[16];
  nodevalues(item, given, nodes, f);
  for (int32_t j = 0; j < grid.size; ++j)
    for (int32_t k = 0; k < grid.size; ++k)
      grid.values[j * grid.size + k + 1] = static_cast<float>(value(f, grid.params[k], grid.params[j]));
  return 1;
}

template <typename F>
int32_t filltriangle(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                     const double* f, F value) {
  if (!trianglegridofpatches(grid, s, item)) return 0;
  int32_t p = 0;
  for (int32_t j = 0; j < grid.size; ++j)
    for (int32_t k = 0; k < grid.size - j; ++k)
      grid.values[++p] = static_cast<float>(value(f, grid.params[k], grid.params[j]));
  return 1;
}

}  // namespace

int32_t gridquad8(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                  const float* given) {
  return fillquad(s, grid, item, given, 8, value8);
}
int32_t gridquad9(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                  const float* given) {
  return fillquad(s, grid, item, given, 9, value9);
}
int32_t gridquad16(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                   const float* given) {
  return fillquad(s, grid, item, given, 16, value16);
}
int32_t gridquad12(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                   const float* given) {
  return fillquad(s, grid, item, given, 12, value12);
}

int32_t gridtri6(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                 const float* given) {
  double f[6];
  nodevalues(item, given, 6, f);
  return filltriangle(s, grid, item, f, value6);
}

int32_t gridtri10(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                  const float* given, FitMatrix& cubic) {
  if (!cubic.ready()) {
    static constexpr ParamPoint at[10] = {{0, 0},           {1, 0},         {0, 1},
                                          {1.0 / 3, 0},     {2.0 / 3, 0},   {2.0 / 3, 1.0 / 3},
                                          {1.0 / 3, 2.0 / 3}, {0, 2.0 / 3}, {0, 1.0 / 3},
                                          {1.0 / 3, 1.0 / 3}};
    int32_t pairs[26];
    triangleexponents(4, pairs);  // its first ten terms are the complete cubic
    if (fitpolynomial2d(cubic, 10, pairs, at) != 0) return 0;
  }
  const bool nine = item.row[1] == 33;
  double f[10];
  nodevalues(item, given, nine ? 9 : 10, f);
  if (nine)
    f[9] = (f[0] + f[1] + f[2] + 2 * f[3] + 2 * f[4] + f[5] + f[6] + 2 * f[7] + 2 * f[8]) / 13;
  float values[10];
  for (int32_t k = 0; k < 10; ++k) values[k] = static_cast<float>(f[k]);
  double c[10];
  fitcoefficients(cubic, values, c);
  return filltriangle(s, grid, item, c, [&](const double* coef, double x, double y) {
    return evalpolynomial(cubic, coef, x, y);
  });
}

int32_t gridbytype(const StructureContainer& s, FaceGrid& grid, const SurfaceItem& item,
                   const float* given, FitMatrix& cubic) {
  grid = FaceGrid();
  if (!item.row) return 0;
  switch (item.row[1]) {
    case 42: return gridquad8(s, grid, item, given);
    case 43: return gridquad12(s, grid, item, given);
    case 46: return gridquad9(s, grid, item, given);
    case 47: return gridquad16(s, grid, item, given);
    case 32: return gridtri6(s, grid, item, given);
    case 33:
    case 37: return gridtri10(s, grid, item, given, cubic);
    default: return 0;
  }
}

void surfacepointvalues() {
  const StructureContainer& s = festruct;
  const int32_t nodes = s.nodecount;
  const int32_t length = std::min(nodefieldlength, static_cast<int32_t>(nodefield.size()) - 1);
  if (length <= nodes) return;
  std::fill(nodefield.begin() + nodes + 1, nodefield.begin() + length + 1, 0.0f);
  std::vector<int32_t> count(static_cast<size_t>(length) + 1, 0);
  const bool faces = solidfacemode(s);
  const int32_t items = faces ? auxstruct.elemcount : s.elemcount;
  const bool selection = static_cast<int32_t>(scalarselection.size()) > s.elemcount;
  FitMatrix cubic;
  FaceGrid grid;
  for (int32_t i = 1; i <= items; ++i) {
    SurfaceItem item;
    if (!(faces ? surfaceface(s, i, item) : surfaceelement(s, i, item))) continue;
    if (item.element < 1 || item.element > s.elemcount) continue;
    if (selection && scalarselection[item.element] <= 0) continue;
    if (item.count <= 1) continue;
    if (!gridbytype(s, grid, item, nullptr, cubic)) continue;
    for (int32_t p = 1; p <= grid.pointcount; ++p) {
      const int32_t q = grid.points[p];
      if (q <= nodes || q > length) continue;
      nodefield[q] += grid.values[p];
      ++count[q];
    }
  }
  for (int32_t q = nodes + 1; q <= length; ++q)
    if (count[q] > 1) nodefield[q] /= static_cast<float>(count[q]);
}

int32_t elementpointvalues(ElementPointValues& values, std::vector<float>& out) {
  const int32_t element = values.element, kind = values.kind, n = values.n, p = values.p;
  const std::vector<float>& factors = values.factors;
  FitMatrix &quadfit = values.quadfit, &trianglefit = values.trianglefit;
  FitMatrix& cubicfit = values.cubicfit;
  const StructureContainer& s = festruct;
  const int32_t points = std::max(s.facepoints, s.nodecount);
  out.assign(static_cast<size_t>(points) + 1, 0.0f);
  SurfaceItem item;
  if (!surfaceelement(s, element, item) || n < 1) return 1;
  std::vector<float> v(static_cast<size_t>(n), 0.0f);
  const int32_t sets = std::min(poststore.setcount(), static_cast<int32_t>(factors.size()));
  for (int32_t k = 0; k < sets; ++k) {
    const float f = factors[static_cast<size_t>(k)];
    if (f == 0) continue;
    const ResultSet& set = poststore.sets[static_cast<size_t>(k)];
    for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] += f * set.value(element, i);
  }
  auto put = [&](int32_t q, float value) {
    if (q >= 1 && q <= points) out[static_cast<size_t>(q)] = value;
  };
  const int32_t type = item.row[1];
  FaceGrid grid;
  if (kind == 3) {
    if (type == 40 || type == 30) {
      const int32_t corners = type == 40 ? 4 : 3;
      for (int32_t k = 0; k < corners && k < n && 4 + k < s.rowwidth; ++k)
        put(std::abs(item.row[4 + k]), v[static_cast<size_t>(k)]);
      return 0;
    }
    // The grid routines read as many values as the type has nodes.
    if (n < elemtypenodes(type)) return 1;
    if (!gridbytype(s, grid, item, v.data(), cubicfit)) return 1;
    for (int32_t q = 1; q <= grid.pointcount; ++q) put(grid.points[q], grid.values[q]);
    return 0;
  }
  const int32_t family = type / 10;
  FitMatrix* fit = nullptr;
  if (family == 4) {
    if (!quadfit.ready()) quadfitmatrix(p, quadfit);
    fit = &quadfit;
  } else if (family == 3) {
    if (!trianglefit.ready()) trianglefitmatrix(p, trianglefit);
    fit = &trianglefit;
  } else {
    return 0;
  }
  if (!fit->ready() || n < fit->points) return 1;
  if (family == 4) evalquadnodes(grid, s, element, v.data(), *fit);
  else evaltrianglenodes(grid, s, element, v.data(), *fit);
  for (int32_t q = 1; q <= grid.pointcount; ++q)
    if (grid.points[q] <= s.nodecount) put(grid.points[q], grid.values[q]);
  const int32_t done = family == 4 ? evalquadfacegrid(grid, s, element, v.data(), *fit)
                                   : evaltrianglefacegrid(grid, s, element, v.data(), *fit);
  if (done)
    for (int32_t q = 1; q <= grid.pointcount; ++q)
      if (grid.points[q] > s.nodecount) put(grid.points[q], grid.values[q]);
  return 0;
}
