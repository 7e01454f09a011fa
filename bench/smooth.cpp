// Distortion correction of a perturbed quadrilateral grid of n elements.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <cmath>
#include <vector>

#include "cpprout/editing/undistort.h"

namespace {

// Times undistort on a square grid whose inner nodes are pushed off their places by a fixed
// pseudo-random sequence. perturbedgrid builds the grid once, and BM_Undistort hands a fresh copy
// to every timed call. Nodes and elements count from 1, so both arrays carry an unused first
// entry.
struct Grid {
  std::vector<int32_t> rows;
  std::vector<float> coords;
  int32_t elems = 0, nodes = 0;
};

Grid perturbedgrid(int32_t elements) {
  // At least 2 per side, since a smaller grid has no inner node to move.
  const int32_t k = std::max(2, static_cast<int32_t>(std::sqrt(double(elements))));
  Grid g;
  g.elems = k * k;
  g.nodes = (k + 1) * (k + 1);
  g.coords.assign(3 * (static_cast<size_t>(g.nodes) + 1), 0);
  uint32_t x = 99;
  for (int32_t j = 0; j <= k; ++j)
    for (int32_t i = 0; i <= k; ++i) {
      float* p = g.coords.data() + 3 * static_cast<size_t>(j * (k + 1) + i + 1);
      const bool inner = i > 0 && j > 0 && i < k && j < k;
      // The top 24 bits over 2^24 give a number from 0 up to 1, so the shift lies within 0.35
      // either way and neighbours one unit apart keep their order.
      x = x * 1664525u + 1013904223u;
      const float dx = inner ? (static_cast<float>(x >> 8) / 16777216.0f - 0.5f) * 0.7f : 0;
      x = x * 1664525u + 1013904223u;
      const float dy = inner ? (static_cast<float>(x >> 8) / 16777216.0f - 0.5f) * 0.7f : 0;
      p[0] = i + dx;
      p[1] = j + dy;
    }
  g.rows.assign((static_cast<size_t>(g.elems) + 1) * 8, 0);
  int32_t e = 0;
  for (int32_t j = 0; j < k; ++j)
    for (int32_t i = 0; i < k; ++i) {
      int32_t* r = g.rows.data() + 8 * static_cast<size_t>(++e);
      // Corners run round the cell: with k = 2 the first element gets nodes 1, 2, 5, 4.
      const int32_t a = j * (k + 1) + i + 1;
      r[0] = e;
      r[1] = 40;
      r[4] = a;
      r[5] = a + 1;
      r[6] = a + k + 2;
      r[7] = a + k + 1;
    }
  return g;
}

void BM_Undistort(benchmark::State& state) {
  const Grid base = perturbedgrid(static_cast<int32_t>(state.range(0)));
  std::vector<int32_t> marks(static_cast<size_t>(base.nodes) + 1);
  for (auto _ : state) {
    state.PauseTiming();
    // Copied with the clock stopped, so each call starts from the same distorted grid and not from
    // coordinates already corrected.
    Grid g = base;
    state.ResumeTiming();
    undistort({.rows = g.rows.data(), .rowwidth = 8, .elemcount = g.elems, .coords = g.coords.data(),
               .nodecount = g.nodes, .anglelimit = 30, .lengthfactor = 0.2f, .nodemarks = marks.data()});
    benchmark::DoNotOptimize(g.coords.data());
  }
  state.SetItemsProcessed(state.iterations() * base.elems);
  state.SetComplexityN(base.elems);
}
BENCHMARK(BM_Undistort)->RangeMultiplier(10)->Range(1000, 100000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

VORNIKA_BENCHMARK_MAIN()
