// Program-wide state of the application shell. Each global is a member of frameworkstate,
// with its initial value, and is used under its own name; resetframeworkstate puts all of
// it (hooks included) back to its start values.
//
// Every subsystem keeps its state the same way; what they share is here: the
// lifelong storage of a state object, and the owning pointer of a command object.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/hook.h"

class CancelWindow;
class TextWindow;
class CommandObject;
class DemoSession;
class ImageSequenceWindow;
namespace platform { class Control; }

// The journal's state. The demo player's "playing" states share what a playing demo does:
// questions answer yes, warning boxes stay shut, commands need their journal line.
enum class JournalState : int32_t {
  idle = 0,
  recording = 1,   // a demo file is recorded: commands write their journal lines
  stepping = 2,    // a demo file plays step by step
  continuous = 3,  // a demo file plays continuously
};

// Storage of a subsystem's state object: built before main() like any global, but never
// destroyed. The states own command objects and windows; at the end of the process the
// application object is gone already, and their destructors would touch freed windows or
// finish files (a PostScript file still open would get its trailer). They live as long as
// the process, as they always did; the exit path releases what it means to release.
template <class T>
union Lifelong {
  T value;
  Lifelong() : value() {}
  ~Lifelong() {}
};

// Deletes a command object a state owns. The dispatcher closes the current dialog command
// before another one runs, so the object is forgotten there first: a reset never leaves
// currentdialogcommand pointing at a deleted command. Instantiated where the command's
// class is complete (the state's .cpp file).
struct CommandRelease {
  template <class T>
  void operator()(T* command) const;
};
template <class T>
using CommandPtr = std::unique_ptr<T, CommandRelease>;

// The command object p owns, created on its first use.
template <class T>
T* ensurecommand(CommandPtr<T>& p) {
  if (!p) p.reset(new T);
  return p.get();
}

// A remembered window rectangle: x, y, width, height in screen pixels.
struct WindowSlot {
  int32_t x, y, width, height;
  bool operator==(const WindowSlot&) const = default;
};

// Font slots 0 to 2 as the program ini file keeps them (face name, pixel height, colour
// 0x00BBGGRR); the fonts of the drawing layer take them when they are created.
struct IniFontSlot {
  char face[150];
  int32_t height;
  int32_t colour;
  bool operator==(const IniFontSlot&) const = default;
};
struct ShellHooks {
  // The graphics window (start-up), and storing its rectangle into slot 4.
  OptionalHook<void()> creategraphicswindow{"shellhooks.creategraphicswindow",
                                            "the user interface's own: headless there is no graphics window"};
  OptionalHook<void()> graphicswindowrect{"shellhooks.graphicswindowrect",
                                          "the user interface's own: headless there is no graphics window"};
  // The dispatcher of the command table (commands/dispatcher.h runcommand): a command of a
  // lower folder that starts another command runs it through here, by its code of
  // commandids.h.
  Hook<int32_t(int32_t code, int32_t runtype, const char* line)> runcommand{"shellhooks.runcommand"};
  bool operator==(const ShellHooks&) const = default;
};
// Where the message window's text goes besides the window; empty, nowhere.
struct MessageHooks {
  // The desktop's message window.
  OptionalHook<void(const std::string& text, int scrolllines)> sink{
      "messagehooks.sink", "the user interface's own: headless there is no message window"};
  // Each message as shown, and the warnings playback keeps from their box: the program's
  // headless run fills them, and tests put their collectors in over them and back.
  OptionalHook<void(const std::string& shown)> echo{
      "messagehooks.echo", "only a headless run and the tests read the messages beside the window", HookFill::refilled};
  OptionalHook<void(const std::string& text)> hiddenwarning{
      "messagehooks.hiddenwarning", "only a headless run and the tests count the warnings playback keeps",
      HookFill::refilled};
  bool operator==(const MessageHooks&) const = default;
};
// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
// Comparison is member by member: owned objects by identity, hooks by kind of target.
struct FrameworkState {
  // Out of line: the owned windows and the demo session are complete only in state.cpp.
  FrameworkState();
  ~FrameworkState();
  FrameworkState& operator=(FrameworkState&&);
  bool operator==(const FrameworkState&) const = default;

