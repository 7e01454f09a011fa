// DlgKwahl1, the dialog class of the node selection (template 175): its buttons call
// CmdSelectnode, the close box and "Cancel" the close.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/selectnode.h"
#include "mfcrout/selection/selectiondialogs.h"
#include "platform/dialogs.h"

namespace mfc::selection {
namespace {

// Buttons that also exist in the element selection dialog keep their numbers here, for instance
// 1130 for clearpart and 1141 for combine. The numbers 1135, 1137, 1138 and 1146, which have cases
// there, have none here and end in default.
void command(CmdSelectnode& c, int32_t id) {
  switch (id) {
    case 1130: c.clearpart(); break;
    case 1131: c.partall(); break;
    case 1156: c.partidrange(); break;
    case 1157: c.partbox(); break;
    case 1136: c.partpick(); break;
    // The offset gives sets 1 to 3, so 1134 reads set 3; the save buttons further down reach the
    // same range by subtracting 1142.
    case 1132: case 1133: case 1134: c.partfromset(id - 1131); break;
    case 1158: c.partelementnodes(); break;
    case 1159: c.editelements(); break;
    case 1139: c.plotpart(); break;
    case 1140: c.clearselection(); break;
    case 1141: c.combine(); break;
    case 1142: c.plotselection(); break;
    case 1143: case 1144: case 1145: c.savetoset(id - 1142); break;
    case 1147: c.help(); break;
    case 1: case 2: c.close(); break;
    default: break;
  }
}

}  // namespace

void installdlgkwahl1() {
  installdialogclass({175,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdSelectnode&>(o);
                        // Both callbacks refer to the command object without owning it, so it must
                        // outlive the dialog.
                        out.command = [&c](int32_t id) { command(c, id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdSelectnode&>(o);
                        // The combination radios and the three check boxes below have no case in
                        // command; the command object reaches them only through these pointers.
                        for (int k = 0; k < 4; ++k) c.combinationradios[k] = d.control(1111 + k);
                        c.cornerbox = d.control(1151);
                        c.basebox = d.control(1152);
                        c.topbox = d.control(1153);
                        c.idedit = d.control(1154);
                        c.boxedit = d.control(1155);
                        c.partcounttext = d.control(1122);
                        c.nodecounttext = d.control(1123);
                        c.elemcounttext = d.control(1124);
                      }});
}

}  // namespace mfc::selection
