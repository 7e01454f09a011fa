// DlgKSum, the dialog class of ksum (template 298): every button goes to CmdKsum::command;
// the command keeps the source radios, the check box, the three texts and the count.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/ksum.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlgksum() {
  installdialogclass({298,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdKsum&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdKsum&>(o);
                        c.sourceradios[0] = d.control(1287);
                        c.sourceradios[1] = d.control(1002);
                        c.referencecheck = d.control(1638);
                        c.loadsetcombo = d.control(1265);
                        c.indexcombo = d.control(1856);
                        c.pointedit = d.control(1246);
                        c.nodecount = d.control(1860);
                      }});
}
}  // namespace mfc::loads
