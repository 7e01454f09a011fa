// Renumbering of the node and element IDs held by the load tables after an operation that
// gives the nodes or elements new IDs, so that every load stays on its node or element.
#pragma once
#include <cstdint>
#include <unordered_map>

// oldtonew[id] (id = 1..oldcount) is the new ID of the node that had ID id, 0 when that
// node is gone; IDs above oldcount stay as they are.
void remaploadnodeids(const int32_t* oldtonew, int32_t oldcount);

// The same renumbering without an array as large as the largest ID: changes[id] is the new
// ID of id; an ID from 1 to largest that changes does not hold becomes unlisted (-1: keeps
// its ID); IDs above largest stay as they are.
struct NodeIdChanges {
  std::unordered_map<int32_t, int32_t> changes;
  int32_t largest = 0;
  int32_t unlisted = 0;
  int32_t operator()(int32_t id) const {
    if (id < 1 || id > largest) return id;
    const auto it = changes.find(id);
    return it != changes.end() ? it->second : unlisted < 0 ? id : unlisted;
  }
};
void remaploadnodeids(const NodeIdChanges& map);
// The element IDs held by the load tables (the element lists of element loads and
// pressures, cross-section element lists) through map, as remaploadnodeids does for node
// IDs.
void remaploadelemids(const NodeIdChanges& map);
