#include "cpprout/framework/hook.h"

#include <cstdio>

#include "cpprout/framework/state.h"

namespace {
long missingcalls = 0;
}

void hookmissing(const char* name) {
  ++missingcalls;
  // A fault of the program, not of the user's input: on standard error with or without a
  // window, and a failure of the run (a headless run ends with exit status 1).
  ++runfailurecount;
  std::fprintf(stderr, "vornika: internal error: hook %s called before it was installed\n", name);
  std::fflush(stderr);
}

long hookmissingcalls() { return missingcalls; }
