// Building the display lists of the element-edge plot: quadrilateral and hexahedron meshes
// of 1e4 .. 1e6 elements compiled on the headless GL context (the picture is not shown,
// so the figure is the list building alone).
// Warm: one untimed plot first, so the lists and their memory exist and are rebuilt.
// Cold (..._Cold): the lists are deleted and the free memory handed back before each run,
// as the first plot after loading a structure meets it.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "benchsupport.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"
#include "platform/glsurface.h"

namespace {

std::unique_ptr<platform::GraphicsSurface> surface;

bool context() {
  if (!surface) {
    std::string error;
    surface = platform::createheadlesssurface("bench", 256, 256, &error);
    if (!surface) std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
  }
  if (surface) surface->makecurrent();
  // Without a window surface the redraw at the end of the plot does nothing.
  glsurface = nullptr;
  return surface != nullptr;
}

// An n x n grid of quadrilaterals, or an n x n x layers block of hexahedra.
void buildmesh(int32_t elements, bool hexa) {
  const int32_t layers = hexa ? 4 : 1;
  const int32_t n = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(elements) / layers)));
  const int32_t planes = hexa ? layers + 1 : 1;
  const int32_t nodes = (n + 1) * (n + 1) * planes;
  createstruct(n * n * layers, 12, nodes, 2);
  StructureContainer& s = festruct;
  auto id = [&](int32_t i, int32_t j, int32_t k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
  for (int32_t k = 0; k < planes; ++k)
    for (int32_t j = 0; j <= n; ++j)
      for (int32_t i = 0; i <= n; ++i) {
        float* c = s.coord(id(i, j, k));
        c[0] = static_cast<float>(i);
        c[1] = static_cast<float>(j);
        c[2] = static_cast<float>(k);
      }
  s.nodecount = nodes;
  int32_t e = 0;
  for (int32_t k = 0; k < layers; ++k)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t i = 0; i < n; ++i) {
        int32_t* row = s.row(++e);
        row[0] = e;
        row[1] = hexa ? 80 : 40;
        const int32_t q[4] = {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k)};
        for (int c = 0; c < 4; ++c) row[4 + c] = q[c];
        if (hexa)
          for (int c = 0; c < 4; ++c) row[8 + c] = q[c] + (n + 1) * (n + 1);
        s.elemselect[e] = 1;
      }
  s.elemcount = e;
  currentstruct = &festruct;
  currentstructtype = 2;
  setplotparamdefaults(plotparams);
  plotparams.structtype = 2;
  plotparams.colormode = kColorIndex;
  plotparams.colorindex = 1;
}

void plotbench(benchmark::State& state, bool hexa, bool cold = false) {
  if (!context()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  buildmesh(static_cast<int32_t>(state.range(0)), hexa);
  plotelements();
  glFinish();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      deletelists(nullptr, 1, 0);
      glFinish();
      benchsupport::dropfreememory();
      state.ResumeTiming();
    }
    plotelements();
    glFinish();
  }
  state.counters["elements"] = festruct.elemcount;
  state.SetComplexityN(festruct.elemcount);
  deletelists(nullptr, 1, 0);
  freestruct(2);
}

void BM_PlotQuadrilaterals(benchmark::State& state) { plotbench(state, false); }
void BM_PlotHexahedra(benchmark::State& state) { plotbench(state, true); }
void BM_PlotQuadrilaterals_Cold(benchmark::State& state) { plotbench(state, false, true); }

}  // namespace

BENCHMARK(BM_PlotQuadrilaterals)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PlotHexahedra)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PlotQuadrilaterals_Cold)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
