/*
 * Keeps plotparams.plotted, the flags of the elements being drawn, in step with a structure's
 * elemselect. Elements count from 1 in both arrays, so n elements take n + 1 entries and slot 0
 * stays unused. The set is either replaced by the selection or adjusted to a new element count,
 * and elemcount is stored along with it.
 */
#include "cpprout/graphics/plottedelements.h"

#include <algorithm>
#include <vector>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/model/structure.h"

bool plottedsetmatches(const StructureContainer& s) {
  const int32_t n = s.elemcount;
  if (plotparams.elemcount != n || static_cast<int32_t>(plotparams.plotted.size()) < n + 1) return false;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) return false;
  // Only the sign counts, so flags of 1 and 2 match.
  for (int32_t i = 1; i <= n; ++i)
    if ((plotparams.plotted[i] > 0) != (s.elemselect[i] > 0)) return false;
  return true;
}

void takeplottedset(StructureContainer& s, bool freefacedata) {
  const int32_t n = s.elemcount;
  if (freefacedata) freesurfacedata();
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(n + 1, 0);
  bool any = false;
  for (int32_t i = 1; i <= n && !any; ++i) any = s.elemselect[i] > 0;
  if (!any)
    for (int32_t i = 1; i <= n; ++i) s.elemselect[i] = 1;
  std::vector<int32_t>& set = plotparams.plotted;
  set.assign(s.elemselect.begin(), s.elemselect.begin() + n + 1);
  set[0] = 0;
  plotparams.elemcount = n;
}

void growplottedset(StructureContainer& s) {
  const int32_t n = s.elemcount;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(n + 1, 0);
  freesurfacedata();
  std::vector<int32_t>& set = plotparams.plotted;
  // Expects a set that is not empty; applyplotstruct sends an empty one to takeplottedset.
  const int32_t old = std::min<int32_t>(plotparams.elemcount, static_cast<int32_t>(set.size()) - 1);
  std::vector<int32_t> fresh(n + 1, 0);
  // From 100 to 120 elements, flags 1 to 100 are copied and 101 to 120 become 1; from 100 to 80,
  // the last 20 are dropped.
  const int32_t keep = std::min(old, n);
  for (int32_t i = 1; i <= keep; ++i) fresh[i] = set[i];
  for (int32_t i = keep + 1; i <= n; ++i) fresh[i] = s.elemselect[i] = 1;
  set.swap(fresh);
  plotparams.elemcount = n;
}

int32_t countplotted() {
  if (plotparams.plotted.empty()) return plotparams.elemcount;
  const int32_t n = std::min<int32_t>(plotparams.elemcount, static_cast<int32_t>(plotparams.plotted.size()) - 1);
  int32_t count = 0;
  for (int32_t i = 1; i <= n; ++i) count += plotparams.plotted[i] > 0 ? 1 : 0;
  return count;
}

void releaseplottedstructure(int32_t type) {
  if (type != plotparams.structtype) return;
  if (plotparams.plotted.empty() && plotparams.elemcount == 0) return;
  // The set and the count are cleared before the hook runs, so countvisible reports 0.
  dropplottedset();
  plotparams.elemcount = 0;
  graphicshooks.countvisible();
  deletelists(nullptr, 1, 1);
}
