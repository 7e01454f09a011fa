// A node-load set on every node of a plate of k x k quadrilaterals (n = (k + 1)^2 nodes,
// 1e4 .. 1e6): storing it, listing it and writing the load file.
//   StoreNodeLoad: the store of the Apply action (the selected node IDs collected, the
//     record replaced).
//   ListNodeLoads: the node-load listing with half of the elements selected, so that every
//     node ID of the set is looked up and tested.
//   WriteLoads: the load file (MB/s); WriteFes beside it writes the structure file of the
//     same plate, whose speed the load file should reach.
//   Session: the three together, as one Apply, one listing and one save of a user.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmain.h"
#include "benchsupport.h"
#include "cpprout/framework/state.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadlistings.h"
#include "cpprout/loads/loadrecords.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "support/meshfixtures.h"

namespace {

std::string benchfile(const char* ext) {
  return (std::filesystem::temp_directory_path() / ("bench_loads_" + std::to_string(::getpid()) + ext)).string();
}

// The plate with about n nodes, every node selected, the lower half of the elements.
void buildplate(int64_t n) {
  resetmodelstate();
  resetloadstate();
  journalstate = JournalState::idle;
  const int32_t k = std::max(1, static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(n)))) - 1);
  createstruct(k * k, 8, (k + 1) * (k + 1), 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, k, k, 0);
  meshfixtures::addgridquads(s, k, k, 0, first, [&s, k](int32_t e) { s.elemselect[e] = e <= k * k / 2 ? 1 : 0; });
  for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeselect[v] = 1;
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  createnodeloads(10);
}

std::vector<int32_t> selectedids() {
  const StructureContainer& s = festruct;
  std::vector<int32_t> ids;
  ids.reserve(static_cast<size_t>(s.nodecount));
  for (int32_t v = 1; v <= s.nodecount; ++v)
    if (s.nodeselect[v] > 0) ids.push_back(s.nodeids[v]);
  return ids;
}

void store() {
  NodeLoadEntry e;
  e.index = 1;
  e.loadset = 1;
  e.values[2] = -10.0f;
  e.valuecount = 3;
  if (storenodeload(e, selectedids(), true) != NodeLoadStatus::stored) std::abort();
}

std::string list() {
  ListingFormat f;
  listingformat("6.2", f);
  return listnodeloads(f).text;
}

int64_t filebytes(const std::string& name) { return static_cast<int64_t>(std::filesystem::file_size(name)); }

void finish(benchmark::State& state) {
  state.SetComplexityN(festruct.nodecount);
  state.counters["nodes"] = festruct.nodecount;
}

void BM_StoreNodeLoad(benchmark::State& state) {
  buildplate(state.range(0));
  store();
  for (auto _ : state) store();
  finish(state);
}

void BM_ListNodeLoads(benchmark::State& state) {
  buildplate(state.range(0));
  store();
  for (auto _ : state) benchmark::DoNotOptimize(list());
  finish(state);
}

void BM_WriteLoads(benchmark::State& state) {
  buildplate(state.range(0));
  store();
  const std::string name = benchfile(".lqd");
  if (writeloads(name.c_str()) != FileResult::ok) state.SkipWithError("write failed");
  for (auto _ : state)
    if (writeloads(name.c_str()) != FileResult::ok) state.SkipWithError("write failed");
  benchsupport::megabytespersecond(state, filebytes(name));
  finish(state);
  std::remove(name.c_str());
}

void BM_WriteFes(benchmark::State& state) {
  buildplate(state.range(0));
  const std::string name = benchfile(".fes");
  if (writestructfile(2, name.c_str(), 0, true) != FileResult::ok) state.SkipWithError("write failed");
  for (auto _ : state)
    if (writestructfile(2, name.c_str(), 0, true) != FileResult::ok) state.SkipWithError("write failed");
  benchsupport::megabytespersecond(state, filebytes(name));
  finish(state);
  std::remove(name.c_str());
}

void BM_Session(benchmark::State& state) {
  buildplate(state.range(0));
  const std::string name = benchfile(".lqd");
  for (auto _ : state) {
    store();
    benchmark::DoNotOptimize(list());
    if (writeloads(name.c_str()) != FileResult::ok) state.SkipWithError("write failed");
  }
  finish(state);
  std::remove(name.c_str());
}

void sizes(benchmark::internal::Benchmark* b) {
  benchsupport::steady(b);
  b->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_StoreNodeLoad)->Apply(sizes);
BENCHMARK(BM_ListNodeLoads)->Apply(sizes);
BENCHMARK(BM_WriteLoads)->Apply(sizes);
BENCHMARK(BM_WriteFes)->Apply(sizes);
BENCHMARK(BM_Session)->Apply(sizes);

}  // namespace

VORNIKA_BENCHMARK_MAIN()
