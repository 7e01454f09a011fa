// DlgInf, the dialog class of the information command (template 149): its first button
// ("Cancel") and the close box close the dialog; every other button goes to
// CmdInformation::command.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/information.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {

void installdlginf() {
  installdialogclass({149,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdInformation&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdInformation&>(o);
                        c.list = d.control(1138);
                        c.coorscombo = d.control(1229);
                        c.sizetext = d.control(1192);
                        c.counttext = d.control(1053);
                        c.filetext = d.control(1193);
                        c.allradio = d.control(1022);
                        c.selectionradio = d.control(1123);
                      }});
}

}  // namespace mfc::selection
