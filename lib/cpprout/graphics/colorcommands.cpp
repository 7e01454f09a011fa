/*
 * Runs three dialog commands: background colour and palette display, palette entries and ranges,
 * and font choice. Each entry function creates its command object on first use, makes it the
 * current dialog command and calls run. A null line opens the dialog and returns 0, and the
 * buttons then call the methods; the two colour commands also take a journal line, apply its
 * fields at once and return 1. Their runmode separates the cases: at 0 the methods read the
 * controls first, otherwise they work on the fields taken from the line.
 */
#include "cpprout/graphics/colorcommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/model/numlist.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/glfont.h"

CmdDefcolor* defcolorcmd = nullptr;
CmdPostcolor* postcolorcmd = nullptr;
CmdFont* fontcmd = nullptr;

namespace {

constexpr int32_t kDefcolorCode = 38;
constexpr int32_t kPostcolorCode = 59;
constexpr int32_t kFontCode = 2;

// The first word after a journal tag; a word that begins with "_" (the next tag) is empty.
std::string journalword(const char* line, int32_t group, std::size_t maxlength) {
  const char* p = journalgroup(line, group);
  if (p == nullptr) return "";
  while (*p == ' ' || *p == '\t') ++p;
  std::string word;
  while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') word += *p++;
  // An empty field is written as "_3  _4 ...", so skipping the blanks lands on the following tag,
  // which would otherwise be taken for the value.
  if (!word.empty() && word[0] == '_') word.clear();
  if (word.size() > maxlength) word.resize(maxlength);
  return word;
}

// A text as one journal word: blanks between the values become commas.
std::string journaltext(const std::string& text) {
  // journalword stops at the first blank, so "2 10 50" has to be written as "2,10,50" to be read
  // back whole. Text beyond 63 characters is cut.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s", text.c_str());
  normalizelist(buf);
  const char* p = buf;
  while (*p == ' ') ++p;
  return p;
}

std::string controltext(platform::Control* c, std::size_t maxlength) {
  char buf[64] = {};
  // One more than maxlength leaves room for the terminating null, and the size of buf is the upper
  // limit.
  getctltext(c, buf, static_cast<int32_t>(std::min<std::size_t>(maxlength + 1, sizeof buf)));
  return buf;
}

}  // namespace

// --- defcolor -----------------------------------------------------------------------------

CmdDefcolor::CmdDefcolor() : newbackground(backgroundcolour) {}
CmdDefcolor::~CmdDefcolor() = default;

int32_t defcolor(const char* line, int32_t show) {
  if (defcolorcmd == nullptr) defcolorcmd = new CmdDefcolor;
  currentdialogcommand = defcolorcmd;
  return defcolorcmd->run(line, show);
}

