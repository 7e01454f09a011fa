#include "cpprout/vdafs/state.h"

Lifelong<VdafsState> vdafsstorage;

void resetvdafsstate() { vdafsstate = VdafsState{}; }
