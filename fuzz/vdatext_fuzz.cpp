// libFuzzer target of the VDAFS text reader.
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>

#include "fuzzcheck.h"
#include "cpprout/framework/messages.h"
#include "cpprout/vdafs/vdareader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetvdafsstate();
  readvdatext(std::string(reinterpret_cast<const char*>(data), size));
  if (!vdafuzzexercise()) std::abort();
  // A second read of the same text adds nothing.
  const int32_t count = vdastore.count;
  readvdatext(std::string(reinterpret_cast<const char*>(data), size));
  if (vdastore.count != count) std::abort();
  resetvdafsstate();
  resetmessages();
  return 0;
}
