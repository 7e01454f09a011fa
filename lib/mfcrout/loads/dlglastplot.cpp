// DlgLastPlot, the dialog class of plotloads (template 165): buttons go to
// CmdPlotloads::command, the Index list's drop-down to CmdPlotloads::notify; the command
// keeps the plot-kind radios, the fields and the count.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/loads/plotloads.h"
#include "mfcrout/loads/loadsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::loads {
void installdlglastplot() {
  installdialogclass({165,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdPlotloads&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.notify = [&c](int32_t id, int32_t code) { c.notify(id, code); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdPlotloads&>(o);
                        const int32_t kinds[12] = {1468, 0, 1470, 1471, 1472, 1473, 1002, 1287, 1288, 1289, 0, 0};
                        for (int32_t k = 0; k < 12; ++k) c.kindradios[k] = kinds[k] ? d.control(kinds[k]) : nullptr;
                        c.loadsetcombo = d.control(1265);
                        c.indexcombo = d.control(1856);
                        c.lengthedit = d.control(1474);
                        c.colouredit = d.control(1044);
                        c.superimposecheck = d.control(1012);
                        c.annotatecheck = d.control(1638);
                        c.digitsedit = d.control(1506);
                        c.groupedit = d.control(1705);
                        c.countlabel = d.control(1053);
                      }});
}
}  // namespace mfc::loads
