#include "cpprout/exchange/readmesh.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "cpprout/model/structure.h"

namespace {

void settlerowsof(ReadMesh& mesh, SettleReport& report) {
  const SettleRows in{.rows = mesh.rows.data(), .count = mesh.elemcount(), .stride = mesh.stride,
                      .node1 = mesh.coords.data(), .nodecount = mesh.nodecount()};
  const std::vector<char> drop = settlerows(in, report);
  if (std::find(drop.begin(), drop.end(), 1) == drop.end()) return;
  const int32_t kept = keepunmarked(mesh.rows.data(), mesh.elemcount(), mesh.stride, drop);
  mesh.rows.resize(static_cast<size_t>(kept) * static_cast<size_t>(mesh.stride));
}

void resolveids(ReadMesh& mesh, ReadMeshReport& report) {
  const int32_t n = mesh.nodecount();
  bool identity = true;
  for (int32_t k = 0; k < n && identity; ++k) identity = mesh.nodeids[static_cast<size_t>(k)] == k + 1;

  // Node ID -> position of its first definition. Nodes numbered 1..N in file order are all
  // kept and their IDs are their positions: nothing below is needed for them but the check
  // of the rows' entries.
  std::vector<std::pair<int32_t, int32_t>> pairs;
  std::vector<char> keep, used;
  if (!identity) {
    keep.assign(static_cast<size_t>(n), 1);
    used.assign(static_cast<size_t>(n), 0);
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

  // Rows: IDs to positions + 1. An entry naming no node of the mesh becomes one beyond its
  // nodes, so that the settling leaves its element out with the others that name no node
  // (and counts them in file order); the first such ID is put back into the report.
  const size_t stride = static_cast<size_t>(std::max(mesh.stride, 0));
  const int32_t e = mesh.elemcount();
  constexpr int32_t kNoNode = std::numeric_limits<int32_t>::max();
  int32_t firstunknown = 0;
  for (int32_t i = 0; i < e; ++i) {
    int32_t* row = mesh.rows.data() + static_cast<size_t>(i) * stride;
    for (size_t w = 4; w < stride; ++w) {
      if (row[w] == 0) continue;
      const int32_t p = position(row[w]);
      if (p < 0 && firstunknown == 0) firstunknown = row[w];
      row[w] = p < 0 ? kNoNode : p + 1;
    }
  }
  settlerowsof(mesh, report.settled);
  if (report.settled.nonodenode == kNoNode) report.settled.nonodenode = firstunknown;
  if (identity) return;
  for (size_t w = 0; w < mesh.rows.size(); ++w)
    if (w % stride >= 4 && mesh.rows[w] != 0) used[static_cast<size_t>(mesh.rows[w] - 1)] = 1;
  for (const int32_t id : mesh.keepids)
    if (const int32_t p = position(id); p >= 0) used[static_cast<size_t>(p)] = 1;

  // Nodes: drop later duplicates, and without the plain 1..N numbering the unused nodes.
  std::vector<int32_t> newindex(static_cast<size_t>(n), 0);
  int32_t m = 0;
  for (int32_t k = 0; k < n; ++k) {
    const size_t sk = static_cast<size_t>(k);
    if (!keep[sk] || !used[sk]) continue;
    newindex[sk] = ++m;
    if (m - 1 != k) {
      mesh.nodeids[static_cast<size_t>(m - 1)] = mesh.nodeids[sk];
      std::copy(mesh.coords.begin() + 3 * static_cast<ptrdiff_t>(k),
                mesh.coords.begin() + 3 * static_cast<ptrdiff_t>(k) + 3,
                mesh.coords.begin() + 3 * static_cast<ptrdiff_t>(m - 1));
    }
  }
  if (m != n) {
    mesh.nodeids.resize(static_cast<size_t>(m));
    mesh.coords.resize(3 * static_cast<size_t>(m));
    for (size_t w = 0; w < mesh.rows.size(); ++w)
      if (w % stride >= 4 && mesh.rows[w] != 0) mesh.rows[w] = newindex[static_cast<size_t>(mesh.rows[w] - 1)];
  }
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

}  // namespace

SettledMesh settlereadmesh(ReadMesh&& mesh, SettleReport& report) {
  settlerowsof(mesh, report);
  return SettledMesh(std::move(mesh));
}

SettledMesh resolvereadmesh(ReadMesh&& mesh, ReadMeshReport& report) {
  resolveids(mesh, report);
  return SettledMesh(std::move(mesh));
}

void storereadmesh(const SettledMesh& mesh, int32_t rowwidth, int32_t type) { storemesh(mesh.mesh(), rowwidth, type); }

void storereadmesh(SettledMesh&& mesh, int32_t rowwidth, int32_t type) { storemesh(std::move(mesh.mesh_), rowwidth, type); }
