#include "cpprout/graphics/plottedset.h"

#include <algorithm>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "platform/application.h"
#include "platform/glsurface.h"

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
  const int32_t t = type == 2 ? 2 : 1;
  StructureContainer& s = structbytype(t);
  plotparams.samepicture = samepicture;
  // The plot draws the structure of type: a plotted set of another (or of none, as at the
  // start of a run) is not its own, so all of it is shown.
  if (plotparams.structtype != t) {
    dropplottedset();
    plotparams.elemcount = 0;
    plotparams.structtype = t;
  }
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
  graphicshooks.countvisible();
}

void showstructureread(int32_t type) {
  const int32_t t = type == 2 ? 2 : 1;
  if (t != currentstructtype) return;
  // What was plotted of the structure before is gone with it: the view frames the new one.
  if (plotparams.structtype == t) {
    dropplottedset();
    plotparams.elemcount = 0;
  }
  plotwholestructure(t);
}

bool picturesfollow() { return !platform::headless() || !platform::headlesscontextpending(); }

namespace {

// The whole structure of type t (1 or 2) as the plotted set, the view framed anew when the
// plotted set was of another structure or none; drawn when draw is set.
void takewholestructure(int32_t t, bool draw) {
  StructureContainer& s = structbytype(t);
  const bool sameframe = plotparams.structtype == t && !plotparams.plotted.empty() && plotparams.elemcount > 0;
  if (s.elemcount <= 0 || !s.hasrows()) {
    dropplottedset();
    plotparams.elemcount = 0;
    plotparams.structtype = t;
    graphicshooks.countvisible();
    // Redrawn only when something was shown (a run that never drew needs no GL).
    if (draw) deletelists(nullptr, 1, 1);
    return;
  }
  if (draw) deletelists(nullptr, 1, 0);
  const int32_t n = s.elemcount;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(static_cast<size_t>(n) + 1, 0);
  std::fill(s.elemselect.begin() + 1, s.elemselect.begin() + n + 1, 1);
  plotallelements(t);
  // The view is GL state only: without the context yet it waits for it with the rest.
  if (!sameframe) boxselected(s);
  plotparams.samepicture = 0;
  if (draw) plotstructure();
  graphicshooks.countvisible();
}

}  // namespace

void plotwholestructure(int32_t type) {
  const int32_t t = type == 2 ? 2 : 1;
  const bool draw = picturesfollow();
  if (!postscriptmode) {
    takewholestructure(t, draw);
    return;
  }
  // The window's picture and plot settings take the structure; so do the page's settings,
  // without a picture: the next plot into the page draws it.
  drawforwindow([t, draw] { takewholestructure(t, draw); });
  takewholestructure(t, false);
}
