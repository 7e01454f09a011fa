// DlgSchnitt (template 173 "Intersection nodes on regular surfaces"), the dialog class of the
// intersection command: every button goes to CmdIntersection::command; the command keeps the
// radio buttons of the surface, the direction and the storing mode, the point, radius,
// direction and group edits, the count text and "Undo".
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/intersection/schnitt0.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {
void installintersectiondialogs() {
  installdialogclass({173,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdIntersection&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdIntersection&>(o);
                        const int32_t surfaces[6] = {1351, 1352, 1353, 1226, 1354, 1227};
                        for (int32_t k = 0; k < 6; ++k) c.surfacebuttons[k] = d.control(surfaces[k]);
                        c.directionbuttons[0] = d.control(1638);
                        c.directionbuttons[1] = d.control(1290);
                        c.storingbuttons[0] = d.control(1365);
                        c.storingbuttons[1] = d.control(1064);
                        for (int32_t k = 0; k < 3; ++k) c.pointedits[k] = d.control(1356 + k);
                        c.radiusedits[0] = d.control(1010);
                        c.radiusedits[1] = d.control(1016);
                        c.directionedit = d.control(1344);
                        c.groupedit = d.control(1067);
                        c.counttext = d.control(1172);
                        c.undobutton = d.control(1833);
                      }});
}
}  // namespace mfc
