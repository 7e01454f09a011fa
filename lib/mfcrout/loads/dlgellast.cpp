// dlgellast, the dialog class of elemloads (template 164): every button goes to
// CmdElemloads::command; the command keeps the radios, fields and the count.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/elemloads.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlgellast() {
  installdialogclass({164,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdElemloads&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdElemloads&>(o);
                        c.loadtyperadios[0] = d.control(1280);
                        c.loadtyperadios[1] = d.control(1002);
                        c.selectradios[0] = d.control(1005);
                        c.selectradios[1] = d.control(1107);
                        c.indexcombo = d.control(1304);
                        c.index2edit = d.control(1478);
                        c.icompedit = d.control(1266);
                        c.centraledit = d.control(1284);
                        c.eflagcheck = d.control(1004);
                        c.gflagcheck = d.control(1285);
                        c.nodeedit = d.control(1016);
                        c.nodevaluesedit = d.control(1278);
                        c.loadsetcombo = d.control(1265);
                        c.edgeedit = d.control(1281);
                        c.surfaceedit = d.control(1282);
                        c.groupedit = d.control(1025);
                        c.countlabel = d.control(1053);
                        c.typeedit = d.control(1868);
                      }});
}
}  // namespace mfc::loads
