#include "cpprout/model/maintenance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/idmap.h"
#include "cpprout/model/localedges.h"
#include "cpprout/model/appendstruct.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/state.h"
#include "cpprout/model/subdivrecord.h"

namespace {

int32_t maintype(int32_t type) { return (type == 1 || type == 2) ? type : 3; }

// Node entries of a row that refer to nodes: the type's entry count, within the row.
int32_t entrycount(const StructureContainer& s, const int32_t* row) {
  return std::min(elemtypenodes(row[1]), s.rowwidth - 4);
}

// Renumbers the node selection sets after nodes moved: old index -> newindex[old] (0 when
// the node is gone, which drops it from the set).
void renumbernodesets(StructureContainer& s, const std::vector<int32_t>& newindex) {
  for (auto& set : s.nodesets) {
    if (set.empty()) continue;
    size_t out = 0;
    for (size_t q = 0; q < set.size() && set[q] != 0; ++q) {
      const int32_t old = set[q];
      const int32_t now =
          (old > 0 && static_cast<size_t>(old) < newindex.size()) ? newindex[old] : 0;
      if (now > 0) set[out++] = now;
    }
    std::fill(set.begin() + static_cast<std::ptrdiff_t>(out), set.end(), 0);
  }
}

// Renumbers every node entry (row words 4 up to the row width), keeping its sign.
void renumberentries(StructureContainer& s, const std::vector<int32_t>& newindex) {
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    int32_t* row = s.editrow(i);
    for (int32_t w = 4; w < s.rowwidth; ++w) {
      const int32_t v = row[w];
      if (v == 0) continue;
      const int32_t old = std::abs(v);
      const int32_t now = static_cast<size_t>(old) < newindex.size() ? newindex[old] : 0;
      row[w] = v < 0 ? -now : now;
    }
  }
}

float cityblock(const float* coords, int32_t a, int32_t b) {
  const float* p = coords + 3 * static_cast<size_t>(a);
  const float* q = coords + 3 * static_cast<size_t>(b);
  return std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]);
}

}  // namespace

std::vector<char> nodesinuse(const StructureContainer& s) {
  std::vector<char> used(static_cast<size_t>(s.nodecount) + 1, 0);
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    const int32_t* row = s.row(i);
    for (int32_t w = 4; w < s.rowwidth; ++w) {
      const int32_t n = std::abs(row[w]);
      if (n >= 1 && n <= s.nodecount) used[n] = 1;
    }
  }
  return used;
}

bool dropunusednodes(StructureContainer& s, const std::vector<char>& used) {
  std::vector<int32_t> newindex(static_cast<size_t>(s.nodecount) + 1, 0);
  int32_t n = 0;
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    if (!used[i]) continue;
    newindex[i] = ++n;
    if (n != i) {
      std::copy(s.coord(i), s.coord(i) + 3, s.editcoord(n));
      s.nodeids[n] = s.nodeids[i];
    }
  }
  if (n == s.nodecount) return false;
  std::fill(s.nodeselect.begin(), s.nodeselect.end(), 0);
  s.nodecount = n;
  renumberentries(s, newindex);
  renumbernodesets(s, newindex);
  return true;
}

void sortints(int32_t* values, int32_t n) {
  if (n > 1) std::sort(values, values + n);
}

void sortidpairs(IdPair* pairs, int32_t n) {
  if (n > 1)
    std::stable_sort(pairs, pairs + n, [](const IdPair& a, const IdPair& b) { return a.id < b.id; });
}

