// libFuzzer target of the array-file reader of the ArrayPlot page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "resultreaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!resultfuzz::arrayfile(data, size)) std::abort();
  return 0;
}
