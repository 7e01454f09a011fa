#include "cpprout/graphics/elemskin.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "cpprout/graphics/outerfaces.h"
#include "cpprout/graphics/solidfaces.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"

void countelementclasses(int32_t type, int32_t mode) {
  SkinClasses& c = skinclasses;
  if (mode < -1) {
    c = SkinClasses();
    return;
  }
  if (mode != 1) return;
  if (type == 105) ++c.polygons;
  if (type >= 11 && type <= 29) ++c.beams;
  if (type >= 30 && type <= 49) ++c.shells;
  if (type >= 50 && type <= 99) {
    ++c.solids;
    if (type % 10 == 2) ++c.quadraticsolids;
  }
  if (type > 100) return;
  switch (type % 10) {
    case 5: ++c.ends5; break;
    case 3: ++c.ends3; break;
    case 1:
    case 2: ++c.ends12; break;
    case 6: ++c.ends6; break;
    case 7: ++c.ends7; break;
    default: return;
  }
  ++c.higherorder;
}

void skinrowwidth(int32_t structwidth, int32_t& width) {
  const SkinClasses& c = skinclasses;
  if (c.polygons > 0) {
    width = structwidth;
    return;
  }
  if (c.ends5 > 0) width = 24;
  else if (c.ends7 > 0) width = 20;
  else if (c.ends3 > 0) width = 16;
  else if (c.ends6 > 0) width = 13;
  else if (c.quadraticsolids > 0 || c.ends12 > 0) width = 12;
  else width = 8;
  width = std::min(width, structwidth);
}

void appendchained(std::vector<int32_t>& heads, int32_t key, std::vector<int32_t>& records,
                   int32_t& recordcount, int32_t value) {
  if (key < 0) return;
  if (static_cast<size_t>(key) >= heads.size()) heads.resize(static_cast<size_t>(key) + 1, 0);
  auto newrecord = [&]() {
    const int32_t r = ++recordcount;
    if (records.size() < 6 * static_cast<size_t>(r + 1))
      records.resize(std::max(records.size() * 2, 6 * static_cast<size_t>(r + 1)), 0);
    std::fill(records.begin() + 6 * r, records.begin() + 6 * r + 6, 0);
    return r;
  };
  int32_t& head = heads[static_cast<size_t>(key)];
  if (head == 0) {
    head = value;
    return;
  }
  if (head > 0) {
    const int32_t r = newrecord();
    records[6 * r] = heads[static_cast<size_t>(key)];
    records[6 * r + 1] = value;
    heads[static_cast<size_t>(key)] = -r;
    return;
  }
  int32_t r = -head;
  while (records[6 * r + 5] != 0) r = records[6 * r + 5];
  for (int32_t k = 0; k < 5; ++k)
    if (records[6 * r + k] == 0) {
      records[6 * r + k] = value;
      return;
    }
  const int32_t n = newrecord();
  records[6 * r + 5] = n;
  records[6 * n] = value;
}

namespace {

int32_t facecorners(int32_t facetype) { return facetype < 40 ? 3 : 4; }

// Hash of the listed faces by the sum of their corner nodes.
struct SkinHash {
  std::vector<int32_t> heads;
  std::vector<int32_t> records;
  int32_t recordcount = 0;

  void clear(size_t headcount) {
    heads.assign(headcount, 0);
    recordcount = 0;
  }
  template <typename F>
  void visit(int32_t key, F&& f) const {
    if (key < 0 || static_cast<size_t>(key) >= heads.size()) return;
    const int32_t h = heads[static_cast<size_t>(key)];
    if (h > 0) {
      f(h);
      return;
    }
    for (int32_t r = -h; r > 0; r = records[6 * r + 5])
      for (int32_t k = 0; k < 5; ++k)
        if (records[6 * r + k] != 0) f(records[6 * r + k]);
  }
};

struct SkinBuild {
  std::vector<int32_t>& faces;
  int32_t width;
  int32_t count = 0;
  int32_t deleted = 0;  // deletions since the last compaction
  SkinHash hash;

  int32_t* face(int32_t f) { return faces.data() + static_cast<size_t>(f - 1) * width; }

  int32_t key(const int32_t* row) const {
    int64_t sum = 0;
    for (int32_t k = 0; k < facecorners(row[1]); ++k) sum += std::abs(row[4 + k]);
    return sum > 0x3fffffff ? -1 : static_cast<int32_t>(sum);
  }

