// The dialog class of font (template 214).
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/font.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::graphics {
void installfont() {
  installdialogclass({214,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& f = static_cast<CmdFont&>(c);
                        out.command = [&f](int32_t id) {
                          switch (id) {
                            case 1: f.define(); break;
                            case 1274: f.help(); break;
                            case 2: f.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&f] { f.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& f = static_cast<CmdFont&>(c);
                        f.radios[0] = d.control(1464);
                        f.radios[1] = d.control(1002);
                        f.radios[2] = d.control(1288);
                      }});
}
}  // namespace mfc::graphics
