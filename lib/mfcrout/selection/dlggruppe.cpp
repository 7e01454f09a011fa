// DlgGruppe, the dialog class of the ID assignment command (template 144): every button,
// check box and mode radio goes to CmdAssignids::command; the command keeps the radios,
// check boxes, value edits and the count text.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/assignids.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {

void installdlggruppe() {
  installdialogclass({144,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdAssignids&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdAssignids&>(o);
                        const int32_t modes[7] = {1108, 1109, 1110, 1111, 1112, 1287, 1002};
                        for (int32_t k = 0; k < 7; ++k) c.moderadios[k] = d.control(modes[k]);
                        c.groupbox = d.control(1067);
                        c.mechbox = d.control(1027);
                        c.colourbox = d.control(1092);
                        c.layerbox = d.control(1099);
                        c.groupedit = d.control(1096);
                        c.mechedit = d.control(1097);
                        c.colouredit = d.control(1098);
                        c.layeredit = d.control(1100);
                        c.ix1edit = d.control(1464);
                        c.groupidedit = d.control(1025);
                        c.counttext = d.control(1053);
                      }});
}

}  // namespace mfc::selection
