// DlgMak2FE, the dialog class of the macro <-> FE copy (template 265): Apply, Help and
// Cancel go to their methods, the selection buttons to selection; the command keeps the
// group edit, the count label and "Append".
#include "cpprout/editing/macro2fe.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installdlgmak2fe() {
  installdialogclass({265,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdMacro2fe&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.apply(); break;
                            case 2: c.close(); break;
                            case 1274: c.help(); break;
                            default: c.selection(id); break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdMacro2fe&>(o);
                        c.groupedit = d.control(1025);
                        c.countlabel = d.control(1053);
                        c.appendbox = d.control(1087);
                      }});
}
}  // namespace mfc::editing
