// Surface loads of the command flast: a definition (surface kind, system nodes, limits,
// distribution, direction, total load), its element-load record of kind 1, and the four
// preparations that turn a definition into node forces on the FE structure.
//
// Record (ElementLoad words, 32 values): word 0 load set ID, 1 surface kind, 2-4 the node
// IDs of the three system nodes, 5 limit kind, 6 distribution kind, 7 coordinate system,
// 8 (plane p = const with polygon limits) the number of polygon values, 11 kind 1, 12 the
// number of node forces; values 0-3 the limits as typed, 4 the total load as typed, 5-7 the
// direction, 8-15 p1..p8, or from 9 on the polygon points (u, v) in place of p2..p8.
//
// Surface kinds: 0 plane p = f(x,y), 1 section of a circular ring, 2 cylinder, 3 plane
// p = const (rectangle or polygon). Limit kinds: 0 absolute, 1 relative, 2 polygon (kind 3
// only). Distribution kinds: 0 constant p1, 1 linear p1..p4, 2 quadratic p1..p8.
//
// The preparations read the definition (not a record), work on copies of the FE structure
// (whatever structure is current) and give node forces whose nodes are FE node indices held
// as floats; none when the conversion yields nothing (the area searches inform through the
// message window first). Every triangle and quadrilateral of the load area carries an area
// load, whatever the direction of its edges; a line or point load needs elements along the
// local axes. The plane p = const integrates the elements where they are, over the
// rectangle within the reference rectangle (up to its edges) or the polygon.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/loads/state.h"

struct SurfaceLoadDef {
  int32_t surfacekind = 3;
  int32_t limitkind = 1;
  int32_t distribution = 0;
  int32_t system = 0;
  int32_t loadset = 0;
  std::string nodes;      // the three system node IDs
  std::string limits;     // four limits, or up to eight polygon points
  std::string values;     // p1..p8
  std::string direction;  // in the local system
  float total = 0;
};

enum class SurfaceLoadCheck {
  ok,
  noloadset,   // 63285
  nosystem,    // 63315: ring section and cylinder need a coordinate system
  nonodes,     // 63589
  badlimits,   // 63590
  novalues,    // 63591
  nodirection, // 65226: the direction is 0 0 0 or does not read
};
// The checks of a definition before it is stored; a plot of the area (plotmode 1) needs no
// load set ID, no load values and no direction, a plot of the distribution (2) no load set
// ID. Polygon limits belong to the plane p = const only. The three system nodes must be
// nodes of the FE structure.
SurfaceLoadCheck checksurfaceload(const SurfaceLoadDef& d, int32_t plotmode);

// The record of a definition (words and values, no forces).
struct SurfaceLoadRecord {
  ElementLoad words{};
  std::array<float, kElemLoadValues> values{};
};
SurfaceLoadRecord surfaceloadrecord(const SurfaceLoadDef& d);

// The node forces of a definition by its surface kind. total receives the total load the
// conversion was given: for the planes the load over the area when none was typed. When
// there are none, hint is the message that says why (63749 when the conversion itself gave
// nothing), or 0 when the area search or the check of the system has said it already.
std::vector<NodeForce> surfaceloadforces(const SurfaceLoadDef& d, float& total, int32_t& hint);
std::vector<NodeForce> prepareplane(const SurfaceLoadDef& d, float& total, int32_t& hint);
std::vector<NodeForce> preparesection(const SurfaceLoadDef& d, int32_t& hint);
std::vector<NodeForce> preparecylinder(const SurfaceLoadDef& d, int32_t& hint);
std::vector<NodeForce> prepareconstant(const SurfaceLoadDef& d, float& total, int32_t& hint);

// The resultant of a surface load's forces in the local system of its system nodes (x
// towards node 2, y in the plane towards node 3): force, and the point of the local plane
// where it acts (0, 0 when it has no normal part); point and vector also in global terms.
// False for a record without forces or a degenerate system.
struct SurfaceLoadResultant {
  double force[3] = {};
  double x = 0, y = 0;
  float point[3] = {};
  float vector[3] = {};
};
bool surfaceloadresultant(int32_t record, SurfaceLoadResultant& out);

// The total of a load over the rectangle of area A: constant A p1, linear the mean of p1..p4,
// quadratic by Simpson's rule over the eight values.
float surfaceloadtotal(int32_t distribution, const float* p, float area);