void resolvenoderefs(int32_t type) {
  type = maintype(type);
  StructureContainer& s = structbytype(type);
  if (s.nodecount <= 0 || !s.hasrows()) return;
  bool identity = true;
  bool ascending = true;
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    identity = identity && s.nodeids[i] == i;
    if (i > 1 && s.nodeids[i] < s.nodeids[i - 1]) ascending = false;
  }
  if (identity) return;
  raiserevision(s);
  std::vector<IdPair> pairs(static_cast<size_t>(s.nodecount) + 1);
  for (int32_t i = 1; i <= s.nodecount; ++i) pairs[i] = {s.nodeids[i], i};
  if (!ascending) sortidpairs(pairs.data() + 1, s.nodecount);
  std::vector<int32_t> missing;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    int32_t* row = s.editrow(i);
    const int32_t k = entrycount(s, row);
    for (int32_t q = 4; q < 4 + k; ++q) {
      const int32_t v = row[q];
      if (v == 0) continue;
      const int32_t h = std::abs(v);
      int32_t index = 0;
      if (h <= s.nodecount && pairs[h].id == h) {
        index = pairs[h].index;
      } else {
        auto it = std::lower_bound(pairs.begin() + 1, pairs.end(), h,
                                   [](const IdPair& p, int32_t id) { return p.id < id; });
        if (it != pairs.end() && it->id == h) index = it->index;
      }
      if (index > 0) {
        row[q] = v < 0 ? -index : index;
      } else {
        row[q] = 1;
        if (std::find(missing.begin(), missing.end(), h) == missing.end() &&
            static_cast<int32_t>(missing.size()) < s.nodecount)
          missing.push_back(h);
      }
    }
  }
  if (!missing.empty()) {
    msgidf(63248, static_cast<int>(missing.size()));
    freestruct(type);
    return;
  }
  const std::vector<char> used = nodesinuse(s);
  if (dropunusednodes(s, used) && s.nodecapacity > s.nodecount + 200) {
    // Give the spare node slots back, down to 100.
    const size_t n = static_cast<size_t>(s.nodecount) + 101;
    s.coords.resize(3 * n);
    s.coords.shrink_to_fit();
    s.nodeids.resize(n);
    s.nodeids.shrink_to_fit();
    s.nodecapacity = s.nodecount + 100;
    s.nodeselect = newintarray(static_cast<int32_t>(n));
    for (auto& set : s.nodesets)
      if (set.size() > n) set.resize(n);
  }
}

int32_t purgeinvalidelems(int32_t type) {
  const int32_t t = type == 2 ? 2 : 1;
  StructureContainer& s = structbytype(t);
  if (!s.hasrows()) return 0;
  int32_t n = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i) n += s.row(i)[0] < 1 ? 1 : 0;
  if (n == 0) return 0;
  for (int32_t i = 0; i <= s.elemcount; ++i)
    s.elemselect[i] = (i >= 1 && s.row(i)[0] < 1) ? 1 : 0;
  // The rows were marked in the structure of the given type: delete there too.
  deletemarked(t, 0);
  return n;
}

bool roomforkeptnodes(const StructureContainer& s, int32_t& count) {
  count = 0;
  if (!s.hasrows()) return true;
  std::vector<char> used(static_cast<size_t>(s.nodecount) + 1, 0);
  int32_t largest = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    const int32_t* row = s.row(i);
    if (s.elemselect[i] > 0 || row[0] <= 0) continue;
    largest = std::max(largest, row[0]);
    for (int32_t w = 4; w < s.rowwidth; ++w) {
      const int32_t n = std::abs(row[w]);
      if (n >= 1 && n <= s.nodecount) used[static_cast<size_t>(n)] = 1;
    }
  }
  for (int32_t v = 1; v <= s.nodecount; ++v) count += used[static_cast<size_t>(v)] ? 0 : 1;
  return int64_t{largest} + count <= kMaxElementId;
}

