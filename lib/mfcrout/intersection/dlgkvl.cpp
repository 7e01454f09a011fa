// The dialog classes of the KVL commands: DlgTestKVL (template 338), DlgDurchdr (339) and
// DlgKVLMat (340). Every button goes to the command's command(id); the commands keep the
// controls they read and write.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/intersection/durchdr.h"
#include "cpprout/intersection/kvlmat.h"
#include "cpprout/intersection/testkvl.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {

namespace {
template <class Cmd>
void buttons(CommandObject& o, platform::DialogCallbacks& out) {
  auto& c = static_cast<Cmd&>(o);
  out.command = [&c](int32_t id) { c.command(id); };
  out.close = [&c] { c.close(); };
}
}  // namespace

void installkvldialogs() {
  installdialogclass({338, buttons<CmdTestKVL>, [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdTestKVL&>(o);
                        c.viewedit = d.control(1000);
                        c.groupsizeedit = d.control(2071);
                        c.toleranceedit = d.control(1287);
                        c.checkradios[0] = d.control(1157);
                        c.checkradios[1] = d.control(1156);
                        c.centralbox = d.control(1638);
                        c.penetrationbox = d.control(1005);
                        const int32_t views[3] = {1445, 1002, 1288};
                        for (int32_t k = 0; k < 3; ++k) c.viewradios[k] = d.control(views[k]);
                        c.angleedit = d.control(1008);
                      }});
  installdialogclass({339, buttons<CmdDurchdr>, [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdDurchdr&>(o);
                        c.distanceedit = d.control(1008);
                        c.heightedit = d.control(1000);
                        c.undobutton = d.control(1833);
                        c.superimposebox = d.control(1012);
                        c.enddistanceedit = d.control(2107);
                      }});
  installdialogclass({340, buttons<CmdKVLMat>, [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdKVLMat&>(o);
                        c.materialedit = d.control(1000);
                        c.counttext = d.control(1053);
                        c.groupedit = d.control(1025);
                      }});
}

}  // namespace mfc
