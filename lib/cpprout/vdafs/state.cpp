#include "cpprout/vdafs/state.h"

VdaStore vdastore;

void resetvdafsstate() { freevdadata(); }