bool deletemarked(int32_t type, int32_t group) {
  type = maintype(type);
  StructureContainer& s = structbytype(type);
  if (!s.hasrows() || s.elemcount <= 0) return false;
  int32_t selected = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i)
    if (s.elemselect[i] > 0) {
      s.editrow(i)[0] = -1;
      ++selected;
    }
  if (selected == 0) return false;
  if (selected == s.elemcount && group == 0) {
    freestruct(type);
    return false;
  }
  raiserevision(s);
  const int32_t oldcount = s.elemcount;
  int32_t n = 0;
  for (int32_t i = 1; i <= oldcount; ++i) {
    if (s.row(i)[0] <= 0) continue;
    ++n;
    if (n == i) continue;
    std::copy(s.row(i), s.row(i) + s.rowwidth, s.editrow(n));
    s.elemcolor[n] = s.elemcolor[i];
    s.elemlayer[n] = s.elemlayer[i];
    if (!s.subdivrecords.empty())
      std::copy(s.subdivrecord(i), s.subdivrecord(i) + kSubdivRecordWords, s.subdivrecord(n));
  }
  std::fill(s.elemselect.begin(),
            s.elemselect.begin() + std::min<std::ptrdiff_t>(oldcount + 1, s.elemselect.size()), 0);
  s.elemwork.clear();
  s.elemcount = n;

  const std::vector<char> used = nodesinuse(s);
  int32_t orphans = 0;
  for (int32_t i = 1; i <= s.nodecount; ++i) orphans += used[i] ? 0 : 1;
  if (group != 0 && orphans > 0) {
    int32_t smallest, largest;
    getelemidrange(s, smallest, largest);
    if (s.elemcount + orphans > s.elemcapacity)
      reservestruct(type, s.elemcount + orphans - s.elemcapacity + 10, 0, 0);
    for (int32_t i = 1; i <= s.nodecount; ++i) {
      if (used[i]) continue;
      const int32_t e = ++s.elemcount;
      int32_t* row = s.editrow(e);
      std::fill(row, row + s.rowwidth, 0);
      row[0] = ++largest;
      row[1] = 1;
      row[3] = group;
      row[4] = i;
      s.elemselect[e] = 0;
      s.elemcolor[e] = 0;
      s.elemlayer[e] = 0;
    }
    return false;
  }
  if (orphans > 0) dropunusednodes(s, used);
  return type == 1 || type == 2;
}

void sortelemsbyid(int32_t type) {
  type = maintype(type);
  StructureContainer& s = structbytype(type);
  if (!s.hasrows() || s.elemcount < 2) return;
  bool ascending = true;
  for (int32_t i = 2; i <= s.elemcount && ascending; ++i)
    ascending = s.row(i)[0] >= s.row(i - 1)[0];
  if (ascending) return;
  std::vector<IdPair> pairs(static_cast<size_t>(s.elemcount));
  for (int32_t i = 1; i <= s.elemcount; ++i) pairs[i - 1] = {s.row(i)[0], i};
  sortidpairs(pairs.data(), s.elemcount);
  std::vector<int32_t> block(s.rowblock.size(), 0);
  std::vector<int32_t> sel(s.elemselect), col(s.elemcolor), lay(s.elemlayer);
  std::vector<int32_t> sub(s.subdivrecords);
  for (int32_t k = 1; k <= s.elemcount; ++k) {
    const int32_t from = pairs[k - 1].index;
    std::copy(s.row(from), s.row(from) + s.rowwidth,
              block.data() + static_cast<size_t>(k) * s.rowwidth);
    sel[k] = s.elemselect[from];
    col[k] = s.elemcolor[from];
    lay[k] = s.elemlayer[from];
    if (!sub.empty())
      std::copy(s.subdivrecord(from), s.subdivrecord(from) + kSubdivRecordWords,
                sub.data() + static_cast<size_t>(k) * kSubdivRecordWords);
  }
  s.rowblock = std::move(block);
  s.elemselect = std::move(sel);
  s.elemcolor = std::move(col);
  s.elemlayer = std::move(lay);
  s.subdivrecords = std::move(sub);
  s.elemwork.clear();
  raiserevision(s);
}

