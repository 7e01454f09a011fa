// Polygon macro elements meshed into FE arrays at a rate: one type-400 polygon of 40
// straight edges on a circle (radius 1), every edge with the same count (the argument).
// Odd counts take the coarse route (the front on every second boundary point, then every
// element refined into quadrilaterals); even counts mesh the whole boundary and pair the
// triangles. Also a type-105 square of four edges mapped as a four-sided patch, for
// comparison. Warm: the FE arrays are reused and one untimed run comes first. Counters:
// elements per second, elements, quadrilateral share (percent).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/freeform.h"

namespace {

constexpr int32_t kWidth = 45;

struct Macro {
  std::vector<float> coords{0, 0, 0};
  std::vector<int32_t> rows = std::vector<int32_t>(2 * kWidth, 0);
  std::vector<int32_t> select{0, 1};
  std::vector<int32_t> records = std::vector<int32_t>(2 * kSubdivRecordWords, 0);
};

Macro circle(int32_t count) {
  Macro m;
  int32_t* r = m.rows.data() + kWidth;
  r[0] = 1;
  r[1] = 400;
  for (int32_t k = 0; k < 40; ++k) {
    m.coords.insert(m.coords.end(), {static_cast<float>(std::cos(k * 2 * M_PI / 40)),
                                     static_cast<float>(std::sin(k * 2 * M_PI / 40)), 0.0f});
    r[4 + k] = k + 1;
  }
  r[44] = 1;
  int32_t c[41] = {};
  for (int32_t k = 1; k <= 40; ++k) c[k] = count;
  int32_t* rec = m.records.data() + kSubdivRecordWords;
  rec[0] = 1;
  packedgecounts(rec, c);
  rec[kRecPattern] = kPatternFreeMesh;
  return m;
}

Macro square(int32_t count, int32_t pattern) {
  Macro m;
  int32_t* r = m.rows.data() + kWidth;
  r[0] = 1;
  r[1] = 105;
  const float p[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int32_t k = 0; k < 4; ++k) {
    m.coords.insert(m.coords.end(), {p[k][0], p[k][1], 0.0f});
    r[4 + k] = k + 1;
  }
  r[8] = 1;
  int32_t* rec = m.records.data() + kSubdivRecordWords;
  rec[0] = 1;
  for (int32_t k = 1; k <= 4; ++k) rec[k] = count;
  rec[kRecPattern] = pattern;
  return m;
}

void run(benchmark::State& state, const Macro& m) {
  std::vector<int32_t> ferows;
  std::vector<float> fecoords;
  const int32_t cap = 4000000;
  int32_t elems = 0;
  FreeformMesh job{.coords = m.coords.data(), .rows = m.rows.data(), .rowwidth = kWidth,
                   .select = m.select.data(), .count = 1, .records = m.records.data(),
                   .fewidth = 8, .elemcap = cap, .nodecap = cap, .minangle = 30.0f};
  auto once = [&] { return meshfreeform(job, ferows, fecoords); };
  elems = once();
  for (auto _ : state) {
    elems = once();
    benchmark::DoNotOptimize(ferows.data());
  }
  int32_t quads = 0;
  for (int32_t e = 1; e <= elems; ++e) quads += ferows[static_cast<size_t>(e) * 8 + 1] == 40;
  state.counters["elements"] = elems;
  state.counters["quads%"] = elems > 0 ? 100.0 * quads / elems : 0;
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(elems), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FreeformCircle(benchmark::State& state) {
  run(state, circle(static_cast<int32_t>(state.range(0))));
}
BENCHMARK(BM_FreeformCircle)->Arg(9)->Arg(10)->Arg(49)->Arg(50)->Arg(99)->Arg(98)
    ->Unit(benchmark::kMillisecond)->Apply(benchsupport::steady);

void BM_FreeformSquareFree(benchmark::State& state) {
  run(state, square(static_cast<int32_t>(state.range(0)), kPatternFreeMesh));
}
BENCHMARK(BM_FreeformSquareFree)->Arg(119)->Arg(120)->Unit(benchmark::kMillisecond)->Apply(benchsupport::steady);

void BM_FreeformSquareMapped(benchmark::State& state) {
  run(state, square(static_cast<int32_t>(state.range(0)), 4000));
}
BENCHMARK(BM_FreeformSquareMapped)->Arg(119)->Unit(benchmark::kMillisecond)->Apply(benchsupport::steady);

}  // namespace

VORNIKA_BENCHMARK_MAIN()
