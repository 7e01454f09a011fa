// Handlers of the subdivision commands (rows of the command table).
#pragma once
#include <cstdint>

// Command 32: the division sheet (division.h).
int32_t division(const char* line, int32_t show);

// Releases the division command, its sheet and its page objects (exit path, tests).
void resetdivisioncommand();
// Command 778: the box grid of pattern 810 as the FE structure.
int32_t Muster810(const char* line, int32_t show);
