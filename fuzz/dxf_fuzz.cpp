// libFuzzer target of the DXF reader and the conversion of its entities.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dxfdrawing.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::startheadless(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!filefuzz::dxfdrawing(data, size)) std::abort();
  return 0;
}
