// DlgKoor, the dialog class of the coordinate-system definition (template 156 "Define local
// coordinate system"): every button to its method; the command keeps the nine kind radios,
// the edits of number, angle, fix points, increment, axis length and Z direction, and the
// two count labels.
#include "cpprout/editing/defcoor.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installdlgkoor() {
  installdialogclass({156,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdDefcoor&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.apply(); break;
                            case 1186: c.deletesystems(); break;
                            case 1140: c.plot(); break;
                            case 1823: c.newid(); break;
                            case 1287: c.graphically(0); break;
                            case 1288: c.graphically(1); break;
                            case 1289: c.graphically(2); break;
                            case 1323:
                            case 1019: c.nodeselection(id); break;
                            case 1239: c.help(); break;
                            case 2: c.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdDefcoor&>(o);
                        const int32_t radios[9] = {1203, 1204, 1205, 1207, 1219, 1240, 1222, 1223, 1224};
                        for (int32_t k = 0; k < 9; ++k) c.kindradios[k] = d.control(radios[k]);
                        c.numberedit = d.control(1216);
                        c.rotateedit = d.control(1342);
                        c.pointedits[0] = d.control(1209);
                        c.pointedits[1] = d.control(1211);
                        c.pointedits[2] = d.control(1213);
                        c.incrementedit = d.control(1237);
                        c.zdiredit = d.control(1241);
                        c.nodecountlabel = d.control(1679);
                        c.definedlabel = d.control(1534);
                        c.lengthedit = d.control(1474);
                      }});
}
}  // namespace mfc::editing
