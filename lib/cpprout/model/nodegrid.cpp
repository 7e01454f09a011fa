#include "cpprout/model/nodegrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cpprout/framework/defaultinit.h"
#include "cpprout/model/nodegridmerge.h"
#include "cpprout/model/state.h"

namespace {

// Cell of one coordinate: (int)((c - origin) / size) + 1 clamped to 1..n. The comparison
// in float before the conversion keeps far-away points (and a zero cell size of a flat box)
// from overflowing the integer.
int32_t cellof(float c, float origin, float size, int32_t n) {
  if (!(size > 0)) return 1;
  const float f = (c - origin) / size;
  if (!(f >= 0)) return 1;
  if (f >= static_cast<float>(n)) return n;
  return std::min(static_cast<int32_t>(f) + 1, n);
}

int32_t cellnumber(int32_t i, int32_t j, int32_t k) {
  return i + nodegrid.nx * ((j - 1) + nodegrid.ny * (k - 1));
}

void filenode(int32_t node, const float* p) {
  NodeGrid& g = nodegrid;
  int32_t i, j, k;
  nodegridcell(p, i, j, k);
  const int32_t c = cellnumber(i, j, k);
  if (g.heads[c] == 0) {
    const int32_t b = nodegridbucket();
    g.heads[c] = b;
    g.tails[c] = b;
  }
  int32_t b = g.tails[c];
  if (g.pool[static_cast<size_t>(b) * kBucketWords] >= kBucketNodes) {
    const int32_t nb = nodegridbucket();
    g.pool[static_cast<size_t>(b) * kBucketWords + 31] = nb;
    g.tails[c] = nb;
    b = nb;
  }
  int32_t* bucket = g.pool.data() + static_cast<size_t>(b) * kBucketWords;
  bucket[1 + bucket[0]] = node;
  ++bucket[0];
}

// One axis of a grid with its cells found by a multiplication (cellof divides): the same
// clamping, and never decreasing along the axis.
struct FastAxis {
  float origin, inverse;
  int32_t n;
  FastAxis(float o, float size, int32_t cells)
      : origin(o), inverse(size > 0 ? 1.0f / size : 0.0f), n(cells) {}
  int32_t cell(float c) const {
    const float f = (c - origin) * inverse;
    if (!(f >= 0)) return 1;
    if (f >= static_cast<float>(n)) return n;
    return std::min(static_cast<int32_t>(f) + 1, n);
  }
};

// Cells per axis: as many as the tolerance allows (cells not smaller than t), at most the
// limit. An axis without extent gets one cell.
int32_t axiscells(float extent, float t, int32_t limit) {
  if (!(extent > 0) || !(t > 0)) return 1;
  // Infinite or not-a-number extents (coordinates from a damaged file) give one cell.
  const float q = extent / t;
  if (!(q >= 2.0f)) return 1;
  const int32_t n = q < 1.0e6f ? static_cast<int32_t>(q) - 1 : 1000000;
  return std::clamp(n, 1, std::max(limit, 1));
}

// The cell layout of a grid over the box (origin, cell sizes, cells per axis and their
// product); the tolerance actually used is returned.
float gridgeometry(const float box[6], float tolerance, int32_t celllimit, int32_t expectednodes,
                   double nodespercell, NodeGrid& g) {
  g.x0 = box[0];
  g.y0 = box[2];
  g.z0 = box[4];
  const float ext[3] = {std::max(box[1] - box[0], 0.0f), std::max(box[3] - box[2], 0.0f),
                        std::max(box[5] - box[4], 0.0f)};
  const float largest = std::max({ext[0], ext[1], ext[2]});
  const float t = std::max(tolerance, largest / 1000.0f);
  const int32_t limit = std::clamp(celllimit, 2, 12);

  // The fixed limit keeps small grids small; a large node set raises it per axis so that
  // the cells hold about nodespercell nodes each and a search stays constant time.
  int32_t axislimit[3] = {limit, limit, limit};
  if (expectednodes > 0 && t > 0) {
    const double target = std::max(1.0, expectednodes / nodespercell);
    double product = 1.0;
    int32_t spread = 0;
    for (float e : ext)
      if (axiscells(e, t, 1000) >= 2) {
        product *= e;
        ++spread;
      }
    if (spread > 0) {
      const double h = std::pow(product / target, 1.0 / spread);
      for (int a = 0; a < 3; ++a)
        if (h > 0) {
          const double n = ext[a] / h;
          if (n >= 0) axislimit[a] = std::max(limit, static_cast<int32_t>(std::min(n, 1000.0)));
        }
    }
  }
  const int32_t n[3] = {axiscells(ext[0], t, axislimit[0]), axiscells(ext[1], t, axislimit[1]),
                        axiscells(ext[2], t, axislimit[2])};
  float size[3];
  for (int a = 0; a < 3; ++a) size[a] = std::max(ext[a] / static_cast<float>(n[a]), t);
  g.nx = n[0];
  g.ny = n[1];
  g.nz = n[2];
  g.cx = size[0];
  g.cy = size[1];
  g.cz = size[2];
  g.celltotal = n[0] * n[1] * n[2];
  return t;
}

}  // namespace

