// The dialog class of defcolor (template 181).
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/defcolor.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::graphics {
void installdefcolor() {
  installdialogclass({181,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& d = static_cast<CmdDefcolor&>(c);
                        out.command = [&d](int32_t id) {
                          switch (id) {
                            case 1407: d.definecolors(); break;
                            case 1262: d.applybackground(); break;
                            case 1017: d.showcolors(); break;
                            case 1617: d.postcolors(); break;
                            case 1274: d.help(); break;
                            case 2: d.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&d] { d.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& cmd = static_cast<CmdDefcolor&>(c);
                        cmd.firstedit = d.control(1408);
                        cmd.newindexedit = d.control(1441);
                        cmd.changebox = d.control(1440);
                        cmd.shownedit = d.control(1463);
                        cmd.colourfield = d.control(1462);
                      }});
}
}  // namespace mfc::graphics