  int32_t languageflag = 1;
  JournalState journalstate = JournalState::idle;
  // --- Window slots, dialog helpers, Cancel and text output windows -------------------
  WindowSlot winslots[10] = {};
  int32_t placescreenwidth = 0;
  int32_t placescreenheight = 0;
  int32_t placescreentaken = 0;
  int32_t screensizememo[2] = {0, 0};
  int32_t waitcursorremembered = 0;
  CommandPtr<CancelWindow> cancelwindow{};
  int32_t abortflag = 0;
  CommandPtr<TextWindow> textwindow{};
  platform::Control* textwindowheader = nullptr;
  platform::Control* textwindowedit = nullptr;
  // --- Command framework: dispatcher, command objects, nested waits, demo player -------
  CommandObject* currentdialogcommand = nullptr;
  int32_t dialogrunning = 0;
  int32_t pickloopopen = 0;
  char waitingname[40] = {};
  int32_t subcommandwaitword = 0;
  std::unique_ptr<DemoSession> demosession{};
  CommandPtr<ImageSequenceWindow> imagesequencewindow{};
  int32_t demopausecount = 0;
  int32_t (*demopauseanswer)() = nullptr;
  int32_t runfailurecount = 0;
  // The line the dispatcher replays (empty while none is), and the replayed line whose
  // numbers were refused (journalrefused; the dispatcher clears it before each line).
  std::string replayedline{};
  std::string refusedline{};
  int32_t lastfileerror = 0;
  int32_t playedmarks[kCommandSlots] = {};
  // A stand-in for a command's handler.
  OptionalHook<bool(int32_t slot, const char* line, int32_t show)> standinhandler{
      "frameworkstate.standinhandler", "a test's stand-in for a command's handler; the program leaves it empty"};
  // --- Message window ----------------------------------------------------------------------
  std::string messagetext{};
  MessageHooks messagehooks{};
  // --- Context help ----------------------------------------------------------------------
  std::string helproot = ":/help/";
  std::string helppath{};
  int32_t helpfound = 0;
  // --- Seams of other subsystems the shell reads ----------------------------------------
  int32_t pickmode = 0;
  int32_t quickviewon = 0;
  int32_t vdafsactive = 0;
  int32_t postscriptmode = 0;
  IniFontSlot inifontslots[3] = {};
  std::string inilanguage{};
  ShellHooks shellhooks = installedhooks<ShellHooks>();
};
extern Lifelong<FrameworkState> frameworkstorage;
inline constinit FrameworkState& frameworkstate = frameworkstorage.value;

// 1 English, 0 German: chosen at start-up from the string table (id 63204 reads "usa"),
// unless the program ini file names the language ("#language usa" or "#language deu").
inline auto& languageflag = frameworkstate.languageflag;
inline auto& journalstate = frameworkstate.journalstate;
// A demo file plays (step by step or continuously).
inline bool playing() {
  return journalstate == JournalState::stepping || journalstate == JournalState::continuous;
}

// --- Window slots, dialog helpers, Cancel and text output windows -------------------
// The ten window slots (0 the screen, 1 most dialogs, 2 the plot dialog, 3 the view sheet,
// 4 the graphics window, 6 the main frame, 7 the player's windows and the Cancel window).
inline auto& winslots = frameworkstate.winslots;
// Screen size placewindow took from slot 0 at its first call (kept for the whole run).
inline auto& placescreenwidth = frameworkstate.placescreenwidth;
inline auto& placescreenheight = frameworkstate.placescreenheight;
inline auto& placescreentaken = frameworkstate.placescreentaken;  // 0 until placewindow took it
// Screen-size memo of the main frame: what desktopsize last measured (height less 30).
inline auto& screensizememo = frameworkstate.screensizememo;
// 1 once waitcursor(1) ran: only then does waitcursor(0) put the normal cursor back.
inline auto& waitcursorremembered = frameworkstate.waitcursorremembered;
// The one Cancel window of long operations (null until first shown).
inline auto& cancelwindow = frameworkstate.cancelwindow;
// 1 after the user pressed the Cancel window's button; the next operation clears it.
inline auto& abortflag = frameworkstate.abortflag;
// The shared text output window (dialog 196), its header line (1466) and its text (1467).
inline auto& textwindow = frameworkstate.textwindow;
inline auto& textwindowheader = frameworkstate.textwindowheader;
inline auto& textwindowedit = frameworkstate.textwindowedit;

