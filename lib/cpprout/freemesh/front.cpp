// The front of the advancing-front mesher: records, rings, angles and classification,
// with the bookkeeping (pool, priority buckets, near-node grid) that keeps each step
// independent of the front length.
#include <algorithm>
#include <cmath>

#include "cpprout/freemesh/frontspace.h"

namespace {

// Records are allocated in blocks of this many and recycled through a free list. A block's array
// stays where it is, so record pointers hold until the space itself is released.
constexpr int32_t kChunk = 4096;

void releasespace(FrontSpace* s) { delete s; }

// Unlinks the record from its bucket in constant time. It reads the ring's head and tail, so it
// has to run while r->ring is still the ring that holds the bucket; detach and splitrings
// therefore call it before they change the ring.
void bucketremove(FrontNode* r) {
  if (r->bucket < 0 || !r->ring) return;
  FrontRing* g = r->ring;
  int32_t b = r->bucket;
  if (r->classprev) r->classprev->classnext = r->classnext; else g->head[b] = r->classnext;
  if (r->classnext) r->classnext->classprev = r->classprev; else g->tail[b] = r->classprev;
  r->classnext = r->classprev = nullptr;
  r->bucket = -1;
}

// Appends at the tail, so the head of each bucket is the record that has waited longest;
// classifyfront falls back on that order. The record must not be in a bucket already, or the old
// links would be overwritten.
void bucketinsert(FrontNode* r) {
  FrontRing* g = r->ring;
  // Bucket 0 holds the records where no rule could work; the others the classes from 0.
  int32_t b = r->stuck ? 0 : std::clamp(r->nodeclass + 1, 1, kClassCount - 1);
  r->bucket = b;
  r->classnext = nullptr;
  r->classprev = g->tail[b];
  if (g->tail[b]) g->tail[b]->classnext = r; else g->head[b] = r;
  g->tail[b] = r;
}

// The grid cell of a coordinate, clamped to 0..n - 1 before the conversion, so that far,
// infinite or not-a-number coordinates land in a border cell instead of overflowing.
int32_t gridcell(double v, double origin, double cell, int32_t n) {
  const double f = std::floor((v - origin) / cell);
  if (!(f > 0)) return 0;
  return f < n - 1 ? static_cast<int32_t>(f) : n - 1;
}

// Does nothing until buildgrid has run, which enters the existing records itself. The slot within
// the cell is remembered so that gridremove needs no search.
void gridinsert(FrontSpace* s, FrontNode* r, const std::vector<float>& c) {
  FrontGrid& g = s->grid;
  if (!g.ready) return;
  int32_t ix = gridcell(px(c, r->node), g.x0, g.cell, g.nx);
  int32_t iy = gridcell(py(c, r->node), g.y0, g.cell, g.ny);
  int32_t k = iy * g.nx + ix;
  r->gridcell = k;
  r->gridslot = (int32_t)g.cells[k].size();
  g.cells[k].push_back(r);
}

void gridremove(FrontSpace* s, FrontNode* r) {
  if (r->gridcell < 0) return;
  auto& v = s->grid.cells[r->gridcell];
  FrontNode* last = v.back();
  // The last record of the cell fills the gap, and its slot is updated. If r is itself the last
  // one, these lines write r onto itself, which is why r's own cell and slot are reset only at the
  // end.
  v[r->gridslot] = last;
  last->gridslot = r->gridslot;
  v.pop_back();
  r->gridcell = r->gridslot = -1;
}


// Builds the class as ten times a group plus a shape digit, where a higher class is worked first.
// Angles below 65 degrees jump to group 5 whatever the record is. For example, a boundary record
// of 90 degrees between two 90-degree neighbours gives group 1 and digit 6, so 16, while a
// 20-degree corner gives 58.
int32_t computeclass(const FrontNode* p) {
  const float a185 = 3.2288592f, a235 = 4.101524f;
  const float a30 = (kPi / 2.0f) / 3.0f, a65 = 1.134464f, a90 = kPi / 2.0f;
  int32_t c = p->twin ? 3 : (p->boundary ? 1 : 0);
  auto inband = [&](float a) { return a > a185 && a < a235; };
  // A boundary record is raised to group 2 when it or a direct neighbour has an angle between 185
  // and 235 degrees. This is one reason why a changed angle means reclassifying both neighbours
  // too.
  if (c == 1 && (inband(p->angle) || inband(p->next->angle) || inband(p->prev->angle))) c = 2;
  float a = p->angle;
  int32_t e;
  if (a >= a185) {
    e = 0;
  } else if (a < a30) {
    e = 8;
    c = 5;
  } else if (a < a65) {
    e = 7;
    c = 5;
  } else {
    e = 1;
    // Within 30 degrees of a right angle the neighbours decide: next also near a right angle gives
    // 6, both neighbours at 185 degrees or more give 5, and anything else gives 3.
    if (std::fabs(a - a90) < a30) {
      if (std::fabs(p->next->angle - a90) < a30) e = 6;
      else if (p->prev->angle >= a185 && p->next->angle >= a185) e = 5;
      else e = 3;
    }
  }
  return 10 * c + e;
}

void setclass(FrontNode* r) {
  if (!r->alive || !r->ring) return;
  int32_t k = computeclass(r);
  // An unchanged class keeps its place in the queue; reinserting it would send it to the tail and
  // lose its waiting time. The bucket is compared with the stuck flag as well, because being stuck
  // changes the bucket without changing the class.
  if (k == r->nodeclass && r->bucket >= 0 && (r->bucket == 0) == r->stuck) return;
  bucketremove(r);
  r->nodeclass = k;
  bucketinsert(r);
}

}  // namespace