void nodegridfree() { nodegrid = NodeGrid(); }

void nodegridinit(const float box[6], float& tolerance, int32_t celllimit,
                  int32_t expectednodes) {
  nodegridfree();
  NodeGrid& g = nodegrid;
  // Half a bucket a cell: fewer cells would make searches long, more would leave most of
  // every cell's bucket empty (a bucket is taken for each cell a node is filed in).
  const float t = gridgeometry(box, tolerance, celllimit, expectednodes, kBucketNodes / 2.0, g);
  g.heads.assign(static_cast<size_t>(g.celltotal) + 10, 0);
  g.tails.assign(static_cast<size_t>(g.celltotal) + 10, 0);
  g.poolcapacity = g.celltotal;
  g.pool.assign((static_cast<size_t>(g.poolcapacity) + 1) * kBucketWords, 0);
  g.bucketstaken = 0;
  if (tolerance == 0) tolerance = t;
}

int32_t nodegridbucket() {
  NodeGrid& g = nodegrid;
  if (g.bucketstaken > g.poolcapacity - 4) {
    // At least 500 buckets at a time, more for a large pool so that growth stays amortised.
    g.poolcapacity += std::max(500, g.poolcapacity / 2);
    g.pool.resize((static_cast<size_t>(g.poolcapacity) + 1) * kBucketWords, 0);
  }
  ++g.bucketstaken;
  int32_t* bucket = g.pool.data() + static_cast<size_t>(g.bucketstaken) * kBucketWords;
  std::fill(bucket, bucket + kBucketWords, 0);
  return g.bucketstaken;
}

void nodegridcell(const float point[3], int32_t& i, int32_t& j, int32_t& k) {
  const NodeGrid& g = nodegrid;
  i = cellof(point[0], g.x0, g.cx, g.nx);
  j = cellof(point[1], g.y0, g.cy, g.ny);
  k = cellof(point[2], g.z0, g.cz, g.nz);
}

void nodegridinsert(const float* coords, int32_t nodecount) {
  if (nodegrid.celltotal == 0) return;
  for (int32_t n = 1; n <= nodecount; ++n) filenode(n, coords + 3 * static_cast<size_t>(n));
}

int32_t nodegridfind(NodeGridLookup& look, const float point[3], int32_t position) {
  float* coords = look.coords;
  int32_t& nodecount = look.nodecount;
  const float tol = look.tol;
  const int32_t mode = look.mode, owntolflag = look.owntolflag;
  const float* owntols = look.owntols;
  const NodeGrid& g = nodegrid;
  // The point may be a slot of coords that an append below overwrites.
  const float p[3] = {point[0], point[1], point[2]};
  int32_t best = 0;
  if (g.celltotal > 0) {
    // Every cell that can hold a coordinate within [p - t, p + t]: with cells of at least
    // the tolerance this is the cell of p and the neighbours whose border is nearer than t.
    const int32_t ilo = cellof(p[0] - tol, g.x0, g.cx, g.nx);
    const int32_t ihi = cellof(p[0] + tol, g.x0, g.cx, g.nx);
    const int32_t jlo = cellof(p[1] - tol, g.y0, g.cy, g.ny);
    const int32_t jhi = cellof(p[1] + tol, g.y0, g.cy, g.ny);
    const int32_t klo = cellof(p[2] - tol, g.z0, g.cz, g.nz);
    const int32_t khi = cellof(p[2] + tol, g.z0, g.cz, g.nz);
    const float t2 = tol * tol;
    float bestd = 0;
    for (int32_t i = ilo; i <= ihi; ++i)
      for (int32_t j = jlo; j <= jhi; ++j)
        for (int32_t k = klo; k <= khi; ++k) {
          for (int32_t b = g.heads[cellnumber(i, j, k)]; b != 0;) {
            const int32_t* bucket = g.pool.data() + static_cast<size_t>(b) * kBucketWords;
            for (int32_t e = 1; e <= bucket[0]; ++e) {
              const int32_t node = bucket[e];
              const float* q = coords + 3 * static_cast<size_t>(node);
              if (q[0] < p[0] - tol || q[0] > p[0] + tol || q[1] < p[1] - tol ||
                  q[1] > p[1] + tol || q[2] < p[2] - tol || q[2] > p[2] + tol)
                continue;
              const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
              const float d = dx * dx + dy * dy + dz * dz;
              if (d <= t2 && (best == 0 || d < bestd)) {
                best = node;
                bestd = d;
              }
            }
            b = bucket[31];
          }
        }
    if (best != 0 && owntolflag && owntols) {
      const float own = owntols[best];
      if (own * own < bestd) best = 0;
    }
  }
  if (best != 0) return best;
  if (mode < 0) return 0;
  if (mode == 0) {
    const int32_t slot = nodecount + 1;
    if (slot != position) std::copy(p, p + 3, coords + 3 * static_cast<size_t>(slot));
    nodecount = slot;
    if (g.celltotal > 0) filenode(slot, p);
    return slot;
  }
  if (g.celltotal > 0) filenode(position, p);
  return 0;
}

