// A hook of a subsystem's hook table: a std::function that also compares. Callables have no
// equality of their own, so two hooks count as equal when they hold the same kind of target
// (both empty, or callables of one type); that lets a state struct holding hook tables
// default its comparison, and a reset be checked against a fresh start.
#pragma once
#include <functional>

template <class Signature>
class Hook : public std::function<Signature> {
 public:
  using std::function<Signature>::function;
  using std::function<Signature>::operator=;

  friend bool operator==(const Hook& a, const Hook& b) { return a.target_type() == b.target_type(); }
};
