#include "cpprout/exchange/readmesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "cpprout/framework/messages.h"
#include "cpprout/model/appendstruct.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/nodegrid.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

// An entry that names no node of the mesh: beyond every node, so that the settling leaves
// its element out as one naming no node.
constexpr int32_t kNoNode = std::numeric_limits<int32_t>::max();

size_t strideof(const ReadMesh& mesh) { return static_cast<size_t>(std::max(mesh.stride, 0)); }

// The per-row arrays of the mesh that are filled, one entry per row.
template <typename T>
bool perrow(const std::vector<T>& v, const ReadMesh& mesh) {
  return !v.empty() && v.size() == static_cast<size_t>(mesh.elemcount());
}

// The rows (and their per-row entries) not marked in drop, moved up in order.
void keeprows(ReadMesh& mesh, const std::vector<char>& drop) {
  if (std::find(drop.begin(), drop.end(), 1) == drop.end()) return;
  const int32_t count = mesh.elemcount();
  const auto thin = [&drop, count](auto& v) {
    if (v.size() != static_cast<size_t>(count)) return;
    size_t kept = 0;
    for (size_t i = 0; i < v.size(); ++i)
      if (!drop[i]) v[kept++] = v[i];
    v.resize(kept);
  };
  thin(mesh.layers);
  thin(mesh.colours);
  thin(mesh.walls);
  const int32_t kept = keepunmarked(mesh.rows.data(), count, mesh.stride, drop);
  mesh.rows.resize(static_cast<size_t>(kept) * strideof(mesh));
}

// The position of a node entry (sign dropped), or 0 for an empty one or one naming no node.
int32_t positionof(int32_t v, int32_t limit) {
  if (v == 0 || v == kNoNode || v == std::numeric_limits<int32_t>::min()) return 0;
  const int32_t p = std::abs(v);
  return p <= limit ? p : 0;
}

// The nearest two nodes of one row that lie apart: their distance (infinite when no row has
// two such nodes). A merge within a third of it joins no two nodes of one row.
double nearestinrow(const ReadMesh& mesh) {
  const size_t stride = strideof(mesh);
  const int32_t n = mesh.nodecount();
  double nearest2 = std::numeric_limits<double>::infinity();
  std::vector<int32_t> nodes;
  for (size_t at = 0; at + stride <= mesh.rows.size() && stride > 4; at += stride) {
    nodes.clear();
    for (size_t w = 4; w < stride; ++w)
      if (const int32_t p = positionof(mesh.rows[at + w], n); p > 0) nodes.push_back(p);
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    for (size_t a = 0; a < nodes.size(); ++a)
      for (size_t b = a + 1; b < nodes.size(); ++b) {
        const float* p = mesh.coords.data() + 3 * static_cast<size_t>(nodes[a] - 1);
        const float* q = mesh.coords.data() + 3 * static_cast<size_t>(nodes[b] - 1);
        double d2 = 0;
        for (int k = 0; k < 3; ++k) d2 += (double{p[k]} - q[k]) * (double{p[k]} - q[k]);
        if (d2 > 0) nearest2 = std::min(nearest2, d2);
      }
  }
  return std::sqrt(nearest2);
}

// The nodes of the place the rows are judged among, once the mesh's are merged: the
// container's (when appending) and then the mesh's own that did not merge, 1-based.
struct MergedNodes {
  std::vector<float> coords;  // node k at 3k
  std::vector<int32_t> ids;   // node k at k
  int32_t held = 0;           // the container's nodes among them
  int32_t count = 0;
};

// The container the place appends to, or none.
const StructureContainer& heldby(const MeshPlace& place) {
  static const StructureContainer kNone;
  return place.append ? structbytype(place.type) : kNone;
}

// The mesh's arrays 1-based (node k at 3k, ID at k, row i's pointer at i), as the merge takes
// them.
struct OneBased {
  std::vector<float> coords;
  std::vector<int32_t> ids;
  std::vector<const int32_t*> rows;
  explicit OneBased(const ReadMesh& mesh) : coords(3, 0.0f), ids(1, 0), rows(static_cast<size_t>(mesh.elemcount()) + 1, nullptr) {
    coords.insert(coords.end(), mesh.coords.begin(), mesh.coords.end());
    ids.insert(ids.end(), mesh.nodeids.begin(), mesh.nodeids.end());
    for (int32_t i = 1; i <= mesh.elemcount(); ++i)
      rows[static_cast<size_t>(i)] = mesh.rows.data() + static_cast<size_t>(i - 1) * strideof(mesh);
  }
};

