#include "application.h"
#include "cpprout/framework/journal.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  if (!app::initinstance(argc, argv)) return 1;
  int code = app::run(argc, argv);
  // Without a desktop nobody chooses Stop: the program leaves through the exit path once
  // the command line's demo has played. The exit status tells a script whether every
  // command of the run succeeded (0) or some failed or was refused (1); the failures
  // themselves went to standard error.
  if (platform::headless()) {
    app::unload();
    code = runfailures() > 0 ? 1 : 0;
  }
  platform::exitapplication();
  return code;
}
