// An array of a structure container whose every change the container sees. Reading is as
// from a std::vector; every way to change it (edit(), assignment, resize, swap, ...) first
// gives the array a new stamp from the program-wide revision count, so that the container's
// revision (the largest stamp of its arrays) rises with it and a cache built from the
// container sees the change. There is no way to write an element past that: the compiler
// holds it, not the callers' memory.
//
// edit() hands out the vector itself for a run of writes: take it right before them, on the
// thread that shares the work out, and build no cache of the container before they end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// The next value of the program-wide revision count (structure.cpp).
uint64_t newstructrevision();

template <typename T>
class TrackedArray {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using const_iterator = typename std::vector<T>::const_iterator;
  using const_reference = const T&;

  TrackedArray() = default;
  TrackedArray(const TrackedArray& other) : values_(other.values_), stamp_(newstructrevision()) {}
  TrackedArray(TrackedArray&& other) noexcept : values_(std::move(other.values_)), stamp_(newstructrevision()) {
    other.stamp_ = newstructrevision();
  }
  TrackedArray& operator=(const TrackedArray& other) {
    if (this != &other) values_ = other.values_;
    touch();
    return *this;
  }
  TrackedArray& operator=(TrackedArray&& other) noexcept {
    if (this != &other) {
      values_ = std::move(other.values_);
      other.touch();
    }
    touch();
    return *this;
  }
  TrackedArray& operator=(const std::vector<T>& values) {
    values_ = values;
    touch();
    return *this;
  }
  TrackedArray& operator=(std::vector<T>&& values) noexcept {
    values_ = std::move(values);
    touch();
    return *this;
  }
  ~TrackedArray() = default;

  // --- Reading ---------------------------------------------------------------------------
  const std::vector<T>& values() const { return values_; }
  operator const std::vector<T>&() const { return values_; }  // NOLINT: reads pass as a vector
  const T* data() const { return values_.data(); }
  const T& operator[](size_type i) const { return values_[i]; }
  const T& front() const { return values_.front(); }
  const T& back() const { return values_.back(); }
  const_iterator begin() const { return values_.begin(); }
  const_iterator end() const { return values_.end(); }
  const_iterator cbegin() const { return values_.cbegin(); }
  const_iterator cend() const { return values_.cend(); }
  size_type size() const { return values_.size(); }
  size_type capacity() const { return values_.capacity(); }
  bool empty() const { return values_.empty(); }
  // The revision count's value at the array's last change.
  uint64_t stamp() const { return stamp_; }
  // Equal values; the stamps are the arrays' histories, not their contents.
  bool operator==(const TrackedArray& other) const { return values_ == other.values_; }
  bool operator==(const std::vector<T>& values) const { return values_ == values; }

  // --- Changing: each raises the stamp ---------------------------------------------------
  std::vector<T>& edit() {
    touch();
    return values_;
  }
  template <typename... A>
  void assign(A&&... a) {
    touch();
    values_.assign(std::forward<A>(a)...);
  }
  void assign(std::initializer_list<T> list) {
    touch();
    values_.assign(list);
  }
  void resize(size_type n) {
    touch();
    values_.resize(n);
  }
  void resize(size_type n, const T& value) {
    touch();
    values_.resize(n, value);
  }
  void clear() {
    touch();
    values_.clear();
  }
  void push_back(const T& value) {
    touch();
    values_.push_back(value);
  }
  template <typename... A>
  auto insert(A&&... a) {
    touch();
    return values_.insert(std::forward<A>(a)...);
  }
  void swap(std::vector<T>& other) {
    touch();
    values_.swap(other);
  }
  void swap(TrackedArray& other) {
    touch();
    other.touch();
    values_.swap(other.values_);
  }
  // Room only: the values stay as they are (pointers into the array do not).
  void reserve(size_type n) { values_.reserve(n); }
  void shrink_to_fit() { values_.shrink_to_fit(); }

 private:
  void touch() { stamp_ = newstructrevision(); }

  std::vector<T> values_;
  uint64_t stamp_ = 0;
};
