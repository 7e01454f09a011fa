#include <malloc.h>

#include "application.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  // Memory a plot or a mesh frees stays with the allocator for the next one. By default
  // glibc maps every block above 128 KiB afresh and gives it back when it is freed, and
  // hands the top of the heap back beyond 128 KiB: the next plot (or the GL library's next
  // buffer) then pays again for the first touch of every page, which on some machines
  // costs more than the drawing itself. Blocks up to 1 GiB come from the heap instead,
  // and up to 1 GiB of free memory at its top stays there.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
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
