// The scalar-field plot of a plate of n quadrilaterals (1e4 .. 1e6) beside the plain plot of
// its element edges, both compiled into display lists on the headless GL context: colour
// bands of 20 classes with isolines (kind 2) and isolines only (kind 14). The contour plot
// should stay within twice the structure plot and scale linearly.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "benchgl.h"
#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/scalarplot.h"
#include "cpprout/post/state.h"
#include "platform/glsurface.h"
#include "support/meshfixtures.h"

namespace {

using benchgl::context;

// m x m quadrilaterals with a node field that waves over the plate, set up as the
// scalarfield command leaves it.
void plate(int64_t n) {
  resetmodelstate();
  resetpoststate();
  const int32_t m = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  createstruct(m * m, 8, (m + 1) * (m + 1), 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, m, m, 0);
  meshfixtures::addgridquads(s, m, m, 0, first, [&s](int32_t e) { s.elemselect[e] = 1; });
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  setplotparamdefaults(plotparams);
  plotparams.structtype = 2;
  plotparams.colormode = kColorIndex;
  plotparams.colorindex = 1;
  createpoststore();
  const int32_t set = post_add_case(0, 1, 1, "wave", 0);
  ResultSet& r = poststore.sets[static_cast<size_t>(set)];
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    r.present[static_cast<size_t>(i)] = 1;
    r.values[static_cast<size_t>(i)] = std::sin(0.05f * s.coord(i)[0]) * std::cos(0.03f * s.coord(i)[1]) * 100.0f;
  }
  buildsurface(2);
  setupscalarfield();
}

void BM_PlotStructureEdges(benchmark::State& state) {
  if (!context()) return state.SkipWithError("no headless GL context");
  plate(state.range(0));
  plotelements();
  glFinish();
  for (auto _ : state) {
    plotelements();
    glFinish();
  }
  state.counters["elements"] = festruct.elemcount;
  state.SetComplexityN(festruct.elemcount);
  deletelists(nullptr, 1, 0);
}

void contour(benchmark::State& state, int32_t kind) {
  if (!context()) return state.SkipWithError("no headless GL context");
  plate(state.range(0));
  scalarstate.plotkind = kind;
  plot_scalars(0);
  glFinish();
  for (auto _ : state) {
    plot_scalars(0);
    glFinish();
  }
  state.counters["elements"] = festruct.elemcount;
  state.SetComplexityN(festruct.elemcount);
  deletelists(nullptr, 1, 0);
}

void BM_PlotScalarBands(benchmark::State& state) { contour(state, 2); }
void BM_PlotScalarIsolines(benchmark::State& state) { contour(state, 14); }

}  // namespace

BENCHMARK(BM_PlotStructureEdges)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PlotScalarBands)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PlotScalarIsolines)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
VORNIKA_BENCHMARK_MAIN()
