// Handlers of the intersection commands (rows of the command table).
#pragma once
#include <cstdint>

// Command 28: lines through the selected nodes intersected with an analytic surface
// (schnitt0.h).
int32_t intersection(const char* line, int32_t show);
