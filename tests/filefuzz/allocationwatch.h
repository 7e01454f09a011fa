// The largest allocation made between start and stop, seen by this test program's own
// operator new: room reserved and never touched counts as room taken.
#pragma once
#include <cstddef>

namespace allocationwatch {
void start();
// The largest allocation since start, in bytes.
size_t stop();
}  // namespace allocationwatch
