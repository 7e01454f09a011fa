#include "cpprout/loads/shapefunctions.h"

#include <cmath>

namespace {

// Eight-node serendipity functions N = c0 + c1 u + c2 u^2 + c3 v + c4 v^2 + c5 uv + c6 uv^2 + c7 u^2 v.
constexpr double kSerendipity[8][8] = {
    {1, -3, 2, -3, 2, 5, -2, -2}, {0, -1, 2, 0, 0, -1, 2, -2}, {0, 0, 0, 0, 0, -3, 2, 2},
    {0, 0, 0, -1, 2, -1, -2, 2},  {0, 4, -4, 0, 0, -4, 0, 4},  {0, 0, 0, 0, 0, 4, -4, 0},
    {0, 0, 0, 0, 0, 4, 0, -4},    {0, 0, 0, 4, -4, -4, 4, 0},
};

constexpr TriangleRule7 kRule7 = {
    {0.1012865, 0.7974270, 0.1012865, 0.4701420, 0.4701420, 0.0597159, 0.333333},
    {0.1012865, 0.1012865, 0.7974270, 0.0597159, 0.4701420, 0.4701420, 0.333333},
    {0.1259400, 0.1259400, 0.1259400, 0.1323940, 0.1323940, 0.1323940, 0.2250000},
};

void quadgauss9(double a, double b, double c, double d, double table[8][kGaussPoints], int32_t quadratic) {
  double gu[3], gv[3];
  gaussabscissae(a, b, gu);
  gaussabscissae(c, d, gv);
  double values[8];
  for (int32_t j = 0; j < kGaussPoints; ++j) {
    quadshapevalues(gu[j % 3], gv[j / 3], values, quadratic);
    for (int32_t k = 0; k < (quadratic > 0 ? 8 : 4); ++k) table[k][j] = values[k];
  }
}

}  // namespace

const double kGaussWeights324[kGaussPoints] = {25, 40, 25, 40, 64, 40, 25, 40, 25};

const TriangleRule7& trianglerule7() { return kRule7; }

void gaussabscissae(double s, double e, double out[3]) {
  const double r = std::sqrt(0.6);
  out[0] = s + (e - s) * (1.0 - r) / 2.0;
  out[1] = s + (e - s) / 2.0;
  out[2] = s + (e - s) * (1.0 + r) / 2.0;
}

void quadshapevalues(double u, double v, double* values, int32_t quadratic) {
  if (quadratic > 0) {
    const double m[8] = {1, u, u * u, v, v * v, u * v, u * v * v, u * u * v};
    for (int32_t k = 0; k < 8; ++k) {
      double s = 0;
      for (int32_t i = 0; i < 8; ++i) s += kSerendipity[k][i] * m[i];
      values[k] = s;
    }
    return;
  }
  values[0] = (1 - u) * (1 - v);
  values[1] = u * (1 - v);
  values[2] = u * v;
  values[3] = (1 - u) * v;
}

void triangleshapevalues(double* values, int32_t quadratic, double u, double v) {
  const double L = 1 - u - v;
  if (quadratic > 0) {
    values[0] = L * (2 * L - 1);
    values[1] = u * (2 * u - 1);
    values[2] = v * (2 * v - 1);
    values[3] = 4 * u * L;
    values[4] = 4 * u * v;
    values[5] = 4 * v * L;
    return;
  }
  values[0] = L;
  values[1] = u;
  values[2] = v;
}

void quadshapederivs(double* derivs, double u, double v, int32_t quadratic) {
  if (quadratic > 0) {
    for (int32_t k = 0; k < 8; ++k) {
      const double* c = kSerendipity[k];
      derivs[2 * k] = c[1] + 2 * c[2] * u + c[5] * v + c[6] * v * v + 2 * c[7] * u * v;
      derivs[2 * k + 1] = c[3] + 2 * c[4] * v + c[5] * u + 2 * c[6] * u * v + c[7] * u * u;
    }
    return;
  }
  const double d[8] = {-(1 - v), -(1 - u), 1 - v, -u, v, u, -v, 1 - u};
  for (int32_t i = 0; i < 8; ++i) derivs[i] = d[i];
}

void triangleshapederivs(double* derivs, int32_t quadratic, double u, double v) {
  if (quadratic > 0) {
    const double L = 1 - u - v;
    const double d[12] = {-(4 * L - 1), -(4 * L - 1), 4 * u - 1, 0, 0, 4 * v - 1,
                          4 * (L - u),  -4 * u,       4 * v,     4 * u, -4 * v, 4 * (L - v)};
    for (int32_t i = 0; i < 12; ++i) derivs[i] = d[i];
    return;
  }
  const double d[6] = {-1, -1, 1, 0, 0, 1};
  for (int32_t i = 0; i < 6; ++i) derivs[i] = d[i];
}

void quadgauss9values4(double a, double b, double c, double d, double table[8][kGaussPoints]) {
  quadgauss9(a, b, c, d, table, 0);
}

void quadgauss9values8(double a, double b, double c, double d, double table[8][kGaussPoints]) {
  quadgauss9(a, b, c, d, table, 1);
}

void quadgauss9derivs(double table[8][kGaussPoints][2], int32_t quadratic) {
  double g[3];
  gaussabscissae(0, 1, g);
  double derivs[16];
  for (int32_t j = 0; j < kGaussPoints; ++j) {
    quadshapederivs(derivs, g[j % 3], g[j / 3], quadratic);
    for (int32_t k = 0; k < (quadratic > 0 ? 8 : 4); ++k) {
      table[k][j][0] = derivs[2 * k];
      table[k][j][1] = derivs[2 * k + 1];
    }
  }
}

void quadgauss9jacobians(const double* P, double J[kGaussPoints][3], int32_t quadratic) {
  double table[8][kGaussPoints][2];
  quadgauss9derivs(table, quadratic);
  const int32_t nodes = quadratic > 0 ? 8 : 4;
  for (int32_t j = 0; j < kGaussPoints; ++j) {
    double tu[3] = {0, 0, 0}, tv[3] = {0, 0, 0};
    for (int32_t k = 0; k < nodes; ++k)
      for (int32_t c = 0; c < 3; ++c) {
        tu[c] += P[3 * k + c] * table[k][j][0];
        tv[c] += P[3 * k + c] * table[k][j][1];
      }
    J[j][0] = tu[1] * tv[2] - tu[2] * tv[1];
    J[j][1] = tu[2] * tv[0] - tu[0] * tv[2];
    J[j][2] = tu[0] * tv[1] - tu[1] * tv[0];
  }
}

void trianglerule7values(double table[6][kTrianglePoints], int32_t quadratic) {
  double values[6];
  for (int32_t j = 0; j < kTrianglePoints; ++j) {
    triangleshapevalues(values, quadratic, kRule7.u[j], kRule7.v[j]);
    for (int32_t k = 0; k < (quadratic > 0 ? 6 : 3); ++k) table[k][j] = values[k];
  }
}

double serendipityvalue(const double* q, double u, double v) {
  double values[8];
  quadshapevalues(u, v, values, 1);
  double s = 0;
  for (int32_t k = 0; k < 8; ++k) s += values[k] * q[k];
  return s;
}
