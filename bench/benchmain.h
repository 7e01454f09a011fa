// The main of a benchmark program. The library's hooks are installed first, as the program's
// start-up installs them: the kernels run with the observers they have in the program, and a
// required hook never meets a run empty (which would be reported as an internal error).
#pragma once
#include <benchmark/benchmark.h>

#include "cpprout/commands/dispatcher.h"

#define VORNIKA_BENCHMARK_MAIN()                                        \
  int main(int argc, char** argv) {                                     \
    installlibraryhooks();                                              \
    benchmark::Initialize(&argc, argv);                                 \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;   \
    benchmark::RunSpecifiedBenchmarks();                                \
    benchmark::Shutdown();                                              \
    return 0;                                                           \
  }
