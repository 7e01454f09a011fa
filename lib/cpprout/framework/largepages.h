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

// Makes the pages of [data, data + bytes) ahead of their first write, a few cores at once
// (the system clears the pages of several threads at the same time: on a virtual machine a
// fresh 2 MiB page costs a few milliseconds, and four threads make them in less than half
// the time of one). Nothing is written: what the range holds is unchanged, and it may be
// room a vector has reserved and not yet filled. Ranges below 2 MiB are left to fault as
// they are written.
void makepages(const void* data, size_t bytes);

// v.reserve(n), the room asked to come in large pages (before any of it is touched).
template <typename T>
void reservelarge(std::vector<T>& v, size_t n) {
  v.reserve(n);
  preferlargepages(v.data(), v.capacity() * sizeof(T));
}

// reservelarge(v, n) for room that is filled up to n: its pages are made at once, a few
// cores at a time (makepages).
template <typename T>
void reservetofill(std::vector<T>& v, size_t n) {
  reservelarge(v, n);
  makepages(v.data(), n * sizeof(T));
}

// v.assign(n, value) for a large array: room it lacks is taken afresh with its pages made
// first (reservetofill); room it has is reused as it stands.
template <typename T>
void assignlarge(std::vector<T>& v, size_t n, const T& value) {
  if (v.capacity() < n) {
    std::vector<T>().swap(v);
    reservetofill(v, n);
  }
  v.assign(n, value);
}
