/*
 * Sweeps selected lines and surface elements through layers into new elements, copies selected
 * elements or nodes, or moves nodes in place. Both entry functions read the settings, filter the
 * selection and get a direction per node, then build nodes and rows in a Pending buffer that is
 * appended in one step, after the last refusal. Each source node owns a run of consecutive pending
 * nodes and base holds the first, so a row finds its nodes by adding the layer or copy number.
 * Only the move in place bypasses the buffer.
 */
#include "cpprout/editing/extrude.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/nodeids.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/model/appendstruct.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/macrocheck.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/services.h"
#include "cpprout/selection/services.h"

// A line has 2 entries even in a wide row: width 8 gives min(2, 4) = 2, width 5 gives 1, width 4
// or less gives 0.
int32_t carriednodeentries(int32_t code, int32_t rowwidth) {
  if (code == 20) return std::min(2, std::max(rowwidth - 4, 0));
  return rownodeentries(code, rowwidth);
}

int32_t extrusiondirections(const ExtrusionDirections& a) {
  std::fill(a.marks, a.marks + a.nodecount + 1, 0);
  std::fill(a.directions, a.directions + 3 * (static_cast<size_t>(a.nodecount) + 1), 0.0f);
  for (int32_t e = 1; e <= a.elemcount; ++e) {
    if (a.elemflags[e] <= 0) continue;
    const int32_t* r = a.rows + static_cast<size_t>(e) * a.rowwidth;
    const int32_t k = carriednodeentries(r[1], a.rowwidth);
    for (int32_t w = 4; w < 4 + k; ++w) {
      // Entries can carry a sign, so the node index is the absolute value; 0 and values beyond
      // nodecount are skipped to keep the write inside marks.
      const int32_t v = std::abs(r[w]);
      if (v >= 1 && v <= a.nodecount) a.marks[v] = 1;
    }
  }
  if (a.direction == 1) {
    // The normals routine gets a separate array for its marks, because a.marks is passed in as its
    // node filter and has to keep naming the nodes of the flagged elements.
    std::vector<int32_t> normalmarks(static_cast<size_t>(a.nodecount) + 1, 0);
    SurfaceNodeNormals n;
    n.coords = a.coords;
    n.nodecount = a.nodecount;
    n.rows = a.rows;
    n.rowwidth = a.rowwidth;
    n.elemcount = a.elemcount;
    n.elemflags = a.elemflags;
    n.useelemflags = 1;
    n.nodeflags = a.marks;
    n.usenodeflags = 1;
    n.normals = a.directions;
    n.marks = normalmarks.data();
    surfacenodenormals(n);
  } else {
    for (int32_t v = 1; v <= a.nodecount; ++v)
      std::copy(a.vector, a.vector + 3, a.directions + 3 * static_cast<size_t>(v));
  }
  return 1;
}

namespace {

constexpr int32_t kMarkedTypes[5] = {20, 30, 32, 40, 42};

bool extendable(int32_t code) { return std::find(std::begin(kMarkedTypes), std::end(kMarkedTypes), code) != std::end(kMarkedTypes); }
bool surfacetype(int32_t code) { return code == 30 || code == 32 || code == 40 || code == 42; }

ExtrudeResult refused(int32_t id, int32_t arg = 0) {
  ExtrudeResult r;
  r.status = 1;
  r.refusal = id;
  r.refusalarg = arg;
  return r;
}

// The rows and nodes a run builds before they go into the structure: rows 1-based of a
// fixed width, nodes 1-based.
struct Pending {
  int32_t width = 8;
  int32_t count = 0;
  std::vector<int32_t> words;
  std::vector<int32_t> layers{0}, colours{0};
  std::vector<float> coords{0, 0, 0};
  int32_t nodecount = 0;

