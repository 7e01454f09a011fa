#include "cpprout/graphics/outerfaces.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"

void resetfacesearch() { facesearch = FaceSearch(); }

const int32_t kHexaFaces[6][4] = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                  {2, 3, 7, 6}, {4, 8, 7, 3}, {1, 5, 8, 4}};
const int32_t kWedgeFaces[5][4] = {
    {1, 3, 2, 0}, {4, 5, 6, 0}, {1, 4, 6, 3}, {1, 2, 5, 4}, {2, 3, 6, 5}};
const int32_t kTetraFaces[4][4] = {{1, 3, 2, 0}, {1, 4, 3, 0}, {1, 2, 4, 0}, {2, 3, 4, 0}};

namespace {

// The stored face walked from the first place of the given face's first node, backwards
// and then forwards, against the given face's other nodes.
int32_t comparecycle(const int32_t* stored, const int32_t* face, int32_t n) {
  int32_t start = 0;
  while (start < n && stored[start] != face[0]) ++start;
  if (start == n) return 0;
  bool backwards = true, forwards = true;
  for (int32_t k = 1, b = start, f = start; k < n; ++k) {
    b = b == 0 ? n - 1 : b - 1;
    f = f == n - 1 ? 0 : f + 1;
    backwards = backwards && stored[b] == face[k];
    forwards = forwards && stored[f] == face[k];
  }
  return backwards || forwards ? 1 : 0;
}

// The faces an element of the code brings into the search (0 for other codes) and whether
// their uses are counted: a line or a shell is one face that a solid's face may cancel, but
// that is not cancelled by another line or shell.
int32_t facecount(int32_t code, bool& counted) {
  counted = code > 50;
  switch (code) {
    case 20: case 30: case 40: return 1;
    case 60: return 5;
    case 70: return 4;
    case 80: return 6;
    default: return 0;
  }
}

// Face f of the element row (four node indices, 0 for absent nodes): {node 1, node 2, 0, 0}
// of a line, the first four node slots of a shell, the local face table of a solid.
void faceof(const int32_t* row, int32_t f, int32_t* face) {
  const int32_t(*table)[4] = nullptr;
  switch (row[1]) {
    case 20:
      face[0] = std::abs(row[4]), face[1] = std::abs(row[5]), face[2] = face[3] = 0;
      return;
    case 30: case 40:
      for (int32_t k = 0; k < 4; ++k) face[k] = std::abs(row[4 + k]);
      return;
    case 60: table = kWedgeFaces; break;
    case 70: table = kTetraFaces; break;
    default: table = kHexaFaces; break;
  }
  for (int32_t k = 0; k < 4; ++k) face[k] = table[f][k] > 0 ? std::abs(row[3 + table[f][k]]) : 0;
}

// The bucket of a face: its lowest nonzero node, the last bucket for a node beyond the node
// count (and for one read as negative); equal faces hold the same nodes, so they share it.
size_t bucketof(const int32_t* face, size_t last) {
  uint32_t low = 0;
  for (int32_t k = 0; k < 4; ++k) {
    const uint32_t v = static_cast<uint32_t>(face[k]);
    if (v != 0 && (low == 0 || v < low)) low = v;
  }
  return std::min<size_t>(low, last);
}

// The same for every order of the same nodes, so equal faces have equal fingerprints; in
// the entry's top 28 bits.
uint64_t fingerprint(const int32_t* face) {
  uint32_t v[4];
  for (int32_t k = 0; k < 4; ++k) v[k] = static_cast<uint32_t>(face[k]);
  const auto order = [&v](int32_t a, int32_t b) {
    if (v[b] < v[a]) std::swap(v[a], v[b]);
  };
  order(0, 1), order(2, 3), order(0, 2), order(1, 3), order(1, 2);
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (const uint32_t x : v) h = (h ^ x) * 0xFF51AFD7ED558CCDull;
  return h & ~((uint64_t{1} << 36) - 1);
}

constexpr uint64_t kParity = uint64_t{1} << 35;
constexpr uint64_t kPlace = kParity - 1;

// Where a face was met: the pass (lines and shells first), the element, its face; in that
// order they sort as the search meets them.
uint64_t place(int32_t pass, int32_t element, int32_t f) {
  return static_cast<uint64_t>(pass) << 34 | static_cast<uint64_t>(element) << 3 | static_cast<uint64_t>(f);
}

int32_t placeelement(uint64_t p) { return static_cast<int32_t>((p >> 3) & 0x7FFFFFFFu); }
int32_t placeface(uint64_t p) { return static_cast<int32_t>(p & 7); }

// Enters a face met at place p: the first equal face met before (the same nodes in the same
// cycle, a triangle never equal to a quadrilateral that happens to hold its three nodes)
// counts one more use when counted is set; a face met for the first time gets an entry.
void enterface(FaceSearch& fs, const StructureContainer& s, const int32_t* face, uint64_t p, bool counted) {
  const bool quad = face[3] != 0;
  const uint64_t print = fingerprint(face);
  const size_t b = bucketof(face, fs.first.size() - 1);
  for (size_t k = fs.first[b]; k < fs.end[b]; ++k) {
    uint64_t& entry = fs.entries[k];
    if ((entry & ~(kParity | kPlace)) != print) continue;
    int32_t stored[4];
    faceof(s.row(placeelement(entry & kPlace)), placeface(entry & kPlace), stored);
    if ((stored[3] != 0) != quad || !comparecycle(stored, face, quad ? 4 : 3)) continue;
    if (counted) {
      fs.oddcount += (entry & kParity) ? -1 : 1;
      entry ^= kParity;
    }
    return;
  }
  ++fs.oddcount;
  const size_t room = b + 1 < fs.first.size() ? fs.first[b + 1] : fs.entries.size();
  if (fs.end[b] < room) fs.entries[fs.end[b]++] = print | kParity | p;
}

}  // namespace

