/*
 * Runs the dialog command that checks surfaces for intersections and lets the user plot, correct
 * or undo what was found. Durchdr either opens the dialog or starts a replay, and command() then
 * maps control ids to actions. The ids that start a check go through the checked lambda, which
 * drops the old state and reads the controls before durchdr_run fills results. The plot,
 * correction and undo ids work on the results left by an earlier action, so the order of calls
 * matters.
 */
#include "cpprout/intersection/durchdr.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/services.h"
#include "cpprout/intersection/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/pickloop.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kTemplate = 339;
constexpr float kSmallest = 1e-8f;

// The picks of the plane operations: one plotted FE element; up to three FE nodes in order.
int32_t pickoneelement() {
  // Element numbers start at 1, so the array has one extra slot and index 0 stays unused. If
  // several elements come back flagged, the lowest number wins; 0 means no pick.
  std::vector<int32_t> flags(static_cast<size_t>(festruct.elemcount) + 1, 0);
  if (pickelements(festruct, flags.data(), 3) <= 0) return 0;
  for (int32_t i = 1; i <= festruct.elemcount; ++i)
    if (flags[i] > 0) return i;
  return 0;
}

// A node's flag holds its place in the pick order: if node 17 was picked second, flags[17] is 2
// and nodes[1] becomes 17. Places beyond capacity are not stored, and nodes stays untouched when
// nothing was picked.
int32_t picknodesinturn(int32_t* nodes, int32_t capacity) {
  std::vector<int32_t> flags(static_cast<size_t>(festruct.nodecount) + 1, 0);
  const int32_t count = picknodesinorder(festruct, flags.data(), 2);
  if (count <= 0) return 0;
  for (int32_t v = 1; v <= festruct.nodecount; ++v)
    if (flags[v] >= 1 && flags[v] <= capacity) nodes[flags[v] - 1] = v;
  return count;
}
}  // namespace

CmdDurchdr::CmdDurchdr() {
  options.pickface = pickoneelement;
  options.picknodes = picknodesinturn;
}
CmdDurchdr::~CmdDurchdr() = default;

void freedurchdrdata() {
  clearsurfacecheckdata();
  // The shared check data is cleared even if the command object was never created; everything
  // below needs the object.
  if (!durchdrcmd) return;
  durchdrcmd->results = SurfaceCheckResults{};
  enablectl(durchdrcmd->undobutton, 0);
  deletelistsprefix("durchdr", 1, 1);
}

int32_t Durchdr(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(durchdrcmd);
  return durchdrcmd->run(line, show);
}

int32_t CmdDurchdr::run(const char* line, int32_t show) {
  // A null line means interactive use. With a line and show off, the controls are neither shown
  // nor filled.
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  if (line == nullptr || show) writecontrols();
  if (line != nullptr)
    beginreplay("Durchdringungen von Flaechen", "Check intersections of surfaces", show, dialog.get());
  return 1;
}

void CmdDurchdr::close() {
  freedurchdrdata();
  if (dialog) dialog->hide();
}

void CmdDurchdr::readcontrols() {
  // Without a dialog the options keep their current values.
  if (!dialog) return;
  options.mindistance = getctlfloat(distanceedit);
  options.minheight = getctlfloat(heightedit);
  options.enddistance = getctlfloat(enddistanceedit);
  superimpose = getctlcheck(superimposebox);
}

void CmdDurchdr::writecontrols() {
  setctlcheck(superimposebox, superimpose);
  setctlfloat(distanceedit, options.mindistance);
  setctlfloat(heightedit, options.minheight);
  setctlfloat(enddistanceedit, options.enddistance);
  enablectl(undobutton, 0);
}

void CmdDurchdr::moveoffplane(int32_t op) {
  durchdr_run(op, options, results);
  const int32_t moved = movednodecount();
  if (moved > 0) {
    char text[200];
    std::snprintf(text, sizeof text, loadtext(63759).c_str(), moved);
    // Kept when agreed to; otherwise the nodes go back.
    if (!confirmedtext(text)) restoremovednodes();
  } else if (durchdrdata.failed == 0) {
    msgid(63765);
  }
  clearsurfacecheckdata();
  deletelistsprefix("durchdr", 1, 1);
}

void CmdDurchdr::correct() {
  if (results.endgroupcount <= 0) return;
  readcontrols();
  // Work on a copy with an empty undo list, so the previous undo survives until this correction is
  // known to have changed something.
  SurfaceCheckResults fresh = results;
  fresh.savedelemcount = festruct.elemcount;
  fresh.undocount = 0;
  fresh.undo.clear();
  correctendnodes(fresh);
  // A correction that changed nothing keeps the undo of the one before.
  if (fresh.undocount > 0 || results.undocount == 0) results = fresh;
  if (results.undocount > 0) enablectl(undobutton, 1);
}

void CmdDurchdr::command(int32_t id) {
  // The value each check needs at least 1e-8 of.
  auto checked = [this](float SurfaceCheckOptions::*field) {
    // This runs before the value is tested, so a rejected value also discards earlier results and
    // their undo.
    freedurchdrdata();
    readcontrols();
    if (options.*field < kSmallest) {
      msgid(63761);
      return false;
    }
    // moveoffplane reads this after the run, so a failure left from an earlier run must not carry
    // over.
    durchdrdata.failed = 0;
    return true;
  };
  switch (id) {
    case 2089:
      if (checked(&SurfaceCheckOptions::mindistance)) durchdr_run(10, options, results);
      break;
    case 1140:
      deletelistsprefix("durchdr", 1, 1);
      readcontrols();
      plotintersectionpoints(results, 0, superimpose);
      break;
    case 2106:
      readcontrols();
      if (!superimpose) deletelists(nullptr, 1, 1);
      plotintersectionpoints(results, 1, superimpose);
      break;
    case 1790:
    case 1017:
      if (checked(&SurfaceCheckOptions::mindistance)) moveoffplane(id == 1790 ? 0 : 1);
      break;
    case 2091:
      if (checked(&SurfaceCheckOptions::enddistance)) durchdr_run(20, options, results);
      break;
    case 2092:
      if (results.endgroupcount > 0) {
        deletelistsprefix("durchdr", 1, 1);
        showendnodes(results);
      }
      break;
    case 2104: correct(); break;
    case 1833:
      if (undoendnodes(results)) {
        // Once undone, the results no longer match the model, so they are dropped along with the
        // plots.
        enablectl(undobutton, 0);
        freedurchdrdata();
      }
      break;
    case 2093:
      if (checked(&SurfaceCheckOptions::mindistance)) durchdr_run(40, options, results);
      break;
    case 1485:
      if (checked(&SurfaceCheckOptions::minheight)) durchdr_run(30, options, results);
      break;
    case 2: close(); break;
    default: break;
  }
}
