// Integer predicates of the hidden-surface library on group points.
//
// Contract (stated once for crosssegments.h and cornerclass.h as well):
// - A group point is three int32 values x, y and depth; larger depth is nearer to the eye.
//   Points are addressed by 1-based point numbers into a point array; "the same point" means
//   the same point number, never equal coordinates.
// - Screen length is the L1 length |dx| + |dy| on x and y.
// - The library scales every group into about +-16000 units; every predicate here is exact
//   (64-bit intermediates, no overflow) for coordinates within +-kGroupCoordLimit.
// - Tolerances are fixed integers (2m for sidetest, 3 units for alongtest, 4/4/6 for the
//   duplicate search); they are part of each routine's result, not rounding noise.
#pragma once
#include <cstdint>
#include <vector>

struct GroupPoint {
  int32_t x = 0, y = 0, depth = 0;
};

inline constexpr int32_t kGroupCoordLimit = 131072;

// Side of c against the directed segment a -> b: s = +1 left (counter-clockwise), -1 right,
// 0 collinear within 2 x the larger screen length; p is c's place along the line when
// collinear (-1 behind a, +1 beyond b, 0 between). Short segments (below 20) are re-based on
// b when c is nearer to b than to a; then p = -1 means beyond b and +1 beyond a. Two equal
// point numbers give s = p = 0.
void sidetest(const GroupPoint* pts, int32_t a, int32_t b, int32_t c, int32_t& s, int32_t& p);
// The same without re-basing: p = -1 behind a, +1 farther from a than b is, else 0.
void sidetestplain(const GroupPoint* pts, int32_t a, int32_t b, int32_t c, int32_t& s,
                   int32_t& p);
// Position of c along a -> b with tolerance 3: -1 behind or at a, 2 at b, 1 beyond b, 3
// between a and b.
int32_t alongtest(const GroupPoint* pts, int32_t a, int32_t b, int32_t c);

// Point pool of a group with the duplicate search and the penetration point list.
struct CutPointPool {
  std::vector<GroupPoint> points{GroupPoint{}};  // point j at position j; position 0 empty
  int32_t count = 0;
  int32_t outlinestart = 0;  // point count when the current outline became current
  std::vector<int32_t> penpoints;  // penetration point numbers, 1-based slots
  int32_t pencount = 0;
  int32_t pencapacity = 0;

  // The first point from the outline start mark on within 4, 4 and 6 units of (x, y,
  // depth), or a new point appended with those values.
  int32_t findoraddpoint(int32_t x, int32_t y, int32_t depth);
  // Appends a point without the duplicate search; returns its number.
  int32_t addpoint(int32_t x, int32_t y, int32_t depth);
  // Appends k to the penetration point list (500 entries first, then 200 more whenever the
  // count exceeds the capacity - 2).
  void addpenpoint(int32_t k);
  void growpenetrationlist();
  void clearpenetrationlist();

 private:
  // The duplicate search looks only at points from the outline start mark on; they are
  // chained per bucket of 8 x 8 screen units and 16 units of depth (hashed), so a search reads
  // the few points near (x, y, depth) instead of every point the current outline made. Buckets belong to the mark they
  // were filled for (stamp), so a new mark empties the index without clearing it. The table
  // holds at least as many buckets as points indexed (it doubles and is filled again as they
  // grow): an outline that makes many points (faces round one axis are one outline) would
  // otherwise chain them by the hundred per bucket.
  int32_t bucketbits = 10;
  std::vector<int32_t> buckethead;   // newest point of each bucket, 0 for none
  std::vector<uint32_t> bucketstamp;
  std::vector<int32_t> nextinbucket;  // next older point of the same bucket, by point number
  uint32_t stamp = 0;
  int32_t indexedstart = -1;  // outline start mark the index was built for
  int32_t indexed = 0;        // points numbered up to here are in the index
  void indexpoint(int32_t k);
};
