// Shape of the free mesher's triangles where fronts collide: the square, the L-shape, a
// disk with 16 round holes (each joined to the rim by a slit whose banks are linked), each
// at one small size and at 1e5 and 1e6 triangles aimed at, and a circle of 200 points.
// Counters: triangles, triangles per second (meshing with its seams mended), the smallest
// angle in degrees before and after smoothing (angle limit 30, factor 0.2, as the polygon
// mesher runs it), and the share of triangles with an angle below 20 and 25 degrees.
// With VK_QUALITY_DUMP=<dir> set, each region's boundary is written there as
// <name>.loop (x y per line; holes after a line "hole") for meshing by other tools.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpprout/editing/undistort.h"
#include "cpprout/freemesh/dnetz.h"
#include "freemeshregions.h"
#include "benchmain.h"

namespace {

using namespace freemeshregions;

void dump(const Region& g) {
  const char* dir = std::getenv("VK_QUALITY_DUMP");
  if (!dir) return;
  FILE* f = std::fopen((std::string(dir) + "/" + g.name + ".loop").c_str(), "w");
  if (!f) return;
  std::fprintf(f, "size %.9g\n", g.S);
  for (size_t l = 0; l < g.outline.size(); ++l) {
    if (l) std::fprintf(f, "hole\n");
    for (size_t i = 0; i + 1 < g.outline[l].size(); i += 2)
      std::fprintf(f, "%.9g %.9g\n", g.outline[l][i], g.outline[l][i + 1]);
  }
  std::fclose(f);
}

void run(benchmark::State& state, const Region& g) {
  dump(g);
  Result r;
  for (auto _ : state) {
    r = meshregion(g);
    benchmark::DoNotOptimize(r.tris.data());
  }
  const Angles raw = angles(r.coords, r.tris, r.ntri);
  // Smoothing of the triangles as the polygon mesher runs it.
  std::vector<int32_t> rows(8 * (static_cast<size_t>(r.ntri) + 1), 0);
  for (int32_t k = 0; k < r.ntri; ++k) {
    int32_t* w = rows.data() + 8 * static_cast<size_t>(k + 1);
    w[0] = k + 1;
    w[1] = 30;
    w[4] = r.tris[3 * k];
    w[5] = r.tris[3 * k + 1];
    w[6] = r.tris[3 * k + 2];
  }
  std::vector<int32_t> marks(static_cast<size_t>(r.nodes) + 1);
  undistort({.rows = rows.data(), .rowwidth = 8, .elemcount = r.ntri, .coords = r.coords.data(),
             .nodecount = r.nodes, .anglelimit = 30, .lengthfactor = 0.2f, .nodemarks = marks.data()});
  const Angles smooth = angles(r.coords, r.tris, r.ntri);
  state.counters["triangles"] = r.ntri;
  state.counters["tri_per_s"] =
      benchmark::Counter((double)r.ntri * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["min_angle"] = raw.min;
  state.counters["min_smoothed"] = smooth.min;
  state.counters["pct_below20"] = smooth.below20;
  state.counters["pct_below25"] = smooth.below25;
}

void BM_quality_square(benchmark::State& s) { run(s, square(0.01)); }
void BM_quality_lshape(benchmark::State& s) { run(s, lshape(0.0025)); }
void BM_quality_holes16(benchmark::State& s) { run(s, holes16(0.02)); }
void BM_quality_circle200(benchmark::State& s) { run(s, circle200()); }
// The argument: triangles aimed at.
void BM_quality_square_n(benchmark::State& s) { run(s, square(sizefor(kSquareArea, s.range(0)))); }
void BM_quality_lshape_n(benchmark::State& s) { run(s, lshape(sizefor(kLShapeArea, s.range(0)))); }
void BM_quality_holes16_n(benchmark::State& s) { run(s, holes16(sizefor(kHoles16Area, s.range(0)))); }

}  // namespace

BENCHMARK(BM_quality_square)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_quality_lshape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_quality_holes16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_quality_circle200)->Unit(benchmark::kMillisecond);
#define SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_quality_square_n) SIZES;
BENCHMARK(BM_quality_lshape_n) SIZES;
BENCHMARK(BM_quality_holes16_n) SIZES;
VORNIKA_BENCHMARK_MAIN()
