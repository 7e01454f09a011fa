// DlgNastran (template 300): the dialog of the nastran and patran commands. Write (OK),
// Read (1017), New file title (1763), Help (1274) and Cancel go to the command object.
#include "cpprout/exchange/cmdnastran.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/dialogclasses.h"
#include "mfcrout/exchange/exchangedialogs.h"
#include "platform/dialogs.h"

namespace mfc {
void installexchangedialogs() {
  installdialogclass({300,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& n = static_cast<CmdNastran&>(c);
                        out.command = [&n](int32_t id) {
                          switch (id) {
                            case 1: n.write(); break;
                            case 1017: n.read(); break;
                            case 1763: n.newfiletitle(); break;
                            case 1274: n.help(); break;
                            case 2: n.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&n] { n.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& n = static_cast<CmdNastran&>(c);
                        n.writebutton = d.control(1);
                        n.filestatic = d.control(1152);
                        n.extedit = d.control(1000);
                        n.geometrycheck = d.control(1638);
                        n.separatecheck = d.control(1005);
                        n.spc1check = d.control(1880);
                        n.globalcheck = d.control(1870);
                        n.checkcheck = d.control(1312);
                      }});
  exchange::installgetacad();
}
}  // namespace mfc
