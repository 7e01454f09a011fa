// Whole runs as a user meets them: the program started headless on a demo file that loads a
// macro structure with its subdivision file, meshes it and saves the FE structure; start-up,
// load, mesh and save are all in the figure. Each run is a fresh process (cold).
//   Quads: m x m macro quadrilaterals, each into 100 x 100 quadrilaterals (m = 10: 1e6
//          elements; m = 32: 1.024e7 with --large).
// Counters: elements, peakMB (the largest resident memory of the process).
//   Peer_*: gmsh's transfinite quadrilaterals of the same count written as a mesh file (its
//   default text format, and binary), one thread, as a separate process, when gmsh is
//   installed; skipped otherwise.
// Usage: bench_wholerun [--large] [benchmark options]
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/subdivision/subdivrecord.h"
#include "support/meshfixtures.h"

namespace fs = std::filesystem;

namespace {

bool large = false;
const fs::path kDir = fs::temp_directory_path() / ("vk_bench_wholerun_" + std::to_string(::getpid()));

// Wall time and peak resident memory of one process.
struct Run {
  double seconds = 0;
  double peakmb = 0;
  int status = -1;
};

// Runs argv in dir with standard output and error thrown away, without a display.
Run runprocess(const std::vector<std::string>& argv, const fs::path& dir) {
  Run r;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    unsetenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::FILE* devnull = std::fopen("/dev/null", "w")) {
      dup2(fileno(devnull), 1);
      dup2(fileno(devnull), 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto t1 = std::chrono::steady_clock::now();
  r.seconds = std::chrono::duration<double>(t1 - t0).count();
  r.peakmb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// m x m macro quadrilaterals of side 1, each subdivided into n x n, as big.mes and big.mut.
void writequads(int32_t m, int32_t n) {
  resetmodelstate();
  createstruct(m * m + 1, 8, (m + 1) * (m + 1) + 1, 1);
  StructureContainer& s = macrostruct;
  const int32_t first = meshfixtures::addgridnodes(s, m, m, 0);
  meshfixtures::addgridquads(s, m, m, 0, first, [&](int32_t e) { s.row(e)[3] = 1; });
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    int32_t* r = s.subdivrecord(i);
    defaultsubdivrecord(r, s.row(i));
    r[1] = r[2] = r[3] = r[4] = n - 1;
  }
  fs::create_directories(kDir);
  writestructfile(1, (kDir / "big.mes").c_str(), 0, true);
  writestructfile(3, (kDir / "big.mut").c_str(), 0, true);
  std::ofstream demo(kDir / "mesh.dem");
  demo << "#demovers 60\n"
          "#changestruct _1 1 \n"
          "#loadstruct _1 1 _2 0 0 _3 ./big \n"
          "#division 327 _1 1 0 _2 _ \n"
          "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n"
          "#savestruct _1 2 _2 1 _3 ./big_fe \n";
  resetmodelstate();
}

void BM_Quads(benchmark::State& state) {
  const int32_t m = static_cast<int32_t>(state.range(0));
  writequads(m, 100);
  Run last;
  for (auto _ : state) {
    fs::remove(kDir / "big_fe.fes");
    last = runprocess({VORNIKA_APP, "mesh.dem"}, kDir);
    state.SetIterationTime(last.seconds);
  }
  const auto size = fs::exists(kDir / "big_fe.fes") ? fs::file_size(kDir / "big_fe.fes") : 0;
  if (last.status != 0 || size == 0) state.SkipWithError("the run failed or wrote no mesh");
  state.counters["elements"] = static_cast<double>(m) * m * 100 * 100;
  state.counters["peakMB"] = last.peakmb;
  fs::remove_all(kDir);
}

bool havegmsh() { return std::system("command -v gmsh >/dev/null 2>&1") == 0; }

void peerquads(benchmark::State& state, bool binary) {
  if (!havegmsh()) {
    state.SkipWithError("gmsh not installed");
    return;
  }
  const int64_t elements = state.range(0);
  const int64_t side = static_cast<int64_t>(std::llround(std::sqrt(static_cast<double>(elements))));
  fs::create_directories(kDir);
  std::ofstream(kDir / "square.geo")
      << "Point(1) = {0, 0, 0}; Point(2) = {1, 0, 0}; Point(3) = {1, 1, 0}; Point(4) = {0, 1, 0};\n"
         "Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {3, 4}; Line(4) = {4, 1};\n"
         "Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};\n"
      << "Transfinite Curve{1, 2, 3, 4} = " << side + 1
      << "; Transfinite Surface{1}; Recombine Surface{1};\n";
  Run last;
  for (auto _ : state) {
    std::vector<std::string> argv = {"gmsh", "-2", "-nt", "1", "square.geo", "-o", "square.msh"};
    if (binary) argv.push_back("-bin");
    last = runprocess(argv, kDir);
    state.SetIterationTime(last.seconds);
  }
  if (last.status != 0) state.SkipWithError("gmsh failed");
  state.counters["elements"] = static_cast<double>(side * side);
  state.counters["peakMB"] = last.peakmb;
  fs::remove_all(kDir);
}
void BM_Peer_GmshQuads(benchmark::State& state) { peerquads(state, false); }
void BM_Peer_GmshQuadsBinary(benchmark::State& state) { peerquads(state, true); }

void registerall() {
  std::vector<int64_t> macros = {10};
  std::vector<int64_t> elements = {1000000};
  if (large) {
    macros.push_back(32);
    elements.push_back(10240000);
  }
  auto* q = benchmark::RegisterBenchmark("BM_Quads", BM_Quads);
  for (int64_t m : macros) q->Arg(m);
  q->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
  using Case = void (*)(benchmark::State&);
  const std::pair<const char*, Case> peers[] = {{"BM_Peer_GmshQuads", &BM_Peer_GmshQuads},
                                                {"BM_Peer_GmshQuadsBinary", &BM_Peer_GmshQuadsBinary}};
  for (const auto& [name, f] : peers) {
    auto* p = benchmark::RegisterBenchmark(name, f);
    for (int64_t e : elements) p->Arg(e);
    p->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--large") == 0) large = true;
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  registerall();
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
