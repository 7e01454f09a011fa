// Small routines of the numeric kernel that the other kernel routines call: the circle
// through three points of an edge, cross products and angles, the frame of a coordinate
// system from three points, an index quicksort and the ordering of points by grid cells.
//
// Conventions: point lists are 1-based like the node coordinates of a container (point k
// at coords[3k..3k+2], slot 0 unused); int lists are 1-based too (entries 1..n, slot 0
// unused). Fixed-size records (vectors, tangents, the circle record, boxes) are plain
// 0-based arrays. Reals are single precision. Failure goes to numerr (state.h).
#pragma once
#include <cstdint>

// Arguments of circle3points.
struct Circle3Points {
  const float* coords = nullptr;
  int32_t i1 = 0;                  // first end
  int32_t i2 = 0;                  // second end
  int32_t i3 = 0;                  // middle point; 0 for a straight edge
  float tolerance = 0;             // smallest sine of the corner that spans a circle
  int32_t level = 2;
  float* circle = nullptr;         // out: 5 floats
  float* tangents = nullptr;       // out: 6 floats
  float radius = 0;                // out
};
// Circle (or straight line) through the points i1, i2 and i3. circle receives {centre x,
// y, z, arc angle in radians from i1 through i3 to i2, radius}; tangents receives the unit
// tangent at i1 (along the arc) and at i2 (pointing back), written only with level 2 or
// more. level below 1 gives centre and radius only, below 2 adds the arc angle. A straight
// edge (no middle point, or a sine of the corner below the tolerance) gives radius 0 and a
// zero record. Degenerate middle points (coinciding with an end) give radius 0 as well.
void circle3points(Circle3Points& arc);

// out = a x b. flag 0: plain. Otherwise the vector is normalised when longer than 1e-8
// and flag becomes 0; a shorter vector stays as computed and flag becomes 1.
void crossproduct(const float* a, const float* b, float* out, int32_t& flag);

// Length of a x b (valuemode < 1) or the sine of the angle between a and b; anglemode 1
// turns the sine into radians, 2 into degrees. 0 for (nearly) parallel vectors.
void vectorangle(const float* a, const float* b, float& out, int32_t valuemode,
                 int32_t anglemode);

// Frame of a coordinate system: points[0..2] origin P0, [3..5] a point on the x axis,
// [6..8] a point in the xy plane. On success workframe (state.h) receives the origin and
// the unit x, y, z axes and status becomes 0; on failure numerr = 1, status and
// workframe stay as they were.
void framefrom3points(const float* points, int32_t& status);

// Sorts the 1-based arrays first and second (n entries each) together. mode 1 ascending
// by second, 2 ascending by first, 3 descending by second, 4 descending by first; a
// negative mode m means |m - 2|, other modes act as 1. work holds 2n ints (1-based) used
// as the stack of ranges. Equal keys keep no particular order.
void quicksortindex(int32_t* first, int32_t* second, int32_t* work, int32_t n, int32_t mode);

// Arguments of sortnodesbyaxis.
struct NodeAxisSort {
  const float* coords = nullptr;   // points 1..n
  int32_t n = 0;
  const float* box = nullptr;      // {x min, x max, y min, y max, z min, z max}
  int32_t cellsx = 1;              // in/out: cells per axis, raised to at least 1
  int32_t cellsy = 1;              // in/out
  int32_t cellsz = 1;              // in/out
  int32_t axisorder = 1;
  int32_t* order = nullptr;        // out: 1-based, n entries
  int32_t* keys = nullptr;         // out: 1-based, 3n entries (n keys, then 2n work words)
  int32_t insidecount = 0;         // out
};
// Orders the n points by grid cell of the box. Cell counts below 1 are raised to 1.
// axisorder 1..6 chooses the fastest..slowest axis: (x,y,z), (x,z,y), (y,x,z), (y,z,x),
// (z,x,y), (z,y,x); any other value leaves everything else alone. order receives the point
// numbers, the first insidecount of them inside the box, cell by cell.
void sortnodesbyaxis(NodeAxisSort& sort);
