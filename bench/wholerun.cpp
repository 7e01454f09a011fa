// Whole runs as a user meets them: the program started headless on a demo file; start-up,
// load, work and save are all in the figure. Each run is a fresh process (cold).
//   Quads:  m x m macro quadrilaterals with their subdivision file, each meshed into
//           100 x 100 quadrilaterals and the FE structure saved (m = 10: 1e6 elements;
//           m = 32: 1.024e7 with --large).
//   Hexas:  one macro hexahedron meshed into 100 x 100 x 100 hexahedra, saved.
//   Startup: an empty demo (the program's start and end alone).
//   LoadHexas: the FE structure of 1e6 hexahedra loaded (the reference of the plots).
//   NastranWrite / NastranRead: that structure loaded and written as a NASTRAN deck; the
//           deck read back as the FE structure. MB/s of deck after start-up.
//   Plot_*: the structure loaded and plotted as edges, hidden lines, shaded.
// Counters: elements, peakMB (the largest resident memory of the process), MB/s.
//   Peer_*: gmsh's transfinite quadrilaterals (its default text format, and binary) and
//   its transfinite volume of the same counts, one thread, when gmsh is installed; meshio
//   (python3-meshio of the system's python) reading the same deck; skipped otherwise.
// Usage: bench_wholerun [--large] [--app=PROGRAM] [--dir=FOLDER] [benchmark options]
// (--app: another build of the program, e.g. an older one for a before/after figure; --dir:
// the files and demos are made there and kept, e.g. for a profiler).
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
#include "cpprout/model/subdivrecord.h"
#include "support/meshfixtures.h"

namespace fs = std::filesystem;

