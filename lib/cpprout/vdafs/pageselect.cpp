// The Select / Remove page of the VDAFS sheet (page 765, dialog 332): a part selection built
// by one of eight criteria, merged into the total selection (the selected word of every
// entity) by a combination; two stored selections; group, layer and colour IDs; markers
// and names of either selection; removal of the selected entities with their dependents.
// The page's work is not journalled: a replayed line of the page only activates it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/namepick.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdapick.h"
#include "cpprout/vdafs/vdaplot.h"
#include "cpprout/vdafs/vdaselect.h"

namespace {

// The VDAFS kind of each kind button.
constexpr int32_t kKindOfButton[6] = {kVdaCurve, kVdaSurf, kVdaFace, kVdaPoint, kVdaPset, kVdaCircle};

}  // namespace

bool VdafsPageSelect::nodata() {
  if (vdastore.count > 0) return false;
  msgid(63742);
  return true;
}

void VdafsPageSelect::close() {
  discardpart();
  if (vdafscmd) vdafscmd->close();
}

void VdafsPageSelect::readcontrols() {
  kindindex = std::max(getradioindex(kindradios, 6), 0);
  combination = std::max(getradioindex(combinationradios, 4), 0);
  target = std::max(getradioindex(assignradios, 3), 0);
  shownames = getctlcheck(namescheck);
  groupvalue = getctlint(groupedit);
  assignvalue = getctlint(valueedit);
  layervalue = getctlint(layeredit);
  limits = getctlstring(limitsedit, 80);
}

void VdafsPageSelect::fillcontrols() {
  for (int32_t k = 0; k < 6; ++k) setctlcheck(kindradios[k], k == kindindex ? 1 : 0);
  for (int32_t k = 0; k < 4; ++k) setctlcheck(combinationradios[k], k == combination ? 1 : 0);
  for (int32_t k = 0; k < 3; ++k) setctlcheck(assignradios[k], k == target ? 1 : 0);
  setctlcheck(namescheck, shownames);
  setctlint(groupedit, groupvalue);
  setctlint(layeredit, layervalue);
  setctlint(valueedit, assignvalue);
  setctltext(limitsedit, limits.c_str());
  writectlint(parttext, 0);
  showtotal();
}

void VdafsPageSelect::showtotal(bool positive) { writectlint(totaltext, vdaselectedcount(positive)); }

void VdafsPageSelect::activate() {
  if (nodata()) return;
  showtotal(true);
  fillcontrols();
}

void VdafsPageSelect::deactivate() { discardpart(); }

void VdafsPageSelect::discardpart() {
  part.clear();
  partcount = 0;
}

void VdafsPageSelect::setpart(std::vector<int32_t> flags) {
  if (vdastore.count == 0) return;
  flags.resize(static_cast<size_t>(vdastore.count) + 1, 0);
  part = std::move(flags);
  partcount = vdapartcount(part);
  writectlint(parttext, partcount);
}

void VdafsPageSelect::newpart() {
  discardpart();
  writectlint(parttext, 0);
}

void VdafsPageSelect::all() {
  if (nodata()) return;
  setpart(vdapartselection(kVdaPartAll, 0));
}

void VdafsPageSelect::bykind() {
  readcontrols();
  setpart(vdapartselection(kVdaPartKind, kKindOfButton[kindindex]));
}

void VdafsPageSelect::graphically() {
  readcontrols();
  if (nodata()) return;
  std::vector<int32_t> flags(static_cast<size_t>(vdastore.count) + 1, 0);
  pickvdagraphically(flags.data(), kKindOfButton[kindindex]);
  setpart(std::move(flags));
}

void VdafsPageSelect::bylimits() {
  readcontrols();
  float values[6] = {};
  if (parsefloats(limits.c_str(), values, 6) < 6) {
    msgid(63731);
    return;
  }
  setpart(vdapartbylimits(values));
}

void VdafsPageSelect::bygroup() {
  readcontrols();
  setpart(vdapartselection(kVdaPartGroup, groupvalue));
}

void VdafsPageSelect::bylayer() {
  readcontrols();
  setpart(vdapartselection(kVdaPartLayer, layervalue));
}

void VdafsPageSelect::byname() {
  if (nodata()) return;
  std::vector<int32_t> flags(static_cast<size_t>(vdastore.count) + 1, 0);
  pickvdabyname(flags.data(), 0);
  setpart(std::move(flags));
}

void VdafsPageSelect::fromset(int32_t n) { setpart(vdapartselection(n == 2 ? kVdaPartSet2 : kVdaPartSet1, 0)); }

void VdafsPageSelect::namelist() { showvdanamelist(0); }

void VdafsPageSelect::plotpart() {
  readcontrols();
  if (nodata() || part.empty()) return;
  plotvdanames(kVdaNameList, 3, 2, kVdaNamesFlags, part.data(), shownames, 0);
}

void VdafsPageSelect::newtotal() {
  clearvdaselection();
  writectlint(totaltext, 0);
}

void VdafsPageSelect::applycombination() {
  readcontrols();
  if (nodata()) return;
  combinevdaselection(part, combination);
  showtotal();
  discardpart();
  writectlint(parttext, 0);
}

void VdafsPageSelect::plottotal() {
  readcontrols();
  if (nodata()) return;
  plotvdanames(kVdaNameList, 3, 2, kVdaNamesSelected, nullptr, shownames, 0);
}

void VdafsPageSelect::storeset(int32_t n) { storevdaselection(n == 2 ? 2 : 1); }

void VdafsPageSelect::assign() {
  readcontrols();
  assignvdaids(target, assignvalue);
}

void VdafsPageSelect::remove() {
  const std::string counts = preparevdaremoval();
  if (!counts.empty()) {
    char text[400];
    std::snprintf(text, sizeof text, loadtext(63743).c_str(), counts.c_str());
    if (confirmedtext(text)) removevdaselected();
  }
  discardpart();
  writectlint(parttext, 0);
  showtotal();
}

void VdafsPageSelect::shownumber() { reportvdacounts(); }

void VdafsPageSelect::help() { showhelp(332); }
