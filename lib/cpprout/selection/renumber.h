// Renumbering by position and by attribute: new IDs for the nodes or elements of the macro
// or FE structure, in the order of their positions along the axes of an axis-order key, or
// in the order of a row attribute, and everything that refers to those IDs kept in step.
//
// Axis-order keys: "xyz", "xzy", "yxz", "yzx", "zxy", "zyx" (every axis 1024 cells) and
// "xy", "xz", "yx", "yz", "zx", "zy" (the missing axis one cell); the first letter names
// the axis along which the numbering runs fastest. Any other text counts as "xyz".
//
// The new IDs are worked out in the selection-flag array of the renumbered kind (> 0: the
// entity's new ID; anything else: its ID stays). The resulting IDs of the kind must be
// positive and pairwise distinct, else message 63327 and nothing changes.
#pragma once
#include <cstdint>
#include <vector>

// Sort order code (1..6) and cell counts per axis (x, y, z) of a key.
void axisorderkey(const char* key, int32_t& order, int32_t cells[3]);

// Renumbers the nodes (kind 1) or elements (kind 2) of structure type 1 (macro) or 2 (FE):
// nodes of the selected elements (every node when every element is selected), or the
// selected elements, numbered start, start + step, ... in position order, positions in
// coordinate system csys (0 global). Nothing outside the structure is touched (what refers
// to the IDs is the sort command's to bring in step, between planrenumber and
// applyrenumber). Clears the structure's saved flag.
void renumber(int32_t structtype, int32_t kind, int32_t start, int32_t step, const char* key,
              int32_t csys);

// A renumbering worked out and checked, not yet applied: the entities' IDs before and after
// (1-based; a new ID above 0, anything else keeps the entity's ID). The kind's selection
// flags of the structure hold the new IDs too, as applyrenumber takes them.
struct Renumbering {
  int32_t structtype = 0;
  int32_t kind = 0;
  int32_t count = 0;
  std::vector<int32_t> oldids, newids;
};
// The first step of renumber: false when there is nothing to renumber or the new IDs are
// refused (63327; 63312 for an undefined system). Clears the structure's saved flag.
bool planrenumber(int32_t structtype, int32_t kind, int32_t start, int32_t step,
                  const char* key, int32_t csys, Renumbering& plan);
// The new IDs go into the structure, which is sorted by them.
void applyrenumber(const Renumbering& plan);

// Orders the count points (1-based, three floats each) whose newids entry is above 0 by
// grid cell and writes start + k step into newids of the k-th (from 0). cells and order as
// axisorderkey gives them. Result: the number of points numbered.
int32_t numberbyposition(const float* points, int32_t count, int32_t* newids, int32_t start,
                         int32_t step, const int32_t cells[3], int32_t order);

// 0 when the IDs (1-based list of count; sorted ascending in place) are all positive and
// pairwise distinct; otherwise message 63327 and 1.
int32_t checkuniqueids(int32_t* ids, int32_t count);

// Numbers the selected elements of structure type 1 or 2 by attribute 1 group ID, 2
// mechanical type ID, 3 element ID (ties by ascending ID), start + k step, then restores
// the ID order of the rows. Refuses duplicate IDs (63327); subdivision records and
// reference points of the macro structure follow. Result: 0 renumbered, 1 refused or
// nothing to do.
int32_t renumberbyattribute(int32_t structtype, int32_t attribute, int32_t start, int32_t step);