float appendtolerance(const ReadMesh& mesh, const OneBased& one, const MeshPlace& place) {
  return mergetolerance(heldby(place), one.rows.data(), mesh.stride, mesh.elemcount(), one.coords.data(),
                        mesh.nodecount(), place.tolerance);
}

// Merges the mesh's nodes, as the place asks, into the container's (when appending) and
// into one another; the rows' entries become positions among the merged nodes.
MergedNodes mergenodes(ReadMesh& mesh, const MeshPlace& place) {
  const StructureContainer& target = heldby(place);
  const bool held = target.hasrows() && target.nodecount > 0;
  MergedNodes out;
  out.held = held ? target.nodecount : 0;
  const int32_t n = mesh.nodecount();
  const size_t stride = strideof(mesh);
  const OneBased one(mesh);
  float tolerance = appendtolerance(mesh, one, place);
  if (place.tolerance <= 0) tolerance = static_cast<float>(std::min<double>(tolerance, nearestinrow(mesh) / 3));
  out.coords.assign(3 * (static_cast<size_t>(out.held) + n + 1), 0.0f);
  out.ids.assign(static_cast<size_t>(out.held) + n + 1, 0);
  if (held) {
    std::copy_n(target.coords.data() + 3, 3 * static_cast<size_t>(out.held), out.coords.data() + 3);
    std::copy_n(target.nodeids.data() + 1, static_cast<size_t>(out.held), out.ids.data() + 1);
  }
  std::vector<int32_t> map(static_cast<size_t>(n) + 1, 0);
  AppendNodesRecord r;
  r.coords = out.coords.data();
  r.nodecount = out.held;
  r.newcoords = one.coords.data();
  r.map = map.data();
  r.newcount = n;
  r.tolerance = tolerance;
  r.merge = 1;
  r.nodeids = out.ids.data();
  r.newids = one.ids.data();
  r.idflag = 1;
  out.count = n > 0 ? appendnodes(r) : out.held;
  for (size_t w = 0; w < mesh.rows.size(); ++w) {
    if (w % stride < 4) continue;
    const int32_t v = mesh.rows[w];
    const int32_t p = positionof(v, n);
    if (p > 0) mesh.rows[w] = v < 0 ? -map[static_cast<size_t>(p)] : map[static_cast<size_t>(p)];
  }
  return out;
}

// Marks (1-based, count + 1 entries) the nodes that the rows marked (or, with marked
// false, not marked) in drop name.
std::vector<char> nodesnamed(const ReadMesh& mesh, const std::vector<char>& drop, bool marked, int32_t count) {
  const size_t stride = strideof(mesh);
  std::vector<char> named(static_cast<size_t>(count) + 1, 0);
  for (size_t i = 0; i < drop.size(); ++i) {
    if ((drop[i] != 0) != marked) continue;
    for (size_t w = 4; w < stride; ++w)
      if (const int32_t p = positionof(mesh.rows[i * stride + w], count); p > 0) named[static_cast<size_t>(p)] = 1;
  }
  return named;
}

