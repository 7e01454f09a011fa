#include "cpprout/graphics/plotseams.h"

#include <algorithm>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"

// setlistname and plottempnodes are drawing primitives (primitives.cpp).

void plotnewelems(int32_t type, int32_t usegiven, const int32_t* flags) {
  if (type != plotparams.structtype || playing()) return;
  StructureContainer& s = type == 2 ? festruct : macrostruct;
  const int32_t n = s.elemcount;
  if (n <= 0 || !s.hasrows()) return;
  const int32_t old = plotparams.plotted.empty()
                          ? 0
                          : std::min<int32_t>(plotparams.elemcount,
                                              static_cast<int32_t>(plotparams.plotted.size()) - 1);
  if (!usegiven && plotparams.elemcount >= n) return;
  // The highlighted plot goes through the dispatcher, which makes the plotted set the
  // selection: the selection is the user's and is put back afterwards.
  const std::vector<int32_t> selection = s.elemselect;
  const int32_t keep = std::min(n, old);
  {
    PlotParamsGuard restore;
    setplotlistname(plotparams, "elem_neu");
    plotparams.samepicture = 1;
    plotparams.style = 0;
    plotparams.shrink = 1.0f;
    plotparams.linewidth = 2;
    plotparams.colormode = 2;
    plotparams.colorindex = 3;
    plotparams.towindow = 1;
    std::vector<int32_t> highlight(n + 1, 0);
    for (int32_t i = old + 1; i <= n; ++i) highlight[i] = 1;
    if (usegiven && flags != nullptr) std::copy(flags, flags + keep + 1, highlight.begin());
    plotparams.plotted.swap(highlight);
    plotparams.elemcount = n;
    plotstructure();
  }
  s.elemselect = selection;
  // The block is back as it was: its plotted set keeps its flags, the new elements join.
  std::vector<int32_t> fresh(n + 1, 0);
  if (!plotparams.plotted.empty())
    std::copy(plotparams.plotted.begin(), plotparams.plotted.begin() + keep + 1, fresh.begin());
  for (int32_t i = keep + 1; i <= n; ++i) fresh[i] = 1;
  fresh[0] = 0;
  plotparams.plotted.swap(fresh);
  plotparams.elemcount = n;
}
