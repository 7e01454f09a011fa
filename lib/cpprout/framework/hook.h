// The hooks of the hook tables: a function held privately, called only through the hook, and
// compared. Callables have no equality of their own, so two hooks count as equal when they
// hold the same kind of target (both empty, or callables of one type); that lets a state
// struct holding hook tables default its comparison, and a reset be checked against a fresh
// start.
//
// Two kinds, said where each hook is declared:
// - Hook: must be installed (installlibraryhooks, commands/dispatcher.h, fills every one at
//   start-up, or its folder's default table). Called while empty, it writes "internal error:
//   hook <table>.<member> called before it was installed" on standard error, the run counts
//   a failure (a headless run ends with exit status 1), and it answers a value-initialised
//   result. Its declaration gives the name: Hook<void()> plotelements{"graphicshooks.plotelements"}.
//   A caller calls it, never asks first whether it is there: the hook is no std::function
//   and does not convert to bool, and a std::function made from it holds the hook itself,
//   so every way to call it passes the check. installed() is for the tests that walk the
//   tables.
// - OptionalHook: an observer that may stay empty by design (what only the user interface
//   has, a test's stand-in), said why where it is declared; empty, it does nothing and
//   answers a value-initialised result, and a caller may ask whether it is there.
// Both are filled by assigning a callable (nullptr empties them, as a test leaves a stand-in).
//
// installedhooks<Table>() holds a table as installlibraryhooks filled it. The state structs
// start their upward tables from it, so that a reset (a fresh struct) keeps the installed
// hooks and drops whatever a test put in their place.
#pragma once
#include <functional>
#include <utility>

// A required hook was called while empty (framework/hook.cpp).
void hookmissing(const char* name);
// How many times a required hook was called while empty since the process started; no reset
// clears it (the test programs fail a test during which it grows).
long hookmissingcalls();

template <class Signature>
class Hook;
template <class Signature>
class OptionalHook;

template <class R, class... Args>
class Hook<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  explicit Hook(const char* name) : hookname(name) {}
  Hook& operator=(Function f) {
    function = std::move(f);
    return *this;
  }

  R operator()(Args... args) const {
    if (!function) {
      hookmissing(hookname);
      return R();
    }
    return function(std::forward<Args>(args)...);
  }
  const char* name() const { return hookname; }
  bool installed() const { return static_cast<bool>(function); }

  friend bool operator==(const Hook& a, const Hook& b) {
    return a.function.target_type() == b.function.target_type();
  }

 private:
  Function function;
  const char* hookname;
};

template <class R, class... Args>
class OptionalHook<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  OptionalHook() = default;
  OptionalHook& operator=(Function f) {
    function = std::move(f);
    return *this;
  }

  R operator()(Args... args) const {
    if (!function) return R();
    return function(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return static_cast<bool>(function); }
  // The function it holds, empty when the hook is (to hand it on and put it back later).
  const Function& held() const { return function; }

  friend bool operator==(const OptionalHook& a, const OptionalHook& b) {
    return a.function.target_type() == b.function.target_type();
  }

 private:
  Function function;
};

template <class Table>
Table& installedhooks() {
  static Table table;  // one per table type, filled once at start-up
  return table;
}
