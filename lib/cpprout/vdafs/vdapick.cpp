#include "cpprout/vdafs/vdapick.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/editing/services.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/vdafs/namepick.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/surfmesh.h"
#include "cpprout/vdafs/vdaplot.h"

namespace {

constexpr int32_t kPickOne = 14;
constexpr int32_t kPickSingle = 13;

bool pickablekind(int32_t kind) {
  return kind == kVdaPoint || kind == kVdaCircle || kind == kVdaCurve || kind == kVdaSurf;
}

// The label points of all entities, 1-based.
std::vector<float> labelpoints() {
  std::vector<float> points(3 * (static_cast<size_t>(vdastore.count) + 1), 0.0f);
  for (int32_t i = 1; i <= vdastore.count; ++i)
    for (int k = 0; k < 3; ++k) points[3 * i + k] = vdastore.table[i].label[k];
  return points;
}

// The pick loop over the flagged label points with markers and names in "vdaname": the
// picked indices.
std::vector<int32_t> picklabels(std::vector<int32_t> pickable, int32_t kind, int32_t mode, int32_t capacity) {
  const int32_t n = vdastore.count;
  plotvdanames(kVdaNameList, 3, 2, kVdaNamesFlags, pickable.data(), 1, kind);
  std::vector<float> points = labelpoints();
  std::vector<int32_t> results(static_cast<size_t>(std::max(capacity, 1)), 0);
  const int32_t picked = pickpoints({.points = points.data(), .flags = pickable.data(), .count = n,
                                     .results = results.data(), .capacity = capacity, .mode = mode});
  deletelists(kVdaNameList, 1, 1);
  results.resize(static_cast<size_t>(std::clamp(picked, 0, capacity)));
  return results;
}

}  // namespace

int32_t picksurf(int32_t mode) {
  const int32_t n = vdastore.count;
  if (n == 0) return 0;
  if (mode >= kVdaPickByName) {
    std::vector<int32_t> flags(static_cast<size_t>(n) + 1, 0);
    pickvdabyname(flags.data(), kVdaSurf);
    for (int32_t i = 1; i <= n; ++i)
      if (flags[i] != 0) return i;
    return 0;
  }
  bool anyplotted = false;
  for (int32_t i = 1; i <= n; ++i)
    if (vdastore.table[i].kind == kVdaSurf && vdastore.table[i].plotted > 0) anyplotted = true;
  std::vector<int32_t> pickable(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    VdaEntity& e = vdastore.table[i];
    if (e.kind != kVdaSurf) continue;
    if (!anyplotted) e.plotted = 1;
    pickable[i] = e.plotted > 0 ? 1 : 0;
  }
  const std::vector<int32_t> picked = picklabels(pickable, kVdaSurf, kPickOne, 1);
  return picked.empty() || std::abs(picked[0]) > n ? 0 : std::abs(picked[0]);
}

int32_t pickneighboursurfs(int32_t* flags, int32_t mode) {
  return mode == kVdaPickGraphically ? pickvdagraphically(flags, kVdaSurf) : pickvdabyname(flags, kVdaSurf);
}

int32_t pickvdagraphically(int32_t* flags, int32_t kind) {
  const int32_t n = vdastore.count;
  if (n == 0) return 0;
  std::fill(flags, flags + n + 1, 0);
  std::vector<int32_t> pickable(static_cast<size_t>(n) + 1, 0);
  bool any = false;
  for (int32_t i = 1; i <= n; ++i) {
    const VdaEntity& e = vdastore.table[i];
    if (e.plotted > 0 && pickablekind(e.kind) && (kind == 0 || e.kind == kind)) pickable[i] = 1;
    any = any || pickable[i] != 0;
  }
  if (!any) return 0;
  int32_t count = 0;
  for (int32_t index : picklabels(pickable, kind, kPickSingle, n)) {
    index = std::abs(index);
    if (index < 1 || index > n || flags[index] != 0) continue;
    flags[index] = 1;
    ++count;
  }
  return count;
}

