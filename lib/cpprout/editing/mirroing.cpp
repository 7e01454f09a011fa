#include "cpprout/editing/mirroing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/mirror.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kMirroingCode = 27;
constexpr int32_t kTemplate = 263;
constexpr int32_t kHelpId = 263;
// The plane through three nodes: their numbers in the node table.
constexpr ListCount kPlaneNodesField{"3 Nodes", 3, 3};

}  // namespace

CmdMirroing::CmdMirroing() = default;
CmdMirroing::~CmdMirroing() = default;

int32_t mirroing(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(mirroingcmd);
  return mirroingcmd->run(line, show);
}

int32_t CmdMirroing::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  if (line == nullptr && dialog) dialogrunning = 1;
  runmode = commandrunmode(line, show);
  prepare();
  const std::optional<ReplayUndo> kept = replayundo;
  replayundo.reset();
  if (line == nullptr) return 1;
  beginreplay("Spiegeln: Strukturteile an Ebenen spiegeln", "Mirroing: Mirror parts of structure on planes", show,
              dialogwindow());
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  JournalRecord r(line);
  if (r.action() == 'u') {
    if (!r.read()) {
      // refused as it was read
    } else if (!kept || kept->type != type || s.elemcount != kept->elemcount || s.nodecount != kept->nodecount) {
      refusenothingtoundo(line);
    } else {
      startelems = kept->startelems;
      startnodes = kept->startnodes;
      undo();
    }
    runmode = 0;
    return 1;
  }
  int32_t v[4] = {};
  float xyz[3] = {};
  // The three nodes count only for the plane through them: Apply checks them.
  std::string text;
  r.group(1).values(v[0], v[1], v[2], v[3]).required();
  r.group(2).values(xyz[0], xyz[1], xyz[2]).field("plane values").required();
  r.group(3).list(text, kMirrorNodeText, true);
  if (!r.read() || r.action() != 0 || v[0] < 1 || v[0] > 4 || v[1] < 0 || v[1] > 2) {
    refuseunreadable(line);
    runmode = 0;
    return 1;
  }
  plane = v[0];
  groupmode = v[1];
  groupincrement = v[2];
  groupvalue = v[3];
  std::copy(xyz, xyz + 3, value);
  // An empty group leaves the text as it was.
  if (!text.empty()) nodetext = text;
  if (show) writecontrols();
  apply();
  if (s.hasrows() && s.elemcount > startelems)
    replayundo = ReplayUndo{type, startnodes, startelems, s.elemcount, s.nodecount};
  accept();
  close();
  runmode = 0;
  return 1;
}

void CmdMirroing::prepare() {
  plane = 0;
  if (runmode == 0 && currentstruct != nullptr && currentstruct->hasrows()) {
    int32_t* flags = elementflags(*currentstruct);
    std::fill(flags, flags + currentstruct->elemcount + 1, 0);
    writectlint(countlabel, 0);
  }
  const StructureContainer& s = structbytype(currenttype());
  startelems = s.hasrows() ? s.elemcount : 0;
  startnodes = s.hasrows() ? s.nodecount : 0;
  writecontrols();
}

void CmdMirroing::writecontrols() {
  setchecks(planeradios, 4, 0);
  if (plane >= 1 && plane <= 4) setctlcheck(planeradios[plane - 1], 1);
  for (int32_t k = 0; k < 3; ++k) setctlfloat(valueedits[k], value[k]);
  setctltext(nodeedit, nodetext.c_str());
  setchecks(groupradios, 3, 0);
  setctlcheck(groupradios[std::clamp(groupmode, 0, 2)], 1);
  setctlint(incrementedit, groupincrement);
  setctlint(groupvalueedit, groupvalue);
  const StructureContainer& s = structbytype(currenttype());
  enablectl(undobutton, s.hasrows() && s.elemcount > startelems ? 1 : 0);
}

void CmdMirroing::readcontrols() {
  if (runmode != 0) return;
  plane = std::max(getradioindex(planeradios, 4), 0) + 1;
  groupmode = std::max(getradioindex(groupradios, 3), 0);
  for (int32_t k = 0; k < 3; ++k) value[k] = getctlfloat(valueedits[k]);
  groupincrement = getctlint(incrementedit);
  groupvalue = getctlint(groupvalueedit);
  nodetext = trimmed(getctlnumbers(nodeedit, kMirrorNodeText + 1));
}

