/*
 * Defines the model state's storage and its reset.
 */
#include "cpprout/model/state.h"

Lifelong<ModelState> modelstorage;

ModelState::ModelState() = default;
ModelState::~ModelState() = default;
ModelState& ModelState::operator=(ModelState&&) = default;

// The temporary's currentstruct already points into modelstorage, so it stays valid after the
// move.
void resetmodelstate() { modelstate = ModelState{}; }