void sortnodesbyid(int32_t type) {
  type = maintype(type);
  StructureContainer& s = structbytype(type);
  if (s.nodecount < 2) return;
  bool ascending = true;
  for (int32_t i = 2; i <= s.nodecount && ascending; ++i)
    ascending = s.nodeids[i] >= s.nodeids[i - 1];
  if (ascending) return;
  std::vector<IdPair> pairs(static_cast<size_t>(s.nodecount));
  for (int32_t i = 1; i <= s.nodecount; ++i) pairs[i - 1] = {s.nodeids[i], i};
  sortidpairs(pairs.data(), s.nodecount);
  std::vector<int32_t> newindex(static_cast<size_t>(s.nodecount) + 1, 0);
  std::vector<float> coords(s.coords);
  std::vector<int32_t> ids(s.nodeids), sel(s.nodeselect);
  for (int32_t k = 1; k <= s.nodecount; ++k) {
    const int32_t from = pairs[k - 1].index;
    newindex[from] = k;
    std::copy(s.coord(from), s.coord(from) + 3, coords.data() + 3 * static_cast<size_t>(k));
    ids[k] = s.nodeids[from];
    sel[k] = s.nodeselect[from];
  }
  s.coords = std::move(coords);
  s.nodeids = std::move(ids);
  s.nodeselect = std::move(sel);
  if (s.hasrows()) renumberentries(s, newindex);
  renumbernodesets(s, newindex);
  raiserevision(s);
}

int32_t copystruct(int32_t target, int32_t source, float tolerance) {
  if (target == source || source < 1 || source > 3) return 0;
  // Drop the derived plot data first: it may compact the source, which must not happen
  // once its rows are handed over.
  freesurfacedata();
  StructureContainer& src = structbytype(source);
  if (!src.hasrows() || src.elemcount <= 0) return 0;
  std::vector<int32_t*> rows = rowpointers(src);
  // The per-element arrays are copied: appending to the target may not touch the source,
  // but the source must stay valid while the target grows.
  const std::vector<int32_t> layers(src.elemlayer), colours(src.elemcolor);
  AppendStructure append{.type = target, .rows = rows.data(), .inwidth = src.rowwidth,
                         .count = src.elemcount, .coords = src.coords.data(),
                         .nodecount = src.nodecount, .layers = layers.data(),
                         .colours = colours.data(), .merge = 1, .tolerance = tolerance,
                         .renumber = 1};
  appendstructure(append);
  return structbytype(target).elemcount;
}

bool dropmacrodivis() {
  StructureContainer& s = macrostruct;
  if (s.subdivrecords.empty()) return false;
  int32_t n = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i)
    if (s.elemselect[i] > 0) {
      s.subdivrecord(i)[0] = 0;
      ++n;
    }
  fillsubdivdefaults();
  msgidf(63398, n);
  return true;
}

int32_t requireselection(int32_t /*ignored*/) {
  int32_t n = 0;
  if (currentstruct && currentstruct->hasrows())
    for (int32_t i = 1; i <= currentstruct->elemcount; ++i)
      n += currentstruct->elemselect[i] > 0 ? 1 : 0;
  return n;
}

int32_t elemidstoindices(int32_t type, int32_t* list, int32_t n) {
  StructureContainer& s = structbytype(type);
  std::vector<int32_t> ids(static_cast<size_t>(std::max(s.elemcount, 0)) + 1, 0);
  for (int32_t i = 1; i <= s.elemcount; ++i) ids[i] = s.row(i)[0];
  idtoindex(list, n, ids.data(), s.elemcount);
  return n;
}

namespace {

// Corner pairs (0-based) of the linear quadrilateral and hexahedron, in the edge service's
// order: the first edge below the tiny bound ends an element's measuring, so the order counts.
constexpr int8_t kQuadEdgeCorners[] = {0, 1, 1, 2, 2, 3, 3, 0};
constexpr int8_t kHexaEdgeCorners[] = {0, 1, 1, 2, 2, 3, 3, 0, 0, 4, 1, 5,
                                       2, 6, 3, 7, 4, 5, 5, 6, 6, 7, 7, 4};
constexpr int32_t kMaxEdges = 44;

// The shortest diagonal of a quadrilateral-family or hexahedron-family row (its first four
// corners), 1e30 when neither diagonal has valid ends.
float shortestdiagonal(const int32_t* row, const float* coords, int32_t nodecount) {
  auto valid = [nodecount](int32_t n) { return n >= 1 && n <= nodecount; };
  const int32_t c[4] = {std::abs(row[4]), std::abs(row[5]), std::abs(row[6]), std::abs(row[7])};
  float d = 1e30f;
  if (valid(c[0]) && valid(c[2])) d = std::min(d, cityblock(coords, c[0], c[2]));
  if (valid(c[1]) && valid(c[3])) d = std::min(d, cityblock(coords, c[1], c[3]));
  return d;
}

// The lengths of one row's measurable edges (both ends valid), in the edge service's order,
// the row's contribution to the bounding box when box is given, and its shortest diagonal.
class RowEdgeLengths {
 public:
  RowEdgeLengths(int32_t rowwidth, const float* coords, int32_t nodecount, bool generic)
      : rowwidth_(rowwidth), coords_(coords), nodecount_(nodecount), generic_(generic),
        copied_(std::min<int32_t>(rowwidth, kMaxEdges)) {}