void CmdMirroing::apply() {
  if (runmode == 0 && pickflag) {
    warnid(63561);
    return;
  }
  accept();
  readcontrols();
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  if (!s.hasrows()) return;
  if (countselected(s) == 0) {
    refuse(63319);
    return;
  }
  if (!finitefields({value[0], value[1], value[2]})) return;
  startelems = s.elemcount;
  startnodes = s.nodecount;
  MirrorOptions o;
  o.type = type;
  o.plane = plane < 1 || plane > 4 ? 1 : plane;
  std::copy(value, value + 3, o.value);
  o.groupmode = groupmode;
  o.groupvalue = groupmode == 1 ? groupincrement : groupmode == 2 ? groupvalue : 0;
  if (o.plane == 4 && !listcount(nodetext, kPlaneNodesField)) return;
  if (!trimmed(nodetext).empty()) parseints(nodetext.c_str(), o.nodes, 3);
  const MirrorResult r = mirrorstruct(o);
  if (r.refusal != 0) {
    refuse(r.refusal, r.refusalarg);
    return;
  }
  for (const int32_t code : r.leftouttypes) hint(63528, code);
  startnodes = r.keptnodes;
  int32_t* flags = elementflags(s);
  for (int32_t e = startelems + 1; e <= s.elemcount; ++e) flags[e] = 1;
  if (plottedtype(type)) boxselected(s);
  plotnewelems(type, 0, nullptr);
  if (runmode == 0) {
    std::fill(flags, flags + s.elemcount + 1, 0);
    writectlint(countlabel, 0);
  }
  enablectl(undobutton, s.elemcount > startelems ? 1 : 0);
  if (runmode == 0 && journalstate == JournalState::recording) {
    JournalFields fields("_1 ");
    fields << o.plane << groupmode << groupincrement << groupvalue << "_2 " << value[0] << value[1] << value[2] << "_3 ";
    writejournalline(kMirroingCode, fields.list(intlist(nodetext)));
  }
}

void CmdMirroing::accept() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  if (!s.hasrows() || s.elemcount <= startelems) return;
  startelems = s.elemcount;
  startnodes = s.nodecount;
  deletelists("elem_neu", 1, 0);
  if (plottedtype(type)) reselectandplot(type, 0);
  enablectl(undobutton, 0);
}

void CmdMirroing::undo() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  enablectl(undobutton, 0);
  if (!s.hasrows() || s.elemcount <= startelems) return;
  if (runmode == 0 && journalstate == JournalState::recording) writejournalline(kMirroingCode, "$u ");
  s.elemcount = startelems;
  s.nodecount = std::min(s.nodecount, startnodes);
  deletelists("elem_neu", 1, 1);
  if (plottedtype(type)) reselectandplot(type, 0);
}

void CmdMirroing::graphically() {
  if (runmode != 0 || pickflag) return;
  accept();
  readcontrols();
  msgid(63527);
  int32_t picked[3] = {};
  pickflag = 1;
  const int32_t n = pickedcount(picknodes(currenttype(), picked, 3, nullptr));
  pickflag = 0;
  if (n < 3) return;
  char text[48];
  std::snprintf(text, sizeof text, "%d %d %d", picked[0], picked[1], picked[2]);
  nodetext = text;
  plane = 4;
  writecontrols();
}

void CmdMirroing::selection(int32_t id) {
  if (runmode != 0 || pickflag) return;
  SelectionGroup g;
  g.ask = 1040;
  g.groups = 1321;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  if (!isselectionbutton(g, id)) return;
  if (id != g.show) accept();
  selectiongroupbutton(g, id, currenttype(), currenttype(), dialog.get(), this, &pickflag);
}

void CmdMirroing::help() { showhelp(kHelpId); }

void CmdMirroing::close() {
  if (pickflag) return;
  accept();
  closecommanddialog(dialog.get(), runmode, 1);
}
