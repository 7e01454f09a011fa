#include "cpprout/model/splitelements.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cpprout/model/geometry.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

int32_t largestid(const StructureContainer& s) {
  int32_t largest = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) largest = std::max(largest, s.row(e)[0]);
  return largest;
}

// Makes room for more elements in the container of s.
void roomforelements(StructureContainer& s, int32_t more) {
  if (s.elemcount + more > s.elemcapacity)
    reservestruct(&s == &macrostruct ? 1 : &s == &festruct ? 2 : 3, s.elemcount + more - s.elemcapacity, 0, 0);
}

// The start of both splits: returns the diagonal (given, or chosen from the first four
// corners); second gets row's head words and newid, both become type, row keeps keep words.
int32_t beginsplit(int32_t* row, int32_t* second, int32_t rowwidth, int32_t newid, int32_t keep,
                   int32_t type, const float* coords, int32_t diagonal) {
  if (diagonal < 0) {
    const int32_t c[4] = {std::abs(row[4]), std::abs(row[5]), std::abs(row[6]), std::abs(row[7])};
    diagonal = choosequaddiagonal(coords, c);
  }
  std::copy(row, row + 4, second);
  std::fill(second + 4, second + rowwidth, 0);
  std::fill(row + keep, row + rowwidth, 0);
  second[0] = newid;
  row[1] = second[1] = type;
  return diagonal;
}

}  // namespace

int32_t choosequaddiagonal(const float* coords, const int32_t* c) {
  int32_t worst = 0;
  float smallest = 2;
  for (int32_t i = 0; i < 4; ++i) {
    const float s = cornersine(coords, c[i], c[(i + 1) % 4], c[(i + 3) % 4]);
    if (s <= smallest) {
      smallest = s;
      worst = i;
    }
  }
  const bool acute = cornercosine(coords, c[worst], c[(worst + 1) % 4], c[(worst + 3) % 4]) > 0;
  const bool odd = worst % 2 == 1;  // P2 or P4
  if (acute) return odd ? 1 : 0;
  return odd ? 0 : 1;
}

void splitquadelement(int32_t* row, int32_t* second, int32_t rowwidth, int32_t newid,
                      const float* coords, int32_t diagonal) {
  const int32_t p[4] = {row[4], row[5], row[6], row[7]};
  diagonal = beginsplit(row, second, rowwidth, newid, 7, 30, coords, diagonal);
  // Diagonal 0 (P2-P4): (P1, P2, P4) and (P2, P3, P4). Diagonal 1 (P1-P3): (P3, P4, P1) and
  // (P1, P2, P3); the two halves always tile the quadrilateral.
  const int32_t a[3] = {diagonal == 0 ? p[0] : p[2], diagonal == 0 ? p[1] : p[3], diagonal == 0 ? p[3] : p[0]};
  const int32_t b[3] = {diagonal == 0 ? p[1] : p[0], diagonal == 0 ? p[2] : p[1],
                        diagonal == 0 ? p[3] : p[2]};
  std::copy(a, a + 3, row + 4);
  std::copy(b, b + 3, second + 4);
}

void splithexaelement(int32_t* row, int32_t* second, int32_t rowwidth, int32_t newid,
                      const float* coords, int32_t diagonal) {
  int32_t p[8];
  std::copy(row + 4, row + 12, p);
  diagonal = beginsplit(row, second, rowwidth, newid, 10, 60, coords, diagonal);
  static constexpr int8_t first0[6] = {0, 1, 3, 4, 5, 7}, second0[6] = {1, 2, 3, 5, 6, 7};
  static constexpr int8_t first1[6] = {2, 3, 0, 6, 7, 4}, second1[6] = {0, 1, 2, 4, 5, 6};
  const int8_t* f = diagonal == 0 ? first0 : first1;
  const int8_t* g = diagonal == 0 ? second0 : second1;
  for (int k = 0; k < 6; ++k) {
    row[4 + k] = p[f[k]];
    second[4 + k] = p[g[k]];
  }
}

int32_t splitflaggedelements(StructureContainer& s, const int32_t* flags, int32_t code, bool hexa) {
  std::vector<int32_t> todo;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (flags[e] > 0 && s.row(e)[1] == code) todo.push_back(e);
  // No second halves where their IDs would pass the largest an ID may be.
  if (todo.empty() || firstnewelementid(s, static_cast<int64_t>(todo.size())) == 0) return 0;
  roomforelements(s, static_cast<int32_t>(todo.size()));
  int32_t id = largestid(s);
  for (int32_t e : todo) {
    const int32_t k = ++s.elemcount;
    if (hexa)
      splithexaelement(s.editrow(e), s.editrow(k), s.rowwidth, ++id, s.coords.edit().data(), -1);
    else
      splitquadelement(s.editrow(e), s.editrow(k), s.rowwidth, ++id, s.coords.edit().data(), -1);
    s.elemselect[k] = 1;
    s.elemcolor[k] = s.elemcolor[e];
    s.elemlayer[k] = s.elemlayer[e];
  }
  s.elemwork.clear();
  raiserevision(s);
  return static_cast<int32_t>(todo.size());
}

int32_t splitselectedquads(StructureContainer& s, const int32_t* flags, int32_t useflags) {
  if (!s.hasrows() || s.elemcount <= 0) return 0;
  // A copy: growing the container may move the selection array the flags point into.
  std::vector<int32_t> f(static_cast<size_t>(s.elemcount) + 1, 0);
  const int32_t* src = useflags && flags ? flags : s.elemselect.data();
  std::copy(src, src + s.elemcount + 1, f.begin());
  return splitflaggedelements(s, f.data(), 40, false);
}
