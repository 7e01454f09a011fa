// Reading results: an ASCII result file of n node values in free format and in fixed
// columns, and the binary .pos file of the same store, in MB/s of file read; every run
// replaces the data set (free, formatted) or the whole store (.pos), as a user's read does.
// The peer figure: meshio (python3-meshio, when installed) reading the same n values as the
// point data of a VTK file of the same mesh, timed inside python, in the same run. Beside
// them the store with 1e3 .. 1e5 data sets: adding them, and reading their .pos file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/posfile.h"
#include "cpprout/post/resultfile.h"
#include "cpprout/post/state.h"
#include "support/meshfixtures.h"

namespace {

// A square grid of quadrilaterals with about n nodes as the FE structure.
int32_t grid(int64_t n) {
  const int32_t m = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n)))) - 1;
  createstruct(m * m, 8, (m + 1) * (m + 1), 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, m, m, 0);
  meshfixtures::addgridquads(s, m, m, 0, first, [&s](int32_t e) { s.elemselect[e] = 1; });
  return m;
}

struct Files {
  std::string free, formatted, pos, vtk;
  int64_t freebytes = 0, formattedbytes = 0, posbytes = 0;
};

int64_t filesize(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const int64_t n = std::ftell(f);
  std::fclose(f);
  return n;
}

