// Extrusion of the plane mesh of a polygon macro element into layers of wedges and
// hexahedra along its sweep vector.
#pragma once
#include <cstdint>
#include <vector>

// Arguments of extrudemesh.
struct MeshExtrusion {
  int32_t rowwidth = 0;                // at least 12 with quadrilaterals
  int32_t elemcount = 0;               // in/out
  int32_t nodecount = 0;               // in/out
  float ratio = 1;                     // in/out: last layer over first
  int32_t levels = 0;                  // in/out
  const float* vector = nullptr;       // the sweep
};
// Sweeps the plane mesh of rows 1..elemcount (types 30 and 40, nodes 1..nodecount) along
// vector in levels + 1 layers graded by ratio: triangles become wedges (60),
// quadrilaterals hexahedra (80). A negative level count becomes 0 and a ratio not above 0
// becomes 1.0 (written back). rows and coords grow as needed; the counts are updated.
void extrudemesh(MeshExtrusion& extrusion, std::vector<int32_t>& rows,
                 std::vector<float>& coords);
