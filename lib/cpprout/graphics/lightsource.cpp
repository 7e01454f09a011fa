/*
 * Sets the light position, the element colour switch and the choice of normals, from a journal
 * line or from the dialog. With a line, run() loads the current settings, reads the line over
 * them, applies them and returns 1. Without one it fills the dialog and returns 0, and apply()
 * later takes the values from the controls. While runmode is nonzero, read() and close() return at
 * once, which keeps the two ways apart. A nested call hides the calling window and waits until
 * close() shows it again.
 */
#include "cpprout/graphics/lightsource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/framework/numlist.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kLightsourceCode = 11;
constexpr size_t kPositionText = 49;
// The light's x, y, z and w: missing ones are 0 (w 0: a light from a direction).
constexpr ListCount kPositionField{"Light position", 0, 4};
}  // namespace

CmdLightsource::CmdLightsource() = default;
CmdLightsource::~CmdLightsource() = default;

int32_t lightsource(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(lightsourcecmd);
  lightsourcecmd->caller = nullptr;
  return lightsourcecmd->run(line, show);
}

int32_t CmdLightsource::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(dialog, 212, *this);
  }
  runmode = commandrunmode(line, show);
  prepare();
  if (line == nullptr) return 0;
  beginreplay("LichtQuelle: Beleuchtungsparameter setzen", "LightSource: Set lighting params", show,
              dialog.get());
  JournalRecord r(line);
  r.group(1).values(colours, normals);
  r.group(2).list(positiontext, kPositionText, kPositionField);
  // A line that cannot be read leaves the settings as they were; runmode goes back to 0 so that
  // the dialog's read() and close() work afterwards.
  if (!r.read()) {
    runmode = 0;
    return 1;
  }
  // prepare() filled the controls with the current settings; this second fill shows the line's
  // values.
  if (show) fill();
  apply();
  close();
  runmode = 0;
  return 1;
}

void CmdLightsource::prepare() {
  normals = normalsmode;
  // The position as it stands: 0 0 0, the start value, is the light that comes with the
  // viewer (shading.h).
  char text[160];
  // The buffer holds even the largest floats: 39 digits, sign, point and one decimal make 42
  // characters, so three of them with two blanks and the closing zero take 129.
  std::snprintf(text, sizeof text, "%.1f %.1f %.1f", static_cast<double>(lightposition[0]),
                static_cast<double>(lightposition[1]), static_cast<double>(lightposition[2]));
  positiontext = text;
  if (positiontext.size() > kPositionText) positiontext.resize(kPositionText);
  colours = colorson;
  fill();
}

void CmdLightsource::fill() {
  setctltext(positionedit, positiontext.c_str());
  setctlcheck(normalradios[0], normals == 0 ? 1 : 0);
  setctlcheck(normalradios[1], normals == 1 ? 1 : 0);
  // "Activate colors" is offered switched on every time.
  setctlcheck(coloursbox, 1);
}

void CmdLightsource::read() {
  if (runmode != 0 || !dialog) return;
  positiontext = getctlnumbers(positionedit, kPositionText + 1);
  normals = getradioindex(normalradios, 2);
  colours = getctlcheck(coloursbox);
}

void CmdLightsource::apply() {
  read();
  // A position that fails the count check returns before a setting changes, and the dialog stays
  // open.
  if (!listcount(positiontext, kPositionField)) return;
  normalsmode = normals;
  colorson = colours;
  float v[4] = {};
  parsefloats(positiontext.c_str(), v, 4);
  std::copy(v, v + 4, lightposition);
  if (journalstate == JournalState::recording) {
    // The line carries the values the light took, the first four; an empty position still
    // takes a word, so that the line reads back as empty.
    JournalFields fields("_1 ");
    fields << colours << normals << "_2 ";
    if (checkreallist(positiontext).count == 0) fields << "_ ";
    else {
      std::vector<float> position = floatlist(positiontext);
      if (position.size() > 4) position.resize(4);
      fields.list(position);
    }
    writejournalline(kLightsourceCode, fields);
  }
  close();
}

void CmdLightsource::help() { showhelp(212); }

void CmdLightsource::close() {
  if (runmode != 0) return;
  if (dialog) dialog->hide();
  dialogrunning = 0;
  if (caller != nullptr) {
    caller->show();
    // Cleared so that a second close() does not end the wait again.
    caller = nullptr;
    endsubcommandwait();
  }
  rememberwindow(dialog.get(), 1);
}

void lightsourcenested(platform::Window* calling) {
  if (calling != nullptr) calling->hide();
  ensurecommand(lightsourcecmd);
  lightsource(nullptr, 0);
  // Set after the call, because lightsource() clears caller.
  lightsourcecmd->caller = calling;
  waitsubcommand(languageflag ? "Light source" : "Licht Quelle");
}
