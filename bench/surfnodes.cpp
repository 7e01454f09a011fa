// The coincidence test of new surface-mesh nodes: n new parameter pairs against each other and
// against a mesh of n nodes, spread over the surface (few coincide) or packed along one
// boundary closer than the tolerance (most collapse), as a fine division of a curve gives them.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <cstdint>
#include <vector>

#include "cpprout/vdafs/store.h"
#include "cpprout/vdafs/surfnodes.h"

namespace {

VdaSurf unitsurface(int32_t meshnodes) {
  VdaSurf s;
  s.ubreaks = {0.0, 1.0};
  s.vbreaks = {0.0, 1.0};
  s.nodes.resize(static_cast<size_t>(meshnodes) + 1);
  s.nodecount = meshnodes;
  s.nodecapacity = meshnodes;
  uint32_t x = 777;
  for (int32_t k = 1; k <= meshnodes; ++k) {
    x = x * 1664525u + 1013904223u;
    s.nodes[static_cast<size_t>(k)].u = static_cast<float>(x >> 8) / 16777216.0f;
    x = x * 1664525u + 1013904223u;
    s.nodes[static_cast<size_t>(k)].v = static_cast<float>(x >> 8) / 16777216.0f;
  }
  return s;
}

void BM_MarkNodeDuplicates(benchmark::State& state, bool packed) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const VdaSurf surf = unitsurface(n);
  std::vector<float> uv(2 * static_cast<size_t>(n));
  uint32_t x = 12345;
  for (int32_t k = 0; k < n; ++k) {
    x = x * 1664525u + 1013904223u;
    const float r = static_cast<float>(x >> 8) / 16777216.0f;
    // Packed: along v = 0, each a millionth apart, far below the tolerance of a 300th.
    uv[2 * static_cast<size_t>(k)] = packed ? static_cast<float>(k) * 1e-6f : r;
    x = x * 1664525u + 1013904223u;
    uv[2 * static_cast<size_t>(k) + 1] = packed ? 0.0f : static_cast<float>(x >> 8) / 16777216.0f;
  }
  std::vector<int32_t> marks;
  for (auto _ : state) {
    marknodeduplicates(surf, uv.data(), n, marks);
    benchmark::DoNotOptimize(marks.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(BM_MarkNodeDuplicates, spread, false)
    ->RangeMultiplier(10)->Range(1000, 1000000)->Apply(benchsupport::steady)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_MarkNodeDuplicates, packed, true)
    ->RangeMultiplier(10)->Range(1000, 1000000)->Apply(benchsupport::steady)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

VORNIKA_BENCHMARK_MAIN();
