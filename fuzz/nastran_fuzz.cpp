// libFuzzer target of the NASTRAN bulk-data reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "filereaders.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::startheadless(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!filefuzz::nastrandeck(data, size)) std::abort();
  return 0;
}
