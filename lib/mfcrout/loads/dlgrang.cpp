// DlgRang, the dialog class of restrictions (template 169): every button goes to
// CmdRestrictions::command; the command keeps the fields it reads and fills.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/restrictions.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlgrang() {
  installdialogclass({169,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdRestrictions&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdRestrictions&>(o);
                        c.indexcombo = d.control(1304);
                        c.index2edit = d.control(1478);
                        c.typecombo = d.control(1298);
                        c.freedomsedit = d.control(1300);
                        c.classedit = d.control(1376);
                        c.flagsedit = d.control(1301);
                        c.localgroup.check = d.control(1638);
                        c.localgroup.radios[0] = d.control(1287);
                        c.localgroup.radios[1] = d.control(1268);
                        c.localgroup.combo = d.control(1269);
                        c.localgroup.increment = d.control(1010);
                        c.nodecount = d.control(1172);
                        c.lengthedit = d.control(1307);
                        c.componentradios[0] = d.control(1370);
                        c.componentradios[1] = d.control(1371);
                        c.superimposecheck = d.control(1012);
                        c.colouredit = d.control(1372);
                      }});
}
}  // namespace mfc::loads
