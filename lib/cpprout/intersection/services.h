// What the intersection subsystem offers the folders above it: the hidden-surface
// computation of a structure for an eye point, and that of the faces of a picture, which
// the drawing layer below reaches through the hook it is given at start-up.
#pragma once
#include <cstdint>

#include "cpprout/graphics/psprimitives.h"

struct StructureContainer;

// Start-up: the drawing layer's PostScript output takes the visible pieces of its faces
// from hiddenpicturefaces (graphicshooks.hiddenpicturefaces).
void installintersectionhooks();

// Visible faces of the surface mesh in container, cut where they are hidden, as a new
// structure: target 0 the macro structure, 1 the scratch structure. eye: in/out three
// floats read by eyemode (0 from the current view, 2 elevation and azimuth, otherwise the
// eye point) and replaced by the eye point used. groupsize 0 means 2000; tolerance is the
// smallest projected height of a face; perspective 1 asks for the central projection.
// Returns the number of result elements, 0 when nothing was computed (then no structure is
// changed).
int32_t runkvl(int32_t target, StructureContainer& container, float* eye, int32_t groupsize,
               float tolerance, int32_t perspective, int32_t eyemode);

// Visible pieces of the faces of a picture in window coordinates, for vector output.
// points: x, y and depth per point (depth growing away from the eye). The faces of three
// or four points are replaced by their visible pieces (new points appended after pointcount,
// origins and codes carried over, cut sides -1), farthest first; faces of fewer points
// follow unchanged. order is not used. Returns the new face count, or -1 when the pieces do
// not fit (then nothing is changed).
int32_t hiddenpicturefaces(PictureFaces& picture);
