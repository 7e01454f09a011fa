// What only the tests do with a hook (framework/hook.h names HookProbe its friend; the layering
// check refuses the name in the program): ask whether it holds a function, and put a stand-in
// in over what an installer filled, which is a second fill for the program:
//   EXPECT_TRUE(installed(graphicshooks.plotelements));
//   standin(graphicshooks.plotelements) = [&] { ++plots; };
// A state reset drops the stand-ins (a fresh table starts from installedhooks).
#pragma once
#include <utility>

#include "cpprout/framework/hook.h"

struct HookProbe {
  template <class H>
  static bool installed(const H& hook) {
    return static_cast<bool>(hook.function);
  }
  template <class H>
  static void standin(H& hook, typename H::Function f) {
    hook.function = std::move(f);
  }
};

// Whether a hook holds a function.
template <class H>
bool installed(const H& hook) {
  return HookProbe::installed(hook);
}

// standin(hook) = callable: the callable in the hook's place, whatever it held.
template <class H>
struct StandIn {
  H& hook;
  void operator=(typename H::Function f) { HookProbe::standin(hook, std::move(f)); }
};
template <class H>
StandIn<H> standin(H& hook) {
  return {hook};
}