// Hands out a reset record with no ring and no links. Slots are reused, but each use gets a fresh
// serial, so the serial and not the address tells the creation order.
FrontNode* newrecord(FrontSpace* s) {
  if (s->freelist.empty()) {
    s->chunks.emplace_back(new FrontNode[kChunk]);
    FrontNode* base = s->chunks.back().get();
    // Pushed from the last to the first, so that popping from the back hands the block out in
    // ascending order.
    for (int32_t i = kChunk - 1; i >= 0; --i) s->freelist.push_back(base + i);
  }
  FrontNode* r = s->freelist.back();
  s->freelist.pop_back();
  *r = FrontNode();
  r->alive = true;
  r->serial = ++s->serial;
  r->space = s;
  return r;
}

namespace {
FrontSpace* spaceof(FrontNode* r) { return r->space; }
void dropspace(FrontSpace* s) { releasespace(s); }
}  // namespace

// Copies node, length, angle, boundary mark, class and twin, but not links, ring or stuck state;
// the copy joins a ring when it is inserted.
FrontNode* copyrecord(FrontNode* r) {
  FrontNode* c = newrecord(spaceof(r));
  c->node = r->node;
  c->length = r->length;
  c->angle = r->angle;
  c->boundary = r->boundary;
  c->nodeclass = r->nodeclass;
  c->twin = r->twin;
  if (c->twin) {
    FrontSpace* s = spaceof(r);
    // The twin still points back at r and not at the copy, so this link is one-way. Listing the
    // copy lets destroyrecord find it and clear its pointer when the twin goes.
    s->twinholders.push_back(c);
  }
  return c;
}

// Queues the record for reclassification by classifyfront. The flag keeps repeated marks from
// filling the list. Where other code resets the flag, a record may be listed twice, but the second
// entry is skipped because the first one clears the flag.
void markdirty(FrontNode* r) {
  if (!r->dirty && r->ring) {
    r->dirty = true;
    r->ring->space->dirtylist.push_back(r);
  }
}

// Enters the record into the ring's count, the grid and the dirty list. Its bucket is filled
// later, when classifyfront works through that list.
void attach(FrontRing* ring, FrontNode* r) {
  r->ring = ring;
  ++ring->count;
  if (ring->space->coords) gridinsert(ring->space, r, *ring->space->coords);
  r->dirty = false;
  markdirty(r);
}

// Takes the record out of bucket, grid and count, but leaves its own next and prev alone. Callers
// may already have joined the neighbours to each other; the record's old links still lead to them
// for the marking below.
void detach(FrontNode* r) {
  FrontRing* g = r->ring;
  if (!g) return;
  bucketremove(r);
  gridremove(g->space, r);
  --g->count;
  r->ring = nullptr;
  r->dirty = false;  // the dirty list skips records without a ring
  // The neighbours' classes depend on this record's angle.
  if (r->next && r->next->ring) markdirty(r->next);
  if (r->prev && r->prev->ring) markdirty(r->prev);
}

