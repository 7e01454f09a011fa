// The hooks of the hook tables: a function held privately, called only through the hook, and
// compared. Callables have no equality of their own, so two hooks count as equal when they
// hold the same kind of target (both empty, or callables of one type); that lets a state
// struct holding hook tables default its comparison, and a reset be checked against a fresh
// start.
//
// Two kinds, said where each hook is declared, with the hook's name ("<table>.<member>"):
// - Hook: must be installed (installlibraryhooks, commands/dispatcher.h, fills every one at
//   start-up, or its folder's default table). Called while empty, it writes "internal error:
//   hook <table>.<member> called before it was installed" on standard error, the run counts
//   a failure (a headless run ends with exit status 1), and it answers a value-initialised
//   result. Declared Hook<void()> plotelements{"graphicshooks.plotelements"}.
//   A caller calls it, never asks first whether it is there: the hook is no std::function,
//   does not convert to bool and does not say whether it holds a function (only the tests
//   ask that, tests/support/hookprobe.h), and a std::function made from it holds the hook
//   itself, so every way to call it passes the check.
// - OptionalHook: an observer that may stay empty by design (what only the user interface
//   has, a test's stand-in); its declaration says why, and does not compile without the
//   reason: OptionalHook<void()> pickwait{"selectionhooks.pickwait", "why it may stay empty"}.
//   Empty, it does nothing and answers a value-initialised result, and a caller may ask
//   whether it is there.
// Both are filled by assigning a callable, once: a second fill (another installer's callable
// over the first) writes "internal error: hook <table>.<member> filled twice", counts a
// failure of the run and keeps the first. The same installer run again fills the same and
// passes; nullptr empties a hook; a hook declared HookFill::refilled (its row in
// docs/layers.md says by whom) takes every fill. Tests put their stand-ins in through
// tests/support/hookprobe.h.
//
// installedhooks<Table>() holds a table as installlibraryhooks filled it. The state structs
// start their upward tables from it, so that a reset (a fresh struct) keeps the installed
// hooks and drops whatever a test put in their place.
#pragma once
#include <cstddef>
#include <functional>
#include <utility>

// A required hook was called while empty (framework/hook.cpp).
void hookmissing(const char* name);
// A hook that is filled once was filled again by another callable (framework/hook.cpp).
void hookfilledtwice(const char* name);
// How many hook faults (a required hook called while empty, a hook filled twice) the process
// has met since it started; no reset clears it (the test programs fail a test during which it
// grows).
long hookfaults();

// Whether a hook takes one fill or is refilled over the run.
enum class HookFill { once, refilled };

// Why an optional hook may stay empty: a string literal with a word in it, checked where the
// hook is declared (a declaration without one does not compile).
class HookReason {
 public:
  template <std::size_t N>
    requires(N > 1)
  consteval HookReason(const char (&text)[N]) {  // NOLINT: a literal converts implicitly
    bool word = false;
    for (std::size_t i = 0; i + 1 < N; ++i)
      word = word || (text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z');
    if (!word) throw "an optional hook says in words why it may stay empty";
  }
};

template <class Signature>
class Hook;
template <class Signature>
class OptionalHook;

namespace hookfills {
// Whether next comes from the same installer as held: a callable of the same type (the same
// function pointer where it is one).
template <class R, class... Args>
bool samefiller(const std::function<R(Args...)>& held, const std::function<R(Args...)>& next) {
  if (held.target_type() != next.target_type()) return false;
  using Pointer = R (*)(Args...);
  const Pointer* a = held.template target<Pointer>();
  return a == nullptr || *a == *next.template target<Pointer>();
}

// Puts next into held, unless it is a second fill of a hook filled once.
template <class R, class... Args>
void fill(std::function<R(Args...)>& held, std::function<R(Args...)>&& next, const char* name, HookFill fill) {
  if (held && next && fill == HookFill::once && !samefiller(held, next)) {
    hookfilledtwice(name);
    return;
  }
  held = std::move(next);
}
}  // namespace hookfills

template <class R, class... Args>
class Hook<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  explicit Hook(const char* name, HookFill fill = HookFill::once) : hookname(name), hookfill(fill) {}
  Hook& operator=(Function f) {
    hookfills::fill(function, std::move(f), hookname, hookfill);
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

  friend bool operator==(const Hook& a, const Hook& b) {
    return a.function.target_type() == b.function.target_type();
  }

 private:
  friend struct HookProbe;  // the tests' (tests/support/hookprobe.h)
  Function function;
  const char* hookname;
  HookFill hookfill;
};

template <class R, class... Args>
class OptionalHook<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  OptionalHook(const char* name, HookReason, HookFill fill = HookFill::once) : hookname(name), hookfill(fill) {}
  OptionalHook& operator=(Function f) {
    hookfills::fill(function, std::move(f), hookname, hookfill);
    return *this;
  }

  R operator()(Args... args) const {
    if (!function) return R();
    return function(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return static_cast<bool>(function); }
  // The function it holds, empty when the hook is (to hand it on and put it back later).
  const Function& held() const { return function; }
  const char* name() const { return hookname; }

  friend bool operator==(const OptionalHook& a, const OptionalHook& b) {
    return a.function.target_type() == b.function.target_type();
  }

 private:
  friend struct HookProbe;  // the tests' (tests/support/hookprobe.h)
  Function function;
  const char* hookname;
  HookFill hookfill;
};

template <class Table>
Table& installedhooks() {
  static Table table;  // one per table type, filled once at start-up
  return table;
}