// The nodes from first on (1-based) that only the rows left out named, and that keepids
// does not name, go; the entries of the nodes behind them move down. coords and ids hold the
// nodes (node k at 3(k - 1) and k - 1), count of them.
void dropleftoutnodes(ReadMesh& mesh, const std::vector<char>& leftout, int32_t first, std::vector<float>& coords,
                      std::vector<int32_t>& ids, int32_t& count) {
  const std::vector<char> kept(nodesnamed(mesh, std::vector<char>(static_cast<size_t>(mesh.elemcount()), 0), false, count));
  std::vector<int32_t> keep(mesh.keepids);
  std::sort(keep.begin(), keep.end());
  std::vector<int32_t> newindex(static_cast<size_t>(count) + 1, 0);
  int32_t m = 0;
  for (int32_t k = 1; k <= count; ++k) {
    const size_t sk = static_cast<size_t>(k);
    if (k >= first && leftout[sk] && !kept[sk] && !std::binary_search(keep.begin(), keep.end(), ids[sk - 1])) continue;
    newindex[sk] = ++m;
    if (m == k) continue;
    std::copy_n(coords.data() + 3 * (sk - 1), 3, coords.data() + 3 * static_cast<size_t>(m - 1));
    ids[static_cast<size_t>(m - 1)] = ids[sk - 1];
  }
  if (m == count) return;
  const size_t stride = strideof(mesh);
  for (size_t w = 0; w < mesh.rows.size(); ++w) {
    if (w % stride < 4) continue;
    const int32_t v = mesh.rows[w];
    if (const int32_t p = positionof(v, count); p > 0)
      mesh.rows[w] = v < 0 ? -newindex[static_cast<size_t>(p)] : newindex[static_cast<size_t>(p)];
  }
  count = m;
}

void storemesh(const ReadMesh& mesh, int32_t rowwidth, int32_t type) {
  const int32_t e = mesh.elemcount();
  const int32_t n = mesh.nodecount();
  // The container createstruct(e + 2, rowwidth, n + 2, type) makes, its rows and nodes
  // appended once rather than zeroed and then overwritten: slot 0 and two spare slots stay 0.
  createstructunfilled(e + 2, rowwidth, n + 2, type);
  StructureContainer& s = structbytype(type);
  const size_t width = static_cast<size_t>(s.rowwidth);
  const size_t stride = static_cast<size_t>(mesh.stride);
  s.rowblock.resize(width, 0);
  if (stride == width) {
    s.rowblock.insert(s.rowblock.end(), mesh.rows.begin(), mesh.rows.end());
  } else {
    const size_t words = std::min(stride, width);
    for (int32_t i = 0; i < e; ++i) {
      const int32_t* from = mesh.rows.data() + static_cast<size_t>(i) * stride;
      s.rowblock.insert(s.rowblock.end(), from, from + words);
      s.rowblock.resize(s.rowblock.size() + width - words, 0);
    }
  }
  s.rowblock.resize(s.rowblock.size() + 2 * width, 0);
  s.nodeids.push_back(0);
  s.nodeids.insert(s.nodeids.end(), mesh.nodeids.begin(), mesh.nodeids.end());
  s.nodeids.resize(s.nodeids.size() + 2, 0);
  s.coords.resize(3, 0.0f);
  s.coords.insert(s.coords.end(), mesh.coords.begin(), mesh.coords.end());
  s.coords.resize(s.coords.size() + 6, 0.0f);
  s.nodecount = n;
  s.elemcount = e;
}

void storemesh(ReadMesh&& mesh, int32_t rowwidth, int32_t type) {
  const size_t width = static_cast<size_t>(std::max(rowwidth, 8));
  const size_t stride = static_cast<size_t>(std::max(mesh.stride, 0));
  if (width > stride) {  // rows that widen are copied
    storemesh(static_cast<const ReadMesh&>(mesh), rowwidth, type);
    mesh = ReadMesh();
    return;
  }
  const size_t e = static_cast<size_t>(mesh.elemcount());
  const int32_t n = mesh.nodecount();
  std::vector<int32_t>& rows = mesh.rows;
  const size_t total = (e + 3) * width;
  if (width == stride) {
    rows.insert(rows.begin(), width, 0);  // slot 0, the rows moved up in place
  } else {
    // Row i (0-based) goes to row i + 1 of the block, its first width words kept, front to
    // back. Where a row's new place reaches into the next row's old one (the first rows),
    // those rows are set aside first; every later row lands on words already moved.
    if (rows.size() < total) rows.resize(total, 0);
    size_t aside = 0;
    while (aside < e && (aside + 2) * width > (aside + 1) * stride) ++aside;
    const std::vector<int32_t> first(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(aside * stride));
    for (size_t i = aside; i < e; ++i)
      std::memmove(rows.data() + (i + 1) * width, rows.data() + i * stride, width * sizeof(int32_t));
    for (size_t i = 0; i < aside; ++i)
      std::copy_n(first.data() + i * stride, width, rows.data() + (i + 1) * width);
    std::fill_n(rows.data(), width, 0);
  }
  rows.resize(total);
  std::fill(rows.begin() + static_cast<std::ptrdiff_t>((e + 1) * width), rows.end(), 0);
  mesh.nodeids.insert(mesh.nodeids.begin(), 0);
  mesh.nodeids.resize(mesh.nodeids.size() + 2, 0);
  mesh.coords.insert(mesh.coords.begin(), 3, 0.0f);
  mesh.coords.resize(mesh.coords.size() + 6, 0.0f);
  createstructunfilled(static_cast<int32_t>(e) + 2, static_cast<int32_t>(width), n + 2, type);
  StructureContainer& s = structbytype(type);
  s.rowblock = std::move(rows);
  s.nodeids = std::move(mesh.nodeids);
  s.coords = std::move(mesh.coords);
  s.nodecount = n;
  s.elemcount = static_cast<int32_t>(e);
  mesh = ReadMesh();
}

