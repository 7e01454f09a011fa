#include "cpprout/loads/state.h"

LoadState loadstate;

void resetloadstate() { loadstate = LoadState{}; }
