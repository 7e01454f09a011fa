// The layer table seen from its editor: names and colour indices of the element layers
// (ids up to 100 for the macro structure, above 100 for the FE structure), default names
// for the layers the elements use, and the lines of the editor's layer list.
//
// A layer's entry is the first table entry with its id; a new id takes the first free
// entry (no id, no name) and the entry gets the id. A full table refuses a new id (-1)
// and changes nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cpprout/framework/numberscan.h"

struct StructureContainer;

// Longest name the editor stores.
inline constexpr int32_t kLayerNameLength = 30;

// The table entry of the layer id; with take a free entry becomes the layer's (its id
// set). -1 when there is none (absent without take, or the table is full).
int32_t layerentry(int32_t id, bool take);
// Sets the name (cut to 30 characters) of layer id (1..199). 0 done, 1 empty name (nothing
// done), -1 table full, -2 id outside 1..199.
int32_t setlayername(int32_t id, const char* name);
// Sets the colour index of layer id; results as setlayername.
int32_t setlayercolour(int32_t id, int32_t colour);
// Empties the names of all entries (ids and colours stay).
void deletealllayernames();
// Each layer id the elements of s use that has no entry or an entry without name gets the
// name "m_elem_<id>" and colour index 1. The number named, -1 when the table filled up
// (the ids named before stay named).
int32_t defaultlayernames(const StructureContainer& s);
// The ids the editor offers for a structure of type (2 FE, else macro): the sorted ids of
// the defined layers of that kind, then the element layer ids of s not yet listed, in
// element order.
std::vector<int32_t> layerchoiceids(const StructureContainer& s, int32_t type);
// One line per id of layerchoiceids: "<id> <name>" when the table has the id, else "<id>".
std::vector<std::string> layerchoicelines(const StructureContainer& s, int32_t type);
// The layer id at the head of a line of the layer lists ("<id> <name>", or an id typed
// alone): its first word read as an integer (the answer says whether it is one).
NumberScan layerofline(std::string_view line, int32_t& id);
