#include "cpprout/model/subdivrecord.h"

#include <algorithm>

int32_t unpackedgecounts(const int32_t* record, int32_t* counts) {
  counts[0] = 0;
  int32_t sum = 0;
  for (int32_t k = 0; k < 10; ++k) {
    const int32_t v = record[1 + k];
    const int32_t c[4] = {v % 100, v / 100 % 100, v / 10000 % 100, v / 1000000};
    for (int32_t q = 0; q < 4; ++q) {
      counts[1 + k + 10 * q] = c[q];
      sum += c[q];
    }
  }
  return sum;
}

int32_t packedgecounts(int32_t* record, const int32_t* counts) {
  int32_t limited = 0;
  for (int32_t k = 0; k < 10; ++k) {
    int32_t v = 0, scale = 1;
    for (int32_t q = 0; q < 4; ++q, scale *= 100) {
      const int32_t c = counts[1 + k + 10 * q];
      const int32_t kept = std::clamp(c, 0, kPackedCountLimit);
      if (kept != c) ++limited;
      v += kept * scale;
    }
    record[1 + k] = v;
  }
  return limited;
}

int32_t defaultpatterncode(int32_t type) {
  if (type > 100) return kPatternFreeMesh;
  int32_t code = (type / 10) * 1000;
  if (code == 3000 || code == 6000) code = kPatternTriangleDefault;
  return code;
}

void defaultsubdivrecord(int32_t* record, const int32_t* row) {
  std::fill(record, record + 15, 0);
  record[kRecId] = row[0];
  record[kRecPattern] = defaultpatterncode(row[1]);
}

float recordratio(int32_t word) {
  const float r = static_cast<float>(word) / 1000.0f;
  return r > 0.00001f ? r : 1.0f;
}

RecordCountFault recordcountfault(const int32_t* record, int32_t type) {
  RecordCountFault fault;
  auto check = [&fault](int32_t edge, int32_t count, int32_t limit) {
    if (fault.edge != 0 || (count >= 0 && count <= limit)) return;
    fault = {edge, false, count, limit};
  };
  if (type == 400) {
    int32_t counts[kPackedEdgeCounts + 1];
    unpackedgecounts(record, counts);
    for (int32_t k = 1; k <= kPackedEdgeCounts; ++k) check(k, counts[k], kPackedCountLimit);
  } else {
    const int32_t n = type > 100 ? 10 : 4;
    for (int32_t k = 1; k <= n; ++k) check(k, record[k], kMaxEdgeCount);
  }
  if (fault.edge == 0) {
    check(1, record[kRecLayers], kMaxEdgeCount);
    fault.thirddirection = fault.edge != 0;
  }
  return fault;
}
