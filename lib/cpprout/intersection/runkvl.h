// The hidden-surface driver and the face data of surface meshes.
#pragma once
#include <cstdint>

#include "cpprout/intersection/services.h"

struct StructureContainer;

// One face per element of a mesh of triangles and quadrilaterals (types 30 and 40), with
// the edge codes of every side (0..2000 angle code, 3000 free side, 5000 side of more than
// two faces). Does nothing when the container has face rows for every element.
void buildfacedata(StructureContainer& s);

// The eye point of a run: mode 0 from the current view (azimuth, polar angle, target),
// mode 2 from elevation eye[0] and azimuth eye[1] around the current view's target, any
// other mode eye as it stands. Distance 100000; degrees converted with 3.1416 / 180.
void kvleyepoint(int32_t eyemode, float* eye);
