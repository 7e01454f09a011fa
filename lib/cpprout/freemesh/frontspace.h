// Internal bookkeeping of the advancing-front mesher, shared by its source files.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "cpprout/freemesh/dnetz.h"

inline constexpr int32_t kClassCount = 60;
// Longest turning-window walk; nodes farther along the ring lie far outside every search
// radius on all but a curled-up front, where the wedge tests keep them out.
inline constexpr int32_t kWindowMax = 64;
// Nodes looked at from the start record when choosing among equal priorities.
inline constexpr int32_t kChoiceWalk = 32;

struct FrontSpace;

struct FrontRing {
  FrontSpace* space = nullptr;
  int32_t count = 0;
  bool fullclassify = true;  // classes of every record unknown (new ring)
  FrontNode* head[kClassCount] = {};
  FrontNode* tail[kClassCount] = {};
};

// Bucket grid of the front records of every ring of one space, by node position.
struct FrontGrid {
  bool ready = false;
  double x0 = 0, y0 = 0, cell = 1;
  int32_t nx = 0, ny = 0;
  std::vector<std::vector<FrontNode*>> cells;
};

struct FrontSpace {
  int32_t rings = 0;
  uint32_t serial = 0;
  uint32_t stamp = 0;
  double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // box of the loop
  const std::vector<float>* coords = nullptr;  // the caller's coordinates of this call
  std::vector<std::unique_ptr<FrontNode[]>> chunks;
  std::vector<FrontNode*> freelist;
  std::vector<FrontNode*> dirtylist;
  std::vector<FrontNode*> twinholders;
  std::vector<FrontNode*> nearby;  // scratch of the near-node searches
  std::vector<FrontNode*> checkset;  // scratch of the validity checks
  std::vector<int32_t> checkedges;
  double maxedge = 0;              // longest front edge seen so far
  FrontGrid grid;
};

// Geometry on the caller's coordinates.
inline double px(const std::vector<float>& c, int32_t n) { return c[3 * (size_t)n]; }
inline double py(const std::vector<float>& c, int32_t n) { return c[3 * (size_t)n + 1]; }
inline double dist2(const std::vector<float>& c, int32_t a, int32_t b) {
  double dx = px(c, b) - px(c, a), dy = py(c, b) - py(c, a);
  return dx * dx + dy * dy;
}
inline double dist(const std::vector<float>& c, int32_t a, int32_t b) {
  return std::sqrt(dist2(c, a, b));
}
// cross(a - v, b - v) and dot(a - v, b - v)
inline double cross3(const std::vector<float>& c, int32_t v, int32_t a, int32_t b) {
  return (px(c, a) - px(c, v)) * (py(c, b) - py(c, v)) -
         (py(c, a) - py(c, v)) * (px(c, b) - px(c, v));
}
inline double dot3(const std::vector<float>& c, int32_t v, int32_t a, int32_t b) {
  return (px(c, a) - px(c, v)) * (px(c, b) - px(c, v)) +
         (py(c, a) - py(c, v)) * (py(c, b) - py(c, v));
}
// Sine from v->a to v->b (cross over both lengths); 0 for a zero length.
inline double sine3(const std::vector<float>& c, int32_t v, int32_t a, int32_t b) {
  double l = dist(c, v, a) * dist(c, v, b);
  return l > 0 ? cross3(c, v, a, b) / l : 0.0;
}
// Corner test: fails (returns true) when the angle at v between v->a and v->b is acute
// and its sine is below s.
inline bool cornerfails(const std::vector<float>& c, int32_t v, int32_t a, int32_t b, double s) {
  return dot3(c, v, a, b) > 0 && sine3(c, v, a, b) < s;
}
inline double deg(double d) { return d * 3.14159265358979323846 / 180.0; }
// Unit left normal of the directed edge a -> b; zero for an edge of zero length.
inline void leftnormal(const std::vector<float>& c, int32_t a, int32_t b, double& nx, double& ny) {
  double dx = px(c, b) - px(c, a), dy = py(c, b) - py(c, a);
  double l = std::sqrt(dx * dx + dy * dy);
  if (l <= 0) l = 1;
  nx = -dy / l;
  ny = dx / l;
}
// Unit-vector sum at v toward a and b over the lengths la and lb, as the node-placing
// operations use it; a zero length leaves its side out.
inline void bisectorsum(const std::vector<float>& c, int32_t v, int32_t a, double la, int32_t b,
                        double lb, double& dx, double& dy) {
  dx = dy = 0;
  if (la > 0) {
    dx += (px(c, a) - px(c, v)) / la;
    dy += (py(c, a) - py(c, v)) / la;
  }
  if (lb > 0) {
    dx += (px(c, b) - px(c, v)) / lb;
    dy += (py(c, b) - py(c, v)) / lb;
  }
}

