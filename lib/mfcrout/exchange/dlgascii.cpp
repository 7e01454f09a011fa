// The dialog classes of the ASCII commands: DlgEFILE (template 167) of loadascii and
// leserst, DlgEFEW (143) of its ID-range step, DlgSaveAscii (168) of saveascii. Every button
// goes to one method of its command object; the commands keep the controls they read and
// write.
#include "cpprout/exchange/loadascii.h"
#include "cpprout/exchange/loadascii2.h"
#include "cpprout/exchange/saveascii.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {
void installasciidialogs() {
  installdialogclass({167,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& a = static_cast<CmdLoadascii&>(c);
                        out.command = [&a](int32_t id) {
                          switch (id) {
                            case 1: a.execute(); break;
                            case 2: a.close(); break;
                            case 1274: a.help(); break;
                            case 1765: a.newtitle(); break;
                            case 1022: a.all(); break;
                            case 1040: a.newselection(); break;
                            default: break;
                          }
                        };
                        out.close = [&a] { a.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& a = static_cast<CmdLoadascii&>(c);
                        a.titlestatic = d.control(1075);
                        a.selectionstatic = d.control(1123);
                        a.allcheck = d.control(1022);
                        a.groupradios[0] = d.control(1905);
                        a.groupradios[1] = d.control(1699);
                        a.groupedit = d.control(1000);
                        a.replaceradios[0] = d.control(1153);
                        a.replaceradios[1] = d.control(1154);
                      }});
  installdialogclass({143,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& a = static_cast<CmdLoadascii2&>(c);
                        out.command = [&a](int32_t id) {
                          switch (id) {
                            case 1: a.ok(); break;
                            case 2: a.close(); break;
                            case 1274: a.help(); break;
                            default: break;
                          }
                        };
                        out.close = [&a] { a.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& a = static_cast<CmdLoadascii2&>(c);
                        const int32_t checks[4] = {1082, 1083, 1084, 1027};
                        const int32_t fields[4] = {1080, 1001, 1002, 1003};
                        for (int32_t k = 0; k < 4; ++k) {
                          a.checks[k] = d.control(checks[k]);
                          a.fields[k] = d.control(fields[k]);
                        }
                      }});
  installdialogclass({168,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& a = static_cast<CmdSaveascii&>(c);
                        out.command = [&a](int32_t id) {
                          switch (id) {
                            case 1: a.execute(); break;
                            case 2: a.close(); break;
                            case 1274: a.help(); break;
                            case 1763: a.newfiletitle(); break;
                            case 1022: a.all(); break;
                            case 1040: a.selection(); break;
                            default: break;
                          }
                        };
                        out.close = [&a] { a.close(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& a = static_cast<CmdSaveascii&>(c);
                        a.titlestatic = d.control(1075);
                        a.countstatic = d.control(1053);
                      }});
}
}  // namespace mfc
