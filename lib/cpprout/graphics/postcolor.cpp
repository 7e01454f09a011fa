#include "cpprout/graphics/postcolor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/state.h"
#include "cpprout/framework/numlist.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kPostcolorCode = 59;

// The text of a number field, up to maxlength characters.
std::string controltext(NumberText c, std::size_t maxlength) {
  return getctlnumbers(c, static_cast<int32_t>(std::min<std::size_t>(maxlength + 1, 64)));
}

}  // namespace

CmdPostcolor::CmdPostcolor() = default;
CmdPostcolor::~CmdPostcolor() = default;

int32_t postcolor(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(postcolorcmd);
  return postcolorcmd->run(line, show);
}

int32_t CmdPostcolor::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(dialog, 281, *this);
  }
  runmode = commandrunmode(line, show);
  setdefaults();
  if (line == nullptr) return 0;
  beginreplay("FarbDefinition: Farbwerte zuordnen", "ColorDefinition: Assign color values", show,
              dialog.get());
  journalvalues(line, 1, choice, reserved);
  indices = journallist(line, 2, 15);
  parameters = journallist(line, 3, 50);
  position = journallist(line, 4, 50);
  if (show) writecontrols();
  apply();
  close();
  runmode = 0;
  return 1;
}

void CmdPostcolor::setdefaults() {
  if (indices.empty()) indices = "2 20";
  if (position.empty()) position = "2 10 50";
  parameters.clear();
  choice = 1;
  writecontrols();
}

void CmdPostcolor::readcontrols() {
  if (runmode == 0) {
    indices = controltext(indicesedit, 15);
    parameters = controltext(parameteredit, 50);
    position = controltext(positionedit, 50);
    choice = getradioindex(radios, 5) + 1;
  }
  int32_t v[3] = {};
  parseints(position.c_str(), v, 3);
  legendposition[0] = std::clamp(v[0], 2, 90);
  legendposition[1] = std::clamp(v[1], 2, 80);
  legendposition[2] = std::max(v[2], 10);
}

void CmdPostcolor::writecontrols() {
  setctltext(indicesedit, indices.c_str());
  setctltext(parameteredit, parameters.c_str());
  setctltext(positionedit, position.c_str());
  const int32_t c = choice >= 1 && choice <= 5 ? choice : 1;
  for (int k = 0; k < 5; ++k) setctlcheck(radios[k], k == c - 1 ? 1 : 0);
}

void CmdPostcolor::apply() {
  readcontrols();
  int32_t v[8] = {};
  const int32_t n = parseints(parameters.c_str(), v, 8);
  static constexpr int32_t needed[6] = {0, 4, 2, 6, 2, 2};
  if (choice < 1 || choice > 5 || n < needed[choice]) return;
  switch (choice) {
    case 1: paletteentry(v); break;
    case 2: palettegrey(v); break;
    case 3: palettehue(v); break;
    case 4: palettespectrum(v[0], v[1]); break;
    default: paletteramp(v); break;
  }
  if (choice >= 2) {
    char text[40];
    std::snprintf(text, sizeof text, "%d %d", v[0], v[1]);
    indices = text;
    if (indices.size() > 15) indices.resize(15);
    setctltext(indicesedit, indices.c_str());
  }
  if (journalstate == JournalState::recording) {
    JournalFields fields("_1 ");
    fields << choice << reserved << "_2 ";
    fields.list(indices) << "_3 ";
    fields.list(parameters) << "_4 ";
    writejournalline(kPostcolorCode, fields.list(position));
  }
}

void CmdPostcolor::plotpalette() {
  if (runmode != 0) return;
  readcontrols();
  int32_t v[2] = {};
  if (parseints(indices.c_str(), v, 2) != 2) return;
  // The colour bar is drawn by the result plots (installed at start-up).
  graphicshooks.showpaletterange(v[0], v[1]);
}

void CmdPostcolor::help() { showhelp(217); }

void CmdPostcolor::close() {
  if (runmode != 0) return;
  endnestedcommand(caller);
  if (dialog) dialog->hide();
  deletelists("m_palette", 1, 1);
  dialogrunning = 0;
  rememberwindow(dialog.get(), 1);
}

void postcolornested(platform::Window* calling) {
  if (calling != nullptr) calling->hide();
  ensurecommand(postcolorcmd)->caller = calling;
  postcolor(nullptr, 0);
  waitsubcommand(languageflag ? "Colour definition" : "FarbDefinition");
}
