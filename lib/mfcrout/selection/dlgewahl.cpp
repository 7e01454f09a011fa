// DlgEwahl, the dialog class of the element selection (template 104): one command entry per
// button calling CmdSelectelem, the close box and "Cancel" to the close.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/selectelem.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {
namespace {

// The criterion radios are handled ahead of the switch because their number is turned into a
// zero-based index: 1103 gives showparamhint(2). Numbers without a case, such as those of the
// combination radios, are ignored.
void command(CmdSelectelem& c, int32_t id) {
  if (id >= 1101 && id <= 1108) {
    c.showparamhint(id - 1101);
    return;
  }
  switch (id) {
    case 1130: c.clearpart(); break;
    case 1131: c.partall(); break;
    // Subtracting 1131 turns the three buttons into sets 1 to 3; 1133 gives set 2.
    case 1132: case 1133: case 1134: c.partfromset(id - 1131); break;
    case 1135: c.readsetfile(); break;
    case 1136: c.partpick(); break;
    case 1137: c.partlayers(); break;
    case 1138: c.getpartselection(); break;
    case 1139: c.plotpart(); break;
    case 1140: c.clearselection(); break;
    case 1141: c.combine(); break;
    case 1142: c.plotselection(); break;
    // Saving uses a different base but the same sets 1 to 3: 1144 - 1142 is 2.
    case 1143: case 1144: case 1145: c.savetoset(id - 1142); break;
    case 1146: c.writesetfile(); break;
    case 1147: c.help(); break;
    case 1: case 2: c.close(); break;
    default: break;
  }
}

}  // namespace

void installdlgewahl() {
  installdialogclass({104,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdSelectelem&>(o);
                        // Holds the command object by reference, so it must live as long as the
                        // dialog can send commands.
                        out.command = [&c](int32_t id) { command(c, id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdSelectelem&>(o);
                        // Index k has to match id - 1101 in command above, so that a hint and its
                        // radio mean the same criterion.
                        for (int k = 0; k < 8; ++k) c.criterionradios[k] = d.control(1101 + k);
                        for (int k = 0; k < 4; ++k) c.combinationradios[k] = d.control(1111 + k);
                        c.paramedit = d.control(1120);
                        c.paramlabel = d.control(1121);
                        c.partcounttext = d.control(1122);
                        c.selectioncounttext = d.control(1123);
                      }});
}

}  // namespace mfc::selection
