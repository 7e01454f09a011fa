// Writing and reading an FE structure file of n hexahedra (a cube-shaped grid): the
// writer streams the container's arrays, the reader checks the counts against the file
// size and every node reference before it installs the arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"

namespace {

std::string benchfile() {
  return (std::filesystem::temp_directory_path() / ("bench_structfile_" + std::to_string(::getpid()) + ".fes")).string();
}

// k x k x k hexahedra, k = cube root of n.
void buildhexagrid(int32_t n) {
  const int32_t k = std::max(1, static_cast<int32_t>(std::lround(std::cbrt(static_cast<double>(n)))));
  const int32_t p = k + 1;
  const int32_t elems = k * k * k, nodes = p * p * p;
  createstruct(elems, 12, nodes, 2);
  StructureContainer& s = festruct;
  auto id = [p](int32_t i, int32_t j, int32_t l) { return 1 + i + p * (j + p * l); };
  for (int32_t l = 0; l < p; ++l)
    for (int32_t j = 0; j < p; ++j)
      for (int32_t i = 0; i < p; ++i) {
        const int32_t v = id(i, j, l);
        s.nodeids[v] = v;
        float* c = s.coord(v);
        c[0] = float(i);
        c[1] = float(j);
        c[2] = float(l);
      }
  s.nodecount = nodes;
  int32_t e = 0;
  for (int32_t l = 0; l < k; ++l)
    for (int32_t j = 0; j < k; ++j)
      for (int32_t i = 0; i < k; ++i) {
        int32_t* row = s.row(++e);
        row[0] = e;
        row[1] = 80;
        const int32_t corners[8] = {id(i, j, l),         id(i + 1, j, l),     id(i + 1, j + 1, l),
                                    id(i, j + 1, l),     id(i, j, l + 1),     id(i + 1, j, l + 1),
                                    id(i + 1, j + 1, l + 1), id(i, j + 1, l + 1)};
        for (int q = 0; q < 8; ++q) row[4 + q] = corners[q];
        s.elemcolor[e] = 1;
      }
  s.elemcount = elems;
}

int64_t filebytes(const std::string& name) {
  return static_cast<int64_t>(std::filesystem::file_size(name));
}

void BM_WriteFes(benchmark::State& state) {
  resetmodelstate();
  journalstate = 0;
  buildhexagrid(static_cast<int32_t>(state.range(0)));
  const std::string name = benchfile();
  for (auto _ : state) {
    if (writestructfile(2, name.c_str(), 0, 1) != 1) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * filebytes(name));
  state.counters["elements"] = festruct.elemcount;
  std::remove(name.c_str());
  resetmodelstate();
}

void BM_ReadFes(benchmark::State& state) {
  resetmodelstate();
  journalstate = 0;
  buildhexagrid(static_cast<int32_t>(state.range(0)));
  const std::string name = benchfile();
  if (writestructfile(2, name.c_str(), 0, 1) != 1) state.SkipWithError("write failed");
  for (auto _ : state) {
    // The structure in memory is replaced without a question: none is asked while no
    // elements are stored.
    festruct.elemcount = 0;
    if (readstructfile(2, name.c_str(), 0, 0, 0, 0) != 1) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(state.iterations() * filebytes(name));
  state.counters["elements"] = festruct.elemcount;
  std::remove(name.c_str());
  resetmodelstate();
}

}  // namespace

BENCHMARK(BM_WriteFes)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFes)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