  // A listed (undeleted) face of the same type whose corner cycle equals the sought one,
  // walking the listed face forwards (direction 1) or backwards (-1); 0 when none.
  int32_t findduplicate(const int32_t* sought, int32_t direction) {
    const int32_t k = facecorners(sought[1]);
    int32_t found = 0;
    hash.visit(key(sought), [&](int32_t f) {
      if (found) return;
      const int32_t* c = face(f);
      if (c[2] <= 0 || c[1] != sought[1] || c[1] > 100) return;
      for (int32_t start = 0; start < k; ++start) {
        if (std::abs(c[4 + start]) != std::abs(sought[4])) continue;
        bool equal = true;
        for (int32_t i = 1; i < k && equal; ++i) {
          const int32_t p = ((start + direction * i) % k + k) % k;
          equal = std::abs(c[4 + p]) == std::abs(sought[4 + i]);
        }
        if (equal) {
          found = f;
          return;
        }
      }
    });
    return found;
  }

  void append(const int32_t* row) {
    ++count;
    if (faces.size() < static_cast<size_t>(count) * width)
      faces.resize(std::max(faces.size() * 2, static_cast<size_t>(count) * width), 0);
    std::copy(row, row + width, face(count));
    if (row[1] != 105) appendchained(hash.heads, key(row), hash.records, hash.recordcount, count);
  }

  void rehash() {
    hash.clear(hash.heads.size());
    for (int32_t f = 1; f <= count; ++f)
      if (face(f)[1] != 105) appendchained(hash.heads, key(face(f)), hash.records, hash.recordcount, f);
  }

  // Drops the rows whose word 2 is 0 or less.
  void compact() {
    int32_t kept = 0;
    for (int32_t f = 1; f <= count; ++f) {
      if (face(f)[2] <= 0) continue;
      ++kept;
      if (kept != f) std::copy(face(f), face(f) + width, face(kept));
    }
    count = kept;
    deleted = 0;
  }

  // solid: cancel a listed face met in the reversed direction; otherwise skip a face whose
  // equal is listed in the same direction.
  void addfaces(const int32_t* rows, int32_t n, bool solid) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t* row = rows + static_cast<size_t>(i) * width;
      if (row[1] != 105 && key(row) >= 1) {
        const int32_t f = findduplicate(row, solid ? -1 : 1);
        if (f) {
          if (solid) {
            face(f)[2] = 0;
            ++deleted;
          }
          continue;
        }
      }
      append(row);
    }
    if (deleted >= 300) {
      compact();
      rehash();
    }
  }

  // Removes the linear faces that cover an 8-node face in halves, and the 8-node face once
  // two halves were found.
  void dropinterfacefaces() {
    std::unordered_map<int64_t, std::vector<int32_t>> linear;
    for (int32_t f = 1; f <= count; ++f)
      if (face(f)[1] == 40) linear[key(face(f))].push_back(f);
    if (linear.empty()) return;
    for (int32_t f = 1; f <= count; ++f) {
      int32_t* q = face(f);
      if (q[1] != 42 || q[2] <= 0) continue;
      const int32_t c1 = q[4], c2 = q[5], c3 = q[6], c4 = q[7];
      const int32_t m12 = q[8], m23 = q[9], m34 = q[10], m41 = q[11];
      const int32_t halves[4][4] = {
          {c1, m41, m23, c2}, {c3, m23, m41, c4}, {c1, c4, m34, m12}, {c2, m12, m34, c3}};
      int32_t hits = 0;
      for (const auto& h : halves) {
        if (hits >= 2) break;
        int64_t sum = 0;
        for (int32_t v : h) sum += std::abs(v);
        auto it = linear.find(sum);
        if (it == linear.end()) continue;
        for (int32_t g : it->second) {
          if (g <= f) continue;
          int32_t* p = face(g);
          if (p[2] <= 0) continue;
          int32_t stored[4], sought[4];
          for (int32_t k = 0; k < 4; ++k) {
            stored[k] = std::abs(p[4 + k]);
            sought[k] = std::abs(h[k]);
          }
          int32_t start = -1;
          for (int32_t k = 0; k < 4; ++k)
            if (stored[k] == sought[0]) start = k;
          if (start < 0) continue;
          bool equal = true;
          for (int32_t i = 1; i < 4 && equal; ++i) equal = stored[(start + i) % 4] == sought[i];
          if (!equal) continue;
          p[2] = 0;
          if (++hits >= 2) {
            q[2] = 0;
            break;
          }
        }
      }
    }
    compact();
  }
};

}  // namespace

