// Node compression: merging the shared nodes of two touching grids of n nodes in all.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <cmath>
#include <vector>

#include "cpprout/editing/compressnodes.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "support/meshfixtures.h"

namespace {

// Two k x k quad grids side by side whose shared column is doubled; the nodes are in
// storage order with a small jitter below the tolerance.
void buildtwogrids(int32_t nodes) {
  const int32_t k = std::max(2, static_cast<int32_t>(std::sqrt(nodes / 2.0)) - 1);
  const int32_t per = (k + 1) * (k + 1);
  createstruct(2 * k * k + 10, 8, 2 * per + 10, 3);
  StructureContainer& s = scratchstruct;
  for (int32_t g = 0; g < 2; ++g) {
    const int32_t first = meshfixtures::addgridnodes(s, k, k, 0, 0, static_cast<float>(g * k));
    for (int32_t j = 0; j <= k; ++j)
      for (int32_t i = 0; i <= k; ++i)
        s.editcoord(meshfixtures::gridnode(i, j, 0, k, k, first))[0] += ((i * 7 + j * 3) % 5) * 1e-4f;
    meshfixtures::addgridquads(s, k, k, 0, first, [&s](int32_t e) { s.elemselect[e] = 1; });
  }
}

void BM_CompressNodes(benchmark::State& state) {
  const int32_t nodes = static_cast<int32_t>(state.range(0));
  int32_t after = 0;
  for (auto _ : state) {
    state.PauseTiming();
    buildtwogrids(nodes);
    state.ResumeTiming();
    compressnodes(3, 0.01f, kCompressSubdivision, nullptr, 0);
    after = scratchstruct.nodecount;
  }
  state.counters["nodes_after"] = after;
  state.SetItemsProcessed(state.iterations() * nodes);
  state.SetComplexityN(nodes);
  resetmodelstate();
}
BENCHMARK(BM_CompressNodes)->RangeMultiplier(10)->Range(10000, 1000000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FindCoincidentNodes(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<float> c(3 * (static_cast<size_t>(n) + 1));
  uint32_t x = 12345;
  for (size_t k = 3; k < c.size(); ++k) {
    x = x * 1664525u + 1013904223u;
    c[k] = static_cast<float>(x >> 8) / 16777216.0f;
  }
  std::vector<int32_t> partner(static_cast<size_t>(n) + 1);
  const float tol = 0.2f / std::cbrt(static_cast<float>(n));
  int32_t found = 0;
  for (auto _ : state) found = findcoincidentnodes(c.data(), partner.data(), n, tol, nullptr, 0);
  state.counters["pairs"] = found;
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_FindCoincidentNodes)->RangeMultiplier(10)->Range(10000, 1000000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same cloud plus one node far away (1000, 1000, 1000), and two such clouds 5000
// apart: the spread of the box must not crowd the cloud into a few cells.
void spreadcase(benchmark::State& state, bool twoclusters) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int32_t total = twoclusters ? 2 * n : n + 1;
  std::vector<float> c(3 * (static_cast<size_t>(total) + 1));
  uint32_t x = 12345;
  for (size_t k = 3; k < 3 * (static_cast<size_t>(n) + 1); ++k) {
    x = x * 1664525u + 1013904223u;
    c[k] = static_cast<float>(x >> 8) / 16777216.0f;
  }
  if (twoclusters) {
    for (size_t k = 3 * (static_cast<size_t>(n) + 1); k < c.size(); ++k)
      c[k] = c[k - 3 * static_cast<size_t>(n)] + ((k % 3) == 0 ? 5000.0f : 0.0f);
  } else {
    c[3 * static_cast<size_t>(total)] = c[3 * static_cast<size_t>(total) + 1] =
        c[3 * static_cast<size_t>(total) + 2] = 1000.0f;
  }
  std::vector<int32_t> partner(static_cast<size_t>(total) + 1);
  const float tol = 0.2f / std::cbrt(static_cast<float>(n));
  int32_t found = 0;
  for (auto _ : state)
    found = findcoincidentnodes(c.data(), partner.data(), total, tol, nullptr, 0);
  state.counters["pairs"] = found;
  state.SetItemsProcessed(state.iterations() * total);
  state.SetComplexityN(total);
}
void BM_FindCoincidentNodesOutlier(benchmark::State& s) { spreadcase(s, false); }
void BM_FindCoincidentNodesTwoClusters(benchmark::State& s) { spreadcase(s, true); }
BENCHMARK(BM_FindCoincidentNodesOutlier)->RangeMultiplier(10)->Range(10000, 1000000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_FindCoincidentNodesTwoClusters)->RangeMultiplier(10)->Range(10000, 1000000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

VORNIKA_BENCHMARK_MAIN()
