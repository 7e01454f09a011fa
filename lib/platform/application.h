// Program-wide services of the platform layer: the application object, headless mode,
// the program directory and the event hook of the main loop.
#pragma once
#include <functional>
#include <string>

namespace platform {

// Builds the application object. Sets the GL surface format first (compatibility
// profile, depth 24, stencil 8, double buffer) and puts LC_NUMERIC back to "C" afterwards,
// so "%f" keeps its decimal point under any locale. Uses the offscreen platform when
// there is no display. Safe to call twice (the second call does nothing).
void initapplication(int& argc, char** argv);

// Destroys the application object built by initapplication (if any).
void exitapplication();
// The end of a headless run's process: waits for a GL driver start still running and
// leaves the application object to the end of the process instead of taking it apart
// (windows, fonts and plugins are given back with the process). Its files are written and
// closed by then; only what the process owns goes with it.
void leaveapplication();

// True when the program runs without a desktop (offscreen platform): the GL context is
// then the headless EGL one, messages go to standard output and boxes are not shown.
bool headless();

// Directory of the program file, with a trailing '/'.
std::string programdirectory();

// Base name of the program file ("vornika"): the title of every message box.
std::string applicationname();

}  // namespace platform
