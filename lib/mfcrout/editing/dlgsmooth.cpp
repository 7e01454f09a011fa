// DlgSmooth, the dialog class of the shifting of nodes onto surfaces (template 157 "Shift
// nodes on a regular surface"): every button to its method; the command keeps the surface
// radios, the parameter label and edit, the system combo, the maximum distance, the two
// node-set boxes, the selection edit and labels and "Undo".
#include "cpprout/editing/smooth.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installdlgsmooth() {
  installdialogclass({157,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdSmooth&>(o);
                        out.command = [&c](int32_t id) {
                          if (id >= 1222 && id <= 1228) {
                            c.surfacechosen(id);
                            return;
                          }
                          switch (id) {
                            case 1: c.apply(); break;
                            case 1833: c.undo(); break;
                            case 1017: c.cone(); break;
                            case 1274: c.help(); break;
                            case 2: c.close(); break;
                            default: c.selection(id); break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdSmooth&>(o);
                        for (int32_t k = 0; k < 7; ++k) c.surfaceradios[k] = d.control(1222 + k);
                        c.paramlabel = d.control(1249);
                        c.paramedit = d.control(1789);
                        c.coorscombo = d.control(1229);
                        c.maxedit = d.control(1054);
                        c.nodesetboxes[0] = d.control(1107);
                        c.nodesetboxes[1] = d.control(1005);
                        c.nodelabel = d.control(1172);
                        c.groupedit = d.control(1025);
                        c.elemlabel = d.control(1053);
                        c.undobutton = d.control(1833);
                      }});
}
}  // namespace mfc::editing
