/*
 * Fits a polynomial to an element's integration-point values and evaluates it at the element's
 * nodes or surface grid points. A point set and its exponent pairs go into fitpolynomial2d, which
 * inverts their matrix into a FitMatrix. The four grid functions then turn values into
 * coefficients with fitcoefficients and call evalpolynomial for each point. The fit has to be made
 * first: without it they return an emptied grid.
 */
#include "cpprout/post/interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/graphics/surface.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/surfacevalues.h"

int32_t gausspoints(int32_t n, ParamPoint* points, double* weights) {
  n = std::clamp(n, 2, 6);
  double x[8], w[8];
  // The double pointers select the overload for a single direction, not this function again.
  gausspoints(n, x, w);  // ascending abscissae on -1..1
  for (int32_t l = 0; l < n; ++l)
    for (int32_t k = 0; k < n; ++k) {
      // Moves the abscissae from -1..1 to 0..1: for n = 2, -0.577 becomes 0.211 and 0.577 becomes
      // 0.789. The weights are not rescaled.
      points[k + n * l] = {0.5 + 0.5 * x[k], 0.5 + 0.5 * x[l]};
      weights[k + n * l] = w[k] * w[l];
    }
  return n * n;
}

int32_t trianglepoints(int32_t rule, ParamPoint* points, double* weights) {
  // Room for the 13 coordinate pairs of the largest rule.
  double c[26];
  const int32_t n = trianglepoints(rule, c, weights);
  for (int32_t k = 0; k < n; ++k) points[k] = {c[2 * k], c[2 * k + 1]};
  return n;
}

int32_t quadexponents(int32_t n, int32_t* pairs) {
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) {
      // For n = 3, term 5 is (2, 1), since 5 = 2 + 3 * 1.
      pairs[2 * (i + n * j)] = i;
      pairs[2 * (i + n * j) + 1] = j;
    }
  return n * n;
}

int32_t triangleexponents(int32_t rule, int32_t* pairs) {
  static constexpr int32_t list[13][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}, {3, 0},
                                          {2, 1}, {1, 2}, {0, 3}, {3, 1}, {2, 2}, {1, 3}};
  // Leaves out x^3 and y^3 (entries 6 and 9), which puts x^2 y and x y^2 at terms 6 and 7, where
  // the extra row of fitpolynomial2d expects them.
  static constexpr int32_t rule3[8] = {0, 1, 2, 3, 4, 5, 7, 8};
  int32_t n = 0;
  switch (rule) {
    case 2:
      for (n = 0; n < 3; ++n) std::copy(list[n], list[n] + 2, pairs + 2 * n);
      return 3;
    case 3:
      for (n = 0; n < 8; ++n) std::copy(list[rule3[n]], list[rule3[n]] + 2, pairs + 2 * n);
      return 8;
    case 4:
      for (n = 0; n < 13; ++n) std::copy(list[n], list[n] + 2, pairs + 2 * n);
      return 13;
    default:
      return 0;
  }
}

