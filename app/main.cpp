#include "application.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  if (!app::initinstance(argc, argv)) return 1;
  int code = app::run(argc, argv);
  // Without a desktop nobody chooses Stop: the program leaves through the exit path once
  // the command line's demo has played, and reports success.
  if (platform::headless()) {
    app::unload();
    code = 0;
  }
  platform::exitapplication();
  return code;
}
