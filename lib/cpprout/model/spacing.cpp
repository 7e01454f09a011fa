#include "cpprout/model/spacing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

void gradedspacing(int32_t& k, float& a, int32_t flag, int32_t& count, float* list) {
  if (k < 0) k = 0;
  if (!(a >= 1e-7f)) a = 1.0f;
  count = k + 2;
  list[3] = 0.0f;
  if (k > 0) {
    // Summed in double so that the series keeps its ratio over hundreds of steps.
    const double r = a;
    double value = 0.0, step, grow = 0.0, factor = 1.0;
    if (flag != 0 && std::fabs(r - 1.0) >= 1e-7) {
      step = (r - 1.0) / (std::pow(r, k + 1) - 1.0);
      factor = r;
    } else {
      step = 2.0 / ((k + 1) * (r + 1.0));
      grow = (r - 1.0) * step / k;
    }
    for (int32_t i = 1; i <= k; ++i) {
      value += step;
      list[3 * (i + 1)] = static_cast<float>(value);
      step = step * factor + grow;
    }
  }
  list[3 * count] = 1.0f;
  for (int32_t i = 1; i <= count; ++i) list[3 * i + 1] = list[3 * i + 2] = 0.0f;
}

void paramgrid(FaceParamGrid& grid) {
  int32_t n1 = grid.n1, n2 = grid.n2;
  float r1 = grid.r1, r2 = grid.r2;
  const int32_t g1 = grid.g1, g2 = grid.g2;
  float *points = grid.points, *work = grid.work;
  int32_t& count = grid.count;
  int32_t c1 = 0, c2 = 0;
  gradedspacing(n1, r1, g1, c1, work);
  float* vlist = work + 3 * static_cast<size_t>(c1);  // v values follow the u values
  gradedspacing(n2, r2, g2, c2, vlist);
  size_t p = 3;
  for (int32_t j = 1; j <= c2; ++j) {
    const float v = vlist[3 * j];
    for (int32_t i = 1; i <= c1; ++i, p += 3) {
      points[p] = work[3 * i];
      points[p + 1] = v;
      points[p + 2] = 0.0f;
    }
  }
  count = c1 * c2;
}

void parameterlines(const float* points, int32_t* lineindex, int32_t count, float* lines,
                    int32_t ncoords, int32_t* /*order*/, int32_t* counts) {
  for (int32_t k = 0; k <= count; ++k)
    lineindex[3 * k] = lineindex[3 * k + 1] = lineindex[3 * k + 2] = 0;
  ncoords = std::clamp(ncoords, 1, 3);
  for (int32_t d = 0; d < 3; ++d) counts[d] = 0;
  for (int32_t d = 0; d < ncoords; ++d) {
    // Values in the order found, and an ordered index of them so that each point finds
    // the earliest value within the tolerance without scanning all of them.
    std::vector<float> found;
    std::multimap<float, int32_t> byvalue;
    for (int32_t k = 1; k <= count; ++k) {
      const float m = points[3 * k + d];
      int32_t best = -1;
      for (auto it = byvalue.lower_bound(m - 0.0002f);
           it != byvalue.end() && it->first <= m + 0.0002f; ++it) {
        const float u = it->first;
        if (u - 0.0001f <= m && m <= u + 0.0001f && (best < 0 || it->second < best))
          best = it->second;
      }
      if (best < 0) {
        best = static_cast<int32_t>(found.size());
        found.push_back(m);
        byvalue.emplace(m, best);
      }
      lineindex[3 * k + d] = best + 1;
    }
    const int32_t n = static_cast<int32_t>(found.size());
    std::vector<int32_t> sorted(n), position(n);
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int32_t x, int32_t y) { return found[x] < found[y]; });
    for (int32_t q = 0; q < n; ++q) {
      position[sorted[q]] = q + 1;
      lines[3 * (q + 1) + d] = found[sorted[q]];
    }
    for (int32_t k = 1; k <= count; ++k) lineindex[3 * k + d] = position[lineindex[3 * k + d] - 1];
    counts[d] = n;
  }
}

void respaceedgepoints(float* points, int32_t count, int32_t k, const float* t, int32_t edge) {
  if (k < 0) return;
  // coordinate tested, the side it selects and the coordinate moved (the key)
  int32_t test = 0, key = 0;
  bool high = false;
  switch (edge) {
    case 1: test = 1; key = 0; high = false; break;
    case 2: test = 0; key = 1; high = true; break;
    case 3: test = 1; key = 0; high = true; break;
    default: test = 0; key = 1; high = false; break;
  }
  std::vector<int32_t> side;
  for (int32_t p = 1; p <= count; ++p) {
    const float c = points[3 * p + test];
    if (high ? c > 0.999f : c < 0.001f) side.push_back(p);
  }
  const int32_t found = static_cast<int32_t>(side.size());
  if (found != k + 2 && found != k + 1) return;
  std::stable_sort(side.begin(), side.end(), [&](int32_t x, int32_t y) {
    return points[3 * x + key] < points[3 * y + key];
  });
  // Edges 3 and 4 run against their key: their parameters are laid out from the far end.
  const bool reversed = edge != 1 && edge != 2;
  for (int32_t q = 1; q <= k && q < found; ++q) {
    const float value = reversed ? 1.0f - t[k + 1 - q] : t[q];
    points[3 * side[q] + key] = value;
  }
}

std::vector<float> gradedvalues(int32_t k, float a, int32_t flag) {
  const int32_t n = std::max(k, 0) + 2;
  std::vector<float> list(3 * static_cast<size_t>(n + 1), 0.0f);
  int32_t count = 0;
  gradedspacing(k, a, flag, count, list.data());
  std::vector<float> values(count);
  for (int32_t i = 0; i < count; ++i) values[i] = list[3 * (i + 1)];
  return values;
}
