// DlgDruck, the dialog class of fdruck (template 299): every button goes to
// CmdFdruck::command; the command keeps the index, load set, pressure, orientation and plot
// fields and the two counts.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/fdruck.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlgdruck() {
  installdialogclass({299,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdFdruck&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdFdruck&>(o);
                        c.indexcombo = d.control(1304);
                        c.loadsetcombo = d.control(1265);
                        c.pressureedit = d.control(1000);
                        c.orientationedit = d.control(1008);
                        c.groupedit = d.control(1025);
                        c.elementcount = d.control(1053);
                        c.nodecount = d.control(1860);
                        c.lengthedit = d.control(1307);
                        c.colouredit = d.control(1504);
                        c.digitsedit = d.control(1564);
                        c.annotatecheck = d.control(1638);
                        c.pointedit = d.control(1246);
                      }});
}
}  // namespace mfc::loads
