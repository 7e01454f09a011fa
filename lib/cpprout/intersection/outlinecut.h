// Visibility inside one screen group by outlines (conventions in cutpredicates.h).
//
// The faces of a group are merged into outlines (outlines.h) and every two overlapping
// outlines are classified (outlinepairs.h). An outline that nothing covers is visible as a
// whole, one that lies inside a nearer outline is hidden as a whole. Every other outline
// is cut by each outline in front of it (or of open order): its faces, and the fragments
// earlier occluders left of them, are cut along the occluder's boundary into fragments
// wholly inside or wholly outside it. Outside fragments live on, inside ones are dropped;
// where the order is open, or the cut could not tell, a fragment's centroid decides by its
// depth against the occluder's face there. Fragments of one face are merged again across
// the cut edges where they form a triangle or a convex quadrilateral.
//
// The cut walks the occluder's boundary through the face: it finds where the boundary
// enters a fragment (at an edge or a corner), follows it to where it leaves, and splits the
// fragment along that path (cuttriangle, cutquads); what is left of the walk goes on in the
// new fragments.
//
// Faces that pass through each other (each lies clearly on both sides of the other's plane
// and their depth order changes inside the overlap of their pictures) are found when the
// outline pairs are read: such outlines are cut by each other, and a fragment of such a
// face is divided exactly by the occluder's faces (convexclip.h): the part of each in front
// of it, up to the line where the two planes meet, is cut out (passingcut). The ends of
// the meeting segments are the penetration points. Faces that only meet, one passing
// through the other's plane where the other ends on it (a face standing on another, or one
// whose corner or side lies exactly in the other's plane), are divided so as well: their
// outlines cross only on the meeting line, where their depths are equal, and a walk along
// them cannot tell which side of it is in front. Faces of two outlines that lie in one plane
// where their pictures overlap are divided so too, and hide nothing of each other there: a
// walk would give the overlap to one of them by the rounding of their depths, and the
// other's sides inside it would be lost.
//
// New points are whole units, found again within 4, 4 and 6 units (x, y, depth); cut edges
// get the edge code -1, the face's own edges keep their codes. Pieces thinner than the
// sliver ratio (twice the area below the ratio times the shortest side, or below 1000
// square units) are dropped; one that carries a real edge is kept as a line remnant while
// it is cut.
//
// Where the occluder is one strictly convex face, the fragment lies more than 8 units
// behind its lowest corner and no corner of either comes within 8 units of a side line of
// the other, the walk could meet no touch and no depth conflict: the fragment is clipped
// by the occluder's sides instead, its visible part written as convex polygons in fans of
// triangles and quadrilaterals (the same visible region, fewer pieces).
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/outlines.h"

// How a fragment lies against the occluder while a face is cut.
enum class FragmentSide : int8_t {
  Undecided,  // not known yet: the walk goes on, or the depth at its centroid decides
  Outside,    // outside the occluder: it lives on
  Inside,     // inside the occluder, or dropped (replaced by its pieces, degenerate, a sliver)
  Sliver,     // a sliver kept as the line of its real edge while the face is cut
};
// Inside, or a sliver kept as a line: nothing of the fragment lives on past the cut.
inline bool covered(FragmentSide s) { return s == FragmentSide::Inside || s == FragmentSide::Sliver; }

// A fragment of a face while it is cut. Corners counter-clockwise, corner[3] = 0 for a
// triangle; code[k] belongs to the edge from corner k to the next corner.
struct CutFragment {
  int32_t corner[4] = {0, 0, 0, 0};
  int32_t code[4] = {0, 0, 0, 0};
  FragmentSide side = FragmentSide::Outside;
  // In the group's processing, once the cut that made it is over: the face (1-based) whose
  // visible piece it is; 0 while it is cut, and once it is hidden, cut again or replaced.
  int32_t face = 0;
  // Occluder position where the walk through this fragment goes on; -j: restart the entry
  // search at position j.
  int32_t resume = 0;
  // Point where the occluder enters on edge 1; -(corner 1) when it enters at corner 1.
  int32_t entry = 0;
  // -i pending (the walk ends at position i), 1 finished, 2 replaced by its pieces.
  int32_t walk = 0;
  int32_t box[4] = {0, 0, 0, 0};
  int32_t corners() const { return corner[3] > 0 ? 4 : 3; }
};

