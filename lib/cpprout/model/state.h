// Program-wide state of the structure model. Each global is a member of modelstate, with its
// initial value, and is used under its own name, so that the exit path and test fixtures
// can release and reset all of it at once.
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/edgetable.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/layers.h"
#include "cpprout/model/nodegrid.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/workmem.h"

class JournalFields;

// What the structure bookkeeping tells whoever shows the structures (the drawing layer):
// the model itself neither draws nor writes journals.
enum class StructureEvent : int32_t {
  // A structure was filled, read, appended to or renamed: the window titles name it anew.
  contentchanged,
  // The current structure's type or element count changed: the plot dialog's count.
  countchanged,
  // The current structure changed its type: what was plotted of the other type goes.
  typechanged,
  // changestruct made a structure current (the same or another): its view box, the plot
  // dialog for its kind.
  madecurrent,
  // The macro (type 1) or FE (type 2) structure was released: when it is the plotted one,
  // its picture goes at once, so that the window never shows what is no longer in memory.
  released,
};

// Filled by installlibraryhooks (commands/dispatcher.h); the state starts from the
// installed table, so that a reset keeps it.
struct ModelHooks {
  // One structure event; type is the structure it concerns (the current one's type but for
  // released).
  Hook<void(StructureEvent event, int32_t type)> structurechanged{"modelhooks.structurechanged"};
  // Writes one journal line "#<keyword of code> <fields>" ended by a newline; called only
  // while a journal records.
  Hook<void(int32_t code, const JournalFields& fields)> journalline{"modelhooks.journalline"};
  bool operator==(const ModelHooks&) const = default;
};

// Structure types, numbered as the structure files, the journal lines and the type
// arguments of the structure services number them (those take the number as an int32_t).
enum StructType : int32_t {
  kNoStruct = 0,       // no structure current yet (start-up)
  kMacroStruct = 1,
  kFeStruct = 2,
  kScratchStruct = 3,  // files being appended, macro/FE copies, mesher output
  kAuxStruct = 6,      // plot geometry
};

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct ModelState;
extern Lifelong<ModelState> modelstorage;
struct ModelState {
  // Out of line: the command objects are complete only in state.cpp.
  ModelState();
  ~ModelState();
  ModelState& operator=(ModelState&&);
  bool operator==(const ModelState&) const = default;

  // --- Structures ----------------------------------------------------------------------------
  StructureContainer macrostruct{};
  StructureContainer festruct{};
  StructureContainer scratchstruct{};
  StructureContainer auxstruct{};
  StructureContainer* currentstruct = &modelstorage.value.macrostruct;  // the instance's, not a copy's
  StructType currentstructtype = kMacroStruct;
  std::string currentfile{};
  std::array<std::string, 3> loadedother{};
  HeldFileNotes heldfiles{};
  int32_t notedstructtype = 0;
  int32_t notedelemcount = 0;
  int32_t coornodecount = 0;
  int32_t numerr = 0;
  WorkMemory workmemory{};
  float workframe[12] = {};
  NodeGrid nodegrid{};
  uint64_t structrevisions = 0;
  SharedEdgeTable edgetab{};
  RefPointTable refpoints{};
  LayerEntry layertab[kLayerSlots] = {};
  int32_t layernamecache = 0;
  int32_t layeridcache = 0;
  ModelHooks modelhooks = installedhooks<ModelHooks>();
  // --- Coordinate systems and project files -------------------------------------------------
  CoordSystemTable coorsystab{};
  CurrentCoordSys currentcoordsys{};
  float parrows[10][20] = {};
};
inline constinit ModelState& modelstate = modelstorage.value;

// The four containers (types 1, 2, 3 and 6) and the current structure (macro or FE).
inline auto& macrostruct = modelstate.macrostruct;
inline auto& festruct = modelstate.festruct;
inline auto& scratchstruct = modelstate.scratchstruct;
inline auto& auxstruct = modelstate.auxstruct;
inline auto& currentstruct = modelstate.currentstruct;
inline auto& currentstructtype = modelstate.currentstructtype;
// The structure the commands work on: the FE structure when it is current, else the macro
// structure (also before any structure is current).
inline StructType currenttype() { return currentstructtype == kFeStruct ? kFeStruct : kMacroStruct; }
// The project title: the structure file the load and save commands use and the window
// titles name.
inline auto& currentfile = modelstate.currentfile;
// Per structure type (1 macro, 2 FE): the other file (not the project title) the structure
// was last loaded from; empty once it came from, or was saved to, the project file.
inline auto& loadedother = modelstate.loadedother;
// Per kind of project data (1 macro, 2 FE structure, 3 subdivision data, 4 loads): the files
// noted as holding a state of it, oldest first (heldfiles.h).
inline auto& heldfiles = modelstate.heldfiles;

// Bookkeeping of notestructchange: the type and element count seen at its previous call
// (type 0 before the first call).
inline auto& notedstructtype = modelstate.notedstructtype;
inline auto& notedelemcount = modelstate.notedelemcount;
// Node count of the current structure as the coordinate-system kernel reads it.
inline auto& coornodecount = modelstate.coornodecount;

// Numeric kernels: the one error status (0 ok, 1 failed), cleared or set by every kernel
// routine that can fail and tested by its caller right after the call; and the work memory.
inline auto& numerr = modelstate.numerr;
inline auto& workmemory = modelstate.workmemory;
// Frame being defined by framefrom3points: origin, unit x, y and z axes (12 reals).
inline auto& workframe = modelstate.workframe;

// The one node grid; every user sets it up, uses it and frees it within one operation.
inline auto& nodegrid = modelstate.nodegrid;
// The last revision a container was given (StructureContainer::revision).
inline auto& structrevisions = modelstate.structrevisions;
// The shared edge table: built by an operation, used and released before it returns.
inline auto& edgetab = modelstate.edgetab;
// Records used plus one (the empty record ending the table); 0 when there is no table.
inline auto& edgetabcount = modelstate.edgetab.count;
// The reference-point table of the macro structure (the subdivision's points on its edges).
inline auto& refpoints = modelstate.refpoints;
// The layer table (layers.h) and the slots its searches found last.
inline auto& layertab = modelstate.layertab;
inline auto& layernamecache = modelstate.layernamecache;  // slot last found by name
inline auto& layeridcache = modelstate.layeridcache;      // slot last found by id

inline auto& modelhooks = modelstate.modelhooks;

// --- Coordinate systems and project files -------------------------------------------------
// The coordinate-system table and the source/target blocks of the conversions.
inline auto& coorsystab = modelstate.coorsystab;
inline auto& currentcoordsys = modelstate.currentcoordsys;
// Parameter rows shared by the coordinate-system definition and the surface-load
// conversions: row 0 word 0 the system number, row 1 the cone inputs (r0, r1, h), rows
// 2-4 the points P1-P3; the last word receives the P1P2 distance of a definition.
inline auto& parrows = modelstate.parrows;

// Releases every container and puts the state of this file, hooks included, back to its
// start values (macro structure current).
void resetmodelstate();
