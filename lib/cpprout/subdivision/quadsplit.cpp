/*
 * Replaces a quadrilateral or hexahedron with two triangles or wedges when the smallest sine among
 * its tested corners does not exceed the threshold. splitquads and splitlocalquads do this for two
 * row layouts through the same helpers: splitdiagonal picks the cut or refuses it, then splitnodes
 * shares out the nodes. The first half overwrites the element's own row and the second goes behind
 * the last row, so storage has to grow before the row pointers are used for writing.
 */
#include "cpprout/subdivision/quadsplit.h"

#include <algorithm>
#include <cmath>

#include "cpprout/model/geometry.h"
#include "cpprout/subdivision/mapsubdiv2d.h"

namespace {

// Diagonal to split the quadrilateral a[0..3] along: 0 for 2-4, 1 for 1-3, -1 to keep it.
int32_t splitdiagonal(const float* coords, const int32_t* a, float threshold) {
  static constexpr int32_t nb[4][2] = {{1, 3}, {2, 0}, {3, 1}, {0, 2}};
  int32_t worst = 0;
  float smallest = 2.0f;
  for (int32_t k = 0; k < 4; ++k) {
    const float s = cornersine(coords, a[k], a[nb[k][0]], a[nb[k][1]]);
    if (s <= smallest) {
      smallest = s;
      worst = k;
    }
  }
  if (smallest > threshold) return -1;
  // Sine is the same for 20 and 160 degrees, so the cosine's sign tells whether the worst corner
  // is sharp. A sharp corner 0 gives diagonal 0 and stays whole in triangle (1, 2, 4); a blunt one
  // gives 1 and is halved.
  const bool acute = cornercosine(coords, a[worst], a[nb[worst][0]], a[nb[worst][1]]) > 0.0f;
  const bool oddcorner = worst % 2 == 1;  // corners 2 and 4
  if (acute) return oddcorner ? 1 : 0;
  return oddcorner ? 0 : 1;
}

// Node words of the two halves: first at off.. of row, second at off.. of second.
void splitnodes(int32_t* row, int32_t* second, int32_t off, bool hexa, int32_t diagonal) {
  static constexpr int32_t quad0[2][3] = {{0, 1, 3}, {1, 2, 3}};
  static constexpr int32_t quad1[2][3] = {{0, 1, 2}, {3, 0, 2}};
  // Both halves are read from this copy, because row is overwritten while the second half still
  // needs its nodes.
  int32_t p[8];
  const int32_t n = hexa ? 8 : 4;
  std::copy(row + off, row + off + n, p);
  const auto& t = diagonal == 0 ? quad0 : quad1;
  for (int32_t k = 0; k < 3; ++k) {
    row[off + k] = p[t[0][k]];
    second[off + k] = p[t[1][k]];
    if (hexa) {
      row[off + 3 + k] = p[4 + t[0][k]];
      second[off + 3 + k] = p[4 + t[1][k]];
    }
  }
  // Clears the node words the smaller shape leaves over: one for a triangle, two for a wedge.
  for (int32_t k = hexa ? 6 : 3; k < n; ++k) row[off + k] = second[off + k] = 0;
}

float threshold(float minangle) {
  return std::sin(std::min(minangle, 89.0f) * 3.14f / 180.0f);
}

}  // namespace

int32_t splitquads(const float* coords, std::vector<int32_t>& rows, int32_t rowwidth,
                   int32_t elemcount, float minangle) {
  if (minangle < 0.0f || rowwidth < 8 || elemcount <= 0) return elemcount;
  const float s = threshold(minangle);
  const int32_t start = elemcount;
  for (int32_t e = 1; e <= start; ++e) {
    int32_t* row = rows.data() + static_cast<size_t>(e) * rowwidth;
    const int32_t type = row[1];
    if ((type != 40 && type != 80) || (type == 80 && rowwidth < 12)) continue;
    const int32_t corners[4] = {std::abs(row[4]), std::abs(row[5]), std::abs(row[6]),
                                std::abs(row[7])};
    const int32_t diagonal = splitdiagonal(coords, corners, s);
    if (diagonal < 0) continue;
    // Slot 0 is unused and one element is added: 10 elements need 12 rows, the new one at index
    // 11.
    const size_t need = (static_cast<size_t>(elemcount) + 2) * rowwidth;
    if (rows.size() < need) rows.resize(std::max(need, rows.size() * 2), 0);
    // resize may move the storage, so the pointer taken before it is fetched again.
    row = rows.data() + static_cast<size_t>(e) * rowwidth;
    ++elemcount;
    int32_t* second = rows.data() + static_cast<size_t>(elemcount) * rowwidth;
    std::fill(second, second + rowwidth, 0);
    const bool hexa = type == 80;
    second[0] = 1;
    second[1] = row[1] = hexa ? 60 : 30;
    second[2] = row[2];
    second[3] = row[3];
    splitnodes(row, second, 4, hexa, diagonal);
  }
  return elemcount;
}

void splitlocalquads(MappedMesh& out, int32_t& elemcount, int32_t& minangle) {
  if (minangle > 89) minangle = 89;
  if (minangle < 0 || out.rowwidth < 5 || elemcount <= 0) return;
  const float s = threshold(static_cast<float>(minangle));
  const int32_t start = elemcount;
  for (int32_t e = 1; e <= start; ++e) {
    const int32_t type = out.row(e)[0];
    if ((type != 40 && type != 80) || (type == 80 && out.rowwidth < 9)) continue;
    const int32_t* r = out.row(e);
    const int32_t corners[4] = {r[1], r[2], r[3], r[4]};
    const int32_t diagonal = splitdiagonal(out.points.data(), corners, s);
    if (diagonal < 0) continue;
    ++elemcount;
    out.growto(0, elemcount);
    // Row pointers for writing are taken after growto, since growing can move the rows.
    int32_t* row = out.row(e);
    int32_t* second = out.row(elemcount);
    std::fill(second, second + out.rowwidth, 0);
    const bool hexa = type == 80;
    row[0] = second[0] = hexa ? 60 : 30;
    splitnodes(row, second, 1, hexa, diagonal);
  }
}
