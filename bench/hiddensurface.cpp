// Hidden-surface computation: visible pieces of n faces of a random scene (triangles and
// quadrilaterals scattered over a square with random tilts and depths, about four faces
// over each point of the picture), seen along a slanted direction.
#include <benchmark/benchmark.h>

#include "benchsupport.h"

#include <cmath>
#include <random>
#include <vector>

#include "cpprout/intersection/kvl000.h"

namespace {

struct RandomScene {
  std::vector<float> coords;
  std::vector<int32_t> faces;
  explicit RandomScene(int32_t n) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> pos(0, 1), ang(0, 6.2832), jitter(-0.3, 0.3);
    // Faces of radius r cover about 4 times the unit square together.
    const double r = std::sqrt(4.0 / (n * 1.5));
    for (int32_t i = 0; i < n; ++i) {
      const double cx = pos(rng), cy = pos(rng), cz = pos(rng), a = ang(rng);
      const double tx = jitter(rng), ty = jitter(rng);
      const int32_t corners = i % 2 ? 4 : 3;
      int32_t row[4] = {0, 0, 0, 0};
      for (int32_t k = 0; k < corners; ++k) {
        const double t = a + k * 6.2832 / corners;
        const double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
        coords.push_back(float(x));
        coords.push_back(float(y));
        coords.push_back(float(cz + tx * (x - cx) + ty * (y - cy)));
        row[k] = static_cast<int32_t>(coords.size() / 3);
      }
      faces.insert(faces.end(), row, row + 4);
    }
  }
};

void BM_HiddenSurface(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const RandomScene scene(n);
  int32_t pieces = 0;
  for (auto _ : state) {
    HiddenSurfaceInput in;
    in.eye[0] = 3;
    in.eye[1] = -2;
    in.eye[2] = 10;
    in.nodecount = static_cast<int32_t>(scene.coords.size() / 3);
    in.facecount = n;
    in.coords = scene.coords.data();
    in.faces = scene.faces.data();
    in.keepview = 1;
    HiddenSurfaceOutput out;
    kvl000(in, out);
    pieces = out.facecount;
    benchmark::DoNotOptimize(out.coords.data());
  }
  state.counters["faces_per_s"] =
      benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pieces"] = pieces;
  state.SetComplexityN(n);
}
BENCHMARK(BM_HiddenSurface)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
