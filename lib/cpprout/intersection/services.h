// What the intersection subsystem offers the folders above it: the hidden-surface
// computation of a structure for an eye point, and that of the faces of a picture, which
// the drawing layer below reaches through the hook it is given at start-up.
#pragma once
#include <cstdint>
#include <string>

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
// changed); stop, when given, tells why a run stopped at a limit or for want of memory
// (status of kvl000.h, 0 when it did not stop, and the limit that was reached).
struct KvlStop {
  int32_t status = 0;
  int64_t limit = 0;
};
int32_t runkvl(int32_t target, StructureContainer& container, float* eye, int32_t groupsize,
               float tolerance, int32_t perspective, int32_t eyemode, KvlStop* stop = nullptr);
// The text of a stopped run (kvl000.h statuses), ending in what it leaves undone.
std::string kvlstoptext(const KvlStop& stop, const std::string& undone);

// Visible pieces of the faces of a picture in window coordinates, for vector output.
// points: x, y and depth per point (depth growing away from the eye). The faces of three
// or four points are replaced by their visible pieces (new points appended after pointcount,
// origins and codes carried over, cut sides -1), farthest first; faces of fewer points
// follow unchanged. order is not used. The arrays grow through picture.grow where the pieces
// need more room. Returns the new face count, or -1 when the pieces cannot be had (then
// nothing is changed and picture.failure says why: a limit of the computation, with the
// limit in picture.limit, no memory, or no room without picture.grow).
int32_t hiddenpicturefaces(PictureFaces& picture);
