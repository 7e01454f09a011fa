// VDAFS files: reading and writing the text form, saving and loading the binary .vd file,
// and evaluating a surface, for n bicubic surface patches, either as n SURF statements of
// one patch each or as one SURF of n patches; reading text files of 1 .. 64 MB made of one
// long line or of many short ones.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaeval.h"
#include "cpprout/vdafs/vdareader.h"
#include "cpprout/vdafs/vdawriter.h"
#include "cpprout/vdafs/vdfile.h"

namespace {

std::string tempname(const char* leaf) { return "/tmp/vdafs_bench_" + std::to_string(::getpid()) + "_" + leaf; }

// A bicubic patch of a wavy sheet with coefficients of full precision.
VdaPatch wavypatch(int32_t i, int32_t j) {
  VdaPatch p;
  p.p = p.q = 4;
  p.coef.assign(48, 0.0);
  for (int k = 0; k < 16; ++k) {
    p.coef[k] = (k == 0 ? i : k == 1 ? 1.0 : 0.0) + 1e-3 * std::sin(0.37 * (i + k));
    p.coef[16 + k] = (k == 0 ? j : k == 4 ? 1.0 : 0.0) + 1e-3 * std::cos(0.11 * (j + k));
    p.coef[32 + k] = 0.1 * std::sin(0.01 * (i * 31 + j * 17 + k)) / (1 + k);
  }
  return p;
}

// The store of n patches: separate SURF entities (split) or one SURF of n x 1 patches.
void buildstore(int64_t n, bool split) {
  resetvdafsstate();
  vdastore.table.reserve(static_cast<size_t>(n) + 21);
  if (split) {
    for (int64_t i = 0; i < n; ++i) {
      VdaSurf s;
      s.m = s.k = 1;
      s.ubreaks = {0, 1};
      s.vbreaks = {0, 1};
      s.patches.push_back(wavypatch(static_cast<int32_t>(i % 100), static_cast<int32_t>(i / 100)));
      VdaEntity e;
      e.name = "S" + std::to_string(i + 1);
      e.kind = kVdaSurf;
      e.geom = std::move(s);
      appendvdaentity(std::move(e));
    }
  } else {
    VdaSurf s;
    s.m = static_cast<int32_t>(n);
    s.k = 1;
    for (int64_t i = 0; i <= n; ++i) s.ubreaks.push_back(static_cast<double>(i));
    s.vbreaks = {0, 1};
    for (int64_t i = 0; i < n; ++i) s.patches.push_back(wavypatch(static_cast<int32_t>(i), 0));
    VdaEntity e;
    e.name = "BIG";
    e.kind = kVdaSurf;
    e.geom = std::move(s);
    appendvdaentity(std::move(e));
  }
  countvdaentities(0);
  updatevdaboxes();
}

void readtext(benchmark::State& state, bool split) {
  const int64_t n = state.range(0);
  buildstore(n, split);
  const std::string file = tempname("read.vda");
  writevdafile(file);
  for (auto _ : state) {
    resetvdafsstate();
    const FileCount added = readvdafile(file);
    if (added.result != FileResult::ok || added.count != (split ? n : 1)) state.SkipWithError("file not read");
    benchmark::DoNotOptimize(vdastore.count);
  }
  std::FILE* f = std::fopen(file.c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  state.counters["MB"] = static_cast<double>(std::ftell(f)) / 1e6;
  std::fclose(f);
  state.SetItemsProcessed(state.iterations() * n);
  std::remove(file.c_str());
  resetvdafsstate();
}
void BM_ReadTextSurfs(benchmark::State& state) { readtext(state, true); }
void BM_ReadTextOneSurf(benchmark::State& state) { readtext(state, false); }

void BM_WriteText(benchmark::State& state) {
  buildstore(state.range(0), true);
  const std::string file = tempname("write.vda");
  for (auto _ : state) writevdafile(file);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::remove(file.c_str());
  resetvdafsstate();
}

void BM_SaveLoadVd(benchmark::State& state) {
  buildstore(state.range(0), true);
  const std::string file = tempname("store.vd");
  for (auto _ : state) {
    savevda(file);
    if (loadvda(file) != FileResult::ok) state.SkipWithError("file not loaded");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::remove(file.c_str());
  resetvdafsstate();
}

// A text of about mb megabytes: one PSET statement whose points all stand on its first
// line (long line), or POINT statements of one short line each (many lines).
std::string sizedtext(int64_t mb, bool longline) {
  const size_t bytes = static_cast<size_t>(mb) << 20;
  std::string text;
  text.reserve(bytes + 64);
  if (longline) {
    const int64_t points = static_cast<int64_t>(bytes / 30);
    text = "PS1 = PSET / " + std::to_string(points) + ", ";
    char xyz[64];
    for (int64_t i = 0; i < points; ++i) {
      std::snprintf(xyz, sizeof xyz, "%.3f, %.3f, %.3f, ", 0.001 * static_cast<double>(i % 997), 1.5, -2.25);
      text += xyz;
    }
    text += '\n';
    return text;
  }
  char line[80];
  for (int64_t i = 1; text.size() < bytes; ++i) {
    std::snprintf(line, sizeof line, "P%lld = POINT / %.4f, %.4f, %.4f\n", static_cast<long long>(i),
                  0.01 * static_cast<double>(i % 1000), 2.5, -1.0);
    text += line;
  }
  return text;
}

// Reading a text file of 1 .. 64 MB whole, as the File page's "Read all types" does: time
// per megabyte stays flat however long the lines are (the file is in the page cache).
void readsized(benchmark::State& state, bool longline) {
  const int64_t mb = state.range(0);
  const std::string file = tempname(longline ? "long.vda" : "lines.vda");
  {
    const std::string text = sizedtext(mb, longline);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  for (auto _ : state) {
    resetvdafsstate();
    const FileCount added = readvdafile(file);
    if (added.result != FileResult::ok || added.count < 1) state.SkipWithError("file not read");
    benchmark::DoNotOptimize(vdastore.count);
  }
  benchsupport::megabytespersecond(state, mb << 20);
  state.SetComplexityN(mb);
  std::remove(file.c_str());
  resetvdafsstate();
}
void BM_ReadLongLine(benchmark::State& state) { readsized(state, true); }
void BM_ReadManyLines(benchmark::State& state) { readsized(state, false); }

// 16 pairs per patch in one call, pairs in scrambled order.
void BM_EvalSurface(benchmark::State& state) {
  const int64_t n = state.range(0);
  buildstore(n, false);
  const VdaSurf& s = *vdastore.table[1].as<VdaSurf>();
  std::vector<float> uv, pts(3 * 16 * n);
  for (int64_t k = 0; k < 16 * n; ++k) {
    uv.push_back(static_cast<float>((k * 7919) % (16 * n)) / 16.0f);
    uv.push_back(static_cast<float>(k % 4) / 3.0f);
  }
  for (auto _ : state) benchmark::DoNotOptimize(evalvdasurface(s, uv.data(), static_cast<int32_t>(16 * n), pts.data()));
  state.SetItemsProcessed(state.iterations() * 16 * n);
  resetvdafsstate();
}

BENCHMARK(BM_ReadTextSurfs)->RangeMultiplier(10)->Range(1000, 100000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextOneSurf)->RangeMultiplier(10)->Range(1000, 100000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteText)->RangeMultiplier(10)->Range(1000, 100000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLoadVd)->RangeMultiplier(10)->Range(1000, 100000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongLine)->RangeMultiplier(4)->Range(1, 64)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadManyLines)->RangeMultiplier(4)->Range(1, 64)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_EvalSurface)->RangeMultiplier(10)->Range(1000, 100000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

}  // namespace

VORNIKA_BENCHMARK_MAIN()