namespace {

// One merge in one pass (see mergenodesinorder): the grid g is laid out, coords holds the
// old nodes 1..oldcount, newcoords the new ones 1..n (it may be coords + 3 oldcount: a node
// moves down only to a slot at or before its own). The tolerance of new node k: with runs,
// runtols[r] of the first run r whose last node runends[r] is k or later; else tols[k], or
// tolerance without tols. owntols: when given, a winner whose own tolerance is below its distance is
// refused, and a kept node that moves down carries its own tolerance (tols[k]) along.
// order: the grid whose visiting order breaks ties between nodes at the same distance (g
// may be finer: the nodes within reach are the same in every grid, only the order in which
// they are met differs).
struct OnePassMerge {
  const NodeGrid& g;
  const NodeGrid& order;
  float* coords;
  int32_t oldcount;
  const float* newcoords;
  int32_t n;
  float tolerance;
  const float* tols;
  const int32_t* runends;
  const float* runtols;
  float* owntols;
  int32_t* map;         // out; scratch of the new nodes until their results go in
  MergeEntry* entries;  // room for oldcount + n entries
};

int32_t mergeonepass(const OnePassMerge& r) {
  const NodeGrid& g = r.g;
  const int32_t oldcount = r.oldcount, n = r.n;
  // The grid of a merge is built in one pass: every node, old and new, is sorted by its
  // cell (old nodes first, the new ones in their order), so a cell's nodes lie side by side
  // in the order in which they would have been filed. A new node takes part in the search
  // once it is kept; until then, and for good when it merges, its entry is passed over.
  // This gives the same cells, visiting order and winner as filing node by node, with two
  // small arrays in place of a pool of buckets.
  // The search grid's cells by a multiplication: any cell function that never decreases
  // finds every node within reach, and ties go by the order grid's own cells.
  const FastAxis ax{g.x0, g.cx, g.nx}, ay{g.y0, g.cy, g.ny}, az{g.z0, g.cz, g.nz};
  auto cellat = [&](const float* q) {
    return ax.cell(q[0]) + g.nx * ((ay.cell(q[1]) - 1) + g.ny * (az.cell(q[2]) - 1));
  };
  auto pointof = [&](int32_t v) {
    return v <= oldcount ? r.coords + 3 * static_cast<size_t>(v)
                         : r.newcoords + 3 * static_cast<size_t>(v - oldcount);
  };
  // first[c - 1] .. first[c] - 1: the entries of cell c (cells 1-based, first[0] = 0).
  // The map is the new nodes' scratch until each one's result goes in: first the cell of new
  // node k, then the index of its entry, so that neither is computed twice.
  int32_t* const slot = r.map;
  std::vector<int32_t>& first = nodegrid.mergefirst;
  first.assign(static_cast<size_t>(g.celltotal) + 2, 0);
  for (int32_t v = 1; v <= oldcount; ++v) ++first[static_cast<size_t>(cellat(pointof(v))) + 1];
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t c = cellat(r.newcoords + 3 * static_cast<size_t>(k));
    slot[k] = c;
    ++first[static_cast<size_t>(c) + 1];
  }
  for (size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
  // An entry (MergeEntry) holds a copy of the node's coordinates, so that a search reads one cell's
  // nodes from one place, and its number: an old node (<= oldcount) or a new node not (yet)
  // kept (oldcount + k), or, negated, the number a kept new node was given.
  using Entry = MergeEntry;
  Entry* entries = r.entries;
  for (int32_t v = 1; v <= oldcount; ++v) {
    const float* q = pointof(v);
    entries[first[cellat(q)]++] = Entry{q[0], q[1], q[2], v};
  }
  for (int32_t k = 1; k <= n; ++k) {
    const float* q = r.newcoords + 3 * static_cast<size_t>(k);
    const int32_t e = first[slot[k]]++;
    entries[e] = Entry{q[0], q[1], q[2], oldcount + k};
    slot[k] = e;
  }
  // Now first[c] is the end of cell c, and so first[c - 1] its start.

  const bool own = r.owntols != nullptr;
  int32_t count = oldcount, run = 0;
  // Whether the order grid visits node a (entry qa) before node b (entry qb): cells x-outer,
  // z-inner, and inside a cell in filing order, which is the order of the node numbers.
  auto metbefore = [&r](const MergeEntry& qa, int32_t a, const MergeEntry& qb, int32_t b) {
    const NodeGrid& o = r.order;
    const int32_t ca[3] = {cellof(qa.x, o.x0, o.cx, o.nx), cellof(qa.y, o.y0, o.cy, o.ny),
                           cellof(qa.z, o.z0, o.cz, o.nz)};
    const int32_t cb[3] = {cellof(qb.x, o.x0, o.cx, o.nx), cellof(qb.y, o.y0, o.cy, o.ny),
                           cellof(qb.z, o.z0, o.cz, o.nz)};
    for (int axis = 0; axis < 3; ++axis)
      if (ca[axis] != cb[axis]) return ca[axis] < cb[axis];
    return a < b;
  };

  // The nodes come in no spatial order, so each search starts with a cache miss; asking
  // for the entries of a coming node's cell (its own entry lies among them) a few steps
  // ahead hides most of them.
  constexpr int32_t ahead = 4;
  for (int32_t k = 1; k <= n; ++k) {
    if (k + ahead <= n) __builtin_prefetch(&entries[slot[k + ahead]]);
    const int32_t mine = slot[k];  // its entry
    const float* q0 = r.newcoords + 3 * static_cast<size_t>(k);
    const float p[3] = {q0[0], q0[1], q0[2]};
    float tol = r.tolerance;
    if (r.runends) {
      while (k > r.runends[run]) ++run;
      tol = r.runtols[run];
    } else if (r.tols) {
      tol = r.tols[k];
    }
    // Every cell that can hold a coordinate within [p - t, p + t], x-outer, z-inner.
    const int32_t ilo = ax.cell(p[0] - tol), ihi = ax.cell(p[0] + tol);
    const int32_t jlo = ay.cell(p[1] - tol), jhi = ay.cell(p[1] + tol);
    const int32_t klo = az.cell(p[2] - tol), khi = az.cell(p[2] + tol);
    const float t2 = tol * tol;
    int32_t best = 0;
    float bestd = 0;
    const MergeEntry* bestq = nullptr;
    for (int32_t i = ilo; i <= ihi; ++i)
      for (int32_t j = jlo; j <= jhi; ++j)
        for (int32_t l = klo; l <= khi; ++l) {
          const int32_t c = i + g.nx * ((j - 1) + g.ny * (l - 1));
          for (int32_t e = first[c - 1]; e < first[c]; ++e) {
            const Entry& q = entries[e];
            if (q.v > oldcount) continue;  // a new node not kept
            const int32_t node = q.v < 0 ? -q.v : q.v;
            if (q.x < p[0] - tol || q.x > p[0] + tol || q.y < p[1] - tol ||
                q.y > p[1] + tol || q.z < p[2] - tol || q.z > p[2] + tol)
              continue;
            const float dx = q.x - p[0], dy = q.y - p[1], dz = q.z - p[2];
            const float d = dx * dx + dy * dy + dz * dz;
            if (d <= t2 && (best == 0 || d < bestd ||
                            (d == bestd && metbefore(q, node, *bestq, best)))) {
              best = node;
              bestd = d;
              bestq = &q;
            }
          }
        }
    if (best != 0 && own) {
      const float o = r.owntols[best];
      if (o * o < bestd) best = 0;
    }
    int32_t res = best;
    if (best == 0) {
      // Kept: the node moves down to the next free slot and joins the search.
      res = ++count;
      const int32_t pos = oldcount + k;
      if (res != pos) std::copy(p, p + 3, r.coords + 3 * static_cast<size_t>(res));
      entries[mine].v = -res;
      // An appended node that moved down keeps its own tolerance beside it.
      if (own && res != pos) r.owntols[res] = r.tols[k];
    }
    r.map[k] = res;
  }
  return count;
}

}  // namespace

