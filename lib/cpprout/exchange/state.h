// Program-wide state of the exchange formats. Each global is a member of exchangestate,
// with its initial value, and is used under its own name; resetexchangestate puts all of it
// back to its start values.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "cpprout/exchange/resbufpool.h"
#include "cpprout/framework/state.h"

class CmdNastran;
class CmdLoadascii;
class CmdLoadascii2;
class CmdSaveascii;
class CmdYuk;
class CmdLoadDLL;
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
  // The clock of the NASTRAN header's date.
  OptionalHook<std::time_t()> nastranclock{"exchangestate.nastranclock",
                                           "a test's stand-in; empty, the system clock dates the header"};
  // The command object shared by nastran and patran, created on first use.
  CommandPtr<CmdNastran> nastrancmd{};
  // The ASCII commands: loadascii and leserst share one object; the ID-range step; saveascii.
  CommandPtr<CmdLoadascii> loadasciicmd{};
  CommandPtr<CmdLoadascii2> loadascii2cmd{};
  CommandPtr<CmdSaveascii> saveasciicmd{};
  // yuk and yukin.
  CommandPtr<CmdYuk> yukcmd{};
  // loadDLL and loadDLLIntf, with the tables of the loaded user libraries.
  CommandPtr<CmdLoadDLL> loaddllcmd{};
  // The program's folder (with a trailing separator): where voka_interface.ini is read and
  // relative library paths start; empty: the folder of the program file.
  std::string userlibdir{};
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
inline auto& loadasciicmd = exchangestate.loadasciicmd;
inline auto& loadascii2cmd = exchangestate.loadascii2cmd;
inline auto& saveasciicmd = exchangestate.saveasciicmd;
inline auto& yukcmd = exchangestate.yukcmd;
inline auto& loaddllcmd = exchangestate.loaddllcmd;
inline auto& userlibdir = exchangestate.userlibdir;
inline auto& resbufpool = exchangestate.resbufpool;
inline auto& getautocadcmd = exchangestate.getautocadcmd;

// Releases the command object and puts every value above back to its start.
void resetexchangestate();
