/*
 * Holds the constant tables of element types and local edges, and the routines that read, convert
 * and repair element rows. A type code leads through elemtyperecord to a record that selects a run
 * of elemedges; elementedges goes by the digits of the code instead, tens for the shape and units
 * for how intermediate nodes are stored. These sit either in fixed slots, where 0 is an empty
 * slot, or in the lists of the x5 codes, where a negative entry ends an edge's list and a lone 0
 * is an empty list. toedgenodeform and fromedgenodeform convert between both.
 */
#include "cpprout/model/elemtypes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cpprout/model/state.h"
#include "cpprout/model/edgelength.h"

// A record's edges are the entries firstedge to firstedge + edges - 1 of elemedges: code 62 has 9
// edges from entry 62, so it uses 62 to 70. Types with the same layout share a run, as 31 and 32
// do at 53, so moving or changing an entry there affects each type that points to it.
const ElementTypeRecord elemtypes[kElemTypeCount] = {
    {40, 4, 4, 6, 4},      {80, 8, 12, 29, 8},    {30, 3, 3, 3, 3},     {20, 5, 1, 1, 2},
    {22, 4, 1, 2, 3},      {42, 8, 4, 10, 4},     {70, 4, 6, 14, 4},    {60, 6, 9, 20, 6},
    {82, 20, 12, 41, 8},   {32, 6, 3, 53, 3},     {72, 10, 6, 56, 4},   {62, 15, 9, 62, 6},
    {21, 4, 1, 2, 2},      {31, 6, 3, 53, 3},     {41, 8, 4, 10, 4},    {71, 10, 6, 56, 4},
    {61, 15, 9, 62, 6},    {81, 20, 12, 41, 8},   {105, 40, 3, 71, 3},  {25, 10, 1, 2, 3},
    {45, 20, 4, 10, 4},    {85, 40, 12, 41, 8},   {35, 20, 3, 53, 3},   {65, 40, 9, 62, 6},
    {75, 40, 6, 56, 4},    {23, 4, 1, 72, 2},     {33, 9, 3, 73, 3},    {43, 12, 4, 76, 4},
    {63, 24, 9, 80, 6},    {73, 16, 6, 89, 4},    {83, 32, 12, 95, 8},  {11, 20, 20, 71, 2},
    {12, 20, 20, 71, 2},   {15, 20, 20, 71, 2},   {1, 1, 0, 1, 1},      {46, 9, 4, 10, 9},
    {47, 16, 4, 76, 16},   {37, 10, 3, 73, 10},   {400, 40, 3, 71, 3},
};

