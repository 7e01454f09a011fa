// libFuzzer target of the .pos reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "resultreaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!resultfuzz::posfile(data, size)) std::abort();
  return 0;
}
