// A hook of a subsystem's hook table: a std::function that also compares. Callables have no
// equality of their own, so two hooks count as equal when they hold the same kind of target
// (both empty, or callables of one type); that lets a state struct holding hook tables
// default its comparison, and a reset be checked against a fresh start.
//
// An empty hook does nothing and answers a value-initialised result. A hook copied into a
// plain std::function is wrapped by it (std::function takes any callable), so the copy of
// an empty hook is not empty; calling it still does nothing instead of throwing.
#pragma once
#include <functional>
#include <utility>

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> : public std::function<R(Args...)> {
  using Function = std::function<R(Args...)>;

 public:
  using Function::Function;
  using Function::operator=;

  R operator()(Args... args) const {
    if (!static_cast<bool>(*this)) return R();
    return Function::operator()(std::forward<Args>(args)...);
  }

  friend bool operator==(const Hook& a, const Hook& b) { return a.target_type() == b.target_type(); }
};
