// Culling, orientation and division of the picture into screen groups, with faces cut on
// the split lines (run state of kvl000.h; float view coordinates, only x and y looked at).
//
// Parts of a cut face keep the codes of the face's sides they lie on; a side on the split
// line gets -1000, a diagonal -1 and the fourth code of a triangle part -1. Cut points on a
// side shared by two faces are made once (split-edge table keyed by the node-number sum).
// A quadrilateral crossed four times by a split line (not convex in the picture) is first
// divided on the diagonal through its reflex corner so that no part of it is lost.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/intersection/kvl000.h"

// Culls, orients and groups the run's faces; t is raised to 0.00001 x the picture's larger
// extent.
//
// A group of more faces than the group size is halved, one group at a time, until no group
// is too large or there are 400 groups. Halving pays only where the faces lie side by side:
// where many faces lie over one place (a stack, a fan of faces through one axis) the split
// line crosses most of them, both halves keep nearly all of them, and each further halving
// would copy them again (400 groups of the same faces). So a halving along an axis is made
// only when at most half of the group's faces cross its split line, or no more than 64 do
// (a small group halved once more may still come apart); the other axis is tried when the
// longer one fails, and a group that neither divides is kept whole. The face rows the
// halving adds are bounded as well: no halving is made that could take the run beyond
// three times its faces and 4000 more.
void buildgroups(float& t);
// Halves group i (index 0-based into kvlrun.groups), along axis (0 x, 1 y) or, for -1, the
// axis halvedaxis gives.
void splitgroup(int32_t i, int32_t axis = -1);
// The axis group g is halved along: y where it is higher than wide and than 5 percent of the
// picture's height, else x.
int32_t halvedaxis(const FaceGroup& g);
// The faces of group g that cross its split line along axis (corners on both sides).
int32_t crossingfaces(const FaceGroup& g, int32_t axis);
// Divides group g along axis (0 x, 1 y) at its middle into lower and upper.
void partitiongroup(const FaceGroup& g, FaceGroup& lower, FaceGroup& upper, int32_t axis);
// Cuts face f on the line coordinate(axis) = s; appends its parts to the lists.
void splitface(int32_t f, int32_t axis, float s, std::vector<int32_t>& low,
               std::vector<int32_t>& high);
// The cut node on side a-b at s: an existing one, a new one, -1 at a or -2 at b (within
// 0.2 percent of the side), or a when the side is parallel to the line.
int32_t splitnode(int32_t a, int32_t b, float s, int32_t axis);
// Grows the face table and/or the node table by 1000.
void growfacetable(int32_t faces, int32_t nodes);
