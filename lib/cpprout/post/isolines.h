// Isolines and colour bands on one triangle whose corner values are interpolated linearly.
//
// Points are addressed by 1-based index into coords (three floats each) and values (one
// float each); nodes holds the triangle's three corner indices. Edge k runs from corner k
// to corner k + 1 (edge 3 from corner 3 to corner 1). The tolerance t is in value units: a
// corner value v lies in the band [lower, upper] when lower - t < v <= upper + t, and a
// corner value within t of a level counts as level + t, so that a line through a corner
// is cut a small distance from it.
#pragma once
#include <cstdint>

// The segment of the level: segment receives two points (six floats), crossing[k] is 1
// for each edge k + 1 the level crosses, found 1 when exactly two crossings were found.
// A tolerance of exactly 0 is replaced by 0.00001 (written back).
void isoline(const float* coords, const int32_t* nodes, const float* values, float level,
             float* segment, int32_t& found, float& tolerance, int32_t* crossing);

// The polygon of the part of the triangle between the levels (exchanged in the caller's
// variables when lower exceeds upper): up to five points, closed by repeating the first,
// into polygon (18 floats); count 0 when nothing is inside.
void isoband(const float* coords, const int32_t* nodes, const float* values, float& lower,
             float& upper, float* polygon, int32_t& count, float tolerance);

// The band polygon (3 points or none, not closed) when the segment of one level passes
// through corner (1..3); distance is the coincidence distance in x and y.
void isobandcorner(const float* coords, const int32_t* nodes, const float* segment,
                   const int32_t* crossing, const float* values, float lower, float upper,
                   float tolerance, float* polygon, int32_t& count, int32_t corner,
                   float distance);
