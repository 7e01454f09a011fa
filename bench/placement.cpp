// Placement of subdivision points on curved macro geometry: an n x n parameter grid on an
// eight-node quadrilateral with arc edges and on a type-45 quadrilateral with spline edges,
// and an n x n x n grid in a twenty-node hexahedron with arc edges (parameter lines, edge
// rows, blends). The parameter mesh is generated once; each iteration places a fresh copy.
// Counters: points and points per second.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <array>
#include <cmath>
#include <vector>

#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/mapsubdiv3d.h"
#include "cpprout/subdivision/placement.h"

namespace {

const float kR = std::sqrt(0.5f);

LocalElement element(const std::vector<std::array<float, 3>>& pts, const std::vector<int32_t>& slots) {
  LocalElement e;
  e.points.assign(3, 0.0f);
  for (const auto& p : pts) e.points.insert(e.points.end(), p.begin(), p.end());
  e.pointcount = static_cast<int32_t>(pts.size());
  for (size_t j = 0; j < slots.size(); ++j) e.nodelist[j + 1] = slots[j];
  return e;
}

void setup(int32_t type, int32_t n1, int32_t n2, int32_t layers) {
  int32_t rec[15] = {};
  rec[0] = 1;
  rec[1] = n1;
  rec[2] = n2;
  rec[12] = layers;
  rec[14] = 4000;
  filldivparams(rec, type, type / 10 == 8 ? 80 : 40, 0, 0, 0);
}

void place(benchmark::State& state, const LocalElement& e, int32_t type, bool solid) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  setup(type, n - 2, n - 2, solid ? n - 2 : 0);
  MappedMesh grid;
  grid.rowwidth = 12;
  mappedgenerate(e, grid);
  const int32_t points = divparams.nodecounter;
  MappedMesh work = grid;
  for (auto _ : state) {
    state.PauseTiming();
    work.points = grid.points;
    divparams.nodecounter = points;
    state.ResumeTiming();
    placesubdivisionpoints(e.points.data(), e.nodelist, kLocalSlots, work);
    benchmark::DoNotOptimize(work.points.data());
    benchmark::ClobberMemory();
  }
  state.counters["points"] = points;
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsIterationInvariantRate);
}

// Quarter annulus, radii 1 and 2.
void BM_ArcQuad(benchmark::State& s) {
  const LocalElement e = element({{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}, {1.5f, 0, 0},
                                  {2 * kR, 2 * kR, 0}, {0, 1.5f, 0}, {kR, kR, 0}},
                                 {1, 2, 3, 4, 5, 6, 7, 8});
  place(s, e, 42, false);
}

// The same face with its curved edges as chains of four nodes (type 45).
void BM_CurvedQuad(benchmark::State& s) {
  std::vector<std::array<float, 3>> pts = {{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}};
  for (float r : {2.0f, 1.0f})
    for (float a : {0.5f, 1.0f}) pts.push_back({r * std::cos(a), r * std::sin(a), 0});
  // Edge 2 (2 -> 3) through the outer nodes, edge 4 stored from 4 to 1 through the inner.
  const LocalElement e = element(pts, {1, 2, 3, 4, 0, 5, -6, 0, 8, -7});
  place(s, e, 45, false);
}

// A prism over the quarter annulus, height 1.5, as a twenty-node hexahedron.
void BM_ArcHexa(benchmark::State& s) {
  const float h = 1.5f;
  const LocalElement e = element(
      {{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}, {1, 0, h}, {2, 0, h}, {0, 2, h}, {0, 1, h},
       {2 * kR, 2 * kR, 0}, {kR, kR, 0}, {2 * kR, 2 * kR, h}, {kR, kR, h}},
      {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 0, 10, 0, 0, 0, 0, 0, 11, 0, 12});
  place(s, e, 82, true);
}

}  // namespace

BENCHMARK(BM_ArcQuad)->Arg(32)->Arg(100)->Arg(316)->Arg(1000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvedQuad)->Arg(32)->Arg(100)->Arg(316)->Arg(1000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcHexa)->Arg(10)->Arg(22)->Arg(46)->Arg(100)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

VORNIKA_BENCHMARK_MAIN()