// --- Command framework: dispatcher, command objects, nested waits, demo player -------
// The command object whose dialog is the current one; the dispatcher closes it before
// another dialog command runs.
inline auto& currentdialogcommand = frameworkstate.currentdialogcommand;
// 1 while a dialog command started interactively has its dialog open (status only).
inline auto& dialogrunning = frameworkstate.dialogrunning;
// 1 while a sub-command or a pick waits in its own message loop; every command is refused
// meanwhile. waitingname names the waiting command for the refusal's warning.
inline auto& pickloopopen = frameworkstate.pickloopopen;
inline auto& waitingname = frameworkstate.waitingname;
// The word the sub-command wait runs on: -1 while waiting, 0 once the sub-command closed.
inline auto& subcommandwaitword = frameworkstate.subcommandwaitword;
// The line the dispatcher replays, and the replayed line whose numbers were refused.
inline auto& replayedline = frameworkstate.replayedline;
inline auto& refusedline = frameworkstate.refusedline;
// What the demo recorder and player share with the journal and the replayed commands
// (demosession.h), null until its first use.
inline auto& demosession = frameworkstate.demosession;
// The pause window of step playback (dialog 270, pausewindow.h), null until first shown.
inline auto& imagesequencewindow = frameworkstate.imagesequencewindow;
// Pauses of step playback taken without a window (headless runs), and the answer such a
// pause gives: 1 next image, 0 stop, 2 go on automatically. Tests set the answer.
inline auto& demopausecount = frameworkstate.demopausecount;
inline auto& demopauseanswer = frameworkstate.demopauseanswer;
// Commands that failed or were refused during this run (a headless run exits 1 then).
inline auto& runfailurecount = frameworkstate.runfailurecount;
// errno of the last file a safe writer could not put in place, for the command's message.
inline auto& lastfileerror = frameworkstate.lastfileerror;
// Per command-table slot: 1 once a line of the command ran in the current playback.
inline auto& playedmarks = frameworkstate.playedmarks;
// Tests stand in for command handlers here: when set, the dispatcher offers it every
// command that passed its checks, and a true answer means it ran in the handler's place.
inline auto& standinhandler = frameworkstate.standinhandler;

// --- Message window ----------------------------------------------------------------------
// The message window's text (CR-LF lines), and where it goes besides the window.
inline auto& messagetext = frameworkstate.messagetext;
inline auto& messagehooks = frameworkstate.messagehooks;

// --- Context help ----------------------------------------------------------------------
// Where the help folders are looked for (a resource prefix or a directory, with a '/').
inline auto& helproot = frameworkstate.helproot;
// Path of the help pages' folder once found (with a trailing '/'), and whether it was found.
inline auto& helppath = frameworkstate.helppath;
inline auto& helpfound = frameworkstate.helpfound;

// --- Seams of other subsystems the shell reads -------------------------------------------
// Until those subsystems set them, the words stay 0 and the hooks are empty (an empty hook
// does nothing), which is exactly a program in which none of them is active.
// A pick in the graphics window is unfinished (selection subsystem).
inline auto& pickmode = frameworkstate.pickmode;
// Quick view is on (drawing layer).
inline auto& quickviewon = frameworkstate.quickviewon;
// The VDAFS property sheet is open (VDAFS subsystem).
inline auto& vdafsactive = frameworkstate.vdafsactive;
// PostScript output is open: the graphics window is hidden (drawing layer).
inline auto& postscriptmode = frameworkstate.postscriptmode;
// Font slots 0 to 2 as the program ini file keeps them.
inline auto& inifontslots = frameworkstate.inifontslots;
// The word of the program ini file's "#language" line ("" when it has none): read as string
// 63204 is read, and written back at exit.
inline auto& inilanguage = frameworkstate.inilanguage;
inline auto& shellhooks = frameworkstate.shellhooks;

template <class T>
void CommandRelease::operator()(T* command) const {
  if (currentdialogcommand == command) currentdialogcommand = nullptr;
  delete command;
}

// Releases the framework's windows and command objects and puts the state of this file
// back to its start values.
void resetframeworkstate();
