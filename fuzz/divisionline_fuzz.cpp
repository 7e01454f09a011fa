// libFuzzer target of the replay of "division" journal lines (the division sheet's pages).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "divisionline.h"
#include "filereaders.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::startheadless(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!filefuzz::divisionlines(data, size)) std::abort();
  return 0;
}
