// Handlers of the VDAFS commands for the command table: journal line or null, and the
// show-dialog flag.
#pragma once
#include <cstdint>

// Code 76: the VDAFS property sheet (cmdvdafs.h).
int32_t VDAFS(const char* line, int32_t show);