int32_t appendnodes(AppendNodesRecord& r) {
  const int32_t oldcount = r.nodecount;
  const int32_t n = r.newcount;
  if (n <= 0) return r.nodecount;
  auto place = [&](int32_t k, int32_t slot) {
    std::copy(r.newcoords + 3 * static_cast<size_t>(k),
              r.newcoords + 3 * static_cast<size_t>(k) + 3,
              r.coords + 3 * static_cast<size_t>(slot));
  };
  if (!r.merge) {
    for (int32_t k = 1; k <= n; ++k) {
      place(k, oldcount + k);
      r.map[k] = oldcount + k;
      if (r.idflag && r.nodeids && r.newids) r.nodeids[oldcount + k] = r.newids[k];
      if (r.owntolflag && r.owntols && r.newtols) r.owntols[oldcount + k] = r.newtols[k];
    }
    r.nodecount = oldcount + n;
    return r.nodecount;
  }

  float box[6] = {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
  auto extend = [&box](const float* q) {
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::min(box[2 * a], q[a]);
      box[2 * a + 1] = std::max(box[2 * a + 1], q[a]);
    }
  };
  for (int32_t i = 1; i <= oldcount; ++i) extend(r.coords + 3 * static_cast<size_t>(i));
  for (int32_t k = 1; k <= n; ++k) extend(r.newcoords + 3 * static_cast<size_t>(k));
  const float extent = std::max({box[1] - box[0], box[3] - box[2], box[5] - box[4]});
  // A hundredth of the extent as the smallest cell; large node sets may go down to the
  // grid's own floor of a thousandth so that cells keep holding a few nodes each.
  const int32_t total = oldcount + n;
  const float divisor = std::clamp(std::sqrt(static_cast<float>(total)), 100.0f, 1000.0f);
  float celltol = std::max(2 * r.tolerance, extent / divisor);
  NodeGrid g;
  gridgeometry(box, celltol, 12, total, 3.0, g);
  const bool own = r.owntolflag && r.owntols && r.newtols;
  nodegrid.mergeentries.resize(static_cast<size_t>(total));
  for (int32_t k = 1; k <= n; ++k) {
    place(k, oldcount + k);
    if (own) r.owntols[oldcount + k] = r.newtols[k];
  }
  const int32_t count = mergeonepass({.g = g, .order = g, .coords = r.coords, .oldcount = oldcount,
                                      .newcoords = r.newcoords, .n = n, .tolerance = r.tolerance,
                                      .tols = own ? r.newtols : nullptr, .runends = nullptr,
                                      .runtols = nullptr, .owntols = own ? r.owntols : nullptr, .map = r.map,
                                      .entries = nodegrid.mergeentries.data()});
  // Merged and appended nodes alike take the IDs of their new nodes, the last one winning.
  if (r.idflag && r.nodeids && r.newids)
    for (int32_t k = 1; k <= n; ++k) r.nodeids[r.map[k]] = r.newids[k];
  r.nodecount = count;
  return count;
}

int32_t mergenodesinorder(const MergeInOrder& m) {
  if (m.newcount <= 0) return m.oldcount;
  if (m.runs < 1 || m.runends[m.runs - 1] < m.newcount) return -1;
  // The node grid's cells (half a bucket of nodes each) give the order; the search runs on
  // cells of about three nodes, so that it meets fewer nodes that are out of reach.
  NodeGrid order, g;
  gridgeometry(m.box, m.gridtol, m.celllimit, m.expectednodes, kBucketNodes / 2.0, order);
  gridgeometry(m.box, m.gridtol, m.celllimit, m.expectednodes, 3.0, g);
  // Every entry is written before it is read.
  UninitVector<MergeEntry> entries(static_cast<size_t>(m.oldcount) + m.newcount);
  return mergeonepass({.g = g, .order = order, .coords = m.coords, .oldcount = m.oldcount,
                       .newcoords = m.coords + 3 * static_cast<size_t>(m.oldcount), .n = m.newcount,
                       .tolerance = 0, .tols = nullptr, .runends = m.runends, .runtols = m.runtols,
                       .owntols = nullptr, .map = m.map, .entries = entries.data()});
}
