// Program-wide state of the mesh editing: its command objects and the hooks through which
// the kernels reach the graphics and the cursor. The kernels themselves neither draw nor
// touch the window system, so that they run headless (tests, benchmarks); an unset hook
// does nothing.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>

#include "cpprout/editing/backup.h"
#include "cpprout/framework/state.h"

class CmdComprim;
class CmdDefbeam;
class CmdDefcoor;
class CmdDefelem;
class CmdDefnode;
class CmdDeleteelem;
class CmdLoadstruct;
class CmdMacro2fe;
class CmdMirroing;
class CmdNetzentz;
class CmdSavestruct;
class CmdSicherung;
class CmdSmooth;
class CmdSort;
class CmdTranlate;
class CmdTyp2typ;

// The editing commands' drawing seam (installeditinghooks, called by installlibraryhooks);
// tests put stand-ins in to watch it.
struct EditingHooks {
  Hook<void(int32_t on)> waitcursor{"editinghooks.waitcursor"};        // 1 hourglass, 0 back
  Hook<void(const char* name)> deletelist{"editinghooks.deletelist"};  // delete a display list, redraw
  // Draws the flagged nodes (flags 1-based, count nodes) into the named list.
  Hook<void(const float* coords, const int32_t* flags, int32_t count, const char* list)>
      plotflaggednodes{"editinghooks.plotflaggednodes"};
  // Draws a line between each pair of nodes (pairs: 2 per pair, count pairs) into the list.
  Hook<void(const float* coords, const int32_t* pairs, int32_t count, const char* list)>
      plotnodepairs{"editinghooks.plotnodepairs"};
  bool operator==(const EditingHooks&) const = default;
};

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct EditingState {
  // Out of line: the command object is complete only in state.cpp.
  EditingState();
  ~EditingState();
  EditingState& operator=(EditingState&&);
  bool operator==(const EditingState&) const = default;

  CommandPtr<CmdComprim> comprimcmd{};
  CommandPtr<CmdDefelem> defelemcmd{};
  CommandPtr<CmdDefnode> defnodecmd{};
  CommandPtr<CmdDeleteelem> deleteelemcmd{};
  CommandPtr<CmdMacro2fe> macro2fecmd{};
  CommandPtr<CmdNetzentz> netzentzcmd{};
  CommandPtr<CmdTyp2typ> typ2typcmd{};
  CommandPtr<CmdDefcoor> defcoorcmd{};
  CommandPtr<CmdDefbeam> defbeamcmd{};
  CommandPtr<CmdSmooth> smoothcmd{};
  CommandPtr<CmdTranlate> tranlatecmd{};
  CommandPtr<CmdMirroing> mirroingcmd{};
  // The project files' load and save commands, the backups and the sort command.
  CommandPtr<CmdLoadstruct> loadstructcmd{};
  CommandPtr<CmdSavestruct> savestructcmd{};
  CommandPtr<CmdSicherung> sicherungcmd{};
  std::time_t (*backupclock)() = &systemclock;
  CommandPtr<CmdSort> sortcmd{};
  EditingHooks editinghooks = installedhooks<EditingHooks>();
};
extern Lifelong<EditingState> editingstorage;
inline constinit EditingState& editingstate = editingstorage.value;

// The command objects, null until their first use (comprim.h, defelem.h, defnode.h,
// deleteelem.h, macro2fe.h, netzentz.h, typ2typ.h, defcoor.h, defbeam.h, smooth.h,
// tranlate.h, mirroing.h).
inline auto& comprimcmd = editingstate.comprimcmd;
inline auto& defelemcmd = editingstate.defelemcmd;
inline auto& defnodecmd = editingstate.defnodecmd;
inline auto& deleteelemcmd = editingstate.deleteelemcmd;
inline auto& macro2fecmd = editingstate.macro2fecmd;
inline auto& netzentzcmd = editingstate.netzentzcmd;
inline auto& typ2typcmd = editingstate.typ2typcmd;
inline auto& defcoorcmd = editingstate.defcoorcmd;
inline auto& defbeamcmd = editingstate.defbeamcmd;
inline auto& smoothcmd = editingstate.smoothcmd;
inline auto& tranlatecmd = editingstate.tranlatecmd;
inline auto& mirroingcmd = editingstate.mirroingcmd;
// The load and save commands (loadsave.h), the backup command (sicherung.h) and the sort
// command (sort.h), null until their first use.
inline auto& loadstructcmd = editingstate.loadstructcmd;
inline auto& savestructcmd = editingstate.savestructcmd;
inline auto& sicherungcmd = editingstate.sicherungcmd;
inline auto& sortcmd = editingstate.sortcmd;
// The clock of the backups' last-saved time; tests replace it.
inline auto& backupclock = editingstate.backupclock;
inline auto& editinghooks = editingstate.editinghooks;

// Releases the command object and puts the editing state back to its start values (hooks
// cleared).
void reseteditingstate();
