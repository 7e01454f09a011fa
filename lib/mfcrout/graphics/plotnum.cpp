// The dialog class of plotnum (template 155 "Plot IDs"): its buttons go to
// CmdPlotnum::command, the close box to "Cancel".
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/plotnum.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::graphics {
void installplotnum() {
  installdialogclass({155,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& p = static_cast<CmdPlotnum&>(c);
                        out.command = [&p](int32_t id) { p.command(id); };
                        out.close = [&p] { p.closeplotnum(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& p = static_cast<CmdPlotnum&>(c);
                        p.groupidedit = d.control(1025);
                        p.lengthedit = d.control(1686);
                        p.counttext = d.control(1053);
                        p.fontradios[0] = d.control(1287);
                        p.fontradios[1] = d.control(1288);
                        p.fontradios[2] = d.control(1289);
                        p.superimposebox = d.control(1012);
                      }});
}
}  // namespace mfc::graphics