namespace {

bool large = false;
std::string app = VORNIKA_APP;
double startupseconds = 0;
fs::path kDir = fs::temp_directory_path() / ("vk_bench_wholerun_" + std::to_string(::getpid()));
bool keepdir = false;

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

// One macro hexahedron subdivided into n x n x n, as hexa.mes and hexa.mut, and the
// n x n x n block of FE hexahedra (mechanical type 1) as block.fes with the demos that load,
// plot and exchange it.
void writehexas(int32_t n) {
  resetmodelstate();
  createstruct(2, 12, 9, 1);
  StructureContainer& m = macrostruct;
  const int32_t first = meshfixtures::addgridnodes(m, 1, 1, 1);
  meshfixtures::addgridhexas(m, 1, 1, 1, first, [&](int32_t e) { m.row(e)[3] = 1; });
  int32_t* r = m.subdivrecord(1);
  defaultsubdivrecord(r, m.row(1));
  r[1] = r[2] = r[3] = r[4] = r[12] = n - 1;
  fs::create_directories(kDir);
  writestructfile(1, (kDir / "hexa.mes").c_str(), 0, true);
  writestructfile(3, (kDir / "hexa.mut").c_str(), 0, true);
  resetmodelstate();
  createstruct(n * n * n + 1, 12, (n + 1) * (n + 1) * (n + 1) + 1, 2);
  StructureContainer& s = festruct;
  const int32_t nodes = meshfixtures::addgridnodes(s, n, n, n);
  meshfixtures::addgridhexas(s, n, n, n, nodes, [&](int32_t e) { s.row(e)[2] = 1; });
  writestructfile(2, (kDir / "block.fes").c_str(), 0, true);
  resetmodelstate();
  const std::string load = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n";
  std::ofstream(kDir / "hexa.dem") << "#demovers 60\n"
                                      "#changestruct _1 1 \n"
                                      "#loadstruct _1 1 _2 0 0 _3 ./hexa \n"
                                      "#division 327 _1 1 0 _2 _ \n"
                                      "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n"
                                      "#savestruct _1 2 _2 1 _3 ./hexa_fe \n";
  std::ofstream(kDir / "empty.dem") << "#demovers 60\n";
  std::ofstream(kDir / "load.dem") << load;
  std::ofstream(kDir / "write.dem") << load << "#nastran _1 0 0 1 _2 ./block.dat \n";
  std::ofstream(kDir / "read.dem") << "#demovers 60\n#changestruct _1 2 \n#nastran $r _2 ./block.dat \n";
  for (int style : {0, 1, 3})
    std::ofstream(kDir / ("plot" + std::to_string(style) + ".dem"))
        << load << "#plotstruct _1 " << style << " 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n";
}

uintmax_t filesize(const fs::path& p) { return fs::exists(p) ? fs::file_size(p) : 0; }

// Runs the demo cold twice; output, when named, must exist afterwards. The deck's MB/s
// after start-up when deck is named.
// Returns the best time.
double wholerun(benchmark::State& state, const char* demo, const char* output, const char* deck,
                double elements) {
  Run last;
  double best = 1e30;
  for (auto _ : state) {
    if (output) fs::remove(kDir / output);
    last = runprocess({app, demo}, kDir);
    state.SetIterationTime(last.seconds);
    best = std::min(best, last.seconds);
  }
  if (last.status != 0 || (output && filesize(kDir / output) == 0)) state.SkipWithError("the run failed");
  state.counters["elements"] = elements;
  state.counters["peakMB"] = last.peakmb;
  if (deck)
    state.counters["MB/s"] =
        static_cast<double>(filesize(kDir / deck)) / 1e6 / std::max(best - startupseconds, 1e-3);
  return best;
}

void BM_Startup(benchmark::State& state) { startupseconds = wholerun(state, "empty.dem", nullptr, nullptr, 0); }
void BM_Hexas(benchmark::State& state) { wholerun(state, "hexa.dem", "hexa_fe.fes", nullptr, 1e6); }
void BM_LoadHexas(benchmark::State& state) { wholerun(state, "load.dem", nullptr, nullptr, 1e6); }
void BM_NastranWrite(benchmark::State& state) { wholerun(state, "write.dem", "block.dat", "block.dat", 1e6); }
void BM_NastranRead(benchmark::State& state) { wholerun(state, "read.dem", nullptr, "block.dat", 1e6); }
void BM_Plot_Wireframe(benchmark::State& state) { wholerun(state, "plot0.dem", nullptr, nullptr, 1e6); }
void BM_Plot_HiddenLine(benchmark::State& state) { wholerun(state, "plot1.dem", nullptr, nullptr, 1e6); }
void BM_Plot_Shaded(benchmark::State& state) { wholerun(state, "plot3.dem", nullptr, nullptr, 1e6); }

void BM_Quads(benchmark::State& state) {
  const int32_t m = static_cast<int32_t>(state.range(0));
  if (m != 10) writequads(m, 100);
  Run last;
  for (auto _ : state) {
    fs::remove(kDir / "big_fe.fes");
    last = runprocess({app, "mesh.dem"}, kDir);
    state.SetIterationTime(last.seconds);
  }
  const auto size = fs::exists(kDir / "big_fe.fes") ? fs::file_size(kDir / "big_fe.fes") : 0;
  if (last.status != 0 || size == 0) state.SkipWithError("the run failed or wrote no mesh");
  state.counters["elements"] = static_cast<double>(m) * m * 100 * 100;
  state.counters["peakMB"] = last.peakmb;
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
}
void BM_Peer_GmshQuads(benchmark::State& state) { peerquads(state, false); }

// gmsh's transfinite volume of the unit cube, 100 x 100 x 100 hexahedra, binary output.
void BM_Peer_GmshHexas(benchmark::State& state) {
  if (!havegmsh()) {
    state.SkipWithError("gmsh not installed");
    return;
  }
  std::ofstream(kDir / "cube.geo") << "SetFactory(\"OpenCASCADE\");\n"
                                      "Box(1) = {0, 0, 0, 1, 1, 1};\n"
                                      "Transfinite Curve{:} = 101; Transfinite Surface{:}; Recombine Surface{:};\n"
                                      "Transfinite Volume{:};\n";
  Run last;
  for (auto _ : state) {
    last = runprocess({"gmsh", "-3", "-nt", "1", "cube.geo", "-o", "cube.msh", "-bin"}, kDir);
    state.SetIterationTime(last.seconds);
  }
  if (last.status != 0) state.SkipWithError("gmsh failed");
  state.counters["elements"] = 1e6;
  state.counters["peakMB"] = last.peakmb;
}

// The deck the NastranWrite case wrote, with the empty coordinate fields of its GRID cards
// written as "0." (meshio takes an empty or missing field for an error); false when none.
bool meshiodeck() {
  std::ifstream in(kDir / "block.dat");
  std::ofstream out(kDir / "meshio.dat");
  std::string line;
  bool any = false;
  while (std::getline(in, line)) {
    any = true;
    if (line.rfind("GRID,", 0) == 0) {
      std::vector<std::string> fields;
      size_t from = 0;
      for (size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
        fields.push_back(line.substr(from, comma - from));
      fields.push_back(line.substr(from));
      fields.resize(std::max<size_t>(fields.size(), 6));
      line.clear();
      for (size_t k = 0; k < fields.size(); ++k) {
        const bool blank = fields[k].find_first_not_of(' ') == std::string::npos;
        if (k) line += ',';
        line += blank ? std::string("0.") : fields[k];
      }
    }
    out << line << '\n';
  }
  return any;
}

// meshio (the system python's python3-meshio) reading that deck.
void BM_Peer_MeshioNastranRead(benchmark::State& state) {
  if (std::system("/usr/bin/python3 -c 'import meshio' >/dev/null 2>&1") != 0 || !meshiodeck()) {
    state.SkipWithError("python3-meshio not installed or no deck");
    return;
  }
  Run last;
  for (auto _ : state) {
    last = runprocess({"/usr/bin/python3", "-c", "import meshio; meshio.read('meshio.dat', file_format='nastran')"}, kDir);
    state.SetIterationTime(last.seconds);
  }
  if (last.status != 0) state.SkipWithError("meshio failed");
  state.counters["elements"] = 1e6;
  state.counters["peakMB"] = last.peakmb;
}
void BM_Peer_GmshQuadsBinary(benchmark::State& state) { peerquads(state, true); }

void registerall() {
  std::vector<int64_t> macros = {10};
  std::vector<int64_t> elements = {1000000};
  if (large) {
    macros.push_back(32);
    elements.push_back(10240000);
  }
  using Case = void (*)(benchmark::State&);
  auto once = [](benchmark::internal::Benchmark* b) { b->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond); };
  once(benchmark::RegisterBenchmark("BM_Startup", BM_Startup));
  auto* q = benchmark::RegisterBenchmark("BM_Quads", BM_Quads);
  for (int64_t m : macros) q->Arg(m);
  once(q);
  const std::pair<const char*, Case> runs[] = {
      {"BM_Hexas", &BM_Hexas},
      {"BM_Peer_GmshHexas", &BM_Peer_GmshHexas},
      {"BM_LoadHexas", &BM_LoadHexas},
      {"BM_NastranWrite", &BM_NastranWrite},
      {"BM_NastranRead", &BM_NastranRead},
      {"BM_Peer_MeshioNastranRead", &BM_Peer_MeshioNastranRead},
      {"BM_Plot_Wireframe", &BM_Plot_Wireframe},
      {"BM_Plot_HiddenLine", &BM_Plot_HiddenLine},
      {"BM_Plot_Shaded", &BM_Plot_Shaded}};
  for (const auto& [name, f] : runs) once(benchmark::RegisterBenchmark(name, f));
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
    else if (std::strncmp(argv[i], "--app=", 6) == 0) app = fs::absolute(argv[i] + 6).string();
    else if (std::strncmp(argv[i], "--dir=", 6) == 0) kDir = fs::absolute(argv[i] + 6), keepdir = true;
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  registerall();
  benchmark::Initialize(&n, rest.data());
  writequads(10, 100);
  writehexas(100);
  benchmark::RunSpecifiedBenchmarks();
  if (!keepdir) fs::remove_all(kDir);
  benchmark::Shutdown();
  return 0;
}
