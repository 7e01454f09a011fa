// Operation 20 of the surface checks: nodes lying on an edge of other faces without being
// its corners (T-junctions), and the correction that splits the faces owning such an edge
// so that the nodes become corners, with its undo.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/services.h"
#include "cpprout/intersection/boxgrid.h"
#include "cpprout/intersection/state.h"
#include "cpprout/intersection/surfacecheck.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/services.h"

namespace {

constexpr int32_t kManyNodes = 50;  // a triangle takes at most this many nodes on one edge

// Walks the groups of an end-node list: f(ends a and b, found nodes).
template <class F>
void eachgroup(const SurfaceCheckResults& r, F f) {
  const std::vector<int32_t>& l = r.endnodes;
  int32_t k = 0;
  for (int32_t g = 1; g <= r.endgroupcount; ++g) {
    if (k + 2 >= r.endlength || l[k] != -g) return;  // a missing marker ends the walk
    const int32_t a = l[k + 1], b = l[k + 2];
    std::vector<int32_t> nodes;
    for (k += 3; k < r.endlength && l[k] > 0; ++k) nodes.push_back(l[k]);
    f(a, b, nodes);
  }
}

// Room for the new elements of a split in the FE structure.
void makeroom(int32_t margin, int32_t more) {
  StructureContainer& s = festruct;
  if (s.elemcapacity <= s.elemcount + margin) reservestruct(2, more, 0, 0);
}

// Appends a triangle (a, b, c) made from a copy of element i's row; its ID is its index.
void appendtriangle(int32_t i, int32_t a, int32_t b, int32_t c) {
  StructureContainer& s = festruct;
  const int32_t j = ++s.elemcount;
  std::copy(s.row(i), s.row(i) + s.rowwidth, s.editrow(j));
  int32_t* row = s.editrow(j);
  row[0] = j;
  row[1] = 30;
  row[4] = a;
  row[5] = b;
  row[6] = c;
  row[7] = 0;
  auto copyword = [&](std::vector<int32_t>& v) {
    if (static_cast<int32_t>(v.size()) > j) v[j] = v[i];
  };
  copyword(s.elemselect);
  copyword(s.elemcolor);
  copyword(s.elemlayer);
}

// The element's corners from its side a-b on (either way round): r[0], r[1] that side in
// the element's own order, then the following corners. False when a-b is no side.
bool sidecorners(int32_t i, int32_t a, int32_t b, int32_t* r, int32_t& n) {
  const int32_t* row = festruct.row(i);
  n = row[1] == 40 ? 4 : 3;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = row[4 + k], q = row[4 + (k + 1) % n];
    if ((p == a && q == b) || (p == b && q == a)) {
      for (int32_t j = 0; j < n; ++j) r[j] = row[4 + (k + j) % n];
      return true;
    }
  }
  return false;
}

float distance2(int32_t p, int32_t q) {
  const float *a = festruct.coord(p), *b = festruct.coord(q);
  float s = 0;
  for (int k = 0; k < 3; ++k) s += (b[k] - a[k]) * (b[k] - a[k]);
  return s;
}

// The two nodes ordered by their distance from r0, the nearer first.
void order2(int32_t r0, int32_t& n1, int32_t& n2) {
  if (n2 != 0 && distance2(r0, n2) < distance2(r0, n1)) std::swap(n1, n2);
}

}  // namespace