// The widest row the types of the mesh's rows need, at least 8.
int32_t typewidth(const ReadMesh& mesh) {
  const size_t stride = strideof(mesh);
  int32_t width = 8;
  for (size_t at = 0; at + stride <= mesh.rows.size() && stride > 1; at += stride)
    width = std::max(width, std::min(elemtypenodes(mesh.rows[at + 1]) + 4, mesh.stride));
  return width;
}

// The per-row layers and colours of the mesh into the container's elements from..
void placeperrow(const ReadMesh& mesh, StructureContainer& s, int32_t from) {
  const int32_t count = mesh.elemcount();
  for (int32_t i = 0; i < count; ++i) {
    const size_t e = static_cast<size_t>(from + i), k = static_cast<size_t>(i);
    if (perrow(mesh.layers, mesh) && e < s.elemlayer.size()) s.elemlayer[e] = mesh.layers[k];
    if (perrow(mesh.colours, mesh) && e < s.elemcolor.size()) s.elemcolor[e] = mesh.colours[k];
  }
}

void numbernodesbyindex(StructureContainer& s) {
  for (int32_t k = 1; k <= s.nodecount; ++k) s.nodeids[static_cast<size_t>(k)] = k;
}

}  // namespace

void resolvenodeids(ReadMesh& mesh, ReadMeshReport& report, bool flagged) {
  const int32_t n = mesh.nodecount();
  bool identity = true;
  for (int32_t k = 0; k < n && identity; ++k) identity = mesh.nodeids[static_cast<size_t>(k)] == k + 1;

  // Node ID -> position of its first definition. Nodes numbered 1..N in file order are all
  // kept and their IDs are their positions: nothing below is needed for them but the check
  // of the rows' entries.
  std::vector<std::pair<int32_t, int32_t>> pairs;
  std::vector<char> keep;
  if (!identity) {
    keep.assign(static_cast<size_t>(n), 1);
    pairs.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) pairs.emplace_back(mesh.nodeids[static_cast<size_t>(k)], k);
    std::sort(pairs.begin(), pairs.end());
    size_t out = 0;
    for (size_t q = 0; q < pairs.size(); ++q) {
      if (out > 0 && pairs[out - 1].first == pairs[q].first) {
        keep[static_cast<size_t>(pairs[q].second)] = 0;
        if (report.duplicatenodes++ == 0) report.firstduplicate = pairs[q].first;
        continue;
      }
      pairs[out++] = pairs[q];
    }
    pairs.resize(out);
  }
  auto position = [&](int32_t id) -> int32_t {
    if (identity) return (id >= 1 && id <= n) ? id - 1 : -1;
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(id, INT32_MIN));
    return (it != pairs.end() && it->first == id) ? it->second : -1;
  };

  // Rows: IDs to positions + 1 (a flagged entry keeps its sign). An entry naming no node
  // of the mesh becomes one beyond its nodes; the first such ID goes into the report.
  const size_t stride = strideof(mesh);
  for (size_t w = 0; w < mesh.rows.size(); ++w) {
    const int32_t v = mesh.rows[w];
    if (w % stride < 4 || v == 0) continue;
    const bool flag = flagged && v < 0 && v != std::numeric_limits<int32_t>::min();
    const int32_t p = position(flag ? -v : v);
    if (p < 0 && report.firstunknown == 0) report.firstunknown = v;
    mesh.rows[w] = p < 0 ? kNoNode : flag ? -(p + 1) : p + 1;
  }
  if (identity) return;
  std::vector<char> used(static_cast<size_t>(n) + 1, 0);
  for (size_t w = 0; w < mesh.rows.size(); ++w)
    if (w % stride >= 4)
      if (const int32_t p = positionof(mesh.rows[w], n); p > 0) used[static_cast<size_t>(p)] = 1;
  for (const int32_t id : mesh.keepids)
    if (const int32_t p = position(id); p >= 0) used[static_cast<size_t>(p) + 1] = 1;

  // Nodes: drop later duplicates, and without the plain 1..N numbering the unused nodes.
  std::vector<int32_t> newindex(static_cast<size_t>(n) + 1, 0);
  int32_t m = 0;
  for (int32_t k = 0; k < n; ++k) {
    const size_t sk = static_cast<size_t>(k);
    if (!keep[sk] || !used[sk + 1]) continue;
    newindex[sk + 1] = ++m;
    if (m - 1 != k) {
      mesh.nodeids[static_cast<size_t>(m - 1)] = mesh.nodeids[sk];
      std::copy_n(mesh.coords.begin() + 3 * static_cast<ptrdiff_t>(k), 3,
                  mesh.coords.begin() + 3 * static_cast<ptrdiff_t>(m - 1));
    }
  }
  if (m == n) return;
  mesh.nodeids.resize(static_cast<size_t>(m));
  mesh.coords.resize(3 * static_cast<size_t>(m));
  for (size_t w = 0; w < mesh.rows.size(); ++w) {
    const int32_t v = mesh.rows[w];
    if (w % stride >= 4)
      if (const int32_t p = positionof(v, n); p > 0) mesh.rows[w] = v < 0 ? -newindex[static_cast<size_t>(p)] : newindex[static_cast<size_t>(p)];
  }
}