void destroyrecord(FrontNode* r) {
  FrontSpace* s = spaceof(r);
  // The ring is kept here because detach clears r->ring, and the count has to be checked
  // afterwards.
  FrontRing* g = r->ring;
  detach(r);
  if (r->twin && r->twin->alive && r->twin->twin == r) r->twin->twin = nullptr;
  // Copies can hold one-way links to r that r knows nothing about, so every listed holder is
  // checked. The flag spares records that were not linked as a twin this scan.
  if (r->twintarget) {
    for (FrontNode* h : s->twinholders)
      if (h->alive && h->twin == r) {
        h->twin = nullptr;
        markdirty(h);
      }
  }
  r->alive = false;
  r->next = r->prev = nullptr;
  s->freelist.push_back(r);
  // The last record takes its ring with it, and the last ring takes the whole space, including the
  // memory of r. After destroying a record that may be the last, a caller must not touch any
  // record of that space.
  if (g && g->count == 0) {
    --s->rings;
    delete g;
    if (s->rings == 0) dropspace(s);
  }
}

// Changes links and membership only. Lengths and angles of a, r and b are left as they were, so
// the caller has to set or renew them.
void insertafter(FrontNode* a, FrontNode* r) {
  FrontNode* b = a->next;
  r->prev = a;
  r->next = b;
  a->next = r;
  b->prev = r;
  if (!r->ring && a->ring) attach(a->ring, r);
  markdirty(a);
  markdirty(b);
}

void freering(FrontNode* r) {
  if (!r) return;
  // Collect first: destroying clears the links.
  std::vector<FrontNode*> all;
  FrontNode* p = r;
  do {
    all.push_back(p);
    p = p->next;
  } while (p && p != r);
  for (FrontNode* q : all) destroyrecord(q);
}

// Nodes are numbered from 1 and node n sits at 3n, so slot 0 stays unused: the first node needs 6
// floats and fills 3 to 5. The resize may move the array, so pointers to its elements do not
// survive this call.
int32_t addnode(MeshArrays& m, double x, double y, double z) {
  int32_t n = ++m.nodecount;
  std::vector<float>& c = *m.coords;
  if (c.size() < 3 * (size_t)(n + 1)) c.resize(3 * (size_t)(n + 1));
  c[3 * (size_t)n] = (float)x;
  c[3 * (size_t)n + 1] = (float)y;
  c[3 * (size_t)n + 2] = (float)z;
  return n;
}

void addtri(MeshArrays& m, int32_t a, int32_t b, int32_t c) {
  std::vector<int32_t>& t = *m.tris;
  size_t k = 3 * (size_t)m.tricount;
  // The array grows by doubling and can be longer than the triangles in it; tricount is the real
  // length.
  if (t.size() < k + 3) t.resize(std::max(k + 3, t.size() * 2));
  t[k] = a;
  t[k + 1] = b;
  t[k + 2] = c;
  ++m.tricount;
}

