// The dialog class of postscript (template 302); the command keeps its controls in the
// order of kPostscriptControlIds.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/postscript.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::graphics {
void installpostscript() {
  installdialogclass({302,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& p = static_cast<CmdPostscript&>(c);
                        out.command = [&p](int32_t id) {
                          switch (id) {
                            case 1: p.psprologue(); break;
                            case 1891: p.pspage(); break;
                            case 1892: p.psclose(); break;
                            case 1894: p.psswitch(); break;
                            case 1898: p.psprint(); break;
                            case 1017: p.pschoosefile(); break;
                            case 1883: p.pschooseinsertfile(); break;
                            case 1406: p.psplottexts(); break;
                            case 1274: p.pshelp(); break;
                            case 2: p.pscancel(); break;
                            default: break;
                          }
                        };
                        out.close = [&p] { p.pscancel(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& p = static_cast<CmdPostscript&>(c);
                        for (int k = 0; k < 29; ++k) p.controls[k] = d.control(kPostscriptControlIds[k]);
                      }});
}
}  // namespace mfc::graphics
