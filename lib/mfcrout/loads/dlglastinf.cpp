// DlgLastInf, the dialog class of loadinform (template 166): every button goes to
// CmdLoadinform::command; the command keeps the kind radios, the digits and the count.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/loadinform.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlglastinf() {
  installdialogclass({166,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdLoadinform&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdLoadinform&>(o);
                        const int32_t kinds[7] = {1292, 1293, 1294, 1295, 1296, 1287, 1000};
                        for (int32_t k = 0; k < 7; ++k) c.kindradios[k] = d.control(kinds[k]);
                        c.digitsedit = d.control(1477);
                        c.groupedit = d.control(1705);
                        c.countlabel = d.control(1053);
                      }});
}
}  // namespace mfc::loads
