#include "cpprout/exchange/readmesh.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/macrocheck.h"
#include "cpprout/model/structure.h"

namespace {

// Whether the row's corners (entries as 1-based positions of the mesh's nodes) make no
// element: a line from a node to itself, or flatelement; a row with a blank corner is not
// judged here.
bool flatrow(const ReadMesh& mesh, const int32_t* row) {
  if (row[1] >= 11 && row[1] <= 29) return mesh.stride >= 6 && row[4] != 0 && row[4] == row[5];
  const int32_t n = std::min(flatcornercount(row[1]), mesh.stride - 4);
  if (n < 3) return false;
  const float* corners[8];
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = row[4 + k];
    if (p <= 0) return false;
    corners[k] = mesh.coords.data() + 3 * static_cast<size_t>(p - 1);
  }
  return flatelement(row[1], corners);
}

// Elements that repeat the ID of an earlier element (in file order) get new IDs above the
// largest, in file order; once none is left they are dropped.
void renumberrepeated(ReadMesh& mesh, ReadMeshReport& report) {
  const size_t stride = static_cast<size_t>(mesh.stride);
  const size_t e = static_cast<size_t>(mesh.elemcount());
  bool rising = true;  // the common file: IDs rising, none repeated
  for (size_t i = 1; i < e && rising; ++i) rising = mesh.rows[i * stride] > mesh.rows[(i - 1) * stride];
  if (rising) return;
  std::vector<std::pair<int32_t, size_t>> ids(e);
  for (size_t i = 0; i < e; ++i) ids[i] = {mesh.rows[i * stride], i};
  std::sort(ids.begin(), ids.end());
  std::vector<size_t> repeated;  // rows, in file order
  for (size_t k = 1; k < e; ++k)
    if (ids[k].first == ids[k - 1].first) repeated.push_back(ids[k].second);
  if (repeated.empty()) return;
  std::sort(repeated.begin(), repeated.end());
  int64_t next = static_cast<int64_t>(ids.back().first) + 1;
  report.firstnewid = static_cast<int32_t>(std::min<int64_t>(next, kMaxElementId));
  std::vector<char> drop(e, 0);
  for (const size_t i : repeated) {
    int32_t* row = mesh.rows.data() + i * stride;
    if (report.repeatedids.size() < ReadMeshReport::kMaxNamed) report.repeatedids.push_back(row[0]);
    if (next > kMaxElementId) {
      ++report.unnumbered;
      drop[i] = 1;
      continue;
    }
    row[0] = static_cast<int32_t>(next++);
    ++report.renumbered;
  }
  if (report.unnumbered == 0) return;
  size_t kept = 0;
  for (size_t i = 0; i < e; ++i) {
    if (drop[i]) continue;
    if (kept != i) std::copy_n(mesh.rows.data() + i * stride, stride, mesh.rows.data() + kept * stride);
    ++kept;
  }
  mesh.rows.resize(kept * stride);
}

}  // namespace

void settlereadmesh(ReadMesh& mesh, ReadMeshReport& report) {
  const size_t stride = static_cast<size_t>(std::max(mesh.stride, 0));
  const int32_t e = mesh.elemcount();
  size_t kept = 0;
  for (int32_t i = 0; i < e; ++i) {
    int32_t* row = mesh.rows.data() + static_cast<size_t>(i) * stride;
    if (flatrow(mesh, row)) {
      if (report.flat++ == 0) {
        std::copy(row, row + 3, report.firstflat);
        report.firstflatrow = i;
      }
      continue;
    }
    if (kept != static_cast<size_t>(i)) std::copy(row, row + stride, mesh.rows.data() + kept * stride);
    ++kept;
  }
  mesh.rows.resize(kept * stride);
  renumberrepeated(mesh, report);
}

void resolvereadmesh(ReadMesh& mesh, ReadMeshReport& report) {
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

  // Rows: IDs to positions + 1; rows naming an unknown node are dropped.
  const size_t stride = static_cast<size_t>(std::max(mesh.stride, 0));
  const int32_t e = mesh.elemcount();
  size_t kept = 0;
  for (int32_t i = 0; i < e; ++i) {
    int32_t* row = mesh.rows.data() + static_cast<size_t>(i) * stride;
    bool good = true;
    for (size_t w = 4; w < stride && good; ++w) {
      if (row[w] == 0) continue;
      const int32_t p = position(row[w]);
      if (p < 0) {
        if (report.unknownrefs++ == 0) {
          report.firstunknownelem = row[0];
          report.firstunknownnode = row[w];
        }
        good = false;
      } else {
        row[w] = p + 1;
      }
    }
    if (!good) continue;
    if (kept != static_cast<size_t>(i))
      std::copy(row, row + stride, mesh.rows.data() + kept * stride);
    ++kept;
  }
  mesh.rows.resize(kept * stride);
  settlereadmesh(mesh, report);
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

void storereadmesh(const ReadMesh& mesh, int32_t rowwidth, int32_t type) {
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

void storereadmesh(ReadMesh&& mesh, int32_t rowwidth, int32_t type) {
  const size_t width = static_cast<size_t>(std::max(rowwidth, 8));
  const size_t stride = static_cast<size_t>(std::max(mesh.stride, 0));
  if (width > stride) {  // rows that widen are copied
    storereadmesh(static_cast<const ReadMesh&>(mesh), rowwidth, type);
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

void hintleftout(const char* text) {
  msgtext(text);
  noterunhint(text);
}

void sayflatandrepeated(const ReadMeshReport& report) {
  if (report.flat > 0) {
    char text[400];
    std::snprintf(text, sizeof text, loadtext(64935).c_str(), report.flat, "element",
                  std::to_string(report.firstflat[0]).c_str());
    hintleftout(text);
  }
  sayrepeatedids(report);
}

void sayrepeatedids(const ReadMeshReport& report) {
  if (report.renumbered == 0 && report.unnumbered == 0) return;
  std::string ids;
  for (const int32_t id : report.repeatedids) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
  if (report.renumbered + report.unnumbered > static_cast<int32_t>(report.repeatedids.size())) ids += ", ...";
  char text[400];
  if (report.renumbered > 0) {
    std::snprintf(text, sizeof text, loadtext(65832).c_str(), report.renumbered, ids.c_str(), report.firstnewid);
    hintleftout(text);
  }
  if (report.unnumbered > 0) {
    std::snprintf(text, sizeof text, loadtext(65833).c_str(), report.unnumbered, ids.c_str());
    hintleftout(text);
  }
}
