// The ASCII element and node file pair: a plate of n quadrilaterals written as a pair, and
// the pair read into an empty FE structure as the loadascii command does it (both files
// read and checked, node references resolved, appended with node merging), in MB/s of the
// two files.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "benchsupport.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/exchange/asciipair.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

// A plate of about n quadrilaterals (m x m), every element selected, node IDs from 1.
void plate(int64_t n) {
  int64_t m = 1;
  while (m * m < n) ++m;
  const int32_t p = static_cast<int32_t>(m + 1);
  resetmodelstate();
  createstruct(static_cast<int32_t>(m * m) + 10, 8, p * p + 10, 2);
  StructureContainer& s = festruct;
  for (int32_t j = 0; j < p; ++j)
    for (int32_t i = 0; i < p; ++i) {
      const int32_t k = ++s.nodecount;
      s.nodeids[k] = k;
      s.editcoord(k)[0] = 0.01f * static_cast<float>(i);
      s.editcoord(k)[1] = 0.01f * static_cast<float>(j);
    }
  for (int32_t j = 0; j + 1 < p; ++j)
    for (int32_t i = 0; i + 1 < p; ++i) {
      const int32_t e = ++s.elemcount;
      int32_t* r = s.editrow(e);
      const int32_t a = 1 + i + p * j;
      r[0] = e;
      r[1] = 40;
      r[2] = 21;
      r[3] = 1;
      r[4] = a;
      r[5] = a + 1;
      r[6] = a + 1 + p;
      r[7] = a + p;
      s.elemselect[e] = 1;
    }
}

std::string base(int64_t n) { return "/tmp/vk_bench_asciipair_" + std::to_string(::getpid()) + "_" + std::to_string(n); }

int64_t pairbytes(const std::string& name) {
  return static_cast<int64_t>(std::filesystem::file_size(name + ".efe") + std::filesystem::file_size(name + ".efp"));
}

void Write(benchmark::State& state) {
  plate(state.range(0));
  const std::string name = base(state.range(0)) + "_w";
  std::string written, failed;
  ElementKinds leftout;
  for (auto _ : state) {
    const FileResult r = ascii_write(name, 2, written, failed, leftout);
    benchmark::DoNotOptimize(r);
  }
  state.counters["elements"] = festruct.elemcount;
  benchsupport::megabytespersecond(state, pairbytes(name));
  std::filesystem::remove(name + ".efe");
  std::filesystem::remove(name + ".efp");
}

// The pairs read, written once per size; removed at the end.
std::map<int64_t, std::string> pairs;

void Read(benchmark::State& state) {
  std::string& name = pairs[state.range(0)];
  if (name.empty()) {
    name = base(state.range(0)) + "_r";
    plate(state.range(0));
    std::string written, failed;
    ElementKinds leftout;
    ascii_write(name, 2, written, failed, leftout);
  }
  resetmodelstate();
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  for (auto _ : state) {
    AsciiReadReport report;
    ReadMesh mesh;
    if (readfilepair(name, mesh, report) != FileResult::ok) state.SkipWithError("not read");
    settleisolatednodes(mesh, true);
    SettleReport settled;
    appendasciimesh(std::move(mesh), AsciiAppend{.target = 2, .replace = true}, settled);
  }
  state.counters["elements"] = festruct.elemcount;
  benchsupport::megabytespersecond(state, pairbytes(name));
  resetmessages();
}

BENCHMARK(Write)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(Read)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  installlibraryhooks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [n, name] : pairs) {
    std::filesystem::remove(name + ".efe");
    std::filesystem::remove(name + ".efp");
  }
  return 0;
}
