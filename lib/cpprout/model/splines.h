// Splines, arcs and graded points along curves: the parametric cubic spline through a
// chain of points on chord-length parameters, points on the circular arc through three
// points and graded points on a curve. (The length of an edge: edgelength.h.)
//
// Conventions: point arrays are 1-based, three floats per point (point k at
// list[3k..3k + 2], slot 0 unused); outputs are written the same way from entry 1. The
// routines report nothing: failure comes back as a status (0 success, -1 failure) and a
// failed spline places no point. Every call works on its own data (no state between calls).
//
// Spline: for the points P1..Pn with chord-length parameters s1 = 0, sk = s(k-1) +
// |Pk - P(k-1)|, one cubic per coordinate with zero second derivative at both ends (closed:
// periodic through the wrap, when the coordinate's first and last values agree). Segment
// k is the Hermite cubic from Pk to P(k+1) with the tangents Tk = dP/ds scaled by the chord
// ck. Points along the spline are placed by the arc length of a sample polyline (six
// samples per segment), so a curve parameter t in [0, 1] is a fraction of the length.
//
// Orientation: pointsonspline places a chain and its reverse identically (bit for bit):
// the computation always runs from the lexicographically smaller end point, and a
// parameter t from the other end is taken as 1 - t.
#pragma once
#include <cstdint>

// Derivatives of one coordinate over its parameters. table: 1-based rows of three doubles
// (row k at table[3k..3k + 2]): {s, value, derivative} for columnorder 0, {value, s,
// derivative} otherwise; the derivative column is written. kind 5 asks for a closed spline,
// made only when the first and last values differ by at most 0.00001 and n <= 196;
// anything else is open (kind 4). Result: the failure flag (1 when two parameters lie at
// most a ten-thousandth of the total apart; the derivatives are then chord slopes).
// More than 200 rows are given chord slopes without failure.
int32_t spline_setup(double* table, int32_t n, int32_t kind, int32_t columnorder);

// Tangents (dx/ds, dy/ds, dz/ds) of the spline through points 1..n into tangents[1..n].
// closedflag (the end flag of pointsonspline minus 1): below 1 open, otherwise closed.
// status 0, or -1 when two consecutive points coincide or the setup failed.
void splinetangents(const float* points, float* tangents, int32_t n, int32_t& status,
                    int32_t closedflag);

// splinetangents, then per segment its start point and inner points at tau = k / (inner
// + 1), and last Pn: (n - 1)(inner + 1) + 1 samples into samples[1..]. status as there.
void samplespline(const float* points, float* tangents, int32_t n, float* samples,
                  int32_t inner, int32_t& status, int32_t closedflag);

// Points of segment k (from Pk to P(k+1)): g points at tau = j / (g + 1), j = 1..g, or for
// g = 0 one point at tau, into out[1..].
void hermitepoints(const float* points, const float* tangents, int32_t segment, float* out,
                   int32_t g, float tau);

// Grading modes of pointsonspline.
inline constexpr int32_t kGivenParameters = -1;  // out[k].x holds the curve parameter
inline constexpr int32_t kArithmeticSeries = 0;  // last step = ratio x first step
inline constexpr int32_t kGeometricSeries = 1;   // each step = ratio x the previous

// m points on the spline through points 1..n into out[1..m], spaced by arc length with the
// grading mode and ratio (a ratio below 1e-7 counts as 1). endflag 1 open, 2 or more
// closed. A curve parameter of 1 or more gives Pn exactly. Result: status (0, or -1 when
// the spline fails: nothing is written).
int32_t pointsonspline(const float* points, int32_t n, float* out, int32_t m, int32_t mode,
                       float ratio, int32_t endflag);

// Points from a to b on the circular arc through the third point mid, into out[1..count].
// On an arc (|angle| > 0.0001) mid is replaced by the centre; count is wanted for modes 1
// and 3 (at least 2), otherwise one point per 0.017 rad, at least 5 and at most wanted.
// Straight (collinear or coincident points; mid unchanged): mode 2 the two ends, mode 1
// wanted points evenly from a to b, other modes a, the midpoint and b.
void arcpoints(const float* a, const float* b, float* mid, float* out, int32_t& count,
               int32_t wanted, int32_t mode);

// m inner points of the curve through points 1..n into out[1..m]: n > 2 on the spline
// (arithmetic series with ratio a); otherwise on the line P1-P2, the arithmetic series when
// a > 0.001 and |a - 1| >= 0.05, else m equal steps. Result: status as pointsonspline.
int32_t midside_on_curve(const float* points, int32_t n, float* out, int32_t m, float ratio);

// The curve parameters of m points graded by mode (0 arithmetic, 1 geometric) and ratio
// into t[1..m] (the step series of pointsonspline).
void gradedcurveparameters(int32_t m, int32_t mode, float ratio, double* t);

// Circle from a through mid to b as circle3points gives it (tolerance 0.0001): centre,
// arc angle (0 to 2 pi), radius and the unit tangent at a along the arc. false (and a
// zero record) when the points are collinear within the tolerance or two coincide.
struct ArcGeometry {
  float centre[3] = {};
  float angle = 0;
  float radius = 0;
  float tangent[3] = {};
};
bool arcthrough(const float* a, const float* b, const float* mid, ArcGeometry& arc);
