// Program-wide state of the VDAFS surfaces. Each global is a member of vdafsstate, with its
// initial value, and is used under its own name; resetvdafsstate puts all of it back to
// its start values.
#pragma once
#include "cpprout/framework/state.h"
#include "cpprout/vdafs/store.h"

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct VdafsState {
  // The one VDAFS store; starts empty.
  VdaStore vdastore{};
  bool operator==(const VdafsState&) const = default;
};
extern Lifelong<VdafsState> vdafsstorage;
inline constinit VdafsState& vdafsstate = vdafsstorage.value;

inline auto& vdastore = vdafsstate.vdastore;

// Empties the store: the state's start values.
void resetvdafsstate();
