// The dialog class of postcolor (template 281).
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/postcolor.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::graphics {
void installpostcolor() {
  installdialogclass({281,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& p = static_cast<CmdPostcolor&>(c);
                        out.command = [&p](int32_t id) {
                          switch (id) {
                            case 1: p.apply(); break;
                            case 1017: p.plotpalette(); break;
                            case 1274: p.help(); break;
                            case 2: p.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&p] { p.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& p = static_cast<CmdPostcolor&>(c);
                        const int32_t ids[5] = {1463, 1464, 1465, 1466, 1290};
                        for (int k = 0; k < 5; ++k) p.radios[k] = d.control(ids[k]);
                        p.parameteredit = d.control(1249);
                        p.positionedit = d.control(1522);
                        p.indicesedit = d.control(1517);
                      }});
}
}  // namespace mfc::graphics
