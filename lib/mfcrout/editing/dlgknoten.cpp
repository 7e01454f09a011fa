// DlgKnoten, the dialog class of the node definition (template 261 "Define new nodes /
// Change node coordinates"): every button to its method; the command keeps the two combo
// boxes, the division count, the group ID, Undo and the two edits of "Assign".
#include "cpprout/editing/defnode.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installdlgknoten() {
  installdialogclass({261,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdDefnode&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1287: c.individualnode(); break;
                            case 1002: c.divide(); break;
                            case 1288: c.straightline(); break;
                            case 1289: c.circle(); break;
                            case 1351: c.plane(); break;
                            case 1153: c.undo(); break;
                            case 1019: c.graphically(); break;
                            case 1882: c.assign(); break;
                            case 1904: c.deleteelements(); break;
                            case 1274: c.help(); break;
                            case 2: c.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdDefnode&>(o);
                        c.coorscombo = d.control(1229);
                        c.nodecombo = d.control(1246);
                        c.divedit = d.control(1662);
                        c.groupedit = d.control(1067);
                        c.undobutton = d.control(1153);
                        c.nodeidedit = d.control(1000);
                        c.coordsedit = d.control(1239);
                      }});
}
}  // namespace mfc::editing
