// Shape functions and quadrature of the load conversions: the four- and eight-node
// quadrilateral and the three- and six-node triangle, the 3 x 3 Gauss rule on rectangles and
// the seven-point triangle rule. Shared by the pressure conversion (pressure.h), the
// surface-load integration (loadintegration.h) and the polygon-limited loads (polyload.h).
//
// Conventions:
// - The quadrilateral lives on the unit square 0 <= u, v <= 1 with its nodes at (0,0),
//   (1,0), (1,1), (0,1), then the edge midpoints (0.5,0), (1,0.5), (0.5,1), (0,0.5); the
//   triangle on u, v >= 0, u + v <= 1 with nodes (0,0), (1,0), (0,1), (0.5,0), (0.5,0.5),
//   (0,0.5). Node k is index k - 1 of every table here (0-based).
// - quadratic above 0 selects the eight- and six-node functions, otherwise the four- and
//   three-node ones.
// - Gauss points of an interval [s, e] are s + (e - s)(1 -+ sqrt(0.6))/2 and its middle; the
//   nine points of a rectangle are numbered with u running fastest, with the weights 25, 40,
//   25, 40, 64, 40, 25, 40, 25 over 324 (summing to 1 over the unit square).
// - The seven-point rule is given by its parameters and weights (summing to 1.000002, as
//   the rounded table stands); a triangle's integral is 0.5 x area factor x the weighted sum.
// - Everything is computed in double precision.
#pragma once
#include <cstdint>

inline constexpr int32_t kGaussPoints = 9;
inline constexpr int32_t kTrianglePoints = 7;

// The seven points (u, v) and weights of the triangle rule.
struct TriangleRule7 {
  double u[kTrianglePoints];
  double v[kTrianglePoints];
  double w[kTrianglePoints];
};
const TriangleRule7& trianglerule7();
// The nine Gauss weights times 324.
extern const double kGaussWeights324[kGaussPoints];
// The three Gauss abscissae of [s, e].
void gaussabscissae(double s, double e, double out[3]);

// The 4 or 8 quadrilateral (3 or 6 triangle) function values at one point.
void quadshapevalues(double u, double v, double* values, int32_t quadratic);
void triangleshapevalues(double* values, int32_t quadratic, double u, double v);
// (dN/du, dN/dv) per node at one point: derivs[2k], derivs[2k + 1].
void quadshapederivs(double* derivs, double u, double v, int32_t quadratic);
void triangleshapederivs(double* derivs, int32_t quadratic, double u, double v);

// The 4 / 8 quadrilateral function values at the nine Gauss points of [a, b] x [c, d]
// (u in [a, b], v in [c, d]): table[k][j] for node k, point j.
void quadgauss9values4(double a, double b, double c, double d, double table[8][kGaussPoints]);
void quadgauss9values8(double a, double b, double c, double d, double table[8][kGaussPoints]);
// Derivatives of the 4 / 8 functions at the Gauss points of the unit square:
// table[k][j][0] = dN_k/du, [1] = dN_k/dv.
void quadgauss9derivs(double table[8][kGaussPoints][2], int32_t quadratic);
// J = Tu x Tv at the nine Gauss points of the unit square for the element points P (three
// floats per node, node k at P[3k]), over 4 or 8 nodes, not normalised.
void quadgauss9jacobians(const double* P, double J[kGaussPoints][3], int32_t quadratic);
// The 3 / 6 triangle function values at the seven rule points: table[k][j].
void trianglerule7values(double table[6][kTrianglePoints], int32_t quadratic);
// The eight-node function value sum_i N_i(u, v) q_i of eight nodal values.
double serendipityvalue(const double* q, double u, double v);
