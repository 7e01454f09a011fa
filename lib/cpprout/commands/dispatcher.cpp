// The dispatcher sits with the command table, above every subsystem: it checks the rows
// against the state of the shell and of the current structure.
#include "cpprout/commands/dispatcher.h"

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/intersection/services.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/commands.h"
#include "cpprout/selection/services.h"

int32_t runcommand(int32_t code, int32_t runtype, const char* line) {
  const bool demoplays = playing();
  if (demoplays && !line) {
    refuse(63566);
    return 0;
  }
  if (checkopencommand()) return 0;
  if (quickviewon && code != 58 && shellhooks.quickviewoff) shellhooks.quickviewoff();
  if (checkpickrunning()) return 0;
  const int32_t slot = commandslot(code);
  if (slot < 0) {
    refuse(63563);
    return 0;
  }
  const CommandRecord& r = commandtable[slot];
  if (checkvdafsopen(r.has(kWhileVdafs))) return 0;
  if (r.has(kClosesDialog) && currentdialogcommand) {
    CommandObject* open = currentdialogcommand;
    currentdialogcommand = nullptr;
    open->close();
  }
  if (!currentstruct) changestruct(nullptr, 0);
  if (currentstruct->elemcount <= 0 && !r.has(kWithoutElements)) {
    refuse(63305);
    return 0;
  }
  if (runtype == 0 && r.has(kClosesDialog)) dialogrunning = 1;
  const char* given = runtype == 1 || runtype == 2 ? line : nullptr;
  const int32_t show = runtype == 2 ? 1 : 0;
  if (standinhandler && standinhandler(slot, given, show)) return 0;
  if (r.handler == nullptr) return commandnotavailable(r.code);
  return r.handler(given, show);
}

void installdispatcher() {
  shellhooks.runcommand = [](int32_t code, int32_t runtype, const char* line) {
    return runcommand(code, runtype, line);
  };
}

void installlibraryhooks() {
  installdispatcher();
  installposthooks();
  installselectionhooks();
  installintersectionhooks();
}
