// Intermediate-node counts set edge by edge: from a largest element length (each edge on
// its own or regularly along chains of parallel edges), a given count on the edges between
// selected nodes, and the continuation of existing counts to parallel edges of neighbours.
// All work on the macro structure through the shared edge table and store their results
// with storeedgecounts.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

struct StructureContainer;

// The chain of edges parallel to a-b through the built edge table: out records (starting
// with the record of a-b) and (element, direction magnitude) pairs. Records with a count
// (percount >= 1) join only with includecounted. Result: number of pairs.
int32_t paralleledges(const StructureContainer& s, int32_t a, int32_t b,
                      std::vector<std::pair<int32_t, int32_t>>& pairs, std::vector<int32_t>& records,
                      const std::vector<int32_t>& percount, int32_t includecounted);
// percount[r] := the first positive count found on edge record r (-1 none), over every
// element of s (base edges only).
void gatheredgecounts(const StructureContainer& s, std::vector<int32_t>& percount);
// Rewrites the counts of element e from the per-record counts: uncounted edges (every edge
// with overwrite) take their record's count when it is 0 or more. Types 20..100 only.
// Result: 1 when the record was rewritten.
int32_t applyedgecounts(StructureContainer& s, int32_t e, const std::vector<int32_t>& percount,
                        int32_t layers, int32_t ratio, int32_t overwrite);
// Nodes inside an edge of the length, lmax apart at most: trunc(length / lmax + 0.49) - 1.
// A ratio beyond every count limit (or not a number) gives 1000000, one far below 0 -1000000.
int32_t lengthcount(float length, float lmax);
// Counts of a polygon row's edges from l-max (trunc(length / lmax + 0.49) - 1, at least 0,
// at least 1 on an edge with intermediate nodes, odd on request) into counts (one per edge).
// Result: number of edges; 0 with a message when an edge would need more than 120 nodes or
// a type-105 row has more than the 10 edges its record holds.
int32_t polygonlengthcounts(const int32_t* row, int32_t rowwidth, const float* coords,
                            float lmax, int32_t odd, std::vector<int32_t>& counts);
// Selection kind 1 edges without a count, 2 all edges, 3 edges between selected nodes;
// mode 1 regularly along parallel edges, 2 each edge on its own; odd makes mode-2 counts
// odd. lmax not above 0 changes nothing. The element selection is cleared afterwards. An
// l-max that would give an edge of the chosen elements more than 120 intermediate nodes
// refuses the division whole (message, nothing changed): the result is then false.
bool divideedgesbylength(int32_t kind, int32_t odd, int32_t mode, float lmax);
// Whether no edge of the selected elements of s would need more than 120 intermediate nodes
// for l-max (odd: counts made odd).
bool edgecountsfit(const StructureContainer& s, float lmax, int32_t odd);
// Transfers counts to the uncounted parallel edges of the selected macro elements.
void continueedgecounts();
// Sets count n on the edges between selected nodes (layers above 0 also set the third
// direction); overwrite also sets counted edges; cont continues along parallel edges.
void setedgecounts(int32_t n, int32_t layers, int32_t overwrite, int32_t cont);
// Picking the end nodes of edges needs the pick loop, which is not built yet: says so and
// answers 0 (the journal path selects the nodes itself); kPickBusy while another pick runs.
int32_t pickedgenodes(int32_t excludepolygons);
