// Dlg3DErw, the dialog class of the 3D extension and translation (template 260
// "3D-Extension / Translation"): every button and radio to its method; the command keeps
// the radio groups, the edits and combos of distances, vector, systems, factors and groups,
// the selection buttons it enables by mode and the two count labels.
#include "cpprout/editing/tranlate.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installdlg3derw() {
  installdialogclass({260,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdTranlate&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.apply(); break;
                            case 1833: c.undo(); break;
                            case 1274: c.help(); break;
                            case 2: c.close(); break;
                            case 1289: case 1290: case 1291: case 1079: case 1347: case 1754: case 1755:
                            case 1002: case 1288: case 1239: case 1287: case 1966: case 1967:
                              c.radio(id);
                              break;
                            default: c.selection(id); break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdTranlate&>(o);
                        const auto bind = [&d](auto* out, std::initializer_list<int32_t> ids) {
                          for (const int32_t id : ids) *out++ = d.control(id);
                        };
                        bind(c.moderadios, {1289, 1290});
                        bind(c.directionradios, {1002, 1288, 1239, 1287, 1966, 1967});
                        bind(c.cscombos, {1949, 1950});
                        bind(c.groupradios, {1291, 1079, 1347});
                        bind(c.targetradios, {1754, 1755});
                        bind(c.elementbuttons, {1022, 1320, 1381, 1382, 1383, 1019, 1073});
                        bind(c.nodebuttons, {1017, 1228, 1447});
                        c.distedit = d.control(1657);
                        c.firstedit = d.control(1757);
                        c.factoredit = d.control(1549);
                        c.keepbox = d.control(1676);
                        c.vectoredit = d.control(1659);
                        c.coorscombo = d.control(1229);
                        c.incrementedit = d.control(1669);
                        c.groupvalueedit = d.control(1084);
                        c.groupedit = d.control(1025);
                        c.elemlabel = d.control(1053);
                        c.nodelabel = d.control(1682);
                        c.undobutton = d.control(1833);
                      }});
}
}  // namespace mfc::editing