void findendnodes(float dist, SurfaceCheckResults& r) {
  const DurchdrData& d = durchdrdata;
  // Node boxes for the candidate search: working node v is item v - 1.
  std::vector<float> nodeboxes(6 * static_cast<size_t>(d.nodecount));
  for (int32_t v = 1; v <= d.nodecount; ++v)
    for (int k = 0; k < 6; ++k) nodeboxes[6 * static_cast<size_t>(v - 1) + k] = d.coords[3 * static_cast<size_t>(v) + k / 2];
  BoxGrid grid;
  grid.build(nodeboxes, d.nodecount);
  // Owner of each node found so far: its group and its squared distance from that edge.
  std::vector<int32_t> owner(static_cast<size_t>(d.nodecount) + 1, 0);
  std::vector<float> ownerdist(static_cast<size_t>(d.nodecount) + 1, 0.0f);
  std::vector<int32_t> groupstart(1, 0);
  std::vector<int32_t>& list = r.endnodes;
  list.clear();
  int32_t groups = 0;
  bool removed = false;
  std::vector<int32_t> candidates;
  for (int32_t e = 1; e <= d.edgecount; ++e) {
    const int32_t a = d.edges[3 * static_cast<size_t>(e)], b = d.edges[3 * static_cast<size_t>(e) + 1];
    float origin[3], frame[9], length = 0;
    if (edgeframe(d.coords.data(), a, b, origin, frame, length) != 0) continue;
    float box[6];
    for (int ax = 0; ax < 3; ++ax) {
      box[2 * ax] = std::min(d.coords[3 * static_cast<size_t>(a) + ax], d.coords[3 * static_cast<size_t>(b) + ax]) - dist;
      box[2 * ax + 1] = std::max(d.coords[3 * static_cast<size_t>(a) + ax], d.coords[3 * static_cast<size_t>(b) + ax]) + dist;
    }
    grid.query(box, candidates);
    bool first = true;
    for (int32_t item : candidates) {
      const int32_t n = item + 1;
      if (n == a || n == b) continue;
      const float* p = d.coords.data() + 3 * static_cast<size_t>(n);
      bool inbox = true;
      for (int ax = 0; ax < 3; ++ax) inbox = inbox && p[ax] >= box[2 * ax] && p[ax] <= box[2 * ax + 1];
      if (!inbox) continue;
      float local[3];
      tolocal(p, origin, frame, local);
      if (!(std::fabs(local[1]) <= dist && std::fabs(local[2]) <= dist && local[0] >= 0 && local[0] <= length)) continue;
      const float d2 = local[1] * local[1] + local[2] * local[2];
      if (owner[n] != 0) {
        // A node belongs to the nearest edge; an equally near later edge leaves it where it is.
        if (ownerdist[n] <= d2) continue;
        const int32_t g = owner[n];
        for (size_t k = static_cast<size_t>(groupstart[g]) + 3; k < list.size() && list[k] >= 0; ++k)
          if (list[k] == d.nodemap[n]) list[k] = 0;
        removed = true;
      }
      if (first) {
        ++groups;
        groupstart.push_back(static_cast<int32_t>(list.size()));
        list.insert(list.end(), {-groups, d.nodemap[a], d.nodemap[b]});
        first = false;
      }
      owner[n] = groups;
      ownerdist[n] = d2;
      list.push_back(d.nodemap[n]);
    }
  }
  if (removed) {
    // Drop the taken nodes and the groups left without nodes; number the groups again.
    std::vector<int32_t> kept;
    int32_t g = 0;
    for (size_t k = 0; k < list.size();) {
      size_t end = k + 3;
      std::vector<int32_t> nodes;
      for (; end < list.size() && list[end] >= 0; ++end)
        if (list[end] > 0) nodes.push_back(list[end]);
      if (!nodes.empty()) {
        kept.insert(kept.end(), {-(++g), list[k + 1], list[k + 2]});
        kept.insert(kept.end(), nodes.begin(), nodes.end());
      }
      k = end;
    }
    list.swap(kept);
    groups = g;
  }
  r.endgroupcount = groups;
  r.endlength = static_cast<int32_t>(list.size());
  msgidf(63778, groups);
  plotendnodes(r);
}

