// Program-wide state of the structure model. Each global is declared here once and defined
// in state.cpp, so that the exit path and test fixtures can release and reset all of it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/nodegrid.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/workmem.h"

// Bookkeeping of notestructchange: the type and element count seen at its previous call
// (type 0 before the first call).
extern int32_t notedstructtype;
extern int32_t notedelemcount;
// Node count of the current structure as the coordinate-system kernel reads it.
extern int32_t coornodecount;

// Numeric kernels: the one error status (0 ok, 1 failed), cleared or set by every kernel
// routine that can fail and tested by its caller right after the call; and the work memory.
extern int32_t numerr;
extern WorkMemory workmemory;
// Frame being defined by framefrom3points: origin, unit x, y and z axes (12 reals).
extern float workframe[12];

// The one node grid; every user sets it up, uses it and frees it within one operation.
extern NodeGrid nodegrid;

// Effects of the structure bookkeeping on subsystems that set these hooks when they start:
// the model itself neither draws nor writes journals. An unset hook does nothing.
struct ModelHooks {
  std::function<void()> setwindowtitle;   // renew the window titles
  std::function<void()> deletealllists;   // delete all unprotected display lists, redraw
  std::function<void()> afterswitch;      // changestruct: fit the view, prepare the plot dialog
  // Writes one journal line "#<keyword of code> <fields>" ended by a newline; called only
  // while a journal records.
  std::function<void(int32_t code, const std::string& fields)> journalline;
  std::function<void()> freevdadata;      // VDAFS store release (freeall)
  std::function<void()> freedurchdrdata;  // surface-intersection data release (freeall)
};
extern ModelHooks modelhooks;

// --- Coordinate systems and project files -------------------------------------------------
// The coordinate-system table and the source/target blocks of the conversions.
extern CoordSystemTable coorsystab;
extern CurrentCoordSys currentcoordsys;
// Parameter rows shared by the coordinate-system definition and the surface-load
// conversions: row 0 word 0 the system number, row 1 the cone inputs (r0, r1, h), rows
// 2-4 the points P1-P3; the last word receives the P1P2 distance of a definition.
extern float parrows[10][20];
// Puts the table, the blocks and the rows back to their start values.
void resetcoorsysstate();
// --- end coordinate systems and project files ------------------------------------------

// Releases every container and puts the state of this file back to its start values
// (macro structure current, hooks kept).
void resetmodelstate();
