// Orientation, the meeting of two segments and whether a closed outline crosses or touches
// itself, in a plane, decided exactly on the doubles given: no rounding decides a verdict.
// Every test of the program that asks whether an outline crosses itself asks it here (the
// element rule every reading and the element definition judge by, the mesher's polygons, the
// macro element checks), so that one outline gets one verdict wherever it is judged. So does
// every test of whether points lie on one line or in one plane by which the element rule
// leaves out an element without area or volume: a face a millionth as high as it is long is
// a face, however thin, and only points that lie exactly on one line make none.
//
// The products the orientation takes are formed without error (a fused multiply-add gives
// each product's rounding error) and summed as an exact expansion; a quick bound settles the
// common case first. Exact for every coordinate whose products neither overflow nor fall
// below the normal range of doubles: every float coordinate of the model is. The volume
// takes products of three coordinates, exact only for floats (a product of two floats is a
// double, and its product with a third two doubles): it takes the stored floats.
#pragma once
#include <array>
#include <cstdint>
#include <span>

// Which side of the line from a to b (x, y each) c lies on: 1 to the left, -1 to the right,
// 0 on the line.
int32_t orientation(const double* a, const double* b, const double* c);

// Which side of the plane through a, b and c (x, y, z each) d lies on: 1 on the side the
// normal (b - a) x (c - a) points to, -1 on the other, 0 in the plane (or a, b and c on one
// line).
int32_t orientation3(const float* a, const float* b, const float* c, const float* d);
// Whether a, b and c (x, y, z each) lie on one line or one point: the area of their triangle
// seen along each axis (the orientations of its three projections) is none.
bool collinear(const double* a, const double* b, const double* c);
// Whether the k points (x, y, z each) lie on one point or one line.
bool ononeline(const double (*points)[3], int32_t k);
// Whether the k points (three floats each) lie in one plane, one line or one point.
bool inoneplane(const float* const points[], int32_t k);

// How two closed segments meet: cross where each passes through the other's inside at one
// point; touch where they share a point otherwise (an end of one on the other, a run along
// each other, a segment of no length on the other); apart where they share none.
enum class Meet : int32_t { apart, touch, cross };
Meet segmentsmeet(const double* a, const double* b, const double* c, const double* d);

// How the closed outline (x, y of each point; the last joined to the first) meets
// itself: cross where two edges that are not neighbours cross; else touch where two edges
// that are not neighbours share a point, or two neighbours run back along each other (a
// spike that turns back at a point); else apart. A point equal to its predecessor makes no
// edge and is passed over; points in a straight run along one edge make no meeting.
using PlanePoint = std::array<double, 2>;
Meet outlinemeet(std::span<const PlanePoint> q);
