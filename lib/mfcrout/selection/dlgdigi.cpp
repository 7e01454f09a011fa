// DlgDigi, the dialog class of the pick-mode dialog (template 183): "Apply" takes the chosen
// kind of pick, "Cancel" and the close box cancel it.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/digi.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {

void installdlgdigi() {
  installdialogclass({183,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdDigi&>(o);
                        out.command = [&c](int32_t id) {
                          if (id == 1) c.apply();
                          if (id == 2) c.close();
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdDigi&>(o);
                        for (int k = 0; k < 4; ++k) c.radios[k] = d.control(1171 + k);
                        c.boxedits[0] = d.control(1175);
                        c.boxedits[1] = d.control(1176);
                      }});
}

}  // namespace mfc::selection
