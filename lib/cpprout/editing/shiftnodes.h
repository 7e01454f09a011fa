// Shifting nodes onto regular surfaces: every selected node of a structure moves onto a
// coordinate plane, a circular cylinder, a sphere, a torus or a cone by changing one of
// its coordinates only.
//
// Conventions:
// - Surface kinds: 1 x, 2 y, 3 z = value (global, or the first, second or third local
//   coordinate of any system); 4 cylinder, 5 sphere, 6 torus with the radius r = value, in
//   a cylindrical (kind 2), spherical (3) or toroidal (4) system, where r is the first local
//   coordinate; 7 a cone through two nodes in a cylindrical system: r runs linearly in the
//   system's z between the nodes' (r1, z1) and (r2, z2).
// - A node moves when its change m = |target - current| is not above the maximum distance
//   (a maximum of 0 or less: no limit). It is marked for display unless m is below the
//   marking threshold u: a thousandth of the maximum distance, for the cone a ten
//   thousandth of the larger radius, otherwise a thousandth of the city-block distance of
//   nodes 1 and 2.
// - Nodes that do not move keep their coordinates bit for bit (nothing goes through a
//   conversion and back for them).
// - The routine shows no message: refusals come back as their message id and argument,
//   and leave the structure unchanged.
#pragma once
#include <cstdint>
#include <vector>

struct ShiftNodes {
  int32_t type = 2;           // 1 macro, 2 FE structure
  int32_t kind = 0;           // surface kind 1..7
  float value = 0;            // plane value or radius
  int32_t cone[2] = {};       // the two cone nodes (positions)
  float maxdistance = 0;      // 0 or less: no limit
  int32_t coordsys = 0;       // 0 global
};

struct ShiftResult {
  int32_t refusal = 0;         // 63315, 63307, 63312, 63317, 63298 (cone nodes unusable)
  int32_t refusalarg = 0;
  int32_t moved = 0;           // nodes that took their target
  float biggest = 0;           // the largest change of a moved node
  std::vector<int32_t> marks;  // 1-based: 1 for the moved nodes to show
};

// Moves the nodes whose selection flag is 1 or more onto the surface.
ShiftResult shiftnodestosurface(const ShiftNodes& args);
