// The dialog class of the plot command (template 138 "Plot structure"): its buttons go to
// CmdPlotstruct::command, the close box to "Cancel", and the command keeps the controls it
// reads and fills.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/plotstruct.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace mfc::graphics {
void installplotstruct() {
  installdialogclass({138,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& p = static_cast<CmdPlotstruct&>(c);
                        out.command = [&p](int32_t id) { p.command(id); };
                        out.close = [&p] { p.closeplotstruct(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& p = static_cast<CmdPlotstruct&>(c);
                        const int32_t styles[5] = {1041, 1042, 1088, 1500, 1258};
                        const int32_t colours[6] = {1089, 1090, 1091, 1067, 1288, 1653};
                        for (int k = 0; k < 5; ++k) p.styleradios[k] = d.control(styles[k]);
                        for (int k = 0; k < 6; ++k) p.colourradios[k] = d.control(colours[k]);
                        p.faceradios[0] = d.control(1287);
                        p.faceradios[1] = d.control(1002);
                        p.shrinkcombo = d.control(1043);
                        p.linestyleedit = d.control(1568);
                        p.nosmoothingbox = d.control(1004);
                        p.linewidthedit = d.control(1701);
                        p.edgeangleedit = d.control(1516);
                        p.pointsizeedit = d.control(1000);
                        p.elemlayerbox = d.control(1102);
                        p.listnamecombo = d.control(1001);
                        p.groupidedit = d.control(1705);
                        p.colourindexedit = d.control(1044);
                        p.counttext = d.control(1053);
                        p.adjustscalebox = d.control(1638);
                        p.samescalebox = d.control(1445);
                        p.samepicturebox = d.control(1057);
                        p.autocadbox = d.control(1028);
                        p.plotbutton = d.control(1);
                        p.cullingbox = d.control(1005);
                        p.solidonlybox = d.control(2065);
                        p.setnumberedit = d.control(1008);
                      }});
}
}  // namespace mfc::graphics
