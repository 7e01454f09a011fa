// Node merging through appendnodes: n random nodes of which 30 % repeat an earlier node
// (within a tenth of the tolerance), merged into an empty list. Linear scaling is the goal.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "cpprout/model/nodegrid.h"

namespace {

std::vector<float> makenodes(int32_t n, bool flat) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> u(0.0f, 100.0f);
  std::uniform_real_distribution<float> jitter(-1e-5f, 1e-5f);
  std::uniform_int_distribution<int32_t> coin(0, 99);
  std::vector<float> c(3 * (static_cast<size_t>(n) + 1), 0.0f);
  for (int32_t k = 1; k <= n; ++k) {
    float* p = &c[3 * static_cast<size_t>(k)];
    if (k > 1 && coin(rng) < 30) {
      const int32_t other = std::uniform_int_distribution<int32_t>(1, k - 1)(rng);
      const float* q = &c[3 * static_cast<size_t>(other)];
      for (int a = 0; a < 3; ++a) p[a] = q[a] + (flat && a == 2 ? 0 : jitter(rng));
    } else {
      p[0] = u(rng);
      p[1] = u(rng);
      p[2] = flat ? 0.0f : u(rng);
    }
  }
  return c;
}

void merge(benchmark::State& state, bool flat) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<float> fresh = makenodes(n, flat);
  std::vector<float> coords(fresh.size());
  std::vector<int32_t> map(static_cast<size_t>(n) + 1);
  int32_t result = 0;
  for (auto _ : state) {
    AppendNodesRecord r;
    r.coords = coords.data();
    r.nodecount = 0;
    r.newcoords = fresh.data();
    r.map = map.data();
    r.newcount = n;
    r.tolerance = 1e-3f;
    r.merge = 1;
    result = appendnodes(r);
    benchmark::DoNotOptimize(result);
  }
  state.counters["nodes_kept"] = result;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  state.SetComplexityN(n);
}

void BM_MergeSpace(benchmark::State& state) { merge(state, false); }
void BM_MergePlate(benchmark::State& state) { merge(state, true); }

}  // namespace

BENCHMARK(BM_MergeSpace)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_MergePlate)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_MAIN();
