// Program-wide state of the mesh editing kernels: the hooks through which they reach the
// graphics and the cursor. The kernels themselves neither draw nor touch the window system,
// so that they run headless (tests, benchmarks); an unset hook does nothing.
#pragma once
#include <cstdint>
#include <functional>

struct EditingHooks {
  std::function<void(int32_t on)> waitcursor;              // 1 hourglass, 0 back
  std::function<void(const char* name)> deletelist;        // delete a display list, redraw
  // Draws the flagged nodes (flags 1-based, count nodes) into the named list.
  std::function<void(const float* coords, const int32_t* flags, int32_t count,
                     const char* list)>
      plotflaggednodes;
  // Draws a line between each pair of nodes (pairs: 2 per pair, count pairs) into the list.
  std::function<void(const float* coords, const int32_t* pairs, int32_t count,
                     const char* list)>
      plotnodepairs;
};

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct EditingState {
  EditingHooks editinghooks{};
};
extern EditingState editingstate;

inline auto& editinghooks = editingstate.editinghooks;

// Puts the editing state back to its start values (hooks cleared).
void reseteditingstate();
