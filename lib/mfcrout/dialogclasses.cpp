#include "mfcrout/dialogclasses.h"

namespace mfc {
void installdialogclasses() {
  installmodeldialogs();
}
}  // namespace mfc
