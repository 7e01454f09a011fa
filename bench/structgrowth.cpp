// Container growth: elements appended row by row through appendelementrows (each call may
// grow the container) and a whole quadrilateral mesh appended through appendstructure.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <algorithm>
#include <vector>

#include "cpprout/model/appendstruct.h"
#include "cpprout/model/state.h"

namespace {

// Rows filled one at a time, growing the container through reservestruct whenever it is
// full, as the appending code does.
void BM_ReserveGrowth(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    // Part of the timed work: every iteration starts from an emptied container and goes through
    // the whole growth again.
    resetmodelstate();
    for (int32_t k = 1; k <= n; ++k) {
      StructureContainer& s = festruct;
      if (s.elemcount >= s.elemcapacity || s.nodecount + 4 > s.nodecapacity)
        reservestruct(2, 1, 4, 8);
      // Row and coordinate pointers are fetched only after the capacity check, because growth may
      // move the arrays.
      const int32_t e = ++s.elemcount;
      int32_t* row = s.editrow(e);
      row[0] = k;
      row[1] = 40;
      for (int32_t q = 0; q < 4; ++q) {
        // No nodes are shared: element k takes nodes 4k - 3 to 4k, so the second element gets 5 to
        // 8.
        row[4 + q] = ++s.nodecount;
        s.editcoord(s.nodecount)[0] = float(k);
      }
    }
    benchmark::DoNotOptimize(festruct.elemcount);
  }
  resetmodelstate();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  state.SetComplexityN(n);
}

// Rows appended in batches of 1000 through appendelementrows.
void BM_AppendRows(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int32_t batch = 1000;
  std::vector<std::vector<int32_t>> data(batch, std::vector<int32_t>{1, 40, 0, 0, 1, 2, 3, 4});
  // Rows count from 1, hence the empty first pointer. The others point into data, which must stay
  // unchanged in size while they are used.
  std::vector<const int32_t*> rows(1, nullptr);
  for (auto& d : data) rows.push_back(d.data());
  std::vector<int32_t> layer(batch + 1, 0);
  for (auto _ : state) {
    resetmodelstate();
    // The last batch is cut to what remains: n = 2500 would give 1000, 1000 and 500 rows. Every
    // batch passes the same 1000 rows, all naming nodes 1 to 4.
    for (int32_t done = 0; done < n; done += batch)
      appendelementrows(2, rows.data(), 8, std::min(batch, n - done), layer.data(), layer.data());
    benchmark::DoNotOptimize(festruct.elemcount);
  }
  resetmodelstate();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  state.SetComplexityN(n);
}

// A square grid of about n quadrilaterals appended twice (the second time shifted by half
// the grid so that a strip of nodes merges).
void BM_AppendMesh(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  // Rounds up to a full square, so n = 1000 gives side 32 and 1024 quadrilaterals.
  int32_t side = 1;
  while (side * side < n) ++side;
  // Three leading zeros fill the place of node 0, so node v has its coordinates at 3 * v.
  std::vector<float> coords(3, 0.0f);
  for (int32_t j = 0; j <= side; ++j)
    for (int32_t i = 0; i <= side; ++i) coords.insert(coords.end(), {float(i), float(j), 0});
  std::vector<std::vector<int32_t>> data;
  for (int32_t j = 0; j < side; ++j)
    for (int32_t i = 0; i < side; ++i) {
      // a is the node at grid place (i, j), matching the order in which the coordinates were
      // inserted, row by row with i running fastest.
      const int32_t a = j * (side + 1) + i + 1;
      data.push_back({int32_t(data.size()) + 1, 40, 0, 0, a, a + 1, a + side + 2, a + side + 1, 0,
                      0, 0, 0});
    }
  std::vector<int32_t*> rows(1, nullptr);
  for (auto& d : data) rows.push_back(d.data());
  const int32_t count = static_cast<int32_t>(data.size());
  const int32_t nodes = (side + 1) * (side + 1);
  std::vector<float> shifted = coords;
  // Starts at node 1 and moves x by one full side, so the left edge of the second grid falls on
  // the right edge of the first. For side 32 that is 33 coinciding places.
  for (size_t k = 3; k < shifted.size(); k += 3) shifted[k] += float(side);
  for (auto _ : state) {
    resetmodelstate();
    AppendStructure first{.type = 2, .rows = rows.data(), .inwidth = 12, .count = count,
                          .coords = coords.data(), .nodecount = nodes, .merge = 1, .renumber = 1};
    appendstructure(first);
    // The second mesh reuses the rows and settings of the first and differs only in coordinates
    // and tolerance. Zero tolerance suits the shared edge, whose coordinates are whole numbers
    // that float holds exactly.
    AppendStructure second = first;
    second.coords = shifted.data();
    second.tolerance = 0;
    appendstructure(second);
    benchmark::DoNotOptimize(festruct.nodecount);
  }
  // Read before the reset below empties the container; it shows how many nodes remain after
  // merging.
  state.counters["nodes"] = festruct.nodecount;
  resetmodelstate();
  // Each iteration appends the mesh twice, so it counts 2 * count elements.
  state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(count));
  state.SetComplexityN(n);
}

}  // namespace

// Each benchmark is fitted to linear growth in n. The batch case stops at 100000 rows, the others
// go on to 1000000.
BENCHMARK(BM_ReserveGrowth)->RangeMultiplier(10)->Range(1000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_AppendRows)->RangeMultiplier(10)->Range(1000, 100000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_AppendMesh)->RangeMultiplier(10)->Range(1000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
VORNIKA_BENCHMARK_MAIN()
