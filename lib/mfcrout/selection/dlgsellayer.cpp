// DlgSelLayer, the dialog class of the layer selection (template 244): "Select all" and
// "New selection" mark or unmark every line, "OK" applies, "Cancel" and the close box close.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/selectlayer.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {

void installdlgsellayer() {
  installdialogclass({244,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdSelectlayer&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1161: c.markall(1); break;
                            case 1162: c.markall(0); break;
                            case 1: c.apply(); break;
                            case 2: c.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        static_cast<CmdSelectlayer&>(o).list = d.control(1160);
                      }});
}

}  // namespace mfc::selection
