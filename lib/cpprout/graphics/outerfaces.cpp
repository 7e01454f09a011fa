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

// The same for every order of the same nodes, so equal faces have equal fingerprints.
uint32_t fingerprint(const int32_t* face) {
  uint32_t v[4];
  for (int32_t k = 0; k < 4; ++k) v[k] = static_cast<uint32_t>(face[k]);
  const auto order = [&v](int32_t a, int32_t b) {
    if (v[b] < v[a]) std::swap(v[a], v[b]);
  };
  order(0, 1), order(2, 3), order(0, 2), order(1, 3), order(1, 2);
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (const uint32_t x : v) h = (h ^ x) * 0xFF51AFD7ED558CCDull;
  return static_cast<uint32_t>(h >> 32);
}

void lineface(const int32_t* row, int32_t* face) {
  face[0] = std::abs(row[4]), face[1] = std::abs(row[5]), face[2] = face[3] = 0;
}

void shellface(const int32_t* row, int32_t* face) {
  for (int32_t k = 0; k < 4; ++k) face[k] = std::abs(row[4 + k]);
}

// Faces of a solid from its local face table.
int32_t solidfaces(const int32_t (*table)[4], int32_t faces, const int32_t* row,
                   int32_t element, int32_t* out, int32_t copy) {
  for (int32_t f = 0; f < faces; ++f) {
    int32_t face[4];
    for (int32_t k = 0; k < 4; ++k)
      face[k] = table[f][k] > 0 ? std::abs(row[3 + table[f][k]]) : 0;
    if (copy) {
      std::copy(face, face + 4, out + 4 * f);
    } else {
      insertface(face, element, 1);
    }
  }
  return faces;
}

}  // namespace

int32_t comparequadface(const int32_t* stored, const int32_t* face) {
  return comparecycle(stored, face, 4);
}

int32_t comparetriface(const int32_t* stored, const int32_t* face) {
  return comparecycle(stored, face, 3);
}

int32_t insertface(const int32_t* face, int32_t element, int32_t count) {
  FaceSearch& fs = facesearch;
  const bool quad = face[3] != 0;
  const uint32_t print = fingerprint(face);
  const size_t b = fs.first.empty() ? 0 : bucketof(face, fs.first.size() - 1);
  const bool bucketed = !fs.first.empty();
  if (bucketed) {
    // The bucket's entries are in the order their records were made, so the first equal
    // face found is the earliest.
    for (size_t k = fs.first[b]; k < fs.end[b]; ++k) {
      const uint64_t entry = fs.entries[k];
      if (static_cast<uint32_t>(entry >> 32) != print) continue;
      const int32_t r = static_cast<int32_t>(entry & 0xFFFFFFFFu);
      FaceRecord& rec = fs.records[static_cast<size_t>(r)];
      // A triangle never equals a quadrilateral that happens to hold its three nodes.
      if ((rec.nodes[3] != 0) == quad && comparecycle(rec.nodes, face, quad ? 4 : 3)) {
        if (count) fs.oddcount += ++rec.usecount % 2 == 1 ? 1 : -1;
        return -r;
      }
    }
  }
  const int32_t r = ++fs.count;
  FaceRecord& rec = fs.records.emplace_back();
  std::copy(face, face + 4, rec.nodes);
  rec.usecount = 1;
  ++fs.oddcount;
  rec.element = element;
  rec.next = 0;
  const size_t room = b + 1 < fs.first.size() ? fs.first[b + 1] : fs.entries.size();
  if (bucketed && fs.end[b] < room)
    fs.entries[fs.end[b]++] = static_cast<uint64_t>(print) << 32 | static_cast<uint32_t>(r);
  return r;
}

int32_t hexafaces(const int32_t* row, int32_t element, int32_t* out, int32_t copy) {
  return solidfaces(kHexaFaces, 6, row, element, out, copy);
}

int32_t wedgefaces(const int32_t* row, int32_t element, int32_t* out, int32_t copy) {
  return solidfaces(kWedgeFaces, 5, row, element, out, copy);
}

int32_t tetrafaces(const int32_t* row, int32_t element, int32_t* out, int32_t copy) {
  return solidfaces(kTetraFaces, 4, row, element, out, copy);
}

void insertlineface(const int32_t* row, int32_t element) {
  int32_t face[4];
  lineface(row, face);
  insertface(face, element, 0);
}

void insertshellface(const int32_t* row, int32_t element) {
  int32_t face[4];
  shellface(row, face);
  insertface(face, element, 0);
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
  // element, count) sees every face in the order of the search; count as insertface's.
  const auto walk = [&](const auto& visit) {
    int32_t faces[4 * 6];
    for (int32_t pass = others > 0 ? 0 : 1; pass < 2; ++pass) {
      for (int32_t i = 1; i <= n; ++i) {
        if (s.elemselect[i] == 0) continue;
        const int32_t* row = s.row(i);
        const int32_t code = row[1];
        if ((code < 50) != (pass == 0)) continue;
        int32_t nf = 0, count = 1;
        switch (code) {
          case 20: lineface(row, faces), nf = 1, count = 0; break;
          case 30:
          case 40: shellface(row, faces), nf = 1, count = 0; break;
          case 60: nf = wedgefaces(row, i, faces, 1); break;
          case 70: nf = tetrafaces(row, i, faces, 1); break;
          case 80: nf = hexafaces(row, i, faces, 1); break;
          default: break;
        }
        for (int32_t f = 0; f < nf; ++f) visit(faces + 4 * f, i, count);
      }
    }
  };

  FaceSearch& fs = facesearch;
  fs = FaceSearch();
  const size_t buckets = static_cast<size_t>(std::max(s.nodecount, 0)) + 2;
  fs.end.assign(buckets + 1, 0);
  size_t total = 0;
  walk([&](const int32_t* face, int32_t, int32_t) {
    ++fs.end[bucketof(face, buckets - 1) + 1];
    ++total;
  });
  for (size_t b = 0; b < buckets; ++b) fs.end[b + 1] += fs.end[b];
  fs.end.pop_back();
  fs.first = fs.end;
  // Every entry is written before it is read, and the records are appended as they are
  // made: the room is reserved, not written, so a large mesh touches only what it uses.
  fs.entries.resize(total);
  fs.capacity = static_cast<int32_t>(std::min<size_t>(total, INT32_MAX));
  fs.records.reserve(total + 1);
  fs.records.resize(1);
  walk([](const int32_t* face, int32_t element, int32_t count) { insertface(face, element, count); });

  const int32_t kept = fs.oddcount;
  const size_t cap = static_cast<size_t>(kept + lines) + 1;
  s.faceelem.assign(cap, 0);
  s.facepointnums.assign(4 * cap, 0);
  int32_t f = 0;
  for (int32_t r = 1; r <= fs.count; ++r) {
    const FaceRecord& rec = fs.records[r];
    if (rec.usecount % 2 != 1) continue;
    std::copy(rec.nodes, rec.nodes + 4, s.facepointnums.begin() + 4 * f);
    s.faceelem[f] = rec.element;
    ++f;
  }
  s.facecount = kept;
  s.facepoints = s.nodecount;
  for (int32_t g = 0; g < kept;) {
    const int32_t e = s.faceelem[g];
    int32_t h = g;
    while (h < kept && s.faceelem[h] == e) ++h;
    s.elemfirstface[e] = g;
    s.elemfacecount[e] = h - g;
    g = h;
  }
  s.faceedgecodes.assign(4 * cap, 0);
  resetfacesearch();
  return kept;
}
