// Beam result diagrams (plot kind 13): over each selected two-node beam (type 20) of the FE
// structure a band of quadrilaterals stands in the plane of the beam and the plane vector,
// its height at each point proportional to the combined result there; all of them in the
// display list "m_bar".
//
// The results are the store's sets of the beam kinds 30 to 35 with a factor: the first
// such set in store order decides the kind K and the values per element n, and every set of
// kind K with n values per element and a factor takes part with its factor. Per element:
// kind 30 one value, constant along the beam; 31 the values at both ends; 32 and 33 n
// values at equal steps from the first node to the second. The largest absolute combined
// value over the selected beams gets the height beamheight.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/post/quadfaces.h"

struct StructureContainer;
struct PostStore;

// One quadrilateral of a band: P0, P1 on the beam, P2 over P1, P3 over P0.
using BeamFace = QuadFace;

// The bands of the selected beams (selection: per element, > 0 drawn), in element order;
// empty when no set takes part or every combined value is 0. plane (0, 0, 0) stands for
// (0, 0, 1).
std::vector<BeamFace> beambands(const StructureContainer& fe, const PostStore& store, const std::vector<float>& factors,
                                const std::vector<int32_t>& selection, float height, const float* plane);

// The plot: the bands of the current settings into "m_bar", then a redraw.
void beamdiagram();
