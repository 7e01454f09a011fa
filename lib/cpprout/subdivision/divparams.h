// The parameter block shared by the subdivision generators, the reference-point block they
// read, and the local form of one macro element. One macro element is subdivided at a time:
// both blocks exist once for the whole program.
#pragma once
#include <cstdint>
#include <vector>

struct DivParams {
  int32_t macrotype = 0;     // type code of the macro element
  int32_t target = 0;        // pattern code / 100 (volume types: 30 -> 60, 40 -> 80)
  int32_t n1 = 0, n2 = 0, n3 = 0;
  int32_t dirflag[3] = {};   // geometric grading per direction (0 arithmetic)
  int32_t nodecounter = 0;   // points generated so far for this macro element
  int32_t elemcounter = 0;   // rows generated so far
  float r1 = 1, r2 = 1, r3 = 1;
  int32_t record[15] = {};   // copy of the subdivision record
  int32_t n4 = 0;
  int32_t layers = 0;
  float r4 = 1;
  float layerratio = 1;
  int32_t midside = 0;       // add mid-side nodes after generating
  int32_t cornerflag = 0;    // split badly shaped quadrilaterals
  int32_t minangle = 0;      // degrees, for the corner-angle split
  bool operator==(const DivParams&) const = default;
};

// Reference points on the local edges of the macro element being subdivided (triangles and
// quadrilaterals): per edge 1..4 the number c of points (at most 4), the c + 1 segment
// counts and the c positions along the edge from its first corner.
struct EdgeRefPoints {
  int32_t count = 0;
  int32_t segments[5] = {};
  float positions[4] = {};
  bool operator==(const EdgeRefPoints&) const = default;
};
struct RefPointBlock {
  int32_t loaded = 0;        // set when any edge of the current element has points
  EdgeRefPoints edges[5];    // local edges 1..4; entry 0 unused
  bool operator==(const RefPointBlock&) const = default;
};

// Puts both blocks (divparams, refpointblock: members of the subdivision state) back to
// their start values.
void resetdivparams();

// Fills the parameter block from a subdivision record: counts below 0 become 0, each ratio
// word / 1000 (1.0 when not above 0.00001), direction flags 0, counters 0. The route and
// target decisions of the caller come in as target.
void filldivparams(const int32_t* record, int32_t macrotype, int32_t target, int32_t midside,
                   int32_t cornerflag, int32_t minangle);

// Local form of one macro element for the generators.
inline constexpr int32_t kLocalRowWords = 60;
inline constexpr int32_t kLocalSlots = 40;
struct LocalElement {
  int32_t row[kLocalRowWords] = {};     // ID, type, two free words, node slots from word 4
  int32_t nodelist[kLocalSlots + 1] = {};  // slot j: local point number, negated for a
                                        // negative macro entry; 0 for an empty slot
  std::vector<float> points;            // 1-based, three floats per point
  int32_t pointcount = 0;
};
// Builds the local form of a macro row of rowwidth words; coords are the 1-based node
// coordinates the row refers to (nodecount of them). Entries outside 1..nodecount count as
// empty slots. Result: the number of local points.
int32_t makelocalelement(const int32_t* macrorow, int32_t rowwidth, const float* coords,
                         int32_t nodecount, LocalElement& out);

// divparams and refpointblock are members of the subdivision state.
#include "cpprout/subdivision/state.h"  // IWYU pragma: export
