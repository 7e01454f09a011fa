#include "mfcrout/dialogclasses.h"

namespace mfc {
void installdialogclasses() {
  installmodeldialogs();
  installgraphicsdialogs();
}
}  // namespace mfc
