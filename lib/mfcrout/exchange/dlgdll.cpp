// DlgDLL (template 307), the dialog of loadDLL and loadDLLIntf: "Load new DLL" (1017),
// "Unload DLL" (1909), "Call function" (1910), Help and Cancel go to the command object,
// which keeps the two combo boxes (library 1911, function 1912).
#include "cpprout/exchange/loaddll.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {
void installdlldialog() {
  installdialogclass({307,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& a = static_cast<CmdLoadDLL&>(c);
                        out.command = [&a](int32_t id) {
                          switch (id) {
                            case 1017: a.newdll(); break;
                            case 1909: a.unloaduserdll(); break;
                            case 1910: a.calldll(); break;
                            case 1274: a.help(); break;
                            case 2: a.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&a] { a.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& a = static_cast<CmdLoadDLL&>(c);
                        a.dllcombo = d.control(1911);
                        a.functioncombo = d.control(1912);
                      }});
}
}  // namespace mfc
