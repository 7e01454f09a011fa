#include "cpprout/loads/state.h"

Lifelong<LoadState> loadstorage;

void resetloadstate() { loadstate = LoadState{}; }