// Position k is word 3 + k of a row: {1, 2, 5, 0} joins words 4 and 5 and has its middle node in
// word 8. Wedges and hexahedra list their edges bottom, top, verticals but number the intermediate
// nodes bottom, verticals, top, which is why the hexahedron jumps from 12 to 17 and later back to
// 13.
const EdgeDefinition elemedges[kEdgeDefCount + 1] = {
    {0, 0, 0, 0},
    // 1: line; 2: line with a middle node
    {1, 2, 0, 0}, {1, 2, 3, 0},
    // 3-5: triangle
    {1, 2, 0, 0}, {2, 3, 0, 0}, {3, 1, 0, 0},
    // 6-9: quadrilateral
    {1, 2, 0, 0}, {2, 3, 0, 0}, {3, 4, 0, 0}, {4, 1, 0, 0},
    // 10-13: quadrilateral with middle nodes
    {1, 2, 5, 0}, {2, 3, 6, 0}, {3, 4, 7, 0}, {4, 1, 8, 0},
    // 14-19: tetrahedron
    {1, 2, 0, 0}, {2, 3, 0, 0}, {3, 1, 0, 0}, {1, 4, 0, 0}, {2, 4, 0, 0}, {3, 4, 0, 0},
    // 20-28: wedge
    {1, 2, 0, 0}, {2, 3, 0, 0}, {3, 1, 0, 0}, {4, 5, 0, 0}, {5, 6, 0, 0}, {6, 4, 0, 0},
    {1, 4, 0, 0}, {2, 5, 0, 0}, {3, 6, 0, 0},
    // 29-40: hexahedron
    {1, 2, 0, 0}, {2, 3, 0, 0}, {3, 4, 0, 0}, {4, 1, 0, 0}, {5, 6, 0, 0}, {6, 7, 0, 0},
    {7, 8, 0, 0}, {8, 5, 0, 0}, {1, 5, 0, 0}, {2, 6, 0, 0}, {3, 7, 0, 0}, {4, 8, 0, 0},
    // 41-52: hexahedron with middle nodes
    {1, 2, 9, 0}, {2, 3, 10, 0}, {3, 4, 11, 0}, {4, 1, 12, 0}, {5, 6, 17, 0}, {6, 7, 18, 0},
    {7, 8, 19, 0}, {8, 5, 20, 0}, {1, 5, 13, 0}, {2, 6, 14, 0}, {3, 7, 15, 0}, {4, 8, 16, 0},
    // 53-55: triangle with middle nodes
    {1, 2, 4, 0}, {2, 3, 5, 0}, {3, 1, 6, 0},
    // 56-61: tetrahedron with middle nodes
    {1, 2, 5, 0}, {2, 3, 6, 0}, {3, 1, 7, 0}, {1, 4, 8, 0}, {2, 4, 9, 0}, {3, 4, 10, 0},
    // 62-70: wedge with middle nodes
    {1, 2, 7, 0}, {2, 3, 8, 0}, {3, 1, 9, 0}, {4, 5, 13, 0}, {5, 6, 14, 0}, {6, 4, 15, 0},
    {1, 4, 10, 0}, {2, 5, 11, 0}, {3, 6, 12, 0},
    // 71: start of the polygon and special ranges
    {1, 2, 0, 0},
    // 72: line with two inner nodes
    {1, 2, 3, 4},
    // 73-75: triangle with two nodes per edge
    {1, 2, 4, 5}, {2, 3, 6, 7}, {3, 1, 8, 9},
    // 76-79: quadrilateral with two nodes per edge
    {1, 2, 5, 6}, {2, 3, 7, 8}, {3, 4, 9, 10}, {4, 1, 11, 12},
    // 80-88: wedge with two nodes per edge
    {1, 2, 7, 8}, {2, 3, 9, 10}, {3, 1, 11, 12}, {4, 5, 19, 20}, {5, 6, 21, 22},
    {6, 4, 23, 24}, {1, 4, 13, 14}, {2, 5, 15, 16}, {3, 6, 17, 18},
    // 89-94: tetrahedron with two nodes per edge
    {1, 2, 5, 6}, {2, 3, 7, 8}, {3, 1, 9, 10}, {1, 4, 11, 12}, {2, 4, 13, 14}, {3, 4, 15, 16},
    // 95-106: hexahedron with two nodes per edge
    {1, 2, 9, 10}, {2, 3, 11, 12}, {3, 4, 13, 14}, {4, 1, 15, 16}, {5, 6, 25, 26},
    {6, 7, 27, 28}, {7, 8, 29, 30}, {8, 5, 31, 32}, {1, 5, 17, 18}, {2, 6, 19, 20},
    {3, 7, 21, 22}, {4, 8, 23, 24},
};

int32_t elemtype_index(int32_t code) {
  for (int32_t i = 0; i < kElemTypeCount; ++i)
    if (elemtypes[i].code == code) return i;
  return -1;
}

const ElementTypeRecord* elemtyperecord(int32_t code) {
  const int32_t i = elemtype_index(code);
  return i < 0 ? nullptr : &elemtypes[i];
}

int32_t elemtypenodes(int32_t code) {
  // The record of code 20 reserves 5 slots in the row, but only the first 2 are its nodes.
  if (code == 20) return 2;
  const ElementTypeRecord* r = elemtyperecord(code);
  if (!r) return 0;
  if (code % 10 == 5 && code > 49) return 40;
  return r->nodeslots;
}

int32_t elemtypeedges(int32_t code) {
  const ElementTypeRecord* r = elemtyperecord(code);
  return r ? r->edges : 0;
}