  explicit Pending(int32_t w) : width(w), words(static_cast<size_t>(w), 0) {}
  int32_t* row(int32_t i) { return words.data() + static_cast<size_t>(i) * width; }
  // Growing words can move the block, so a row pointer is valid only until the next add. New words
  // are 0, so a slot that is not filled names no node.
  int32_t* add(const StructureContainer& s, int32_t source) {
    ++count;
    words.resize(static_cast<size_t>(count + 1) * width, 0);
    layers.push_back(s.elemlayer.empty() ? 0 : s.elemlayer[source]);
    colours.push_back(s.elemcolor.empty() ? 0 : s.elemcolor[source]);
    return row(count);
  }
  int32_t addnode(const float* p) {
    coords.insert(coords.end(), p, p + 3);
    return ++nodecount;
  }
  float* node(int32_t i) { return coords.data() + 3 * static_cast<size_t>(i); }
};

// Modes other than 2 and 3 keep the source's group. With source group 3 and value 10, mode 2 gives
// 13 and mode 3 gives 10.
int32_t groupof(const ExtrudeSettings& st, int32_t sourcegroup) {
  if (st.groupmode == 2) return sourcegroup + st.groupvalue;
  if (st.groupmode == 3) return st.groupvalue;
  return sourcegroup;
}

// The offsets 0..count-1 of the distance list (see the header); values read into t.
std::vector<float> offsets(float first, const float* t, int32_t n) {
  // With first 1 and distances 2 and -3 the offsets are 1, 3 and 6: the sign of a distance is
  // dropped, so the offsets do not decrease.
  std::vector<float> o(static_cast<size_t>(n) + 1, first);
  for (int32_t k = 1; k <= n; ++k) o[k] = o[k - 1] + std::fabs(t[k - 1]);
  return o;
}

// The vector of direction 2, normalised; false when it is missing or shorter than 1e-8.
bool directionvector(const std::string& text, float* v) {
  v[0] = v[1] = v[2] = 0.0f;
  // Three numbers: a vector of fewer is wrong, not one along the axes it names.
  if (parsefloats(text.c_str(), v, 3) < 3) return false;
  const double length = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  if (length < 1e-8) return false;
  for (int k = 0; k < 3; ++k) v[k] = static_cast<float>(v[k] / length);
  return true;
}

// Appends the pending rows and nodes to the structure (IDs renumbered where they clash);
// nodemap receives the structure's index of every pending node.
void appendpending(int32_t type, Pending& p, int32_t merge, std::vector<int32_t>* nodemap) {
  std::vector<int32_t*> rows(static_cast<size_t>(p.count) + 1, nullptr);
  // The row pointers are taken only now, when no further add can move the words.
  for (int32_t i = 1; i <= p.count; ++i) rows[i] = p.row(i);
  if (nodemap) nodemap->assign(static_cast<size_t>(p.nodecount) + 1, 0);
  AppendStructure a;
  a.type = type;
  a.rows = rows.data();
  a.inwidth = p.width;
  a.count = p.count;
  a.coords = p.coords.data();
  a.nodecount = p.nodecount;
  a.layers = p.layers.data();
  a.colours = p.colours.data();
  a.merge = merge;
  a.renumber = 1;
  a.nodemap = nodemap ? nodemap->data() : nullptr;
  // The append gives every node the ID of its position: the loads go with their nodes.
  StructureContainer& s = structbytype(type);
  const std::vector<int32_t> oldids = copynodeids(s);
  const int32_t oldcount = s.nodecount;
  appendstructure(a);
  std::vector<int32_t> from(static_cast<size_t>(s.nodecount) + 1, 0);
  // Existing nodes are mapped to themselves, which relies on the append leaving them at positions
  // 1 to oldcount; the appended ones keep 0, as they have no predecessor.
  for (int32_t k = 1; k <= oldcount; ++k) from[k] = k;
  resetnodeids(s, oldids, oldcount, from.data());
}

// Deselects the selected elements of types outside the allowed ones; 1 when any was.
int32_t deselectothers(StructureContainer& s, int32_t* flags, bool (*allowed)(int32_t)) {
  // The flags are changed in place: given the container's own array this changes the selection
  // itself, given a copy it does not.
  int32_t leftout = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (flags[e] > 0 && !allowed(s.row(e)[1])) {
      flags[e] = 0;
      leftout = 1;
    }
  return leftout;
}

// A copy of the node coordinates of s (nodes 1..nodecount), in system cs when it is not 0;
// false when cs is not defined.
bool localcoords(const StructureContainer& s, int32_t cs, std::vector<float>& out) {
  out.assign(s.coords.begin(), s.coords.begin() + 3 * (static_cast<std::ptrdiff_t>(s.nodecount) + 1));
  return cs == 0 || convertcoords(cs, 0, out.data(), s.nodecount) != 0;
}

// The directions of the nodes of the flagged elements, into marks and dirs.
void directions(const StructureContainer& s, int32_t direction, const int32_t* flags, const float* vector,
                std::vector<int32_t>& marks, std::vector<float>& dirs) {
  marks.assign(static_cast<size_t>(s.nodecount) + 1, 0);
  dirs.assign(3 * (static_cast<size_t>(s.nodecount) + 1), 0.0f);
  ExtrusionDirections d;
  d.direction = direction;
  d.marks = marks.data();
  d.directions = dirs.data();
  d.coords = s.coords.data();
  d.nodecount = s.nodecount;
  d.rows = s.rowblock.data();
  d.rowwidth = s.rowwidth;
  d.elemflags = flags;
  d.elemcount = s.elemcount;
  d.vector = vector;
  extrusiondirections(d);
}

}  // namespace

