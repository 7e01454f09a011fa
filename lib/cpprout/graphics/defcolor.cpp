/*
 * Serves the dialog buttons and the replay of journal lines with the same methods. runmode
 * separates the two: at 0 the button methods first copy the controls into the fields, otherwise
 * they use the fields as run() filled them from the line. applybackground and showcolors write
 * journal records under the actions h and s, and run() leads these letters back to the same two
 * methods.
 */
#include "cpprout/graphics/defcolor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/postcolor.h"
#include "cpprout/graphics/state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/glfont.h"

namespace {
constexpr int32_t kDefcolorCode = 38;
}  // namespace

CmdDefcolor::CmdDefcolor() : newbackground(backgroundcolour) {}
CmdDefcolor::~CmdDefcolor() = default;

int32_t defcolor(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(defcolorcmd);
  return defcolorcmd->run(line, show);
}

int32_t CmdDefcolor::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(dialog, 181, *this);
  }
  runmode = commandrunmode(line, show);
  setdefaults();
  // Without a line the work is left to the button methods of the dialog.
  if (line == nullptr) return 0;
  beginreplay("FarbDefinition: Farbwerte zuordnen", "ColorDefinition: Assign color values", show,
              dialog.get());
  // The whole line is read before anything is done: a refused one changes nothing.
  JournalRecord r(line);
  // The order must match the one in which applybackground and showcolors write their fields.
  r.group(1).values(change, newbackground, first, shown).required();
  const char action = r.action();
  if (!r.read()) {
    close();
    runmode = 0;
    return 1;
  }
  if (action == 'h') applybackground();
  if (action == 's') showcolors();
  if (show) writecontrols();
  // close() hands runmode on, so it has to come before the reset to 0.
  close();
  runmode = 0;
  return 1;
}

void CmdDefcolor::setdefaults() {
  if (runmode != 0) return;
  first = 2;
  newbackground = backgroundcolour;
  shown = 2;
  change = 0;
  writecontrols();
}

void CmdDefcolor::readcontrols() {
  first = getctlint(firstedit);
  newbackground = getctlint(newindexedit);
  change = getctlcheck(changebox);
  shown = getctlint(shownedit);
}

void CmdDefcolor::writecontrols() {
  setctlint(firstedit, first);
  setctlint(newindexedit, newbackground);
  setctlcheck(changebox, change);
  setctlint(shownedit, shown);
}

void CmdDefcolor::applybackground() {
  if (runmode == 0) readcontrols();
  if (change == 1) {
    // The palette has entries 0..255 only: other indices are taken as the nearest one.
    const int32_t index = std::clamp(newbackground, 0, 255);
    // The record holds the clamped index, not the typed one: 300 is journalled and set as 255. An
    // index equal to the current background is neither journalled nor set again.
    if (index != backgroundcolour) {
      if (journalstate == JournalState::recording)
        writejournalline(kDefcolorCode, JournalFields("$h _1 ") << change << index << first << shown);
      setbackgroundcolour(index);
    }
    msgidf(63385, colourtable[index][0], colourtable[index][1], colourtable[index][2]);
  }
  close();
}

void CmdDefcolor::showcolors() {
  if (runmode == 0) readcontrols();
  // A start index outside 0..250 falls back to 0 instead of the nearest limit, so 251 shows the
  // palette from its beginning.
  if (shown < 0 || shown > 250) shown = 0;
  if (colourfield != nullptr) {
    platform::FontSpec spec;
    spec.facename = "Liberation Sans";
    spec.pixelheight = 13;
    const int32_t w = platform::textextent(spec, "999");
    const int32_t h = std::max(platform::fontmetrics(spec).height, 1);
    int32_t cw = 0, ch = 0;
    colourfield->canvassize(cw, ch);
    colourfield->fillrect(2, 2, cw - 4, ch - 4, palettergb(backgroundcolour));
    int32_t index = shown;
    // Rows are drawn while a whole one fits: with h = 15 and ch = 50 they start at y = 3, 18 and
    // 33, since 33 + 15 just reaches 48. Index 255 ends the list earlier.
    for (int32_t y = 3; y + h <= ch - 2 && index <= 255; y += h, ++index) {
      colourfield->drawtext(2, y, std::to_string(index), 0x00FFFFFF);
      colourfield->fillrect(w + 4, y, cw - 6 - (w + 4), h, palettergb(index));
    }
  }
  if (journalstate == JournalState::recording) {
    writejournalline(kDefcolorCode, JournalFields("$s _1 ") << change << backgroundcolour << first << shown);
  }
}

void CmdDefcolor::definecolors() {
  if (runmode != 0) return;
  readcontrols();
  uint32_t* custom = platform::customcolours();
  for (int32_t k = 0; k < 16; ++k) {
    const int32_t i = first + k;
    // With first = 250, slots 0 to 5 hold entries 250 to 255 and the other ten are blanked; the
    // loop after the dialog skips those ten.
    custom[k] = i >= 0 && i <= 255 ? palettergb(i) : 0;
  }
  msgidf(63386, first, first + 15);
  // rgb is only the dialog's starting colour. What is picked into it is not used; the edited
  // values come back through the sixteen custom slots.
  uint32_t rgb = custom[0];
  platform::choosecolour(rgb);
  for (int32_t k = 0; k < 16; ++k) {
    const int32_t i = first + k;
    if (i < 0 || i > 255) continue;
    // The channels are unpacked from the lowest byte up: 0x00FF8040 becomes {i, 64, 128, 255}.
    const int32_t v[4] = {i, static_cast<int32_t>(custom[k] & 0xFF),
                          static_cast<int32_t>((custom[k] >> 8) & 0xFF),
                          static_cast<int32_t>((custom[k] >> 16) & 0xFF)};
    paletteentry(v);
  }
  writecontrols();
  showcolors();
}

void CmdDefcolor::postcolors() {
  if (runmode != 0) return;
  postcolornested(dialog.get());
}

void CmdDefcolor::help() { showhelp(181); }

void CmdDefcolor::close() { closecommanddialog(dialog.get(), runmode, 1); }
