// Program-wide state of the macro-element subdivision. Each global is a member of
// subdivisionstate, with its initial value, and is used under its own name; the reset
// assigns a fresh instance, so that a reset start equals a fresh start.
#pragma once
#include <cstdint>

#include "cpprout/framework/state.h"
#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/pattern810.h"

class CmdDivision;
class CmdMuster810;

// What the mesh driver tells the layers above it (filled by installlibraryhooks).
struct SubdivisionHooks {
  // After a mesh run made the FE structure: the macro element (index) each FE element
  // came from, macroof[1..fecount]. The VDAFS sheet records with it which FE elements each
  // of its macro elements became.
  Hook<void(const int32_t* macroof, int32_t fecount)> meshranges{"subdivisionhooks.meshranges"};
  bool operator==(const SubdivisionHooks&) const = default;
};

// Every global of this file with its initial value: the one place that holds them.
struct SubdivisionState {
  // Out of line: the command objects are complete only in state.cpp.
  SubdivisionState();
  ~SubdivisionState();
  SubdivisionState& operator=(SubdivisionState&&);
  bool operator==(const SubdivisionState&) const = default;

  // The division command first: its sheet and pages refer to the state.
  CommandPtr<CmdDivision> divisioncmd{};
  CommandPtr<CmdMuster810> muster810cmd{};
  DivParams divparams{};
  RefPointBlock refpointblock{};
  Grid810Store grid810store{};
  SubdivisionHooks subdivisionhooks = installedhooks<SubdivisionHooks>();
};
extern Lifelong<SubdivisionState> subdivisionstorage;
inline constinit SubdivisionState& subdivisionstate = subdivisionstorage.value;

// The division command (division.h) and the command Muster810 (muster810.h), null until
// their first use.
inline auto& divisioncmd = subdivisionstate.divisioncmd;
inline auto& muster810cmd = subdivisionstate.muster810cmd;

// The parameter block of the macro element being subdivided and its reference points.
inline auto& divparams = subdivisionstate.divparams;
inline auto& refpointblock = subdivisionstate.refpointblock;
// The grid of the last pattern-810 analysis, kept until the next one.
inline auto& grid810store = subdivisionstate.grid810store;
inline auto& subdivisionhooks = subdivisionstate.subdivisionhooks;

// Releases the command objects and puts every global of the subdivision back to its start
// value.
void resetsubdivisionstate();
