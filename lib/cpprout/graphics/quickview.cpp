/*
 * Sends the structure chosen by the plot parameters to the drawing hook for its style, and runs
 * quick view by changing the states of the display lists. plotstructure first brings the plotted
 * flags in line with the element count, then refuses a box that is too large, then draws.
 * showquickview calls plotstructure for the list "quickview", but only when the plotted set has
 * changed or that list is gone. quickviewmarks carries what showquickview did to each list over to
 * quickviewoff, which undoes it.
 */
#include "cpprout/graphics/quickview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cpprout/framework/waitcursor.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"

namespace {
void buttons(const char* english, const char* german) {
  graphicshooks.quickviewbuttons(languageflag ? english : german);
}
}  // namespace

// With the count at 0 no plotted set can match, so the next showquickview plots its list afresh.
void dropquickviewflags() {
  quickviewset.clear();
  quickviewcount = 0;
}

void plotstructure() {
  const int32_t type = plotparams.structtype;
  const int32_t style = plotparams.style;
  // showquickview plots in style 2 with quickviewon already set and so passes here; a plot in
  // another style ends quick view before it starts.
  if (quickviewon && style != 2) quickviewoff();
  StructureContainer& s = type == 1 ? macrostruct : type == 2 ? festruct : scratchstruct;
  if (s.elemcount <= 0) return;
  if (!quickviewon) waitcursor(1);
  if (postscriptmode) graphicshooks.psaxes();
  if (!quickviewon) {
    const int32_t n = s.elemcount;
    std::vector<int32_t>& set = plotparams.plotted;
    if (plotparams.elemcount != n || set.empty()) {
      // Flags are 1-based, entry 0 unused. Known elements keep their flag and added ones are
      // plotted: going from 3 to 5 elements keeps flags 1..3 and sets 4 and 5 to 1.
      freesurfacedata();
      const int32_t old = set.empty() ? 0 : std::min(plotparams.elemcount, static_cast<int32_t>(set.size()) - 1);
      std::vector<int32_t> fresh(n + 1, 0);
      const int32_t keep = std::min(old, n);
      for (int32_t i = 1; i <= keep; ++i) fresh[i] = set[i];
      for (int32_t i = keep + 1; i <= n; ++i) fresh[i] = 1;
      set.swap(fresh);
      plotparams.elemcount = n;
    }
    if (!set.empty() && plotparams.elemcount <= n) {
      if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(n + 1, 0);
      std::copy(set.begin(), set.begin() + plotparams.elemcount + 1, s.elemselect.begin());
    }
    fitviewifnone(s);
    if (type == 1 || type == 2) graphicshooks.countvisible();
    // Arrays that are too short are zeroed as a whole here, while elemselect above is only
    // lengthened.
    if (static_cast<int32_t>(s.elemcolor.size()) < n + 1) s.elemcolor.assign(n + 1, 0);
    if (static_cast<int32_t>(s.elemlayer.size()) < n + 1) s.elemlayer.assign(n + 1, 0);
  }
  // A box larger than a picture can take would come out as an empty picture: refused.
  const ViewRecord& fitted = currentview != nullptr ? *currentview : mainview;
  // Written as a negated comparison so that an extent that is not a number is refused as well.
  if (const float extent = boxextent(fitted.box); !(extent <= kMaxDrawableExtent)) {
    char size[32];
    std::snprintf(size, sizeof size, "%g", static_cast<double>(extent));
    if (!quickviewon) waitcursor(0);
    char text[600] = {};
    std::snprintf(text, sizeof text, loadtext(65706).c_str(), size);
    refusepicture(text);
    return;
  }
  // Style 1 with shrink 0.8 goes to plotsolidsurface on the screen, but to plothiddenline in
  // PostScript mode or with shrink 1.
  if (style == 2)
    graphicshooks.plotsurfaceedges();
  else if (style == 1 && plotparams.shrink < 0.95f && !postscriptmode)
    graphicshooks.plotsolidsurface();
  else if (style == 1 || style == 3 || style == 5)
    graphicshooks.plothiddenline();
  else
    graphicshooks.plotelements();
  if (!quickviewon) waitcursor(0);
  if (postscriptmode) msgid(63652);
}

void showquickview() {
  buttons("QV off", "QV aus");
  quickviewon = 1;
  if (plotparams.plotted.empty() || plotparams.elemcount == 0) return;
  const int32_t n = plotparams.elemcount;
  bool changed = true;
  if (quickviewcount == n && static_cast<int32_t>(quickviewset.size()) > n &&
      static_cast<int32_t>(plotparams.plotted.size()) > n)
    changed = !std::equal(quickviewset.begin() + 1, quickviewset.begin() + n + 1,
                          plotparams.plotted.begin() + 1);
  std::fill(std::begin(quickviewmarks), std::end(quickviewmarks), 0);
  bool found = false;
  for (int32_t i = 0; i < kListSlots; ++i) {
    if (glnames[i].name[0] == '\0') continue;
    // When the set has changed, the old quickview list is hidden with the others (state 1, mark 1)
    // until its new plot is done.
    if (changed || std::strcmp(glnames[i].name, "quickview") != 0) {
      glnames[i].state = 1;
      quickviewmarks[i] = 1;
    } else {
      glnames[i].state = 0;
      quickviewmarks[i] = 2;
      found = true;
    }
  }
  redraw();
  if (!changed && found) return;
  {
    PlotParamsGuard restore;
    // Any other style would make plotstructure switch quick view off in the middle of this plot.
    plotparams.style = 2;
    plotparams.linestyle = 0;
    plotparams.linewidth = 2;
    plotparams.edgeangle = 30;
    plotparams.colormode = 2;
    plotparams.colorindex = 1;
    plotparams.layernaming = 0;
    plotparams.samepicture = 1;
    plotparams.towindow = 1;
    setplotlistname(plotparams, "quickview");
    plotstructure();
    // The plot may have put the list into a slot that was empty before, so the slot is searched
    // again.
    for (int32_t i = 0; i < kListSlots; ++i) {
      if (std::strcmp(glnames[i].name, "quickview") == 0) {
        glnames[i].state = 0;
        quickviewmarks[i] = 2;
      }
    }
  }
  quickviewcount = n;
  quickviewset = plotparams.plotted;
  redraw();
}

void quickviewoff() {
  buttons("QV on", "QV ein");
  quickviewon = 0;
  for (int32_t i = 0; i < kListSlots; ++i) {
    if (quickviewmarks[i] == 1) glnames[i].state = 0;
    if (quickviewmarks[i] == 2) glnames[i].state = 1;
  }
  redraw();
}
