// libFuzzer target of the reader of the program ini file (vornika.ini). The reader needs no
// application object: it takes text and returns values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "filereaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!filefuzz::inilines(data, size)) std::abort();
  return 0;
}
