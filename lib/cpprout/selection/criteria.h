// The part selections of the element and node selection dialogs: elements by a criterion,
// nodes by ID range, coordinate box or the selected elements, and the combination of a part
// selection with the element or node selection. Flags are 1-based (count + 1 entries).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct StructureContainer;

// The criterion codes of the eight criterion radios of the element selection dialog.
inline constexpr int32_t kCriterionCodes[8] = {2, 3, 4, 5, 10, 13, 14, 15};

// Marks elements of s (structure type 1 macro, 2 FE) into flags (cleared first) by a
// criterion: 2 ID, 3 group, 4 element type, 5 mechanical type (at most two values in rising
// order: the closed range; otherwise the listed values), 10 layer range, 13 coordinate box
// "xmin xmax ymin ymax zmin zmax [system]" (every node inside), 14 pattern range (macro
// structure with subdivision records), 15 node numbers. Returns false when the box names an
// undefined coordinate system (nothing marked).
bool markbycriterion(StructureContainer& s, int32_t type, int32_t criterion, const std::string& text,
                     std::vector<int32_t>& flags);
// Nodes 1..n whose ID (closed range, one value: that ID) lies in the text's range.
void marknodeidrange(const StructureContainer& s, const std::string& text, std::vector<int32_t>& flags);
// Nodes inside the box "xmin xmax ymin ymax zmin zmax [system]"; false for an undefined system.
bool marknodebox(const StructureContainer& s, const std::string& text, std::vector<int32_t>& flags);
// The nodes of the selected elements: all, only corners, or one face of wedges and
// hexahedra (top: the first face, base: the second; top wins).
void markelementnodes(StructureContainer& s, int32_t corners, int32_t base, int32_t top,
                      std::vector<int32_t>& flags);
// Combines part into selection over 1..count: 1 add, 2 intersection, 3 delete, 4 complement.
// False (nothing changes) when the part selection is empty.
bool combineselection(std::vector<int32_t>& selection, const std::vector<int32_t>& part,
                      int32_t count, int32_t kind);
