// The dialog class of lightsource (template 212 "Shading parameters").
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/lightsource.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::graphics {
void installlightsource() {
  installdialogclass({212,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& l = static_cast<CmdLightsource&>(c);
                        out.command = [&l](int32_t id) {
                          switch (id) {
                            case 1: l.apply(); break;
                            case 2: l.close(); break;
                            case 1274: l.help(); break;
                            default: break;
                          }
                        };
                        out.close = [&l] { l.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& l = static_cast<CmdLightsource&>(c);
                        l.positionedit = d.control(1500);
                        l.coloursbox = d.control(1372);
                        l.normalradios[0] = d.control(1287);
                        l.normalradios[1] = d.control(1002);
                      }});
}
}  // namespace mfc::graphics