void plotendnodes(const SurfaceCheckResults& r) {
  const StructureContainer& s = festruct;
  std::vector<int32_t> ends(static_cast<size_t>(s.nodecount) + 1, 0), found(ends);
  auto mark = [&](std::vector<int32_t>& flags, int32_t v) {
    if (v >= 1 && v <= s.nodecount) flags[v] = 1;
  };
  eachgroup(r, [&](int32_t a, int32_t b, const std::vector<int32_t>& nodes) {
    mark(ends, a);
    mark(ends, b);
    for (int32_t v : nodes) mark(found, v);
  });
  plotpoints("durchdr3", 1, s.coords.data(), ends.data(), s.nodecount, 2, 0.0f);
  plotpoints("durchdr3", 0, s.coords.data(), found.data(), s.nodecount, 3, 0.0f);
  plotpoints("durchdr3", -1, nullptr, nullptr, 0, 3, 0.0f);
}

void showendnodes(const SurfaceCheckResults& r) {
  std::vector<int32_t> pairs, flags;
  eachgroup(r, [&](int32_t a, int32_t b, const std::vector<int32_t>&) {
    pairs.push_back(std::min(a, b));
    pairs.push_back(std::max(a, b));
  });
  elementswithedges(0, pairs, flags);
  StructureContainer& s = festruct;
  if (static_cast<int32_t>(s.elemselect.size()) < s.elemcount + 1) s.elemselect.resize(static_cast<size_t>(s.elemcount) + 1, 0);
  for (int32_t i = 1; i < static_cast<int32_t>(flags.size()); ++i)
    if (flags[i] > 0) s.elemselect[i] = 1;
  saveselectionset(s, 0, 3);
  markselectionchanged();
  applyplotstruct();
  plotendnodes(r);
}

void correctendnodes(SurfaceCheckResults& r) {
  StructureContainer& s = festruct;
  // Work records: element, edge ends, the group's nodes.
  struct Work {
    int32_t element;
    int32_t a, b;
    std::vector<int32_t> nodes;
  };
  std::vector<Work> work;
  eachgroup(r, [&](int32_t a, int32_t b, const std::vector<int32_t>& nodes) { work.push_back({0, a, b, nodes}); });
  // The elements owning each edge, lowest index first; each further one gets a copy.
  std::unordered_map<uint64_t, std::vector<int32_t>> owners;
  auto key = [](int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  };
  for (const Work& w : work) owners.emplace(key(w.a, w.b), std::vector<int32_t>());
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    const int32_t* row = s.row(i);
    if (row[1] != 30 && row[1] != 40) continue;
    const int32_t m = row[1] == 40 ? 4 : 3;
    for (int32_t k = 0; k < m; ++k) {
      auto it = owners.find(key(row[4 + k], row[4 + (k + 1) % m]));
      if (it != owners.end() && (it->second.empty() || it->second.back() != i)) it->second.push_back(i);
    }
  }
  std::vector<Work> records;
  for (const Work& w : work)
    for (int32_t i : owners[key(w.a, w.b)]) records.push_back({i, w.a, w.b, w.nodes});
  int32_t smallest = 0, largest = 0;
  getelemidrange(s, smallest, largest);
  const int32_t before = s.elemcount;
  std::vector<int32_t> changed;
  for (const Work& w : records) {
    const int32_t* row = s.row(w.element);
    r.undo.insert(r.undo.end(), row, row + 8);
    r.undo.push_back(w.element);
    ++r.undocount;
    const int32_t n1 = w.nodes.empty() ? 0 : w.nodes[0], n2 = w.nodes.size() > 1 ? w.nodes[1] : 0;
    if (row[1] == 30) {
      if (w.nodes.size() <= 2)
        splittriangle(w.element, w.a, w.b, n1, n2);
      else
        splittrianglemany(w.element, w.a, w.b, w.nodes);
    } else if (w.nodes.size() <= 2) {
      splitquad(w.element, w.a, w.b, n1, n2);
    } else {
      splitquadmany(w.element, w.a, w.b, w.nodes);
    }
    changed.push_back(w.element);
  }
  for (int32_t i = before + 1; i <= s.elemcount; ++i) {
    changed.push_back(i);
    s.editrow(i)[0] = ++largest;
  }
  plotelementoutlines(changed, 3, "durchdr");
}

