// Program-wide state of the selection subsystem. Each global is declared here once and
// defined in state.cpp, so that the exit path and test fixtures can reset all of it.
//
// The pick state shared with the graphics window (pickmode, pickresults, ...) is kept by
// the shell and the graphics state; what lives here are the entries through which the
// selection services reach the interactive pickers.
#pragma once
#include <cstdint>
#include <functional>

struct StructureContainer;

// Empty until the pick loop connects its pickers: the pick services then report that
// picking is not available and change nothing.
struct SelectionHooks {
  // Picks several elements among the plotted ones of the container: sets the flags
  // (1-based, element count + 1 entries) of the picked elements, clears all others and
  // returns the number picked (0 when nothing was picked or picking was refused).
  std::function<int32_t(StructureContainer& s, int32_t* flags)> pickelements;
  // Picks several nodes of the structure type: their numbers go to results (capacity
  // entries, cleared first); returns the number picked.
  std::function<int32_t(int32_t type, int32_t* results, int32_t capacity)> picknodes;
};

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct SelectionState {
  SelectionHooks selectionhooks{};
};
extern SelectionState selectionstate;

inline auto& selectionhooks = selectionstate.selectionhooks;

// Puts the selection state back to its start values (hooks cleared).
void resetselectionstate();
