// Shape check of a face pattern: the pattern, built in the unit square (or the collapsed
// unit triangle), is laid onto the flattened real face, smoothed there and mapped back to
// face parameters, so that its elements come out well shaped on the macro element.
#pragma once
#include <cstdint>

struct MappedMesh;

// localpoints: the macro element's points (1-based, three floats each); nodelist: its
// corner slots 1.. (local point numbers, a negative entry counts by its magnitude);
// macrotype 30/60 triangles, others quadrilaterals. Rows 1..elemcount and points
// 1..nodecount of mesh (parameters) are read; the points are overwritten with the smoothed
// parameters. A degenerate face, or one that cannot be flattened or mapped back, is left
// as generated.
void check_face_shape(const float* localpoints, const int32_t* nodelist, int32_t macrotype,
                      MappedMesh& mesh, int32_t elemcount, int32_t nodecount);
