// libFuzzer target of the YUK file reader (exchangetexts.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "exchangetexts.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::startheadless(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!filefuzz::yukfile(data, size)) std::abort();
  return 0;
}
