// The element checks over whole meshes: corner angles, warping and the duplicate search on
// an n-element quad grid (every tenth element doubled for the duplicate search), and the
// orientation walk from a start element over the same grid.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <cmath>
#include <utility>
#include <vector>

#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/checkelements.h"
#include "cpprout/selection/elementchecks.h"
#include "support/meshfixtures.h"

namespace {

// A k x k quad grid of about n elements in the scratch container, every element selected;
// with doubles, every tenth element is appended once more in reversed cyclic order.
void buildgrid(int32_t n, bool doubles) {
  const int32_t k = std::max(2, static_cast<int32_t>(std::sqrt(static_cast<double>(n))));
  createstruct(k * k + k * k / 10 + 10, 8, (k + 1) * (k + 1) + 10, 3);
  StructureContainer& s = scratchstruct;
  const int32_t first = meshfixtures::addgridnodes(s, k, k, 0);
  meshfixtures::addgridquads(s, k, k, 0, first, [&s](int32_t e) { s.elemselect[e] = 1; });
  if (!doubles) return;
  const int32_t base = s.elemcount;
  for (int32_t e = 1; e <= base; e += 10) {
    const int32_t d = ++s.elemcount;
    int32_t* row = s.editrow(d);
    const int32_t* src = s.row(e);
    for (int32_t w = 0; w < 8; ++w) row[w] = src[w];
    std::swap(row[4], row[5]);
    std::swap(row[6], row[7]);
    row[0] = d;
    s.elemselect[d] = 1;
  }
}

void BM_CornerAngles(benchmark::State& state) {
  buildgrid(static_cast<int32_t>(state.range(0)), false);
  const ElementArrays a = elementarrays(scratchstruct);
  std::vector<int32_t> found(static_cast<size_t>(a.count) + 1);
  float smallest = 0, largest = 0;
  for (auto _ : state) {
    check_corner_angles(a, found.data(), 45, 135, smallest, largest);
    benchmark::DoNotOptimize(found.data());
  }
  state.SetItemsProcessed(state.iterations() * a.count);
  state.SetComplexityN(a.count);
  resetmodelstate();
}
BENCHMARK(BM_CornerAngles)->RangeMultiplier(10)->Range(1000, 1000000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_Torsion(benchmark::State& state) {
  buildgrid(static_cast<int32_t>(state.range(0)), false);
  const ElementArrays a = elementarrays(scratchstruct);
  std::vector<int32_t> found(static_cast<size_t>(a.count) + 1);
  float largest = 0;
  for (auto _ : state) {
    checktorsion(a, found.data(), 5, nullptr, largest);
    benchmark::DoNotOptimize(found.data());
  }
  state.SetItemsProcessed(state.iterations() * a.count);
  state.SetComplexityN(a.count);
  resetmodelstate();
}
BENCHMARK(BM_Torsion)->RangeMultiplier(10)->Range(1000, 1000000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_DoubleElements(benchmark::State& state) {
  buildgrid(static_cast<int32_t>(state.range(0)), true);
  const ElementArrays a = elementarrays(scratchstruct);
  std::vector<int32_t> found(static_cast<size_t>(a.count) + 1);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  DuplicateIndex index;
  int32_t n = 0;
  for (auto _ : state) n = find_double_elements(a, -1, found.data(), pairs, index);
  state.counters["pairs"] = n;
  state.SetItemsProcessed(state.iterations() * a.count);
  state.SetComplexityN(a.count);
  resetmodelstate();
}
BENCHMARK(BM_DoubleElements)->RangeMultiplier(10)->Range(1000, 1000000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_OrientByStartElement(benchmark::State& state) {
  buildgrid(static_cast<int32_t>(state.range(0)), false);
  StructureContainer& s = scratchstruct;
  // Every other row of elements reversed: half of the grid is found.
  const int32_t k = static_cast<int32_t>(std::sqrt(static_cast<double>(s.elemcount)));
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (((e - 1) / k) % 2 == 1) std::swap(s.editrow(e)[5], s.editrow(e)[7]);
  std::vector<int32_t> found(static_cast<size_t>(s.elemcount) + 1);
  int32_t n = 0;
  for (auto _ : state) n = orientbystartelement(s, 1, found.data());
  state.counters["found"] = n;
  state.SetItemsProcessed(state.iterations() * s.elemcount);
  state.SetComplexityN(s.elemcount);
  resetmodelstate();
}
BENCHMARK(BM_OrientByStartElement)->RangeMultiplier(10)->Range(1000, 1000000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

VORNIKA_BENCHMARK_MAIN()
