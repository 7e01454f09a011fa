/*
 * Finds the faces of a mesh that are not shared between two solids. outerfaces() sends the
 * selected elements through insertface(), which chains equal node sums in a hash and counts the
 * uses of each face. Records with an odd number of uses are then copied to the structure
 * container, grouped by element. Without solids the search is skipped and each selected element of
 * type 30 or above gives one face directly. The search state is the shared facesearch, started
 * afresh and freed within that call, so two searches cannot overlap.
 */
#include "cpprout/graphics/outerfaces.h"

#include <algorithm>
#include <cstdlib>

#include "cpprout/framework/largepages.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"

void resetfacesearch() { facesearch = FaceSearch(); }

// Local node k is read from row[3 + k], so the entries 1 to 8 stand for row[4] to row[11].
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
  // Both directions are followed at once, because two neighbouring solids may list their common
  // face in opposite order. Stored 1 4 3 2 against 1 2 3 4 matches backwards; 1 3 2 4 matches
  // neither way and gives 0.
  for (int32_t k = 1, b = start, f = start; k < n; ++k) {
    b = b == 0 ? n - 1 : b - 1;
    f = f == n - 1 ? 0 : f + 1;
    backwards = backwards && stored[b] == face[k];
    forwards = forwards && stored[f] == face[k];
  }
  return backwards || forwards ? 1 : 0;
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
  // The node sum does not depend on order or start, so equal faces land in the same chain: 1 2 6 5
  // and 5 6 2 1 both give 14. Different faces may share a sum, hence the comparison below. The sum
  // is the index itself, with no modulo, so heads can grow without moving existing chains.
  int64_t sum = 0;
  for (int32_t k = 0; k < 4; ++k) sum += face[k];
  if (sum < 0) sum = 0;
  // Node entries beyond the node count would fall outside the heads sized for it.
  if (sum >= static_cast<int64_t>(fs.heads.size())) fs.heads.resize(static_cast<size_t>(sum) + 1, 0);
  if (fs.count > fs.capacity - 2) fs.capacity += 1000;
  // Records are appended as they are made (slot 0 unused): the room of the capacity is
  // reserved, not written, so a large mesh touches only the memory of its faces.
  if (fs.records.size() != static_cast<size_t>(fs.count) + 1) fs.records.resize(static_cast<size_t>(fs.count) + 1);
  const bool quad = face[3] != 0;
  // Kept as a record number, not a pointer, because appending may move the records.
  int32_t last = 0;
  for (int32_t r = fs.heads[static_cast<size_t>(sum)]; r != 0; r = fs.records[r].next) {
    FaceRecord& rec = fs.records[r];
    // A triangle never equals a quadrilateral that happens to hold its three nodes.
    if ((rec.nodes[3] != 0) == quad && comparecycle(rec.nodes, face, quad ? 4 : 3)) {
      // oddcount follows the parity of each record: the second use takes 1 off, a third adds it
      // again.
      if (count) fs.oddcount += ++rec.usecount % 2 == 1 ? 1 : -1;
      return -r;
    }
    last = r;
  }
  const int32_t r = ++fs.count;
  fs.records.emplace_back();
  FaceRecord& rec = fs.records[r];
  std::copy(face, face + 4, rec.nodes);
  // The first use counts even when count is 0; the flag matters only for a face already listed.
  rec.usecount = 1;
  ++fs.oddcount;
  rec.element = element;
  rec.next = 0;
  if (last) {
    fs.records[last].next = r;
  } else {
    fs.heads[static_cast<size_t>(sum)] = r;
  }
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
  const int32_t face[4] = {std::abs(row[4]), std::abs(row[5]), 0, 0};
  insertface(face, element, 0);
}

void insertshellface(const int32_t* row, int32_t element) {
  const int32_t face[4] = {std::abs(row[4]), std::abs(row[5]), std::abs(row[6]),
                           std::abs(row[7])};
  // Uncounted, so a second shell on the same nodes leaves the use count alone and the first
  // element keeps the face.
  insertface(face, element, 0);
}

int32_t outerfaces(int32_t type) {
  StructureContainer& s = structbytype(type == 1 ? 1 : (type == 3 ? 3 : 2));
  const int32_t n = s.elemcount;
  if (n <= 0 || !s.hasrows()) return 0;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(n + 1, 0);

  int32_t considered = 0, lines = 0, volumes = 0, others = 0;
  // With nothing selected, the whole structure is taken. This writes to the container's own
  // selection, which stays changed after the call.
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

  // Elements without a face keep 0 in both arrays, so elemfacecount must be checked before
  // elemfirstface is used: 0 is also the number of a real face.
  assignlarge(s.elemfirstface, static_cast<size_t>(n) + 1, 0);
  assignlarge(s.elemfacecount, static_cast<size_t>(n) + 1, 0);

  // Shells on the same nodes each keep their own face here, since nothing is compared. Line
  // elements give none.
  if (volumes == 0) {
    const size_t cap = static_cast<size_t>(considered) + 1;
    assignlarge(s.faceelem, cap, 0);
    assignlarge(s.facepointnums, 4 * cap, 0);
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
    assignlarge(s.faceedgecodes, 4 * cap, 0);
    return f;
  }

  FaceSearch& fs = facesearch;
  fs = FaceSearch();
  // Four nodes add up to at most 4 * nodecount: with 100 nodes the sums reach 400 and 410 heads
  // are made.
  assignlarge(fs.heads, 4 * static_cast<size_t>(s.nodecount) + 10, 0);
  // A solid has up to six faces, one counted in considered and five added here. Three hexahedra
  // and two shells give 5 + 15 + 10 = 30 for at most 20 faces.
  fs.capacity = considered + 5 * volumes + 10;
  fs.records.reserve(static_cast<size_t>(fs.capacity) + 1);
  fs.records.resize(1);
  int32_t facebuffer[4 * 6];
  // Lines and shells first; a mesh of solids alone needs no pass for them.
  for (int32_t pass = others > 0 ? 0 : 1; pass < 2; ++pass) {
    for (int32_t i = 1; i <= n; ++i) {
      if (s.elemselect[i] == 0) continue;
      const int32_t* row = s.row(i);
      const int32_t code = row[1];
      if ((code < 50) != (pass == 0)) continue;
      switch (code) {
        case 20: insertlineface(row, i); break;
        case 30:
        case 40: insertshellface(row, i); break;
        case 60: wedgefaces(row, i, facebuffer, 0); break;
        case 70: tetrafaces(row, i, facebuffer, 0); break;
        case 80: hexafaces(row, i, facebuffer, 0); break;
        default: break;
      }
    }
  }

  // Equals the number of records the loop below copies, because insertface() keeps oddcount in
  // step with the use counts. Two hexahedra with one common face make 11 records, of which 10 are
  // kept.
  const int32_t kept = fs.oddcount;
  const size_t cap = static_cast<size_t>(kept + lines) + 1;
  assignlarge(s.faceelem, cap, 0);
  assignlarge(s.facepointnums, 4 * cap, 0);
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
  // Records were appended element by element, so the faces of one element stand together and one
  // run gives its whole range. Owners 4 4 7 give element 4 first face 0 and count 2, element 7
  // first face 2 and count 1.
  for (int32_t g = 0; g < kept;) {
    const int32_t e = s.faceelem[g];
    int32_t h = g;
    while (h < kept && s.faceelem[h] == e) ++h;
    s.elemfirstface[e] = g;
    s.elemfacecount[e] = h - g;
    g = h;
  }
  assignlarge(s.faceedgecodes, 4 * cap, 0);
  resetfacesearch();
  return kept;
}
