// The shared edge table on large macro structures: building it over an m x m grid of
// quadrilaterals (1e5 to 1e6 elements), and the reconciliation of the shared-edge counts
// of such a grid in which every other column disagrees with its neighbour (mode 2).
// Counters: elements and elements per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "cpprout/model/edgetable.h"
#include "cpprout/model/state.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/edgecounts.h"
#include "cpprout/subdivision/state.h"
#include "benchmain.h"

namespace {

// Fills macrostruct with nodes and elements numbered from 1, because the counters are incremented
// before use; index 0 stays unused, hence the extra one in both capacities.
void grid(int32_t m) {
  resetmodelstate();
  createstruct(m * m + 1, 8, (m + 1) * (m + 1) + 1, 1);
  StructureContainer& s = macrostruct;
  for (int32_t j = 0; j <= m; ++j)
    for (int32_t i = 0; i <= m; ++i) {
      const int32_t n = ++s.nodecount;
      s.editcoord(n)[0] = static_cast<float>(i);
      s.editcoord(n)[1] = static_cast<float>(j);
    }
  // Nodes run along i first, so a row holds m + 1 of them: for m = 2, node(0, 1) is 4 and the
  // first element gets 1, 2, 5, 4, counter-clockwise.
  auto node = [m](int32_t i, int32_t j) { return j * (m + 1) + i + 1; };
  for (int32_t j = 0; j < m; ++j)
    for (int32_t i = 0; i < m; ++i) {
      const int32_t e = ++s.elemcount;
      int32_t* row = s.editrow(e);
      row[0] = e;
      row[1] = 40;
      row[4] = node(i, j);
      row[5] = node(i + 1, j);
      row[6] = node(i + 1, j + 1);
      row[7] = node(i, j + 1);
      s.elemselect[static_cast<size_t>(e)] = 1;
      int32_t* rec = s.subdivrecord(e);
      defaultsubdivrecord(rec, row);
      // Even columns get 1 and odd columns 2 on these two opposite sides, so neighbouring columns
      // meet with 1 against 2 on their shared edge.
      rec[kRecN2] = rec[kRecN4] = 1 + i % 2;
    }
}

// Rounds to the nearest whole side, so the grid only approximates the argument: 100000 gives 316,
// thus 99856 elements.
int32_t side(int64_t elements) { return static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(elements)))); }

void BM_BuildEdgeTable(benchmark::State& state) {
  const int32_t m = side(state.range(0));
  grid(m);
  const StructureContainer& s = macrostruct;
  for (auto _ : state) {
    buildedgetable(s.rowblock.data(), s.rowwidth, s.elemcount, s.nodecount, 1, s.elemselect.data(), 0);
    benchmark::DoNotOptimize(edgetabcount);
  }
  // Freed once after the loop, so dealing with the table left by the previous pass counts towards
  // the measured time.
  freeedgetable();
  state.counters["elements"] = s.elemcount;
  state.counters["elements/s"] = benchmark::Counter(static_cast<double>(s.elemcount), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReconcileCounts(benchmark::State& state) {
  const int32_t m = side(state.range(0));
  int32_t found = 0;
  for (auto _ : state) {
    // The grid is rebuilt outside the timing, so a pass starts from the same mismatches even if an
    // earlier one changed the counts.
    state.PauseTiming();
    grid(m);
    state.ResumeTiming();
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::vector<int32_t> affected;
    found = checkedgecounts(pairs, 4 * macrostruct.elemcount, affected, 2);
  }
  state.counters["elements"] = m * m;
  state.counters["mismatches"] = found;
  state.counters["elements/s"] = benchmark::Counter(static_cast<double>(m) * m, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_BuildEdgeTable)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// A single iteration keeps the costly untimed grid building from being repeated until a minimum
// time is reached.
BENCHMARK(BM_ReconcileCounts)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

VORNIKA_BENCHMARK_MAIN()
