// The whole mesh driver on a macro structure, 1e4 .. 1e6 FE elements: subdivision, node
// merging over the shared edges, node renumbering by position, installation as the FE
// structure.
//   Quads: m x m macro quadrilaterals (m = 10, 32, 100), each into 10 x 10.
//   Hexas: a block of 10 x k x l macro hexahedra (10, 100, 1000 of them), each into
//          10 x 10 elements in 10 layers.
// Each run starts from the same macro structure; the FE structure of the previous run is
// released by the run that replaces it, as in the program. Counters: elements, nodes,
// elements per second.
//   EdgeLengthScan_*: the edge-length scan alone on 1e6 quadrilaterals or hexahedra.
//   Peer_*: the same element counts by gmsh (1000 x 1000 transfinite quadrilaterals,
//   100 x 100 x 100 extruded hexahedra, one thread, its file written), run once as a
//   separate process when gmsh is installed; skipped otherwise.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/meshstructure.h"
#include "support/meshfixtures.h"

namespace {

void records(int32_t n1, int32_t n2, int32_t layers) {
  StructureContainer& s = macrostruct;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    int32_t* r = s.subdivrecord(i);
    defaultsubdivrecord(r, s.row(i));
    r[1] = r[3] = n1;
    r[2] = r[4] = n2;
    r[12] = layers;
    s.elemselect[i] = 1;
  }
}

void quadmacro(int32_t m) {
  resetmodelstate();
  createstruct(m * m + 1, 8, (m + 1) * (m + 1) + 1, 1);
  StructureContainer& s = macrostruct;
  const int32_t first = meshfixtures::addgridnodes(s, m, m, 0);
  meshfixtures::addgridquads(s, m, m, 0, first, [&](int32_t e) { s.editrow(e)[3] = 1; });
  records(9, 9, 0);
}

void hexamacro(int32_t a, int32_t b, int32_t c) {
  resetmodelstate();
  createstruct(a * b * c + 1, 12, (a + 1) * (b + 1) * (c + 1) + 1, 1);
  StructureContainer& s = macrostruct;
  const int32_t first = meshfixtures::addgridnodes(s, a, b, c);
  meshfixtures::addgridhexas(s, a, b, c, first, [&](int32_t e) { s.editrow(e)[3] = 1; });
  records(9, 9, 9);
}

void run(benchmark::State& state) {
  journalstate = JournalState::idle;  // interactive: the nodes are renumbered by position
  int32_t n = 0;
  for (auto _ : state) {
    n = meshstructure({.selmode = 1});
    benchmark::DoNotOptimize(n);
  }
  if (n <= 0) state.SkipWithError("meshstructure failed");
  state.counters["elements"] = n;
  state.counters["nodes"] = festruct.nodecount;
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  freestruct(2);
}

void BM_Quads(benchmark::State& state) {
  quadmacro(static_cast<int32_t>(state.range(0)));
  run(state);
}
BENCHMARK(BM_Quads)->Arg(10)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond)->Apply(benchsupport::steady);

void BM_Hexas(benchmark::State& state) {
  const int32_t macros = static_cast<int32_t>(state.range(0));
  hexamacro(10, macros >= 100 ? 10 : 1, macros >= 1000 ? 10 : 1);
  run(state);
}
BENCHMARK(BM_Hexas)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Apply(benchsupport::steady);

// The edge-length scan that sets the merge tolerance of every meshed element, on a mesh of
// 1e6 quadrilaterals (1000 x 1000) or hexahedra (100^3) with its rows in one block.
void edgescan(benchmark::State& state, bool hexas) {
  resetmodelstate();
  const int32_t k = hexas ? 100 : 1000;
  const int32_t elems = hexas ? k * k * k : k * k;
  const int32_t nodes = hexas ? (k + 1) * (k + 1) * (k + 1) : (k + 1) * (k + 1);
  createstruct(elems + 1, hexas ? 12 : 8, nodes + 1, 1);
  StructureContainer& s = macrostruct;
  const int32_t first = meshfixtures::addgridnodes(s, k, k, hexas ? k : 0);
  if (hexas) meshfixtures::addgridhexas(s, k, k, k, first, [](int32_t) {});
  else meshfixtures::addgridquads(s, k, k, 0, first, [](int32_t) {});
  EdgeLengthScan scan{.block = s.rowblock.data(), .rowwidth = s.rowwidth, .count = s.elemcount,
                      .coords = s.coords.data(), .nodecount = s.nodecount};
  for (auto _ : state) {
    benchmark::DoNotOptimize(scanedgelengths(scan));
    benchmark::DoNotOptimize(scan.minlen);
  }
  state.counters["elements/s"] = benchmark::Counter(static_cast<double>(s.elemcount),
                                                    benchmark::Counter::kIsIterationInvariantRate);
  freestruct(1);
}
void BM_EdgeLengthScan_Quads(benchmark::State& state) { edgescan(state, false); }
void BM_EdgeLengthScan_Hexas(benchmark::State& state) { edgescan(state, true); }
BENCHMARK(BM_EdgeLengthScan_Quads)->Unit(benchmark::kMillisecond)->Apply(benchsupport::steady);
BENCHMARK(BM_EdgeLengthScan_Hexas)->Unit(benchmark::kMillisecond)->Apply(benchsupport::steady);

// --- The peer, once per size, wall time of the whole process.
bool havegmsh() { return std::system("command -v gmsh >/dev/null 2>&1") == 0; }

void peer(benchmark::State& state, const std::string& geo, int32_t dim) {
  if (!havegmsh()) {
    state.SkipWithError("gmsh not installed");
    return;
  }
  const std::string base = "/tmp/vk_bench_peer_" + std::to_string(dim);
  if (std::FILE* f = std::fopen((base + ".geo").c_str(), "w")) {
    std::fputs(geo.c_str(), f);
    std::fclose(f);
  }
  const std::string cmd = "gmsh -" + std::to_string(dim) + " -nt 1 " + base + ".geo -o " + base +
                          ".msh >/dev/null 2>&1";
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    if (rc != 0) state.SkipWithError("gmsh failed");
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  std::remove((base + ".geo").c_str());
  std::remove((base + ".msh").c_str());
}

const char* kSquare =
    "Point(1) = {0, 0, 0}; Point(2) = {1, 0, 0}; Point(3) = {1, 1, 0}; Point(4) = {0, 1, 0};\n"
    "Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {3, 4}; Line(4) = {4, 1};\n"
    "Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};\n";

void BM_Peer_GmshTransfiniteQuads(benchmark::State& state) {
  peer(state,
       std::string(kSquare) +
           "Transfinite Curve{1, 2, 3, 4} = 1001; Transfinite Surface{1}; Recombine Surface{1};\n",
       2);
  state.counters["elements"] = 1e6;
}
BENCHMARK(BM_Peer_GmshTransfiniteQuads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Peer_GmshExtrudedHexas(benchmark::State& state) {
  peer(state,
       std::string(kSquare) +
           "Transfinite Curve{1, 2, 3, 4} = 101; Transfinite Surface{1}; Recombine Surface{1};\n"
           "Extrude {0, 0, 1} { Surface{1}; Layers{100}; Recombine; }\n",
       3);
  state.counters["elements"] = 1e6;
}
BENCHMARK(BM_Peer_GmshExtrudedHexas)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

VORNIKA_BENCHMARK_MAIN()
