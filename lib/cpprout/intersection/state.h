// Program-wide state of the intersection subsystem. Each global is a member of
// intersectionstate, with its initial value, and is used under its own name;
// resetintersectionstate puts all of it back to its start values.
#pragma once
#include <cstdint>

#include "cpprout/framework/state.h"
#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/kvlview.h"
#include "cpprout/intersection/surfacecheck.h"

class CmdTestKVL;
class CmdKVLMat;
class CmdKVLKK;
class CmdDurchdr;

class CmdIntersection;

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct IntersectionState {
  // Out of line: the command objects are complete only in state.cpp.
  IntersectionState();
  ~IntersectionState();
  IntersectionState& operator=(IntersectionState&&);

  CommandPtr<CmdIntersection> intersectioncmd{};
  KvlRun kvlrun{};
  int32_t kvlpenetrationpoints = 0;
  ViewBlock kvlviewblock{};
  // The KVL commands and the working copy of their surface checks.
  CommandPtr<CmdTestKVL> testkvlcmd{};
  CommandPtr<CmdKVLMat> kvlmatcmd{};
  CommandPtr<CmdKVLKK> kvlkkcmd{};
  CommandPtr<CmdDurchdr> durchdrcmd{};
  DurchdrData durchdrdata{};
  bool operator==(const IntersectionState&) const = default;
};
extern Lifelong<IntersectionState> intersectionstorage;
inline constinit IntersectionState& intersectionstate = intersectionstorage.value;

// The command object of the intersection command, null until its first use (schnitt0.h).
inline auto& intersectioncmd = intersectionstate.intersectioncmd;
// Run state of the hidden-surface library, valid during one run of kvl000.
inline auto& kvlrun = intersectionstate.kvlrun;
// Penetration points are listed as point faces when this is set (the testKVL command's
// "Plot intersection points"); it keeps its value between runs.
inline auto& kvlpenetrationpoints = intersectionstate.kvlpenetrationpoints;
// The view of the last run that made a view set-up (all zero at program start).
inline auto& kvlviewblock = intersectionstate.kvlviewblock;
inline auto& testkvlcmd = intersectionstate.testkvlcmd;
inline auto& kvlmatcmd = intersectionstate.kvlmatcmd;
inline auto& kvlkkcmd = intersectionstate.kvlkkcmd;
inline auto& durchdrcmd = intersectionstate.durchdrcmd;
// The working copy of the surface checks (surfacecheck.h).
inline auto& durchdrdata = intersectionstate.durchdrdata;

// Restores the start values above.
void resetintersectionstate();