// Record management.
FrontNode* newrecord(FrontSpace* s);
// A copy of every geometric field of r (node, length, angle, boundary, class, twin), detached.
FrontNode* copyrecord(FrontNode* r);
// Makes a detached record a member of ring (count, grid, class bucket).
void attach(FrontRing* ring, FrontNode* r);
// Takes a record out of its ring's bookkeeping (the links stay as they are).
void detach(FrontNode* r);
// Detaches (when needed) and frees the record, clearing the twin relations that name it.
void destroyrecord(FrontNode* r);
void markdirty(FrontNode* r);
// No rule could work at r: it is chosen again only when its corner has changed or when
// every record of its ring is stuck.
void setstuck(FrontNode* r);
// Links a new record between a and a.next (a.next = r).
void insertafter(FrontNode* a, FrontNode* r);
// Frees the records of a ring that is detached or about to vanish, whatever its state.
void freering(FrontNode* r);
// After the records of one ring have been relinked into two rings holding a and b,
// gives the smaller its own ring object. Rings of fewer than 3 records are freed; the
// survivors are returned through a and b (none for a freed ring).
void splitrings(FrontNode*& a, FrontNode*& b);
// A new mesh node at (x, y, 0), or a drop of the last one.
int32_t addnode(MeshArrays& m, double x, double y, double z = 0.0);
inline void dropnode(MeshArrays& m) { --m.nodecount; }
void addtri(MeshArrays& m, int32_t a, int32_t b, int32_t c);
// The quadrilateral a b c d as two triangles along the diagonal a-c (alongac) or b-d; the
// callers decide which diagonal, each with its own tie rule.
void splitquad(MeshArrays& m, int32_t a, int32_t b, int32_t c, int32_t d, bool alongac);
// Builds the near-node grid of the space for target size S (no-op when built).
void buildgrid(FrontSpace* s, const std::vector<float>& coords, float S);
// Records of the grid near (x, y) within half-width h, the same ring as ring.
void gridquery(FrontSpace* s, double x, double y, double h, std::vector<FrontNode*>& out);
// Marks the turning window around K with a new stamp (stepback: the forward limit moves
// back by one when more than one node was visited; exceed: the walks stop when the sum
// exceeds 90 degrees instead of reaching it). Returns false when the window covers the
// whole ring (no candidates).
bool markwindow(FrontNode* K, int32_t count, bool stepback, bool exceed, uint32_t& stamp);
// A near-node search around (x, y): the records of K's ring within lim of it (and within
// manhattan in |dx| + |dy|) go to the space's nearby list with others of the grid, and
// the turning window around K is marked as markwindow does (same arguments, same result)
// for every one of those records; records farther off may be left unmarked, since on a
// long ring the walks stop once they have passed every record within reach.
bool searchwindow(const std::vector<float>& c, FrontNode* K, int32_t count, bool stepback,
                  bool exceed, double x, double y, double lim, double manhattan, uint32_t& stamp);
inline const std::vector<float>& cref(const MeshArrays& m) { return *m.coords; }
// A new mesh node midway between a and b.
inline int32_t midpoint(MeshArrays& m, int32_t a, int32_t b) {
  const std::vector<float>& c = cref(m);
  return addnode(m, 0.5 * (px(c, a) + px(c, b)), 0.5 * (py(c, a) + py(c, b)));
}
// A fresh detached record for node in the space of near.
inline FrontNode* newfrontnode(FrontNode* near, int32_t node) {
  FrontNode* r = newrecord(near->space);
  r->node = node;
  return r;
}

// Validity of the triangles written from index first on, against the directed front edges
// given as node pairs (and their end nodes) and against each other.
bool trianglesclear(const MeshArrays& m, int32_t first, const std::vector<int32_t>& edges);
// Triangulates the small polygon w (n = 3 .. 6 nodes with their angles) by the angle
// rules, or into ears when the rules' triangles are not sound within the polygon.
void meshring(MeshArrays& m, const int32_t* w, const float* a, int32_t n);
// Cuts a simple counter-clockwise polygon into ears, the best-shaped first.
void earclip(MeshArrays& m, std::vector<int32_t> w);
// The same against every front record of the space that can reach the new triangles.
bool newtrianglesvalid(MeshArrays& m, FrontNode* near, int32_t first);
// Takes back what a declined operation wrote: triangles from tri0 and nodes after node0.
inline void rollback(MeshArrays& m, int32_t tri0, int32_t node0) {
  m.tricount = tri0;
  m.nodecount = node0;
}
// The triangles from first on are sound: keep them; otherwise take them back together
// with the nodes after node0.
inline bool keepvalid(MeshArrays& m, FrontNode* near, int32_t tri0, int32_t node0) {
  if (newtrianglesvalid(m, near, tri0)) return true;
  rollback(m, tri0, node0);
  return false;
}
