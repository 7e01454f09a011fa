// Outlines of a screen group: the faces of a group merged into simple polygons around
// connected patches of faces (conventions in cutpredicates.h).
//
// Faces are merged greedily across sides shared by exactly two faces, as long as the patch
// stays a simple polygon in the picture: a face is taken only when it runs through the
// shared side against the patch's boundary, does not pinch the boundary at a second place
// and its new sides cross no side of the boundary. A side that keeps refusing (more than 3
// retries) is closed. A patch whose boundary came out too ragged for its number of faces
// (above 40 faces with more than 1.6 points per face, above 20 with more than 1.9) is
// dissolved into single faces again. Outlines run counter-clockwise; their node lists are
// closed (the first point repeated at the end).
//
// After the pair classification (outlinepairs.h) the points of an outline that run along
// the group's border are thinned to the ends of each run: the cutting then walks one side
// where the split line cut many faces.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/intersection/outlinepairs.h"

// Orientation of c against a -> b with a tolerance relative to the lengths: 1 left, -1
// right. The pivot is a when c lies at least as far from b as a does, else b; the
// tolerance is a tenth of the shorter vector from the pivot, at most 10 units. Nearly
// collinear: 0 when c lies behind the pivot, else 3 when the far flag is set (c as far from
// a as b is, pivot a; or a as far from b as c is, pivot b), 2 otherwise; 0 as well when
// the tested points lie within the tolerance of each other.
int32_t orientrel(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c);

// The outlines of a group and the pairs of overlapping outlines.
struct GroupOutlines {
  std::vector<Outline> outlines;      // node lists closed, faces 0-based
  std::vector<int32_t> faceoutline;   // per face its outline (0-based)
  std::vector<OutlinePair> pairs;     // outlinepairs.h
  std::vector<int32_t> first, count;  // the pairs of each outline
  int64_t boxpairs = 0;               // pairs whose boxes overlap; -1 beyond the limit
};

// Builds the outlines of n faces (four point numbers each, 0-based faces, counter-clockwise)
// on points 1..m, writes the face boxes (four per face), classifies the overlapping pairs
// and thins the border runs. groupbox: xmin, xmax, ymin, ymax of the group's rectangle.
// maxfaces <= 1 makes every face its own outline. pairlimit bounds the overlapping pairs
// (pairoutlines): beyond it out.boxpairs is -1 and no pair is classified. A patch whose boundary cannot be closed
// consistently is given back as single faces.
void buildoutlines(const GroupPoint* pts, int32_t m, const int32_t* faces, int32_t n,
                   std::vector<int32_t>& boxes, const int32_t* groupbox, int32_t maxfaces,
                   GroupOutlines& out, int64_t pairlimit = INT64_MAX);