SettledMesh settlereadmesh(ReadMesh&& mesh, SettleReport& report, const MeshPlace& place) {
  SettledMesh out(place);
  const size_t stride = strideof(mesh);
  const int32_t n = mesh.nodecount();
  // An entry that names no node of the mesh stays one through the merge.
  for (size_t w = 0; w < mesh.rows.size(); ++w)
    if (w % stride >= 4 && mesh.rows[w] != 0 && positionof(mesh.rows[w], n) == 0) mesh.rows[w] = kNoNode;
  const StructureContainer& target = structbytype(place.type);
  const bool append = place.append && target.hasrows();
  // The nodes the rows are judged among (node k at 3(k - 1)), the first of the mesh's own.
  std::vector<float> coords;
  std::vector<int32_t> ids;
  int32_t count = n, first = 1;
  if (place.merge) {
    MergedNodes merged = mergenodes(mesh, place);
    coords.assign(merged.coords.begin() + 3, merged.coords.begin() + 3 * (static_cast<ptrdiff_t>(merged.count) + 1));
    ids.assign(merged.ids.begin() + 1, merged.ids.begin() + merged.count + 1);
    count = merged.count;
    first = merged.held + 1;
  } else {
    coords = std::move(mesh.coords);
    ids = std::move(mesh.nodeids);
  }
  const SettleRows in{.rows = mesh.rows.data(), .count = mesh.elemcount(), .stride = mesh.stride,
                      .node1 = coords.data(), .nodecount = count, .walls = perrow(mesh.walls, mesh) ? &mesh.walls : nullptr};
  const int32_t numberedbefore = report.numbered;
  const std::vector<char> drop = settlerows(in, report);
  // Rows numbered from 1 for an ID of 0 or below clash with the container's they go behind.
  const bool numbered = report.numbered != numberedbefore;
  if (std::find(drop.begin(), drop.end(), 1) != drop.end()) {
    const std::vector<char> leftout = nodesnamed(mesh, drop, true, count);
    keeprows(mesh, drop);
    dropleftoutnodes(mesh, leftout, first, coords, ids, count);
  }
  coords.resize(3 * static_cast<size_t>(count));
  ids.resize(static_cast<size_t>(count));
  if (place.append) {
    out.revision_ = target.revision();
    out.heldelems_ = target.elemcount;
    out.heldnodes_ = target.nodecount;
    out.heldwidth_ = target.rowwidth;
  }
  if (append) {
    // The entries of the mesh's own nodes stand behind the container's.
    if (!place.merge)
      for (size_t w = 0; w < mesh.rows.size(); ++w)
        if (w % stride >= 4 && mesh.rows[w] != 0) mesh.rows[w] += mesh.rows[w] > 0 ? target.nodecount : -target.nodecount;
    if (place.renumber || numbered) {
      std::vector<int32_t*> rows(static_cast<size_t>(mesh.elemcount()) + 1, nullptr);
      for (int32_t i = 1; i <= mesh.elemcount(); ++i) rows[static_cast<size_t>(i)] = mesh.rows.data() + (i - 1) * stride;
      if (renumberclashingids(target, rows.data(), mesh.elemcount()) && numbered && mesh.elemcount() > 0)
        report.numberedfrom = rows[1][0];
    }
  }
  if (place.merge) {
    // The container's nodes that a node merged into take its ID.
    const int32_t held = first - 1;
    for (int32_t k = 1; k <= held; ++k)
      if (ids[static_cast<size_t>(k - 1)] != target.nodeids[static_cast<size_t>(k)])
        out.heldids_.emplace_back(k, ids[static_cast<size_t>(k - 1)]);
    coords.erase(coords.begin(), coords.begin() + 3 * static_cast<ptrdiff_t>(held));
    ids.erase(ids.begin(), ids.begin() + held);
  }
  mesh.coords = std::move(coords);
  mesh.nodeids = std::move(ids);
  out.mesh_ = std::move(mesh);
  return out;
}

