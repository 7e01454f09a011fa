// Scalar fields of a plate of n quadrilaterals (1e3 .. 1e6): element values spread to the
// nodes, values at 2 x 2 integration points fitted per element, node normals of the plate,
// and the colour bands of ten classes on its 2n triangles. Each should scale linearly.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/isolines.h"
#include "cpprout/post/nodenormals.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/state.h"
#include "support/meshfixtures.h"

namespace {

// Times four stages of scalar field work on a plate of m x m quadrilaterals, where m is the whole
// part of the square root of n and at least 1. Each benchmark first builds its plate with
// makeplate in the global festruct and poststore. The two that spread values to nodes then call
// addresults, which sizes its set by the element count makeplate left behind. The other two read
// the structure and write to arrays of their own. Item counts come from the stored elements, so
// they are taken before resetmodelstate.
int32_t side(int32_t n) { return std::max(1, static_cast<int32_t>(std::sqrt(static_cast<double>(n)))); }

// A wavy plate of m x m quadrilaterals in the FE structure, every element selected, and a
// result store for it.
void makeplate(int32_t n) {
  // Both stores are global and shared by the benchmarks, so whatever an earlier run left is
  // dropped before the new plate is created.
  resetmodelstate();
  resetpoststate();
  const int32_t m = side(n);
  createstruct(m * m, 8, (m + 1) * (m + 1), 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, m, m, 0);
  // The third coordinate gets a wave between -0.1 and 0.1, so the normals vary over the plate.
  for (int32_t j = 0; j <= m; ++j)
    for (int32_t i = 0; i <= m; ++i)
      s.editcoord(meshfixtures::gridnode(i, j, 0, m, m, first))[2] =
          0.1f * std::sin(0.1f * i) * std::cos(0.07f * j);
  meshfixtures::addgridquads(s, m, m, 0, first, [&s](int32_t e) { s.elemselect[e] = 1; });
  poststore.nodecount = s.nodecount;
  poststore.elemcount = s.elemcount;
}

void addresults(int32_t kind, int32_t values, int32_t points) {
  ResultSet set;
  set.kind = kind;
  set.valuecount = values;
  set.points = points;
  const int32_t entries = festruct.elemcount;
  // One flat array holds the values of each element in turn, with a spare block because elements
  // count from 1: 10000 elements of 4 values take 40004 floats.
  set.values.resize(static_cast<size_t>(entries + 1) * values);
  for (size_t k = 0; k < set.values.size(); ++k) set.values[k] = static_cast<float>(std::sin(0.001 * k));
  poststore.sets.push_back(std::move(set));
}

void BM_ElementValuesToNodes(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  makeplate(n);
  addresults(2, 1, 0);
  for (auto _ : state) {
    // Raised again before every call, so that no iteration can pass off an earlier result as its
    // own.
    forcerecompute = 1;
    benchmark::DoNotOptimize(nodescalarfield());
  }
  forcerecompute = 0;
  state.SetItemsProcessed(state.iterations() * festruct.elemcount);
  resetpoststate();
  resetmodelstate();
}

void BM_IntegrationPointsToNodes(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  makeplate(n);
  addresults(20, 4, 2);
  for (auto _ : state) {
    // Raised once for the pair, so elemscalarfield runs in the state that nodescalarfield leaves.
    forcerecompute = 1;
    benchmark::DoNotOptimize(nodescalarfield());
    benchmark::DoNotOptimize(elemscalarfield());
  }
  forcerecompute = 0;
  state.SetItemsProcessed(state.iterations() * festruct.elemcount);
  resetpoststate();
  resetmodelstate();
}

void BM_SurfaceNodeNormals(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  makeplate(n);
  const StructureContainer& s = festruct;
  // Sized for nodes counted from 1. Both arrays are allocated outside the timed loop, and marks
  // starts at zero but is not cleared here between iterations.
  std::vector<float> normals(3 * (static_cast<size_t>(s.nodecount) + 1));
  std::vector<int32_t> marks(static_cast<size_t>(s.nodecount) + 1);
  for (auto _ : state) {
    surfacenodenormals({.coords = s.coords.data(), .nodecount = s.nodecount,
                        .rows = s.rowblock.data(), .rowwidth = s.rowwidth,
                        .elemcount = s.elemcount, .normals = normals.data(),
                        .marks = marks.data()});
    benchmark::DoNotOptimize(normals.data());
  }
  state.SetItemsProcessed(state.iterations() * s.elemcount);
  resetmodelstate();
}

void BM_ColourBands(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  makeplate(n);
  const StructureContainer& s = festruct;
  std::vector<float> values(static_cast<size_t>(s.nodecount) + 1);
  // A sine plus a cosine stays within -2 to 2, the range the ten bands cover.
  for (int32_t v = 1; v <= s.nodecount; ++v)
    values[v] = std::sin(0.05f * s.coord(v)[0]) + std::cos(0.03f * s.coord(v)[1]);
  float polygon[18];
  IsoTriangle band{.coords = s.coords.data(), .values = values.data(), .tolerance = 0.00004f,
                   .polygon = polygon};
  for (auto _ : state) {
    int64_t points = 0;
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* row = s.row(e);
      // Splits the quadrilateral along the diagonal from its first to its third corner.
      const int32_t tris[2][3] = {{row[4], row[5], row[6]}, {row[4], row[6], row[7]}};
      for (const auto& t : tris)
        for (int32_t c = 0; c < 10; ++c) {
          // c = 0 gives the band -2 to -1.6 and c = 9 gives 1.6 to 2.
          const float lo = -2 + 0.4f * c;
          band.nodes = t;
          band.lower = lo;
          band.upper = lo + 0.4f;
          isoband(band);
          points += band.count;
        }
    }
    benchmark::DoNotOptimize(points);
  }
  // Items are quadrilaterals, each standing for 2 x 10 = 20 isoband calls.
  state.SetItemsProcessed(state.iterations() * s.elemcount);
  resetmodelstate();
}

}  // namespace

// The sizes round down to squares: 961, 10000, 99856 and 1000000 elements.
BENCHMARK(BM_ElementValuesToNodes)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrationPointsToNodes)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceNodeNormals)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourBands)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

VORNIKA_BENCHMARK_MAIN()
