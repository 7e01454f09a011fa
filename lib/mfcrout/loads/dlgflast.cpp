// DlgFlast, the dialog class of flast (template 295): every button goes to
// CmdFlast::command; the command keeps the radio groups, the texts, the lists and the plot
// fields.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/flast.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlgflast() {
  installdialogclass({295,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdFlast&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdFlast&>(o);
                        const int32_t surfaces[4] = {1351, 1002, 1288, 1854};
                        const int32_t limits[3] = {1290, 1289, 1855};
                        const int32_t distributions[3] = {1287, 1291, 1228};
                        for (int32_t k = 0; k < 4; ++k) c.surfaceradios[k] = d.control(surfaces[k]);
                        for (int32_t k = 0; k < 3; ++k) c.limitradios[k] = d.control(limits[k]);
                        for (int32_t k = 0; k < 3; ++k) c.distributionradios[k] = d.control(distributions[k]);
                        c.nodesedit = d.control(1065);
                        c.systemcombo = d.control(1229);
                        c.limitsedit = d.control(1011);
                        c.areabutton = d.control(1847);
                        c.valuesedit = d.control(1356);
                        c.totaledit = d.control(1848);
                        c.directionedit = d.control(1344);
                        c.indexcombo = d.control(1304);
                        c.loadsetcombo = d.control(1265);
                        c.superimposecheck = d.control(1012);
                        c.lengthedit = d.control(1307);
                        c.colouredit = d.control(1504);
                        c.digitsedit = d.control(1564);
                        c.annotatecheck = d.control(1638);
                      }});
}
}  // namespace mfc::loads
