#include "cpprout/selection/state.h"

#include "cpprout/selection/commands.h"

SelectionState selectionstate;

void resetselectionstate() {
  // The selection commands first: their dialogs refer to the state.
  resetselectioncommands();
  selectionstate = SelectionState{};
}