// Works from the digits alone, not from the table: 46 gives 4 although its record has 9 corners,
// and 105 gives 0 because 105 / 10 is 10.
int32_t familycorners(int32_t code) {
  if (code >= 0 && code < 10) return 1;
  switch (code / 10) {
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 6: return 6;
    case 7: return 4;
    case 8: return 8;
    default: return 0;
  }
}

int32_t elemrowlength(const int32_t* row, int32_t rowwidth) {
  const int32_t code = row[1];
  if (code <= 100) {
    const ElementTypeRecord* r = elemtyperecord(code);
    return r ? 4 + r->nodeslots : -1;
  }
  // The length includes the terminating 0: entries 7 8 9 7 0 occupy words 4 to 8 and give 9.
  const int32_t end = std::min(rowwidth, 44);
  for (int32_t w = 5; w < end; ++w)
    if (row[w] == 0) return w + 1;
  return end;
}

namespace {

struct LocalEdge {
  int8_t a, b, reversed;
};
// Per family: the edges with their direction marks, in output order.
const LocalEdge kLine[] = {{1, 2, 0}};
const LocalEdge kTri[] = {{1, 2, 0}, {2, 3, 0}, {3, 1, 1}};
// The marks turn 3-4 into 4 to 3, parallel to 1 to 2, and 4-1 into 1 to 4, parallel to 2 to 3.
const LocalEdge kQuad[] = {{1, 2, 0}, {2, 3, 0}, {3, 4, 1}, {4, 1, 1}};
const LocalEdge kTet[] = {{1, 2, 0}, {2, 3, 0}, {3, 1, 1}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0}};
const LocalEdge kWedge[] = {{1, 2, 0}, {2, 3, 0}, {3, 1, 1}, {4, 5, 0}, {5, 6, 0},
                            {6, 4, 1}, {1, 4, 0}, {2, 5, 0}, {3, 6, 0}};
const LocalEdge kHexa[] = {{1, 2, 0}, {2, 3, 0}, {3, 4, 1}, {4, 1, 1}, {5, 6, 0}, {6, 7, 0},
                           {7, 8, 1}, {8, 5, 1}, {1, 5, 0}, {2, 6, 0}, {3, 7, 0}, {4, 8, 0}};
// Rows store the intermediate nodes bottom, verticals, top; the output lists bottom, top,
// verticals: storage position -> output row.
const int8_t kWedgeStorage[] = {0, 1, 2, 6, 7, 8, 3, 4, 5};
// The fifth stored group, index 4, belongs to the vertical edge 1-5, which is output row 8.
const int8_t kHexaStorage[] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7};
const int8_t kIdentity[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// corners tells how many node entries precede the intermediate ones. storage must name each of the
// first count rows once, or an output row would be left unfilled.
struct Family {
  const LocalEdge* edges;
  int32_t count;
  int32_t corners;
  const int8_t* storage;
};

bool familyof(int32_t family, Family& f) {
  switch (family) {
    case 2: f = {kLine, 1, 2, kIdentity}; return true;
    case 3: f = {kTri, 3, 3, kIdentity}; return true;
    case 4: f = {kQuad, 4, 4, kIdentity}; return true;
    case 6: f = {kWedge, 9, 6, kWedgeStorage}; return true;
    case 7: f = {kTet, 6, 4, kIdentity}; return true;
    case 8: f = {kHexa, 12, 8, kHexaStorage}; return true;
    default: return false;
  }
}

}  // namespace

// A negative entry ends one edge and starts the next with the same node; returning to the first
// node closes the loop. Entries 5 6 -7 8 -9 5 give three edges: 5 6 7, then 7 8 9, then 9 5. An
// edge cut off by a 0 or by the end of the row is not counted and keeps node count 0.
int32_t polygon_edges(const int32_t* row, EdgeTable& out, int32_t rowlength) {
  for (int32_t e = 0; e < kEdgeRows; ++e) out[e][0] = 0;
  if (row[1] != 105) return 0;
  const int32_t end = std::min(rowlength, 44);
  if (end <= 4 || row[4] == 0) return 0;
  const int32_t first = std::abs(row[4]);
  int32_t edge = 0, n = 0;
  for (int32_t w = 4; w < end && edge < kEdgeRows; ++w) {
    const int32_t v = row[w];
    if (v == 0) break;
    if (n < kEdgeCols - 1) out[edge][++n] = std::abs(v);
    // The test w > 4 keeps the first entry from closing the loop on itself.
    const bool closing = w > 4 && std::abs(v) == first;
    if (v < 0 || closing) {
      out[edge][0] = n;
      ++edge;
      if (closing) break;
      if (edge < kEdgeRows) {
        n = 0;
        out[edge][++n] = std::abs(v);
      }
    }
  }
  return edge;
}

