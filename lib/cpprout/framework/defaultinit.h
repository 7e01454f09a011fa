// Vectors whose new elements are default-initialised: for trivially constructible types
// resize leaves them as they are instead of zeroing them. Large arrays that are written in
// full before they are read are grown this way, so that their pages are touched once, by
// the writer, and not first by a fill that is overwritten at once.
//
// Only a vector's own growth is affected: resize(n, value), assign and insert still write
// what they are given.
#pragma once
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T, class A = std::allocator<T>>
class DefaultInitAllocator : public A {
  using Traits = std::allocator_traits<A>;

 public:
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U, typename Traits::template rebind_alloc<U>>;
  };
  using A::A;
  DefaultInitAllocator() = default;
  template <class U, class B>
  DefaultInitAllocator(const DefaultInitAllocator<U, B>& other) noexcept : A(other) {}

  // Construction without arguments is default-initialisation; any other goes to A.
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    Traits::construct(static_cast<A&>(*this), p, std::forward<Args>(args)...);
  }
};

// A vector of trivially constructible elements that grows without zeroing.
template <class T>
using UninitVector = std::vector<T, DefaultInitAllocator<T>>;
