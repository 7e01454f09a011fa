// Reading foreign meshes: NASTRAN bulk data of n hexahedra (8 nodes) in small, large and free
// field, and the same mesh as a PATRAN neutral file, in MB/s of file read. The files are
// written once per size into the temp folder; each run rebuilds the FE structure.
//   NastranCoordSystems: a deck of one GRID and n distinct CORD2R cards (25 000 .. 200 000),
//   far more than the table holds: reading stays linear in the deck.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "benchsupport.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/exchange/patranread.h"
#include "cpprout/exchange/nastranread.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/structure.h"

namespace {

// Times the foreign-mesh readers on input it generates itself, so the runs need no sample files.
// deck() writes a regular block of hexahedra in one of four layouts and remembers its name and
// size; readmesh() passes the name to the matching reader and the size to the throughput counter.
// NastranCoordSystems() instead builds, reads and deletes a deck of its own. The readers work on
// the shared festruct, so each benchmark resets the model state and makes festruct current before
// its loop. The block decks stay on disk between benchmarks and are deleted by main() after the
// last one.
enum Format { kSmall, kLarge, kFree, kPatran };

// A generated file; an empty name marks a map entry whose file has not been written yet.
struct Deck {
  std::string name;
  int64_t bytes = 0;
};

// A block of about n hexahedra: m x m x m with m^3 >= n.
const Deck& deck(Format format, int64_t n) {
  // The map lives until the process ends, and later insertions do not move its entries, so the
  // returned reference stays valid.
  static std::map<std::pair<int, int64_t>, Deck> decks;
  Deck& d = decks[{format, n}];
  if (!d.name.empty()) return d;
  // The block is rounded up to a full cube: n = 10000 gives m = 22, because 21^3 = 9261 is too
  // few, and so 10648 elements and 23^3 = 12167 nodes. Only n = 1000000 is hit exactly, with m =
  // 100.
  int64_t m = 1;
  while (m * m * m < n) ++m;
  const int64_t p = m + 1;
  // main() builds this name again to delete the file, so the two expressions must stay alike.
  d.name = "/tmp/vk_bench_meshreaders_" + std::to_string(::getpid()) + "_" + std::to_string(format) + "_" +
           std::to_string(n) + (format == kPatran ? ".pat" : ".dat");
  std::FILE* f = std::fopen(d.name.c_str(), "wb");
  std::string out;
  // Node IDs start at 1 and run fastest along i, in the order in which the loops below write the
  // nodes. With p = 23, node(0, 1, 0) is 24 and node(0, 0, 1) is 530.
  auto node = [&](int64_t i, int64_t j, int64_t k) { return 1 + i + p * (j + p * k); };
  char buf[512];
  if (format == kPatran) {
    out += "25       0       0       1\nbench\n";
    // The summary packet announces the node and element totals ahead of the data, which is why
    // both are computed from m and not counted while writing.
    std::snprintf(buf, sizeof buf, "26       0       0       1%8lld%8lld       0       0       0\ndate\n",
                  static_cast<long long>(p * p * p), static_cast<long long>(m * m * m));
    out += buf;
  }
  for (int64_t k = 0; k < p; ++k)
    for (int64_t j = 0; j < p; ++j)
      for (int64_t i = 0; i < p; ++i) {
        const int64_t id = node(i, j, k);
        const double x[3] = {0.1 * i, 0.1 * j, 0.1 * k};
        if (format == kSmall) {
          // Each field is 8 columns wide. The widest values still fit: ID 1030301 has 7 digits,
          // and the largest coordinate prints as 10.0000.
          std::snprintf(buf, sizeof buf, "GRID    %8lld        %8.4f%8.4f%8.4f\n", static_cast<long long>(id), x[0], x[1],
                        x[2]);
          out += buf;
        } else if (format == kLarge) {
          // A large-field line has room for four 16-column fields, here the ID, the blank
          // coordinate system, x and y, so z moves to a continuation line that starts with an
          // asterisk.
          std::snprintf(buf, sizeof buf, "GRID*   %16lld%16s%16.6f%16.6f\n*       %16.6f\n", static_cast<long long>(id), "",
                        x[0], x[1], x[2]);
          out += buf;
        } else if (format == kFree) {
          std::snprintf(buf, sizeof buf, "GRID,%lld,,%.4f,%.4f,%.4f\n", static_cast<long long>(id), x[0], x[1], x[2]);
          out += buf;
        } else {
          std::snprintf(buf, sizeof buf, " 1%8lld       0       2\n%16.7f%16.7f%16.7f\n0G       6       0       0  000000\n",
                        static_cast<long long>(id), x[0], x[1], x[2]);
          out += buf;
        }
        // Text goes to the file in portions of about 1 MiB, which keeps memory small for a million
        // elements; the comma operator empties the buffer only when it was written.
        if (out.size() > (1 << 20)) std::fwrite(out.data(), 1, out.size(), f), out.clear();
      }
  int64_t eid = 0;
  for (int64_t k = 0; k < m; ++k)
    for (int64_t j = 0; j < m; ++j)
      for (int64_t i = 0; i < m; ++i) {
        // Corners go around the lower face and then around the upper face in the same sense. For
        // the first element with p = 23 this gives 1, 2, 25, 24, 530, 531, 554, 553.
        const long long g[8] = {node(i, j, k),         node(i + 1, j, k),         node(i + 1, j + 1, k),
                                node(i, j + 1, k),     node(i, j, k + 1),         node(i + 1, j, k + 1),
                                node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
        const long long e = ++eid;
        if (format == kSmall) {
          // The element ID, the property ID and six nodes fill the eight fields of the first line,
          // so the last two nodes need a continuation.
          std::snprintf(buf, sizeof buf, "CHEXA   %8lld%8d%8lld%8lld%8lld%8lld%8lld%8lld\n+       %8lld%8lld\n", e, 1, g[0],
                        g[1], g[2], g[3], g[4], g[5], g[6], g[7]);
        } else if (format == kLarge) {
          std::snprintf(buf, sizeof buf, "CHEXA*  %16lld%16d%16lld%16lld\n*       %16lld%16lld%16lld%16lld\n*       %16lld%16lld\n",
                        e, 1, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]);
        } else if (format == kFree) {
          std::snprintf(buf, sizeof buf, "CHEXA,%lld,1,%lld,%lld,%lld,%lld,%lld,%lld,+\n+,%lld,%lld\n", e, g[0], g[1], g[2], g[3],
                        g[4], g[5], g[6], g[7]);
        } else {
          std::snprintf(buf, sizeof buf,
                        " 2%8lld       8       2       0       0\n       8       0       1       0%16.7f%16.7f%16.7f\n"
                        "%8lld%8lld%8lld%8lld%8lld%8lld%8lld%8lld\n",
                        e, 0.0, 0.0, 0.0, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]);
        }
        out += buf;
        if (out.size() > (1 << 20)) std::fwrite(out.data(), 1, out.size(), f), out.clear();
      }
  // Writes the remainder below the 1 MiB threshold; it has to come before ftell, whose position
  // then equals the full file size.
  std::fwrite(out.data(), 1, out.size(), f);
  d.bytes = std::ftell(f);
  std::fclose(f);
  return d;
}