// The corner entries are read without a test against rowlength, so the row must contain them all.
// For code 105 polygon_edges also checks the row's own type word and returns 0 if it differs.
int32_t elementedges(const int32_t* row, int32_t nodeoffset, int32_t rowlength, EdgeTable& out,
                     int32_t code, int32_t keepdirection) {
  numerr = 0;
  if (code == 105) return polygon_edges(row, out, rowlength);
  Family f;
  if (!familyof(code / 10, f)) return 0;
  const int32_t units = code % 10;
  int32_t pos = nodeoffset + f.corners;  // next intermediate entry
  // The loop follows storage order, not output order, because pos consumes the intermediate
  // entries one after another and each edge must take its own before the next begins.
  for (int32_t s = 0; s < f.count; ++s) {
    const int32_t e = f.storage[s];
    const LocalEdge& le = f.edges[e];
    int32_t mids[kEdgeCols];
    int32_t nm = 0;
    if (units != 0 && pos < rowlength) {
      // Fixed slots, one or two per edge: an empty slot adds no node but still advances pos, so
      // the later edges stay aligned.
      if (units == 2 || units == 6 || units == 3 || units == 7) {
        const int32_t per = (units == 3 || units == 7) ? 2 : 1;
        for (int32_t q = 0; q < per && pos < rowlength; ++q, ++pos)
          if (row[pos] != 0) mids[nm++] = std::abs(row[pos]);
      } else {
        // List form: 0 ends the list without adding a node, while a negative entry is the last
        // node of the edge.
        while (pos < rowlength) {
          const int32_t v = row[pos++];
          if (v == 0) break;
          if (nm == 8) {
            numerr = 1;
            out[e][0] = 0;
            return s;
          }
          mids[nm++] = std::abs(v);
          if (v < 0) break;
        }
      }
    }
    int32_t seq[kEdgeCols];
    int32_t n = 0;
    const int32_t na = std::abs(row[nodeoffset + le.a - 1]);
    const int32_t nb = std::abs(row[nodeoffset + le.b - 1]);
    if (le.reversed && !keepdirection) {
      seq[n++] = nb;
      for (int32_t q = nm - 1; q >= 0; --q) seq[n++] = mids[q];
      seq[n++] = na;
    } else {
      seq[n++] = na;
      for (int32_t q = 0; q < nm; ++q) seq[n++] = mids[q];
      seq[n++] = nb;
    }
    int32_t m = 0;
    // Equal neighbours are merged, so 4 4 9 becomes 4 9. An edge whose nodes all coincide would
    // shrink to one entry; its node is then repeated so that an edge has at least a start and an
    // end.
    for (int32_t q = 0; q < n; ++q)
      if (m == 0 || out[e][m] != seq[q]) out[e][++m] = seq[q];
    if (m == 1) out[e][++m] = out[e][1];
    out[e][0] = m;
  }
  return f.count;
}

namespace {

// perm[k] is the 1-based old position of the entry that moves to place k: {1, 3, 2} turns 7 8 9
// into 7 9 8. With fewer than n entries only those present take part, and a place whose source is
// absent keeps its value. The local copy limits n to 24.
void permute(int32_t* entries, int32_t count, const int8_t* perm, int32_t n) {
  int32_t old[24];
  const int32_t m = std::min(count, n);
  std::copy(entries, entries + m, old);
  for (int32_t k = 0; k < m; ++k)
    if (perm[k] - 1 < m) entries[k] = old[perm[k] - 1];
}

// Lengths of the consecutive edge lists starting at entries[start]: each ends at an entry
// below 1. Returns false when the entries end first.
bool listlengths(const int32_t* entries, int32_t count, int32_t start, int32_t lists,
                 int32_t* len) {
  int32_t p = start;
  for (int32_t l = 0; l < lists; ++l) {
    const int32_t s = p;
    while (p < count && entries[p] > 0) ++p;
    if (p >= count) return false;
    ++p;
    // The length counts the closing entry, so an empty list has length 1: 10 -11 0 -12 gives 2, 1,
    // 1.
    len[l] = p - s;
  }
  return true;
}

}  // namespace

