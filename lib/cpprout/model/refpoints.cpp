#include "cpprout/model/refpoints.h"

#include <algorithm>
#include <bit>

#include "cpprout/model/structure.h"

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

bool hasrefpoints() { return refpoints.count > 0; }

void relinkrefpoints() {
  const StructureContainer& s = macrostruct;
  int32_t kept = 0;
  for (int32_t q = 0; q < refpoints.count; ++q) {
    RefPointRecord r = refpoints.records[static_cast<size_t>(q)];
    int32_t e = r.elemindex;
    if (e < 1 || e > s.elemcount || s.row(e)[0] != r.elemid) {
      e = 0;
      for (int32_t i = 1; i <= s.elemcount && e == 0; ++i)
        if (s.row(i)[0] == r.elemid) e = i;
    }
    if (e == 0) continue;
    r.elemindex = e;
    refpoints.records[static_cast<size_t>(kept++)] = r;
  }
  for (int32_t q = kept; q < refpoints.count; ++q) refpoints.records[static_cast<size_t>(q)] = RefPointRecord();
  refpoints.count = kept;
}