int32_t activatesurf(int32_t mode) {
  if (vdastore.count == 0) return 0;
  const int32_t picked = playing() ? vdastore.active : picksurf(mode);
  const bool surf = picked >= 1 && picked <= vdastore.count && vdastore.table[picked].kind == kVdaSurf;
  if (!surf) {
    vdastore.active = 0;
    return 0;
  }
  vdastore.active = picked;
  plotactivesurf(nullptr, picked);
  return picked;
}

int32_t pickmeshelements(int32_t* results, int32_t capacity) {
  const VdaSurf* surf = vdasurfat(vdastore.active);
  if (surf == nullptr) {
    msgid(63732);
    return 0;
  }
  const int32_t m = surf->elemcount, w = surf->rowwidth;
  if (m <= 0 || w <= 4 || surf->rowblock.size() < static_cast<size_t>(m + 1) * w) return 0;
  std::vector<float> centres(3 * (static_cast<size_t>(m) + 1), 0.0f);
  std::vector<int32_t> flags(static_cast<size_t>(m) + 1, 1);
  flags[0] = 0;
  for (int32_t e = 1; e <= m; ++e) {
    const int32_t* row = surf->row(e);
    double sum[3] = {0, 0, 0};
    int32_t refs = 0;
    for (int32_t k = 4; k < w; ++k) {
      const int32_t r = std::abs(row[k]);
      if (r < 1 || r > surf->nodecount || r >= static_cast<int32_t>(surf->nodes.size())) continue;
      const VdaMeshNode& node = surf->nodes[r];
      sum[0] += node.x;
      sum[1] += node.y;
      sum[2] += node.z;
      ++refs;
    }
    for (int c = 0; c < 3 && refs > 0; ++c) centres[3 * e + c] = static_cast<float>(sum[c] / refs);
  }
  return pickpoints({.points = centres.data(), .flags = flags.data(), .count = m, .results = results,
                     .capacity = capacity, .mode = kPickSingle});
}

namespace {

// The neighbouring SURFs chosen: picked (mode as pickneighboursurfs; while a journal records
// the first five picked go to the neighbour list), or during playback those of the
// neighbour list. Flags (entity count + 1) at the chosen ones; empty when none.
std::vector<int32_t> chooseneighbours(int32_t mode) {
  const int32_t n = vdastore.count;
  if (n == 0) return {};
  std::vector<int32_t> flags(static_cast<size_t>(n) + 1, 0);
  if (playing()) {
    for (int32_t s : vdaneighbours)
      if (s >= 1 && s <= n) flags[s] = 1;
    return flags;
  }
  const int32_t picked = pickneighboursurfs(flags.data(), mode);
  if (journalstate == JournalState::recording) {
    std::fill(std::begin(vdaneighbours), std::end(vdaneighbours), 0);
    int32_t k = 0;
    for (int32_t i = 1; i <= n && k < 5; ++i)
      if (flags[i] != 0) vdaneighbours[k++] = i;
  }
  if (picked <= 0) return {};
  return flags;
}

}  // namespace

void plotneighboursurfs(int32_t mode) {
  const std::vector<int32_t> flags = chooseneighbours(mode);
  for (int32_t i = 1; i < static_cast<int32_t>(flags.size()); ++i)
    if (flags[i] != 0 && i != vdastore.active) plotactivesurf(vdastore.table[i].name.c_str(), i);
}

void plotneighbourmeshes(int32_t mode, int32_t colour) {
  const std::vector<int32_t> flags = chooseneighbours(mode);
  for (int32_t i = 1; i < static_cast<int32_t>(flags.size()); ++i) {
    if (flags[i] == 0 || i == vdastore.active) continue;
    const VdaSurf* surf = vdastore.table[i].as<VdaSurf>();
    if (surf == nullptr || surf->elemcount <= 0) continue;
    plotsurfmeshnodes(i, 2);
    loadsurfmesh(3, i);
    if (scratchstruct.elemcount > 0)
      plotelementrange(3, vdaentitylistname(i, 2).c_str(), 1, scratchstruct.elemcount, colour <= 0 ? 1 : colour,
                       nullptr);
  }
}
