#include "cpprout/editing/state.h"

EditingHooks editinghooks;

void reseteditingstate() { editinghooks = EditingHooks(); }
