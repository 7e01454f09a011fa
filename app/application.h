// The application: program start, the start-up routine, the command line, the message loop
// and the exit path. main() and the test fixtures drive the same functions.
#pragma once
#include <cstdint>
#include <string>

namespace app {

// Program start: the application object, the program directory, the main frame, then
// startup. Returns false when the program cannot start.
bool initinstance(int& argc, char** argv);
// The start-up routine: language, current structure, vornika.ini, graphics window and
// the first commands (view, plotstruct).
void startup();
// Examines the command line, builds the menu, plays the demo or loads and plots the
// structure file named there; then (with a desktop) runs the message loop until the exit.
// Returns the exit code (0 headless).
int run(int argc, char** argv);
// The program exit: vornika.ini (desktop runs only), the save questions, the release of all model data and
// the quit request. Runs its questions and the ini file once.
void unload();
// The exit of a run without a desktop once its demo has played: as unload, but no save
// question is put or printed (nobody could answer it; what the demo did not save is not
// saved). Returns the exit status: 1 when a command of the run failed or was refused.
int32_t finishheadless();
// Puts every program-wide state back to its start values and releases the command objects,
// as the end of the process would: a run that starts again in the same process (the test
// fixtures) begins from scratch.
void resetprogramstate();

// What the command line names. Matching is by substring and case-sensitive: ".dem" or
// ".DEM" a demo file (cut at the last double quote), ".mes"/".MES" a macro and
// ".fes"/".FES" an FE structure file (cut at the first double quote); a leading double
// quote is skipped; a structure file wins over a demo file.
struct CommandLine {
  std::string demo;
  std::string structure;
  int32_t structtype = 0;  // 1 macro, 2 FE
};
CommandLine parsecommandline(const std::string& text);
// The command-line text after the program name (arguments joined by blanks).
std::string commandlinetext(int argc, char** argv);
// True when the run the command line names will draw: a structure file is plotted once
// loaded; a demo draws unless each of its command lines is one of those known to draw
// nothing (loading, saving, meshing, file exchange). Only when the GL driver starts hangs
// on it: a wrong guess costs time, never a result.
bool commandlinedraws(const CommandLine& c);

// vornika.ini in the program directory.
std::string programinipath();
// Reads the window slots and the three font lines (checked as programini.h says); the
// slots of windows that would lie beyond a screen smaller than the one that wrote the file
// are pulled back onto it, slots that still do not fit or are degenerate are unset.
// screenw, screenh: the current screen. Returns false when the file does not open.
bool readprogramini(const std::string& path, int32_t screenw, int32_t screenh);
// Writes the ten slot lines and three font lines safely (beside the target, then renamed);
// false when the file cannot be written (the old one is kept).
bool writeprogramini(const std::string& path);
// What the exit of a desktop run keeps: the places of the main frame, the graphics window
// and the open plot dialog and view sheet, written with the font lines into vornika.ini.
// Headless runs never call it.
void savewindowplaces();

// Set by main(): a headless run that will draw (commandlinedraws) starts the GL driver on a
// second thread as soon as the application object exists (platform::prestartheadlessgl).
// Off for the test fixtures, which make their own contexts.
extern bool startdriverahead;
// 0 until the exit has run once, then 1.
extern int32_t exitdone;
// Directory of the program (with a trailing '/'); tests point it elsewhere.
extern std::string programdir;

}  // namespace app
