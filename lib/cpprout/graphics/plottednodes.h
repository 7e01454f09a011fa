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
// Node numbers (indices with indexflag, else IDs) and element numbers of a kind (1 ID,
// 2 group, 3 mechanical type, 4 subdivision value / 100, 8 layer, 9 colour, 10 index,
// anything else 0) at the shown elements, into the list named by listname.
void plotnodenumbers(int32_t type, int32_t indexflag);
void plotelemnumbers(int32_t type, int32_t kind);
// Centres of all elements of s (mean of their node entries), 3 floats per element,
// 1-based, cached in the plot parameter block for the structure type.
const float* elementcenters(StructureContainer& s, int32_t type);
// Draws every shown list as the redraw does but without showing the picture, so that it
// can be read back before the swap.
void drawshownlists();