float appendtoleranceof(const ReadMesh& mesh, const MeshPlace& place) {
  return appendtolerance(mesh, OneBased(mesh), place);
}

SettledMesh resolvereadmesh(ReadMesh&& mesh, ReadMeshReport& report, const MeshPlace& place) {
  resolvenodeids(mesh, report);
  SettledMesh settled = settlereadmesh(std::move(mesh), report.settled, place);
  if (report.settled.nonodenode == kNoNode) report.settled.nonodenode = report.firstunknown;
  return settled;
}

namespace {

// Appends the settled rows and nodes behind the container's: false (nothing stored) when
// the container changed since the settling.
void appendmesh(const ReadMesh& mesh, const MeshPlace& place, const std::vector<std::pair<int32_t, int32_t>>& heldids,
                int32_t rowwidth) {
  // The faces' approximation points stand behind the nodes, where the mesh's go.
  freesurfacedata();
  StructureContainer& s = structbytype(place.type);
  const int32_t count = mesh.elemcount(), n = mesh.nodecount();
  const int32_t w = rowwidth > 0 ? std::max(rowwidth, 8) : typewidth(mesh);
  int32_t moreelems = s.elemcount + count + 10 - s.elemcapacity;
  moreelems = moreelems < 0 ? 0 : moreelems + 100;
  int32_t morenodes = s.nodecount + n + 10 - s.nodecapacity;
  morenodes = morenodes < 0 ? 0 : morenodes + 100;
  reservestruct(place.type, moreelems, morenodes, std::max(w, s.rowwidth));
  const size_t stride = strideof(mesh);
  const size_t words = std::min(stride, static_cast<size_t>(s.rowwidth));
  const int32_t from = s.elemcount + 1;
  for (int32_t i = 0; i < count; ++i) {
    int32_t* out = s.editrow(from + i);
    const int32_t* in = mesh.rows.data() + static_cast<size_t>(i) * stride;
    std::copy_n(in, words, out);
    std::fill(out + words, out + s.rowwidth, 0);
    const size_t e = static_cast<size_t>(from + i);
    s.elemlayer[e] = 0;
    s.elemcolor[e] = 0;
    s.elemselect[e] = 0;
  }
  placeperrow(mesh, s, from);
  if (n > 0) {
    float* c = s.coords.edit().data();
    std::copy_n(mesh.coords.data(), 3 * static_cast<size_t>(n), c + 3 * (static_cast<size_t>(s.nodecount) + 1));
    std::copy_n(mesh.nodeids.data(), static_cast<size_t>(n), s.nodeids.data() + s.nodecount + 1);
  }
  for (const auto& [node, id] : heldids) s.nodeids[static_cast<size_t>(node)] = id;
  s.elemcount += count;
  s.nodecount += n;
  if (!place.keepnodeids) numbernodesbyindex(s);
  modelhooks.structurechanged(StructureEvent::contentchanged, place.type);
}

}  // namespace

