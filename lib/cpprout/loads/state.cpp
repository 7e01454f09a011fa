#include "cpprout/loads/state.h"

#include "cpprout/loads/defmaterial.h"
#include "cpprout/loads/elemloads.h"
#include "cpprout/loads/fdruck.h"
#include "cpprout/loads/flast.h"
#include "cpprout/loads/ksum.h"
#include "cpprout/loads/loadinform.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/plotloads.h"
#include "cpprout/loads/properties.h"
#include "cpprout/loads/restrictions.h"
#include "cpprout/model/state.h"

Lifelong<LoadState> loadstorage;

LoadState::LoadState() = default;
LoadState::~LoadState() = default;
LoadState& LoadState::operator=(LoadState&&) = default;

void resetloadstate() {
  loadstate = LoadState{};
  // Loads made anew came from no file.
  heldfiles.forget(4);
}
