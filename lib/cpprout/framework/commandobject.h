// Command objects: the long-lived object behind each command that owns its modeless dialog,
// keeps its settings between runs, performs its actions and writes and replays its journal
// lines; and the nested waits of sub-commands and picks.
//
// The pattern every command follows:
// - The handler <keyword>(line, show) creates <keyword>cmd on first use, sets
//   currentdialogcommand to it and returns its run(line, show).
// - run: without a line or with show set, the dialog is created once (placed by its window
//   slot) and shown; the run mode becomes 0, 1 with a line, 2 with a line and show; with a
//   line the command shows its caption and, when show is set, records its dialog as the
//   player's playbackdialog (beginreplay of graphics/graphictexts.h), parses the line,
//   performs the action without questions, closes and sets the run mode back to 0.
// - close (virtual): nothing while the run mode is not 0; else hide the dialog,
//   dialogrunning = 0, remember the dialog's rectangle in slot 1.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "cpprout/framework/state.h"

namespace platform {
class Control;
class Dialog;
class Window;
}  // namespace platform

class CommandObject {
 public:
  virtual ~CommandObject() = default;
  virtual void close() {}
};

// The standard close of a command dialog: hide it, dialogrunning = 0, store its
// rectangle in the slot. Nothing while runmode is not 0.
void closecommanddialog(platform::Window* dialog, int32_t runmode, int32_t slot = 1);

// The run mode of a command from its handler's arguments: 0 from the menu (no line),
// 1 replaying a line, 2 replaying a line with the dialog shown.
int32_t commandrunmode(const char* line, int32_t show);

// Creates a command's modeless dialog once through the dialog class installed for the
// template (see dialogclasses.h) and places it at its window slot. Nothing when the dialog
// exists or the template cannot be built.
void createcommanddialog(std::unique_ptr<platform::Dialog>& dialog, int32_t templateid,
                         CommandObject& command, int32_t slot = 1);
// createcommanddialog, then shows the dialog.
void showcommanddialog(std::unique_ptr<platform::Dialog>& dialog, int32_t templateid,
                       CommandObject& command, int32_t slot = 1);

// 1 after the 63780 warning (with waitingname) when a nested wait is active, else 0.
int32_t checkopencommand();
// 1 after the 63561 warning when a pick waits for its points (no command starts then),
// else 0.
int32_t checkpickrunning();
// 1 after the 63716 warning when the VDAFS sheet is open and the user starts a command
// that does not work beside it (whilevdafs false; a played line is not stopped), else 0.
int32_t checkvdafsopen(bool whilevdafs);
// Keeps the caller waiting in a nested loop until the sub-command's close clears
// pickloopopen (or quit). Returns at once during playback or when a wait is active already.
int32_t waitsubcommand(const char* name);
// Ends a sub-command's wait: pickloopopen = 0 and the waiting loop wakes up.
void endsubcommandwait();
// The nested loop of an interactive pick: until *flag is 0 (or quit); returns at once
// during playback. Leaves pickloopopen set: the pick loop clears it.
void waitforpick(int32_t* flag, const char* prompt);

// Ends a nested run: shows the calling dialog again (dialogrunning = 1), forgets it and
// wakes the caller's wait. Nothing without a caller.
void endnestedcommand(platform::Window*& caller);
