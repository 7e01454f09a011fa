// Structure maintenance: node references from IDs to indices, deletion of marked elements,
// sorting by ID, copying one structure into another, and the
// edge checks other subsystems lean on.
#pragma once
#include <cstdint>
#include <vector>

struct StructureContainer;

struct IdPair {
  int32_t id;
  int32_t index;
};

void resolvenoderefs(int32_t type);
// Which nodes a row of the container refers to (row words 4 up to the row width), 1-based.
std::vector<char> nodesinuse(const StructureContainer& s);
// Moves the nodes that used marks up in order (their coordinates and IDs) and renumbers the
// rows and node sets; returns false when every node is marked. The node selection flags
// are cleared.
bool dropunusednodes(StructureContainer& s, const std::vector<char>& used);
// Deletes the rows of the macro (1) or FE structure (else) whose ID is below 1 (as
// deletemarked does); returns the number deleted. The command plots the structure again.
int32_t purgeinvalidelems(int32_t type);
// Deletes the selected rows of the structure of type (1, 2, else the scratch one) and the
// nodes no row uses any more, or with group != 0 keeps those nodes as point elements of
// that group. Every row selected (and group 0): the structure is released. Returns true
// when rows of the macro or FE structure were deleted and some remain: the command plots
// it again (reselectandplot).
bool deletemarked(int32_t type, int32_t group);
// Before deletemarked with a group: the nodes that no row staying in s uses (count), and
// whether the point elements they become find IDs above the largest ID of the rows that
// stay (within kMaxElementId).
bool roomforkeptnodes(const StructureContainer& s, int32_t& count);
void sortelemsbyid(int32_t type);
void sortnodesbyid(int32_t type);
void sortints(int32_t* values, int32_t n);
void sortidpairs(IdPair* pairs, int32_t n);
// Appends structure source to target; returns the target's new element count, 0 when
// nothing was appended.
int32_t copystruct(int32_t target, int32_t source, float tolerance);
// The selected macro elements get default subdivision records (message 63398); false when
// the macro structure holds no records. The command takes the drawing of the subdivision
// ("m_munt") off the picture.
bool dropmacrodivis();
// The number of selected elements of the current structure.
int32_t requireselection(int32_t ignored);
int32_t elemidstoindices(int32_t type, int32_t* list, int32_t n);
// Arguments of scanedgelengths.
struct EdgeLengthScan {
  const int32_t* const* rows = nullptr;  // rows 1..count, 1-based row pointers
  const int32_t* block = nullptr;        // without rows: row i at block + i * rowwidth
  int32_t rowwidth = 0;
  int32_t count = 0;
  const float* coords = nullptr;
  int32_t nodecount = 0;
  int32_t mode = 0;
  const int32_t* selflags = nullptr;     // read only with useselection
  int32_t useselection = 0;
  int32_t* flags = nullptr;              // out, may be null: 1 per flagged element (1-based)
  float minlen = 0;                      // in/out: out in mode 0, the bound of mode 1
  float maxlen = 0;                      // in/out: out in mode 0, the bound of mode 2
  float extent = 0;                      // out (mode 0)
  int32_t generic = 0;                   // 1: every row through the edge service (the
                                         // reference the quadrilateral and hexahedron rows
                                         // are checked against)
};
// Edge-length statistics of rows 1..count: mode 0 measures (returns min, max and the extent
// E, flagging elements with an edge below E / 100000), mode 1 flags elements with an edge
// below min, mode 2 above max. Lengths are city-block lengths. With useselection only
// elements whose selflags entry is above 0 are visited. Returns the number flagged.
int32_t scanedgelengths(EdgeLengthScan& scan);
// Collapse a degenerate quadrilateral / triangle row (entries from word 4): 0 when done or
// nothing to do, 1 when it cannot be collapsed.
int32_t collapsequad(int32_t* row, const float* coords, float tolerance);
int32_t collapsetriangle(int32_t* row, const float* coords, float tolerance);
