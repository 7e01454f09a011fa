// DlgBalken, the dialog class of the additional beam nodes (template 262 "Additional nodes
// for beam elements"): every button to its method; the command keeps the three radio
// groups, the coordinate and node edits, the selection edit and count and the two boxes.
#include "cpprout/editing/defbeam.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installdlgbalken() {
  installdialogclass({262,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdDefbeam&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.apply(); break;
                            case 1140: c.plot(); break;
                            case 1287:
                            case 1288:
                            case 1289: c.graphically(id - 1287); break;
                            case 1274: c.help(); break;
                            case 2: c.close(); break;
                            default: c.selection(id); break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdDefbeam&>(o);
                        const int32_t radios[3][3] = {{1002, 1290, 1228}, {1003, 1291, 1878}, {1004, 1292, 1879}};
                        for (int32_t k = 0; k < 3; ++k) {
                          for (int32_t m = 0; m < 3; ++m) c.moderadios[k][m] = d.control(radios[k][m]);
                          c.coordedits[k] = d.control(1663 + k);
                          c.nodeedits[k] = d.control(1667 + k);
                        }
                        c.groupedit = d.control(1025);
                        c.countlabel = d.control(1053);
                        c.node13box = d.control(1638);
                        c.superimposebox = d.control(1572);
                      }});
}
}  // namespace mfc::editing