bool undoendnodes(SurfaceCheckResults& r) {
  if (r.undocount <= 0) return false;
  StructureContainer& s = festruct;
  const int32_t saved = std::min(r.savedelemcount, s.elemcount);
  for (int32_t i = saved + 1; i <= s.elemcount; ++i) {
    std::fill(s.editrow(i), s.editrow(i) + s.rowwidth, 0);
    if (static_cast<int32_t>(s.elemselect.size()) > i) s.elemselect[i] = 0;
  }
  s.elemcount = saved;
  // The first record of an element holds its row from before the correction.
  std::vector<char> done(static_cast<size_t>(saved) + 1, 0);
  for (int32_t k = 0; k < r.undocount; ++k) {
    const int32_t* u = r.undo.data() + 9 * static_cast<size_t>(k);
    const int32_t i = u[8];
    if (i < 1 || i > saved || done[i]) continue;
    done[i] = 1;
    std::copy(u, u + std::min(8, s.rowwidth), s.editrow(i));
  }
  return true;
}

namespace {
// One or two nodes on side r0 r1: the element keeps r0, the nearer node, r2 (and r3 of a
// quadrilateral); triangles toward r1 fill the rest.
void splitside(int32_t element, int32_t a, int32_t b, int32_t n1, int32_t n2, bool quad) {
  makeroom(10, 200);
  int32_t r[4], n;
  if (!sidecorners(element, a, b, r, n)) return;
  order2(r[0], n1, n2);
  int32_t* row = festruct.editrow(element);
  row[4] = r[0];
  row[5] = n1;
  row[6] = r[2];
  row[7] = quad ? r[3] : 0;
  if (n2 == 0) {
    appendtriangle(element, n1, r[1], r[2]);
  } else {
    appendtriangle(element, n1, n2, r[2]);
    appendtriangle(element, n2, r[1], r[2]);
  }
}
}  // namespace

void splittriangle(int32_t element, int32_t a, int32_t b, int32_t n1, int32_t n2) {
  splitside(element, a, b, n1, n2, false);
}

void splitquad(int32_t element, int32_t a, int32_t b, int32_t n1, int32_t n2) {
  splitside(element, a, b, n1, n2, true);
}

void splittrianglemany(int32_t element, int32_t a, int32_t b, const std::vector<int32_t>& nodes) {
  makeroom(50, 300);
  const int32_t m = static_cast<int32_t>(nodes.size());
  if (m < 3 || m > kManyNodes) return;
  int32_t r[4], n;
  if (!sidecorners(element, a, b, r, n)) return;
  std::vector<int32_t> sorted(nodes);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](int32_t p, int32_t q) { return distance2(r[0], p) < distance2(r[0], q); });
  int32_t* row = festruct.editrow(element);
  row[4] = r[0];
  row[5] = sorted[0];
  row[6] = r[2];
  row[7] = 0;
  for (int32_t k = 0; k + 1 < m; ++k) appendtriangle(element, sorted[k], sorted[k + 1], r[2]);
  appendtriangle(element, sorted[m - 1], r[1], r[2]);
}

void splitquadmany(int32_t element, int32_t a, int32_t b, const std::vector<int32_t>& nodes) {
  makeroom(50, 300);
  int32_t r[4], n;
  if (!sidecorners(element, a, b, r, n)) return;
  // Cut on the diagonal r0-r2: the element keeps the triangle on the side a-b.
  int32_t* row = festruct.editrow(element);
  row[1] = 30;
  row[4] = r[0];
  row[5] = r[1];
  row[6] = r[2];
  row[7] = 0;
  appendtriangle(element, r[0], r[2], r[3]);
  splittrianglemany(element, a, b, nodes);
}
