// Large arrays that are filled once. Every first write to a fresh 4 KiB page is a fault, and
// on some machines (virtual ones above all) a fault costs 10-40 us: an array of 100 MB then
// takes about a second to touch. Where an array's memory is fresh, the kernel may map it in
// pages of 2 MiB instead, one fault for 512 small pages.
#pragma once
#include <cstddef>
#include <vector>

// Asks for large pages for the 2 MiB-aligned part of [data, data + bytes); a range of less
// than 8 MiB, or a system without them, is left as it is. Only a hint: what the range
// holds is unchanged.
void preferlargepages(const void* data, size_t bytes);

// v.reserve(n), the room asked to come in large pages (before any of it is touched).
template <typename T>
void reservelarge(std::vector<T>& v, size_t n) {
  v.reserve(n);
  preferlargepages(v.data(), v.capacity() * sizeof(T));
}
