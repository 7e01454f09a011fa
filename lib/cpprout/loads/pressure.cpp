/*
 * Turns a constant pressure on triangle and quadrilateral rows into force vectors at the corner
 * nodes. For one row, pressure_to_nodes gathers corner and mid points into P, takes unit normals
 * at the nodal points and then integrates the pressure over the corner geometry. The shares are
 * scaled to the element's total in sharedforces and only then added to the running sums, so a
 * failure on the way leaves the forces as they were. A quadrilateral with a doubled corner must
 * become a triangle before its points are read.
 */
#include "cpprout/loads/pressure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/loads/shapefunctions.h"

namespace {

void cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
double length(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Tu x Tv at (u, v) of the points P with the derivative table of nodes functions.
void tangentnormal(const double* P, const double* derivs, int32_t nodes, double* n) {
  double tu[3] = {0, 0, 0}, tv[3] = {0, 0, 0};
  for (int32_t k = 0; k < nodes; ++k)
    for (int32_t c = 0; c < 3; ++c) {
      tu[c] += P[3 * k + c] * derivs[2 * k];
      tv[c] += P[3 * k + c] * derivs[2 * k + 1];
    }
  cross(tu, tv, n);
}

bool unit(double* n) {
  const double l = length(n);
  // The negated comparison makes a NaN length fail too; on failure n keeps its unscaled values.
  if (!(l > 1e-30) || !std::isfinite(l)) return false;
  for (int32_t c = 0; c < 3; ++c) n[c] /= l;
  return true;
}

// R_k = (T / S) P_k n_k, checked.
bool sharedforces(const double* shares, int32_t nodes, double total, const double normals[8][3], double R[8][3]) {
  double sum = 0;
  for (int32_t k = 0; k < nodes; ++k) sum += shares[k];
  // Magnitudes are tested because a negative pressure makes both values negative; the signs cancel
  // in total / sum, and the force then points against the normal.
  if (!(std::fabs(total) > 0) || !(std::fabs(sum) > 1e-300) || !std::isfinite(sum) || !std::isfinite(total))
    return false;
  // Results collect in a local array so that R stays untouched on failure. With shares 1, 1, 2 and
  // total 8 the factor is 2 and the magnitudes become 2, 2, 4.
  double out[8][3];
  for (int32_t k = 0; k < nodes; ++k)
    for (int32_t c = 0; c < 3; ++c) {
      out[k][c] = total / sum * shares[k] * normals[k][c];
      if (!std::isfinite(out[k][c])) return false;
    }
  std::copy(&out[0][0], &out[0][0] + 24, &R[0][0]);
  return true;
}

// The area of the element's corner geometry (c = 3 or 4 corners in P); 0 where it is not
// finite or below 1e-6 L^2 (L the longest distance of two corners), as for a triangle of
// three corners on a line.
double cornerarea(const double* P, int32_t c) {
  double longest = 0;
  for (int32_t p = 0; p < c; ++p)
    for (int32_t q = p + 1; q < c; ++q) {
      const double d[3] = {P[3 * q] - P[3 * p], P[3 * q + 1] - P[3 * p + 1], P[3 * q + 2] - P[3 * p + 2]};
      // This is a squared distance, so the final test compares area with area and is independent
      // of the unit of length. Corners (0,0,0), (1,0,0), (0,1,0) give 2, and their area 0.5 passes
      // the limit 2e-6.
      longest = std::max(longest, dot(d, d));
    }
  double area = 0;
  if (c == 4) {
    double J[kGaussPoints][3];
    quadgauss9jacobians(P, J, 0);
    for (int32_t g = 0; g < kGaussPoints; ++g) area += kGaussWeights324[g] * length(J[g]);
    area /= 324.0;
  } else {
    double a[3], b[3], n[3];
    for (int32_t d = 0; d < 3; ++d) {
      a[d] = P[3 + d] - P[d];
      b[d] = P[6 + d] - P[d];
    }
    cross(a, b, n);
    area = 0.5 * length(n);
  }
  return std::isfinite(area) && area > 1e-6 * longest ? area : 0.0;
}

// A quadrilateral whose corners i and i + 1 are one node as the triangle of the other three
// corners, in their order: corners and mid nodes (mid[k] of the edge from corner k) are
// rewritten, and c becomes 3. Nothing changes unless exactly one such pair exists.
void collapsetotriangle(int32_t* corners, int32_t* mid, int32_t& c) {
  if (c != 4) return;
  int32_t pairs = 0, i = -1;
  for (int32_t k = 0; k < 4; ++k)
    if (corners[k] == corners[(k + 1) % 4]) {
      ++pairs;
      i = k;
    }
  // Two pairs, as in 5, 5, 7, 7, leave fewer than three distinct corners, so the row stays a
  // quadrilateral.
  if (pairs != 1) return;
  // Corner j = i + 1 goes; the edge from i to j has no length, the one from j leads on.
  const int32_t j = (i + 1) % 4;
  // Corners 5, 7, 7, 9 give i = 1 and j = 2, so t is 3, 0, 1: the triangle is 9, 5, 7 with mid[3],
  // mid[0] and mid[2], and mid[1] of the zero-length edge is dropped.
  const int32_t t[3] = {(j + 1) % 4, (j + 2) % 4, (j + 3) % 4};
  const int32_t n[3] = {corners[t[0]], corners[t[1]], corners[t[2]]};
  const int32_t m[3] = {mid[t[0]], mid[t[1]], mid[j]};
  for (int32_t k = 0; k < 3; ++k) {
    corners[k] = n[k];
    mid[k] = m[k];
  }
  corners[3] = mid[3] = 0;
  c = 3;
}

}  // namespace

bool quadnodenormals(const double* P, double normals[8][3], int32_t quadratic) {
  static constexpr double kNodal[8][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
  const int32_t nodes = quadratic > 0 ? 8 : 4;
  bool ok = true;
  for (int32_t k = 0; k < 8; ++k) {
    double derivs[16];
    quadshapederivs(derivs, kNodal[k][0], kNodal[k][1], quadratic);
    tangentnormal(P, derivs, nodes, normals[k]);
    // unit comes first in the expression so that the remaining normals are still scaled after one
    // has failed.
    ok = unit(normals[k]) && ok;
  }
  return ok;
}

bool trianglenormals(const double* P, double out[8][3], int32_t quadratic, int32_t mode) {
  static constexpr double kNodal[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
  const int32_t nodes = quadratic > 0 ? 6 : 3;
  double derivs[12];
  // The lengths are kept in this mode because they carry the surface element of the integration;
  // nothing is tested here.
  if (mode == 1) {
    const TriangleRule7& r = trianglerule7();
    for (int32_t j = 0; j < kTrianglePoints; ++j) {
      triangleshapederivs(derivs, quadratic, r.u[j], r.v[j]);
      tangentnormal(P, derivs, nodes, out[j]);
    }
    return true;
  }
  bool ok = true;
  for (int32_t k = 0; k < nodes; ++k) {
    triangleshapederivs(derivs, quadratic, kNodal[k][0], kNodal[k][1]);
    tangentnormal(P, derivs, nodes, out[k]);
    ok = unit(out[k]) && ok;
  }
  return ok;
}

bool quadpressureloads(const double* P, const double* pressure, double R[8][3], int32_t quadratic,
                       const double normals[8][3], double& total) {
  double N[8][kGaussPoints];
  if (quadratic > 0)
    quadgauss9values8(0, 1, 0, 1, N);
  else
    quadgauss9values4(0, 1, 0, 1, N);
  double J[kGaussPoints][3];
  quadgauss9jacobians(P, J, quadratic);
  double T = 0;
  for (int32_t g = 0; g < kGaussPoints; ++g) T += kGaussWeights324[g] * pressure[g] * length(J[g]);
  T /= 324.0;
  const int32_t nodes = quadratic > 0 ? 8 : 4;
  double shares[8] = {};
  // On a flat convex element normals[k] is parallel to J, so the shares already sum to T; on a
  // warped one they need not, and sharedforces rescales them. A unit square under pressure 2 has T
  // = 2 and four corner shares of 0.5.
  for (int32_t k = 0; k < nodes; ++k) {
    for (int32_t g = 0; g < kGaussPoints; ++g)
      shares[k] += dot(normals[k], J[g]) * kGaussWeights324[g] * pressure[g] * N[k][g];
    shares[k] /= 324.0;
  }
  if (!sharedforces(shares, nodes, T, normals, R)) return false;
  total = T;
  return true;
}

bool trianglepressureloads(const double* P, const double* pressure, double R[8][3], int32_t quadratic,
                           const double normals[8][3], double& total) {
  double N[6][kTrianglePoints];
  trianglerule7values(N, quadratic);
  double J[8][3];
  trianglenormals(P, J, quadratic, 1);
  const TriangleRule7& r = trianglerule7();
  double T = 0;
  for (int32_t g = 0; g < kTrianglePoints; ++g) T += r.w[g] * pressure[g] * length(J[g]);
  // The length of Tu x Tv is twice the area of a straight triangle, hence the half here and in the
  // shares.
  T *= 0.5;
  const int32_t nodes = quadratic > 0 ? 6 : 3;
  double shares[8] = {};
  for (int32_t k = 0; k < nodes; ++k) {
    for (int32_t g = 0; g < kTrianglePoints; ++g)
      shares[k] += dot(normals[k], J[g]) * r.w[g] * pressure[g] * N[k][g];
    shares[k] *= 0.5;
  }
  if (!sharedforces(shares, nodes, T, normals, R)) return false;
  total = T;
  return true;
}

PressureResult pressure_to_nodes(const PressureArgs& a) {
  PressureResult out;
  out.forces.assign(3 * (static_cast<size_t>(std::max(a.nodecount, 0)) + 1), 0.0);
  // Nine equal values serve both rules; the triangle reads only the first seven.
  const double pressures[kGaussPoints] = {a.pressure, a.pressure, a.pressure, a.pressure, a.pressure,
                                          a.pressure, a.pressure, a.pressure, a.pressure};
  for (int32_t e = 0; e < a.elemcount; ++e) {
    const int32_t* row = a.rows + static_cast<size_t>(e) * a.rowwidth;
    const int32_t type = row[1];
    if (type < 30 || type > 49) {
      ++out.skipped;
      continue;
    }
    int32_t c = type < 40 ? 3 : 4;
    const int32_t variant = type % 10;
    const bool quadraticslots = variant == 1 || variant == 2;
    const auto leaveout = [&out, e](double area) {
      ++out.degenerate;
      out.leftout.push_back(e);
      out.lostarea += area;
    };
    // Checked before the slots are read, since a short row would run into the next one: a triangle
    // with mid slots needs 10 words, such a quadrilateral 12.
    if (a.rowwidth < 4 + c + (quadraticslots ? c : 0)) {
      leaveout(0);
      continue;
    }
    int32_t nodes[8] = {};
    int32_t mids[4] = {};
    bool valid = true;
    for (int32_t k = 0; k < c; ++k) {
      // The sign of a node number is ignored. Only corners decide whether the row is valid; a mid
      // node out of range is replaced by the edge's midpoint further down.
      nodes[k] = std::abs(row[4 + k]);
      mids[k] = quadraticslots ? std::abs(row[4 + c + k]) : 0;
      valid = valid && nodes[k] >= 1 && nodes[k] <= a.nodecount;
    }
    if (!valid) {
      leaveout(0);
      continue;
    }
    collapsetotriangle(nodes, mids, c);
    double P[24];
    for (int32_t k = 0; k < c; ++k)
      for (int32_t d = 0; d < 3; ++d) P[3 * k + d] = a.coords[3 * nodes[k] + d];
    for (int32_t i = 0; i < c; ++i) {
      const int32_t m = mids[i];
      for (int32_t d = 0; d < 3; ++d)
        P[3 * (c + i) + d] = m >= 1 && m <= a.nodecount ? a.coords[3 * m + d]
                                                        : 0.5 * (P[3 * i + d] + P[3 * ((i + 1) % c) + d]);
    }
    // Mid nodes bend the corner normals; the forces use the corner geometry.
    const int32_t q = variant > 0 ? 1 : 0;
    double normals[8][3];
    const bool normalsok = c == 4 ? quadnodenormals(P, normals, q) : trianglenormals(P, normals, q, 0);
    double R[8][3];
    double T = 0;
    // Passing 0 restricts the integration to the c corner points and their normals; it is not run
    // at all when a normal has failed.
    const bool ok = normalsok && (c == 4 ? quadpressureloads(P, pressures, R, 0, normals, T)
                                         : trianglepressureloads(P, pressures, R, 0, normals, T));
    if (!ok) {
      leaveout(cornerarea(P, c));
      continue;
    }
    out.total += T;
    for (int32_t k = 0; k < c; ++k)
      for (int32_t d = 0; d < 3; ++d) out.forces[3 * static_cast<size_t>(nodes[k]) + d] += R[k][d];
  }
  return out;
}
