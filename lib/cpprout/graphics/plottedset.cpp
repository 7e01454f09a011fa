#include "cpprout/graphics/plottedset.h"

#include <algorithm>

#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"

void dropelementcentres() {
  plotparams.centres.clear();
  plotparams.centrecount = 0;
}

void dropplottedset() {
  plotparams.plotted.clear();
  dropelementcentres();
}

void plotallelements(int32_t type) {
  const StructureContainer& s = structbytype(type == 2 ? 2 : 1);
  const int32_t n = std::max(s.elemcount, 0);
  plotparams.plotted.assign(static_cast<size_t>(n) + 1, 1);
  plotparams.plotted[0] = 0;
  plotparams.elemcount = n;
  plotparams.structtype = type == 2 ? 2 : 1;
}

void reselectandplot(int32_t type, int32_t samepicture) {
  StructureContainer& s = structbytype(type == 2 ? 2 : 1);
  plotparams.samepicture = samepicture;
  if (!plotparams.plotted.empty() && s.hasrows()) {
    const int32_t plotted = std::min<int32_t>(plotparams.elemcount,
                                              static_cast<int32_t>(plotparams.plotted.size()) - 1);
    if (s.elemcount >= plotted) {
      std::copy(plotparams.plotted.begin(), plotparams.plotted.begin() + plotted + 1,
                s.elemselect.begin());
      if (s.elemcount > plotted) {
        for (int32_t i = plotted + 1; i <= s.elemcount; ++i) s.elemselect[i] = 1;
        plotparams.plotted.assign(s.elemselect.begin(), s.elemselect.begin() + s.elemcount + 1);
        plotparams.elemcount = s.elemcount;
      }
    }
  }
  plotstructure();
  if (graphicshooks.countvisible) graphicshooks.countvisible();
}