// Works in place in out, one exchange of a row with a column per step. in is read again for the
// check at the end, so the two must not overlap.
int32_t invertmatrix(int32_t n, const double* in, double* out, double& check, double& condition) {
  check = 0;
  condition = 0;
  if (n < 1 || !in || !out) return 1;
  const size_t N = static_cast<size_t>(n);
  std::copy(in, in + N * N, out);
  auto a = [&](size_t r, size_t c) -> double& { return out[r * N + c]; };
  // The partner of each row and column already used as pivot; -1 marks those still free.
  std::vector<int32_t> pivotcol(N, -1), pivotrow(N, -1);
  for (size_t step = 0; step < N; ++step) {
    double best = -1;
    size_t pr = 0, pc = 0;
    for (size_t r = 0; r < N; ++r) {
      if (pivotcol[r] >= 0) continue;
      for (size_t c = 0; c < N; ++c) {
        if (pivotrow[c] >= 0) continue;
        if (std::fabs(a(r, c)) > best) {
          best = std::fabs(a(r, c));
          pr = r;
          pc = c;
        }
      }
    }
    // The limit is absolute, so a matrix of very small entries counts as singular even if it is
    // well conditioned.
    if (best < 1e-8) return 3;
    pivotcol[pr] = static_cast<int32_t>(pc);
    pivotrow[pc] = static_cast<int32_t>(pr);
    const double c = 1.0 / a(pr, pc);
    for (size_t l = 0; l < N; ++l) {
      if (l == pr) continue;
      const double d = c * a(l, pc);
      // The other rows need the pivot row as it was, so it is scaled only after this loop. The
      // pivot column gets its proper value d afterwards, because the loop overwrites it as well.
      for (size_t k = 0; k < N; ++k) a(l, k) -= d * a(pr, k);
      a(l, pc) = d;
    }
    for (size_t k = 0; k < N; ++k) a(pr, k) *= -c;
    a(pr, pc) = c;
  }
  // Each step exchanged a row variable for a column variable: row r now stands for the
  // unknown of column pivotcol[r], column c for the right-hand side of row pivotrow[c].
  std::vector<double> work(N * N);
  // Undoes the pivot order. For rows (0, 2) and (4, 0), pivots 4 and then 2 leave 0.5 at (0, 1)
  // and 0.25 at (1, 0); these move to (1, 0) and (0, 1), giving the inverse (0, 0.25), (0.5, 0).
  for (size_t r = 0; r < N; ++r)
    for (size_t c = 0; c < N; ++c)
      work[static_cast<size_t>(pivotcol[r]) * N + static_cast<size_t>(pivotrow[c])] = a(r, c);
  std::copy(work.begin(), work.end(), out);
  double sum = 0, rowin = 0, rowout = 0;
  for (size_t r = 0; r < N; ++r) {
    double si = 0, so = 0;
    for (size_t c = 0; c < N; ++c) {
      double p = 0;
      for (size_t k = 0; k < N; ++k) p += in[r * N + k] * out[k * N + c];
      sum += std::fabs(p);
      si += std::fabs(in[r * N + c]);
      so += std::fabs(out[r * N + c]);
    }
    rowin = std::max(rowin, si);
    rowout = std::max(rowout, so);
  }
  // An exact identity sums to n and gives 0.
  check = sum - n;
  condition = rowin * rowout;
  return 0;
}

int32_t fitpolynomial2d(FitMatrix& fit, int32_t pointcount, const int32_t* exponents,
                        const ParamPoint* points) {
  fit = FitMatrix();
  const int32_t P = pointcount;
  // Seven points mark triangle rule 3, whose exponent list must hold eight pairs.
  const int32_t N = P == 7 ? 8 : P;
  // 36 terms are what the exponents of FitMatrix and the coefficient arrays of the grid functions
  // can hold.
  if (P < 1 || N > 36) return 1;
  const size_t n = static_cast<size_t>(N);
  std::vector<double> v(n * n, 0.0), inv(n * n, 0.0);
  for (int32_t s = 0; s < P; ++s)
    for (int32_t t = 0; t < N; ++t)
      v[s * n + t] = std::pow(points[s].u, exponents[2 * t]) * std::pow(points[s].v, exponents[2 * t + 1]);
  if (P == 7) {
    // The eighth condition: x^2 y and x y^2 get equal coefficients.
    v[7 * n + 6] = 1;
    v[7 * n + 7] = -1;
  }
  double check = 0, condition = 0;
  const int32_t status = invertmatrix(N, v.data(), inv.data(), check, condition);
  if (status != 0) return status;
  fit.terms = N;
  fit.points = P;
  std::copy(exponents, exponents + 2 * N, fit.exponents);
  fit.m.assign(n * n, 0.0);
  // Transposed, so that the factors of one point value for all terms lie side by side, as
  // fitcoefficients walks through them.
  for (size_t s = 0; s < n; ++s)
    for (size_t t = 0; t < n; ++t) fit.m[s * n + t] = inv[t * n + s];
  return 0;
}

