#include "cpprout/model/state.h"

#include "cpprout/model/backup.h"
#include "cpprout/model/loadsave.h"
#include "cpprout/model/sicherung.h"

ModelState modelstate;

void resetmodelstate() {
  // The model's command objects first: their dialogs refer to the state.
  resetloadsavecommands();
  resetbackupcommand();
  resetbackupclock();
  modelstate = ModelState{};
}
