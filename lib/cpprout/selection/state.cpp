#include "cpprout/selection/state.h"

SelectionState selectionstate;

void resetselectionstate() { selectionstate = SelectionState{}; }
