// The elements and nodes the plot shows: the plotted element flags, the nodes of the
// plotted elements (optionally only feature-edge nodes and only those visible on the
// screen), node and element numbers in the picture, and the element centres they stand at.
#pragma once
#include <cstdint>

struct StructureContainer;

// Copies the plotted element flags (slots 0..count) into flags; the number of shown
// elements. Message 63524 and 0 when the plot does not show the structure of type.
int32_t getplottedelems(int32_t* flags, int32_t count, int32_t type);
// Flags (slots 1..nodecount) the nodes the plot of type shows; their number.
int32_t markplottednodes(int32_t* nodeflags, int32_t nodecount, int32_t type);
// Flags the nodes on feature edges (edge code above the threshold of the plot's edge
// angle) of the outer faces of flagged elements; their number.
int32_t markfeaturenodes(const int32_t* elemflags, int32_t elemcount, int32_t* nodeflags,
                         int32_t nodecount);
// Keeps only the flagged nodes whose marker is the front-most colour at their pixel in
// the hidden-line styles; the number kept.
int32_t visiblenodes(int32_t type, int32_t* nodeflags, int32_t nodecount);
// The same for elements (flags 1..elemcount): an element is kept when its centre or the
// centre of one of its outer faces shows (an element inside a solid has neither); the
// number kept. With shownat (3 floats per element, 1-based), a kept element's entry becomes
// the point where it is seen, for its number: the centre of the shown outer face of it that
// is largest in the window, or its centre when it has no such face; the other entries stay.
int32_t visibleelements(int32_t type, int32_t* elemflags, int32_t elemcount, float* shownat = nullptr);
// Node numbers (indices with indexflag, else IDs) and element numbers of a kind (1 ID,
// 2 group, 3 mechanical type, 4 subdivision value / 100, 8 layer, 9 colour, 10 index,
// anything else 0) at the shown elements, into the list named by listname; in the
// hidden-line styles only at the nodes and elements the picture shows (visiblenodes,
// visibleelements).
void plotnodenumbers(int32_t type, int32_t indexflag);
void plotelemnumbers(int32_t type, int32_t kind);
// Centres of all elements of s, 3 floats per element, 1-based, cached in the plot
// parameter block for the structure type, its element count and revision (so that any
// change of its rows or coordinates is seen). An element of type c up
// to 100 has the mean of its first c / 10 node entries (4 for tetrahedra, at least 1: the
// corners), a polygon the centre polygoncenter gives.
const float* elementcenters(StructureContainer& s, int32_t type);
// The centre of a polygon row: the mean of its first node and the nodes of words 5, 6, ...
// up to the word that repeats the first node or is 0, at most word 43 (absolute values;
// entries that name no node are passed over). out receives 3 floats; 0 nodes: the origin.
void polygoncenter(const int32_t* row, int32_t rowwidth, const float* coords, int32_t nodecount, float* out);
// Markers of size 1 (sizecode below 2) or 2 in the colour at every flagged node (coords
// and flags 1-based) into the display list of that name; the abort flag is cleared.
// Result: the number of markers.
int32_t plotflaggednodes(const float* coords, const int32_t* flags, int32_t count, const char* name,
                         int32_t sizecode, int32_t colour);
// What plotidnumbers writes: integers, or reals with 0..9 decimals in real mode, at the
// points whose flag is above 0.
struct IdNumbers {
  const int32_t* ivalues = nullptr;
  const float* fvalues = nullptr;
  const float* points = nullptr;
  const int32_t* flags = nullptr;
  int32_t count = 0;
  int32_t realmode = 0;
  int32_t decimals = 0;
};
// The numbers into the display list named by listname, which is made again even when no
// point is flagged; the abort flag is cleared and a number font slot outside 0..2 becomes 1.
void plotidnumbers(const IdNumbers& numbers);
// Draws every shown list as the redraw does but without showing the picture, so that it
// can be read back before the swap.
void drawshownlists();
