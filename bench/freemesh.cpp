// Advancing-front meshing at a rate, 1e3 .. 1e6 triangles aimed at (the argument: region
// area over the area of an equilateral triangle of the element size). Regions:
//   square, lshape: axis-parallel outlines whose boundary spacing equals the size (the
//     mesher lays most of their interior out as a split grid of right triangles);
//   disk: a circle, so the fronts meet at every angle;
//   holes16: a disk with 16 round holes, each joined to the rim by a slit;
//   jittered: a unit square whose boundary points are spaced 0.6 .. 1.4 of the size apart
//     and moved off the sides by up to a fifth of it.
// Warm: the arrays are reused and one untimed meshing comes first. The time includes the
// mending of the seams where fronts met (as meshloop does it). Counters: the triangles
// made, triangles per second, the smallest angle in degrees and the share of triangles
// (percent) with an angle below 30 degrees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/freemesh/dnetz.h"
#include "cpprout/freemesh/services.h"
#include "freemeshregions.h"

namespace {

using namespace freemeshregions;

enum Shape { kSquare, kLShape, kDisk, kHoles, kJittered };

double area(Shape shape) {
  switch (shape) {
    case kSquare:
    case kJittered: return kSquareArea;
    case kLShape: return kLShapeArea;
    case kDisk: return M_PI;
    case kHoles: return kHoles16Area;
  }
  return 1.0;
}

Region disk(double h) {
  Region r;
  r.name = "disk";
  r.S = h;
  const int32_t m = std::max(16, (int32_t)std::lround(2 * M_PI / h));
  for (int32_t i = 0; i < m; ++i)
    r.loop.insert(r.loop.end(), {std::cos(2 * M_PI * i / m), std::sin(2 * M_PI * i / m)});
  return r;
}

Region jittered(double h) {
  Region r;
  r.name = "jittered";
  r.S = h;
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> step(0.6, 1.4), off(-0.2, 0.2);
  const double corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int32_t s = 0; s < 4; ++s) {
    const double* a = corner[s];
    const double* b = corner[(s + 1) % 4];
    const double nx = -(b[1] - a[1]), ny = b[0] - a[0];  // inward normal of a unit side
    r.loop.insert(r.loop.end(), {a[0], a[1]});
    for (double t = step(rng) * h; t < 1 - 0.6 * h; t += step(rng) * h) {
      const double o = off(rng) * h;
      r.loop.insert(r.loop.end(), {a[0] + (b[0] - a[0]) * t + o * nx, a[1] + (b[1] - a[1]) * t + o * ny});
    }
  }
  return r;
}

Region region(Shape shape, double h) {
  switch (shape) {
    case kSquare: return square(h);
    case kLShape: return lshape(h);
    case kDisk: return disk(h);
    case kHoles: return holes16(h);
    case kJittered: return jittered(h);
  }
  return square(h);
}

void run(benchmark::State& state, Shape shape) {
  const double target = (double)state.range(0);
  const double h = sizefor(area(shape), target);
  const Region g = region(shape, h);
  Result r;
  auto mesh = [&] {
    if (g.twins.empty()) {
      if (meshloop(g.loop, (float)h, r.coords, r.nodes, r.tris, r.ntri) != 0)
        state.SkipWithError("meshing failed");
    } else {
      meshregion(g, r);
    }
    benchmark::DoNotOptimize(r.tris.data());
  };
  mesh();
  for (auto _ : state) mesh();
  const Angles a = angles(r.coords, r.tris, r.ntri);
  state.counters["triangles"] = r.ntri;
  state.counters["tri/s"] = benchmark::Counter(static_cast<double>(r.ntri),
                                               benchmark::Counter::kIsIterationInvariantRate);
  state.counters["min_angle"] = a.min;
  state.counters["pct_below30"] = a.below30;
}

void BM_freemesh_square(benchmark::State& s) { run(s, kSquare); }
void BM_freemesh_lshape(benchmark::State& s) { run(s, kLShape); }
void BM_freemesh_disk(benchmark::State& s) { run(s, kDisk); }
void BM_freemesh_holes16(benchmark::State& s) { run(s, kHoles); }
void BM_freemesh_jittered(benchmark::State& s) { run(s, kJittered); }

}  // namespace

#define SIZES ->RangeMultiplier(10)->Range(1000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_freemesh_square) SIZES;
BENCHMARK(BM_freemesh_lshape) SIZES;
BENCHMARK(BM_freemesh_disk) SIZES;
BENCHMARK(BM_freemesh_holes16) SIZES;
BENCHMARK(BM_freemesh_jittered) SIZES;
VORNIKA_BENCHMARK_MAIN()
