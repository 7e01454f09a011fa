// DlgSort, the dialog class of the sort command (template 158): every button goes to
// CmdSort::command; the command keeps the radios, the key and system combos, the two edits
// and the count text.
#include "cpprout/editing/sort.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {

void installdlgsort() {
  installdialogclass({158,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdSort&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdSort&>(o);
                        c.whatradios[0] = d.control(1232);
                        c.whatradios[1] = d.control(1233);
                        const int32_t by[4] = {1287, 1454, 1453, 1452};
                        for (int32_t k = 0; k < 4; ++k) c.byradios[k] = d.control(by[k]);
                        c.groupidedit = d.control(1705);
                        c.keycombo = d.control(1802);
                        c.coorscombo = d.control(1239);
                        c.startedit = d.control(1236);
                        c.stepedit = d.control(1237);
                        c.counttext = d.control(1053);
                      }});
}

}  // namespace mfc::selection
