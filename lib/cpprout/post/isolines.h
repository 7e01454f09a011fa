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

// One triangle of a field with its level or levels, as isoline and isoband take it. Built
// once for a run of triangles: nodes and the levels change per call, the outputs are read
// after each call.
struct IsoTriangle {
  const float* coords = nullptr;
  const float* values = nullptr;
  const int32_t* nodes = nullptr;      // the triangle's three corners
  float tolerance = 0;                 // in/out (isoline, see there)
  float level = 0;                     // isoline
  float* segment = nullptr;            // out (isoline): two points, six floats
  int32_t* crossing = nullptr;         // out (isoline): one flag per edge
  int32_t found = 0;                   // out (isoline)
  float lower = 0;                     // in/out (isoband, see there)
  float upper = 0;                     // in/out (isoband)
  float* polygon = nullptr;            // out (isoband): 18 floats
  int32_t count = 0;                   // out (isoband)
};

// The cut of one level through a triangle: what isoline gives (segment, crossing flags,
// found), kept so that the isoline of a level and the bands on either side of it use one
// computation.
struct LevelCut {
  float segment[6] = {};
  int32_t crossing[3] = {};
  int32_t found = 0;
};

// The cut of level through the triangle of tri (its coords, values, nodes and tolerance;
// a tolerance of 0 counts as 0.00001).
void levelcut(const IsoTriangle& tri, float level, LevelCut& cut);

// The cuts of count levels through one triangle (corners: three point numbers into points,
// 3 floats each, and values; a tolerance of 0 counting as 0.00001), as levelcut makes them:
// the segments found (6 floats each, in the order of the levels) into segments, their
// count returned. The banded pictures cut their isolines through it while they are drawn.
int32_t levelsegments(const float* points, const float* values, const int32_t* corners, const float* levels,
                      int32_t count, float tolerance, float* segments);

// The segment of the level: segment receives two points, crossing[k] is 1 for each edge
// k + 1 the level crosses, found 1 when exactly two crossings were found. A tolerance of
// exactly 0 is replaced by 0.00001 (written back).
void isoline(IsoTriangle& tri);

// The polygon of the part of the triangle between lower and upper (exchanged when lower
// exceeds upper): up to five points, closed by repeating the first, into polygon; count 0
// when nothing is inside. The cuts of lower and upper, when given, are those levelcut
// gives for them (both or neither).
void isoband(IsoTriangle& tri, const LevelCut* lowercut = nullptr, const LevelCut* uppercut = nullptr);