// The deck is fetched before the loop, so generating it is not timed. Success is judged by the
// elements that the last run left in festruct.
void readmesh(benchmark::State& state, Format format) {
  const Deck& d = deck(format, state.range(0));
  resetmodelstate();
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  for (auto _ : state) {
    const FileResult r = format == kPatran ? readpatran(d.name) : readnastran(d.name);
    benchmark::DoNotOptimize(r);
  }
  if (festruct.elemcount <= 0) state.SkipWithError("nothing read");
  state.counters["elements"] = festruct.elemcount;
  benchsupport::megabytespersecond(state, d.bytes);
  resetmessages();
}

void NastranCoordSystems(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::string name = "/tmp/vk_bench_meshreaders_" + std::to_string(::getpid()) + "_cord_" + std::to_string(n) + ".dat";
  std::string out = "GRID,1,,0.,0.,0.\n";
  char buf[160];
  for (int64_t k = 1; k <= n; ++k) {
    // The three points are the origin, one on the z axis and one on the x axis, so every card
    // describes the same axes and only its ID differs.
    std::snprintf(buf, sizeof buf, "CORD2R,%lld,,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\n", static_cast<long long>(k));
    out += buf;
  }
  if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
  resetmodelstate();
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  for (auto _ : state) {
    // Empties the table before each read, so that a run does not meet the systems stored by the
    // previous one; this call is part of the measured time.
    clearcoorsystab();
    benchmark::DoNotOptimize(readnastran(name));
  }
  state.counters["cards"] = static_cast<double>(n);
  benchsupport::megabytespersecond(state, static_cast<int64_t>(out.size()));
  std::remove(name.c_str());
  resetmessages();
}
BENCHMARK(NastranCoordSystems)->Arg(25000)->Arg(200000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

void NastranSmallField(benchmark::State& state) { readmesh(state, kSmall); }
void NastranLargeField(benchmark::State& state) { readmesh(state, kLarge); }
void NastranFreeField(benchmark::State& state) { readmesh(state, kFree); }
void PatranNeutral(benchmark::State& state) { readmesh(state, kPatran); }

// A multiplier of 10 yields the sizes 10000, 100000 and 1000000. main() lists the same three for
// deletion, so a changed range must be changed there too.
BENCHMARK(NastranSmallField)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(NastranLargeField)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(NastranFreeField)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(PatranNeutral)->RangeMultiplier(10)->Range(10000, 1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  installlibraryhooks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Relies on the Format values being consecutive from kSmall to kPatran. Decks that a benchmark
  // filter left unwritten do no harm, since remove merely fails for them.
  for (int f = kSmall; f <= kPatran; ++f)
    for (int64_t n : {10000, 100000, 1000000}) {
      const std::string name = "/tmp/vk_bench_meshreaders_" + std::to_string(::getpid()) + "_" + std::to_string(f) + "_" +
                               std::to_string(n) + (f == kPatran ? ".pat" : ".dat");
      std::remove(name.c_str());
    }
  return 0;
}
