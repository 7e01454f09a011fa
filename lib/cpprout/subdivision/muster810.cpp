#include "cpprout/subdivision/muster810.h"

#include <cstdio>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/structure.h"
#include "cpprout/subdivision/pattern810.h"
#include "cpprout/subdivision/state.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kMusterCode = 778;
constexpr int32_t kTemplate = 341;
}  // namespace

void CmdMuster810::readcontrols() {
  if (runmode != 0) return;
  length = getctlfloat(lengthedit);
  group = getctlint(groupedit);
}

void CmdMuster810::writecontrols() {
  setctlfloat(lengthedit, length);
  setctlint(groupedit, group);
}

void CmdMuster810::apply() {
  readcontrols();
  if (!(length > 0.01f)) {
    refuse(63791);
    return;
  }
  int32_t status = 0;
  const int32_t count = mesh810(length, group, grid810store, status);
  if (status != 0) {
    refuse(status);
    close();
    return;
  }
  // Written once the work is done: a refused run leaves no line.
  if (journalstate == JournalState::recording) {
    writejournalline(kMusterCode, JournalFields("_1 ") << length << group);
  }
  if (count > 0) {
    notestructchange();
    msgidf(63792, count);
  }
  close();
}

int32_t CmdMuster810::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  if (line == nullptr) {
    writecontrols();
    return 1;
  }
  beginreplay("Quader unterteilen", "Subdivide volume", show, dialog.get());
  // The length and the group, both or the line is refused and nothing is made.
  JournalRecord r(line);
  r.group(1).values(length, group).required();
  if (!r.read()) {
    close();
    runmode = 0;
    return 1;
  }
  writecontrols();
  apply();
  close();
  runmode = 0;
  return 1;
}

// The dialog stays where it is: hidden, its rectangle kept for the next run, and the
// dialog-running mark cleared like every other command's.
void CmdMuster810::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), runmode, 1);
}

CmdMuster810::~CmdMuster810() = default;

int32_t Muster810(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(muster810cmd);
  return muster810cmd->run(line, show);
}
