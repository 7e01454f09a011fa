// The structure append service: adds element rows (and nodes) to the macro (type 1), FE
// (type 2) or scratch structure (any other type). Row arrays are 1-based arrays of row
// pointers; coordinates and per-element arrays are 1-based.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/model/structure.h"

// Arguments of appendstructure.
struct AppendStructure {
  int32_t type = 0;                    // target: 1 macro, 2 FE, any other the scratch structure
  int32_t* const* rows = nullptr;      // in/out: renumbered IDs are written back
  int32_t inwidth = 0;                 // words of an incoming row
  int32_t count = 0;                   // incoming rows
  const float* coords = nullptr;
  int32_t nodecount = 0;               // incoming nodes
  const int32_t* layers = nullptr;     // per incoming row, may be null
  const int32_t* colours = nullptr;    // per incoming row, may be null
  int32_t merge = 0;                   // merge coincident nodes
  float tolerance = 0;                 // in/out: see appendstructure
  int32_t renumber = 0;                // renumber clashing element IDs
  const int32_t* nodeids = nullptr;    // per incoming node, may be null
  int32_t keepnodeids = 0;             // store nodeids as the appended nodes' IDs
  int32_t* nodemap = nullptr;          // out, may be null: per incoming node (1-based) the
                                       // target's node it became
};
// Appends a self-contained structure whose node references index its own node list:
// renumbers clashing element IDs (with renumber, or whenever an incoming ID is 0 or below:
// no such ID reaches the target), merges coincident nodes with a tolerance derived from the
// edge lengths when tolerance <= 0 (the smaller tolerance used is written back), translates
// the node references and leaves the target modified. With keepnodeids the incoming node
// IDs are stored, otherwise every node ID of the target becomes its index.
void appendstructure(AppendStructure& append);
// Appends rows whose node references are taken over as they stand; selects every element of
// the target and returns its new element count.
int32_t appendelementrows(int32_t type, const int32_t* const* rows, int32_t inwidth,
                          int32_t count, const int32_t* layers, const int32_t* colours);
// The renumbering of an append (see appendstructure): when the smallest ID of the rows
// 1..count (1-based row pointers) is not above the target's largest, every row takes a new
// ID above it, in order (beyond kMaxElementId the smallest IDs the target does not hold).
// Whether they were renumbered.
bool renumberclashingids(const StructureContainer& target, int32_t* const* rows, int32_t count);
// Merge tolerance of an append (see appendstructure): from the given one, the target's and
// the incoming structure's edge lengths.
float mergetolerance(const StructureContainer& target, const int32_t* const* rows,
                     int32_t inwidth, int32_t count, const float* coords, int32_t nodecount,
                     float given);
// 1-based row-pointer array of a container's rows 1..elemcount (slot 0 null).
std::vector<int32_t*> rowpointers(StructureContainer& s);
