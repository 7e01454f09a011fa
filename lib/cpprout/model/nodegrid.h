// Node grid: a uniform bucket grid over a bounding box that finds the node nearest to a
// point within a tolerance, and the merging of node lists built on it (appendnodes).
// Arrays are 1-based, three floats per node; boxes are {xmin, xmax, ymin, ymax, zmin, zmax}.
// There is one grid at a time (the global nodegrid); a user sets it up, uses it and frees it
// within one operation.
#pragma once
#include <cstdint>
#include <vector>

// Node numbers per bucket; a bucket is 32 ints: count, 30 node numbers, next bucket.
inline constexpr int32_t kBucketNodes = 30;
inline constexpr int32_t kBucketWords = 32;

// One node of a merge's grid: a copy of its coordinates and its number (see appendnodes).
struct MergeEntry {
  float x, y, z;
  int32_t v;
  bool operator==(const MergeEntry&) const = default;
};

struct NodeGrid {
  float x0 = 0, y0 = 0, z0 = 0;     // box minimum
  float cx = 0, cy = 0, cz = 0;     // cell size per axis
  int32_t nx = 0, ny = 0, nz = 0;   // cells per axis
  int32_t celltotal = 0;
  std::vector<int32_t> heads;       // per cell (1-based) its first bucket, 0 = empty
  std::vector<int32_t> tails;       // per cell its last bucket, so filing never walks a chain
  std::vector<int32_t> pool;        // bucket b occupies words b*32 .. b*32+31 (b from 1)
  int32_t poolcapacity = 0;         // buckets
  int32_t bucketstaken = 0;
  // Working arrays of appendnodes, kept from one merge to the next so that a repeated merge
  // reuses mapped memory (nodegridinit and nodegridfree release them).
  std::vector<int32_t> mergefirst;
  std::vector<MergeEntry> mergeentries;
  bool operator==(const NodeGrid&) const = default;
};

// Sets up a new grid over the box (freeing the previous one). The tolerance becomes at least
// the largest extent / 1000; a given 0 is replaced by the tolerance used. The cell limit
// (clamped to 2..12) bounds the cells per axis for small node sets; expectednodes, when
// positive, lets the cell count grow to about half a bucket of nodes per cell (down to
// cells of a thousandth of the extent) so that large sets stay linear.
void nodegridinit(const float box[6], float& tolerance, int32_t celllimit,
                  int32_t expectednodes = 0);
void nodegridfree();
// Files nodes 1..nodecount in order.
void nodegridinsert(const float* coords, int32_t nodecount);
// Arguments of nodegridfind that stay the same over a run of lookups: built once, outside
// the loop, and handed to every lookup.
struct NodeGridLookup {
  float* coords = nullptr;            // 1-based; mode 0 appends here
  int32_t nodecount = 0;              // in/out
  float tol = 0;
  int32_t mode = -1;
  int32_t owntolflag = 0;
  const float* owntols = nullptr;     // by node number, read with owntolflag
};
// The node nearest to point within tol (squared distance <= tol^2; ties: the first visited,
// cells x-outer, z-inner, filing order inside a cell). With owntolflag the winner is refused
// when its own tolerance is below its distance. When none is found: mode < 0 returns 0;
// mode 0 appends the point as node nodecount + 1 (moving its coordinates from slot position
// when that differs), files it and returns its number; mode > 0 files node position and
// returns 0.
int32_t nodegridfind(NodeGridLookup& look, const float point[3], int32_t position = 0);
int32_t nodegridbucket();  // a fresh, cleared bucket
// Cell numbers of a point per axis (1-based, clamped into the grid).
void nodegridcell(const float point[3], int32_t& i, int32_t& j, int32_t& k);

// Arguments of appendnodes. The existing arrays must have room for nodecount + newcount
// nodes; every array is 1-based.
struct AppendNodesRecord {
  float* coords = nullptr;            // existing coordinates, new ones are placed behind
  int32_t nodecount = 0;              // in/out
  const float* newcoords = nullptr;
  int32_t* map = nullptr;             // out: new node k -> final node number
  int32_t newcount = 0;
  float tolerance = 0;
  int32_t merge = 0;
  int32_t owntolflag = 0;
  float* owntols = nullptr;           // per existing node; the new ones are placed behind
  const float* newtols = nullptr;
  int32_t* nodeids = nullptr;         // per existing node; merged/appended nodes take new IDs
  const int32_t* newids = nullptr;
  int32_t idflag = 0;
};
// Appends the new nodes, merging each with the nearest node within the tolerance when
// merging is asked for; returns the new node count.
int32_t appendnodes(AppendNodesRecord& r);