  // The shortest diagonal of the last row when it is of the quadrilateral or hexahedron
  // family, 1e30 otherwise (no minimum ever lies above that).
  float diagonal = 1e30f;

  int32_t operator()(const int32_t* row, float* lens, float* box) {
    if (!generic_) {
      // Linear quadrilaterals and hexahedra make up the big meshes: their corners are read
      // once each and their edges are fixed corner pairs.
      if (row[1] == 40 && rowwidth_ >= 8) return linear<4>(row, kQuadEdgeCorners, lens, box);
      if (row[1] == 80 && rowwidth_ >= 12) return linear<8>(row, kHexaEdgeCorners, lens, box);
    }
    if (box) boxofrow(row, box);
    const int32_t family = row[1] / 10;
    diagonal = (family == 4 || family == 8) && rowwidth_ >= 8
                   ? shortestdiagonal(row, coords_, nodecount_)
                   : 1e30f;
    // The edge service reads up to word 43 of a row: a narrow row is handed over as a
    // zero-padded copy so that it is never read past its end. Every row writes the same
    // leading words, so the padding is cleared once.
    const int32_t* ends = row;
    if (rowwidth_ < kMaxEdges) {
      std::copy_n(row, copied_, padded_);
      ends = padded_;
    }
    const int32_t n = elementedgeends(ends, pairs_, kMaxEdges);
    int32_t m = 0;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t a = pairs_[2 * k], b = pairs_[2 * k + 1];
      if (a == 0 || b == 0 || !valid(a) || !valid(b)) continue;
      lens[m++] = cityblock(coords_, a, b);
    }
    return m;
  }

 private:
  bool valid(int32_t n) const { return n >= 1 && n <= nodecount_; }

  static void widen(float* box, const float* p) {
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::min(box[2 * a], p[a]);
      box[2 * a + 1] = std::max(box[2 * a + 1], p[a]);
    }
  }

  // The box takes the node entries up to the type's corner count that are positive and valid.
  void boxofrow(const int32_t* row, float* box) const {
    const int32_t m = std::min({row[1] / 10, 8, rowwidth_ - 4});
    for (int32_t q = 0; q < m; ++q) {
      const int32_t n = row[4 + q];
      if (n > 0 && valid(n)) widen(box, coords_ + 3 * static_cast<size_t>(n));
    }
  }

  template <int32_t Corners, size_t Ends>
  int32_t linear(const int32_t* row, const int8_t (&corners)[Ends], float* lens, float* box) {
    float c[Corners][3];
    bool ok[Corners];
    bool allok = true;
    // The box is widened in a local copy, which the compiler keeps in registers.
    float b[6];
    if (box) std::copy_n(box, 6, b);
    for (int32_t q = 0; q < Corners; ++q) {
      const int32_t n = std::abs(row[4 + q]);
      ok[q] = valid(n);
      allok = allok && ok[q];
      if (!ok[q]) continue;
      const float* p = coords_ + 3 * static_cast<size_t>(n);
      c[q][0] = p[0];
      c[q][1] = p[1];
      c[q][2] = p[2];
      if (box && row[4 + q] > 0) widen(b, c[q]);
    }
    if (box) std::copy_n(b, 6, box);
    auto length = [&c](int32_t a, int32_t b) {
      return std::fabs(c[a][0] - c[b][0]) + std::fabs(c[a][1] - c[b][1]) +
             std::fabs(c[a][2] - c[b][2]);
    };
    diagonal = 1e30f;
    if (ok[0] && ok[2]) diagonal = std::min(diagonal, length(0, 2));
    if (ok[1] && ok[3]) diagonal = std::min(diagonal, length(1, 3));
    // A mesh's rows have all their corners: then every edge counts, without a test each.
    if (allok) {
      for (size_t k = 0; k < Ends; k += 2) lens[k / 2] = length(corners[k], corners[k + 1]);
      return static_cast<int32_t>(Ends / 2);
    }
    int32_t m = 0;
    for (size_t k = 0; k < Ends; k += 2)
      if (ok[corners[k]] && ok[corners[k + 1]]) lens[m++] = length(corners[k], corners[k + 1]);
    return m;
  }

  int32_t rowwidth_;
  const float* coords_;
  int32_t nodecount_;
  bool generic_;
  int32_t copied_;
  int32_t padded_[kMaxEdges] = {};
  int32_t pairs_[2 * kMaxEdges];
};