int32_t CmdDefcolor::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(
        dialog, 181,
        [this](int32_t id) {
          switch (id) {
            case 1407: definecolors(); break;
            case 1262: applybackground(); break;
            case 1017: showcolors(); break;
            case 1617: postcolors(); break;
            case 1274: showhelp(181); break;
            case 2: close(); break;
            default: break;
          }
        },
        [this] { close(); },
        [this](platform::Dialog& d) {
          firstedit = d.control(1408);
          newindexedit = d.control(1441);
          changebox = d.control(1440);
          shownedit = d.control(1463);
          colourfield = d.control(1462);
        });
  }
  // runmode has to be set before setdefaults, which leaves the fields alone unless it is 0.
  runmode = commandrunmode(line, show);
  setdefaults();
  if (line == nullptr) return 0;
  beginreplay("FarbDefinition: Farbwerte zuordnen", "ColorDefinition: Assign color values", show,
              dialog.get());
  if (const char* g = journalgroup(line, 1)) {
    // The current values go in first, so that a short line changes only what it names: "$h _1 1 7"
    // sets change to 1 and newbackground to 7 and keeps first and shown.
    int32_t v[4] = {change, newbackground, first, shown};
    std::sscanf(g, "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]);
    change = v[0];
    newbackground = v[1];
    first = v[2];
    shown = v[3];
  }
  const char action = journalaction(line);
  if (action == 'h') applybackground();
  if (action == 's') showcolors();
  if (show) writecontrols();
  // close passes runmode on, so it is called before runmode returns to 0 for interactive use.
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

// Takes effect only when the change box is ticked, but closes the dialog in either case. The
// journal line is written only if the clamped index differs from the present background, and it
// carries that index: an entry of 300 is recorded as 255. The message with the colour's three
// components appears even when the index stays the same.
void CmdDefcolor::applybackground() {
  if (runmode == 0) readcontrols();
  if (change == 1) {
    // The palette has entries 0..255 only: other indices are taken as the nearest one.
    const int32_t index = std::clamp(newbackground, 0, 255);
    if (index != backgroundcolour) {
      char fields[80];
      std::snprintf(fields, sizeof fields, "$h _1 %d %d %d %d ", change, index, first, shown);
      if (journalstate == 1) writejournalline(kDefcolorCode, fields);
      setbackgroundcolour(index);
    }
    msgidf(63385, colourtable[index][0], colourtable[index][1], colourtable[index][2]);
  }
  close();
}

void CmdDefcolor::showcolors() {
  if (runmode == 0) readcontrols();
  // A start outside 0..250 falls back to 0, so at least the six entries 250..255 remain to be
  // listed.
  if (shown < 0 || shown > 250) shown = 0;
  if (colourfield != nullptr) {
    platform::FontSpec spec;
    spec.facename = "Liberation Sans";
    spec.pixelheight = 13;
    const int32_t w = platform::textextent(spec, "999");
    // A row height of 0 would put all rows on the same y.
    const int32_t h = std::max(platform::fontmetrics(spec).height, 1);
    int32_t cw = 0, ch = 0;
    colourfield->canvassize(cw, ch);
    colourfield->fillrect(2, 2, cw - 4, ch - 4, palettergb(backgroundcolour));
    int32_t index = shown;
    // Rows run until the field or the palette ends. In a field 200 high with rows of 15, y goes
    // from 3 to 183, which makes 13 rows: entries 2 to 14 when shown is 2.
    for (int32_t y = 3; y + h <= ch - 2 && index <= 255; y += h, ++index) {
      colourfield->drawtext(2, y, std::to_string(index), 0x00FFFFFF);
      colourfield->fillrect(w + 4, y, cw - 6 - (w + 4), h, palettergb(index));
    }
  }
  if (journalstate == 1) {
    char fields[80];
    // The background in force is recorded here, not newbackground, which may hold a typed value
    // that was never applied.
    std::snprintf(fields, sizeof fields, "$s _1 %d %d %d %d ", change, backgroundcolour, first, shown);
    writejournalline(kDefcolorCode, fields);
  }
}

void CmdDefcolor::definecolors() {
  if (runmode != 0) return;
  readcontrols();
  // The chooser's sixteen custom slots serve as an editing window on the entries first to first +
  // 15. With first at 250, slots 0 to 5 hold entries 250 to 255; the other slots are filled with 0
  // and skipped when the slots are read back.
  uint32_t* custom = platform::customcolours();
  for (int32_t k = 0; k < 16; ++k) {
    const int32_t i = first + k;
    custom[k] = i >= 0 && i <= 255 ? palettergb(i) : 0;
  }
  msgidf(63386, first, first + 15);
  uint32_t rgb = custom[0];
  // The single colour returned in rgb is not used; the edited slots are what goes into the
  // palette.
  platform::choosecolour(rgb);
  for (int32_t k = 0; k < 16; ++k) {
    const int32_t i = first + k;
    if (i < 0 || i > 255) continue;
    // The components are unpacked lowest byte first: 0x00FF8000 gives 0, 128, 255 after the index.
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

void CmdDefcolor::close() { closecommanddialog(dialog.get(), runmode, 1); }

// --- postcolor ----------------------------------------------------------------------------

CmdPostcolor::CmdPostcolor() = default;
CmdPostcolor::~CmdPostcolor() = default;

int32_t postcolor(const char* line, int32_t show) {
  if (postcolorcmd == nullptr) postcolorcmd = new CmdPostcolor;
  currentdialogcommand = postcolorcmd;
  return postcolorcmd->run(line, show);
}

int32_t CmdPostcolor::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(
        dialog, 281,
        [this](int32_t id) {
          switch (id) {
            case 1: apply(); break;
            case 1017: plotpalette(); break;
            case 1274: showhelp(217); break;
            case 2: close(); break;
            default: break;
          }
        },
        [this] { close(); },
        [this](platform::Dialog& d) {
          const int32_t ids[5] = {1463, 1464, 1465, 1466, 1290};
          for (int k = 0; k < 5; ++k) radios[k] = d.control(ids[k]);
          parameteredit = d.control(1249);
          positionedit = d.control(1522);
          indicesedit = d.control(1517);
        });
  }
  runmode = commandrunmode(line, show);
  // Unlike defcolor, this also runs for a replay, so a line without its first group uses choice 1.
  // Indices and position survive from the last use, while parameters start empty.
  setdefaults();
  if (line == nullptr) return 0;
  beginreplay("FarbDefinition: Farbwerte zuordnen", "ColorDefinition: Assign color values", show,
              dialog.get());
  if (const char* g = journalgroup(line, 1)) std::sscanf(g, "%d %d", &choice, &reserved);
  indices = journalword(line, 2, 15);
  parameters = journalword(line, 3, 50);
  position = journalword(line, 4, 50);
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
  // This part runs in both modes, since a replayed line also sets the legend's place. Numbers that
  // are not given stay 0 and are raised to the least value: an empty position yields 2, 2, 10, and
  // "95 10 5" yields 90, 10, 10.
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
  // The least number of parameters for each choice; entry 0 is a filler because choices start at
  // 1. Choice 3 with only "20 40" has two of its six numbers, so the palette stays as it is and
  // nothing is journalled.
  static constexpr int32_t needed[6] = {0, 4, 2, 6, 2, 2};
  if (choice < 1 || choice > 5 || n < needed[choice]) return;
  switch (choice) {
    case 1: paletteentry(v); break;
    case 2: palettegrey(v); break;
    case 3: palettehue(v); break;
    case 4: palettespectrum(v[0], v[1]); break;
    default: paletteramp(v); break;
  }
  // Choices 2 to 5 have their first two parameters copied into the indices field, so that a
  // following plot shows that range. This precedes the journal line, which therefore records the
  // new indices.
  if (choice >= 2) {
    char text[40];
    std::snprintf(text, sizeof text, "%d %d", v[0], v[1]);
    indices = text;
    if (indices.size() > 15) indices.resize(15);
    setctltext(indicesedit, indices.c_str());
  }
  if (journalstate == 1) {
    char fields[240];
    std::snprintf(fields, sizeof fields, "_1 %d %d _2 %s _3 %s _4 %s ", choice, reserved,
                  journaltext(indices).c_str(), journaltext(parameters).c_str(),
                  journaltext(position).c_str());
    writejournalline(kPostcolorCode, fields);
  }
}

void CmdPostcolor::plotpalette() {
  if (runmode != 0) return;
  readcontrols();
  int32_t v[2] = {};
  // Nothing is plotted unless two indices can be read and the hook is set. The readcontrols call
  // above has also brought legendposition up to date by then.
  if (parseints(indices.c_str(), v, 2) == 2 && graphicshooks.showpaletterange)
    graphicshooks.showpaletterange(v[0], v[1]);
}

// Does nothing while runmode is nonzero, so the call at the end of a replay returns at once. After
// interactive use it gives control back to the caller and removes the plotted palette together
// with the dialog.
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
  if (postcolorcmd == nullptr) postcolorcmd = new CmdPostcolor;
  // Stored before the dialog opens, because close hands control back to this window. It is null
  // when there is no calling window.
  postcolorcmd->caller = calling;
  postcolor(nullptr, 0);
  waitsubcommand(languageflag ? "Colour definition" : "FarbDefinition");
}

