// Local questions where two outlines of a group touch: orientation with tolerance, positions
// of points against corners and sides, depth orders, the depth of a face's plane and the
// face of an outline that holds a point (conventions in cutpredicates.h).
//
// Positions against a corner: 2 along its next side, 1 along its previous side, 0 inside,
// -1 outside. Against a side: 1 on its line, 0 to its left (inside), -1 to its right.
// Depth results: 1 the tested point is in front, -1 the outline is in front, 0 equal within
// 3 or no order.
#pragma once
#include <cstdint>

#include "cpprout/intersection/cutpredicates.h"

// The faces of a group as the outline routines see them.
struct GroupFaces {
  const GroupPoint* pts = nullptr;  // 1-based
  const int32_t* faces = nullptr;   // four point numbers per face (0-based faces), 4th 0: triangle
  const int32_t* boxes = nullptr;   // xmin, xmax, ymin, ymax per face
};

// A list of faces (0-based indices into GroupFaces) of one outline.
struct FaceList {
  const int32_t* faces = nullptr;
  int32_t count = 0;
};

// Orientation of c against a -> b with tolerance 3 x the larger L1 length: 1 left, -1 right;
// when nearly collinear 3 at or beyond b, 2 between a and b (in front of a), else 0.
int32_t orient3(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c);

// Depth of the plane of face f at (x, y), from the corner nearest in L1 and its neighbours;
// the apex depth when their triangle is degenerate (|D| < 10).
int32_t facedepthat(const GroupFaces& g, int32_t f, int32_t x, int32_t y);
// First face of the list whose box holds (x, y) and that has (x, y) on the left of or on
// every side; -1 when none. marker = side index (0-based) + 10 when the point lies on that
// side, else 0.
int32_t findfaceat(const GroupFaces& g, const FaceList& list, int32_t x, int32_t y,
                   int32_t& marker);
// Depth order of point c against the side a -> b (depth interpolated along the side).
int32_t edgedepthorder(const GroupFaces& g, int32_t a, int32_t b, int32_t c);
// Depth order of point x against face f.
int32_t pointfaceorder(const GroupFaces& g, int32_t f, int32_t x);
// Depth order of point x against the faces of an outline that hold the corner point s.
int32_t cornerfacedepth(const GroupFaces& g, int32_t s, int32_t x, const FaceList& list);
// Position of point x against the corner p -> s -> n of an outline; d is the depth result.
int32_t cornerposition(const GroupFaces& g, int32_t p, int32_t s, int32_t n, const FaceList& list,
                       int32_t x, int32_t& d);
// Position of point x against the side p -> n of an outline; d is the depth result.
int32_t sideposition(const GroupFaces& g, int32_t p, int32_t n, const FaceList& list, int32_t x,
                     int32_t& d);

// Arguments of classifycorner: outline A by its corner pa -> sa -> na, outline B by its
// corner pb -> sb -> nb, each with its faces.
struct CornerMeeting {
  int32_t pa = 0, sa = 0, na = 0;
  FaceList afaces{};
  int32_t pb = 0, sb = 0, nb = 0;
  FaceList bfaces{};
  int32_t sidemode = 0;            // B is given by its side pb -> nb (sb unused)
  int32_t t = 0;                   // out: relation
  int32_t o = 0;                   // out: depth order
};
// Relation of two outlines at a place where they meet: t = 0 touch, 1 A inside B, 2 B inside
// A, 3 crossing, 4 coinciding; o = 0 equal or none, 1 A in front, 2 B in front, 3
// contradictory.
void classifycorner(const GroupFaces& g, CornerMeeting& meeting);
