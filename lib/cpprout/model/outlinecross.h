// Orientation, the meeting of two segments and whether a closed outline crosses or touches
// itself, in a plane, decided exactly on the doubles given: no rounding decides a verdict.
// Every test of the program that asks whether an outline crosses itself asks it here (the
// element rule every reading and the element definition judge by, the mesher's polygons, the
// macro element checks), so that one outline gets one verdict wherever it is judged.
//
// The products the orientation takes are formed without error (a fused multiply-add gives
// each product's rounding error) and summed as an exact expansion; a quick bound settles the
// common case first. Exact for every coordinate whose products neither overflow nor fall
// below the normal range of doubles: every float coordinate of the model is.
#pragma once
#include <array>
#include <cstdint>
#include <span>

// Which side of the line from a to b (x, y each) c lies on: 1 to the left, -1 to the right,
// 0 on the line.
int32_t orientation(const double* a, const double* b, const double* c);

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
