// The dialog class of displaytext (template 222).
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/displaytext.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::graphics {
void installdisplaytext() {
  installdialogclass({222,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& t = static_cast<CmdDisplaytext&>(c);
                        out.command = [&t](int32_t id) {
                          switch (id) {
                            case 1537: t.load(); break;
                            case 1536: t.save(); break;
                            case 1518: t.show(); break;
                            case 1017: t.apply(); break;
                            case 1153: t.erase(); break;
                            case 1507: t.activate(); break;
                            case 1614: t.setallactive(); break;
                            case 1615: t.setallinactive(); break;
                            case 1613: t.eraseall(); break;
                            case 1140: t.plot(); break;
                            case 1616: t.definefont(); break;
                            case 2066: t.list(); break;
                            case 1797: t.help(); break;
                            case 2: t.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&t] { t.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& t = static_cast<CmdDisplaytext&>(c);
                        t.relativeradio = d.control(1287);
                        t.absoluteradio = d.control(1002);
                        t.groupcombo = d.control(1533);
                        t.activebox = d.control(1507);
                        t.fontedit = d.control(1443);
                        t.textedit = d.control(1527);
                        t.positionedit = d.control(1528);
                        t.countstatic = d.control(1534);
                      }});
}
}  // namespace mfc::graphics
