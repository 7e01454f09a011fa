// The three stored element and node selections of a structure (sets 1 to 3) and the
// highlighting of a selection in the graphics window.
//
// Element sets hold element IDs (so a set survives sorting and deleting other elements),
// node sets hold node numbers; both run from slot 0 and end at their first zero entry.
#pragma once
#include <cstdint>
#include <vector>
#include <string>

#include "cpprout/framework/fileresult.h"
#include "cpprout/selection/services.h"

struct StructureContainer;

// saveselectionset: services.h.
// Element set n (1..3) of the container becomes the IDs, zero-ended and at least as long as
// the elements the container holds room for. A set number outside 1..3 does nothing.
void storeelementset(StructureContainer& s, int32_t n, const std::vector<int32_t>& ids);
// Replaces flags (1-based, element or node count + 1 entries) by stored set n: all flags
// are cleared first, so a set never saved gives an empty selection; IDs that name no
// element any more are dropped. A set number outside 1..3 changes nothing.
void recallselectionset(StructureContainer& s, int32_t nodes, int32_t n, int32_t* flags);
// Marks the selected elements (at their centres) or nodes of the structure of the type in
// the display list "m_temp"; false when the picture shows the other structure (nothing
// marked: the command warns 63524).
bool showselection(int32_t type);
bool shownodeselection(int32_t type);

// Selects the nodes of the selected elements (every node when every element is selected)
// and returns the number of selected nodes; 0 when the structure has no elements.
int32_t selectnodesofelements(StructureContainer& s);
// Selects the elements that reference at least one selected node; their number.
int32_t selectelementsofnodes(StructureContainer& s);

// --- Set files (".ewm" macro structure, ".ewf" FE structure) -------------------------------
// The three element sets as text:
//   "Element selection sets: Macro structure " (or "FE structure"), newline
//   " <type> <element count> <n1> <n2> <n3> ", newline
//   for each set with n > 0: " <id>" n times, 21 IDs on its first line and 20 on every
//   further one, each set ending with a newline.
// The file name completed with the extension of the structure type: ".ewm" (type 1) or
// ".ewf"; a four-character extension not beginning with ".ew" is replaced, a longer one
// kept and the extension appended.
std::string selectionsetfilename(const std::string& name, int32_t type);
// The text of the three element sets of the container of that type.
std::string writeselectionsets(const StructureContainer& s, int32_t type);
// Reads set text into the container: ok when the sets were replaced; damaged when the text
// does not begin with the lines of a set file, wrongkind when it belongs to the other
// structure type (the command warns 63564); nothing changes then. Every count and ID is
// checked; at most capacity IDs a set.
FileResult readselectionsets(StructureContainer& s, int32_t type, const std::string& text);
// Writes (direction 1) or reads (any other direction) the element sets of the structure of
// the type in the file; name is completed in place. ok, cannotopen, cannotwrite, or what
// readselectionsets answers.
FileResult selectionsetfile(int32_t type, int32_t direction, std::string& name);
