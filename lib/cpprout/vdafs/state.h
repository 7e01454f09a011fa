// Program-wide state of the VDAFS surfaces.
#pragma once
#include "cpprout/vdafs/store.h"

// The one VDAFS store; starts all zero.
extern VdaStore vdastore;

// Empties the store (freevdadata): the state's start values.
void resetvdafsstate();
