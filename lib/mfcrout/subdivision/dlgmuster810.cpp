// DlgMuster810, the dialog class of the pattern-810 command (template 341): "OK" applies,
// "Cancel" and the close box close; the command keeps the two edits.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/subdivision/muster810.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {

void installsubdivisiondialogs() {
  installdialogclass({341,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdMuster810&>(o);
                        out.command = [&c](int32_t id) {
                          if (id == 1) c.apply();
                          if (id == 2) c.close();
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdMuster810&>(o);
                        c.lengthedit = d.control(1287);
                        c.groupedit = d.control(1084);
                      }});
}

}  // namespace mfc
