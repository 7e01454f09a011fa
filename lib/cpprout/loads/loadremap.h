// Renumbering of the node and element IDs held by the load tables after an operation that
// gives the nodes or elements new IDs, so that every load stays on its node or element.
#pragma once
#include <cstdint>
#include <unordered_map>

// A renumbering of IDs: changes[id] is the new ID of id (0 for a node that is gone: the
// next check of the assignments drops its loads); an ID from 1 to largest that changes does
// not hold becomes unlisted (-1: keeps its ID); IDs above largest stay as they are.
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
// Every node ID of the load tables through map (a force's node number counts as an ID up
// to largest).
void remaploadnodeids(const NodeIdChanges& map);
// The element IDs held by the load tables (the element lists of element loads and
// pressures, cross-section element lists) through map, as remaploadnodeids does for node
// IDs.
void remaploadelemids(const NodeIdChanges& map);