bool SettledMesh::placedasitwas() const {
  if (!place_.append) return true;
  const StructureContainer& s = structbytype(place_.type);
  return s.revision() == revision_ && s.elemcount == heldelems_ && s.nodecount == heldnodes_ && s.rowwidth == heldwidth_;
}

bool storereadmesh(const SettledMesh& mesh, int32_t rowwidth) {
  const MeshPlace& place = mesh.place_;
  if (!mesh.placedasitwas()) return false;
  if (place.append && structbytype(place.type).hasrows()) {
    appendmesh(mesh.mesh_, place, mesh.heldids_, rowwidth);
    return true;
  }
  storemesh(mesh.mesh_, rowwidth > 0 ? rowwidth : typewidth(mesh.mesh_), place.type);
  StructureContainer& s = structbytype(place.type);
  placeperrow(mesh.mesh_, s, 1);
  if (!place.keepnodeids) numbernodesbyindex(s);
  modelhooks.structurechanged(StructureEvent::contentchanged, place.type);
  return true;
}

bool storereadmesh(SettledMesh&& mesh, int32_t rowwidth) {
  const MeshPlace& place = mesh.place_;
  if (!mesh.placedasitwas()) return false;
  if (place.append && structbytype(place.type).hasrows()) {
    const bool stored = storereadmesh(static_cast<const SettledMesh&>(mesh), rowwidth);
    mesh.mesh_ = ReadMesh();
    return stored;
  }
  const std::vector<int32_t> layers = std::move(mesh.mesh_.layers), colours = std::move(mesh.mesh_.colours);
  const int32_t width = rowwidth > 0 ? rowwidth : typewidth(mesh.mesh_);
  storemesh(std::move(mesh.mesh_), width, place.type);
  StructureContainer& s = structbytype(place.type);
  for (size_t i = 0; i < layers.size() && i + 1 < s.elemlayer.size(); ++i) s.elemlayer[i + 1] = layers[i];
  for (size_t i = 0; i < colours.size() && i + 1 < s.elemcolor.size(); ++i) s.elemcolor[i + 1] = colours[i];
  if (!place.keepnodeids) numbernodesbyindex(s);
  modelhooks.structurechanged(StructureEvent::contentchanged, place.type);
  return true;
}

ReadMesh takereadmesh(int32_t type, int32_t from) {
  StructureContainer& s = structbytype(type);
  ReadMesh mesh;
  from = std::max(from, 1);
  if (s.hasrows() && s.elemcount >= from) {
    mesh.stride = s.rowwidth;
    mesh.rows.assign(s.row(from), s.row(s.elemcount) + s.rowwidth);
    mesh.layers.assign(s.elemlayer.begin() + from, s.elemlayer.begin() + s.elemcount + 1);
    mesh.colours.assign(s.elemcolor.begin() + from, s.elemcolor.begin() + s.elemcount + 1);
    mesh.nodeids.assign(s.nodeids.begin() + 1, s.nodeids.begin() + 1 + s.nodecount);
    mesh.coords.assign(s.coord(1), s.coord(1) + 3 * static_cast<size_t>(s.nodecount));
  }
  freestruct(type);
  return mesh;
}

void sayduplicatenodes(const ReadMeshReport& report) {
  if (report.duplicatenodes <= 0) return;
  char text[400];
  std::snprintf(text, sizeof text, loadtext(64936).c_str(), report.duplicatenodes, report.firstduplicate);
  hintleftout(text);
}
