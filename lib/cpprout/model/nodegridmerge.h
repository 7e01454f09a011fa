// The mesher's merge of new nodes with the nodes already there, in one pass (see
// nodegrid.h for the grid it stands for).
#pragma once
#include <cstdint>

// Arguments of mergenodesinorder.
struct MergeInOrder {
  float box[6] = {};              // the grid as nodegridinit lays it out over box
  float gridtol = 0;
  int32_t celllimit = 12;
  int32_t expectednodes = 0;
  float* coords = nullptr;        // old nodes 1..oldcount, then the new ones
  int32_t oldcount = 0;
  int32_t newcount = 0;
  // The merge tolerances by runs of new nodes: nodes after runends[r - 1] up to runends[r]
  // (new node numbers, 1-based, ascending, the last at least newcount) take runtols[r].
  const int32_t* runends = nullptr;
  const float* runtols = nullptr;
  int32_t runs = 0;
  int32_t* map = nullptr;         // out: new node k -> final node number
};
// The same result as filing the old nodes into a grid from nodegridinit and then looking
// every new node up in order with nodegridfind (mode 0, the node's tolerance): a new node
// merges with the nearest node kept so far within its tolerance, or is kept and moves down
// to the next free slot. Built in one pass without buckets. Returns the node count (-1:
// runs that do not cover the new nodes).
int32_t mergenodesinorder(const MergeInOrder& m);
