// Node IDs and node entries of rows, shared by the mesh editing kernels.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/model/structure.h"

// Gives every node of s the ID of its position and hands the load tables the old-to-new ID
// map, so that loads stay on their nodes. oldposition[k] (k = 1..s.nodecount) is the old
// position of the node now at k (0 for a new node); oldids are the IDs before the change
// (1-based, oldcount entries).
void resetnodeids(StructureContainer& s, const std::vector<int32_t>& oldids, int32_t oldcount,
                  const int32_t* oldposition);
// Node IDs 1..nodecount of a container as a copy (slot 0 unused).
std::vector<int32_t> copynodeids(const StructureContainer& s);
// Number of node entries of a row that name nodes (5 for type 20: its two nodes and the
// three additional nodes of a beam; 3 for type 22, otherwise the type's entries), at most
// rowwidth - 4; 0 for an unknown type.
int32_t rownodeentries(int32_t code, int32_t rowwidth);