void buildskinfaces(const StructureContainer& s, const int32_t* visible,
                    std::vector<int32_t>& faces, int32_t& width, int32_t& count) {
  skinrowwidth(s.rowwidth, width);
  SkinBuild b{faces, width, 0, 0, SkinHash()};
  b.hash.clear(4 * (static_cast<size_t>(s.nodecount) + 1) + 4);
  const int32_t n = s.elemcount;
  std::vector<int32_t> batch;
  for (int32_t i = 1; i <= n; ++i) {
    if (visible[i] <= 0) continue;
    const int32_t* row = s.row(i);
    if (row[1] < 60 || row[1] > 100) continue;
    batch.clear();
    const int32_t nf = splitsolidfaces(batch, width, row, s.rowwidth, i);
    b.addfaces(batch.data(), nf, true);
  }
  bool rehash = false;
  if (b.deleted > 0) {
    b.compact();
    rehash = true;
  }
  std::vector<int32_t> copy(static_cast<size_t>(width), 0);
  for (int32_t i = 1; i <= n; ++i) {
    if (visible[i] <= 0) continue;
    const int32_t* row = s.row(i);
    if (!(row[1] < 60 || row[1] == 105)) continue;
    std::copy(row, row + width, copy.begin());
    copy[2] = i;
    copy[3] = 0;
    if (rehash) {
      b.rehash();
      rehash = false;
    }
    b.addfaces(copy.data(), 1, false);
  }
  if (skinclasses.ends12 > 0) b.dropinterfacefaces();
  count = b.count;
  faces.resize(static_cast<size_t>(count) * width);
}

int32_t elementskin(int32_t type) {
  if (type != 1 && type != 2) return -1;
  StructureContainer& s = structbytype(type);
  const int32_t n = s.elemcount;
  if (n <= 0 || !s.hasrows()) return -1;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(n + 1, 0);
  const int32_t* visible = s.elemselect.data();

  bool solids = false;
  for (int32_t i = 1; i <= n && !solids; ++i) {
    const int32_t code = s.row(i)[1];
    solids = visible[i] > 0 && code >= 51 && code <= 99;
  }
  if (!solids) {
    freestruct(6);
    s.skinvalid = 0;
    return 0;
  }

  StructureContainer& a = auxstruct;
  if (a.skintype == type && a.skinelemcount == n && a.skinrevision == s.revision() &&
      static_cast<int32_t>(a.skinvisible.size()) == n + 1 &&
      std::equal(a.skinvisible.begin() + 1, a.skinvisible.end(), visible + 1))
    return a.elemcount;

  freesurfacedata();
  freestruct(6);
  countelementclasses(0, -2);
  for (int32_t i = 1; i <= n; ++i)
    if (visible[i] > 0) countelementclasses(s.row(i)[1], 1);

  std::vector<int32_t> faces;
  int32_t width = 8, count = 0;
  buildskinfaces(s, visible, faces, width, count);
  if (count == 0) {
    freestruct(6);
    s.skinvalid = 0;
    return 0;
  }

  a = StructureContainer();
  a.elemcapacity = count;
  a.elemcount = count;
  a.rowwidth = width;
  a.rowblock.assign(static_cast<size_t>(count + 1) * width, 0);
  std::copy(faces.begin(), faces.end(), a.rowblock.edit().begin() + width);
  a.elemselect.assign(static_cast<size_t>(count) + 1, 1);
  a.elemselect[0] = 0;
  a.skinsource.assign(static_cast<size_t>(count) + 1, 0);
  s.skinvalid = 1;
  s.skinfirst.assign(static_cast<size_t>(n) + 1, 0);
  s.skincount.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t f = 1; f <= count; ++f) {
    int32_t* row = a.editrow(f);
    const int32_t e = row[2];
    a.skinsource[f] = e;
    if (f == 1 || a.skinsource[f - 1] != e) {
      s.skinfirst[e] = f;
      s.skincount[e] = 0;
    }
    ++s.skincount[e];
    row[3] = s.row(e)[3];
    row[2] = s.row(e)[2];
  }
  a.skintype = type;
  a.skinelemcount = n;
  a.skinvisible.assign(visible, visible + n + 1);
  a.skinrevision = s.revision();
  return count;
}
