// The Plot page of the VDAFS sheet (page 761, dialog 323): one of thirteen choices sets the
// plotted word of every entity, optionally keeping the entities plotted before, and the
// plotted entities are drawn kind by kind or layer by layer. The journal line carries the
// plotted word of every entity, so a replay draws the same entities without asking.
#include <string>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/namepick.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaplot.h"
#include "cpprout/vdafs/vdaselect.h"

namespace {

constexpr int32_t kChoices = 13;
// Flags of the journal line per physical line: the player joins continuation lines (they
// begin with a blank), and no physical line may grow past the demo file's line limit.
constexpr int32_t kFlagsPerLine = 200;

JournalFields plotline(int32_t selection, int32_t combine, int32_t uselayer) {
  JournalFields line;
  line << kVdafsPagePlot << "_1 1 _2 " << selection << combine << uselayer << "_3 ";
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    if (i > 1 && (i - 1) % kFlagsPerLine == 0) line << "\n ";
    line << (vdastore.table[i].plotted >= 1 ? 1 : 0);
  }
  return line;
}

}  // namespace

void VdafsPagePlot::close() {
  if (vdafscmd) vdafscmd->close();
}

void VdafsPagePlot::readcontrols() {
  selection = std::max(getradioindex(selradios, kChoices), 0);
  combine = getctlcheck(combinecheck);
  uselayer = getctlcheck(layercheck);
  group = getctlint(groupedit);
  layer = getctlint(layeredit);
}

void VdafsPagePlot::fillcontrols() {
  for (int32_t k = 0; k < kChoices; ++k) setctlcheck(selradios[k], k == selection ? 1 : 0);
  setctlcheck(combinecheck, combine);
  setctlcheck(layercheck, uselayer);
  setctlint(groupedit, group);
  setctlint(layeredit, layer);
}

void VdafsPagePlot::activate() { fillcontrols(); }

int32_t VdafsPagePlot::buildplotselection() {
  readcontrols();
  if (vdastore.count == 0) return 0;
  std::vector<int32_t> named;
  if (selection == 10) {
    named.assign(static_cast<size_t>(vdastore.count) + 1, 0);
    pickvdabyname(named.data(), 0);
  }
  return markvdaplotted(selection, combine, group, layer, named);
}

void VdafsPagePlot::plot() {
  if (vdastore.count == 0) return;
  if (!playing()) buildplotselection();
  int32_t plotted = 0;
  for (int32_t i = 1; i <= vdastore.count; ++i)
    if (vdastore.table[i].plotted > 0) ++plotted;
  if (plotted == 0 && !playing()) {
    msgid(63735);
    return;
  }
  if (combine == 0) deletelists(nullptr, 1, 1);
  float box[6] = {};
  vdaboundingbox(box, 1);
  framevdabox(box);
  plotvdaplotted(uselayer);
  if (journalstate == JournalState::recording) writejournalline(kVdafsCode, plotline(selection, combine, uselayer));
}

void VdafsPagePlot::plotnames() {
  readcontrols();
  plotvdanames(kVdaNameList, 1, 2, kVdaNamesPlotted, nullptr, 1, 0);
}

void VdafsPagePlot::eraselayer() { deletelists(nullptr, 1, 1); }

void VdafsPagePlot::help() { showhelp(323); }

void VdafsPagePlot::replay(JournalRecord& r, int32_t show, const VdafsBegin& begin) {
  // The line is read whole first: the action (1, the plot), the choice, combine and use
  // layer, and one plotted flag per entity in table order - a line may hold fewer (those
  // it lacks keep theirs), never more than the store has entities.
  const char* line = r.line();
  int32_t page = 0, action = 0, values[3] = {};
  std::vector<int32_t> plotted;
  r.group(0).values(page);
  r.group(1).values(action).field("action").required();
  r.group(2).values(values[0], values[1], values[2]).field("choice, combine, use layer").required();
  r.group(3).ints(plotted, vdastore.count).field("plotted flags").required();
  if (!r.read()) return;
  if (action != 1) {
    reportfailure(64943, line);
    return;
  }
  begin();
  runmode = commandrunmode(line, show);
  beginreplay("VDAFS-Plot: VDAFS-Elemente plotten", "VDAFS-Plot: Plot VDAFS elements", show,
              vdafscmd->sheetwindow());
  selection = values[0] >= 0 && values[0] < kChoices ? values[0] : 6;
  combine = values[1] != 0 ? 1 : 0;
  uselayer = values[2] != 0 ? 1 : 0;
  for (int32_t i = 1; i <= vdastore.count && i <= static_cast<int32_t>(plotted.size()); ++i)
    vdastore.table[i].plotted = plotted[static_cast<size_t>(i - 1)] != 0 ? 1 : 0;
  group = 1;
  layer = 1;
  if (show) fillcontrols();
  plot();
  runmode = 0;
}
