// DlgSpiegeln, the dialog class of the mirroring (template 263 "Element mirroring on a
// plane"): every button to its method; the command keeps the plane and group radios, the
// plane values, the node text, the group edits, the selection edit and count and "Undo".
#include "cpprout/editing/mirroing.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installdlgspiegeln() {
  installdialogclass({263,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdMirroing&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.apply(); break;
                            case 1833: c.undo(); break;
                            case 1289: c.graphically(); break;
                            case 1274: c.help(); break;
                            case 2: c.close(); break;
                            default: c.selection(id); break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdMirroing&>(o);
                        const int32_t planes[4] = {1222, 1223, 1224, 1065};
                        for (int32_t k = 0; k < 4; ++k) c.planeradios[k] = d.control(planes[k]);
                        for (int32_t k = 0; k < 3; ++k) c.valueedits[k] = d.control(1413 + k);
                        const int32_t groups[3] = {1287, 1002, 1288};
                        for (int32_t k = 0; k < 3; ++k) c.groupradios[k] = d.control(groups[k]);
                        c.nodeedit = d.control(1017);
                        c.incrementedit = d.control(1669);
                        c.groupvalueedit = d.control(1347);
                        c.groupedit = d.control(1025);
                        c.countlabel = d.control(1053);
                        c.undobutton = d.control(1833);
                      }});
}
}  // namespace mfc::editing