// Four floats or ints side by side (the compiler's vector extension): four edges of a
// row are measured at once, each lane exactly as one edge alone.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t IntLanes __attribute__((vector_size(16)));

// Lane-wise std::min(a, b) and std::max(a, b): b wins only when it compares below (above)
// a, so a lane that is not a number in b never enters.
Lanes lanemin(Lanes a, Lanes b) { return b < a ? b : a; }
Lanes lanemax(Lanes a, Lanes b) { return a < b ? b : a; }
Lanes laneabs(Lanes v) { return reinterpret_cast<Lanes>(reinterpret_cast<IntLanes>(v) & 0x7fffffff); }
// Corners 0-3 moved on by one (the ring's next corner) and by two (the opposite one).
Lanes nextcorner(Lanes v) { return __builtin_shufflevector(v, v, 1, 2, 3, 0); }
Lanes oppositecorner(Lanes v) { return __builtin_shufflevector(v, v, 2, 3, 0, 1); }

// Measuring (mode 0) of linear quadrilateral and hexahedron rows whose corners are all
// valid and positive, the rows big meshes are made of: the box, the shortest and longest
// edge and the shortest diagonal are kept per lane in registers, with no list of lengths
// in between. Every lane starts finite and takes a value as std::min / std::max of the
// running value do, so that a length (or coordinate) that is not a number is passed over
// as there; the lanes together then give the extremes of all values, which do not depend
// on the order. Each length is computed as RowEdgeLengths computes it.
struct LinearMeasure {
  Lanes lo[3], hi[3];  // the box per axis and lane
  Lanes shortest = {1e30f, 1e30f, 1e30f, 1e30f}, longest = {0, 0, 0, 0};
  float shortestdiagonal = 1e30f;
  LinearMeasure() {
    for (int a = 0; a < 3; ++a) {
      lo[a] = Lanes{1e30f, 1e30f, 1e30f, 1e30f};
      hi[a] = Lanes{-1e30f, -1e30f, -1e30f, -1e30f};
    }
  }

