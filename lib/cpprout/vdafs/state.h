// Program-wide state of the VDAFS surfaces. Each global is a member of vdafsstate, with its
// initial value, and is used under its own name; resetvdafsstate puts all of it back to
// its start values.
#pragma once
#include <cstdint>

#include "cpprout/framework/state.h"
#include "cpprout/vdafs/store.h"

class CmdVDAFS;

// What the VDAFS sheet needs of the layer above every subsystem (filled by
// installlibraryhooks).
struct VdafsHooks {
  // Releases all model data (structures, loads, results, VDAFS data, lists); the mode as
  // the program-wide release takes it.
  Hook<void(int32_t mode)> freeall{"vdafshooks.freeall"};
  bool operator==(const VdafsHooks&) const = default;
};

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct VdafsState {
  // Out of line: the command object is complete only in state.cpp.
  VdafsState();
  ~VdafsState();
  VdafsState& operator=(VdafsState&&);
  bool operator==(const VdafsState&) const = default;

  // The command VDAFS with its property sheet, created on first use.
  CommandPtr<CmdVDAFS> vdafscmd{};
  // The one VDAFS store; starts empty.
  VdaStore vdastore{};
  // The neighbouring SURFs of the active entity that the node generation and the element
  // definition work with: up to five entity indices, 0 for an empty place.
  int32_t vdaneighbours[5] = {};
  // The largest distance along the frame's normal by which the last smoothing of the FE
  // structure moved a node onto its surface (vdaproject.h).
  float maxdeviation = 0.0f;
  VdafsHooks vdafshooks = installedhooks<VdafsHooks>();
};
extern Lifelong<VdafsState> vdafsstorage;
inline constinit VdafsState& vdafsstate = vdafsstorage.value;

inline auto& vdafscmd = vdafsstate.vdafscmd;
inline auto& vdastore = vdafsstate.vdastore;
inline auto& vdaneighbours = vdafsstate.vdaneighbours;
inline auto& maxdeviation = vdafsstate.maxdeviation;
inline auto& vdafshooks = vdafsstate.vdafshooks;

// Releases the command with its sheet and empties the store: the state's start values.
void resetvdafsstate();
