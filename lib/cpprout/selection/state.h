// Program-wide state of the selection subsystem: its command objects, the pickers and the
// pick loop. Each global is a member of selectionstate, with its initial value, and is used
// under its own name; resetselectionstate puts all of it back to its start values.
//
// The pick state shared with the graphics window (pickmode, pickresults, ...) is kept by
// the shell and the graphics state; what lives here are the entries through which the
// selection services reach the interactive pickers and the pick loop's own state.
#pragma once
#include <cstdint>
#include <functional>

#include "cpprout/framework/state.h"

struct StructureContainer;
class CmdSelectelem;
class CmdSelectnode;
class CmdSelectlayer;
class CmdDigi;
class CmdLayer;
class CmdLayername;
class CmdAssignids;
class CmdInformation;
class CmdCheckfe;

// The pickers of the pick loop (pickloop.h) from the start (defaultselectionhooks); tests
// may put stand-ins in.
struct SelectionHooks {
  // Picks several elements among the plotted ones of the container: sets the flags
  // (1-based, element count + 1 entries) of the picked elements, clears all others and
  // returns the number picked (0 when nothing was picked or picking was refused).
  Hook<int32_t(StructureContainer& s, int32_t* flags)> pickelements{"selectionhooks.pickelements"};
  // Picks several nodes of the structure type: their numbers go to results (capacity
  // entries, cleared first); returns the number picked.
  Hook<int32_t(int32_t type, int32_t* results, int32_t capacity)> picknodes{"selectionhooks.picknodes"};
  // The pick-mode dialog (183 "Type of selection"): the chosen mode 11..14, 0 cancelled.
  Hook<int32_t()> pickmodedialog{"selectionhooks.pickmodedialog"};
  // The wait of one pick pass.
  OptionalHook<void()> pickwait{"selectionhooks.pickwait",
                                "tests put synthetic mouse and key events here; empty, the message loop runs until "
                                "the window ends the pass"};
  bool operator==(const SelectionHooks&) const = default;
};

SelectionHooks defaultselectionhooks();

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct SelectionState {
  // Out of line: the command objects are complete only in state.cpp.
  SelectionState();
  ~SelectionState();
  SelectionState& operator=(SelectionState&&);
  bool operator==(const SelectionState&) const = default;

  // --- The selection commands first: their dialogs refer to the state ----------------------
  CommandPtr<CmdSelectelem> selectelemcmd{};
  CommandPtr<CmdSelectnode> selectnodecmd{};
  CommandPtr<CmdSelectlayer> selectlayercmd{};
  CommandPtr<CmdDigi> digicmd{};
  CommandPtr<CmdLayer> layercmd{};
  CommandPtr<CmdLayername> layernamecmd{};
  CommandPtr<CmdAssignids> assignidscmd{};
  CommandPtr<CmdInformation> informationcmd{};
  CommandPtr<CmdCheckfe> checkfecmd{};
  // --- The pickers -------------------------------------------------------------------------
  SelectionHooks selectionhooks = defaultselectionhooks();
  // --- The pick loop ------------------------------------------------------------------------
  int32_t pickextrapoint = 0;    // 1: the first pick may be picked once more (closed polygon)
  int32_t pickdialogchoice = -1;  // radio of the pick-mode dialog, -1 before its first opening
  int32_t pickhints[4] = {};     // the mode hints shown once per run (modes 11..14)
  // The points of the running pick, published for picknearestnode (1-based, count of them).
  const float* pickpointlist = nullptr;
  int32_t* pickflaglist = nullptr;
  int32_t pickpointcount = 0;
  int32_t picklastnode = 0;      // node of the last accepted click of the pick
  // A pick of nodes was begun in this run: until then the graphics window's nearest node
  // is the picked point itself (graphicshooks.picknearestnode).
  int32_t nodepickbegun = 0;
};
extern Lifelong<SelectionState> selectionstorage;
inline constinit SelectionState& selectionstate = selectionstorage.value;

// The command objects, null until their first use.
inline auto& selectelemcmd = selectionstate.selectelemcmd;
inline auto& selectnodecmd = selectionstate.selectnodecmd;
inline auto& selectlayercmd = selectionstate.selectlayercmd;
inline auto& digicmd = selectionstate.digicmd;
inline auto& layercmd = selectionstate.layercmd;
inline auto& layernamecmd = selectionstate.layernamecmd;
inline auto& assignidscmd = selectionstate.assignidscmd;
inline auto& informationcmd = selectionstate.informationcmd;
inline auto& checkfecmd = selectionstate.checkfecmd;

inline auto& selectionhooks = selectionstate.selectionhooks;
inline auto& pickextrapoint = selectionstate.pickextrapoint;
inline auto& pickdialogchoice = selectionstate.pickdialogchoice;
inline auto& pickhints = selectionstate.pickhints;
inline auto& pickpointlist = selectionstate.pickpointlist;
inline auto& pickflaglist = selectionstate.pickflaglist;
inline auto& pickpointcount = selectionstate.pickpointcount;
inline auto& picklastnode = selectionstate.picklastnode;
inline auto& nodepickbegun = selectionstate.nodepickbegun;

// Releases the command objects and puts the selection state back to its start values (the
// pickers connected).
void resetselectionstate();
