// Writing NASTRAN bulk data: a transfer record of n hexahedra (a block of 100 x 100 x
// n/10000 cells, 8 node IDs per CHEXA on two lines, one GRID per node) turned into the deck
// text (MB/s of deck), and the same deck written to a file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/exchange/nastranwrite.h"
#include "cpprout/exchange/transfer.h"

namespace {

// Measures the NASTRAN writer on a synthetic transfer record, so no model has to be built or read.
// hexblock() fills the record with a grid of hexahedra before timing starts, and both benchmarks
// pass it to the writer unchanged. One measures the deck built in memory, the other the whole way
// to a file, whose size is then taken from disk.
TransferRecord hexblock(int64_t n) {
  // The block grows first along x, then y, then z: n = 1000 gives 100 x 10 x 1 cells and n =
  // 1000000 gives 100 x 100 x 100. An n that does not divide evenly is rounded down to whole rows
  // or layers.
  const int32_t nx = n >= 100 ? 100 : static_cast<int32_t>(n), ny = n >= 10000 ? 100 : std::max<int32_t>(1, static_cast<int32_t>(n / 100));
  const int32_t nz = static_cast<int32_t>(std::max<int64_t>(1, n / (static_cast<int64_t>(nx) * ny)));
  TransferRecord rec;
  // Must match the order in which the nodes are pushed below, as their IDs are simply their
  // positions plus 1. For n = 1000, node(0, 1, 0) is 102 and node(0, 0, 1) is 1112.
  auto node = [&](int32_t i, int32_t j, int32_t k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
  for (int32_t k = 0; k <= nz; ++k)
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) {
        TransferNode t;
        t.id = static_cast<int32_t>(rec.nodes.size()) + 1;
        // The three factors give the deck small fractions, values up to 1250 and negative values
        // down to -35025 at the largest size.
        t.xyz[0] = 0.0137f * static_cast<float>(i);
        t.xyz[1] = 12.5f * static_cast<float>(j);
        t.xyz[2] = -350.25f * static_cast<float>(k);
        rec.nodes.push_back(t);
      }
  for (int32_t k = 0; k < nz; ++k)
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        TransferElement e;
        e.id = static_cast<int32_t>(rec.elements.size()) + 1;
        e.shape = 8;
        e.nodecount = 8;
        e.mech = 60;
        // Lower face first, then the upper one in the same sense; the first cell for n = 1000 is
        // 1, 2, 103, 102, 1112, 1113, 1214, 1213.
        const int32_t c[8] = {node(i, j, k),         node(i + 1, j, k),         node(i + 1, j + 1, k),
                              node(i, j + 1, k),     node(i, j, k + 1),         node(i + 1, j, k + 1),
                              node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
        for (int q = 0; q < 8; ++q) e.nodes[q] = c[q];
        rec.elements.push_back(e);
      }
  // The record carries its counts beside the vectors, so they are set once both are complete.
  rec.nodecount = static_cast<int32_t>(rec.nodes.size());
  rec.elemcount = static_cast<int32_t>(rec.elements.size());
  return rec;
}

void NastranDeckText(benchmark::State& state) {
  const TransferRecord rec = hexblock(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    // The deck is created and destroyed within each pass, so the time includes allocating and
    // freeing its text.
    NastranDeck d = nastrandeck(rec, "bench.fes", 0, 0, 1, 0);
    bytes = static_cast<int64_t>(d.main.size());
    benchmark::DoNotOptimize(d.main.data());
  }
  benchsupport::megabytespersecond(state, bytes);
  state.SetComplexityN(state.range(0));
}

void NastranDeckFile(benchmark::State& state) {
  const TransferRecord rec = hexblock(state.range(0));
  const std::string name = "/tmp/vornika_bench_nastranwrite.dat";
  for (auto _ : state) benchmark::DoNotOptimize(writenastran(name.c_str(), rec, "bench.fes", 0, 0, 1));
  // The size comes from the file left by the last pass, so it must be read before the file is
  // removed.
  std::FILE* f = std::fopen(name.c_str(), "rb");
  int64_t bytes = 0;
  if (f) {
    std::fseek(f, 0, SEEK_END);
    bytes = std::ftell(f);
    std::fclose(f);
  }
  std::remove(name.c_str());
  benchsupport::megabytespersecond(state, bytes);
}

}  // namespace

BENCHMARK(NastranDeckText)->RangeMultiplier(10)->Range(1000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(NastranDeckFile)->Arg(1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
VORNIKA_BENCHMARK_MAIN()