int32_t quadfitmatrix(int32_t n, FitMatrix& fit) {
  fit = FitMatrix();
  // gausspoints would clamp n but quadexponents would not: n = 7 would write 49 pairs into room
  // for 36.
  if (n < 2 || n > 6) return 1;
  ParamPoint pts[36];
  double w[36];
  int32_t pairs[72];
  const int32_t count = gausspoints(n, pts, w);
  quadexponents(n, pairs);
  return fitpolynomial2d(fit, count, pairs, pts);
}

int32_t trianglefitmatrix(int32_t rule, FitMatrix& fit) {
  fit = FitMatrix();
  ParamPoint pts[13];
  double w[13];
  int32_t pairs[26];
  const int32_t count = trianglepoints(rule, pts, w);
  if (count == 0 || triangleexponents(rule, pairs) == 0) return 1;
  return fitpolynomial2d(fit, count, pairs, pts);
}

// values must hold fit.points entries and coefficients must have room for fit.terms.
void fitcoefficients(const FitMatrix& fit, const float* values, double* coefficients) {
  const size_t n = static_cast<size_t>(fit.terms);
  for (size_t t = 0; t < n; ++t) coefficients[t] = 0;
  for (int32_t s = 0; s < fit.points; ++s) {
    const double f = values[s];
    const double* row = fit.m.data() + static_cast<size_t>(s) * n;
    for (size_t t = 0; t < n; ++t) coefficients[t] += row[t] * f;
  }
}

double evalpolynomial(const FitMatrix& fit, const double* coefficients, double u, double v) {
  double sum = 0;
  for (int32_t t = 0; t < fit.terms; ++t) {
    const int32_t a = fit.exponents[2 * t], b = fit.exponents[2 * t + 1];
    double term = coefficients[t];
    for (int32_t k = 0; k < a; ++k) term *= u;
    for (int32_t k = 0; k < b; ++k) term *= v;
    sum += term;
  }
  return sum;
}

