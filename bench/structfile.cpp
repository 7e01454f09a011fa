// Writing and reading an FE structure file of n hexahedra (a cube-shaped grid): the
// writer streams the container's arrays, the reader checks the counts against the file
// size and every node reference before it installs the arrays. 1e4 .. 1e6 hexahedra.
//   WriteFes: the writer, after one untimed write of the same file.
//   ReadFes: the reader; it reads into fresh arrays, which here come back from the
//     allocator already in use (warm: the parsing and checking).
//   ReadFes_Cold: the same with the old structure freed and the free memory handed back
//     before each read, as a user's first load meets it (the first touch of the pages).
//   ReadBytes_Reused / ReadBytes_Fresh: the same bytes read plainly (fread) into one reused
//     buffer or into a fresh one per run: the floor of reading, and what fresh memory adds.
//     ReadFes_Cold minus ReadBytes_Fresh is about ReadFes.
//   ContentValue: the content value of the structure (model/heldfiles.h), which every write
//     and every whole read takes once and every question whether a file holds the data in
//     memory takes again: its share of WriteFes and ReadFes.
// Every case reports MB/s of file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "support/meshfixtures.h"

namespace {

std::string benchfile() {
  return (std::filesystem::temp_directory_path() / ("bench_structfile_" + std::to_string(::getpid()) + ".fes")).string();
}

// k x k x k hexahedra, k = cube root of n.
void buildhexagrid(int32_t n) {
  const int32_t k = std::max(1, static_cast<int32_t>(std::lround(std::cbrt(static_cast<double>(n)))));
  const int32_t p = k + 1;
  createstruct(k * k * k, 12, p * p * p, 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, k, k, k);
  meshfixtures::addgridhexas(s, k, k, k, first, [&s](int32_t e) { s.elemcolor[e] = 1; });
}

int64_t filebytes(const std::string& name) {
  return static_cast<int64_t>(std::filesystem::file_size(name));
}

void BM_WriteFes(benchmark::State& state) {
  resetmodelstate();
  journalstate = JournalState::idle;
  buildhexagrid(static_cast<int32_t>(state.range(0)));
  const std::string name = benchfile();
  if (writestructfile(2, name.c_str(), 0, true) != FileResult::ok) state.SkipWithError("write failed");
  for (auto _ : state) {
    if (writestructfile(2, name.c_str(), 0, true) != FileResult::ok) state.SkipWithError("write failed");
  }
  benchsupport::megabytespersecond(state, filebytes(name));
  state.SetComplexityN(festruct.elemcount);
  state.counters["elements"] = festruct.elemcount;
  std::remove(name.c_str());
  resetmodelstate();
}

void readfes(benchmark::State& state, bool cold) {
  resetmodelstate();
  journalstate = JournalState::idle;
  buildhexagrid(static_cast<int32_t>(state.range(0)));
  const std::string name = benchfile();
  if (writestructfile(2, name.c_str(), 0, true) != FileResult::ok) state.SkipWithError("write failed");
  festruct.elemcount = 0;
  if (readstructfile(2, name.c_str(), 0, 0, 0, 0) != FileResult::ok) state.SkipWithError("read failed");
  for (auto _ : state) {
    // The structure in memory is replaced without a question: none is asked while no
    // elements are stored.
    festruct.elemcount = 0;
    if (cold) {
      state.PauseTiming();
      freestruct(2);
      benchsupport::dropfreememory();
      state.ResumeTiming();
    }
    if (readstructfile(2, name.c_str(), 0, 0, 0, 0) != FileResult::ok) state.SkipWithError("read failed");
  }
  benchsupport::megabytespersecond(state, filebytes(name));
  state.SetComplexityN(festruct.elemcount);
  state.counters["elements"] = festruct.elemcount;
  std::remove(name.c_str());
  resetmodelstate();
}

void BM_ReadFes(benchmark::State& state) { readfes(state, false); }

void BM_ContentValue(benchmark::State& state) {
  resetmodelstate();
  journalstate = JournalState::idle;
  buildhexagrid(static_cast<int32_t>(state.range(0)));
  const std::string name = benchfile();
  if (writestructfile(2, name.c_str(), 0, true) != FileResult::ok) state.SkipWithError("write failed");
  for (auto _ : state) benchmark::DoNotOptimize(structcontent(2));
  benchsupport::megabytespersecond(state, filebytes(name));
  state.SetComplexityN(festruct.elemcount);
  std::remove(name.c_str());
  resetmodelstate();
}
void BM_ReadFes_Cold(benchmark::State& state) { readfes(state, true); }

void readbytes(benchmark::State& state, bool fresh) {
  resetmodelstate();
  journalstate = JournalState::idle;
  buildhexagrid(static_cast<int32_t>(state.range(0)));
  const std::string name = benchfile();
  if (writestructfile(2, name.c_str(), 0, true) != FileResult::ok) state.SkipWithError("write failed");
  const int64_t bytes = filebytes(name);
  std::vector<char> buffer(static_cast<size_t>(bytes));
  auto readall = [&](char* into) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    const size_t got = f ? std::fread(into, 1, static_cast<size_t>(bytes), f) : 0;
    if (f) std::fclose(f);
    if (got != static_cast<size_t>(bytes)) state.SkipWithError("read failed");
  };
  readall(buffer.data());
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      std::vector<char>().swap(buffer);
      benchsupport::dropfreememory();
      state.ResumeTiming();
      buffer.resize(static_cast<size_t>(bytes));
    }
    readall(buffer.data());
    benchmark::DoNotOptimize(buffer.data());
  }
  benchsupport::megabytespersecond(state, bytes);
  state.SetComplexityN(festruct.elemcount);
  std::remove(name.c_str());
  resetmodelstate();
}

void BM_ReadBytes_Reused(benchmark::State& state) { readbytes(state, false); }
void BM_ReadBytes_Fresh(benchmark::State& state) { readbytes(state, true); }

}  // namespace

#define SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN)
BENCHMARK(BM_WriteFes) SIZES;
BENCHMARK(BM_ReadFes) SIZES;
BENCHMARK(BM_ContentValue) SIZES;
BENCHMARK(BM_ReadFes_Cold)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBytes_Reused) SIZES;
BENCHMARK(BM_ReadBytes_Fresh) SIZES;
VORNIKA_BENCHMARK_MAIN()
