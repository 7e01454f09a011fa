// DlgMatr, the dialog class of defmaterial (template 163): every button goes to
// CmdDefmaterial::command; the command keeps the four fields.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/defmaterial.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlgmatr() {
  installdialogclass({163,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdDefmaterial&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdDefmaterial&>(o);
                        c.numbercombo = d.control(1654);
                        c.typeedit = d.control(1276);
                        c.valuesedit = d.control(1277);
                        c.countedit = d.control(1000);
                      }});
}
}  // namespace mfc::loads