// Expects the caller to have relinked the records already; here counts, buckets and ring objects
// catch up. With rings of 5 and 40 records the walk ends after 5 steps on each, and only those 5
// are moved. On return a holds a surviving ring if there is one, and b is null unless both
// survive.
void splitrings(FrontNode*& a, FrontNode*& b) {
  // Walk both rings in step: the smaller one is found after twice its size.
  FrontRing* old = a ? a->ring : (b ? b->ring : nullptr);
  FrontNode* pa = a;
  FrontNode* pb = b;
  int32_t na = 0, nb = 0;
  bool doneA = false, doneB = false;
  while (!doneA && !doneB) {
    ++na;
    pa = pa->next;
    if (pa == a) doneA = true;
    ++nb;
    pb = pb->next;
    if (pb == b) doneB = true;
  }
  FrontNode* small = doneA ? a : b;
  FrontNode* other = doneA ? b : a;
  int32_t ns = doneA ? na : nb;
  if (!old) old = small->ring;
  // Relinking that left one ring (both records on it) splits nothing.
  {
    FrontNode* p = small;
    for (int32_t i = 0; i < ns; ++i, p = p->next)
      if (p == other) return;
  }
  // Give the smaller ring its own ring object.
  FrontRing* fresh = new FrontRing();
  fresh->space = old->space;
  // No full pass is needed for the new ring, since each moved record is marked dirty below.
  fresh->fullclassify = false;
  ++old->space->rings;
  FrontNode* p = small;
  for (int32_t i = 0; i < ns; ++i) {
    FrontRing* was = p->ring;
    if (was) {
      // Has to come before p->ring changes, because the bucket's head and tail belong to the old
      // ring.
      bucketremove(p);
      --was->count;
    }
    p->ring = fresh;
    ++fresh->count;
    if (p->gridcell < 0 && fresh->space->coords) gridinsert(fresh->space, p, *fresh->space->coords);
    // A record may still be flagged from earlier; clearing the flag makes sure it is queued now.
    p->dirty = false;
    markdirty(p);
    p = p->next;
  }
  // Degenerate rings enclose no area: free them.
  auto prune = [](FrontNode*& r) {
    if (r && r->ring->count < 3) {
      freering(r);
      r = nullptr;
    }
  };
  prune(a);
  prune(b);
  if (!a && b) std::swap(a, b);
}

// Cells are twice S wide, with a spare cell on each side of the boundary box. With a width of 10
// and S of 0.5 the cell is 1 and nx is 13, so the right edge falls in cell 11 of 0 to 12. A second
// call changes nothing, so the first S fixes the cell size.
void buildgrid(FrontSpace* s, const std::vector<float>& coords, float S) {
  FrontGrid& g = s->grid;
  if (g.ready) return;
  // Extents and sizes that are not finite numbers (damaged coordinates) give the smallest
  // grid; every record then lands in a border cell and the searches stay correct.
  auto bounded = [](double v) { return std::isfinite(v) ? std::max(v, 1e-30) : 1e-30; };
  double w = bounded(s->bx1 - s->bx0), h = bounded(s->by1 - s->by0);
  double cell = bounded(2.0 * (double)S);
  // Keep the cell count near the number of records a grid this fine would hold.
  double maxcells = 4.0e6;
  while ((w / cell + 1) * (h / cell + 1) > maxcells) cell *= 1.5;
  g.cell = cell;
  g.x0 = s->bx0 - cell;
  g.y0 = s->by0 - cell;
  g.nx = (int32_t)(w / cell) + 3;
  g.ny = (int32_t)(h / cell) + 3;
  g.cells.assign((size_t)g.nx * g.ny, {});
  g.ready = true;
  // Enter the records of every ring of the space, in creation order.
  std::vector<FrontNode*> all;
  for (auto& ch : s->chunks)
    for (int32_t i = 0; i < kChunk; ++i)
      if (ch[i].alive && ch[i].ring) all.push_back(&ch[i]);
  // Memory order differs from creation order once slots have been reused, so the records are
  // sorted by serial.
  std::sort(all.begin(), all.end(),
            [](const FrontNode* x, const FrontNode* y) { return x->serial < y->serial; });
  for (FrontNode* r : all) gridinsert(s, r, coords);
}

// Returns whole cells from a grid shared by all rings of the space, so the result includes records
// that are too far away or on another ring. Callers have to test distance and ring themselves, and
// the grid must have been built.
void gridquery(FrontSpace* s, double x, double y, double h, std::vector<FrontNode*>& out) {
  out.clear();
  FrontGrid& g = s->grid;
  int32_t ix0 = gridcell(x - h, g.x0, g.cell, g.nx);
  int32_t ix1 = gridcell(x + h, g.x0, g.cell, g.nx);
  int32_t iy0 = gridcell(y - h, g.y0, g.cell, g.ny);
  int32_t iy1 = gridcell(y + h, g.y0, g.cell, g.ny);
  for (int32_t iy = iy0; iy <= iy1; ++iy)
    for (int32_t ix = ix0; ix <= ix1; ++ix)
      for (FrontNode* r : g.cells[(size_t)iy * g.nx + ix]) out.push_back(r);
}

