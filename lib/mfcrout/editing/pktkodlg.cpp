// pktkodlg (template 133 "Remove nodes which are close together"): keeps the group-ID edit,
// the Eps edit and the count label in the command object and forwards every button to it;
// the buttons of the element selection group go to its selection method.
#include "cpprout/editing/comprim.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {
void installpktkodlg() {
  installdialogclass({133,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& k = static_cast<CmdComprim&>(c);
                        out.command = [&k](int32_t id) {
                          switch (id) {
                            case 1: k.apply(); break;
                            case 2: k.close(); break;
                            case 1140: k.plot(); break;
                            case 1017: k.individualnodes(); break;
                            case 1906: k.singlenodes(); break;
                            case 1274: k.help(); break;
                            default: k.selection(id); break;
                          }
                        };
                        out.close = [&k] { k.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& k = static_cast<CmdComprim&>(c);
                        k.groupedit = d.control(1025);
                        k.epsedit = d.control(1658);
                        k.countlabel = d.control(1053);
                      }});
}
}  // namespace mfc
