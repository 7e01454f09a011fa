// The three stored element and node selections of a structure (sets 1 to 3) and the
// highlighting of a selection in the graphics window.
//
// Element sets hold element IDs (so a set survives sorting and deleting other elements),
// node sets hold node numbers; both run from slot 0 and end at their first zero entry.
#pragma once
#include <cstdint>

struct StructureContainer;

// Stores the selected elements (nodes flag 0: their IDs above 0) or nodes (nodes flag 1:
// their numbers) of the container as set n (1..3) and reports the count (messages 63368 /
// 63370). A set number outside 1..3 does nothing.
void saveselectionset(StructureContainer& s, int32_t nodes, int32_t n);
// Replaces flags (1-based, element or node count + 1 entries) by stored set n: all flags
// are cleared first, so a set never saved gives an empty selection; IDs that name no
// element any more are dropped. A set number outside 1..3 changes nothing.
void recallselectionset(StructureContainer& s, int32_t nodes, int32_t n, int32_t* flags);
// Marks the selected elements (at their centres) or nodes of the structure of the type in
// the display list "m_temp"; warning 63524 when the picture shows the other structure.
void showselection(int32_t type);
void shownodeselection(int32_t type);
