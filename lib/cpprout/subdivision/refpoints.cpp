#include "cpprout/subdivision/refpoints.h"

#include <algorithm>
#include <bit>

#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/services.h"

void growrefpoints(int32_t n) {
  n = std::max(n, 10);
  RefPointTable& t = refpoints;
  if (t.capacity > 0 && t.count + n < t.capacity) return;
  t.capacity += n;
  t.records.resize(static_cast<size_t>(t.capacity));
}

void freerefpoints() { refpoints = RefPointTable(); }

void refpointtowords(const RefPointRecord& r, int32_t* w) {
  w[0] = r.elemid;
  w[1] = r.elemindex;
  w[2] = r.edge;
  w[3] = r.count;
  w[4] = r.total;
  for (int k = 0; k < 5; ++k) w[5 + k] = r.segments[k];
  for (int k = 0; k < 4; ++k) w[10 + k] = std::bit_cast<int32_t>(r.positions[k]);
}

void refpointfromwords(const int32_t* w, RefPointRecord& r) {
  r.elemid = w[0];
  r.elemindex = w[1];
  r.edge = w[2];
  r.count = w[3];
  r.total = w[4];
  for (int k = 0; k < 5; ++k) r.segments[k] = w[5 + k];
  for (int k = 0; k < 4; ++k) r.positions[k] = std::bit_cast<float>(w[10 + k]);
}

int32_t refpointcount() { return std::max(refpoints.count, 0); }

void refpointstowords(int32_t* words) {
  const int32_t n = refpointcount();
  for (int32_t k = 0; k < n; ++k)
    refpointtowords(refpoints.records[static_cast<size_t>(k)], words + static_cast<size_t>(k) * kRefPointWords);
}

void setrefpointsfromwords(const int32_t* words, int32_t count) {
  freerefpoints();
  if (count > 0) growrefpoints(count + 10);
  for (int32_t k = 0; k < count; ++k)
    refpointfromwords(words + static_cast<size_t>(k) * kRefPointWords, refpoints.records[static_cast<size_t>(k)]);
  refpoints.count = count;
}

void applyedgedivis(int32_t index) {
  refpointblock = RefPointBlock();
  if (index <= 0) return;
  const int32_t n = std::min<int32_t>(refpoints.count, static_cast<int32_t>(refpoints.records.size()));
  for (int32_t k = 0; k < n; ++k) {
    const RefPointRecord& r = refpoints.records[static_cast<size_t>(k)];
    // A record of another element, or with an edge or count a file could have damaged,
    // gives nothing.
    if (r.elemindex != index || r.edge < 1 || r.edge > 4) continue;
    refpointblock.loaded = 1;
    EdgeRefPoints& e = refpointblock.edges[r.edge];
    e.count = std::clamp(r.count, 0, 4);
    for (int q = 0; q < 4; ++q) e.positions[q] = r.positions[q];
    for (int q = 0; q < 5; ++q) e.segments[q] = r.segments[q];
  }
}