ExtrudeResult extrude3d(ExtrudeSettings& st) {
  StructureContainer& s = structbytype(st.type);
  float t[kMostLayers] = {};
  const int32_t layers = parsefloats(st.distances.c_str(), t, kMostLayers);
  if (layers == 0 || t[0] < 0.00001f) return refused(63537);
  float v[3] = {};
  if (st.direction == 2) {
    if (!directionvector(st.vector, v)) return refused(63311);
  } else {
    st.coordsys = 0;
  }
  if (!s.hasrows() || s.elemcount <= 0) return refused(63319);
  int32_t* flags = elementflags(s);
  ExtrudeResult result;
  result.leftout = deselectothers(s, flags, extendable);

  std::vector<int32_t> marks;
  std::vector<float> dirs;
  directions(s, st.direction, flags, v, marks, dirs);
  std::vector<float> local;
  if (!localcoords(s, st.coordsys, local)) return refused(63312, st.coordsys);

  const std::vector<float> o = offsets(st.first, t, layers);
  int32_t selected = 0;
  bool quadratic = false;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (flags[e] > 0) {
      ++selected;
      // A type ending in 2 has further nodes after its corners. One such element widens all
      // pending rows to 24 words, since an 82 fills them up to 4 + 4 * 4 + 3 = 23.
      if (s.row(e)[1] % 10 == 2) quadratic = true;
    }
  if (selected == 0) return refused(63319);
  const int64_t made = int64_t{selected} * layers;
  int32_t id = firstnewelementid(s, made);
  if (id == 0) return refused(65223, static_cast<int32_t>(std::min<int64_t>(made, INT32_MAX)));

  // Each marked node's column of nodes, levels 0..L.
  Pending p(quadratic ? 24 : 12);
  p.coords.reserve(3 * (static_cast<size_t>(layers) + 1) * static_cast<size_t>(std::count(marks.begin(), marks.end(), 1)) + 3);
  std::vector<int32_t> base(static_cast<size_t>(s.nodecount) + 1, 0);
  for (int32_t j = 1; j <= s.nodecount; ++j) {
    if (!marks[j]) continue;
    const float* x = local.data() + 3 * static_cast<size_t>(j);
    const float* d = dirs.data() + 3 * static_cast<size_t>(j);
    // The nodes of a column are added without a gap, so level k of node j is base[j] + k. A node
    // shared by several elements gets one column, which keeps the new elements connected.
    for (int32_t k = 0; k <= layers; ++k) {
      const float q[3] = {x[0] + o[k] * d[0], x[1] + o[k] * d[1], x[2] + o[k] * d[2]};
      const int32_t n = p.addnode(q);
      if (k == 0) base[j] = n;
    }
  }
  if (st.coordsys != 0) convertcoords(st.coordsys, 1, p.coords.data(), p.nodecount);

  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (flags[e] <= 0) continue;
    const int32_t* src = s.row(e);
    const int32_t code = src[1];
    // c counts the corners (3 for 30 and 32, 4 for 40 and 42); m counts the nodes after them, c
    // for 32 and 42 and otherwise 0.
    const int32_t c = code == 20 ? 2 : code / 10;
    const int32_t m = code != 20 && code % 10 != 0 ? c : 0;
    for (int32_t l = 0; l < layers; ++l) {
      int32_t* r = p.add(s, e);
      r[0] = id++;
      r[1] = code == 20 ? 20 : (code / 10) * 20 + (code % 10 != 0 ? 2 : 0);
      r[2] = src[2];
      r[3] = groupof(st, src[3]);
      // Gives the node of a source slot at the bottom (up 0) or top (up 1) of layer l. With base
      // 5, layer 1 uses 6 and 7, and layer 2 starts at 7 again. An entry without a column gives 0.
      const auto level = [&](int32_t slot, int32_t up) {
        const int32_t n = std::abs(src[4 + slot]);
        return n >= 1 && n <= s.nodecount && base[n] ? base[n] + l + up : 0;
      };
      for (int32_t q = 0; q < c; ++q) {
        r[4 + q] = level(q, 0);
        r[4 + c + q] = level(q, 1);
      }
      // The further nodes leave a gap of c words: for a 32, words 10 to 12 hold the bottom ones
      // and 16 to 18 the top ones, while 13 to 15 stay 0.
      for (int32_t q = 0; q < m; ++q) {
        r[4 + 2 * c + q] = level(c + q, 0);
        r[4 + 4 * c + q] = level(c + q, 1);
      }
      orientsolid(r, p.coords.data());
      // Each solid is checked as a macro solid is: neighbours whose normals point opposite
      // ways leave a node without a direction or send its column the other way, and a
      // direction in the plane of the element gives a solid without volume.
      if (code != 20 && (result.unsound.empty() || result.unsound.back().source != src[0])) {
        MacroFault fault = macroelementfault(r, p.width, p.coords.data());
        if (fault == MacroFault::inverted && orientable(r[1])) {
          orientsolid(r, p.coords.data());
          fault = macroelementfault(r, p.width, p.coords.data());
        }
        if (fault != MacroFault::none) result.unsound.push_back({src[0], static_cast<int32_t>(fault)});
      }
    }
  }
  if (!result.unsound.empty()) {
    result.status = 1;
    result.refusal = kUnsoundSolids;
    return result;
  }
  const int32_t before = s.elemcount;
  std::vector<int32_t> nodemap;
  // Merging is asked for only with a first distance of 0, as level 0 then lies on the source
  // nodes; nodemap leads from a pending node to the one the structure uses.
  appendpending(st.type, p, st.first == 0.0f ? 1 : 0, &nodemap);
  // A line's further words are beam nodes to the structure's append: the top nodes of an
  // extended line are put in by hand.
  for (int32_t i = 1; i <= p.count; ++i) {
    const int32_t* r = p.row(i);
    if (r[1] != 20) continue;
    // Pending row i became row before + i, which relies on the append keeping the order.
    int32_t* out = s.editrow(before + i);
    for (int32_t w = 6; w <= 7 && w < s.rowwidth; ++w)
      out[w] = r[w] >= 1 && r[w] <= p.nodecount ? nodemap[r[w]] : 0;
  }
  result.appended = s.elemcount - before;
  return result;
}

