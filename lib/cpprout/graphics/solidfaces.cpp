/*
 * Splits a solid element row (type codes 60 to 89) into one row per face: a four-word header, the
 * corner nodes, then the intermediate nodes of the sides. Each entry point first has Solid::set
 * choose the face tables and read the element's edges; sidenodes then looks up the sides.
 * solidfacewidth gives the width that the first splitsolidfaces checks for. That one codes each
 * face by the nodes its sides really have, while the one appending to a vector goes by the last
 * digit of the element's code.
 */
#include "cpprout/graphics/solidfaces.h"

#include <algorithm>
#include <cstdlib>

#include "cpprout/graphics/outerfaces.h"
#include "cpprout/model/elemtypes.h"

namespace {

// The element edges under the sides of each face (element edge numbers of the type table,
// negative where the side runs the edge backwards).
constexpr int32_t kWedgeSides[5][4] = {
    {-3, -2, -1, 0}, {4, 5, 6, 0}, {7, -6, -9, 3}, {1, 8, -4, -7}, {2, 9, -5, -8}};
constexpr int32_t kTetraSides[4][4] = {{-3, -2, -1, 0}, {4, -6, 3, 0}, {1, 5, -4, 0}, {2, 6, -5, 0}};
constexpr int32_t kHexaSides[6][4] = {{-4, -3, -2, -1}, {5, 6, 7, 8},     {1, 10, -5, -9},
                                      {2, 11, -6, -10}, {12, -7, -11, 3}, {9, -8, -12, 4}};

// One solid element prepared for splitting: its face tables and the nodes of its edges.
struct Solid {
  // Corner numbers count from 1, so the node of corner n is row[3 + n]; a 0 in the fourth place
  // marks a triangle.
  const int32_t (*corners)[4] = nullptr;
  const int32_t (*sides)[4] = nullptr;
  int32_t faces = 0;
  int32_t units = 0;
  EdgeTable edges{};
  int32_t edgecount = 0;

  // False for a type that is not a solid this kernel splits.
  bool set(const int32_t* row, int32_t rowwidth) {
    const int32_t code = row[1];
    units = code % 10;
    if (code < 60 || code > 89) return false;
    if (units != 0 && units != 1 && units != 2 && units != 3 && units != 5) return false;
    switch (code / 10) {
      case 6: corners = kWedgeFaces; sides = kWedgeSides; faces = 5; break;
      case 7: corners = kTetraFaces; sides = kTetraSides; faces = 4; break;
      default: corners = kHexaFaces; sides = kHexaSides; faces = 6; break;
    }
    if (units != 0) {
      const int32_t len = std::min(rowwidth, elemrowlength(row, rowwidth));
      // Codes x1 are laid out like x2: one intermediate node per edge.
      edgecount = elementedges(row, 4, len, edges, units == 1 ? code + 1 : code, 1);
    }
    return true;
  }
  int32_t cornercount(int32_t f) const { return corners[f][3] ? 4 : 3; }

  // Intermediate nodes of side c of face f in the side's direction; their number.
  int32_t sidenodes(int32_t f, int32_t c, int32_t* out) const {
    if (units == 0) return 0;
    // A side of -3 means edge index 2 read backwards. With m = 4 a forward side gives the edge's
    // words 2 and 3, a backward one 3 and 2, so the nodes follow the way round the face. A table
    // entry of 0 or an edge beyond edgecount counts as a side without nodes.
    const int32_t s = sides[f][c];
    const int32_t e = std::abs(s) - 1;
    if (e < 0 || e >= edgecount) return 0;
    const int32_t m = edges[e][0];
    int32_t n = 0;
    if (s > 0)
      for (int32_t q = 2; q < m; ++q) out[n++] = edges[e][q];
    else
      for (int32_t q = m - 1; q >= 2; --q) out[n++] = edges[e][q];
    return n;
  }

  // Words of face f in the plain form: the header, the corners and the side slots.
  int32_t plainwidth(int32_t f) const {
    // A quadrilateral takes 8 words without intermediate nodes and 12 with at most one per side.
    // With 2, 0, 1 and 3 on its sides it takes 4 + 4 + (2 + 1 + 1 + 3) = 15, as an empty side
    // still needs a slot for its 0.
    const int32_t k = cornercount(f);
    int32_t most = 0, slots = 0;
    int32_t mids[kEdgeCols];
    for (int32_t c = 0; c < k; ++c) {
      const int32_t n = sidenodes(f, c, mids);
      most = std::max(most, n);
      slots += std::max(n, 1);
    }
    if (most == 0) return 4 + k;
    if (most == 1) return 4 + 2 * k;
    return 4 + k + slots;
  }
};

}  // namespace

