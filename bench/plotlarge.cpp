// The structure plot end to end on the headless GL context, as a user meets it: blocks of
// hexahedra (n x n x n) and grids of quadrilaterals (n x n) of 1e4 and 1e5 elements (1e6
// with --large), plotted as wireframe (edges only), hidden-line and shaded pictures; the
// face plots of the hexahedra also with the plot dialog's edge angle (..._Angle30).
//   Plot_...:   from the plot call to the finished picture (the plot's own redraw and
//               glFinish); every run starts as the first plot after loading (no lists, no
//               outer faces).
//   Redraw_...: a view change: the view list is rebuilt and every finished list redrawn,
//               up to glFinish.
// Counters: elements; peakMB, the largest resident memory during the plot above the
// memory of the loaded structure (the lists of the plot and what they keep included).
// Usage: bench_plotlarge [--large] [benchmark options]
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"
#include "platform/glsurface.h"
#include "support/meshfixtures.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;

std::unique_ptr<platform::GraphicsSurface> surface;

bool context() {
  if (!surface) {
    std::string error;
    surface = platform::createheadlesssurface("bench", kWidth, kHeight, &error);
    if (!surface) {
      std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
      return false;
    }
    surface->makecurrent();
    initcolors();
    std::fprintf(stderr, "GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  }
  surface->makecurrent();
  glsurface = surface.get();
  glwidth = kWidth;
  glheight = kHeight;
  glViewport(0, 0, kWidth, kHeight);
  return true;
}

// Resident memory now and its peak since the last reset, in bytes (Linux /proc).
long statusbytes(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(f, line))
    if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n + 1) * 1024L;
  return 0;
}
void resetpeak() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
}

enum Shape { kQuads = 0, kHexas = 1 };

int32_t loadedelements = -1;
int32_t loadedshape = -1;

// The block of about `elements` elements as the FE structure, fitted into the view.
void loadblock(int32_t elements, int shape) {
  if (loadedelements == elements && loadedshape == shape) return;
  deletelists(nullptr, 1, 0);
  freesurfacedata();
  freestruct(2);
  malloc_trim(0);
  const bool hexa = shape == kHexas;
  const int32_t n = hexa ? static_cast<int32_t>(std::lround(std::cbrt(static_cast<double>(elements))))
                         : static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(elements))));
  const int32_t count = hexa ? n * n * n : n * n;
  const int32_t nodes = (n + 1) * (n + 1) * (hexa ? n + 1 : 1);
  createstruct(count, 12, nodes, 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, n, n, hexa ? n : 0);
  auto shown = [&s](int32_t e) { s.elemselect[e] = 1; };
  if (hexa)
    meshfixtures::addgridhexas(s, n, n, n, first, shown);
  else
    meshfixtures::addgridquads(s, n, n, 0, first, shown);
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  s.elemcolor.assign(static_cast<size_t>(count) + 1, 0);
  s.elemlayer.assign(static_cast<size_t>(count) + 1, 0);
  currentview = &mainview;
  setviewstartvalues(mainview);
  platform::GraphicsSurface* keep = glsurface;
  glsurface = nullptr;  // fitting redraws; nothing is plotted yet
  boxselected(s);
  glsurface = keep;
  loadedelements = elements;
  loadedshape = shape;
}

void setstyle(int style, int edgeangle) {
  setplotparamdefaults(plotparams);
  plotparams.structtype = 2;
  plotparams.style = style;
  plotparams.edgeangle = edgeangle;
  plotparams.colormode = kColorIndex;
  plotparams.colorindex = 3;
  plotparams.linewidth = 1;
}

void plot(int style) {
  if (style == kStyleEdges)
    plotelements();
  else
    plothiddenline();
}

// Back to the state right after loading: no lists, no outer faces.
void unplot() {
  deletelists(nullptr, 1, 0);
  freesurfacedata();
  glFinish();
}

void plotbench(benchmark::State& state, int shape, int style, int edgeangle) {
  if (!context()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  loadblock(static_cast<int32_t>(state.range(0)), shape);
  setstyle(style, edgeangle);
  unplot();
  malloc_trim(0);
  const long loaded = statusbytes("VmRSS:");
  resetpeak();
  for (auto _ : state) {
    plot(style);
    glFinish();
    state.PauseTiming();
    unplot();
    state.ResumeTiming();
  }
  const long peak = statusbytes("VmHWM:");
  state.counters["elements"] = festruct.elemcount;
  state.counters["peakMB"] = static_cast<double>(peak - loaded) / 1e6;
  state.SetComplexityN(festruct.elemcount);
}

void redrawbench(benchmark::State& state, int shape, int style, int edgeangle) {
  if (!context()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  loadblock(static_cast<int32_t>(state.range(0)), shape);
  setstyle(style, edgeangle);
  unplot();
  plot(style);
  glFinish();
  float phi = mainview.phi;
  for (auto _ : state) {
    phi = phi >= 170.0f ? -170.0f : phi + 7.0f;
    currentview->phi = phi;
    perspective(0);  // rebuilds the view list and redraws
    glFinish();
  }
  state.counters["elements"] = festruct.elemcount;
  state.SetComplexityN(festruct.elemcount);
  unplot();
}

// With an edge angle (the plot dialog's 30 degrees) the face plots draw only the sides
// between faces at that angle or more: on a block its edges, not the mesh on its sides.
struct Style {
  const char* name;
  int style;
  int edgeangle = 0;
  bool quads = true;  // measured on the quadrilaterals too
};
constexpr Style kStyles[] = {{"Wireframe", kStyleEdges},
                             {"HiddenLine", kStyleSurfaces},
                             {"Shaded", kStyleShading},
                             {"HiddenLine_Angle30", kStyleSurfaces, 30, false},
                             {"Shaded_Angle30", kStyleShading, 30, false}};

void registerall(bool large) {
  std::vector<int64_t> sizes = {10000, 100000};
  if (large) sizes.push_back(1000000);
  for (int shape : {kHexas, kQuads}) {
    for (const Style& st : kStyles) {
      if (shape == kQuads && !st.quads) continue;
      const std::string suffix = std::string(shape == kHexas ? "Hexahedra_" : "Quadrilaterals_") + st.name;
      const int style = st.style, angle = st.edgeangle;
      auto* p = benchmark::RegisterBenchmark(
          ("Plot_" + suffix).c_str(), [shape, style, angle](benchmark::State& s) { plotbench(s, shape, style, angle); });
      auto* r = benchmark::RegisterBenchmark(
          ("Redraw_" + suffix).c_str(), [shape, style, angle](benchmark::State& s) { redrawbench(s, shape, style, angle); });
      for (auto* b : {p, r}) {
        for (int64_t n : sizes) b->Arg(n);
        b->Unit(benchmark::kMillisecond)->MinTime(1.0)->Complexity(benchmark::oN);
      }
    }
  }
}

// The first picture of each style builds the renderer's shader code (a few seconds on the
// software renderer); that happens once per run on a tiny block, outside every figure.
void warmup() {
  if (!context()) return;
  for (int shape : {kHexas, kQuads})
    for (const Style& st : kStyles) {
      loadblock(8, shape);
      setstyle(st.style, st.edgeangle);
      plot(st.style);
      glFinish();
      unplot();
    }
  unplot();
  freestruct(2);
  loadedelements = -1;
}

}  // namespace

int main(int argc, char** argv) {
  installlibraryhooks();
  bool large = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--large") == 0)
      large = true;
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  registerall(large);
  warmup();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
