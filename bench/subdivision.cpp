// Mapped subdivision of one quadrilateral into n x n and one hexahedron into n x n x n
// elements, no file written, 1e4 .. 1e6 elements:
//   QuadParameterGrid, HexaParameterGrid: the parameter points and element rows only;
//   QuadBilinear, HexaTrilinear: the same with the points placed on the macro element;
//   QuadTransfinite: the parameter grid and the points placed on a patch with curved sides.
// Warm figures: the output arrays are kept from one run to the next and one untimed run
// comes first. Counters: elements and elements per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/model/coons.h"
#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/mapsubdiv3d.h"

namespace {

void setup(int32_t type, int32_t target, int32_t n1, int32_t n2, int32_t layers) {
  int32_t rec[15] = {};
  rec[0] = 1;
  rec[1] = n1;
  rec[2] = n2;
  rec[12] = layers;
  rec[14] = target * 100;
  filldivparams(rec, type, target, 0, 0, 0);
}

// placement 0: parameter mesh only; 1: bilinear map; 2: transfinite patch with curved sides
void quad(benchmark::State& state, int32_t placement) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<float> local = {0, 0, 0, 0, 0, 0, 4, 0.5f, 0, 5, 3, 0, -1, 2.5f, 0};
  const int32_t nodes[5] = {0, 1, 2, 3, 4};
  // Curved sides of the transfinite patch, sampled at the grid lines.
  std::vector<float> e1(3 * (n + 2)), e2(3 * (n + 2)), e3(3 * (n + 2)), e4(3 * (n + 2));
  std::vector<float> params(3 * (n + 2), 0.0f);
  for (int32_t i = 1; i <= n + 1; ++i) {
    const float s = static_cast<float>(i - 1) / n;
    const float bump = 0.3f * std::sin(3.14159f * s);
    const float side[4][3] = {{4 * s, bump, 0}, {4 + bump, 3 * s, 0}, {4 * s, 3 + bump, 0},
                              {bump, 3 * s, 0}};
    for (int32_t q = 0; q < 3; ++q) {
      e1[3 * i + q] = side[0][q];
      e2[3 * i + q] = side[1][q];
      e3[3 * i + q] = side[2][q];
      e4[3 * i + q] = side[3][q];
    }
    params[3 * i] = params[3 * i + 1] = s;
  }
  MappedMesh out;
  out.rowwidth = 8;
  std::vector<float> placed;
  auto run = [&] {
    setup(40, 40, n - 1, n - 1, 0);
    subdividequad(nullptr, nullptr, out);
    if (placement == 1) bilinearpoints(local.data(), nodes, divparams.nodecounter, out.points.data());
    if (placement == 2) {
      placed.resize(out.points.size());
      coonsgrid({.e1 = e1.data(), .e2 = e2.data(), .e3 = e3.data(), .e4 = e4.data(), .nu = n + 1,
                 .nv = n + 1, .params = params.data(), .out = placed.data()});
    }
    benchmark::DoNotOptimize(out.rows.data());
    benchmark::DoNotOptimize(placed.data());
    benchmark::ClobberMemory();
  };
  run();
  for (auto _ : state) run();
  state.SetComplexityN(divparams.elemcounter);
  state.counters["elements"] = divparams.elemcounter;
  state.counters["elements/s"] = benchmark::Counter(
      static_cast<double>(divparams.elemcounter), benchmark::Counter::kIsIterationInvariantRate);
}

void hexa(benchmark::State& state, int32_t placement) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<float> local = {0, 0, 0};
  const float corners[8][3] = {{0, 0, 0}, {4, 0.5f, 0}, {5, 3, 0.2f}, {-1, 2.5f, 0},
                               {0, 0, 2},  {4, 0.5f, 2.5f}, {5, 3, 2}, {-1, 2.5f, 2}};
  for (const auto& c : corners) local.insert(local.end(), c, c + 3);
  const int32_t nodes[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  MappedMesh out;
  out.rowwidth = 12;
  auto run = [&] {
    setup(80, 80, n - 1, n - 1, n - 1);
    subdividehexa(nullptr, nullptr, 40, out);
    if (placement == 1) trilinearpoints(local.data(), nodes, out.points.data(), divparams.nodecounter);
    benchmark::DoNotOptimize(out.rows.data());
    benchmark::ClobberMemory();
  };
  run();
  for (auto _ : state) run();
  state.SetComplexityN(divparams.elemcounter);
  state.counters["elements"] = divparams.elemcounter;
  state.counters["elements/s"] = benchmark::Counter(
      static_cast<double>(divparams.elemcounter), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_QuadParameterGrid(benchmark::State& s) { quad(s, 0); }
void BM_QuadBilinear(benchmark::State& s) { quad(s, 1); }
void BM_QuadTransfinite(benchmark::State& s) { quad(s, 2); }
void BM_HexaParameterGrid(benchmark::State& s) { hexa(s, 0); }
void BM_HexaTrilinear(benchmark::State& s) { hexa(s, 1); }

}  // namespace

// n = 100, 316, 1000 quadrilaterals per side and 22, 46, 100 hexahedra per edge: 1e4 .. 1e6.
#define QUADSIZES ->Arg(100)->Arg(316)->Arg(1000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
#define HEXASIZES ->Arg(22)->Arg(46)->Arg(100)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_QuadParameterGrid) QUADSIZES;
BENCHMARK(BM_QuadBilinear) QUADSIZES;
BENCHMARK(BM_QuadTransfinite) QUADSIZES;
BENCHMARK(BM_HexaParameterGrid) HEXASIZES;
BENCHMARK(BM_HexaTrilinear) HEXASIZES;

VORNIKA_BENCHMARK_MAIN()
