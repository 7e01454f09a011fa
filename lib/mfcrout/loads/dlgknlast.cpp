// DlgKnlast, the dialog class of nodeloads (template 174): every button goes to
// CmdNodeloads::command; the command keeps the fields it reads and fills.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/nodeloads.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlgknlast() {
  installdialogclass({174,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdNodeloads&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdNodeloads&>(o);
                        c.indexcombo = d.control(1304);
                        c.index2edit = d.control(1478);
                        c.loadsetcombo = d.control(1265);
                        c.typeedit = d.control(1011);
                        c.forceedit = d.control(1267);
                        c.scaleedit = d.control(1008);
                        c.localgroup.check = d.control(1638);
                        c.localgroup.radios[0] = d.control(1287);
                        c.localgroup.radios[1] = d.control(1268);
                        c.localgroup.combo = d.control(1269);
                        c.localgroup.increment = d.control(1010);
                        c.nodecount = d.control(1172);
                        c.lengthedit = d.control(1307);
                        c.superimposecheck = d.control(1012);
                        c.colouredit = d.control(1372);
                        c.annotatecheck = d.control(1005);
                        c.digitsedit = d.control(1526);
                      }});
}
}  // namespace mfc::loads
