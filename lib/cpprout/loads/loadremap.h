// Renumbering of the node IDs held by the load tables after an operation that gives the
// nodes new IDs, so that every load stays on its node.
#pragma once
#include <cstdint>

// oldtonew[id] (id = 1..oldcount) is the new ID of the node that had ID id, 0 when that
// node is gone; IDs above oldcount stay as they are.
void remaploadnodeids(const int32_t* oldtonew, int32_t oldcount);