namespace {

// Node slot at each grid point (u fastest) of the quadrilateral types, 0 for none.
struct QuadNodes {
  int32_t type, size;
  int32_t slots[16];
};
// Type 42 reads as rows of rising v: nodes 1, 5, 2, then 8, none, 6, then 4, 7, 3. The 0 marks its
// centre, which has no node.
constexpr QuadNodes kQuadNodes[] = {
    {40, 2, {1, 2, 4, 3}},
    {42, 3, {1, 5, 2, 8, 0, 6, 4, 7, 3}},
    {46, 3, {1, 5, 2, 8, 9, 6, 4, 7, 3}},
    {43, 4, {1, 5, 6, 2, 12, 0, 0, 7, 11, 0, 0, 8, 4, 10, 9, 3}},
    {47, 4, {1, 5, 6, 2, 12, 13, 14, 7, 11, 15, 16, 8, 4, 10, 9, 3}},
};

// Local positions of the triangle nodes: quadratic (6 nodes) and cubic (10 nodes).
constexpr double kTriangle6[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
constexpr double kTriangle10[10][2] = {{0, 0},           {1, 0},           {0, 1},
                                       {1.0 / 3, 0},     {2.0 / 3, 0},     {2.0 / 3, 1.0 / 3},
                                       {1.0 / 3, 2.0 / 3}, {0, 2.0 / 3},   {0, 1.0 / 3},
                                       {1.0 / 3, 1.0 / 3}};

// Slot 1 is entry 4 of the element row. Slot 0 and slots past the row width give 0, and the sign
// of an entry is dropped.
int32_t slotnode(const StructureContainer& s, int32_t element, int32_t slot) {
  if (slot <= 0 || 3 + slot >= s.rowwidth) return 0;
  return std::abs(s.row(element)[3 + slot]);
}

// The limit of 36 terms protects the coefficient arrays of the callers.
bool fitusable(const FitMatrix& fit, const float* values) {
  return fit.ready() && values && fit.terms <= 36;
}

}  // namespace

void evalquadnodes(FaceGrid& grid, const StructureContainer& s, int32_t element,
                   const float* values, const FitMatrix& fit) {
  grid = FaceGrid();
  if (!fitusable(fit, values) || element < 1 || element > s.elemcount) return;
  const int32_t type = s.row(element)[1];
  const QuadNodes* q = nullptr;
  for (const QuadNodes& t : kQuadNodes)
    if (t.type == type) q = &t;
  if (!q) return;
  double c[36];
  fitcoefficients(fit, values, c);
  grid.size = q->size;
  for (int32_t k = 0; k < q->size; ++k) grid.params[k] = static_cast<float>(k) / (q->size - 1);
  grid.pointcount = q->size * q->size;
  for (int32_t j = 0; j < q->size; ++j)
    for (int32_t k = 0; k < q->size; ++k) {
      // For type 42, j = 1 and k = 2 give p = 6, slot 6 and the point (1, 0.5). A grid point
      // without a node keeps index 0 but still gets a value.
      const int32_t p = j * q->size + k + 1;
      grid.points[p] = slotnode(s, element, q->slots[p - 1]);
      grid.values[p] = static_cast<float>(
          evalpolynomial(fit, c, static_cast<double>(k) / (q->size - 1),
                         static_cast<double>(j) / (q->size - 1)));
    }
}

void evaltrianglenodes(FaceGrid& grid, const StructureContainer& s, int32_t element,
                       const float* values, const FitMatrix& fit) {
  grid = FaceGrid();
  if (!fitusable(fit, values) || element < 1 || element > s.elemcount) return;
  const int32_t type = s.row(element)[1];
  int32_t n = 0;
  switch (type) {
    case 30: n = 3; break;
    case 32: n = 6; break;
    case 33: n = 9; break;
    case 37: n = 10; break;
    default: return;
  }
  double c[36];
  fitcoefficients(fit, values, c);
  grid.pointcount = n;
  for (int32_t k = 1; k <= n; ++k) {
    // Type 30 uses just the three corners at the head of the quadratic table; type 33 stops before
    // the centroid, the tenth cubic entry.
    const double* at = type == 32 || type == 30 ? kTriangle6[k - 1] : kTriangle10[k - 1];
    const double x = at[0], y = at[1];
    grid.points[k] = slotnode(s, element, k);
    grid.values[k] = static_cast<float>(evalpolynomial(fit, c, x, y));
  }
}

int32_t evalquadfacegrid(FaceGrid& grid, const StructureContainer& s, int32_t element,
                         const float* values, const FitMatrix& fit) {
  SurfaceItem item;
  grid = FaceGrid();
  if (!fitusable(fit, values) || !surfaceelement(s, element, item)) return 0;
  // The grid builder has to run before the evaluation, which takes size and params from the grid
  // it filled.
  if (!quadgridofpatches(grid, s, item)) return 0;
  double c[36];
  fitcoefficients(fit, values, c);
  for (int32_t j = 0; j < grid.size; ++j)
    for (int32_t k = 0; k < grid.size; ++k)
      grid.values[j * grid.size + k + 1] =
          static_cast<float>(evalpolynomial(fit, c, grid.params[k], grid.params[j]));
  return 1;
}

int32_t evaltrianglefacegrid(FaceGrid& grid, const StructureContainer& s, int32_t element,
                             const float* values, const FitMatrix& fit) {
  SurfaceItem item;
  grid = FaceGrid();
  if (!fitusable(fit, values) || !surfaceelement(s, element, item)) return 0;
  if (!trianglegridofpatches(grid, s, item)) return 0;
  double c[36];
  fitcoefficients(fit, values, c);
  // Row j has size - j points, so a running index replaces the product used for quadrilaterals:
  // size 3 gives 3 + 2 + 1 = 6 values, and row 1 starts at p = 4.
  int32_t p = 0;
  for (int32_t j = 0; j < grid.size; ++j)
    for (int32_t k = 0; k < grid.size - j; ++k)
      grid.values[++p] = static_cast<float>(evalpolynomial(fit, c, grid.params[k], grid.params[j]));
  return 1;
}
