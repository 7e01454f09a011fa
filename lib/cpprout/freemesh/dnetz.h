// Two-dimensional advancing-front mesher.
//
// The unmeshed part of a plane region is kept as one or more fronts: counter-clockwise
// rings of FrontNode records, the region on the left of every front edge. Each step of
// freemesh2d picks the front node of highest priority (classifyfront), forms one to six
// triangles there and moves the front inward, until the front has six nodes or fewer and
// is closed at once (meshsmallpolygon). Only x and y take part; z is carried along.
//
// Arrays: coordinates are float triples, node n at words 3n .. 3n + 2 (slot 0 unused);
// triangles are int32 triples of node numbers from word 0. Both belong to the caller and
// are bounded by the capacities handed in (the vectors are grown to the capacity when
// they are shorter).
//
// Bookkeeping that keeps the mesher fast on large regions (ring sizes, priority buckets,
// a bucket grid of front nodes for the near-node searches, a record pool) lives beside
// the rings in a FrontSpace that every ring built from one loop shares; it is released
// with the last ring.
#pragma once
#include <cstdint>
#include <vector>

struct FrontRing;
struct FrontSpace;

struct FrontNode {
  FrontNode* next = nullptr;
  FrontNode* prev = nullptr;
  int32_t node = 0;
  float length = 0.0f;        // x-y length of the edge to next
  float angle = 0.0f;         // interior angle in radians, 0 .. 2 pi
  int32_t boundary = 0;       // 1 for records of the given loop
  int32_t nodeclass = 0;      // priority of the last classification
  FrontNode* twin = nullptr;  // record across a slit, or none
  // Bookkeeping, not part of the mesher's geometry.
  FrontSpace* space = nullptr;       // pool the record came from
  FrontRing* ring = nullptr;         // ring the record belongs to (none while detached)
  FrontNode* classnext = nullptr;    // neighbours in the ring's priority bucket
  FrontNode* classprev = nullptr;
  int32_t bucket = -1;               // class bucket the record sits in, -1 none
  int32_t gridcell = -1;             // cell of the near-node grid, -1 none
  int32_t gridslot = -1;
  uint32_t serial = 0;               // creation order, decides ties deterministically
  uint32_t stamp = 0;                // marks records of a search window
  bool alive = false;
  bool dirty = false;                // class must be recomputed
  bool twintarget = false;           // some record names this one as twin
  bool stuck = false;                // no rule could work here since its angle last changed
};

// The caller's arrays with their counts and capacities.
struct MeshArrays {
  std::vector<float>* coords = nullptr;
  int32_t nodecount = 0;
  int32_t nodecap = 0;
  std::vector<int32_t>* tris = nullptr;
  int32_t tricount = 0;
  int32_t tricap = 0;
};

// Angles and thresholds in single precision, as the front stores them.
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

// --- front and classification ---------------------------------------------------------

// Builds a counter-clockwise front from node numbers (a repeated closing entry is
// dropped); none when fewer than 3 entries or an edge is shorter than 1e-8.
FrontNode* buildfront(const std::vector<float>& coords, const int32_t* nodes, int32_t n);
void deletefront(FrontNode* front);
FrontNode* findfrontnode(FrontNode* front, int32_t node);
// Links two records across a slit (each names the other as its twin).
void linktwins(FrontNode* a, FrontNode* b);
void removefrontnode(const std::vector<float>& coords, FrontNode* r);
// Recomputes r.length, r.angle and r.next.angle.
void frontangle(const std::vector<float>& coords, FrontNode* r);
// Recomputes r.length, r.prev.length and r.angle.
void frontnodeangle(const std::vector<float>& coords, FrontNode* r);
// Interior angle at a from the direction to b (next) counter-clockwise to the direction
// to c (previous), with both x-y distances.
float cornerangle(const std::vector<float>& coords, int32_t a, int32_t b, int32_t c, float& lb,
                  float& lc);
float fullangle(float sine, float cosine);
// Number of records of the ring; chosen receives the node to work on.
int32_t classifyfront(FrontNode* front, FrontNode*& chosen);
// Number of records of the ring the record belongs to.
int32_t frontcount(const FrontNode* front);

// --- small front polygons --------------------------------------------------------------

inline constexpr int32_t kCloseMode = 0;
inline constexpr int32_t kCutMode = 1;
// Closing mode: triangulates and frees the whole ring of n records. Cutting mode (n 5 or
// 6): cuts the n nodes from v.prev on off the front and triangulates them; 1 = refused.
int32_t meshsmallpolygon(MeshArrays& m, FrontNode* v, int32_t n, float size, int32_t mode);
void splitquadshort(MeshArrays& m, int32_t a, int32_t b, int32_t c, int32_t d);
void splitquadobtuse(MeshArrays& m, int32_t a, int32_t b, int32_t c, int32_t d);
void meshquadrilateral(MeshArrays& m, const int32_t* w, const float* a);
void meshpentagon(MeshArrays& m, const int32_t* w, const float* a);
void meshhexagon(MeshArrays& m, const int32_t* w, const float* a);

