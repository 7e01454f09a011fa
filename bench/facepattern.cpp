// Face pattern meshing of one face whose edge counts differ (n on the bottom, n / 2 + 1 on
// the top, n / 3 and n / 2 on the sides): the strip-peeling pattern, the banded pattern,
// a triangle face and the row patterns with a doubling band, for edge counts up to the
// largest an edge may carry (120). Counters: elements and elements per second.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <cstdint>

#include "cpprout/subdivision/facepattern.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/quadpatterns.h"
#include "cpprout/subdivision/rowpatterns.h"
#include "cpprout/subdivision/tripatterns.h"

namespace {

void report(benchmark::State& state, int32_t elems) {
  state.counters["elements"] = elems;
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(elems) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_quadpattern(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  FacePattern p;
  for (auto _ : state) {
    quadpattern(n, n / 3, n / 2, n - 2, p);
    benchmark::DoNotOptimize(p.uv.data());
  }
  report(state, p.elemcount());
}

void BM_quadbandpattern(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  FacePattern p;
  for (auto _ : state) {
    quadbandpattern(n, n / 3, n / 2, n / 2 + 1, p);
    benchmark::DoNotOptimize(p.uv.data());
  }
  report(state, p.elemcount());
}

void BM_tripattern(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  FacePattern p;
  for (auto _ : state) {
    int32_t code = 42;
    tripattern(n, n / 2 + 3, n - 1, p, code);
    benchmark::DoNotOptimize(p.uv.data());
  }
  report(state, p.elemcount());
}

void BM_rowpattern(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  MappedMesh m;
  m.rowwidth = 8;
  RowCounts c;
  c.n1 = n;
  c.n2 = n;
  c.n3 = n;
  int32_t nodes = 0, elems = 0;
  for (auto _ : state) {
    quadrowpattern(4, c, m, nodes, elems);
    benchmark::DoNotOptimize(m.points.data());
  }
  report(state, elems);
}

}  // namespace

BENCHMARK(BM_quadpattern)->RangeMultiplier(2)->Range(8, 120)->Apply(benchsupport::steady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_quadbandpattern)->RangeMultiplier(2)->Range(8, 120)->Apply(benchsupport::steady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tripattern)->RangeMultiplier(2)->Range(8, 120)->Apply(benchsupport::steady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_rowpattern)->RangeMultiplier(2)->Range(8, 120)->Apply(benchsupport::steady)->Unit(benchmark::kMicrosecond);
VORNIKA_BENCHMARK_MAIN()
