// The steps the element and node selection commands share: their close, which hands a
// nested run back to the dialog that called it, their handler, and the nested run itself.
// Cmd keeps dialog, part, parent and savedrunning and has run and close; the command files
// that use these include the dialog interface themselves.
#pragma once
#include <cstdint>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"

template <class Cmd>
void closeselectioncommand(Cmd& c) {
  c.part.clear();
  deletelists("m_temp", 1, 1);
  if (c.dialog) c.dialog->hide();
  dialogrunning = 0;
  if (c.parent != nullptr) {
    c.parent->show();
    c.parent = nullptr;
    dialogrunning = c.savedrunning;
    endsubcommandwait();
  }
  rememberwindow(c.dialog.get(), 1);
}

template <class Cmd>
int32_t runselectioncommand(CommandPtr<Cmd>& cmd, const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(cmd);
  cmd->parent = nullptr;
  return cmd->run(line, show);
}

// Runs the command as a sub-command of the parent dialog (hidden meanwhile) and waits for
// its close; without a wait (playback, or another wait is active) it closes at once.
template <class Cmd>
void runnestedselection(CommandPtr<Cmd>& cmd, platform::Window* parent, const char* english, const char* german) {
  if (checkopencommand()) return;
  if (parent != nullptr) parent->hide();
  ensurecommand(cmd);
  CommandObject* caller = currentdialogcommand;
  currentdialogcommand = cmd.get();
  cmd->parent = parent;
  cmd->savedrunning = dialogrunning;
  cmd->run(nullptr, 0);
  if (!waitsubcommand(languageflag == 1 ? english : german)) cmd->close();
  currentdialogcommand = caller;
}
