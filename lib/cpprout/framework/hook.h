// The hooks of the hook tables: std::functions that also compare. Callables have no equality
// of their own, so two hooks count as equal when they hold the same kind of target (both
// empty, or callables of one type); that lets a state struct holding hook tables default its
// comparison, and a reset be checked against a fresh start.
//
// Two kinds, said where each hook is declared:
// - Hook: must be installed (installlibraryhooks, commands/dispatcher.h, fills every one at
//   start-up). Called while empty, it writes "internal error: hook <table>.<member> called
//   before it was installed" on standard error, the run counts a failure (a headless run
//   ends with exit status 1), and it answers a value-initialised result. Its declaration
//   gives the name: Hook<void()> plotelements{"graphicshooks.plotelements"}.
// - OptionalHook: an observer that may stay empty by design (what only the user interface
//   has, a test's stand-in); empty, it does nothing and answers a value-initialised result.
// A hook copied into a plain std::function is wrapped by it (std::function takes any
// callable), so the copy of an empty hook is not empty; calling it calls the hook.
//
// installedhooks<Table>() holds a table as installlibraryhooks filled it. The state structs
// start their upward tables from it, so that a reset (a fresh struct) keeps the installed
// hooks and drops whatever a test put in their place.
#pragma once
#include <functional>
#include <utility>

// A required hook was called while empty (framework/hook.cpp).
void hookmissing(const char* name);

template <class Signature>
class Hook;
template <class Signature>
class OptionalHook;

template <class R, class... Args>
class Hook<R(Args...)> : public std::function<R(Args...)> {
  using Function = std::function<R(Args...)>;

 public:
  using Function::Function;
  using Function::operator=;
  Hook() = default;
  explicit Hook(const char* name) : hookname(name) {}

  R operator()(Args... args) const {
    if (!static_cast<bool>(*this)) {
      hookmissing(hookname);
      return R();
    }
    return Function::operator()(std::forward<Args>(args)...);
  }
  const char* name() const { return hookname; }

  friend bool operator==(const Hook& a, const Hook& b) { return a.target_type() == b.target_type(); }

 private:
  const char* hookname = "(unnamed)";
};

template <class R, class... Args>
class OptionalHook<R(Args...)> : public std::function<R(Args...)> {
  using Function = std::function<R(Args...)>;

 public:
  using Function::Function;
  using Function::operator=;

  R operator()(Args... args) const {
    if (!static_cast<bool>(*this)) return R();
    return Function::operator()(std::forward<Args>(args)...);
  }

  friend bool operator==(const OptionalHook& a, const OptionalHook& b) {
    return a.target_type() == b.target_type();
  }
};

template <class Table>
Table& installedhooks() {
  static Table table;  // one per table type, filled once at start-up
  return table;
}
