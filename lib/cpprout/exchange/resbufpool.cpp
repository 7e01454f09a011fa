#include "cpprout/exchange/resbufpool.h"

#include <algorithm>
#include <cstring>

#include "cpprout/exchange/state.h"
#include "cpprout/model/state.h"

const char* const dxfkindnames[kDxfKinds] = {"POINT",  "LINE",   "CIRCLE", "ARC",
                                             "POLYLINE", "VERTEX", "SOLID",  "3DFACE",
                                             "SEQEND", "TEXT",   "TRACE",  "LWPOLYLINE"};

int32_t dxfkindofname(const char* name) {
  if (!name) return -1;
  for (int32_t k = 0; k < kDxfKinds; ++k)
    if (std::strcmp(name, dxfkindnames[k]) == 0) return k;
  return -1;
}

namespace {

// The next node, linked from the one before it; the pool doubles when it is full.
ResultBuffer& takenode(int16_t code) {
  ResultBufferPool& p = resbufpool;
  if (p.used >= p.capacity) {
    const int32_t grown = std::max(2 * p.capacity, 100);
    p.block.resize(static_cast<size_t>(grown), ResultBuffer{});
    p.capacity = grown;
    // The block moved: the chain 0 -> 1 -> ... -> used - 1 is linked again.
    for (int32_t k = 0; k + 1 < p.used; ++k) p.block[k].next = &p.block[k + 1];
  }
  ResultBuffer& node = p.block[static_cast<size_t>(p.used)];
  node = ResultBuffer{};
  node.code = code;
  if (p.used > 0) p.block[static_cast<size_t>(p.used - 1)].next = &node;
  ++p.used;
  return node;
}

}  // namespace

void initresbufpool(int32_t n) {
  // A pool filled for the other structure type is released first, as it would have been
  // when the current structure changed its type.
  if (resbufpool.structtype != currentstructtype) {
    freeresbufpool();
    resbufpool.structtype = currentstructtype;
  }
  ResultBufferPool& p = resbufpool;
  if (n <= p.capacity) {
    // Only the nodes handed out since the last initialisation hold anything.
    std::fill(p.block.begin(), p.block.begin() + p.used, ResultBuffer{});
    p.used = 0;
    return;
  }
  p.used = 0;
  p.block.assign(static_cast<size_t>(n), ResultBuffer{});
  p.capacity = n;
}

void freeresbufpool() { resbufpool = ResultBufferPool{}; }

void appendlayer(const char* layer) { takenode(8).value.text = layer; }

void appendentity(int32_t kind, const char* layer) {
  takenode(0).value.text = kind >= 0 && kind < kDxfKinds ? dxfkindnames[kind] : "";
  appendlayer(layer);
}

void appendshort(int16_t code, int16_t value) { takenode(code).value.i = value; }

void appendcount(int16_t code, int32_t value) { takenode(code).value.count = value; }

void appendreal(int16_t code, float value) { takenode(code).value.real = value; }

void appendpoint(int16_t code, const float* point) {
  ResultBuffer& node = takenode(code);
  for (int k = 0; k < 3; ++k) node.value.point[k] = point[k];
}

ResultBuffer* resbufchain() { return resbufpool.used > 0 ? resbufpool.block.data() : nullptr; }
