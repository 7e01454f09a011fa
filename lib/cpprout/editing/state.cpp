#include "cpprout/editing/state.h"

#include "cpprout/editing/comprim.h"

Lifelong<EditingState> editingstorage;

EditingState::EditingState() = default;
EditingState::~EditingState() = default;
EditingState& EditingState::operator=(EditingState&&) = default;

void reseteditingstate() { editingstate = EditingState{}; }
