#include "cpprout/graphics/font.h"

#include <algorithm>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"

CmdFont::CmdFont() = default;
CmdFont::~CmdFont() = default;

int32_t font(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(fontcmd);
  return fontcmd->run(line, show);
}

int32_t CmdFont::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    const bool created = !dialog;
    showcommanddialog(dialog, 214, *this);
    // A new dialog offers the first slot.
    if (created) setctlcheck(radios[0], 1);
  }
  return 0;
}

void CmdFont::readcontrols() { chosen = std::clamp(getradioindex(radios, 3), 0, 2); }

void CmdFont::define() {
  readcontrols();
  choosefont(chosen);
  rememberwindow(dialog.get(), 1);
}

void CmdFont::help() { showhelp(214); }

void CmdFont::close() {
  if (dialog) dialog->hide();
  dialogrunning = 0;
  endnestedcommand(caller);
}

void fontnested(platform::Window* calling) {
  if (calling != nullptr) calling->hide();
  ensurecommand(fontcmd)->caller = calling;
  font(nullptr, 0);
  waitsubcommand("Font");
}

int32_t choosefont(int32_t slot) {
  if (screenresolution == 0) screenresolution = 96;
  if (postscriptmode) slot = 3;
  slot = std::clamp(slot, 0, kFontSlots - 1);
  createfonts(slot, 0);
  const FontDescription current = fontdescription(slot);
  platform::FontChoice choice;
  choice.face = current.face;
  choice.pixelheight = current.pixelheight;
  choice.pointsize = std::max(1, choice.pixelheight * 72 / screenresolution);
  choice.colour = static_cast<uint32_t>(fontcolours[slot]);
  if (!platform::choosefont(choice) || choice.face.empty()) {
    keepfont(slot);
    return 0;
  }
  takefont(slot, choice.face, choice.pointsize * screenresolution / 72,
           static_cast<int32_t>(choice.colour & 0x00FFFFFF));
  return 1;
}