// Stamps the records around K that count as its own surroundings, walking each way until the
// summed turning, pi minus the angle, reaches a quarter turn or the limit is hit. Two corners of
// 135 degrees add 45 each, so the walk stops at the second, or goes on if exceed is set. Reflex
// corners subtract. False means the walks met and no record is left outside.
bool markwindow(FrontNode* K, int32_t count, bool stepback, bool exceed, uint32_t& stamp) {
  FrontSpace* s = K->ring->space;
  stamp = ++s->stamp;
  const double quarter = kPi / 2.0;
  auto stop = [&](double sum) { return exceed ? sum > quarter : sum >= quarter; };
  int32_t limit = std::min(count - 1, kWindowMax);
  K->stamp = stamp;
  // Forward walk.
  FrontNode* p = K;
  double sum = 0;
  int32_t visited = 0;
  while (visited < limit) {
    p = p->next;
    ++visited;
    sum += kPi - p->angle;
    if (stop(sum)) break;
  }
  FrontNode* fwd = p;
  if (stepback && visited > 1) fwd = fwd->prev;
  // With a limit below 1 fwd is still K, and this loop then runs round and stamps the whole ring.
  for (FrontNode* q = K->next;; q = q->next) {
    q->stamp = stamp;
    if (q == fwd) break;
  }
  if (fwd == K) fwd = K;
  // Backward walk.
  p = K;
  sum = 0;
  visited = 0;
  while (visited < limit) {
    p = p->prev;
    ++visited;
    if (p == fwd) return false;
    p->stamp = stamp;
    sum += kPi - p->angle;
    if (stop(sum)) break;
  }
  return true;
}

bool searchwindow(const std::vector<float>& c, FrontNode* K, int32_t count, bool stepback,
                  bool exceed, double x, double y, double lim, double manhattan, uint32_t& stamp) {
  FrontSpace* s = K->ring->space;
  // Queried first, because the caller reads s->nearby whichever way the window is found.
  gridquery(s, x, y, lim, s->nearby);
  const int32_t limit = std::min(count - 1, kWindowMax);
  // Where the two walks could meet, or a count that lets the walk round the ring, only the
  // whole walk decides.
  if (K->ring->count <= 2 * kWindowMax + 2 || limit < 1) return markwindow(K, count, stepback, exceed, stamp);
  // The records the caller's tests can accept (a little generously, so that none is
  // missed by rounding) are flagged; the walks run until each is passed or they end.
  const uint32_t flag = ++s->stamp;
  stamp = ++s->stamp;
  int32_t pending = 0;
  const double reach2 = lim * lim * 1.002, reach1 = manhattan * 1.001;
  for (FrontNode* v : s->nearby) {
    if (v->ring != K->ring || v->stamp == flag) continue;
    const double dx = px(c, v->node) - x, dy = py(c, v->node) - y;
    if (std::fabs(dx) + std::fabs(dy) > reach1 || dx * dx + dy * dy > reach2) continue;
    v->stamp = flag;
    ++pending;
  }
  if (K->stamp == flag) --pending;
  K->stamp = stamp;
  const double quarter = kPi / 2.0;
  auto stop = [&](double sum) { return exceed ? sum > quarter : sum >= quarter; };
  FrontNode *f = K, *b = K;
  double fsum = 0, bsum = 0;
  int32_t fv = 0, bv = 0;
  bool fdone = false, bdone = false;
  // Once all candidates have been passed, further stamps could not change the caller's result, so
  // the walk can end long before its limits.
  while (pending > 0 && !(fdone && bdone)) {
    if (!fdone) {
      f = f->next;
      ++fv;
      fsum += kPi - f->angle;
      fdone = stop(fsum) || fv == limit;
      if (f->stamp == flag) --pending;
      // The forward limit steps back by one: its last record stays outside.
      if (!(fdone && stepback && fv > 1)) f->stamp = stamp;
    }
    if (!bdone) {
      b = b->prev;
      ++bv;
      if (b->stamp == flag) --pending;
      b->stamp = stamp;
      bsum += kPi - b->angle;
      bdone = stop(bsum) || bv == limit;
    }
  }
  return true;
}

// --- geometry of the front --------------------------------------------------------------

float fullangle(float sine, float cosine) {
  float a;
  if (std::fabs(cosine) >= 0.9f) {
    a = std::asin(std::clamp(sine, -1.0f, 1.0f));
    if (cosine < 0.0f) a = kPi - a;
    else if (sine < 0.0f) a += kTwoPi;
  } else {
    a = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    if (sine < 0.0f) a = kTwoPi - a;
  }
  return a;
}

