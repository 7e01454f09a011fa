// Hidden-surface computation: the outline path (the program's, kvl000) beside the exact
// face-against-face subtraction it is checked against (tests/support/facesubtraction.h),
// in the same run, on the outer faces of a 20 x 20 x 20 block of hexahedra seen from a
// general direction (2400 faces) and on random triangles and quadrilaterals scattered over
// a square with random tilts and depths (about four faces over each point of the picture).
// Counters: pieces in the result, the cutting's work (kvl000.h), and the size of the page
// text the pieces make (kB) when written as the PostScript face plot writes them (a filled
// path per piece and a stroke per edge, in whole units of a 1000-unit picture). Page_*: the
// page's whole step from window points to the pieces its painters take.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/services.h"
#include "support/facesubtraction.h"
#include "support/hiddenscenes.h"
#include "support/picturearrays.h"

namespace {

GroupStep stepof(int64_t path) { return path == 0 ? processgroup : subtractgroup; }

// Bytes of the face plot's text for the pieces (psprimitives.cpp: pspolygon, psline).
int64_t pagebytes(const HiddenSurfaceOutput& o) {
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (int32_t k = 0; k < o.nodecount; ++k)
    for (int d = 0; d < 2; ++d) {
      lo[d] = std::min(lo[d], o.coords[3 * static_cast<size_t>(k) + d]);
      hi[d] = std::max(hi[d], o.coords[3 * static_cast<size_t>(k) + d]);
    }
  const double scale = 1000.0 / std::max({hi[0] - lo[0], hi[1] - lo[1], 1e-30f});
  auto px = [&](int32_t node, int d) {
    return static_cast<int>(std::lround((o.coords[3 * static_cast<size_t>(node - 1) + d] - lo[d]) * scale));
  };
  char buf[96];
  int64_t bytes = 0;
  for (int32_t i = 0; i < o.facecount; ++i) {
    const int32_t* f = o.faces.data() + 4 * static_cast<size_t>(i);
    const int32_t n = f[3] > 0 ? 4 : 3;
    bytes += std::snprintf(buf, sizeof buf, "0.00 1.00 1.00 rgb ");
    for (int32_t k = 0; k < n; ++k)
      bytes += std::snprintf(buf, sizeof buf, k == 0 ? "n %d %d m\n" : "%d %d l\n", px(f[k], 0), px(f[k], 1));
    bytes += std::snprintf(buf, sizeof buf, "c fill\n");
    for (int32_t k = 0; k < n; ++k) {
      const int32_t code = o.edgecodes.empty() ? 0 : o.edgecodes[4 * static_cast<size_t>(i) + k];
      if (code < 0) continue;
      const int32_t a = f[k], b = f[(k + 1) % n];
      bytes += std::snprintf(buf, sizeof buf, "0.00 sg n %d %d m %d %d l o\n", px(a, 0), px(a, 1), px(b, 0), px(b, 1));
    }
  }
  return bytes;
}

void run(benchmark::State& state, const hiddenscenes::Scene& scene) {
  const GroupStep step = stepof(state.range(0));
  HiddenSurfaceOutput out;
  for (auto _ : state) {
    out = scene.run(step);
    benchmark::DoNotOptimize(out.coords.data());
  }
  state.counters["faces"] = scene.facecount();
  state.counters["pieces"] = out.facecount;
  state.counters["work"] = static_cast<double>(out.work);
  state.counters["ps_kB"] = static_cast<double>(pagebytes(out)) / 1000.0;
  state.counters["stopped"] = out.status != kHiddenDone ? 1 : 0;  // at a limit: no pieces
  state.SetLabel(state.range(0) == 0 ? "outline path" : "subtraction");
}

void BM_Block20(benchmark::State& state) {
  static const hiddenscenes::Scene scene = hiddenscenes::block(20);
  run(state, scene);
}
BENCHMARK(BM_Block20)->Arg(0)->Arg(1)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

void BM_RandomFaces(benchmark::State& state) {
  const hiddenscenes::Scene scene = hiddenscenes::randomfaces(static_cast<int32_t>(state.range(1)));
  run(state, scene);
  state.SetComplexityN(state.range(1));
}
BENCHMARK(BM_RandomFaces)
    ->ArgsProduct({{0, 1}, {1000, 10000, 100000}})
    ->Apply(benchsupport::steady)
    ->Unit(benchmark::kMillisecond);

// Many faces over one place: n squares stacked, and a fan of n rectangles through one axis
// (every two pass through each other). The outline path only (the subtraction compares every
// two faces).
void BM_Stacked(benchmark::State& state) {
  const hiddenscenes::Scene scene = hiddenscenes::stacked(static_cast<int32_t>(state.range(1)));
  run(state, scene);
  state.SetComplexityN(state.range(1));
}
BENCHMARK(BM_Stacked)
    ->ArgsProduct({{0}, {1000, 2000, 2500, 10000}})
    ->Apply(benchsupport::steady)
    ->Unit(benchmark::kMillisecond);

// The fan compares every two faces and divides every face by every other: that work counts
// against the run's work limit (15,000 units per face), so the curve follows the square of
// the faces while a fan can be drawn in a few seconds per thousand faces (2,000 faces), and
// larger fans stop at the limit (stopped=1) instead of running for minutes.
void BM_Fan(benchmark::State& state) {
  const hiddenscenes::Scene scene = hiddenscenes::fan(static_cast<int32_t>(state.range(1)));
  run(state, scene);
  state.SetComplexityN(state.range(1));
}
BENCHMARK(BM_Fan)
    ->ArgsProduct({{0}, {100, 300, 600, 900, 1000, 2000, 3000}})
    ->Apply(benchsupport::steady)
    ->Unit(benchmark::kMillisecond);

// The fan whose faces all hold the axis (a side of n faces, two points of n faces each):
// 1,000 faces are drawn, 3,000 stop at the work limit; beyond about 4,000 faces it stops at
// the pair limit, after the outlines are built (which look the shared side and points up
// instead of walking their faces: 100,000 faces).
void BM_AxisFan(benchmark::State& state) {
  const hiddenscenes::Scene scene = hiddenscenes::axisfan(static_cast<int32_t>(state.range(1)));
  run(state, scene);
  state.SetComplexityN(state.range(1));
}
BENCHMARK(BM_AxisFan)
    ->ArgsProduct({{0}, {1000, 3000, 20000, 100000}})
    ->Apply(benchsupport::steady)
    ->Unit(benchmark::kMillisecond);

// The page's whole hidden-surface step (hiddenpicturefaces, as the face and hidden-line
// pages call it): the scene turned into an 800 x 600 window (depth 0 .. 1e6), the pieces
// computed, settled for the painters and rounded to window units.
void runpage(benchmark::State& state, const hiddenscenes::Scene& scene) {
  const int32_t nodes = static_cast<int32_t>(scene.coords.size() / 3), count = scene.facecount();
  const double a = 0.6, b = 0.45, ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  std::vector<double> turned(3 * static_cast<size_t>(nodes));
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int32_t k = 0; k < nodes; ++k) {
    const float* p = scene.coords.data() + 3 * static_cast<size_t>(k);
    const double x = ca * p[0] - sa * p[1], y1 = sa * p[0] + ca * p[1];
    const double t[3] = {x, cb * p[2] - sb * y1, sb * p[2] + cb * y1};
    for (int d = 0; d < 3; ++d) {
      turned[3 * static_cast<size_t>(k) + d] = t[d];
      lo[d] = std::min(lo[d], t[d]);
      hi[d] = std::max(hi[d], t[d]);
    }
  }
  const double scale = 560 / std::max(hi[0] - lo[0], hi[1] - lo[1]);
  PictureArrays given;
  for (int32_t k = 0; k < nodes; ++k)
    given.point(120 + (turned[3 * static_cast<size_t>(k)] - lo[0]) * scale,
                20 + (turned[3 * static_cast<size_t>(k) + 1] - lo[1]) * scale,
                1e6 * (hi[2] - turned[3 * static_cast<size_t>(k) + 2]) / std::max(hi[2] - lo[2], 1e-30));
  given.faces = scene.faces;
  int32_t pieces = 0;
  for (auto _ : state) {
    PictureArrays arrays = given;
    PictureFaces picture = arrays.picture();
    pieces = hiddenpicturefaces(picture);
    benchmark::DoNotOptimize(arrays.store.window.data());
  }
  state.counters["faces"] = count;
  state.counters["pieces"] = pieces;  // -1: stopped at a limit
}

void BM_Page_Block20(benchmark::State& state) {
  static const hiddenscenes::Scene scene = hiddenscenes::block(20);
  runpage(state, scene);
}
BENCHMARK(BM_Page_Block20)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

void BM_Page_Fan(benchmark::State& state) {
  const hiddenscenes::Scene scene = hiddenscenes::fan(static_cast<int32_t>(state.range(0)));
  runpage(state, scene);
}
BENCHMARK(BM_Page_Fan)->Arg(1000)->Arg(2000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

void BM_Page_RandomFaces(benchmark::State& state) {
  const hiddenscenes::Scene scene = hiddenscenes::randomfaces(static_cast<int32_t>(state.range(0)));
  runpage(state, scene);
}
BENCHMARK(BM_Page_RandomFaces)->Arg(10000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

}  // namespace

VORNIKA_BENCHMARK_MAIN()
