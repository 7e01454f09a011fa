// Node merging through appendnodes: n random nodes of which 30 % repeat an earlier node
// (within a hundredth of the tolerance), merged into an empty list, in space and on a
// plate. Warm: the output arrays are reused and one untimed merge runs first. Cold: fresh
// output arrays and freshly mapped memory per run, as a user's single merge meets it.
// The merge is linear: nodes/s stays level from 1e4 to 1e6.
//   MeshSeams: the mesh driver's merge (mergenodesinorder): m x m blocks of 101 x 101 nodes
//   (m = 10: 1.02e6 nodes), block by block and row by row as the mapped mesher makes them,
//   one tolerance run per block; the nodes of shared block edges merge.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/model/nodegrid.h"
#include "cpprout/model/nodegridmerge.h"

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

int32_t mergeonce(const std::vector<float>& fresh, std::vector<float>& coords,
                  std::vector<int32_t>& map, int32_t n) {
  AppendNodesRecord r;
  r.coords = coords.data();
  r.nodecount = 0;
  r.newcoords = fresh.data();
  r.map = map.data();
  r.newcount = n;
  r.tolerance = 1e-3f;
  r.merge = 1;
  return appendnodes(r);
}

void merge(benchmark::State& state, bool flat, bool cold) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<float> fresh = makenodes(n, flat);
  std::vector<float> coords(fresh.size());
  std::vector<int32_t> map(static_cast<size_t>(n) + 1);
  int32_t result = mergeonce(fresh, coords, map, n);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      std::vector<float>().swap(coords);
      std::vector<int32_t>().swap(map);
      benchsupport::dropfreememory();
      state.ResumeTiming();
      coords.resize(fresh.size());
      map.resize(static_cast<size_t>(n) + 1);
    }
    result = mergeonce(fresh, coords, map, n);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  state.counters["nodes_kept"] = result;
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  state.SetComplexityN(n);
}

void BM_MergeSpace(benchmark::State& state) { merge(state, false, false); }
void BM_MergePlate(benchmark::State& state) { merge(state, true, false); }
void BM_MergeSpace_Cold(benchmark::State& state) { merge(state, false, true); }

void BM_MergeMeshSeams(benchmark::State& state) {
  const int32_t m = static_cast<int32_t>(state.range(0)), side = 101;
  const int32_t n = m * m * side * side;
  std::vector<float> fresh(3 * (static_cast<size_t>(n) + 1), 0.0f);
  std::vector<int32_t> runends, map(static_cast<size_t>(n) + 1);
  std::vector<float> runtols;
  size_t k = 3;
  for (int32_t bj = 0; bj < m; ++bj)
    for (int32_t bi = 0; bi < m; ++bi) {
      for (int32_t j = 0; j < side; ++j)
        for (int32_t i = 0; i < side; ++i) {
          fresh[k++] = static_cast<float>(bi * (side - 1) + i);
          fresh[k++] = static_cast<float>(bj * (side - 1) + j);
          fresh[k++] = 0.0f;
        }
      runends.push_back(static_cast<int32_t>(k / 3 - 1));
      runtols.push_back(0.2f);
    }
  const float extent = static_cast<float>(m * (side - 1));
  std::vector<float> coords(fresh.size());
  int32_t result = 0;
  for (auto _ : state) {
    std::copy(fresh.begin(), fresh.end(), coords.begin());
    MergeInOrder merge{.box = {0, extent, 0, extent, 0, 0}, .gridtol = extent / 1000,
                       .expectednodes = n, .coords = coords.data(), .newcount = n,
                       .runends = runends.data(), .runtols = runtols.data(),
                       .runs = static_cast<int32_t>(runends.size()), .map = map.data()};
    result = mergenodesinorder(merge);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  state.counters["nodes_kept"] = result;
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_MergeMeshSeams)->Arg(10)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeSpace)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_MergePlate)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_MergeSpace_Cold)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
VORNIKA_BENCHMARK_MAIN()
