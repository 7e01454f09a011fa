#include "cpprout/intersection/kvlmat.h"

#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/intersection/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kTemplate = 340;
}  // namespace

CmdKVLMat::~CmdKVLMat() = default;

int32_t KVLMat(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(kvlmatcmd);
  return kvlmatcmd->run(line, show);
}

int32_t CmdKVLMat::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  if (line != nullptr) beginreplay("Material-IDs zuweisen", "Assign material IDs", show, dialog.get());
  return 1;
}

void CmdKVLMat::close() {
  if (dialog) dialog->hide();
}

void CmdKVLMat::command(int32_t id) {
  if (id == 2) {
    close();
    return;
  }
  if (id == 1140) {
    plotmaterials();
    return;
  }
  if (currentstructtype != kFeStruct) {
    msgid(63766);
    return;
  }
  if (id == 1) {
    assign();
    return;
  }
  SelectionGroup g;
  g.groups = 1321;
  g.ask = 1040;
  g.show = 1758;
  g.groupedit = groupedit;
  g.countlabel = counttext;
  g.emptied = " ";
  selectiongroupbutton(g, id, 2, 2, dialog.get(), this, &pickflag);
}

void CmdKVLMat::assign() {
  material = getctlint(materialedit);
  if (currentstructtype != kFeStruct) {
    msgid(63766);
    return;
  }
  StructureContainer& s = festruct;
  const int32_t n = std::min<int32_t>(s.elemcount, static_cast<int32_t>(s.elemselect.size()) - 1);
  for (int32_t i = 1; i <= n; ++i)
    if (s.elemselect[i] > 0 && s.row(i)[2] != material) {
      s.editrow(i)[2] = material;
    }
}

void CmdKVLMat::plotmaterials() {
  StructureContainer* sp = currentstruct;
  if (sp == nullptr || !sp->hasrows() || sp->elemcount <= 0) return;
  StructureContainer& s = *sp;
  const int32_t n = s.elemcount;
  // The structure's own selection and colours make way for the material ones meanwhile.
  const std::vector<int32_t> ownselect = s.elemselect, owncolor = s.elemcolor;
  std::vector<int32_t> select(static_cast<size_t>(n) + 1, 0), color(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t m = s.row(i)[2];
    select[i] = m != 0 ? 1 : 0;
    color[i] = m + 1;
  }
  s.elemselect = select;
  s.elemcolor = color;
  {
    PlotParamsGuard keep;
    plotparams.structtype = currentstructtype;
    plotparams.elemcount = n;
    plotparams.plotted = select;
    plotparams.style = kStyleSurfaces;
    plotparams.colormode = kColorFromElement;
    plotparams.samepicture = 1;
    setplotlistname(plotparams, "kvlmw2");
    plotstructure();
  }
  s.elemselect = ownselect;
  s.elemcolor = owncolor;
}
