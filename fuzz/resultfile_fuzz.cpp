// libFuzzer target of the ASCII result-file reader (free and formatted records) into the
// result store, and of the .pos round trip of what it accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "resultreaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!resultfuzz::resultfile(data, size)) std::abort();
  return 0;
}
