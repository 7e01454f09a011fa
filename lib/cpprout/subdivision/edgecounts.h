// Edge divisions of macro elements read from their subdivision records, the reconciliation
// of the counts on shared edges, and the storing of per-edge counts back into a record with
// the choice of its pattern code.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

struct StructureContainer;

// Message 63658 ("Too many intermediate nodes", at most limit): a refusal, so a played line
// that meets it fails the run (headless: standard error and exit status 1).
void refusetoomanynodes(int32_t limit);

// One edge of an element with its subdivision: the ends in the element's direction of
// travel, the number of intermediate nodes and the grading ratio x 1000 (1000 uniform).
struct EdgeDivision {
  int32_t a = 0, b = 0;
  int32_t count = 0;
  int32_t ratio = 1000;
};

// The edge divisions of a row of rowwidth words with its 15-word record. Result: their
// number; 0 for unsupported types, -1 for a row whose type is not positive.
int32_t elementedgedivisions(const int32_t* row, int32_t rowwidth, const int32_t* record,
                             std::vector<EdgeDivision>& out);
// Whether elements e1 and e2 of s really share the edge a-b (same intermediate nodes).
bool sameedge(const StructureContainer& s, int32_t e1, int32_t e2, int32_t a, int32_t b);
// Whether elements e1 and e2 of s give the edge a-b one shape: every intermediate node of
// one side (mid-side or edge nodes) lies on the other side's polyline within 1% of the
// edge's length. Polygon elements (above 100) always agree here.
bool sameedgeshape(const StructureContainer& s, int32_t e1, int32_t e2, int32_t a, int32_t b);
// Finds the edges of the built edge table whose sides ask for different counts; reporting
// (mode 0), also those whose sides differ in shape (sameedgeshape). Mode 0
// reports only; mode 1 corrects every such edge to its smallest count, mode 2 to its
// largest, and stores the counts into the records of the affected elements. The scan stops
// when capacity - 1 edges are listed. Result: the number of mismatching edges listed.
int32_t reconcileedgecounts(StructureContainer& s, std::vector<std::pair<int32_t, int32_t>>& mismatches,
                            int32_t capacity, std::vector<int32_t>& affected, int32_t mode);
// Builds the table over the selected macro elements (all edges), reconciles in the mode
// and releases the table. Corrections clear the macro structure's subdivision-saved word.
int32_t checkedgecounts(std::vector<std::pair<int32_t, int32_t>>& mismatches, int32_t capacity,
                        std::vector<int32_t>& affected, int32_t mode);
// Writes per-edge counts (record-edge order, 40 entries) into the record of the element
// row: words 1..10 cleared, then the counts; layers above 0 with their ratio into words 12
// and 13; the pattern code into word 14 (choosepatterncode with choose on and types below
// 100, else 14200 / 15000; a code 14200 whose counts allow it becomes the plain code).
// Refuses (message 63658, record unchanged, result 1) counts above 120, and above 99 for
// type 400 whose packing holds two digits. Result 0 when stored.
int32_t storeedgecounts(const int32_t* row, const float* coords, int32_t* record,
                        const int32_t* counts, int32_t layers, int32_t ratio, int32_t choose);
// Pattern code for an element given edge by edge: 2000 lines, 15000 for higher-order
// types and badly shaped elements, else 14200. coords are 1-based, three floats per node.
int32_t choosepatterncode(const int32_t* row, const float* coords);
