// State and services of subsystems that the shell reads or calls but that other
// subsystems own: the pick of the selection subsystem, quick view and PostScript output of
// the drawing layer, the VDAFS sheet, the result store. They are part of the framework's
// state (pickmode, quickviewon, vdafsactive, postscriptmode, inifontslots, shellhooks).
#pragma once
#include "cpprout/framework/state.h"
