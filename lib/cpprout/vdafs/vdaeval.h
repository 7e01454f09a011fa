// Evaluation of the VDAFS geometry: surfaces at global parameter pairs, single patches at
// local pairs, curves and curves on surfaces as sampled polylines, iso-parameter crossings of
// curves on surfaces, partial derivatives, and the boxes of entities and of the store.
//
// Contract: the geometry is in the power basis with local parameters 0..1 over each segment
// or patch; within the break interval [B_i, B_i+1] a global parameter x has the local value
// (x - B_i) / (B_i+1 - B_i). Parameters come in and results go out as float32 (points x y z,
// parameter pairs u v), all polynomial arithmetic runs in float64. Break intervals narrower
// than 1e-8 (or decreasing) are never evaluated. A pair on a shared break belongs to the
// lower interval. Boxes are six float32: x min, x max, y min, y max, z min, z max.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/vdafs/services.h"
#include "cpprout/vdafs/store.h"

// Horner value of a[0] + a[1] x + ... + a[d] x^d (0 for d < 0).
double evalpoly(const double* a, double x, int32_t d);
// One coordinate of a patch: rows are the q rows of p coefficients of that coordinate.
double evalpatch(const double* rows, double s, double t, int32_t p, int32_t q);
// d/ds and d/dt of one coordinate of a patch (0 in a direction of order 1).
void patchpartials(const double* rows, double s, double t, int32_t p, int32_t q, double* out);
// Points (x y z) of a patch at count local pairs (s t).
void evalpatchpoints(const VdaPatch& patch, const float* st, int32_t count, float* points);
// n points along a patch line: local pairs (k/(n-1), w) for direction != 0, (w, k/(n-1))
// for direction 0; returns n (one point at local 0 for n = 1).
int32_t samplepatchline(const VdaPatch& patch, float* points, float w, int32_t n, int32_t direction);
// Points of one CURVE segment at count local parameters.
void evalcurvesegment(const VdaSegment& segment, const float* t, int32_t count, float* points);
// Polyline of a whole CURVE with m samples per segment (m < 2 means 2): n (m - 1) + 1
// points, the last point of a segment being the first of the next. Returns the count.
int32_t samplevdacurve(const VdaCurve& curve, std::vector<float>& points, int32_t m);
// (u, v) of one CONS segment at count local parameters; a value that is not at least 0
// (negative or not a number) becomes 0.
void evalconssegment(const VdaSegment& segment, const float* t, int32_t count, float* uv);
// (u, v) at global curve parameters: every segment whose break interval (compared as
// float32) holds the parameter is evaluated in segment order, so at a shared break the
// later segment's value stands; a parameter outside all segments leaves its pair as it was.
void evalconsat(const VdaCons& cons, const float* x, int32_t count, float* uv);
// Samples of a whole CONS (m per segment, shared ends as samplevdacurve): pairs (u, v) and
// their global parameters. Returns the sample count, 0 when m < 2.
int32_t samplevdacons(const VdaCons& cons, int32_t m, std::vector<float>& uv, std::vector<float>& params);
// Points of a SURF at count global pairs. Each pair is clamped to the surface's parameter
// range and evaluated on the first patch (u interval ascending, then v) that holds it; the
// pairs of one patch are evaluated together. A pair that no patch takes copies the point of
// the pair before it (the first pair: the first evaluated one); when no pair is evaluated at
// all (every interval too narrow) the points are 0. Returns the number of pairs evaluated.
int32_t evalvdasurface(const VdaSurf& surf, const float* uv, int32_t count, float* points);
// A SURF at one global pair (u, v): the point and the first derivatives of its x and y by
// u and by v. A patch is a polynomial in its own parameters (s, t), which run over 0..1 while
// u and v run over the patch's break intervals: the derivatives are the patch's by s and t
// divided by the widths of those intervals, so that a step computed from them is a step
// in u and v.
struct SurfaceJet {
  float point[3] = {};
  double dx[2] = {};  // dx/du, dx/dv
  double dy[2] = {};  // dy/du, dy/dv
};
// The jet at one global pair, on the first patch that holds it (a pair within float
// rounding outside the range is taken at the range end, nothing is clamped beyond that).
// False, with jet unchanged, when no patch holds the pair.
bool evalvdasurfacejet(const VdaSurf& surf, const float* uv, SurfaceJet& jet);
// Global CONS parameters where the curve crosses the iso-lines u = w (direction 0) or v = w
// (direction 1) for the given iso values; results holds at least the first n entries, set
// to -1, and grows as needed (one result per iso value and segment at most). Returns the
// number of results.
int32_t consisocrossings(const VdaCons& cons, const float* w, int32_t n, int32_t direction,
                         std::vector<float>& results);
// Box of a SURF's points at all break pairs.
void vdasurfbox(const VdaSurf& surf, float* box);
// Box of a CURVE's polyline with 3 samples per segment.
void vdacurvebox(const VdaCurve& curve, float* box);
// Box and label point of every SURF, CURVE, PSET, POINT and CIRCLE entity and the store's box
// of all data (CONS and FACE keep theirs). Nothing for an empty store.
void updatevdaboxes();