void reverseelement(int32_t* entries, int32_t count, int32_t code) {
  static constexpr int8_t p30[] = {1, 3, 2};
  // Intermediate nodes must follow their edges: after the corners become 1 3 2, the first edge is
  // the old 3-1, so its middle node 6 comes first, followed by 5 and 4. The other tables with
  // middle nodes are built the same way.
  static constexpr int8_t p32[] = {1, 3, 2, 6, 5, 4};
  static constexpr int8_t p40[] = {1, 4, 3, 2};
  static constexpr int8_t p42[] = {1, 4, 3, 2, 8, 7, 6, 5};
  static constexpr int8_t p60[] = {1, 3, 2, 4, 6, 5};
  static constexpr int8_t p62[] = {1, 3, 2, 4, 6, 5, 9, 8, 7, 10, 12, 11, 15, 14, 13};
  static constexpr int8_t p70[] = {1, 3, 2, 4};
  static constexpr int8_t p72[] = {1, 3, 2, 4, 7, 6, 5, 8, 10, 9};
  static constexpr int8_t p80[] = {1, 4, 3, 2, 5, 8, 7, 6};
  static constexpr int8_t p82[] = {1, 4, 3, 2, 5, 8, 7, 6, 12, 11, 10,
                                   9, 13, 16, 15, 14, 20, 19, 18, 17};
  switch (code) {
    case 30: permute(entries, count, p30, 3); return;
    case 32: permute(entries, count, p32, 6); return;
    case 40: permute(entries, count, p40, 4); return;
    case 42: permute(entries, count, p42, 8); return;
    case 60: permute(entries, count, p60, 6); return;
    case 62: permute(entries, count, p62, 15); return;
    case 70: permute(entries, count, p70, 4); return;
    case 72: permute(entries, count, p72, 10); return;
    case 80: permute(entries, count, p80, 8); return;
    case 82: permute(entries, count, p82, 20); return;
    default: break;
  }
  // Reversing the boundary of a plane element reverses both the order of its edge lists and the
  // nodes within each list, so the whole run after the corners can be turned round at once. The
  // signs are removed first because the end marks would otherwise land on the wrong entries.
  if (code == 35 || code == 45) {
    const int32_t corners = code == 35 ? 3 : 4;
    if (count < corners) return;
    permute(entries, count, code == 35 ? p30 : p40, corners);
    int32_t len[4];
    if (!listlengths(entries, count, corners, corners, len)) return;
    int32_t total = 0;
    for (int32_t l = 0; l < corners; ++l) total += len[l];
    int32_t* seq = entries + corners;
    for (int32_t q = 0; q < total; ++q) seq[q] = std::abs(seq[q]);
    std::reverse(seq, seq + total);
    int32_t p = 0;
    // Sets the end marks again, walking the lengths from the last list to the first to match the
    // turned order. For code 35 the lists 4 -5, 0, -6 become -6, 0, 5 -4; an empty list stays 0
    // under negation.
    for (int32_t l = corners - 1; l >= 0; --l) {
      p += len[l];
      seq[p - 1] = -seq[p - 1];
    }
    return;
  }
  if (code == 65 || code == 75 || code == 85) {
    static constexpr int8_t c65[] = {4, 5, 6, 1, 2, 3};
    static constexpr int8_t c75[] = {1, 3, 2, 4};
    static constexpr int8_t c85[] = {5, 6, 7, 8, 1, 2, 3, 4};
    // New list l comes from old list |lp[l]|, read backwards when the sign is negative. For 65 and
    // 85 the corner tables exchange bottom and top, so those lists trade places and the verticals
    // keep their place but run the other way. Code 75 swaps corners 2 and 3 instead, so its base
    // lists turn round and the last two verticals change places.
    static constexpr int8_t l65[] = {7, 8, 9, -4, -5, -6, 1, 2, 3};
    static constexpr int8_t l75[] = {-3, -2, -1, 4, 6, 5};
    static constexpr int8_t l85[] = {9, 10, 11, 12, -5, -6, -7, -8, 1, 2, 3, 4};
    const int8_t* cp = code == 65 ? c65 : code == 75 ? c75 : c85;
    const int8_t* lp = code == 65 ? l65 : code == 75 ? l75 : l85;
    const int32_t corners = code == 65 ? 6 : code == 75 ? 4 : 8;
    const int32_t lists = code == 65 ? 9 : code == 75 ? 6 : 12;
    if (count < corners) return;
    int32_t len[12], start[12];
    if (!listlengths(entries, count, corners, lists, len)) return;
    int32_t total = 0;
    for (int32_t l = 0; l < lists; ++l) {
      start[l] = corners + total;
      total += len[l];
    }
    // The lists can differ in length, so moving one in place would overwrite another that is still
    // to be read. Rows needing more than the 40 words of this copy are left unchanged.
    int32_t old[40];
    if (corners + total > 40) return;
    std::copy(entries, entries + corners + total, old);
    permute(entries, count, cp, corners);
    int32_t p = corners;
    for (int32_t l = 0; l < lists; ++l) {
      const int32_t src = std::abs(lp[l]) - 1;
      const bool backwards = lp[l] < 0;
      const int32_t n = len[src];
      for (int32_t q = 0; q < n; ++q) {
        const int32_t v = old[start[src] + (backwards ? n - 1 - q : q)];
        entries[p + q] = std::abs(v);
      }
      // The mark belongs on the new last entry: a vertical 10 -11 read backwards becomes 11 -10.
      entries[p + n - 1] = -entries[p + n - 1];
      p += n;
    }
  }
}

