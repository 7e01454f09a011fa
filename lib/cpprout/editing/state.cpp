#include "cpprout/editing/state.h"

EditingState editingstate;

void reseteditingstate() { editingstate = EditingState{}; }
