// The resultant of node forces (command ksum): the vector sum of the forces that a range of
// load sets puts on the selected nodes of the FE structure, and the sum of their moments
// about a reference point. The forces are either the node loads (their first three
// components, turned into global components at the node when given in a local system; the
// scale factor is not applied) or the node forces of the converted surface loads and
// pressures (element-load records of kind 1 or 2). Nodes are found among the FE node IDs,
// and only selected FE nodes count.
#pragma once
#include <cstdint>
#include <limits>

struct ResultantOptions {
  int32_t source = 0;       // 0 node loads, 1 surface loads
  int32_t loadsetfrom = 0;  // load sets from..to; 0..0 matches no record
  int32_t loadsetto = 0;
  int32_t indexfrom = 1;    // records from..to of the table used
  int32_t indexto = std::numeric_limits<int32_t>::max();
  int32_t moments = 0;      // also the moments about reference
  float reference[3] = {};
};
// The ranges as the dialog's texts give them: the load set text "from [to]" (empty: none),
// the index text "from [to]" (empty or 0 0: every record, however many the table holds; a
// first 0 is 1, a second 0 the first) and the reference point "x [y [z]]".
ResultantOptions resultantoptions(int32_t source, const char* loadsets, const char* indices,
                                  const char* reference, int32_t moments);
struct Resultant {
  double force[3] = {};
  double moment[3] = {};
};
Resultant resultant(const ResultantOptions& o);
