// ELoesche, the dialog class of the element deletion (template 246 "Delete elements"):
// Apply, Undo, Help and Cancel go to their methods, the selection buttons to selection; the
// command keeps the two group edits, the count label, "Keep" and "Undo".
#include "cpprout/editing/deleteelem.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"
#include "platform/dialogs.h"

namespace mfc::editing {
void installeloesche() {
  installdialogclass({246,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdDeleteelem&>(o);
                        out.command = [&c](int32_t id) {
                          switch (id) {
                            case 1: c.apply(); break;
                            case 2: c.close(); break;
                            case 1833: c.undo(); break;
                            case 1274: c.help(); break;
                            default: c.selection(id); break;
                          }
                        };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdDeleteelem&>(o);
                        c.groupedit = d.control(1025);
                        c.countlabel = d.control(1053);
                        c.keepgroupedit = d.control(1067);
                        c.keepbox = d.control(1065);
                        c.undobutton = d.control(1833);
                      }});
}
}  // namespace mfc::editing
