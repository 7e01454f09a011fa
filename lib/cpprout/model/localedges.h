// Local edges of the element types: the edges of one element row as node lists, and the
// direction code of every local edge, which tells which edges of a mapped element run
// parallel (|code| 1, 2, 3 names a parameter direction, the sign along or against it).
//
// Rows are ElementRows: node position p (1-based) is row word 3 + p. Out lists are plain
// 0-based arrays: {end, end, mid 1, mid 2} per edge (4 ints) or node pairs (2 ints).
#pragma once
#include <cstdint>

// Direction code of edge definition d (1..106) of the element edge table; 0 for the
// definitions that polygons and the special two-corner types use.
int32_t edgedirectioncode(int32_t d);

// All edges with their intermediate nodes: corner-node types (units digit 0) their ends
// with zero mid nodes, units digit 2 and type 46 quadraticedges, units digits 3 and 7
// cubicedges, other types none. maxcount bounds the polygon walk. Result: edge count.
int32_t elementedgenodes(const int32_t* row, int32_t* out, int32_t maxcount);
// End-node pairs of all edges: fixed orders for 30, 40, 60, 70, 80 (60 and 80 list the
// vertical edges before the top face), the edge table for the other types up to 100, and
// for polygons the walk over words 4..43 (0 = back to the first node, negative entries
// skipped) until it returns to the first node or maxcount edges are listed.
int32_t elementedgeends(const int32_t* row, int32_t* pairs, int32_t maxcount);
// {end, end, mid, 0} per edge of types 32, 42, 46, 62, 72, 82; 0 for other types.
int32_t quadraticedges(const int32_t* row, int32_t* out);
// {end, end, inner next to the first end, inner next to the second} per edge of types 33,
// 37, 43, 47, 63, 73, 83; 0 for other types.
int32_t cubicedges(const int32_t* row, int32_t* out);
// Local edge m (0-based) of the row's type from the edge table: out = {end a, end b, first
// mid node or 0}. Nothing is written for polygon types or unknown types.
void localedgenodes(const int32_t* row, int32_t m, int32_t* out);
// Direction code of local edge m (0-based) of a type; 0 for polygon and unknown types.
int32_t localedgedirection(int32_t type, int32_t m);
// The end pairs of every local edge whose code has the magnitude of k, each turned so that
// it runs the way k points. Result: number of pairs.
int32_t edgesindirection(const int32_t* row, int32_t k, int32_t* pairs);
