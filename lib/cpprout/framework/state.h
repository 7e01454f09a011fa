// Program-wide state of the application shell. Each global is declared here once and
// defined in state.cpp, so that the exit path and test fixtures can reset all of it.
#pragma once
#include <cstdint>

// 1 English, 0 German: chosen at start-up from the string table (id 63204 reads "usa").
extern int32_t languageflag;
// 0 idle, 1 recording a demo file, 2 playing step by step, 3 playing continuously.
extern int32_t journalstate;

// --- Window slots, dialog helpers, Cancel and text output windows -------------------
// A remembered window rectangle: x, y, width, height in screen pixels.
struct WindowSlot {
  int32_t x, y, width, height;
};
// The ten window slots (0 the screen, 1 most dialogs, 2 the plot dialog, 3 the view sheet,
// 4 the graphics window, 6 the main frame, 7 the player's windows and the Cancel window).
extern WindowSlot winslots[10];
// Screen size placewindow took from slot 0 at its first call (kept for the whole run).
extern int32_t placescreenwidth;
extern int32_t placescreenheight;
extern int32_t placescreentaken;  // 0 until placewindow took it
// Screen-size memo of the main frame: what desktopsize last measured (height less 30).
extern int32_t screensizememo[2];
// 1 once waitcursor(1) ran: only then does waitcursor(0) put the normal cursor back.
extern int32_t waitcursorremembered;

class CancelWindow;
class TextWindow;
namespace platform { class Control; }
// The one Cancel window of long operations (null until first shown).
extern CancelWindow* cancelwindow;
// 1 after the user pressed the Cancel window's button; the next operation clears it.
extern int32_t abortflag;
// The shared text output window (dialog 196), its header line (1466) and its text (1467).
extern TextWindow* textwindow;
extern platform::Control* textwindowheader;
extern platform::Control* textwindowedit;

// --- Command framework: dispatcher, command objects, nested waits, demo player -------
class CommandObject;
class CmdDemo;
// The command object whose dialog is the current one; the dispatcher closes it before
// another dialog command runs.
extern CommandObject* currentdialogcommand;
// 1 while a dialog command started interactively has its dialog open (status only).
extern int32_t dialogrunning;
// 1 while a sub-command or a pick waits in its own message loop; every command is refused
// meanwhile. waitingname names the waiting command for the refusal's warning.
extern int32_t pickloopopen;
extern char waitingname[40];
// The word the sub-command wait runs on: -1 while waiting, 0 once the sub-command closed.
extern int32_t subcommandwaitword;
// The demo recorder and player (command demo), null until its first use.
extern CmdDemo* democmd;
// The player's pause window (dialog 270) and its control window of continuous playback
// (dialog 255), null until first shown.
class ImageSequenceWindow;
class DemoControlWindow;
extern ImageSequenceWindow* imagesequencewindow;
extern DemoControlWindow* democontrolwindow;
// Version read from the first line of the demo file being played.
extern int32_t demoversion;
// Pauses of step playback taken without a window (headless runs), and the answer such a
// pause gives: 1 next image, 0 stop, 2 go on automatically. Tests set the answer.
extern int32_t demopausecount;
extern int32_t (*demopauseanswer)();

// Puts the state of this file back to its start values.
void resetframeworkstate();
