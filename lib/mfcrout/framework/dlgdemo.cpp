// DlgDemo (template 233 "Start or create demo file"): the two "Open ->" buttons start a
// demo file (1595) or create one (1017); the options are read when a playback starts.
#include "cpprout/commands/demo.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {
void installdlgdemo() {
  installdialogclass({233,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& d = static_cast<CmdDemo&>(c);
                        out.command = [&d](int32_t id) {
                          switch (id) {
                            case 1595: d.play(); break;
                            case 1017: d.record(); break;
                            case 1274: d.help(); break;
                            case 2: d.close(); break;
                            default: break;
                          }
                        };
                        out.close = [&d] { d.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& dlg) {
                        auto& d = static_cast<CmdDemo&>(c);
                        d.captionsbox = dlg.control(1638);
                        d.showdialogsbox = dlg.control(1600);
                        d.everytimebox = dlg.control(1649);
                        d.autopicturebox = dlg.control(1610);
                        d.delayedit = dlg.control(1570);
                        d.repetitionsedit = dlg.control(1611);
                        d.playbutton = dlg.control(1595);
                        d.recordbutton = dlg.control(1017);
                      }});
}
}  // namespace mfc
