// libFuzzer target of the element set file reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cpprout/framework/messages.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/selectionsets.h"
#include "filereaders.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::startheadless(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  createstruct(4, 8, 8, 2);
  festruct.elemcount = 4;
  const std::string text(reinterpret_cast<const char*>(data), size);
  readselectionsets(festruct, 2, text);
  // Sets hold at most the larger element count plus the closing zero.
  for (const auto& set : festruct.elemsets)
    if (set.size() > size / 2 + 6) std::abort();
  writeselectionsets(festruct, 2);
  resetmessages();
  return 0;
}
