#include <malloc.h>

#include <cstdlib>

#include "application.h"
#include "cpprout/framework/largepages.h"
#include "cpprout/framework/parallel.h"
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
  // The heap's first 512 MiB are asked to come in 2 MiB pages as they are first written:
  // where a fresh 4 KiB page costs tens of microseconds (virtual machines above all), a
  // mesh or a plot of a million elements otherwise spends more on page faults than on its
  // work. The block is only reserved, never written: it goes back to the top of the heap
  // (below the trim threshold, so the heap keeps it) and later blocks are carved from it.
  if (void* top = std::malloc(size_t{512} << 20)) {
    preferlargepages(top, size_t{512} << 20);
    std::free(top);
  }
  // The worker threads are started first: started at their first use, during a load that
  // ran beside the GL driver's start, they took tens of milliseconds to come up.
  { WorkerRun start(workerthreads(), [] {}); }
  // A headless run that will draw starts the GL driver (a few tenths of a second of loading
  // libraries and starting threads) beside the rest of its start and first loads.
  app::startdriverahead = true;
  if (!app::initinstance(argc, argv)) return 1;
  int code = app::run(argc, argv);
  // Without a desktop nobody chooses Stop: the program leaves through the exit path once
  // the command line's demo has played, without questions nobody could answer. The exit
  // status tells a script whether every command of the run succeeded (0) or some failed
  // or was refused (1); the failures themselves went to standard error.
  if (platform::headless()) {
    code = app::finishheadless();
    platform::leaveapplication();
    return code;
  }
  platform::exitapplication();
  return code;
}
