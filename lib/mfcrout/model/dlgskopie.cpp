// DlgSKopie (template 289 "Save data automatically"): Apply (OK) switches the backups as
// the radios say, 1763 chooses the file title; the radios are read on Apply.
#include "cpprout/editing/sicherung.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {
// Registers the two functions for template 289; they run only when a dialog is opened for a
// command, which must be a CmdSicherung because the casts are unchecked.
void installdlgskopie() {
  installdialogclass({289,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& s = static_cast<CmdSicherung&>(c);
                        out.command = [&s](int32_t id) {
                          switch (id) {
                            // Apply calls a free function without arguments, while the other
                            // buttons go to the command object. This case does not close the
                            // dialog itself.
                            case 1: setautosave(); break;
                            case 1763: s.choosefile(); break;
                            case 1274: s.help(); break;
                            case 2: s.close(); break;
                            default: break;
                          }
                        };
                        // The close box takes the same path as button 2, so both ways out end in
                        // the command's close.
                        out.close = [&s] { s.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& s = static_cast<CmdSicherung&>(c);
                        // The command works on these controls through its own pointers, so they
                        // have to be stored before it reads or fills them.
                        s.basestatic = d.control(1152);
                        s.intervaledit = d.control(1570);
                        s.laststatic = d.control(1829);
                        s.switchradios[0] = d.control(1017);
                        s.switchradios[1] = d.control(1507);
                      }});
}
}  // namespace mfc