int32_t elementedgelengths(const float* coords, const int32_t* row, int32_t rowlength,
                           float* lengths) {
  const int32_t code = row[1];
  const ElementTypeRecord* r = elemtyperecord(code);
  if (!r) return 0;
  // In the x5 codes an intermediate node has no fixed word, so elementedges has to collect the
  // lists; the other codes can use the positions in elemedges directly. Its output rows follow the
  // same edge order, so lengths[e] means the same edge on both paths.
  if (code % 10 == 5 && code < 100) {
    EdgeTable edges;
    const int32_t n = elementedges(row, 4, rowlength, edges, code, 1);
    for (int32_t e = 0; e < n; ++e) {
      int32_t nodes[kEdgeCols];
      int32_t m = edges[e][0];
      std::copy(&edges[e][1], &edges[e][1] + m, nodes);
      // elementedges delivers start, middle, end, so the last two are exchanged to match the order
      // used by the fixed-slot path below.
      if (m == 3) std::swap(nodes[1], nodes[2]);  // start, end, middle
      float len = 0;
      edgelength(coords, nodes, m, len);
      lengths[e] = len;
    }
    return n;
  }
  if (code > 100) return 0;
  for (int32_t e = 0; e < r->edges; ++e) {
    const EdgeDefinition& d = elemedges[r->firstedge + e];
    int32_t nodes[3] = {std::abs(row[3 + d.a]), std::abs(row[3 + d.b]), 0};
    int32_t m = 2;
    // The middle node counts only if its word lies inside the row and is filled; otherwise the
    // edge is measured between its corners alone.
    if (d.mid1 > 0 && 3 + d.mid1 < rowlength && row[3 + d.mid1] != 0) {
      nodes[2] = std::abs(row[3 + d.mid1]);
      m = 3;
    }
    float len = 0;
    edgelength(coords, nodes, m, len);
    lengths[e] = len;
  }
  return r->edges;
}

