// The dispatcher sits with the command table, above every subsystem: it checks the rows
// against the state of the shell and of the current structure.
#include "cpprout/commands/dispatcher.h"

#include <string>

#include "cpprout/commands/release.h"
#include "cpprout/editing/comprim.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/intersection/services.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/commands.h"
#include "cpprout/selection/services.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"

int32_t runcommand(int32_t code, int32_t runtype, const char* line) {
  const bool demoplays = playing();
  if (demoplays && !line) {
    refuse(63566);
    return 0;
  }
  if (checkopencommand()) return 0;
  if (quickviewon && code != 58) quickviewoff();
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
  // A replayed line reaches the command with what its action reads, as it is recorded: what
  // else an older line carries (a value the dialog held that the action never read) can
  // neither refuse it nor change what it does.
  std::string kept;
  if (given != nullptr && r.actionfields != nullptr) {
    kept = keepactionfields(r.actionfields, given);
    given = kept.c_str();
  }
  const int32_t show = runtype == 2 ? 1 : 0;
  if (standinhandler && standinhandler(slot, given, show)) return 0;
  if (r.handler == nullptr) return commandnotavailable(r.code);
  // A replayed line is known while it runs: its refusals name it.
  const std::string outer = replayedline;
  if (given) {
    replayedline = given;
    clearjournalrefusal();
  }
  const int32_t result = r.handler(given, show);
  replayedline = outer;
  return result;
}

void installdispatcher() {
  shellhooks.runcommand = [](int32_t code, int32_t runtype, const char* line) {
    return runcommand(code, runtype, line);
  };
}

void installlibraryhooks() {
  installcommandtable();
  installdispatcher();
  installgraphicshooks();
  installeditinghooks();
  installposthooks();
  installselectionhooks();
  installvdafshooks();
  installintersectionhooks();
  // The structure bookkeeping journals through the recorder; the VDAFS sheet's "Remove
  // all" releases all model data through the program-wide release.
  modelhooks.journalline = [](int32_t code, const JournalFields& fields) { writejournalline(code, fields); };
  vdafshooks.freeall = [](int32_t mode) { freeall(mode); };
  // A fresh state of each subsystem starts from these (a reset keeps them).
  installedhooks<ShellHooks>() = shellhooks;
  installedhooks<ModelHooks>() = modelhooks;
  installedhooks<GraphicsHooks>() = graphicshooks;
  installedhooks<SurfaceHooks>() = surfacehooks;
  installedhooks<FacePlotHooks>() = faceplothooks;
  installedhooks<EditingHooks>() = editinghooks;
  installedhooks<SubdivisionHooks>() = subdivisionhooks;
  installedhooks<VdafsHooks>() = vdafshooks;
}

void aftercommand() {
  notestructchange();
  setwindowtitle();
}
