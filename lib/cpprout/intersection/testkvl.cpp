/*
 * Turns the dialog's values into one or more runs of runkvl on festruct and plots each result with
 * fixed settings. testKVL creates the command object on first use and hands over to run, which
 * shows and fills the dialog; the buttons then reach compute and check through command. Both read
 * the controls into the members first and work from those. A sequence of views is steered through
 * the waitstate of demosession, which the loop rereads after draining messages.
 */
#include "cpprout/intersection/testkvl.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cpprout/framework/commandids.h"
#include "cpprout/framework/demosession.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/pausewindow.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/intersection/kvlcheck.h"
#include "cpprout/intersection/runkvl.h"
#include "cpprout/intersection/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kTemplate = 338;
}  // namespace

CmdTestKVL::~CmdTestKVL() = default;

int32_t testKVL(const char* line, int32_t show) {
  // The question and freestruct belong to the creation of the object, so a later start leaves a
  // computed macro structure in place. A refusal returns before the object exists, and the next
  // start asks again.
  if (!testkvlcmd) {
    if (macrostruct.hasrows() && macrostruct.elemcount > 0) {
      if (!confirmed(63757)) return 0;
      freestruct(1);
    }
    ensurecommand(testkvlcmd);
  }
  currentdialogcommand = testkvlcmd.get();
  return testkvlcmd->run(line, show);
}

int32_t CmdTestKVL::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(dialog, kTemplate, *this);
    writecontrols();
  }
  runmode = commandrunmode(line, show);
  if (line != nullptr)
    beginreplay("Sichtbare Flaechen berechnen", "Compute visible surfaces", show, dialog.get());
  return 1;
}

void CmdTestKVL::close() {
  if (dialog) dialog->hide();
}

void CmdTestKVL::writecontrols() {
  setctltext(viewedit, viewtext);
  setctlint(groupsizeedit, groupsize);
  setctlfloat(toleranceedit, tolerance);
  setctlfloat(angleedit, minangle);
  setctlcheck(penetrationbox, penetration);
  for (int32_t k = 0; k < 3; ++k) setctlcheck(viewradios[k], k == viewmode ? 1 : 0);
}

void CmdTestKVL::readcontrols() {
  // A line replayed without show builds no dialog; the members then keep their defaults or the
  // values read last.
  if (!dialog) return;
  const std::string view = getctlnumbers(viewedit, static_cast<int32_t>(sizeof viewtext));
  std::snprintf(viewtext, sizeof viewtext, "%s", view.c_str());
  groupsize = getctlint(groupsizeedit);
  tolerance = getctlfloat(toleranceedit);
  minangle = getctlfloat(angleedit);
  penetration = getctlcheck(penetrationbox);
  checkkind = getradioindex(checkradios, 2);
  central = getctlcheck(centralbox);
  viewmode = getradioindex(viewradios, 3);
}

// When runkvl stops with a status, the plot settings stay untouched. The failure is reported but
// not returned, so a sequence goes on with its next view.
void CmdTestKVL::picture(float* v, bool switchstructure, bool keepsurfaces) {
  KvlStop stop;
  runkvl(0, festruct, v, groupsize, tolerance, central, viewmode, &stop);
  if (stop.status != 0) {
    const std::string text = kvlstoptext(stop, loadtext(65784));
    appendmessage(text.c_str());
    noterunfailure(text);
    return;
  }
  // compute left the FE structure current, so one switch brings up the result. Later pictures of a
  // sequence pass false, since a second switch would go back.
  if (switchstructure) shellhooks.runcommand(kChangestructCode, 0, nullptr);
  plotparams.style = kStyleEdges;
  plotparams.colormode = kColorFromElement;
  plotparams.colorindex = 1;
  plotparams.linewidth = 1;
  plotparams.edgeangle = 30;
  lightposition[0] = 0.0f;
  lightposition[1] = 0.0f;
  lightposition[2] = 100000.0f;
  fillplotstruct();
  // The flag covers this one applyplotstruct and is cleared right after it, so later plots do not
  // inherit it.
  if (keepsurfaces && plotstructcmd) plotstructcmd->keepfacedata = 1;
  applyplotstruct();
  if (plotstructcmd) plotstructcmd->keepfacedata = 0;
  rotationdefaultview();
}

void CmdTestKVL::compute() {
  if (currentstructtype != kFeStruct) shellhooks.runcommand(kChangestructCode, 0, nullptr);
  readcontrols();
  float values[5] = {};
  const int32_t read = parsefloats(viewtext, values, 5);
  if (read == 0) values[2] = 10000.0f;
  kvlpenetrationpoints = penetration;
  // A sequence needs view mode 2 and exactly five numbers; with four, mode 2 still gives a single
  // picture.
  if (viewmode != 2 || read != 5) {
    picture(values, true, true);
    return;
  }
  // In the loop a waitstate of 0 ends the sequence, 2 or more runs on without asking, and other
  // values ask before the next image. The -1 left by an earlier sequence therefore asks as well.
  if (!demosession) ensuredemosession().waitstate = 1;
  DemoSession& demo = *demosession;
  const int32_t last = static_cast<int32_t>(values[4]);
  // The last step is included and counts from 0: "10 20 5 15 3" gives four pictures, with
  // elevations 10, 15, 20, 25 and azimuths 20, 35, 50, 65.
  for (int32_t i = 0; i <= last; ++i) {
    waitcursor(1);
    float eye[3] = {values[0] + static_cast<float>(i) * values[2], values[1] + static_cast<float>(i) * values[3],
                    values[2]};
    char text[80];
    std::snprintf(text, sizeof text, " %3d phi = %6.2f psi = %6.2f", i + 1, static_cast<double>(eye[0]),
                  static_cast<double>(eye[1]));
    msgtext(text);
    picture(eye, i == 0, false);
    drainmessages();
    if (demo.waitstate == 0) break;
    if (demo.waitstate < 2) {
      asknextimage(0, 0);
      drainmessages();
      if (demo.waitstate == 0) break;
    }
  }
  waitcursor(0);
  demo.waitstate = -1;
  // A VDAFS sheet the sequence left open closes with its pause window.
  if (hideimagesequence() && vdafsactive) closevdafssheet();
}

void CmdTestKVL::check() {
  readcontrols();
  if (checkkind == 1)
    kvl_anglecheck();
  else
    kvl_check(minangle);
}

void CmdTestKVL::command(int32_t id) {
  switch (id) {
    case 1: compute(); break;
    case 32779: check(); break;
    case 2: close(); break;
    default: break;
  }
}
