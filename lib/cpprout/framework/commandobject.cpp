#include "cpprout/framework/commandobject.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/framework/stringtable.h"
#include "platform/dialogs.h"
#include "platform/loops.h"

void closecommanddialog(platform::Window* dialog, int32_t runmode, int32_t slot) {
  if (runmode != 0) return;
  if (dialog) dialog->hide();
  dialogrunning = 0;
  rememberwindow(dialog, slot);
}

int32_t commandrunmode(const char* line, int32_t show) {
  if (line == nullptr) return 0;
  return show ? 2 : 1;
}

void createcommanddialog(std::unique_ptr<platform::Dialog>& dialog, int32_t templateid,
                         CommandObject& command, int32_t slot) {
  if (dialog) return;
  dialog = createclassdialog(templateid, command);
  if (dialog) placewindow(dialog.get(), slot);
}

void showcommanddialog(std::unique_ptr<platform::Dialog>& dialog, int32_t templateid,
                       CommandObject& command, int32_t slot) {
  createcommanddialog(dialog, templateid, command, slot);
  if (dialog) dialog->show();
}

int32_t checkopencommand() {
  if (pickloopopen == 0) return 0;
  warntext((loadtext(63780) + waitingname).c_str());
  return 1;
}

int32_t checkpickrunning() {
  if (pickmode == 0) return 0;
  warnid(63561);
  return 1;
}

int32_t checkvdafsopen(bool whilevdafs) {
  if (!vdafsactive || playing() || whilevdafs) return 0;
  warnid(63716);
  return 1;
}

namespace {
void setwaitingname(const char* name) {
  std::snprintf(waitingname, sizeof waitingname, "%s", name ? name : "");
}
}  // namespace

int32_t waitsubcommand(const char* name) {
  if (checkopencommand()) return 0;
  if (playing()) return 0;
  setwaitingname(name);
  pickloopopen = 1;
  subcommandwaitword = -1;
  platform::waitwhilenegative(&subcommandwaitword);
  return 1;
}

void endsubcommandwait() {
  pickloopopen = 0;
  subcommandwaitword = 0;
  platform::wake();
}

void endnestedcommand(platform::Window*& caller) {
  if (caller == nullptr) return;
  caller->show();
  caller = nullptr;
  dialogrunning = 1;
  endsubcommandwait();
}

void waitforpick(int32_t* flag, const char* prompt) {
  if (playing() || !flag) return;
  setwaitingname(prompt);
  pickloopopen = 1;
  // The pick code clears the flag from its mouse handlers, which only run while events
  // are dispatched; a short sleep between the batches keeps the wait from spinning.
  while (*flag != 0 && !platform::quitrequested()) {
    platform::drainmessages();
    if (*flag != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
