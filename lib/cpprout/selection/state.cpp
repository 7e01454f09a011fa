#include "cpprout/selection/state.h"

SelectionHooks selectionhooks;

void resetselectionstate() { selectionhooks = SelectionHooks(); }
