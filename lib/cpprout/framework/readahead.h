// The read-ahead of a buffered reader of outside files.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "cpprout/framework/blockio.h"

// The read-ahead for an open stream: the file's size and one byte more, within 4 KB and most
// (most when the size cannot be told), so that a short file is not given a large buffer to
// allocate that it never fills.
inline size_t readaheadsize(std::FILE* file, size_t most) {
  constexpr size_t kLeast = size_t{4} << 10;
  const int64_t bytes = openfilesize(file);
  return bytes < 0 ? most : std::clamp(static_cast<size_t>(bytes) + 1, std::min(kLeast, most), most);
}
