// Program-wide state of the intersection subsystem, each item once with its start value.
#pragma once
#include <cstdint>

#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/kvlview.h"

// Run state of the hidden-surface library, valid during one run of kvl000.
extern KvlRun kvlrun;
// Penetration points are listed as point faces when this is set (the testKVL command's
// "Plot intersection points"); it keeps its value between runs.
extern int32_t kvlpenetrationpoints;
// The view of the last run that made a view set-up (all zero at program start).
extern ViewBlock kvlviewblock;

// Restores the start values above.
void resetintersectionstate();