// Everything the visibility processing of one group works on.
struct CutWork {
  CutPointPool pool;                // group points (1-based), new points, penetration points
  int32_t facecount = 0;
  std::vector<int32_t> faces;       // four point numbers per face (0-based faces)
  std::vector<int32_t> codes;       // four per face
  std::vector<int32_t> boxes;       // xmin, xmax, ymin, ymax per face
  std::vector<int32_t> sources;     // source face number per face
  GroupOutlines outlines;

  // Fragments from 1 on; fragment 0 unused.
  std::vector<CutFragment> frags{CutFragment{}};
  int32_t fragcount = 0;
  // The cutting's work (kvl000.h): each fragment made, and every two steps of the exact
  // division of faces passing through each other (a step takes half the time of a fragment),
  // the steps taken or, where more, those counted in advance for the pairs found to pass.
  int64_t fragmentsmade = 0, divisionsteps = 0, divisionadvance = 0;
  int64_t work() const { return fragmentsmade + std::max(divisionsteps, divisionadvance) / 2; }
  // What the group may hold and spend (GroupData::fragmentlimit, worklimit); past either,
  // the cutting stops with the status of the limit and the group gives no pieces.
  int64_t fragmentlimit = INT64_MAX;
  int64_t worklimit = INT64_MAX;
  bool stopped = false;
  int32_t stopstatus = kHiddenDone;
  bool overlimit() {
    if (!stopped && (fragcount > fragmentlimit || work() > worklimit)) {
      stopped = true;
      stopstatus = fragcount > fragmentlimit ? kHiddenTooManyPieces : kHiddenTooMuchWork;
    }
    return stopped;
  }
  // Depth conflicts met so far: places where a face came out in front of an occluder that
  // should lie in front of it (rounding where faces touch, or surfaces passing through).
  int64_t conflicts = 0;
  // Faces that pass through a face of another outline (both ways, sorted once the pairs are
  // found): their fragments are divided exactly where those outlines cut them.
  std::vector<std::pair<int32_t, int32_t>> passing;
  // Per face the last occluder outline it was found to pass through (markpassing), or -1.
  std::vector<int32_t> passingmark;

  // The current occluder: its closed node list at positions 1..n (node n = node 1) and the
  // box of each edge j (from node j to node j + 1) at 4 j.
  std::vector<int32_t> onodes{0};
  int32_t on = 0;
  std::vector<int32_t> oboxes;
  int32_t obox[4] = {0, 0, 0, 0};
  int32_t ofaces = -1;              // its outline index
  // Its convex hull, counter-clockwise (x, y pairs): a fragment wholly outside one of the
  // hull's sides cannot meet the occluder and is not cut.
  // Each side as its start, its direction and the margin of 8 units times its length.
  struct HullSide {
    double x, y, dx, dy, margin;
  };
  std::vector<HullSide> ohull;
  // When the occluder is one strictly convex face: its lowest corner depth (a fragment
  // clearly inside it and clearly behind that depth is hidden without a cut); else unset.
  bool oconvex = false;
  int64_t olowest = 0;
  // Fragments clearly behind such a face, away from its corners and sides, are clipped by
  // its sides instead of walked (false: always walked).
  bool clipconvex = true;
  // Scratch lists of the cut routines, kept between cuts.
  std::vector<CutFragment> scratch, slots;
  std::vector<std::pair<int32_t, int32_t>> mergelist;  // (face, fragment) of a merge
  std::vector<std::pair<int64_t, int64_t>> hullpoints, hull;  // the occluder's hull

  int32_t sliver = 12;              // sliver ratio threshold in whole units
  // Depth-relation memories of the cut routines, cleared for the cut of each face: the
  // first depth relation a routine met in this cut (kMemEdgeEntry...).
  int32_t memory[5] = {0, 0, 0, 0, 0};

