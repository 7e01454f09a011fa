// libFuzzer target of the binary VDAFS file reader (the input goes through a file, as the
// reader takes one).
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzzcheck.h"
#include "cpprout/framework/messages.h"
#include "cpprout/vdafs/vdfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string name = "/tmp/vdfile_fuzz_" + std::to_string(::getpid()) + ".vd";
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  resetvdafsstate();
  if (loadvda(name) == 0) {
    updatevdaboxes();
    if (!vdafuzzexercise()) std::abort();
  }
  resetvdafsstate();
  resetmessages();
  return 0;
}
