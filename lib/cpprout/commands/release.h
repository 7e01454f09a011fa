// The program-wide release: every subsystem's data, in the order the subsystems depend on
// each other, and the two commands that release data (delete all, delete loads). It sits
// above the subsystems it releases and reaches each through its services.
#pragma once
#include <cstdint>

// Releases the structures and everything that refers to them: loads, results, VDAFS data,
// texts, plotted set, coordinate systems, display lists and layers. Mode 0 and 2 keep an
// open array view of the results.
void freeall(int32_t mode);
// Handlers of commands 60 (delete all) and 63 (delete loads): journal line or null, and
// the show-dialog flag.
void loescheall(const char* line, int32_t show);
void loeschelast(const char* line, int32_t show);