int32_t comparequadface(const int32_t* stored, const int32_t* face) {
  return comparecycle(stored, face, 4);
}

int32_t comparetriface(const int32_t* stored, const int32_t* face) {
  return comparecycle(stored, face, 3);
}

int32_t outerfaces(int32_t type) {
  StructureContainer& s = structbytype(type == 1 ? 1 : (type == 3 ? 3 : 2));
  const int32_t n = s.elemcount;
  if (n <= 0 || !s.hasrows()) return 0;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(n + 1, 0);

  int32_t considered = 0, lines = 0, volumes = 0, others = 0;
  for (int32_t i = 1; i <= n; ++i) considered += s.elemselect[i] != 0;
  if (considered == 0)
    for (int32_t i = 1; i <= n; ++i) s.elemselect[i] = 1;
  considered = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (s.elemselect[i] == 0) continue;
    ++considered;
    const int32_t code = s.row(i)[1];
    lines += code / 10 == 2;
    volumes += code > 50;
    others += code < 50;
  }

  s.elemfirstface.assign(static_cast<size_t>(n) + 1, 0);
  s.elemfacecount.assign(static_cast<size_t>(n) + 1, 0);

  if (volumes == 0) {
    const size_t cap = static_cast<size_t>(considered) + 1;
    s.faceelem.assign(cap, 0);
    s.facepointnums.assign(4 * cap, 0);
    int32_t f = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t* row = s.row(i);
      if (s.elemselect[i] <= 0 || row[1] <= 29) continue;
      for (int32_t k = 0; k < 4; ++k) s.facepointnums[4 * f + k] = std::abs(row[4 + k]);
      s.faceelem[f] = i;
      s.elemfirstface[i] = f;
      s.elemfacecount[i] = 1;
      ++f;
    }
    s.facecount = f;
    s.faceedgecodes.assign(4 * cap, 0);
    return f;
  }

  // Lines and shells first; a mesh of solids alone needs no pass for them. visit(face,
  // place, counted) sees every face in the order of the search.
  const auto walk = [&](const auto& visit) {
    int32_t face[4];
    for (int32_t pass = others > 0 ? 0 : 1; pass < 2; ++pass) {
      for (int32_t i = 1; i <= n; ++i) {
        if (s.elemselect[i] == 0) continue;
        const int32_t* row = s.row(i);
        if ((row[1] < 50) != (pass == 0)) continue;
        bool counted = false;
        const int32_t faces = facecount(row[1], counted);
        for (int32_t f = 0; f < faces; ++f) {
          faceof(row, f, face);
          visit(face, place(pass, i, f), counted);
        }
      }
    }
  };

  FaceSearch& fs = facesearch;
  fs = FaceSearch();
  const size_t buckets = static_cast<size_t>(std::max(s.nodecount, 0)) + 2;
  fs.end.assign(buckets + 1, 0);
  size_t total = 0;
  walk([&](const int32_t* face, uint64_t, bool) {
    ++fs.end[bucketof(face, buckets - 1) + 1];
    ++total;
  });
  for (size_t b = 0; b < buckets; ++b) fs.end[b + 1] += fs.end[b];
  fs.end.pop_back();
  fs.first = fs.end;
  fs.entries.resize(total);
  walk([&](const int32_t* face, uint64_t p, bool counted) { enterface(fs, s, face, p, counted); });

  // The faces used an odd number of times, in the order they were first met.
  std::vector<uint64_t> kept;
  kept.reserve(static_cast<size_t>(std::max(fs.oddcount, 0)));
  for (size_t b = 0; b < buckets; ++b)
    for (size_t k = fs.first[b]; k < fs.end[b]; ++k)
      if (fs.entries[k] & kParity) kept.push_back(fs.entries[k] & kPlace);
  std::sort(kept.begin(), kept.end());
  const int32_t count = static_cast<int32_t>(kept.size());
  const size_t cap = static_cast<size_t>(count + lines) + 1;
  s.faceelem.assign(cap, 0);
  s.facepointnums.assign(4 * cap, 0);
  for (int32_t f = 0; f < count; ++f) {
    const int32_t e = placeelement(kept[f]);
    faceof(s.row(e), placeface(kept[f]), &s.facepointnums[4 * static_cast<size_t>(f)]);
    s.faceelem[f] = e;
  }
  s.facecount = count;
  s.facepoints = s.nodecount;
  for (int32_t g = 0; g < count;) {
    const int32_t e = s.faceelem[g];
    int32_t h = g;
    while (h < count && s.faceelem[h] == e) ++h;
    s.elemfirstface[e] = g;
    s.elemfacecount[e] = h - g;
    g = h;
  }
  s.faceedgecodes.assign(4 * cap, 0);
  resetfacesearch();
  return count;
}
