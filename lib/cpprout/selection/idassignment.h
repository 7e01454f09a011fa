// Attributes of the selected elements (selection flag > 0) of a structure: group ID (row
// word 3), mechanical type ID (row word 2), colour index and layer ID, set to given values
// or derived from the rank of the group or mechanical type IDs among the selected
// elements; group IDs copied to mechanical type IDs and back.
#pragma once
#include <cstdint>

struct StructureContainer;

// The ten values of one assignment, in the order of the "_1" group of its journal line.
struct IdAssignment {
  int32_t groupon = 0;
  int32_t groupid = 0;
  int32_t mechon = 0;
  int32_t mechid = 0;
  int32_t colouron = 0;
  int32_t colour = 0;
  int32_t layeron = 0;
  int32_t layerid = 0;
  // 1 given values, 2 colour from group rank, 3 colour from mechanical type rank, 4 layer
  // from group rank, 5 layer from mechanical type rank, 6 group := mechanical type,
  // 7 mechanical type := group; any other value changes nothing.
  int32_t mode = 1;
  int32_t ix1 = 0;  // first colour of modes 2 and 3 (2 when outside 1..250)
};

// True when a layer ID fits the structure type: 0..99 macro, 100..199 FE (type 2).
bool layeridfits(int32_t type, int32_t layerid);
// Applies the assignment to the selected elements of s (type 2 FE, else macro). Refused
// (-1, nothing changed) when the layer is on and its ID does not fit the type. Otherwise
// the number of elements changed; a change marks the structure unsaved.
int32_t assignattributes(StructureContainer& s, int32_t type, const IdAssignment& a);
// The largest group ID (which 1), mechanical type ID (2), colour index (3) or layer ID (4)
// over all elements of s, from 0, plus 1; when the largest is 2147483647 (no ID is left
// above it), the smallest positive one that no element holds.
int32_t nextattributeid(const StructureContainer& s, int32_t which);
