// Overlap classification of the outlines of a group: for every pair of outlines whose boxes
// overlap, whether their boundaries cross, one lies inside the other or they coincide, and
// which one is in front (conventions in cutpredicates.h and cornerclass.h).
//
// An outline is a closed list of group points (the first point repeated at the end,
// counter-clockwise) around a connected set of faces of the group. Single-face outlines
// (every face its own outline) are built by singlefaceoutlines.
//
// Pair code, seen from the first outline i of a pair (i < k):
//   -1 / 1  boundaries cross; i / k in front
//   -2 / 2  k lies inside i (or they coincide); i / k in front
//   -3 / 3  i lies inside k; i / k in front
//   -4      the areas overlap but the order is undecided or contradictory, or a containment
//           is contradicted by the boxes
// Outlines that only touch, or whose boxes overlap by 3 units or less, get no pair.
#pragma once
#include <climits>
#include <cstdint>
#include <vector>

#include "cpprout/intersection/cornerclass.h"

struct Outline {
  std::vector<int32_t> nodes;  // closed: nodes.back() == nodes.front()
  std::vector<int32_t> faces;  // 0-based group faces
};

struct OutlinePair {
  int32_t other = 0;  // 0-based outline index
  int32_t code = 0;
};

// Group box and border flag: sides along the group's border are compared as runs.
struct OutlineGroup {
  GroupFaces faces;
  int32_t box[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
  int32_t border = 0;             // 1 unless xmin = xmax
};

// Every face its own outline; boxes (four per face) are written into boxes.
std::vector<Outline> singlefaceoutlines(const GroupPoint* pts, const int32_t* faces, int32_t count,
                                        std::vector<int32_t>& boxes);

// Relation and depth order of outline A against outline B: relation -1 no overlap, 0 contact,
// 1 A inside B, 2 B inside A, 3 crossing, 4 coinciding; order -1 none, 0 equal, 1 A in
// front, 2 B in front, 3 contradictory.
// Pairs of single-face outlines that lie clearly apart in depth and keep clear of each other
// are answered from the two convex polygons at once (quickclassify) unless shortcut is false.
void classifypair(const OutlineGroup& g, const Outline& a, const Outline& b, int32_t& relation,
                  int32_t& order, bool shortcut = true);
// The answer for two single-face convex outlines more than 8 units apart in depth whose
// corners stay more than 8 units from each other's sides (and share no point): separated,
// one inside the other, or crossing; false for every other pair.
bool quickclassify(const OutlineGroup& g, const Outline& a, const Outline& b, int32_t& relation,
                   int32_t& order);
// Folds one local finding (type t, order o) into the relation of a pair.
void foldrelation(int32_t t, int32_t o, int32_t& relation, int32_t& order);

// All pairs of overlapping outlines: pairs of outline i follow one another from first[i],
// count[i] of them. limit bounds the pairs whose boxes overlap (and four times as many
// boxes met on the way, the sweep's work): beyond it nothing is classified, the lists stay
// empty and the result is -1. Otherwise the number of pairs whose boxes overlap.
int64_t pairoutlines(const OutlineGroup& g, const std::vector<Outline>& outlines,
                     std::vector<OutlinePair>& pairs, std::vector<int32_t>& first,
                     std::vector<int32_t>& count, int64_t limit = INT64_MAX);
