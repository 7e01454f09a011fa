// The result-buffer pool: one drawing entity of a DXF file, while it is converted, as a
// chain of nodes {group code, value}, one node per DXF group. The nodes come from one
// program-wide pool (resbufpool in the exchange state) that the DXF reader initialises
// before every entity; a chain always starts at node 0, and the node appended k-th is node
// k, linked from node k - 1. Initialising the pool again ends the previous chain: only one
// chain exists at a time.
//
// The pool grows when an entity has more groups than it holds (a long LWPOLYLINE has two
// nodes per vertex): the block is moved and the chain relinked, so chains stay intact and
// no node is ever written outside the pool. A pool that has grown keeps its size for later,
// smaller initialisations.
#pragma once
#include <cstdint>
#include <vector>

// The value of a node; which member holds it follows from the group code (valuekind).
union ResultValue {
  double point[3];   // 10..13 and 210: x, y, z
  const char* text;  // 0 the entity name, 8 the layer name; never owned by the node
  int16_t i;         // 62, 66, 70..75
  int32_t count;     // 90
  double real;       // 38, 39, 40, 42, 50, 51
};

struct ResultBuffer {
  ResultBuffer* next;  // null ends the chain
  int16_t code;        // the DXF group code
  ResultValue value;
};

struct ResultBufferPool {
  int32_t capacity = 0;
  int32_t used = 0;
  std::vector<ResultBuffer> block;  // capacity nodes; node i is block[i]
  int32_t structtype = 0;           // the current structure's type when it was initialised
  // Pools compare by their counts: what their nodes hold is scratch.
  bool operator==(const ResultBufferPool& o) const {
    return capacity == o.capacity && used == o.used && block.size() == o.block.size() &&
           structtype == o.structtype;
  }
};

// The entity kinds: index and the name that group 0 of a chain holds.
enum DxfKind : int32_t {
  kDxfPoint = 0,
  kDxfLine = 1,
  kDxfCircle = 2,
  kDxfArc = 3,
  kDxfPolyline = 4,
  kDxfVertex = 5,
  kDxfSolid = 6,
  kDxf3dface = 7,
  kDxfSeqend = 8,
  kDxfText = 9,
  kDxfTrace = 10,
  kDxfLwpolyline = 11,
};
inline constexpr int32_t kDxfKinds = 12;
// The names of the kinds 0..11.
extern const char* const dxfkindnames[kDxfKinds];
// The kind of an entity name; -1 for a name not in the table.
int32_t dxfkindofname(const char* name);

// Used count 0. At most the capacity: the block is zeroed and kept; otherwise n zeroed
// nodes replace it.
void initresbufpool(int32_t n);
// Frees the block; capacity and used count 0 (nothing happens without a pool).
void freeresbufpool();
// Group 0 with the kind's name, then group 8 pointing at layer (appendlayer).
void appendentity(int32_t kind, const char* layer);
// Group 8 pointing at layer (the reader's current layer name).
void appendlayer(const char* layer);
void appendshort(int16_t code, int16_t value);
void appendcount(int16_t code, int32_t value);
void appendreal(int16_t code, float value);            // widened to double
void appendpoint(int16_t code, const float* point);    // three floats, widened
// The first node of the chain; null when the pool holds no node.
ResultBuffer* resbufchain();
