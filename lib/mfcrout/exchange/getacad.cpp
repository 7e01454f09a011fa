// getacad, the dialog class of the getautocad command (template 109): every button goes to
// CmdGetautocad::command; the command keeps its radios, the layer list, the fields, the
// entity-type box, the Undo button and the file-name text.
#include "cpprout/exchange/cmdgetautocad.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/exchange/exchangedialogs.h"
#include "platform/dialogs.h"

namespace mfc::exchange {

void installgetacad() {
  installdialogclass({109,
                      [](CommandObject& o, platform::DialogCallbacks& out) {
                        auto& c = static_cast<CmdGetautocad&>(o);
                        out.command = [&c](int32_t id) { c.command(id); };
                        out.close = [&c] { c.close(); };
                      },
                      [](CommandObject& o, platform::Dialog& d) {
                        auto& c = static_cast<CmdGetautocad&>(o);
                        c.selradios[0] = d.control(1022);
                        c.selradios[1] = d.control(1670);
                        c.selradios[2] = d.control(1287);
                        c.appendradio = d.control(1087);
                        c.deleteradio = d.control(1186);
                        c.kindradios[0] = d.control(1002);
                        c.kindradios[1] = d.control(1484);
                        c.kindradios[2] = d.control(1289);
                        c.filecheck = d.control(1640);
                        c.layerlist = d.control(1001);
                        c.groupedit = d.control(1799);
                        c.mechedit = d.control(1800);
                        c.angleedit = d.control(1457);
                        c.ratioedit = d.control(1465);
                        c.epsedit = d.control(1658);
                        c.meshtypeedit = d.control(1584);
                        c.countsedit = d.control(1583);
                        c.undobutton = d.control(1833);
                        c.typecombo = d.control(1844);
                        c.filetext = d.control(1845);
                      }});
}

}  // namespace mfc::exchange
