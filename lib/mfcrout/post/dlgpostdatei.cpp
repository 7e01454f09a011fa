// DlgPostDatei (template 225), the dialog of the postdata command: every button goes to
// CmdPostdata::command; the command keeps the five component radios, the three ID edits,
// the count text and the two read buttons.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/post/postdata.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {
void installpostdialogs() {
  installsfplot();
  installdialogclass({225,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdPostdata&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdPostdata&>(o);
                        const int32_t radios[5] = {1456, 1222, 1223, 1224, 1287};
                        for (int32_t k = 0; k < 5; ++k) c.componentradios[k] = d.control(radios[k]);
                        c.readidedit = d.control(1496);
                        c.sourceidedit = d.control(1602);
                        c.newidedit = d.control(1603);
                        c.counttext = d.control(1409);
                        c.asciibutton = d.control(1539);
                        c.binarybutton = d.control(1541);
                      }});
}
}  // namespace mfc
