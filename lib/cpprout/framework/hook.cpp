#include "cpprout/framework/hook.h"

#include <cstdio>

#include "cpprout/framework/state.h"

namespace {
long faults = 0;

// A fault of the program, not of the user's input: on standard error with or without a
// window, and a failure of the run (a headless run ends with exit status 1).
void hookfault(const char* name, const char* what) {
  ++faults;
  ++runfailurecount;
  std::fprintf(stderr, "vornika: internal error: hook %s %s\n", name, what);
  std::fflush(stderr);
}
}  // namespace

void hookmissing(const char* name) { hookfault(name, "called before it was installed"); }

void hookfilledtwice(const char* name) { hookfault(name, "filled twice"); }

long hookfaults() { return faults; }
