// DlgProperties, the dialog class of properties (template 162): every button goes to
// CmdProperties::command; the command keeps the fields, the group-ID edit and the count.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/properties.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlgproperties() {
  installdialogclass({162,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdProperties&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdProperties&>(o);
                        c.propertycombo = d.control(1269);
                        c.materialcombo = d.control(1271);
                        c.typeedit = d.control(1272);
                        c.countedit = d.control(1273);
                        c.valuesedit = d.control(1010);
                        c.groupedit = d.control(1705);
                        c.countlabel = d.control(1053);
                      }});
}
}  // namespace mfc::loads