// --- element-forming operations ---------------------------------------------------------
//
// Every operation checks what it would create before it changes the front: triangles
// counter-clockwise and not collapsed, not overlapping each other, not crossing or
// touching the front, holding no front node. When that fails it declines: the arrays and
// the front are as before (nodes it added are dropped again), and the caller goes on with
// its next rule.

// The record the next classification starts from; none when declined.
FrontNode* cutcorner(MeshArrays& m, FrontNode* v, float X);
FrontNode* closequadgap(MeshArrays& m, FrontNode* v, float X);
FrontNode* advancereflexpair(MeshArrays& m, FrontNode* v, float t, int32_t count);
// 0 done, 1 declined.
int32_t advanceflatpair(MeshArrays& m, FrontNode* v, int32_t count, float X);
int32_t fillnotch(MeshArrays& m, FrontNode* v, float X);
// 0 done, 1 declined (the new node w stays; the caller drops it).
int32_t replacefrontnode(MeshArrays& m, FrontNode* v, int32_t w, float X);
// 0 accepted (possibly moved), 1 refused (not moved).
int32_t adjustnewnode(MeshArrays& m, int32_t w, FrontNode* f, float size, int32_t count);

// --- front proximity --------------------------------------------------------------------

FrontNode* nearfrontnode(const MeshArrays& m, FrontNode* K, float R, float& distance);
int32_t joinnearfront(MeshArrays& m, FrontNode* K, float X, FrontNode*& first,
                      FrontNode*& second, float& distance);
// The splits below return 0 when done and 1 when declined (nothing changed).
int32_t splitatsharpcorner(MeshArrays& m, FrontNode* K, FrontNode* Q, FrontNode*& first,
                           FrontNode*& second);
int32_t absorbcorner(MeshArrays& m, FrontNode* K, FrontNode* Q, float X, FrontNode*& first,
                     FrontNode*& second);
int32_t bridgebadangles(const MeshArrays& m, FrontNode* A, FrontNode* B);
int32_t bridgequad(MeshArrays& m, FrontNode* A, FrontNode* B, float X, FrontNode*& first,
                   FrontNode*& second);
void bridgequality(const MeshArrays& m, FrontNode* A, FrontNode* B, float& s1, float& s2);
int32_t bridgetriangle(MeshArrays& m, FrontNode* A, FrontNode* B, float X, FrontNode*& first,
                       FrontNode*& second);

// --- driver -----------------------------------------------------------------------------

inline constexpr int32_t kMeshCapacity = 1;  // arrays nearly full; resume with frontout
inline constexpr int32_t kMeshClosed = 2;    // front meshed and freed
inline constexpr int32_t kMeshSplit = 3;     // front replaced by first and second

// Hands the space of the front the coordinates of this run and builds its near-node grid
// for target size S; freemesh2d does this itself, callers of the single operations first.
void preparefront(std::vector<float>& coords, FrontNode* front, float S);
// 1 when node q obstructs the chord a-b.
int32_t blocksedge(const std::vector<float>& coords, int32_t a, int32_t b, int32_t q, float X);
// Arguments of freemesh2d.
struct FrontMeshStep {
  MeshArrays arrays{};               // in/out: the vectors are grown to the capacities
  FrontNode* front = nullptr;
  float size = 0;                    // target size S; not above 0: the front's first edge
  FrontNode* frontout = nullptr;     // out: the front to resume with (kMeshCapacity)
  FrontNode* first = nullptr;        // out: the fronts of a split (kMeshSplit)
  FrontNode* second = nullptr;       // out
};
// Meshes the front until it is closed, split in two, or the arrays are nearly full.
// Returns kMeshCapacity, kMeshClosed or kMeshSplit.
int32_t freemesh2d(FrontMeshStep& step);

// Mends the seams where fronts met, once every front of a region is meshed: around the
// triangles with an angle below 25 degrees, interior edges are turned where that raises
// the smaller angle of their two triangles, and the mesher's nodes (numbers above
// fixednodes) are moved toward the mean of their neighbours where that improves the worst
// triangle around them. Boundary nodes and edges with one triangle stay; no triangle is
// folded. Triangles keep their slots and counter-clockwise order.
void improveseams(std::vector<float>& coords, int32_t nodecount, std::vector<int32_t>& tris,
                  int32_t tricount, int32_t fixednodes);

