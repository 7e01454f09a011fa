// DlgKontrfe, the dialog class of the element check command (template 152): keeps the
// check radios, the set radios, the options, the edits and the texts in the command object;
// the check radios of kinds 1 to 9 choose the kind, "Apply" runs it, and the buttons of the
// element selection group go to the command's selection method.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/checkfe.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {

namespace {
// The check radios in check-kind order.
constexpr int32_t kKindRadios[11] = {1156, 1157, 1158, 1159, 1160, 1256, 1343, 1287, 1054, 1002, 1288};
}  // namespace

void installdlgkontrfe() {
  installdialogclass({152,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdCheckfe&>(o);
                        out.command = [&c](int32_t id) {
                          for (int32_t k = 0; k < 9; ++k)
                            if (id == kKindRadios[k]) {
                              c.choosekind(k + 1);
                              return;
                            }
                          switch (id) {
                            case 1: c.execute(); break;
                            case 2: c.close(); break;
                            case 1017: c.plotnew(); break;
                            case 1274: c.help(); break;
                            default: c.selection(id); break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdCheckfe&>(o);
                        for (int32_t k = 0; k < 11; ++k) c.kindradios[k] = d.control(kKindRadios[k]);
                        for (int32_t k = 0; k < 3; ++k) c.setradios[k] = d.control(1041 + k);
                        c.correctbox = d.control(1638);
                        c.valueedit = d.control(1168);
                        c.plotbox = d.control(1140);
                        c.groupedit = d.control(1025);
                        c.countlabel = d.control(1053);
                        c.valuelabel = d.control(1257);
                      }});
}

}  // namespace mfc::selection
