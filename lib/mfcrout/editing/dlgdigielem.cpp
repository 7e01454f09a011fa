// DlgDigiElem, the dialog class of the element definition (template 204): every button to
// its method; typing into the node list enables Apply. The command keeps the ID edits,
// the type combo box, the node list, the count of selectable nodes, Undo and Apply.
#include "cpprout/editing/defelem.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installdlgdigielem() {
  installdialogclass({204,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdDefelem&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.selectnodes(); break;
                            case 2: c.close(); break;
                            case 1017: c.apply(false); break;
                            case 1153: c.undo(); break;
                            case 1670: c.showexisting(); break;
                            case 1904: c.deleteelements(); break;
                            case 1030: c.newelement(); break;
                            case 1638: case 1683: case 1685: c.nextid(id); break;
                            case 1797: c.help(); break;
                            default: c.nodeselection(id); break;
                          }
                        };
                        out.notify = [&c](int32_t id, int32_t code) {
                          if (id == 1065 && code == platform::notifyeditchange) c.nodelistchanged();
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdDefelem&>(o);
                        c.idedit = d.control(1080);
                        c.groupedit = d.control(1067);
                        c.mechedit = d.control(1027);
                        c.typecombo = d.control(1003);
                        c.nodeedit = d.control(1065);
                        c.nodecountlabel = d.control(1172);
                        c.undobutton = d.control(1153);
                        c.applybutton = d.control(1017);
                      }});
}
}  // namespace mfc::editing
