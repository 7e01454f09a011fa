#include "cpprout/subdivision/estimate.h"

#include "cpprout/model/subdivrecord.h"

#include <algorithm>
#include <limits>


namespace {

constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();

// 3^e, held at kLargest (counts reach 120, far past what 64 bits hold).
int64_t power3(int32_t e) {
  int64_t p = 1;
  for (int32_t i = 0; i < e && p < kLargest; ++i) p *= 3;
  return std::min(p, kLargest);
}

int64_t mul(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  if (a > kLargest / b) return kLargest;
  return a * b;
}

int32_t held(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, kLargest)); }

// A type-105 polygon with a further positive entry after its closing node is extruded.
bool hasextrusionpoint(const int32_t* row, int32_t rowwidth) {
  for (int32_t w = 6; w < rowwidth - 1; ++w)
    if (row[w] == row[4]) return row[w + 1] > 0;
  return false;
}

}  // namespace

int32_t estimatesubdivision(const int32_t* row, int32_t rowwidth, int32_t* record,
                            int32_t& nodes, int32_t& volume) {
  const int32_t type = row[1];
  const int64_t n1 = record[kRecN1], n2 = record[kRecN2], n3 = record[kRecN3],
                n4 = record[kRecN4];
  const int64_t layers = record[kRecLayers];
  const int32_t code = record[kRecPattern];
  const int32_t sub = patternsubpattern(code);
  int64_t e = 0, n = 0;
  volume = 0;
  bool extruded = false;
  if (type == 400) {
    int32_t counts[kPackedEdgeCounts + 1];
    const int64_t s = unpackedgecounts(record, counts);
    e = n = (s / 3) * (s / 3) + 100;
  } else if (type > 100) {
    int64_t s = 0;
    for (int32_t w = 1; w <= 10; ++w) {
      if (record[w] < 0) record[w] = 0;
      s += record[w];
    }
    const int64_t b = (s + 3) / 4;
    e = (2 * b + 2) * (b + 1);
    n = (2 * b + 4) * (b + 2);
    extruded = type == 105 && hasextrusionpoint(row, rowwidth);
  } else if (code < 10000) {
    e = (n1 + 1) * (n2 + 1);
    n = (n1 + 2) * (n2 + 2);
  } else if (type / 10 == 3 || type / 10 == 6) {
    if (sub == 31 || sub == 35) {
      e = (n1 + 1) * (n2 + 1) / 2;
    } else if (sub == 33) {
      e = (n1 + 1) * (n2 + 1);
    } else if (sub == 34) {
      e = 3 * (n1 + 1) * (n1 + 1) / 4;
    } else if (sub == 36) {
      const int64_t h = n1 / 2;
      e = 6 * (h + 1) * (h + 1);
    } else {
      const int64_t c = (n1 + n4 + 4) * (n2 + n3 + 4) / 2;
      e = c + c / 10;
    }
    n = e + n1 + n2 + n3 + n4 + 2;
  } else {
    if (sub < 6) {
      e = (n1 + 1) * (n2 + 1) + (n2 + 1) * (n2 + 2) / 2;
    } else if (sub >= 7 && sub <= 11) {
      e = mul(2 * (n1 + 1), power3(static_cast<int32_t>(n2 + 1)));
    } else if (sub == 21 || sub == 23) {
      e = mul(4 * (n1 + 1), power3(static_cast<int32_t>(n2 + 1)));
    } else if (sub == 22) {
      e = n1 * n1 + 1;
    } else if (sub == 24 || sub == 25) {
      e = 3 * (n1 + n2 + 2) + (n1 - 3) * (n2 - 3) / 4;
    } else if (sub == 26) {
      e = 4 * (n1 + 1) * (n2 + 1);
    } else if (sub == 42) {
      e = (n1 + n4 + 2) * (n2 + n3 + 2) / 2;
    } else {
      e = (n1 + n4 + 2) * (n2 + n3 + 2) / 3;
    }
    n = std::min(e + 2 * (n1 + n2 + n3 + n4) + 8, kLargest);
  }
  if ((type >= 50 && type <= 100) || extruded) {
    volume = 1;
    if (layers > 0 || extruded) {
      const int64_t l = std::max<int64_t>(layers, 0);
      e = mul(e, l + 1);
      n = mul(n, l + 2);
    }
  }
  nodes = held(n);
  return held(e);
}
