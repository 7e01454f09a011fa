// DlgAbbrechen (template 291 "Cancel"): only its button interrupts; Escape (command 2) is
// ignored, and there is no close box.
#include "cpprout/framework/cancelwindow.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {
void installdlgabbrechen() {
  installdialogclass({291,
                      [](CommandObject&, platform::DialogCallbacks& out) {
                        out.command = [](int32_t id) {
                          if (id == 1) interruptRequest();
                        };
                        out.close = [] {};
                      },
                      nullptr});
}
}  // namespace mfc
