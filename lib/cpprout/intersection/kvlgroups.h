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
void buildgroups(float& t);
// Halves group i (index 0-based into kvlrun.groups).
void splitgroup(int32_t i);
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
