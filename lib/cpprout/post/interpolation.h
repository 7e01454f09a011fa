// Integration-point interpolation: the point sets of the analysis (n x n Gauss-Legendre
// points on quadrilaterals, the triangle rules 2, 3, 4), the polynomial fitted per element
// through its values at these points, and its evaluation at the element's nodes and at the
// points of its surface grid.
//
// Local coordinates: a quadrilateral has u from its node 1 to node 2 and v from node 1 to
// node 4, both 0..1; a triangle has x from node 1 to node 2 and y from node 1 to node 3.
// An element's values in a result data set are in the point order of gausspoints /
// trianglepoints. A fit matrix depends only on the point set: build it once per
// computation and reuse it for every element (one matrix-vector product per element).
#pragma once
#include <cstdint>
#include <vector>

struct StructureContainer;

// A point of the local parameter plane.
struct ParamPoint {
  double u = 0, v = 0;
};

// The evaluation record of one element or face: a grid of size x size parameters
// (quadrilaterals) or its lower triangle (triangles), the patches it was built from and
// the point indices and values. Point indices are FE node indices or, above the FE node
// count, extra surface points; 0 where the grid point has none.
struct FaceGrid {
  static constexpr int32_t kMaxPoints = 25;
  int32_t size = 0;                 // grid points per side: 2, 3, 4 or 5
  float params[9] = {};             // ascending from 0 to 1
  int32_t pointcount = 0;
  int32_t patchcount = 0;
  int32_t patches[32][4] = {};
  int32_t points[kMaxPoints + 1] = {};  // 1-based
  float values[kMaxPoints + 1] = {};    // 1-based, in the order of points
};

// A fitted point set: the exponents (a, b) of its terms u^a v^b and the matrix that turns
// values at the points into coefficients (coefficient t = sum over s of m[s * terms + t] *
// value s). Empty (terms 0) until made.
struct FitMatrix {
  int32_t terms = 0;
  int32_t points = 0;
  int32_t exponents[2 * 36] = {};
  std::vector<double> m;
  bool ready() const { return terms > 0; }
};

// The n x n Gauss-Legendre points of the unit square (n 2..6; other n are clamped): point
// k + n l is (u_k, u_l), weight w_k w_l with the weights of -1..1 (summing to 2 per
// direction). Returns n * n.
int32_t gausspoints(int32_t n, ParamPoint* points, double* weights);
// The points of triangle rule 2, 3, 4 as (x, y) in result order, weights summing to 1;
// their number 3, 7, 13, or 0 for another rule.
int32_t trianglepoints(int32_t rule, ParamPoint* points, double* weights);

// Exponent pairs of the n x n quadrilateral terms: term i + n j is (i, j). Returns n * n.
int32_t quadexponents(int32_t n, int32_t* pairs);
// Exponent pairs of the terms of triangle rule 2 (3 terms: linear), 3 (8: quadratic plus
// x^2 y and x y^2) and 4 (13: cubic plus x^3 y, x^2 y^2, x y^3); 0 for another rule.
int32_t triangleexponents(int32_t rule, int32_t* pairs);

// Fits the terms through the points: the Vandermonde matrix of the points (for the
// 7-point rule with a last row that ties the coefficients of x^2 y and x y^2) inverted and
// transposed into fit. Returns the status of invertmatrix (0 done, 3 singular: fit empty).
int32_t fitpolynomial2d(FitMatrix& fit, int32_t pointcount, const int32_t* exponents,
                        const ParamPoint* points);
// The fits of the n x n Gauss points (n 2..6) and of triangle rule 2, 3, 4; status as
// fitpolynomial2d, 1 for an n or rule without points.
int32_t quadfitmatrix(int32_t n, FitMatrix& fit);
int32_t trianglefitmatrix(int32_t rule, FitMatrix& fit);
// Coefficients of the fitted polynomial from values at the points (fit.points of them).
void fitcoefficients(const FitMatrix& fit, const float* values, double* coefficients);
// The polynomial with the coefficients at (u, v).
double evalpolynomial(const FitMatrix& fit, const double* coefficients, double u, double v);

// Inverse of the n x n matrix in (rows of n doubles) into out by Gauss-Jordan elimination
// with full pivoting. check receives sum |in x out| - n, condition the product of the
// largest absolute row sums of in and out. Returns 0 done, 1 bad arguments (n < 1 or a
// null matrix), 3 singular (a pivot below 1e-8).
int32_t invertmatrix(int32_t n, const double* in, double* out, double& check, double& condition);

// The fitted polynomial of element (a row of s) at its nodes: quadrilaterals of types 40,
// 42, 46, 43, 47 from n x n point values; triangles of types 30, 32, 33, 37 from the
// values of the fit's rule. Other types give point count 0.
void evalquadnodes(FaceGrid& grid, const StructureContainer& s, int32_t element,
                   const float* values, const FitMatrix& fit);
void evaltrianglenodes(FaceGrid& grid, const StructureContainer& s, int32_t element,
                       const float* values, const FitMatrix& fit);
// The fitted polynomial at the points of the element's surface grid (quadpatchgrid /
// trianglepatchgrid); 1, or 0 when the element has no surface grid.
int32_t evalquadfacegrid(FaceGrid& grid, const StructureContainer& s, int32_t element,
                         const float* values, const FitMatrix& fit);
int32_t evaltrianglefacegrid(FaceGrid& grid, const StructureContainer& s, int32_t element,
                             const float* values, const FitMatrix& fit);