int32_t solidfacewidth(const int32_t* row, int32_t rowwidth) {
  Solid s;
  if (!s.set(row, rowwidth)) return 8;
  int32_t width = 8;
  for (int32_t f = 0; f < s.faces; ++f) width = std::max(width, s.plainwidth(f));
  return width;
}

// Returns 1 when some face is wider than facewidth. All faces are measured before the first is
// written, so faces is then untouched and facecount 0. A row that is no solid also gives facecount
// 0, but returns 0. faces needs room for up to six rows of facewidth words.
int32_t splitsolidfaces(int32_t* faces, int32_t facewidth, int32_t& facecount,
                        const int32_t* row, int32_t rowwidth, int32_t attribute) {
  facecount = 0;
  Solid s;
  if (!s.set(row, rowwidth)) return 0;
  for (int32_t f = 0; f < s.faces; ++f)
    if (s.plainwidth(f) > facewidth) return 1;
  for (int32_t f = 0; f < s.faces; ++f) {
    int32_t* face = faces + static_cast<size_t>(f) * facewidth;
    std::fill(face, face + facewidth, 0);
    const int32_t k = s.cornercount(f);
    face[0] = row[0];
    face[2] = attribute;
    face[3] = f + 1;
    int32_t w = 4;
    for (int32_t c = 0; c < k; ++c) face[w++] = std::abs(row[3 + s.corners[f][c]]);
    int32_t mids[4][kEdgeCols];
    int32_t count[4] = {};
    int32_t most = 0;
    for (int32_t c = 0; c < k; ++c) {
      count[c] = s.sidenodes(f, c, mids[c]);
      most = std::max(most, count[c]);
    }
    // The code follows this face's own sides, so faces of one element can differ: a quadrilateral
    // becomes 40, 42 or 45.
    const int32_t linear = k == 3 ? 30 : 40;
    face[1] = linear;
    if (most == 0) continue;
    if (most == 1) {
      face[1] = linear + 2;
      for (int32_t c = 0; c < k; ++c) face[w++] = count[c] ? mids[c][0] : 0;
      continue;
    }
    face[1] = linear + 5;
    for (int32_t c = 0; c < k; ++c) {
      if (count[c] == 0) {
        face[w++] = 0;
        continue;
      }
      // The minus sign ends a side's list, as the lists vary in length: nodes 11 and 12 followed
      // by an empty side are stored as 11, -12, 0.
      for (int32_t q = 0; q < count[c]; ++q)
        face[w++] = q == count[c] - 1 ? -mids[c][q] : mids[c][q];
    }
  }
  facecount = s.faces;
  return 0;
}

// Appends the faces and returns their number, 0 for a row that is no solid. width must be at least
// 8, since header and corners are written without a check, and row must not point into out, whose
// storage may move as it grows. Word 3 stays 0 here.
int32_t splitsolidfaces(std::vector<int32_t>& out, int32_t width, const int32_t* row,
                        int32_t rowwidth, int32_t element) {
  Solid s;
  if (!s.set(row, rowwidth)) return 0;
  for (int32_t f = 0; f < s.faces; ++f) {
    const int32_t k = s.cornercount(f);
    const size_t base = out.size();
    out.resize(base + static_cast<size_t>(width), 0);
    int32_t* face = out.data() + base;
    face[0] = row[0];
    face[2] = element;
    int32_t w = 4;
    for (int32_t c = 0; c < k; ++c) face[w++] = std::abs(row[3 + s.corners[f][c]]);
    const int32_t linear = k == 3 ? 30 : 40;
    if (s.units == 0) {
      face[1] = linear;
      continue;
    }
    face[1] = linear + (s.units == 1 ? 2 : s.units);
    for (int32_t c = 0; c < k; ++c) {
      int32_t mids[kEdgeCols];
      const int32_t n = s.sidenodes(f, c, mids);
      if (s.units == 5) {
        if (n == 0) {
          if (w < width) face[w++] = 0;
        } else {
          for (int32_t q = 0; q < n && w < width; ++q) face[w++] = q == n - 1 ? -mids[q] : mids[q];
          // When width cuts a list short, its last stored node is made negative so that the list
          // still ends.
          if (w >= width) face[width - 1] = -std::abs(face[width - 1]);
        }
      } else {
        // Each side has a fixed number of slots, filled up with 0, so side c starts at word 4 + k
        // + c * per.
        const int32_t per = s.units == 3 ? 2 : 1;
        for (int32_t q = 0; q < per && w < width; ++q) face[w++] = q < n ? mids[q] : 0;
      }
    }
  }
  return s.faces;
}