// Packs in place: each edge reads two words and writes at most two, so w never passes the pair
// being read. The slots 4 0, 5 6, 0 0 of a triangle become -4, 5 -6, 0.
void toedgenodeform(int32_t* row, int32_t rowwidth) {
  const int32_t family = row[1] / 10;
  // The plain type of the family supplies corners and edges. Code 105 leads to 100, which has no
  // record, so a polygon row is left as it is.
  const ElementTypeRecord* r = elemtyperecord(family * 10);
  if (!r || family < 2) return;
  const int32_t start = 4 + r->corners;
  const int32_t end = std::min(start + 2 * r->edges, rowwidth);
  int32_t w = start;
  for (int32_t e = 0; e < r->edges; ++e) {
    const int32_t p = start + 2 * e;
    const int32_t first = p < end ? std::abs(row[p]) : 0;
    const int32_t second = p + 1 < end ? std::abs(row[p + 1]) : 0;
    if (second == 0) {
      row[w++] = first == 0 ? 0 : -first;
    } else {
      row[w++] = first;
      row[w++] = -second;
    }
  }
  // Clears the words freed by packing, which still hold old nodes that would otherwise read as
  // further lists.
  for (int32_t q = w; q < end; ++q) row[q] = 0;
  row[1] = family * 10 + 5;
}

void fromedgenodeform(int32_t* row, int32_t entries, int32_t nodeoffset, int32_t targetcode,
                      int32_t rowwidth) {
  const int32_t family = row[1] / 10;
  const ElementTypeRecord* r = elemtyperecord(family * 10);
  if (!r || family < 2) return;
  // A copy is needed because spreading the lists to two slots per edge can write over entries not
  // yet read. Its zero filling also makes lists missing at the end read as empty.
  int32_t work[50] = {};
  const int32_t n = std::clamp(std::min(entries, rowwidth - nodeoffset), 0, 50);
  std::copy(row + nodeoffset, row + nodeoffset + n, work);
  int32_t p = r->corners;
  for (int32_t e = 0; e < r->edges; ++e) {
    int32_t pair[2] = {0, 0};
    int32_t taken = 0;
    while (p < 50) {
      const int32_t v = work[p++];
      if (v == 0) break;
      // Only the first two nodes of a list have slots; further ones are read past so that the next
      // edge starts at its own list. Lists -4, 5 -6, 0 turn back into 4 0, 5 6, 0 0.
      if (taken < 2) pair[taken++] = std::abs(v);
      if (v < 0) break;
    }
    const int32_t w = nodeoffset + r->corners + 2 * e;
    if (w < rowwidth) row[w] = pair[0];
    if (w + 1 < rowwidth) row[w + 1] = pair[1];
  }
  row[1] = targetcode;
}

