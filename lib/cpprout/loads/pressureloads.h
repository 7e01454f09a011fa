// The pressure records of the command fdruck: a constant pressure on the selected surface
// elements of the FE structure (or on the outer faces of the selected solids whose nodes are
// all selected), converted into node forces and stored as an element-load record of kind 2:
// word 0 load set ID, 10 number of element IDs, 11 kind 2, 12 number of node forces, 16 0
// (element IDs); values: the pressure, then the orientation vector; the IDs of the selected
// elements; one node force per loaded node with a force, in node order.
//
// The forces are computed before anything is stored: a pressure that gives no force leaves
// the table as it was. A pressure that is not finite counts as none.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/loads/loadareas.h"

struct PressureEntry {
  int32_t index = 0;        // in: the index asked for (below 1: the first free); out: used
  int32_t loadset = 0;
  float pressure = 0;
  float orientation[3] = {};
  int32_t nodeselection = 0;  // 1 when a node selection was given (needed for solids)
  // out: the elements whose faces gave no force (no normal or no area), by ID, and whether
  // some of them had an area, whose pressure is then missing from the forces.
  std::vector<int32_t> leftout;
  bool arealost = false;
};
enum class PressureStatus {
  stored,
  wrongstructure,   // 63564: the current structure is not the FE structure
  noloadset,        // 63285
  nopressure,       // 63591
  noelements,       // 63286
  nonodeselection,  // 63605: solids selected without a node selection
  otherkind,        // 63606
  occupied,         // the index holds a pressure with forces: store again with replace (63215)
  noforces,         // 63593
};
// forces receives the number of node forces stored.
PressureStatus storepressure(PressureEntry& e, bool replace, int32_t& forces);

// The rows a pressure acts on: copies of the selected elements, or, when solids are
// selected, the outer faces of the selected solids and the other selected elements, each
// only when all its nodes are selected.
SurfaceRows pressurerows(const StructureContainer& s);
// Rows of triangles and quadrilaterals (but 45) whose normal points against the vector are
// reversed; nothing for a zero vector.
void orientelementsbyvector(SurfaceRows& rows, const float* coords, const float* vector);
