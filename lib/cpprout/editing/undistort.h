// Distortion correction of plane meshes of triangles (type 30) and quadrilaterals (type 40):
// inner nodes move towards the mean of their edge neighbours as far as no corner angle and
// no edge length gets worse than the limits (or worse than it already was). Boundary nodes
// never move.
#pragma once
#include <cstdint>

// Node marks of the elements whose mask is above 0: 0 no such element uses the node, 1 the
// node lies on an edge that exactly one of them uses, 2 inner node. Rows i = 1..elemcount
// at rows[i * rowwidth]; marks and mask are 1-based. Flagged elements of other types than
// 30 and 40 get the mask 0.
void markboundarynodes(const int32_t* rows, int32_t rowwidth, int32_t* mask, int32_t elemcount,
                       int32_t* marks, int32_t nodecount);

// Smooths the elements (rows as above) in place. With useflags set and elemflags given,
// the flags are the mask (other types' flags are set to 0); otherwise every element takes
// part. coords are 1-based (three floats per node). anglelimit in degrees (outside 5..175:
// 30), lengthfactor (below 0.05: 0.2). nodemarks (1-based, nodecount + 1) receives the
// marks of markboundarynodes. Clockwise elements are reversed in their rows. A mesh that
// is not plane is smoothed only with evenifnotplane set (a command asks 63702 first):
// otherwise nothing moves and the result is false.
bool undistort(int32_t* rows, int32_t rowwidth, int32_t* elemflags, int32_t useflags,
               int32_t elemcount, float* coords, int32_t nodecount, float anglelimit,
               float lengthfactor, int32_t* nodemarks, bool evenifnotplane);

// Entry of the numeric subdivision routines; every argument by address, unread positions
// may be null. elements: layout 0 (width node numbers, type 40, or 30 when the fourth is
// 0), 1 (type code, then width - 1 node numbers) or 4 (whole rows of the given width);
// another layout returns at once. coords: three floats per node, the first node at 0.
// innerflags (output, one per node from 0): 1 for an inner node, else 0. Smooths with
// angle 30 and factor 0.2, all elements taking part, also a mesh that is not plane.
void undistortarrays(const int32_t* elements, const int32_t* layout, const int32_t* width,
                     const int32_t* count, const void* unused5, float* coords,
                     const void* unused7, const int32_t* nodecount, const void* unused9,
                     const void* unused10, const void* unused11, int32_t* innerflags,
                     const void* unused13, const void* unused14, const void* unused15);
