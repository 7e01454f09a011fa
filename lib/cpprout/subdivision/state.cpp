#include "cpprout/subdivision/state.h"

SubdivisionState subdivisionstate;

void resetsubdivisionstate() { subdivisionstate = SubdivisionState(); }