  // Lengths of four edges from the coordinates of their ends, by axis.
  static Lanes lengths(const Lanes (&a)[3], const Lanes (&b)[3]) {
    return laneabs(a[0] - b[0]) + laneabs(a[1] - b[1]) + laneabs(a[2] - b[2]);
  }
  void edges(Lanes len) {
    shortest = lanemin(shortest, len);
    longest = lanemax(longest, len);
  }
  // Corners 4q .. 4q + 3 of the row, by axis; false when one is not valid or not positive.
  static bool corners(const int32_t* row, int32_t q, const float* coords, int32_t nodecount,
                      Lanes (&c)[3]) {
    int32_t n[4];
    for (int k = 0; k < 4; ++k) {
      n[k] = row[4 + 4 * q + k];
      if (n[k] < 1 || n[k] > nodecount) return false;
    }
    const float* p[4];
    for (int k = 0; k < 4; ++k) p[k] = coords + 3 * static_cast<size_t>(n[k]);
    for (int a = 0; a < 3; ++a) c[a] = Lanes{p[0][a], p[1][a], p[2][a], p[3][a]};
    return true;
  }
  void widen(const Lanes (&c)[3]) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = lanemin(lo[a], c[a]);
      hi[a] = lanemax(hi[a], c[a]);
    }
  }
  void diagonals(const Lanes (&c)[3]) {
    Lanes opposite[3];
    for (int a = 0; a < 3; ++a) opposite[a] = oppositecorner(c[a]);
    const Lanes d = lengths(c, opposite);
    shortestdiagonal = std::min(shortestdiagonal, std::min(std::min(1e30f, d[0]), d[1]));
  }

  // False, with nothing changed, for a row it does not take.
  bool quad(const int32_t* row, const float* coords, int32_t nodecount, bool selected) {
    Lanes c[3];
    if (!corners(row, 0, coords, nodecount, c)) return false;
    widen(c);
    if (!selected) return true;
    Lanes next[3];
    for (int a = 0; a < 3; ++a) next[a] = nextcorner(c[a]);
    edges(lengths(c, next));
    diagonals(c);
    return true;
  }
  bool hexa(const int32_t* row, const float* coords, int32_t nodecount, bool selected) {
    Lanes b[3], t[3];  // bottom and top corners
    if (!corners(row, 0, coords, nodecount, b) || !corners(row, 1, coords, nodecount, t))
      return false;
    widen(b);
    widen(t);
    if (!selected) return true;
    Lanes bn[3], tn[3];
    for (int a = 0; a < 3; ++a) {
      bn[a] = nextcorner(b[a]);
      tn[a] = nextcorner(t[a]);
    }
    edges(lengths(b, bn));
    edges(lengths(b, t));
    edges(lengths(t, tn));
    diagonals(b);
    return true;
  }

  // The box as {xmin, xmax, ymin, ymax, zmin, zmax} over every lane, joined with box.
  void joinbox(float* box) const {
    for (int a = 0; a < 3; ++a)
      for (int k = 0; k < 4; ++k) {
        box[2 * a] = std::min(box[2 * a], lo[a][k]);
        box[2 * a + 1] = std::max(box[2 * a + 1], hi[a][k]);
      }
  }
  float shortestedge(float other) const {
    for (int k = 0; k < 4; ++k) other = std::min(other, shortest[k]);
    return other;
  }
  float longestedge(float other) const {
    for (int k = 0; k < 4; ++k) other = std::max(other, longest[k]);
    return other;
  }
};

}  // namespace