// Uses the column scheme of extrude3d with copies in place of levels. The sources are not deleted
// here, even with keep 0.
ExtrudeResult extrude3dtrans(ExtrudeSettings& st) {
  StructureContainer& s = structbytype(st.type);
  float t[kMostCopies - 1] = {};
  const int32_t more = parsefloats(st.distances.c_str(), t, kMostCopies - 1);
  // The first copy needs no entry in the list, as it lies at the first distance: with first 1 and
  // the list 5 5, three copies lie at 1, 6 and 11.
  const int32_t copies = more + 1;
  if (copies > 1 && st.keep == 0) return refused(63544);
  if (st.direction <= 0) st.direction = 1;
  float v[3] = {};
  if (st.direction == 2 && !directionvector(st.vector, v)) return refused(63311);
  float factor[3] = {1, 1, 1};
  bool scaling = false;
  if (st.direction == 3) {
    if (st.cs1 == st.cs2) return refused(0);
    const int32_t n = parsefloats(st.factors.c_str(), factor, 3);
    // An empty list scales nothing and a single number serves all axes. A factor of 0 becomes 1,
    // so 0 2 1 acts as 1 2 1.
    if (n == 0) factor[0] = factor[1] = factor[2] = 1.0f;
    if (n == 1) factor[1] = factor[2] = factor[0];
    for (float& f : factor)
      if (f == 0.0f) f = 1.0f;
    scaling = factor[0] != 1.0f || factor[1] != 1.0f || factor[2] != 1.0f;
  }
  if (!s.hasrows() || s.elemcount <= 0) return refused(63319);
  ExtrudeResult result;
  int32_t* selection = elementflags(s);
  // The elements whose nodes get directions: the selected ones, or with only nodes every
  // element that uses a selected node.
  std::vector<int32_t> flags(selection, selection + s.elemcount + 1);
  std::vector<int32_t> chosen;
  if (st.target == 2) {
    const int32_t* picked = nodeflags(s);
    chosen.assign(picked, picked + s.nodecount + 1);
    std::fill(flags.begin(), flags.end(), 0);
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* r = s.row(e);
      const int32_t k = carriednodeentries(r[1], s.rowwidth);
      for (int32_t w = 4; w < 4 + k && !flags[e]; ++w) {
        const int32_t n = std::abs(r[w]);
        if (n >= 1 && n <= s.nodecount && chosen[n] > 0) flags[e] = 1;
      }
    }
  }
  if (st.direction == 1) {
    // flags decides which elements lend their normals, while copies are counted and made from
    // selection, so with target 1 both have to drop the other types.
    result.leftout = deselectothers(s, flags.data(), surfacetype);
    if (st.target == 1) result.leftout = deselectothers(s, selection, surfacetype);
  }
  std::vector<int32_t> marks;
  std::vector<float> dirs;
  // Direction 3 is passed as 2 only to get the marks: v is zero then, and place does not read the
  // directions.
  directions(s, st.direction == 3 ? 2 : st.direction, flags.data(), v, marks, dirs);
  // The elements marked all their nodes, but only the picked ones may move or be copied. One
  // picked corner of a single four-node element leaves 1 mark instead of 4.
  if (st.target == 2)
    for (int32_t n = 1; n <= s.nodecount; ++n) marks[n] = chosen[n] > 0 ? 1 : 0;
  int32_t marked = 0;
  for (int32_t n = 1; n <= s.nodecount; ++n) marked += marks[n];
  if (marked == 0) return refused(63319);
  // Copies of the selected elements, or of the marked nodes as one-node elements.
  int32_t sources = marked;
  if (st.target == 1) sources = static_cast<int32_t>(std::count_if(selection + 1, selection + s.elemcount + 1, [](int32_t f) { return f > 0; }));
  // A move in place creates no element and needs no ID; the 1 below only keeps the test for 0 from
  // refusing it.
  const int64_t made = st.keep == 1 && st.target == 2 ? 0 : int64_t{sources} * copies;
  const int32_t firstid = made > 0 ? firstnewelementid(s, made) : 1;
  if (firstid == 0) return refused(65223, static_cast<int32_t>(std::min<int64_t>(made, INT32_MAX)));

  // Where a node lands, copy k: in the system of direction 2, or from CS1 into CS2.
  const int32_t system = st.direction == 2 ? st.coordsys : st.direction == 3 ? st.cs1 : 0;
  std::vector<float> local;
  if (!localcoords(s, system, local)) return refused(63312, system);
  const std::vector<float> o = offsets(st.first, t, more);
  // For direction 3 the CS1 coordinates are later read as CS2 ones, so a point at (1 0 0) of CS1
  // lands at (1 0 0) of CS2. The factors act before that, on the CS1 coordinates.
  const auto place = [&](int32_t j, int32_t k, float* q) {
    const float* x = local.data() + 3 * static_cast<size_t>(j);
    if (st.direction == 3) {
      for (int c = 0; c < 3; ++c) q[c] = scaling ? x[c] * factor[c] : x[c];
      return;
    }
    const float* d = dirs.data() + 3 * static_cast<size_t>(j);
    for (int c = 0; c < 3; ++c) q[c] = x[c] + o[k] * d[c];
  };
  // The system the placed points are given in: back to global coordinates from there.
  const int32_t back = st.direction == 3 ? st.cs2 : system;

  if (st.keep == 1 && st.target == 2) {
    // Points are gathered here and written back only after the conversion has succeeded, so a
    // refusal leaves the nodes where they were.
    std::vector<float> moved(3 * (static_cast<size_t>(s.nodecount) + 1), 0.0f);
    for (int32_t j = 1; j <= s.nodecount; ++j)
      if (marks[j]) place(j, 0, moved.data() + 3 * static_cast<size_t>(j));
    if (back != 0 && convertcoords(back, 1, moved.data(), s.nodecount) == 0) return refused(63312, back);
    for (int32_t j = 1; j <= s.nodecount; ++j)
      if (marks[j]) std::copy(moved.begin() + 3 * j, moved.begin() + 3 * j + 3, s.editcoord(j));
    result.moved = marked;
    return result;
  }

  Pending p(std::max(s.rowwidth, 8));
  std::vector<int32_t> base(static_cast<size_t>(s.nodecount) + 1, 0);
  for (int32_t j = 1; j <= s.nodecount; ++j) {
    if (!marks[j]) continue;
    for (int32_t k = 0; k < copies; ++k) {
      float q[3];
      place(j, k, q);
      const int32_t n = p.addnode(q);
      if (k == 0) base[j] = n;
    }
  }
  if (back != 0 && convertcoords(back, 1, p.coords.data(), p.nodecount) == 0) return refused(63312, back);

  int32_t id = firstid;
  // Keeps the sign of the reference: if node 7 has base 3, the entry -7 becomes -4 in copy 1. An
  // entry without a column gives 0.
  const auto carried = [&](int32_t ref, int32_t k) {
    const int32_t n = std::abs(ref);
    if (n < 1 || n > s.nodecount || !base[n]) return 0;
    return ref < 0 ? -(base[n] + k) : base[n] + k;
  };
  if (st.target == 1) {
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      if (selection[e] <= 0) continue;
      const int32_t* src = s.row(e);
      const int32_t entries = carriednodeentries(src[1], s.rowwidth);
      for (int32_t k = 0; k < copies; ++k) {
        int32_t* r = p.add(s, e);
        // The whole row is copied first, so that words after the carried entries stay as in the
        // source; then ID, group and nodes are replaced.
        std::copy(src, src + s.rowwidth, r);
        r[0] = id++;
        r[3] = groupof(st, src[3]);
        for (int32_t w = 4; w < 4 + entries; ++w)
          if (src[w] != 0) r[w] = carried(src[w], k);
      }
    }
  } else {
    // Each selected node once: s one-node elements in the group, layer and colour of the
    // first element that uses it.
    std::vector<int32_t> open(marks);
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      if (!flags[e]) continue;
      const int32_t* src = s.row(e);
      const int32_t entries = carriednodeentries(src[1], s.rowwidth);
      for (int32_t w = 4; w < 4 + entries; ++w) {
        const int32_t n = std::abs(src[w]);
        if (n < 1 || n > s.nodecount || !open[n]) continue;
        open[n] = 0;
        for (int32_t k = 0; k < copies; ++k) {
          int32_t* r = p.add(s, e);
          r[0] = id++;
          r[1] = 1;
          r[2] = src[2];
          r[3] = groupof(st, src[3]);
          r[4] = carried(src[w], k);
        }
      }
    }
  }
  const int32_t before = s.elemcount;
  // Without merging, a copy at offset 0 keeps nodes of its own on top of the source nodes.
  appendpending(st.type, p, 0, nullptr);
  result.appended = s.elemcount - before;
  return result;
}
