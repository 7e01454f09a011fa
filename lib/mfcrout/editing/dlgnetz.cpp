// DlgNetz, the dialog class of the local refinement and smoothing (template 290 "Local net
// refinement / smoothing"): every button to its method; the command keeps the four radio
// buttons of the boundary-edge rule, the group edit, the count label, the angle and factor
// edits and "Undo".
#include "cpprout/editing/netzentz.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installdlgnetz() {
  installdialogclass({290,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdNetzentz&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.refinement(); break;
                            case 1017: c.smoothing(); break;
                            case 1833: c.undo(); break;
                            case 2: c.close(); break;
                            case 1274: c.help(); break;
                            default: c.selection(id); break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdNetzentz&>(o);
                        const int32_t radios[4] = {1287, 1002, 1288, 1289};
                        for (int32_t k = 0; k < 4; ++k) c.ruleradios[k] = d.control(radios[k]);
                        c.groupedit = d.control(1025);
                        c.countlabel = d.control(1053);
                        c.angleedit = d.control(1457);
                        c.factoredit = d.control(1000);
                        c.undobutton = d.control(1833);
                      }});
}
}  // namespace mfc::editing
