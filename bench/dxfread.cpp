// Reading DXF drawings: R12 files of 3DFACE and LINE entities (a grid of quadrilateral faces
// with a line along every face's lower edge, so that nodes are shared and merged).
//   Reader/<n>:     the entities handed out as chains, nothing converted (MB/s of text).
//   Convert/<n>:    the reading as the getautocad command does it: the entities into the
//                   scratch structure, degenerate elements checked, nodes merged.
//   WholeRun/<n>:   the program itself, headless, playing a demo that reads a file of n
//                   3DFACEs into the macro structure and saves it (start-up, reading,
//                   appending, saving and exit: what a user waits for).
//   Peer_ezdxf/<n>: ezdxf's readfile of the same file (python3 -c ..., timed inside
//                   python), when python3 with ezdxf is installed; skipped otherwise.
// Items are entities; the files are written once per size into the temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/exchange/dxfentities.h"
#include "cpprout/exchange/dxfreader.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFolder = fs::temp_directory_path() / ("vornika_bench_dxf_" + std::to_string(::getpid()));

// The file of n entities (lines: every other entity a LINE), written once; its path.
const std::string& drawingfile(int64_t n, bool lines) {
  static std::map<std::pair<int64_t, bool>, std::string> files;
  std::string& name = files[{n, lines}];
  if (!name.empty()) return name;
  fs::create_directories(kFolder);
  name = (kFolder / ((lines ? "mixed" : "faces") + std::to_string(n) + ".dxf")).string();
  std::ofstream out(name);
  out << "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n"
         "  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  const int64_t faces = lines ? (n + 1) / 2 : n;
  int64_t side = 1;
  while (side * side < faces) ++side;
  char buf[512];
  int64_t written = 0;
  for (int64_t f = 0; f < faces && written < n; ++f) {
    const double x = static_cast<double>(f % side), y = static_cast<double>(f / side);
    std::snprintf(buf, sizeof buf,
                  "  0\n3DFACE\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 30\n0.0\n 11\n%.6f\n 21\n%.6f\n 31\n0.0\n"
                  " 12\n%.6f\n 22\n%.6f\n 32\n0.0\n 13\n%.6f\n 23\n%.6f\n 33\n0.0\n",
                  x, y, x + 1, y, x + 1, y + 1, x, y + 1);
    out << buf;
    if (++written < n && lines) {
      std::snprintf(buf, sizeof buf, "  0\nLINE\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 30\n0.0\n 11\n%.6f\n 21\n%.6f\n 31\n0.0\n",
                    x, y, x + 1, y);
      out << buf;
      ++written;
    }
  }
  out << "  0\nENDSEC\n  0\nEOF\n";
  return name;
}

void setsizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {1000, 10000, 100000, 200000, 1000000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

void Reader(benchmark::State& state) {
  const std::string& file = drawingfile(state.range(0), true);
  const int64_t bytes = static_cast<int64_t>(fs::file_size(file));
  int64_t entities = 0;
  for (auto _ : state) {
    DxfReader r;
    r.finddxfentities(file);
    entities = 0;
    while (r.nextdxfentity(false) != DxfStep::end) ++entities;
    benchmark::DoNotOptimize(entities);
  }
  if (entities != state.range(0)) state.SkipWithError("entities lost");
  state.SetItemsProcessed(state.iterations() * entities);
  benchsupport::megabytespersecond(state, bytes);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(Reader)->Apply(setsizes)->Apply(benchsupport::steady)->Complexity(benchmark::oN);

void Convert(benchmark::State& state) {
  const std::string& file = drawingfile(state.range(0), true);
  const int64_t bytes = static_cast<int64_t>(fs::file_size(file));
  setmessageecho(nullptr);
  int32_t elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    freestruct(3);
    resetmessages();
    state.ResumeTiming();
    DxfReader r;
    DxfNameList names;
    r.reported = &names;
    r.finddxfentities(file);
    DxfReadOptions o;
    o.reader = &r;
    elements = readentities(o);
  }
  if (elements != state.range(0)) state.SkipWithError("elements lost");
  state.counters["nodes"] = scratchstruct.nodecount;
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchsupport::megabytespersecond(state, bytes);
  state.SetComplexityN(state.range(0));
  freestruct(3);
  clearlayers();
}
BENCHMARK(Convert)->Apply(setsizes)->Apply(benchsupport::steady)->Complexity(benchmark::oN);

// The program beside this benchmark (build/app/vornika for build/bench/bench_dxfread).
std::string program() {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "app" / "vornika").string();
}

// Runs the command in the folder; seconds, or -1 when it failed.
double timed(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int rc = std::system(command.c_str());
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return rc == 0 ? took.count() : -1;
}

void WholeRun(benchmark::State& state) {
  const std::string& file = drawingfile(state.range(0), false);
  if (!fs::exists(program())) {
    state.SkipWithError("the program is not built");
    return;
  }
  const fs::path folder = kFolder / ("run" + std::to_string(state.range(0)));
  fs::create_directories(folder);
  fs::copy_file(file, folder / "big.dxf", fs::copy_options::overwrite_existing);
  std::ofstream(folder / "big.dem") << "#demovers 60\n#changestruct _1 1 \n#getautocad $f _4 ./big.dxf \n"
                                       "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0.000000 _5 1 0 \n"
                                       "#savestruct _1 1 _2 1 _3 ./big \n";
  const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY QT_QPA_PLATFORM=offscreen '" + program() +
                              "' big.dem >/dev/null 2>&1";
  for (auto _ : state) {
    const double s = timed(command);
    if (s < 0) {
      state.SkipWithError("the demo failed");
      return;
    }
    state.SetIterationTime(s);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}
BENCHMARK(WholeRun)->Arg(1000)->Arg(10000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void Peer_ezdxf(benchmark::State& state) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    state.SkipWithError("python3-ezdxf not installed");
    return;
  }
  const std::string& file = drawingfile(state.range(0), false);
  const std::string command = "/usr/bin/python3 -c \"import time, ezdxf; t = time.perf_counter(); ezdxf.readfile('" +
                              file + "'); print(time.perf_counter() - t)\"";
  for (auto _ : state) {
    std::FILE* p = ::popen(command.c_str(), "r");
    double s = -1;
    if (p && std::fscanf(p, "%lf", &s) != 1) s = -1;
    if (p) ::pclose(p);
    if (s < 0) {
      state.SkipWithError("ezdxf failed");
      return;
    }
    state.SetIterationTime(s);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Peer_ezdxf)->Arg(1000)->Arg(10000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The files go with the process.
const bool cleanup = [] {
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(kFolder, ec);
  });
  return true;
}();

}  // namespace

VORNIKA_BENCHMARK_MAIN()
