#include "application.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  if (!app::initinstance(argc, argv)) return 1;
  int code = app::run(argc, argv);
  // Without a desktop nobody chooses Stop: the program leaves through the exit path once
  // the command line's demo has played, without questions nobody could answer. The exit
  // status tells a script whether every command of the run succeeded (0) or some failed
  // or was refused (1); the failures themselves went to standard error.
  if (platform::headless()) code = app::finishheadless();
  platform::exitapplication();
  return code;
}
