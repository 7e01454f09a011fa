// Mirroring of elements at a plane: the selected elements of a structure get mirror images
// with new IDs, their node order rearranged so that they keep a positive orientation, and
// the mirror nodes that fall onto existing nodes merged with them.
//
// Conventions:
// - The plane is x = x0, y = y0, z = z0 (kinds 1 to 3) or the plane through three nodes
//   (kind 4; node numbers are positions in the node table): origin at the first, x axis
//   towards the second, the x-y plane through the third.
// - Every node gets a mirror node; afterwards the nodes that no element uses are removed,
//   coincident nodes merged (the tolerance derived from the edge lengths), and every node
//   ID becomes the node's position. The load tables follow: a load stays on its node.
// - One-node elements on a coordinate plane (within a thousandth of the largest coordinate
//   difference of nodes 1 and 2) are not mirrored: their image would be themselves.
// - The routines show no message of their own but the merge count of the node compression
//   (63394); refusals and the types left out come back to the caller.
#pragma once
#include <cstdint>
#include <vector>

// Rearranges the node entries of a row (words 4 on) into the order of its mirror image;
// false, with the row unchanged, for a type without a mirror order.
bool mirrornodeorder(int32_t* row);

struct MirrorOptions {
  int32_t type = 2;            // 1 macro, 2 FE structure
  int32_t plane = 1;           // 1 x, 2 y, 3 z = value, 4 three nodes
  float value[3] = {};         // x0, y0, z0
  int32_t nodes[3] = {};       // the plane nodes of kind 4
  int32_t groupmode = 0;       // 0 source group, 1 source group + groupvalue, 2 groupvalue
  int32_t groupvalue = 0;
};

struct MirrorResult {
  int32_t refusal = 0;                // message id: 63426 (a plane node missing), 63322,
                                      // 65223 (no element IDs left for the images)
  int32_t refusalarg = 0;
  int32_t added = 0;                  // mirrored elements appended
  int32_t keptnodes = 0;              // the nodes before the run that are still there
  std::vector<int32_t> leftouttypes;  // types without a mirror order, once each (at most 20)
};

// Mirrors the selected elements of the structure; nothing changes on a refusal.
MirrorResult mirrorstruct(const MirrorOptions& options);