  // Result faces: four point numbers (0 none), four codes, source face number.
  std::vector<int32_t> rfaces, rcodes, rsources;

  const GroupPoint& pt(int32_t k) const { return pool.points[k]; }
  const GroupPoint* pts() const { return pool.points.data(); }
  CutFragment& frag(int32_t i) { return frags[static_cast<size_t>(i)]; }
  // Appends a fragment and returns its number.
  int32_t addfragment(const CutFragment& f);
  // Position after j, and before j, on the current occluder (n read as 1, 0 as n - 1).
  int32_t after(int32_t j) const { return j + 1 >= on ? 1 : j + 1; }
  int32_t before(int32_t j) const { return j - 1 < 1 ? on - 1 : j - 1; }
  int32_t node(int32_t j) const { return onodes[static_cast<size_t>(j)]; }
  // Appends a penetration point at (x, y, depth) and lists it.
  void penetrationat(int32_t x, int32_t y, int32_t depth);
  // Depth-relation memory k meets relation r at (x, y, depth): true on the first reversal
  // of the relation in the cut of a face (the surfaces pass through each other there),
  // which lists a penetration point there.
  bool depthmemory(int32_t k, int32_t r, int32_t x, int32_t y, int32_t depth);
};

// Names of the depth-relation memories.
enum : int32_t { kMemEdgeEntry = 0, kMemCornerEntry, kMemTriangle, kMemQuad, kMemQuadCorner };

// Depth of the plane of a face or fragment (corners c, 3 or 4) at (x, y): from the corner
// nearest in L1 and its two neighbours; the apex depth when that triangle is degenerate.
int32_t facedepth(const GroupPoint* pts, const int32_t* c, int32_t x, int32_t y);
// How far a point's depth may lie off that plane at (x, y) by the rounding of the points'
// places alone: the plane's change over one unit in x and one in y. On a face seen at a
// slant it is many units, and a face standing on it meets it there.
int32_t planeslack(const GroupPoint* pts, const int32_t* c, int32_t x, int32_t y);
// Side of point c against a -> b as sidetest gives it (1 left, -1 right, 0 on the line).
int32_t sideof(const GroupPoint* pts, int32_t a, int32_t b, int32_t c);
// The same as sidetestplain gives it.
int32_t plainsideof(const GroupPoint* pts, int32_t a, int32_t b, int32_t c);
// Screen length of a -> b (|dx| + |dy|).
int64_t screenlength(const GroupPoint& a, const GroupPoint& b);
// The point of a -> b at screen distance d from a (x, y and depth by integer division by
// the screen length of a -> b).
GroupPoint pointalong(const GroupPoint& a, const GroupPoint& b, int64_t d);
// Crossing of the segments a -> b and u -> v: the point (depth on a -> b), the code of
// crosssegmentsf and the depth relation (1 the occluder in front).
struct CutCrossing {
  GroupPoint p;
  int32_t k = -1, r = 0;
};
CutCrossing cutcrossing(const CutWork& w, int32_t a, int32_t b, int32_t u, int32_t v);

