// Shared conventions of the benchmarks.
// Warm figures: the case runs once before the timed loop, every buffer it writes is made
// once outside that loop or comes back from the allocator already in use (see
// keepfreedmemory), and whatever a run changes is reset with the timing paused, so the
// figure is the work and not the first touch of fresh memory.
// Cold figures (cases named ..._Cold): each run starts as a user's single call does, with
// fresh output memory and the allocator's free memory handed back to the system, so the
// page faults of first touch are part of the figure.
#pragma once
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>

namespace benchsupport {

// Memory a run frees stays with the allocator for the next run, whatever its size (by
// default blocks above a few megabytes are mapped afresh for every allocation, so every
// run of a large case would pay for the first touch of its pages again).
inline const bool keepfreedmemory = [] {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return true;
}();

// Hands freed memory back to the system, so the next allocations are fresh pages.
inline void dropfreememory() { malloc_trim(0); }

// Enough repetitions at every size for a stable figure (runs adding up to at least 1 s),
// after untimed warm-up runs (at least one, 0.2 s) that bring code, data and the
// allocator's memory into use.
inline void steady(benchmark::internal::Benchmark* b) { b->MinTime(1.0)->MinWarmUpTime(0.2); }

inline void megabytespersecond(benchmark::State& state, int64_t bytesperrun) {
  state.SetBytesProcessed(state.iterations() * bytesperrun);
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytesperrun) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace benchsupport
