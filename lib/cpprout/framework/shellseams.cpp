/*
 * Defines the shell's zero-initialised mode words and font slots, and its hooks.
 */
#include "cpprout/framework/shellseams.h"

int32_t pickmode = 0;
int32_t quickviewon = 0;
int32_t vdafsactive = 0;
int32_t postscriptmode = 0;
ShellHooks shellhooks;
IniFontSlot inifontslots[3] = {};
