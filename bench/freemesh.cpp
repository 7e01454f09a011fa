// Advancing-front meshing of a unit square and an L-shape into 1e3 .. 1e6 triangles.
// Counters: triangles, triangles per second and the smallest angle in degrees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cpprout/freemesh/dnetz.h"

namespace {

// Boundary of the unit square (shape 0) or of the L-shape of three unit squares (shape
// 1), with points h apart.
std::vector<double> boundary(int32_t shape, double h) {
  const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const double el[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  int32_t nc = shape == 0 ? 4 : 6;
  const double(*c)[2] = shape == 0 ? sq : el;
  std::vector<double> p;
  for (int32_t s = 0; s < nc; ++s) {
    const double* a = c[s];
    const double* b = c[(s + 1) % nc];
    double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    int32_t m = std::max(1, (int32_t)std::lround(len / h));
    for (int32_t i = 0; i < m; ++i)
      p.insert(p.end(), {a[0] + (b[0] - a[0]) * i / m, a[1] + (b[1] - a[1]) * i / m});
  }
  return p;
}

double minangle(const std::vector<float>& c, const std::vector<int32_t>& t, int32_t nt) {
  double best = 180;
  for (int32_t k = 0; k < nt; ++k)
    for (int32_t j = 0; j < 3; ++j) {
      int32_t a = t[3 * k + j], b = t[3 * k + (j + 1) % 3], d = t[3 * k + (j + 2) % 3];
      double ux = c[3 * b] - c[3 * a], uy = c[3 * b + 1] - c[3 * a + 1];
      double vx = c[3 * d] - c[3 * a], vy = c[3 * d + 1] - c[3 * a + 1];
      best = std::min(best, std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / M_PI);
    }
  return best;
}

void run(benchmark::State& state, int32_t shape) {
  double target = (double)state.range(0);
  double area = shape == 0 ? 1.0 : 3.0;
  // Equilateral triangles of side h: area sqrt(3)/4 h^2 each.
  double h = std::sqrt(area / (target * 0.4330127));
  std::vector<double> loop = boundary(shape, h);
  std::vector<float> coords;
  std::vector<int32_t> tris;
  int32_t nodes = 0, ntri = 0;
  for (auto _ : state) {
    int32_t r = meshloop(loop, (float)h, coords, nodes, tris, ntri);
    if (r != 0) state.SkipWithError("meshing failed");
    benchmark::DoNotOptimize(tris.data());
  }
  state.counters["triangles"] = ntri;
  state.counters["tri_per_s"] =
      benchmark::Counter((double)ntri * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["min_angle"] = minangle(coords, tris, ntri);
}

void BM_freemesh_square(benchmark::State& s) { run(s, 0); }
void BM_freemesh_lshape(benchmark::State& s) { run(s, 1); }

}  // namespace

BENCHMARK(BM_freemesh_square)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_freemesh_lshape)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
