// libFuzzer target of the transfer-record builder (structure and load files).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "filereaders.h"
#include "transferreader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::startheadless(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!transferfuzz::transferinput(data, size)) std::abort();
  return 0;
}
