// DlgLayer, the dialog class of the layer command (template 139): "Erase layer" is the
// default button (mode 1), "Turn off" mode 3, "Turn on" mode 2.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/layer.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {

// Registers two callbacks for the template: the first wires the buttons, the second stores the
// controls the command works with. Both cast without a check, so template 139 must be opened with
// a CmdLayer.
void installdlglayer() {
  installdialogclass({139,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdLayer&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            // The argument is the mark given to the lines: 1 sets it, 0 removes
                            // it.
                            case 1182: c.markall(1); break;
                            case 1183: c.markall(0); break;
                            // Modes do not follow the button numbers: 1184 passes 3 and 1185
                            // passes 2, so an offset calculation as in the selection dialogs would
                            // swap them.
                            case 1184: c.apply(3); break;
                            case 1185: c.apply(2); break;
                            case 1: c.apply(1); break;
                            case 1186: c.layernames(); break;
                            case 1187: c.help(); break;
                            case 2: c.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdLayer&>(o);
                        c.list = d.control(1180);
                        c.erasebox = d.control(1181);
                      }});
}

}  // namespace mfc::selection
