// One distributed surface load (the command flast) turned into node forces: the load acts
// on the loaded quadrilaterals inside a load rectangle given in the developed local
// coordinates of a plane, a circular ring section or a cylinder fixed by three system nodes
// (surfloadframes.h), with a constant, bilinear or eight-node quadratic intensity p1..p8 and
// a direction in the local system; a total load rescales the result.
//
// The conversion runs in three stages: the faces and their point list (prepareloadfaces),
// the frame of the surface (surfloadframes.h), the integration over the aligned faces
// (loadintegration.h); then the nodal sums become forces:
// - Round-off and total (roundoff.h): a nodal value whose size is at most a millionth of
//   the largest value's carries no load; S' is the sum of the rest. A typed total T brings
//   the values to add up to |T| whatever the pressures' signs; the load's own total (no
//   total typed) gives their size and leaves them their sign. No values left, or S' = 0: no
//   forces.
// - Direction: the local direction (0, 0, 1 when not taken from the parameters) turned
//   into the components of the temporary system -99 (plane (v dx, v dy, v dz); ring section
//   (v dy, -v dx, v dz); cylinder (-v dz, -v dx, v dy), dx and dz negated for a negative
//   orientation value) and converted to global components at the node.
// - Output: one entry per node that keeps a value, in ascending node order; components
//   that are round-off beside the largest component of the load are written as 0, and a
//   node left without a component gets no entry.
// Nothing is judged against the sum or the number of the values: a fine mesh, whose every
// share is a small part of the sum, gives every node of its loaded faces its force.
//
// Failures give no entries (status says which): a loaded element below type 60 that is no
// triangle (30, 32) or quadrilateral (40, 42); solids other than hexahedra; no loaded face; the frame conditions;
// relative limits reversed by more than 1e-4; a surface kind other than 1 to 3; polygon
// limits (they belong to the constant-pressure plane, polyload.h); a load summing to nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/loads/roundoff.h"

struct SurfLoadParams {
  int32_t systemnodes[3] = {};  // a, b, c: node indices of the caller's numbering
  float givenradius = 0;        // cylinder: above 0 replaces the radius found from the faces
  float limits[4] = {};         // xl, xr, yl, yr
  float p[8] = {};              // corner values, then the edge midpoint values
  float direction[3] = {0, 0, 1};
  LoadTotal total;              // none: no rescaling
  int32_t loadset = 0;
  int32_t extra = 0;            // carried into every entry
};
struct SurfLoadOptions {
  int32_t surfacekind = 1;       // 1 plane, 2 circular section, 3 cylinder, 4 polygon plane
  int32_t limitkind = 1;         // 1 absolute, 2 relative, 3 polygon
  int32_t directionsource = 1;   // 0 takes (0, 0, 1)
  int32_t facedistribution = 1;  // 1 corners only; else faces of type 42 give to all eight nodes
};
struct SurfLoadEntry {
  int32_t node = 0;
  int32_t loadset = 1;  // the load set ID, 1 when it is below 1
  int32_t extra = 0;
  float force[3] = {};
};
enum class SurfLoadStatus {
  done,
  badelement,    // a loaded element that is no triangle or quadrilateral, or a solid other than a hexahedron
  nofaces,       // no loaded face
  frame,         // the surface's frame conditions (surfloadframes.h)
  notaligned,    // faces not aligned with the local axes
  badlimits,     // reversed relative limits, polygon limits
  badkind,       // surface kind 4 or unknown
  noload,        // the load sums to nothing
};
struct SurfLoadResult {
  SurfLoadStatus status = SurfLoadStatus::done;
  std::vector<SurfLoadEntry> entries;
  std::vector<double> values;  // the scalar nodal values after rescaling, 1-based
};
// coords: nodes 1..nodecount (1-based, global); rows: elemcount rows of width words naming
// nodes 1..nodecount; loaded: per element (0-based), at least 1 for a loaded one (null: all);
// offaxes: per element (0-based, null: none), non-zero for a quadrilateral whose edges do
// not follow the local axes (the plane only): an area load integrates it over its own
// shape, a line or point load leaves it alone.
SurfLoadResult surfload_to_nodes(const float* coords, int32_t nodecount, const int32_t* rows, int32_t width,
                                 int32_t elemcount, const int32_t* loaded, const SurfLoadParams& params,
                                 const SurfLoadOptions& options, const int32_t* offaxes = nullptr);

// The load values completed: when p2 + ... + p8 is 0 (the sum) the load is constant p1;
// otherwise, when p5 + ... + p8 is 0, the midpoints are the means of their corners.
void completeloadvalues(float* p);
