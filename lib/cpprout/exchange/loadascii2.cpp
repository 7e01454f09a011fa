#include "cpprout/exchange/loadascii2.h"

#include "cpprout/exchange/loadascii.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kFieldText = 50;
}  // namespace

int32_t loadascii2(const char* line, int32_t show) {
  CommandObject* caller = currentdialogcommand;
  ensurecommand(loadascii2cmd);
  currentdialogcommand = loadascii2cmd.get();
  const int32_t result = loadascii2cmd->run(line, show);
  currentdialogcommand = caller;
  return result;
}

CmdLoadascii2::CmdLoadascii2() = default;
CmdLoadascii2::~CmdLoadascii2() = default;

void CmdLoadascii2::createloadascii2dlg() { createcommanddialog(dialog, 143, *this); }

platform::Dialog* CmdLoadascii2::dialogwindow() const { return dialog.get(); }

int32_t CmdLoadascii2::run(const char* line, int32_t /*show*/) {
  // The step belongs to the loadascii dialog: a journal line has nothing to wait for.
  if (line) return 0;
  dialogrunning = 1;
  createloadascii2dlg();
  if (dialog) dialog->show();
  done = 0;
  setchecks(checks, 4, 0);
  for (platform::Control* f : fields) setctltext(f, "");
  if (!waitsubcommand("Select by IDs")) close();
  return 0;
}

void CmdLoadascii2::ok() {
  ensurecommand(loadasciicmd);
  for (int32_t k = 0; k < 4; ++k) {
    checked[k] = getctlcheck(checks[k]);
    texts[k] = getctlnumbers(fields[k], kFieldText);
    AsciiIdRange& r = loadasciicmd->ranges[k];
    r = {};
    if (!checked[k]) continue;
    int32_t v[2] = {};
    const int32_t n = parseints(texts[k].c_str(), v, 2);
    if (n == 1) r = {v[0], v[0]};
    if (n == 2) r = {v[0], v[1]};
  }
  close();
}

void CmdLoadascii2::help() { showhelp(1326); }

void CmdLoadascii2::close() {
  if (done) return;
  done = 1;
  if (dialog) dialog->hide();
  dialogrunning = 0;
  rememberwindow(dialog.get(), 1);
  if (caller) {
    endnestedcommand(caller);
  } else {
    endsubcommandwait();
  }
}
