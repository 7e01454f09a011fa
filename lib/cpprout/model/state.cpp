#include "cpprout/model/state.h"

#include "cpprout/model/loadsave.h"
#include "cpprout/model/sicherung.h"

Lifelong<ModelState> modelstorage;

ModelState::ModelState() = default;
ModelState::~ModelState() = default;
ModelState& ModelState::operator=(ModelState&&) = default;

void resetmodelstate() { modelstate = ModelState{}; }
