// Building the display lists of the element-edge plot: quadrilateral and hexahedron meshes
// of 1e4 .. 1e6 elements compiled on the headless GL context (the picture is not shown,
// so the figure is the list building alone; the shared sides of the hexahedra are found
// and kept beside the list, to be drawn by the redraw).
// Warm: one untimed plot first, so the lists and their memory exist and are rebuilt.
// Cold (..._Cold): the lists are deleted and the free memory handed back before each run,
// as the first plot after loading a structure meets it.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "benchgl.h"
#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"
#include "platform/glsurface.h"
#include "support/meshfixtures.h"

namespace {

using benchgl::context;

// An n x n grid of quadrilaterals, or an n x n x layers block of hexahedra.
void buildmesh(int32_t elements, bool hexa) {
  const int32_t layers = hexa ? 4 : 1;
  const int32_t n = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(elements) / layers)));
  const int32_t nodes = (n + 1) * (n + 1) * (hexa ? layers + 1 : 1);
  createstruct(n * n * layers, 12, nodes, 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, n, n, hexa ? layers : 0);
  auto shown = [&s](int32_t e) { s.elemselect[e] = 1; };
  if (hexa)
    meshfixtures::addgridhexas(s, n, n, layers, first, shown);
  else
    meshfixtures::addgridquads(s, n, n, 0, first, shown);
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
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
VORNIKA_BENCHMARK_MAIN()
