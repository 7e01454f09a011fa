#include "cpprout/graphics/postcolor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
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
constexpr size_t kIndicesText = 15;
constexpr size_t kParameterText = 50;
constexpr size_t kPositionText = 50;

// The first index and the count of a palette range.
constexpr ListCount kIndicesField{"Indices ixc1, m", 2, 2};
// The legend's x, y and height: missing ones are 0 (and then raised to their least).
constexpr ListCount kPositionField{"Position x,y,h", 0, 3};
// The parameters each formula takes, by choice (1..5): an entry's index and colour; a grey
// ramp's first index and count, and its lightness from and to (missing ones 0); a hue ramp's
// six; a spectrum's first index and count; an RGB ramp's first index, count and two colours
// (missing ones 0). Slot 0 is no choice.
constexpr ListCount kParameterFields[6] = {{"Parameters", 0, 8},
                                           {"Parameters ixf, r, g, b", 4, 4},
                                           {"Parameters ixc1, m, bmin, bmax", 2, 4},
                                           {"Parameters ixc1, m, phi, r, bmin, bmax", 6, 6},
                                           {"Parameters ixc1, m", 2, 2},
                                           {"Parameters ixc1, m, r1, g1, b1, r2, g2, b2", 2, 8}};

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
  // The line is read whole before anything changes; the counts of the texts are checked by
  // apply, typed and replayed alike, as they depend on the choice.
  int32_t c = choice, kept = reserved;
  std::string texts[3] = {indices, parameters, position};
  JournalRecord r(line);
  r.group(1).values(c, kept);
  r.group(2).list(texts[0], kIndicesText, true);
  r.group(3).list(texts[1], kParameterText, true);
  r.group(4).list(texts[2], kPositionText, true);
  if (!r.read() || !journalrange(line, c, 1, 5)) {
    close();
    runmode = 0;
    return 1;
  }
  choice = c;
  reserved = kept;
  indices = texts[0];
  parameters = texts[1];
  position = texts[2];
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
    indices = controltext(indicesedit, kIndicesText);
    parameters = controltext(parameteredit, kParameterText);
    position = controltext(positionedit, kPositionText);
    choice = getradioindex(radios, 5) + 1;
  }
}

void CmdPostcolor::placelegend() {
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
  if (choice < 1 || choice > 5) return;
  // Every text holds what it takes before anything is drawn: the indices stay as typed for
  // an entry (the others replace them by the range they fill).
  if (!listcount(parameters, kParameterFields[choice]) || !listcount(position, kPositionField) ||
      (choice == 1 && !listcount(indices, kIndicesField)))
    return;
  placelegend();
  int32_t v[8] = {};
  parseints(parameters.c_str(), v, 8);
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
    fields.list(intlist(indices)) << "_3 ";
    fields.list(intlist(parameters)) << "_4 ";
    writejournalline(kPostcolorCode, fields.list(intlist(position)));
  }
}

void CmdPostcolor::plotpalette() {
  if (runmode != 0) return;
  readcontrols();
  if (!listcount(position, kPositionField) || !listcount(indices, kIndicesField)) return;
  placelegend();
  int32_t v[2] = {};
  parseints(indices.c_str(), v, 2);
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
