// DlgLaden (template 151) and DlgSichen (template 145): the load and save dialogs. Both
// have the same buttons: the project file (OK), another file (1017), the title choice
// (1030), the other file's choice (1105), Help and Cancel.
#include "cpprout/editing/loadsave.h"
#include "cpprout/framework/dialogclasses.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace {

// The two member pointers let one function serve both commands, whose methods for buttons 1 and
// 1017 have different names. The remaining methods are called by name, so each command class must
// offer choosetitle, chooseother, close and help.
template <class Cmd>
void filecallbacks(Cmd& c, platform::DialogCallbacks& out, int32_t helpid, void (Cmd::*project)(),
                   void (Cmd::*other)()) {
  // The command is held by reference and must outlive the callbacks; the help id and the member
  // pointers are copied because they are parameters of this call.
  out.command = [&c, helpid, project, other](int32_t id) {
    switch (id) {
      case 1: (c.*project)(); break;
      case 1017: (c.*other)(); break;
      case 1030: c.choosetitle(); break;
      case 1105: c.chooseother(); break;
      case 2: c.close(); break;
      default:
        // helpid is a runtime value and so cannot be a case label.
        if (id == helpid) c.help();
        break;
    }
  };
  out.close = [&c] { c.close(); };
}

template <class Cmd>
void bindfilecontrols(Cmd& c, platform::Dialog& d) {
  c.titlestatic = d.control(1152);
  c.otherstatic = d.control(1170);
  c.titlebutton = d.control(1030);
}

}  // namespace

namespace mfc {
void installmodeldialogs() {
  installdialogclass({151,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        // The cast is unchecked: template 151 may only be opened for a
                        // CmdLoadstruct, as 145 only for a CmdSavestruct.
                        auto& l = static_cast<CmdLoadstruct&>(c);
                        filecallbacks(l, out, 1274, &CmdLoadstruct::loadproject, &CmdLoadstruct::loadother);
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& l = static_cast<CmdLoadstruct&>(c);
                        bindfilecontrols(l, d);
                        // Only loading has these controls in addition to the three that both
                        // dialogs share.
                        l.appendradios[0] = d.control(1153);
                        l.appendradios[1] = d.control(1154);
                        l.groupradios[0] = d.control(1905);
                        l.groupradios[1] = d.control(1699);
                        l.groupedit = d.control(1000);
                      }});
  installdialogclass({145,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& s = static_cast<CmdSavestruct&>(c);
                        filecallbacks(s, out, 1335, &CmdSavestruct::saveproject, &CmdSavestruct::saveother);
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        bindfilecontrols(static_cast<CmdSavestruct&>(c), d);
                      }});
}
}  // namespace mfc
