// The application: start-up, the demo or structure file of the command line, the message
// loop and the exit path. main() and the test fixtures drive the same functions.
#pragma once
#include <string>

namespace app {

// Program start: the application object, the language, the main frame. Returns false
// when the program cannot start.
bool initinstance(int& argc, char** argv);
// The demo file named on the command line ("" when none): the first argument that contains
// ".dem" or ".DEM"; a leading double quote is skipped.
std::string demofileargument(int argc, char** argv);
// Plays a demo file to its end without pausing.
void playdemofile(const std::string& name);
// Runs the message loop until the program is asked to stop (not headless).
int run();
// The exit path: releases everything the run built. Runs once; later calls do nothing.
void unload();

// 0 until unload has run, then 1.
extern int exitdone;

}  // namespace app
