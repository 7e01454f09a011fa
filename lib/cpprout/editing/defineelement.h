// Definition of single elements by their node numbers: the table of the definable element
// types, the check and conversion of one node list into an element row that is stored as a
// new element or over an existing one, and the edge plot of a range of elements into a
// named display list. Used by the element definition command and the element definition
// on VDAFS surfaces.
//
// Node numbers are positions in the node table of the structure (1-based), as picking
// returns them; a negative number is a marked entry (an intermediate node of a polygon
// edge, or the last node of an edge run of the types ending in 5).
//
// Polygon types 105 and 400 list their corners in order, each curved edge's intermediate
// nodes negated between its corners, and close with the first corner again. A polygon of
// three or four corners becomes a plain element: 30/40 without intermediate nodes, 32/42
// with exactly one on its longest edge run, 35/45 with more; its row holds the corners,
// then per edge its intermediate nodes (0 for an edge without; for 35/45 the last one of
// each edge negated). Polygons of five or more corners keep their type and entries.
//
// The checks report by message: 63422 type not definable, 63427 too few numbers, 63433
// polygon not closed, 63708 type 400 with two intermediate nodes on an edge, 63426 a node
// number outside the node table (or a corner 0), 63663 the edge-run form of the types
// ending in 5, 65012 an element ID below 1, 65222 an element ID above kMaxElementId; 65936
// and 65937 an element that the model cannot hold by the rule every reading settles its rows
// by (model/settle.h): without length, area or volume, or with an outline that crosses or
// touches itself (a polygon by its whole outline, before it becomes a plain element). Two
// neighbouring corners on one node make no such fault: a quadrilateral 2 5 6 6 is held as
// the triangle it is.
#pragma once
#include <cstdint>

// One slot of the definable-types table: type code, node entries of a row, corners.
struct DefinableType {
  int32_t type;
  int32_t entries;
  int32_t corners;
};
inline constexpr int32_t kDefinableSlots = 20;  // 19 used, the last all zero
extern const DefinableType definabletypes[kDefinableSlots];
// The slot of a type code (first match), null when it is not definable.
const DefinableType* finddefinable(int32_t type);

// The most node numbers one element definition reads.
inline constexpr int32_t kDefineNodes = 40;

// Results of defineelement.
inline constexpr int32_t kDefineError = 0;      // refused, message shown, nothing changed
inline constexpr int32_t kDefineAppended = 1;   // a new element was appended
inline constexpr int32_t kDefineReplaced = 2;   // an existing element was overwritten
inline constexpr int32_t kDefineRefused = -1;   // the element exists and may not be replaced

// Arguments of defineelement.
struct DefineElement {
  int32_t structtype = 2;          // 1 macro, 2 FE, 3 scratch
  const char* text = nullptr;      // node numbers separated by blanks or commas; null: nodes
  const int32_t* nodes = nullptr;  // count node numbers (at most 40), read without a text
  int32_t count = 0;
  int32_t type = 40;
  int32_t id = 0;
  int32_t group = 0;
  int32_t mechtype = 0;
  bool replace = false;            // an element with the ID may be overwritten
  // Out: the message of a refusal (0 none) and its value.
  int32_t message = 0;
  int32_t messagevalue = 0;
};
// Checks and converts the node list and stores the element: over the first element with
// the ID when there is one (only with replace; else kDefineRefused), else appended.
// Clears the structure's saved flag on success.
int32_t defineelement(DefineElement& args);

// Whether the structure of the type has an element with the ID: its row number, else 0.
int32_t findelementid(int32_t structtype, int32_t id);

// Appends one element of a definable type to the structure of structtype (the first
// entries node numbers of the type are taken; layer 0, colour index 1), selects it (the
// append selects every element) and draws it alone in colour 3 into "eltemp<index>". A
// type that is not definable appends nothing. Returns the new element's row, 0 when none.
int32_t appendnewelement(int32_t structtype, int32_t type, int32_t id, int32_t group,
                         int32_t mechtype, const int32_t* nodes);

// Draws elements first..last (bounded by 1 and the element count) of the structure of
// type 1, 2 or 3 as an edge plot into the named display list, in the colour index, or by
// element colour when colours (one per element, 1-based) is given. The list is replaced;
// the element selection and the plot parameter block are left as they were found.
void plotelementrange(int32_t structtype, const char* name, int32_t first, int32_t last,
                      int32_t colour, const int32_t* colours);