// The angle at a, counter-clockwise from the direction of b to that of cc. With a at the origin, b
// at (1, 0) and cc at (0, 1) it is 90 degrees. An edge of zero length has no direction and gives a
// straight angle; lb and lc are set in either case.
float cornerangle(const std::vector<float>& c, int32_t a, int32_t b, int32_t cc, float& lb,
                  float& lc) {
  double bx = px(c, b) - px(c, a), by = py(c, b) - py(c, a);
  double cx = px(c, cc) - px(c, a), cy = py(c, cc) - py(c, a);
  double l1 = std::sqrt(bx * bx + by * by), l2 = std::sqrt(cx * cx + cy * cy);
  lb = (float)l1;
  lc = (float)l2;
  if (l1 <= 0 || l2 <= 0) return kPi;
  bx /= l1;
  by /= l1;
  cx /= l2;
  cy /= l2;
  return fullangle((float)(bx * cy - by * cx), (float)(bx * cx + by * cy));
}

namespace {
void recomputeangle(const std::vector<float>& c, FrontNode* r) {
  float lb, lc;
  r->angle = cornerangle(c, r->node, r->next->node, r->prev->node, lb, lc);
  // A record whose corner changed may be workable again.
  r->stuck = false;
  // maxedge only grows here; it is an upper bound and not the current longest edge.
  if (r->space) r->space->maxedge = std::max({r->space->maxedge, (double)lb, (double)lc});
  markdirty(r);
}
}  // namespace

// For use after the edge from r to its next has changed: it renews that length and the angles at
// both ends.
void frontangle(const std::vector<float>& c, FrontNode* r) {
  r->length = (float)dist(c, r->node, r->next->node);
  recomputeangle(c, r);
  recomputeangle(c, r->next);
}

// For use after r itself is new or has moved: it renews both adjoining lengths but only r's angle.
// The neighbours' angles need calls of their own.
void frontnodeangle(const std::vector<float>& c, FrontNode* r) {
  r->length = (float)dist(c, r->node, r->next->node);
  r->prev->length = (float)dist(c, r->prev->node, r->node);
  recomputeangle(c, r);
}

void removefrontnode(const std::vector<float>& c, FrontNode* r) {
  FrontNode* p = r->prev;
  FrontNode* n = r->next;
  p->next = n;
  n->prev = p;
  // Runs after the relinking, so that it measures the new edge from p to n.
  frontangle(c, p);
  destroyrecord(r);
}

// Accepts a closed node list with or without the first node repeated at the end. Fewer than 3
// nodes, a number outside the coordinates or neighbours closer than 1e-8 give nullptr, and this is
// settled before anything is allocated.
FrontNode* buildfront(const std::vector<float>& coords, const int32_t* nodes, int32_t n) {
  if (n >= 2 && nodes[n - 1] == nodes[0]) --n;
  if (n < 3) return nullptr;
  for (int32_t i = 0; i < n; ++i)
    if (nodes[i] < 1 || coords.size() < 3 * (size_t)nodes[i] + 3) return nullptr;
  for (int32_t i = 0; i < n; ++i)
    if ((float)dist(coords, nodes[i], nodes[(i + 1) % n]) < 1e-8f) return nullptr;
  FrontSpace* s = new FrontSpace();
  s->rings = 1;
  FrontRing* g = new FrontRing();
  g->space = s;
  s->bx0 = s->bx1 = px(coords, nodes[0]);
  s->by0 = s->by1 = py(coords, nodes[0]);
  std::vector<FrontNode*> recs(n);
  for (int32_t i = 0; i < n; ++i) {
    FrontNode* r = newrecord(s);
    r->node = nodes[i];
    r->boundary = 1;
    // The ring is set directly and not through attach, so the records are in no bucket or grid
    // yet; classifyfront and buildgrid enter them.
    r->ring = g;
    ++g->count;
    recs[i] = r;
    s->bx0 = std::min(s->bx0, px(coords, r->node));
    s->bx1 = std::max(s->bx1, px(coords, r->node));
    s->by0 = std::min(s->by0, py(coords, r->node));
    s->by1 = std::max(s->by1, py(coords, r->node));
  }
  for (int32_t i = 0; i < n; ++i) {
    recs[i]->next = recs[(i + 1) % n];
    recs[i]->prev = recs[(i + n - 1) % n];
  }
  for (int32_t i = 0; i < n; ++i) {
    float lb, lc;
    recs[i]->length = (float)dist(coords, recs[i]->node, recs[i]->next->node);
    s->maxedge = std::max(s->maxedge, (double)recs[i]->length);
    recs[i]->angle = cornerangle(coords, recs[i]->node, recs[i]->next->node,
                                 recs[i]->prev->node, lb, lc);
  }
  return recs[0];
}

