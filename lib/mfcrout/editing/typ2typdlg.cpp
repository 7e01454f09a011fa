// Typ2Typ, the dialog class of the element type conversion (template 154 "Change element
// type"): Apply, Help and Cancel to their methods, the selection buttons to selection; the
// new-type list is filled when it drops down. The command keeps both combo boxes, the
// group edit and the count label.
#include "cpprout/editing/typ2typ.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installtyp2typ() {
  installdialogclass({154,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdTyp2typ&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.apply(); break;
                            case 2: c.close(); break;
                            case 1274: c.help(); break;
                            default: c.selection(id); break;
                          }
                        };
                        out.notify = [&c](int32_t id, int32_t code) {
                          if (id == 1180 && code == platform::notifydropdown) c.filltargets();
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdTyp2typ&>(o);
                        c.oldcombo = d.control(1309);
                        c.newcombo = d.control(1180);
                        c.groupedit = d.control(1705);
                        c.countlabel = d.control(1053);
                      }});
}
}  // namespace mfc::editing
