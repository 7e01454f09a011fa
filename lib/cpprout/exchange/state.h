// Program-wide state of the exchange formats. Each global is a member of exchangestate,
// with its initial value, and is used under its own name; resetexchangestate puts all of it
// back to its start values.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>

#include "cpprout/exchange/resbufpool.h"
#include "cpprout/framework/state.h"

class CmdNastran;
class CmdGetautocad;

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct ExchangeState {
  // Out of line: the command object is complete only in state.cpp.
  ExchangeState();
  ~ExchangeState();
  ExchangeState& operator=(ExchangeState&&);
  bool operator==(const ExchangeState&) const = default;

  // 1 from the start of the nastran command until the shared NASTRAN/PATRAN command closes:
  // the transfer record is then built in its NASTRAN form.
  int32_t nastranmode = 0;
  // The "Write only geometry data" option of the NASTRAN/PATRAN command at its last run.
  int32_t geometryonly = 0;
  // The clock of the NASTRAN header's date; unset: the system clock.
  Hook<std::time_t()> nastranclock{};
  // The command object shared by nastran and patran, created on first use.
  CommandPtr<CmdNastran> nastrancmd{};
  // The nodes of the drawing entity being converted (resbufpool.h).
  ResultBufferPool resbufpool{};
  // The command object of getautocad, created on first use.
  CommandPtr<CmdGetautocad> getautocadcmd{};
};
extern Lifelong<ExchangeState> exchangestorage;
inline constinit ExchangeState& exchangestate = exchangestorage.value;

inline auto& nastranmode = exchangestate.nastranmode;
inline auto& geometryonly = exchangestate.geometryonly;
inline auto& nastranclock = exchangestate.nastranclock;
inline auto& nastrancmd = exchangestate.nastrancmd;
inline auto& resbufpool = exchangestate.resbufpool;
inline auto& getautocadcmd = exchangestate.getautocadcmd;

// Releases the command object and puts every value above back to its start.
void resetexchangestate();