// The files of one size, written once.
const Files& files(int64_t n) {
  static std::map<int64_t, Files> made;
  Files& f = made[n];
  if (!f.free.empty()) return f;
  resetpoststate();
  const int32_t m = grid(n);
  const StructureContainer& s = festruct;
  const std::string base = "/tmp/vk_bench_results_" + std::to_string(::getpid()) + "_" + std::to_string(n);
  f.free = base + "_free.txt";
  f.formatted = base + "_formatted.txt";
  f.vtk = base + ".vtk";
  std::string a = "0 1 1\nfree\n\n", b = "0 1 1\nformatted\n(I10,E14.6)\n";
  std::string v = "# vtk DataFile Version 3.0\nresults\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS " +
                  std::to_string(s.nodecount) + " float\n";
  char buf[128];
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    const float value = std::sin(0.001f * static_cast<float>(i)) * 100.0f;
    std::snprintf(buf, sizeof buf, "%d %.6g\n", s.nodeids[i], static_cast<double>(value));
    a += buf;
    std::snprintf(buf, sizeof buf, "%10d%14.6E\n", s.nodeids[i], static_cast<double>(value));
    b += buf;
    std::snprintf(buf, sizeof buf, "%g %g %g\n", static_cast<double>(s.coord(i)[0]),
                  static_cast<double>(s.coord(i)[1]), static_cast<double>(s.coord(i)[2]));
    v += buf;
  }
  v += "CELLS " + std::to_string(m * m) + " " + std::to_string(5 * m * m) + "\n";
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    std::snprintf(buf, sizeof buf, "4 %d %d %d %d\n", r[4] - 1, r[5] - 1, r[6] - 1, r[7] - 1);
    v += buf;
  }
  v += "CELL_TYPES " + std::to_string(m * m) + "\n";
  for (int32_t e = 1; e <= s.elemcount; ++e) v += "9\n";
  v += "POINT_DATA " + std::to_string(s.nodecount) + "\nSCALARS value float 1\nLOOKUP_TABLE default\n";
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    std::snprintf(buf, sizeof buf, "%.6g\n", static_cast<double>(std::sin(0.001f * static_cast<float>(i)) * 100.0f));
    v += buf;
  }
  for (const auto& [name, text] : {std::pair{f.free, a}, std::pair{f.formatted, b}, std::pair{f.vtk, v}}) {
    std::FILE* out = std::fopen(name.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  readresultfile(f.free, 0, true);
  f.pos = base + ".pos";
  post_write_pos(f.pos);
  f.freebytes = filesize(f.free);
  f.formattedbytes = filesize(f.formatted);
  f.posbytes = filesize(f.pos);
  return f;
}

// The structure and an empty store of the size, as before a user's read.
void fresh(int64_t n) {
  resetpoststate();
  grid(n);
  createpoststore();
}

void readbench(benchmark::State& state, int kind) {
  const Files& f = files(state.range(0));
  fresh(state.range(0));
  const std::string& name = kind == 0 ? f.free : (kind == 1 ? f.formatted : f.pos);
  const int64_t bytes = kind == 0 ? f.freebytes : (kind == 1 ? f.formattedbytes : f.posbytes);
  for (auto _ : state) {
    if (kind == 2) {
      benchmark::DoNotOptimize(post_read_pos(name).count);
    } else {
      const ResultFileRead r = readresultfile(name, 0, true);
      if (r.result != FileResult::ok) state.SkipWithError("file refused");
    }
    resetmessages();
  }
  benchsupport::megabytespersecond(state, bytes);
  state.counters["values"] = static_cast<double>(festruct.nodecount);
  state.SetComplexityN(festruct.nodecount);
}

void BM_ReadFree(benchmark::State& state) { readbench(state, 0); }
void BM_ReadFormatted(benchmark::State& state) { readbench(state, 1); }
void BM_ReadPos(benchmark::State& state) { readbench(state, 2); }

void BM_WritePos(benchmark::State& state) {
  const Files& f = files(state.range(0));
  fresh(state.range(0));
  readresultfile(f.free, 0, true);
  std::string name = f.pos + ".again";
  for (auto _ : state) {
    name = f.pos + ".again";
    post_write_pos(name);
  }
  benchsupport::megabytespersecond(state, f.posbytes);
  std::remove(name.c_str());
}

// The store with many data sets: n sets of one value per node added to the store of a
// grid of 100 nodes, as a reader adds them (AddSets), and the .pos file of those n sets
// read back whole (ReadPosSets). Time per set stays flat from 1e3 to 1e5 sets.
void BM_AddSets(benchmark::State& state) {
  const int64_t n = state.range(0);
  fresh(100);
  for (auto _ : state) {
    createpoststore();
    for (int64_t k = 0; k < n; ++k) post_add_case(0, 1, static_cast<int32_t>(k + 1), "set", 0);
    benchmark::DoNotOptimize(poststore.setcount());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

void BM_ReadPosSets(benchmark::State& state) {
  const int64_t n = state.range(0);
  fresh(100);
  for (int64_t k = 0; k < n; ++k) {
    const int32_t index = post_add_case(0, 1, static_cast<int32_t>(k + 1), "set", 0);
    ResultSet& set = poststore.sets[static_cast<size_t>(index)];
    for (size_t e = 1; e < set.present.size(); ++e) {
      set.present[e] = 1;
      set.values[e] = static_cast<float>(k) + 0.01f * static_cast<float>(e);
    }
  }
  std::string name = "/tmp/vk_bench_sets_" + std::to_string(::getpid()) + "_" + std::to_string(n) + ".pos";
  post_write_pos(name);
  const int64_t bytes = filesize(name);
  for (auto _ : state) {
    if (post_read_pos(name).count != n) state.SkipWithError("file not read");
    resetmessages();
  }
  benchsupport::megabytespersecond(state, bytes);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
  std::remove(name.c_str());
}

// meshio reading the VTK file of the same values: the read alone, timed in python.
void BM_PeerMeshioVtk(benchmark::State& state) {
  // The system's python, where the Debian package puts meshio.
  const std::string python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  if (std::system((python + " -c 'import meshio' >/dev/null 2>&1").c_str()) != 0) {
    state.SkipWithError("meshio is not installed (python3-meshio)");
    return;
  }
  const Files& f = files(state.range(0));
  const std::string cmd = python + " -c 'import meshio,time\nt=time.perf_counter()\nm=meshio.read(\"" + f.vtk +
                          "\")\nprint(time.perf_counter()-t)' 2>/dev/null";
  for (auto _ : state) {
    std::FILE* p = popen(cmd.c_str(), "r");
    double seconds = 0;
    if (p == nullptr || std::fscanf(p, "%lf", &seconds) != 1) state.SkipWithError("meshio failed");
    if (p) pclose(p);
    state.SetIterationTime(seconds);
  }
  benchsupport::megabytespersecond(state, filesize(f.vtk));
}

}  // namespace

BENCHMARK(BM_ReadFree)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadFormatted)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadPos)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WritePos)->Arg(1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSets)->RangeMultiplier(10)->Range(1000, 100000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadPosSets)->RangeMultiplier(10)->Range(1000, 100000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PeerMeshioVtk)->RangeMultiplier(10)->Range(10000, 1000000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
VORNIKA_BENCHMARK_MAIN()