// Group visibility: settles what the pair list decides, cuts the rest, fills the result.
// Stops early, with w.stopped set and the result incomplete, once a limit of w is passed.
void groupvisibility(CutWork& w);
// True when a face of outline L and a face of outline K pass through each other (each lies
// clearly on both sides of the other's plane and their depth order changes inside the
// overlap of their pictures): notes those face pairs and lists the ends of their meeting
// segments as penetration points. Faces that only meet (piecesmeet), and faces in one plane
// that overlap (piecesshareplane), are noted too, with no penetration points.
bool outlinespass(CutWork& w, int32_t L, int32_t K);
// True when face f passes through a face of the current occluder.
bool facepassesoccluder(const CutWork& w, int32_t f);
// The convex polygon ids[0..n), counter-clockwise, codes[k] the code of its side from corner
// k, as a fan of triangles and quadrilaterals from its first corner (the sides inside the
// polygon coded -1): each piece of positive area goes to put(piece), outside the occluder and
// its walk finished. put returns false to stop the fan; then so does this.
template <class Put>
bool fanfragments(const CutWork& w, const int32_t* ids, const int32_t* codes, int32_t n, Put put) {
  for (int32_t j = 1; j < n - 1;) {
    const int32_t last = std::min(j + 2, n - 1);
    CutFragment r;
    r.corner[0] = ids[0];
    r.code[0] = j == 1 ? codes[0] : -1;
    int32_t m = 1;
    for (int32_t k = j; k <= last; ++k, ++m) {
      r.corner[m] = ids[k];
      r.code[m] = k < last ? codes[k] : (last == n - 1 ? codes[n - 1] : -1);
    }
    if (m == 3) r.code[3] = -1;
    j = last;
    int64_t a2 = 0;
    for (int32_t k = 0; k < m; ++k) {
      const GroupPoint &s = w.pt(r.corner[k]), &e = w.pt(r.corner[(k + 1) % m]);
      a2 += int64_t(s.x) * e.y - int64_t(e.x) * s.y;
    }
    if (a2 <= 0) continue;
    r.side = FragmentSide::Outside;
    r.walk = 1;
    if (!put(r)) return false;
  }
  return true;
}
// Notes which faces pass through a face of outline L, the occluder now (passingmark).
void markpassing(CutWork& w, int32_t L);
// Divides each face that passes through occluders exactly, once every occluder was walked:
// deferred holds (face, occluder outline) pairs. Of what the walks left of the face (its
// live fragments, or the whole face while it is not settled) the part of each face of those
// occluders in front of it, up to the planes' meeting line, is cut out, the largest part
// first; the face's fragments are then replaced by its visible pieces (of face number f + 1) and
// the face is settled. A face of which nothing was cut out stays as it was.
void passingcuts(CutWork& w, std::vector<std::pair<int32_t, int32_t>>& deferred, std::vector<char>& settledface);
// Face f (0-based) as a fragment: its corners, codes and box.
CutFragment faceasfragment(const CutWork& w, int32_t f);
// Merges fragments first..first+count-1 of one face across their cut edges (mode 1 inside
// the cut of a face, mode 2 among the live pieces of the group's processing).
void mergefragments(CutWork& w, int32_t first, int32_t count, int32_t mode);

// Cuts face F (corners and codes of a fragment) along the current occluder; mode -1 when
// the occluder lies in front of the face's outline, -4 when their order is open. The
// fragments are appended from the fragment count on.
void cutface(CutWork& w, const CutFragment& F, int32_t mode);
// Drops repeated corners and slivers of fragments first..count.
void cleanslivers(CutWork& w, int32_t first);
void markdegenerate(CutFragment& q);

// Where the occluder enters a fragment (findentry).
struct OccluderEntry {
  int32_t position = 0;   // occluder position of the entering edge; 0 none, -1 F lies in front
  int32_t point = 0;      // the entry point, or where the fragment came out in front
  int32_t order = 0;      // -1 once the fragment came out in front of the occluder somewhere
  bool atcorner = false;  // it enters at corner 1 (the fragment turned so)
};
// Where the occluder, walked from position s (up to t), first enters fragment F; mode as
// cutface takes it.
OccluderEntry findentry(CutWork& w, int32_t s, int32_t t, CutFragment& F, int32_t mode);

// Triangle cuts: new fragments written into out (count c), result rc (0 or 1 cut, -1 no
// cut, -2 depth conflict); j is the occluder position, moved along the path.
void cuttriangle(CutWork& w, int32_t& j, int32_t t, CutFragment& T, int32_t e,
                 std::vector<CutFragment>& out, int32_t& rc);
void cuttrianglecorner(CutWork& w, int32_t& j, int32_t t, CutFragment& T,
                       std::vector<CutFragment>& out, int32_t& rc);

// Quadrilateral cuts of the local list from fragment first (count in/out): result 0 all
// done, 1 fragments still pending, 2 the occluder runs along the first fragment's edge.
void cutquads(CutWork& w, int32_t first, int32_t& count, int32_t mode, int32_t& result);