// --- font ----------------------------------------------------------------------------------

CmdFont::CmdFont() = default;
CmdFont::~CmdFont() = default;

int32_t font(const char* line, int32_t show) {
  if (fontcmd == nullptr) fontcmd = new CmdFont;
  currentdialogcommand = fontcmd;
  return fontcmd->run(line, show);
}

// The line is not parsed and the result is 0 in every case; a line without show has no effect
// here.
int32_t CmdFont::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(
        dialog, 214,
        [this](int32_t id) {
          switch (id) {
            case 1: define(); break;
            case 1274: help(); break;
            case 2: close(); break;
            default: break;
          }
        },
        [this] { close(); },
        [this](platform::Dialog& d) {
          radios[0] = d.control(1464);
          radios[1] = d.control(1002);
          radios[2] = d.control(1288);
          setctlcheck(radios[0], 1);
        });
  }
  return 0;
}

// An index outside 0..2 is moved to the nearest end, so choosefont receives 0, 1 or 2.
void CmdFont::readcontrols() { chosen = std::clamp(getradioindex(radios, 3), 0, 2); }

// The dialog stays open afterwards, so several fonts can be set in turn before close.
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
  if (fontcmd == nullptr) fontcmd = new CmdFont;
  fontcmd->caller = calling;
  font(nullptr, 0);
  waitsubcommand("Font");
}

// The pointers are cleared after deletion so that the next call of a command builds a fresh object
// with its initial values.
void resetgraphicscommands() {
  delete defcolorcmd;
  defcolorcmd = nullptr;
  delete postcolorcmd;
  postcolorcmd = nullptr;
  delete fontcmd;
  fontcmd = nullptr;
}