int32_t scanedgelengths(EdgeLengthScan& scan) {
  const int32_t rowwidth = scan.rowwidth, count = scan.count, nodecount = scan.nodecount;
  const int32_t mode = scan.mode;
  const bool useselection = scan.useselection && scan.selflags;
  const float* coords = scan.coords;
  int32_t* flags = scan.flags;
  float &minlen = scan.minlen, &maxlen = scan.maxlen;
  RowEdgeLengths edges(rowwidth, coords, nodecount, scan.generic != 0);
  float lens[kMaxEdges];
  auto selected = [&](int32_t i) { return !useselection || scan.selflags[i] > 0; };
  auto rowat = [&scan, rowwidth](int32_t i) {
    return scan.rows ? scan.rows[i] : scan.block + static_cast<size_t>(i) * rowwidth;
  };
  if (flags)
    for (int32_t i = 1; i <= count; ++i) flags[i] = 0;

  // Measuring takes the bounding box and every length in one pass: elements are flagged
  // only for an edge below E / 100000, which the box gives at its end, and when no edge is
  // that short the minimum and maximum are those of all edges and diagonals, as a second
  // pass would find them (min and max do not depend on the order).
  float shortestedge = 1e30f, e = 0;
  if (mode == 0) {
    // The linear quadrilaterals and hexahedra go through the lanes; other rows (and every
    // row of the reference scan) through RowEdgeLengths, into running values of their own.
    float box[6] = {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
    float shortest = 1e30f, longest = 0;
    LinearMeasure lanes;
    const bool quads = !scan.generic && rowwidth >= 8, hexas = !scan.generic && rowwidth >= 12;
    for (int32_t i = 1; i <= count; ++i) {
      const int32_t* row = rowat(i);
      if (quads && row[1] == 40 && lanes.quad(row, coords, nodecount, selected(i))) continue;
      if (hexas && row[1] == 80 && lanes.hexa(row, coords, nodecount, selected(i))) continue;
      const int32_t n = edges(row, lens, box);  // the box takes every row
      if (!selected(i)) continue;
      for (int32_t k = 0; k < n; ++k) {
        shortestedge = std::min(shortestedge, lens[k]);
        longest = std::max(longest, lens[k]);
      }
      shortest = std::min(shortest, edges.diagonal);
    }
    lanes.joinbox(box);
    shortestedge = lanes.shortestedge(shortestedge);
    longest = lanes.longestedge(longest);
    shortest = std::min(shortest, lanes.shortestdiagonal);
    if (box[0] <= box[1]) e = std::max({box[1] - box[0], box[3] - box[2], box[5] - box[4]});
    scan.extent = e;
    minlen = std::min(shortestedge, shortest);
    maxlen = longest;
  }
  const float tiny = e / 100000;
  if (mode == 0 && !(shortestedge < tiny)) return 0;

  // Flagging: an element's edges in the edge service's order up to the first that flags it.
  if (mode == 0) {
    minlen = 1e30f;
    maxlen = 0;
  }
  int32_t flagged = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (!selected(i)) continue;
    const int32_t* row = rowat(i);
    const int32_t n = edges(row, lens, nullptr);
    bool flag = false;
    for (int32_t k = 0; k < n && !flag; ++k) {
      const float len = lens[k];
      if (mode == 0) {
        if (len < tiny) {
          flag = true;
        } else {
          minlen = std::min(minlen, len);
          maxlen = std::max(maxlen, len);
        }
      } else if (mode == 1) {
        flag = len < minlen;
      } else if (mode == 2) {
        flag = len > maxlen;
      }
    }
    if (mode == 0 && !flag) minlen = std::min(minlen, edges.diagonal);
    if (flag) {
      ++flagged;
      if (flags) flags[i] = 1;
    }
  }
  return flagged;
}

int32_t collapsequad(int32_t* row, const float* coords, float tolerance) {
  const int32_t c[4] = {std::abs(row[4]), std::abs(row[5]), std::abs(row[6]), std::abs(row[7])};
  bool shortedge[4];
  int32_t nshort = 0;
  for (int k = 0; k < 4; ++k) {
    shortedge[k] = cityblock(coords, c[k], c[(k + 1) % 4]) < tolerance;
    nshort += shortedge[k] ? 1 : 0;
  }
  if (nshort == 0) return 0;
  if (nshort == 1) {
    int k = 0;
    while (!shortedge[k]) ++k;
    // The corners other than the short edge's first corner, starting after it.
    for (int q = 0; q < 3; ++q) row[4 + q] = c[(k + 1 + q) % 4];
    row[7] = 0;
    row[1] = 30;
    return 0;
  }
  if (nshort == 2 && shortedge[0] && shortedge[1]) {
    row[4] = c[1];
    row[5] = c[3];
  } else if (nshort == 2 && shortedge[2] && shortedge[3]) {
    row[4] = c[3];
    row[5] = c[1];
  } else {
    return 1;
  }
  row[6] = 0;
  row[7] = 0;
  row[1] = 20;
  return 0;
}

int32_t collapsetriangle(int32_t* row, const float* coords, float tolerance) {
  const int32_t c[3] = {std::abs(row[4]), std::abs(row[5]), std::abs(row[6])};
  bool shortedge[3];
  int32_t nshort = 0;
  for (int k = 0; k < 3; ++k) {
    shortedge[k] = cityblock(coords, c[k], c[(k + 1) % 3]) < tolerance;
    nshort += shortedge[k] ? 1 : 0;
  }
  if (nshort == 0) return 0;
  if (nshort > 1) return 1;
  if (shortedge[0]) {
    row[4] = c[1];
    row[5] = c[2];
  } else {
    row[4] = c[0];
    row[5] = c[1];
  }
  row[6] = 0;
  row[1] = 20;
  return 0;
}
