// DlgLayerName, the dialog class of the layer names command (template 245): "Set name" is
// the default button; the command keeps the layer combo and the name and colour edits.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/layername.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {

void installdlglayername() {
  installdialogclass({245,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdLayername&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.action(1); break;
                            case 1004: c.action(2); break;
                            case 1005: c.action(3); break;
                            case 1006: c.action(4); break;
                            case 1007: c.action(5); break;
                            case 1008: c.action(6); break;
                            case 1009: c.help(); break;
                            case 2: c.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdLayername&>(o);
                        c.layercombo = d.control(1001);
                        c.nameedit = d.control(1002);
                        c.colouredit = d.control(1003);
                      }});
}

}  // namespace mfc::selection
