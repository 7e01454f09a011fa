// Exact visibility inside one screen group, the oracle the outline path of the
// hidden-surface library is checked against: every face keeps exactly the part of its
// picture that no face in front of it covers (kvl000 with subtractgroup as its group step).
//
// Each face is one convex planar piece, or two triangles when it is not convex or not plane
// in the group's integer coordinates. The part of face f hidden by face g is the convex
// region where both pictures overlap and g's plane lies in front of f's (larger depth); two
// faces in one plane hide nothing of each other (a doubled face shows twice, and each of two
// bodies lying against each other keeps its sides). That region is cut out of f's remaining
// pieces along its sides; what is left is f's visible part as convex pieces, written as
// triangles and quadrilaterals. Pieces keep the codes of the face sides they lie on; sides made by the
// cutting get -1. Candidate pairs come from a uniform grid over the group, so the work
// grows with the number of overlapping pairs, not with the square of the faces.
//
// Corners of cut pieces are not rounded: they stay at the exact crossing points (double),
// so the visible pieces tile the visible picture without gaps, and without overlaps but
// where faces lie in one plane.
//
// With d.penetration set, res.penetration lists the crossing points of faces that pass
// through each other (see kvl000.h), hidden ones included, each point once.
#pragma once
#include "cpprout/intersection/kvl000.h"

void subtractgroup(const GroupData& d, GroupResult& res);