void deletefront(FrontNode* front) { freering(front); }

// Several records can carry the same node, and the first one met from front is returned.
FrontNode* findfrontnode(FrontNode* front, int32_t node) {
  if (!front) return nullptr;
  FrontNode* p = front;
  do {
    if (p->node == node) return p;
    p = p->next;
  } while (p != front);
  return nullptr;
}

void linktwins(FrontNode* a, FrontNode* b) {
  FrontSpace* s = spaceof(a);
  a->twin = b;
  b->twin = a;
  a->twintarget = b->twintarget = true;
  s->twinholders.push_back(a);
  s->twinholders.push_back(b);
  markdirty(a);
  markdirty(b);
}

int32_t frontcount(const FrontNode* front) { return front && front->ring ? front->ring->count : 0; }

// Brings the classes up to date, then picks the record to work on next and returns the ring's
// size. The dirty list belongs to the space, so records of other rings are reclassified here as
// well.
int32_t classifyfront(FrontNode* front, FrontNode*& chosen) {
  FrontRing* g = front->ring;
  FrontSpace* s = g->space;
  if (g->fullclassify) {
    g->fullclassify = false;
    FrontNode* p = front;
    do {
      if (p->twin) {
        p->twin->twintarget = true;
        if (std::find(s->twinholders.begin(), s->twinholders.end(), p) == s->twinholders.end())
          s->twinholders.push_back(p);
      }
      // Class -1 matches no computed class, so setclass is forced to put the record into a bucket.
      p->nodeclass = -1;
      setclass(p);
      p = p->next;
    } while (p != front);
  }
  // Classes depend on a record's angle and its neighbours' angles.
  if (!s->dirtylist.empty()) {
    std::vector<FrontNode*> work;
    work.swap(s->dirtylist);
    for (FrontNode* r : work) {
      if (!r->alive || !r->ring || !r->dirty) continue;
      r->dirty = false;
      setclass(r);
      setclass(r->next);
      setclass(r->prev);
    }
  }
  int32_t best = kClassCount - 1;
  while (best > 0 && !g->head[best]) --best;
  // best is a bucket; bucket 0 (every record stuck) is chosen only when nothing else is left.
  // Among equal priorities the first met from the start wins; on long fronts the walk is
  // bounded and the longest-waiting record of the class is taken instead.
  FrontNode* pick = nullptr;
  FrontNode* p = front;
  int32_t walk = std::min(g->count, kChoiceWalk);
  for (int32_t i = 0; i < walk; ++i, p = p->next)
    if (p->bucket == best) {
      pick = p;
      break;
    }
  if (!pick) pick = g->head[best] ? g->head[best] : front;
  const float a30 = (kPi / 2.0f) / 3.0f;
  // Applies to classes 0 to 4, the records that are neither boundary nor twin. If the pick is more
  // than 30 degrees off a right angle and the next record has a smaller angle, that one is taken:
  // a pick of 170 degrees gives way to a neighbour of 130.
  if (best >= 1 && best - 1 < 5 && std::fabs(pick->angle - kPi / 2.0f) > a30 &&
      pick->next->angle < pick->angle && !pick->next->stuck)
    pick = pick->next;
  chosen = pick;
  return g->count;
}

// Moves the record to bucket 0, where it is chosen only when the other buckets are empty. Renewing
// its angle clears the flag and queues it for its normal bucket again.
void setstuck(FrontNode* r) {
  if (r->stuck || !r->ring) return;
  r->stuck = true;
  bucketremove(r);
  bucketinsert(r);
}