void cleancollapsed(int32_t* block, int32_t rowwidth, int32_t rowcount) {
  for (int32_t i = 1; i <= rowcount; ++i) {
    int32_t* row = block + static_cast<size_t>(i) * rowwidth;
    // e(k): node of entry k (1-based) without its flag.
    auto e = [&](int32_t k) { return 3 + k < rowwidth ? std::abs(row[3 + k]) : 0; };
    auto clear = [&](int32_t k) {
      if (3 + k < rowwidth) row[3 + k] = 0;
    };
    const int32_t code = row[1];
    if (code >= 20 && code <= 25) {
      // A line with equal ends has no length left, so it is marked for deletion through word 0;
      // the row itself stays in the block.
      if (e(1) == e(2)) row[0] = -1;
      // A third node that coincides with an end adds no shape, so the element becomes a plain
      // line.
      if (code > 20 && (e(3) == e(1) || e(3) == e(2))) row[1] = 20;
    } else if (code >= 30 && code <= 35) {
      if (e(1) == e(2) || e(2) == e(3) || e(1) == e(3)) row[0] = -1;
      if (code > 30) {
        // Each middle node is compared with the two corners of its own edge: 4 lies on 1-2, 5 on
        // 2-3 and 6 on 3-1. Clearing makes the edge straight while the type code stays.
        if (e(4) == e(1) || e(4) == e(2)) clear(4);
        if (e(5) == e(2) || e(5) == e(3)) clear(5);
        if (e(6) == e(1) || e(6) == e(3)) clear(6);
      }
    } else if (code >= 40 && code <= 45) {
      if (code >= 41) {
        if (e(5) == e(1) || e(5) == e(2)) clear(5);
        if (e(6) == e(2) || e(6) == e(3)) clear(6);
        if (e(7) == e(3) || e(7) == e(4)) clear(7);
        if (e(8) == e(1) || e(8) == e(4)) clear(8);
      }
      // One line per collapsed side: three corners to keep, then the middle nodes of the edges
      // between them. If 1 and 2 coincide, corners 3 4 1 remain with the nodes of 3-4, 4-1 and
      // 2-3, which are 7, 8 and 6; node 5 of the vanished side is dropped.
      static constexpr int8_t pick[4][6] = {
          {3, 4, 1, 7, 8, 6}, {4, 1, 3, 8, 5, 7}, {1, 2, 4, 5, 6, 8}, {2, 3, 1, 6, 7, 5}};
      int32_t which = -1;
      if (e(1) == e(2)) which = 0;
      else if (e(2) == e(3)) which = 1;
      else if (e(3) == e(4)) which = 2;
      else if (e(4) == e(1)) which = 3;
      if (which >= 0) {
        const int32_t keep = code == 40 ? 3 : 6;
        int32_t vals[6];
        // The kept entries are saved with their flags before the row is cleared, since they move
        // within the same row. A code 40 row with nodes 5 5 8 9 becomes a code 30 row with 8 9 5.
        for (int32_t q = 0; q < keep; ++q)
          vals[q] = 3 + pick[which][q] < rowwidth ? row[3 + pick[which][q]] : 0;
        for (int32_t w = 4; w < rowwidth; ++w) row[w] = 0;
        for (int32_t q = 0; q < keep && 4 + q < rowwidth; ++q) row[4 + q] = vals[q];
        row[1] = code == 40 ? 30 : 32;
      }
    } else if (const ElementTypeRecord* t = code <= 100 ? elemtyperecord(code) : nullptr; t && t->corners >= 2) {
      // A solid whose corners all coincide is a point.
      bool one = true;
      for (int32_t k = 2; k <= t->corners && one; ++k) one = e(k) == e(1);
      // Solids with only some corners in common are kept unchanged.
      if (one) row[0] = -1;
    }
  }
}

// Tests the sign of the determinant of three edge vectors leaving corner 1: two in the base and
// the vertical one. That is why a wedge uses corners 1, 2, 3, 4 and a hexahedron 1, 2, 4, 5. Other
// codes return untouched, and coords must cover each node used.
void orientsolid(int32_t* row, const float* coords) {
  const int32_t code = row[1];
  int32_t c[4];
  if (code == 60 || code == 62) {
    c[0] = 1, c[1] = 2, c[2] = 3, c[3] = 4;
  } else if (code == 80 || code == 82) {
    c[0] = 1, c[1] = 2, c[2] = 4, c[3] = 5;
  } else {
    return;
  }
  const float* p[4];
  for (int q = 0; q < 4; ++q) p[q] = coords + 3 * static_cast<size_t>(std::abs(row[3 + c[q]]));
  float v[3][3];
  for (int q = 0; q < 3; ++q)
    for (int a = 0; a < 3; ++a) v[q][a] = p[q + 1][a] - p[0][a];
  const float det = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1]) -
                    v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0]) +
                    v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
  // With corner 1 at the origin, base neighbours at (1,0,0) and (0,1,0) and the vertical neighbour
  // at (0,0,-1), det is -1 and the swap follows. A flat solid with det 0 is swapped too.
  if (det > 0) return;
  auto swapentries = [row](int32_t a, int32_t b, int32_t n) {
    for (int32_t q = 0; q < n; ++q) std::swap(row[3 + a + q], row[3 + b + q]);
  };
  if (code == 60 || code == 62) {
    // Exchanging bottom and top turns the orientation: 1 2 3 4 5 6 becomes 4 5 6 1 2 3. Middle
    // nodes of the two faces must move along, 7-9 with 13-15, while 10-12 stay because each
    // vertical still joins the same two nodes.
    swapentries(1, 4, 3);
    if (code == 62) swapentries(7, 13, 3);
  } else {
    swapentries(1, 5, 4);
    // Here the bottom nodes 9-12 trade with the top nodes 17-20, and the vertical ones, 13-16,
    // stay for the same reason.
    if (code == 82) swapentries(9, 17, 4);
  }
}
