/*
 * Gives a plot parameter block its start values, keeps its list name within bounds, and lets a
 * guard restore the shared plotparams when its scope ends.
 */
#include "cpprout/graphics/plotparams.h"

#include <cstring>

#include "cpprout/graphics/state.h"

PlotParams plotparamstartvalues() {
  PlotParams p;
  setplotparamdefaults(p);
  return p;
}

void setplotparamdefaults(PlotParams& p) {
  // A fresh block first, so that the vectors are emptied and nothing of an earlier plot survives.
  p = PlotParams();
  std::memcpy(p.stipples, kLineStipples, sizeof p.stipples);
  p.shrink = 1.0f;
  p.samepicture = 0;
  p.linewidth = 2;
  p.towindow = 1;
  p.colormode = kColorIndex;
  p.colorindex = 1;
  p.pointsize = 7.0f;
  setplotlistname(p, "m_elem");
}

void resetplotparams() { setplotparamdefaults(plotparams); }

PlotParamsGuard::PlotParamsGuard() : saved_(plotparams) {}
PlotParamsGuard::~PlotParamsGuard() { plotparams = saved_; }

void setplotlistname(PlotParams& p, const char* name) {
  std::memset(p.listname, 0, sizeof p.listname);
  if (name == nullptr) return;
  std::size_t n = std::strlen(name);
  // A name of 50 characters is cut to 39; the zeroed array already holds the terminator.
  if (n > sizeof p.listname - 1) n = sizeof p.listname - 1;
  std::memcpy(p.listname, name, n);
}

const char* plotlistname(const PlotParams& p) {
  return p.listname[0] != '\0' ? p.listname : "m_elem";
}
