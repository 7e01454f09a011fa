#include "cpprout/editing/state.h"

#include "cpprout/editing/comprim.h"

EditingState editingstate;

void reseteditingstate() {
  resetcomprimcommand();
  editingstate = EditingState{};
}
