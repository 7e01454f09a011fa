#include "cpprout/model/state.h"

ModelState modelstate;

void resetmodelstate() { modelstate = ModelState{}; }
