// libFuzzer target of the binary VDAFS file reader (the input goes through a file, as the
// reader takes one).
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>

#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "cpprout/framework/messages.h"
#include "cpprout/vdafs/vdfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = filefuzz::writeinput(data, size, ".vd");
  if (name.empty()) return 0;
  resetvdafsstate();
  if (loadvda(name) == FileResult::ok) {
    updatevdaboxes();
    if (!vdafuzzexercise()) std::abort();
  }
  resetvdafsstate();
  resetmessages();
  return 0;
}
