#include "cpprout/graphics/graphictexts.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/textwindow.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/colorcommands.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/numlist.h"
#include "platform/dialogs.h"

std::list<GraphicText> textlist;
CmdDisplaytext* displaytextcmd = nullptr;

namespace {

constexpr int32_t kDisplaytextCode = 39;

std::string listnameof(int32_t groupid) {
  char name[kListNameSize];
  std::snprintf(name, sizeof name, "textgr_%d", groupid);
  return name;
}

void putword(std::FILE* f, uint32_t w) {
  const unsigned char b[4] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                              static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 24)};
  std::fwrite(b, 1, 4, f);
}
uint32_t getword(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}
uint32_t floatword(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}
float wordfloat(uint32_t w) {
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}

// The word after a "$" action tag of the line (tags count as whole words only).
const char* findtag(const char* line, const char* tag) {
  const std::size_t n = std::strlen(tag);
  for (const char* p = std::strstr(line, tag); p != nullptr; p = std::strstr(p + 1, tag)) {
    const bool starts = p == line || p[-1] == ' ' || p[-1] == '\t';
    const char e = p[n];
    if (starts && (e == '\0' || e == ' ' || e == '\t' || e == '\r' || e == '\n')) return p + n;
  }
  return nullptr;
}

// ".btx" replaces an extension of at most four characters counting its point.
std::string btxname(std::string name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t sep = name.find_last_of("/\\");
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep) && name.size() - dot <= 4)
    name.resize(dot);
  return name + ".btx";
}

}  // namespace

// --- The text list ---------------------------------------------------------------------------

GraphicText* findtext(int32_t groupid) {
  for (GraphicText& t : textlist)
    if (t.groupid == groupid) return &t;
  return nullptr;
}

GraphicText* addtext(int32_t groupid, int32_t coordmode, const float* pos, int32_t fontslot,
                     const char* text, int32_t active) {
  GraphicText* t = findtext(groupid);
  if (t == nullptr) {
    textlist.emplace_back();
    t = &textlist.back();
  }
  *t = GraphicText();
  t->groupid = groupid;
  t->coordmode = coordmode;
  if (pos != nullptr) std::copy(pos, pos + 3, t->pos);
  t->fontslot = fontslot;
  t->text = text != nullptr ? text : "";
  t->length = static_cast<int32_t>(t->text.size());
  t->active = active;
  return t;
}

void deletetext(int32_t groupid, int32_t redraw) {
  if (groupid == 0) {
    textlist.clear();
  } else {
    for (auto it = textlist.begin(); it != textlist.end(); ++it)
      if (it->groupid == groupid) {
        textlist.erase(it);
        return;
      }
  }
  deletelists(listnameof(groupid).c_str(), 1, redraw);
}

int32_t counttexts() { return static_cast<int32_t>(textlist.size()); }

int32_t maxtextid() {
  int32_t m = 0;
  bool first = true;
  for (const GraphicText& t : textlist) {
    if (first || t.groupid > m) m = t.groupid;
    first = false;
  }
  return textlist.empty() ? 0 : m;
}

int32_t splittextlines(const std::string& text, std::string* lines, int32_t maxlines) {
  int32_t n = 0;
  std::string current;
  for (std::size_t i = 0; i <= text.size() && n < maxlines; ++i) {
    const char c = i < text.size() ? text[i] : '\0';
    if (c == '\0' || c == '\r' || c == '\n') {
      // The last line counts only when it has text: a break at the end adds no line.
      if (c != '\0' || !current.empty() || n == 0) lines[n++] = current;
      current.clear();
      if (c == '\0') break;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  return n;
}

void drawtextlist(const char* name, int32_t font, int32_t count, float x, float y, float z,
                  const std::string* lines, int32_t absolute, int32_t redraw) {
  font = std::clamp(font, 0, 2);
  if (postscriptmode) {
    pstextlines(font, count, x, y, z, lines, absolute);
    msgid(63652);
    return;
  }
  char buf[kListNameSize] = {};
  std::snprintf(buf, sizeof buf, "%s", name);
  const int32_t id = registerlist(buf, 1);
  beginlist(static_cast<uint32_t>(id));
  if (absolute) {
    glCallList(kViewList);
  } else {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, std::max(glwidth, 1), 0.0, std::max(glheight, 1), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
  }
  currentfont = font;
  if (fontlists[font] == 0) createfonts(font, 1);
  glListBase(static_cast<GLuint>(fontlists[font]));
  setfontcolor(font);
  // A relative text stands in the window plane; its z would leave the unit depth range.
  const float zz = absolute ? z : 0.0f;
  for (int32_t i = count - 1; i >= 0; --i) {
    if (lines[i].empty()) continue;
    glRasterPos3f(x, y, zz);
    glCallLists(static_cast<GLsizei>(lines[i].size()), GL_UNSIGNED_BYTE, lines[i].data());
    y += static_cast<float>(fontheights[font]);
  }
  glListBase(0);
  if (!absolute) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  endlist();
  if (redraw) ::redraw();
}

void plottext(int32_t groupid, int32_t redraw) {
  const GraphicText* t = findtext(groupid);
  if (t == nullptr || t->text.empty()) return;
  float x = t->pos[0];
  float y = t->pos[1];
  if (t->coordmode == 0) {
    x = static_cast<float>(glwidth) * x / 100.0f;
    y = static_cast<float>(glheight) * y / 100.0f;
  }
  std::string lines[kTextLines];
  const int32_t n = splittextlines(t->text, lines, kTextLines);
  const int32_t font = std::clamp(t->fontslot - 1, 0, 2);
  if (fontlists[font] == 0) createfonts(font, 1);
  drawtextlist(listnameof(groupid).c_str(), font, n, x, y, t->pos[2], lines, t->coordmode,
               redraw);
}

void replotalltexts() {
  if (textlist.empty()) return;
  for (const GraphicText& t : textlist)
    if (t.active) plottext(t.groupid, 0);
  redraw();
}

void setalltextsactive() {
  if (postscriptmode) return;
  for (GraphicText& t : textlist) t.active = 1;
  deletelistsprefix("textgr_", 1, 0);
  replotalltexts();
}

void setalltextsinactive() {
  for (GraphicText& t : textlist) t.active = 0;
  deletelistsprefix("textgr_", 1, 1);
}

void erasealltexts() {
  deletetext(0, 0);
  deletelistsprefix("textgr_", 1, 1);
}

void loadtexts(const char* file) {
  if (postscriptmode) return;
  texts_read(file);
  deletelistsprefix("textgr_", 1, 0);
  replotalltexts();
}

int32_t texts_write(const char* file) {
  if (textlist.empty() || file == nullptr) return 0;
  std::FILE* f = std::fopen(file, "wb");
  if (f == nullptr) return 0;
  for (const GraphicText& t : textlist) {
    const std::size_t n = t.text.size();
    putword(f, 0);
    putword(f, static_cast<uint32_t>(t.groupid));
    putword(f, static_cast<uint32_t>(t.active));
    putword(f, static_cast<uint32_t>(t.coordmode));
    for (float p : t.pos) putword(f, floatword(p));
    putword(f, static_cast<uint32_t>(t.fontslot));
    putword(f, static_cast<uint32_t>(n));
    putword(f, 0);
    std::fwrite(t.text.data(), 1, n, f);
  }
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok ? 1 : 0;
}

void texts_read(const char* file) {
  if (file == nullptr) return;
  std::FILE* f = std::fopen(file, "rb");
  if (f == nullptr) return;
  unsigned char h[40];
  char text[kBtxTextSize + 1];
  while (std::fread(h, 1, sizeof h, f) == sizeof h) {
    const int32_t n = static_cast<int32_t>(getword(h + 32));
    // A length outside 0..490 is a damaged entry: it and everything after it is ignored.
    if (n < 0 || n > kBtxTextSize) break;
    if (std::fread(text, 1, static_cast<std::size_t>(n), f) != static_cast<std::size_t>(n)) break;
    text[n] = '\0';
    const float pos[3] = {wordfloat(getword(h + 16)), wordfloat(getword(h + 20)),
                          wordfloat(getword(h + 24))};
    GraphicText* t = addtext(static_cast<int32_t>(getword(h + 4)),
                             static_cast<int32_t>(getword(h + 12)), pos,
                             static_cast<int32_t>(getword(h + 28)), text, 0);
    // An embedded zero ends the text as it always did.
    t->length = static_cast<int32_t>(t->text.size());
  }
  std::fclose(f);
}

void showdialogtext(const char* text) {
  std::string line = text != nullptr ? text : "";
  drawtextlist("dlgbox_text", 2, 1, static_cast<float>(glwidth) * 0.05f,
               static_cast<float>(glheight) * 0.9f, 0.0f, &line, 0, 1);
}

// --- The command ---------------------------------------------------------------------------

CmdDisplaytext::CmdDisplaytext() = default;
CmdDisplaytext::~CmdDisplaytext() = default;

int32_t displaytext(const char* line, int32_t show) {
  if (displaytextcmd == nullptr) displaytextcmd = new CmdDisplaytext;
  currentdialogcommand = displaytextcmd;
  return displaytextcmd->run(line, show);
}

int32_t CmdDisplaytext::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(
        dialog, 222,
        [this](int32_t id) {
          switch (id) {
            case 1537: load(); break;
            case 1536: save(); break;
            case 1518: this->show(); break;
            case 1017: apply(); break;
            case 1153: erase(); break;
            case 1507: activate(); break;
            case 1614: setallactive(); break;
            case 1615: setallinactive(); break;
            case 1613: eraseall(); break;
            case 1140: replot(); break;
            case 1616: definefont(); break;
            case 2066: list(); break;
            case 1797: help(); break;
            case 2: close(); break;
            default: break;
          }
        },
        [this] { close(); },
        [this](platform::Dialog& d) {
          relativeradio = d.control(1287);
          absoluteradio = d.control(1002);
          groupcombo = d.control(1533);
          activebox = d.control(1507);
          fontedit = d.control(1443);
          textedit = d.control(1527);
          positionedit = d.control(1528);
          countstatic = d.control(1534);
        });
    if (line == nullptr && dialog) dialogrunning = 1;
  }
  runmode = commandrunmode(line, show);
  setdefaults();
  refreshlist();
  if (line == nullptr) return 0;
  beginreplay("GrafikText: Grafiktext festlegen", "GraficText: Define grafical text", show, dialog.get());
  if (const char* p = findtag(line, "$l")) {
    filename = readjournalname(p);
    load();
  }
  if (const char* p = findtag(line, "$s")) {
    filename = readjournalname(p);
    save();
  }
  if (const char* p = findtag(line, "$a")) {
    int32_t id = 0;
    if (std::sscanf(p, "%d", &id) == 1) groupid = id;
    this->show();
  }
  if (findtag(line, "$e") != nullptr) setallactive();
  if (findtag(line, "$u") != nullptr) setallinactive();
  if (findtag(line, "$o") != nullptr) eraseall();
  runmode = 0;
  return 1;
}

void CmdDisplaytext::setdefaults() {
  text.clear();
  active = 1;
  positiontext.clear();
  fontslot = 2;
  groupid = 0;
  coordmode = 0;
  shown = nullptr;
  writecontrols();
}

void CmdDisplaytext::readcontrols() {
  if (runmode != 0) return;
  platform::Control* const radios[2] = {relativeradio, absoluteradio};
  coordmode = std::max(getradioindex(radios, 2), 0);
  active = getctlcheck(activebox);
  fontslot = getctlint(fontedit);
  groupid = getctlint(groupcombo);
  char buf[240] = {};
  getctltext(textedit, buf, sizeof buf);
  text = buf;
  char pos[40] = {};
  getctltext(positionedit, pos, sizeof pos);
  positiontext = pos;
}

void CmdDisplaytext::writecontrols() {
  setctlcheck(relativeradio, coordmode == 0 ? 1 : 0);
  setctlcheck(absoluteradio, coordmode == 1 ? 1 : 0);
  setctlcheck(activebox, active);
  setctlint(fontedit, fontslot);
  if (groupcombo != nullptr) groupcombo->settext(std::to_string(groupid));
  // The edit shows its lines with CR LF, whatever breaks the text holds.
  std::string shownText;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      shownText += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      shownText += c;
    }
  }
  if (textedit != nullptr) textedit->settext(shownText);
  if (positionedit != nullptr) positionedit->settext(positiontext);
}

void CmdDisplaytext::refreshlist() {
  writectlint(countstatic, counttexts());
  std::vector<int32_t> ids;
  for (const GraphicText& t : textlist) ids.push_back(t.groupid);
  fillcombonumbers(groupcombo, ids.data(), static_cast<int32_t>(ids.size()));
  if (groupcombo != nullptr) groupcombo->settext(std::to_string(groupid));
}

void CmdDisplaytext::load() {
  refreshlist();
  if (runmode == 0) {
    char path[256] = {};
    if (filedialog(path, 0, 6, sizeof path) <= 0) return;
    filename = btxname(path);
  }
  if (filename.empty()) return;
  loadtexts(filename.c_str());
  refreshlist();
  if (journalstate == 1) writejournalline(kDisplaytextCode, "$l " + journalname(filename) + " ");
}

void CmdDisplaytext::save() {
  if (runmode == 0) {
    char path[256] = {};
    if (filedialog(path, 1, 6, sizeof path) <= 0) return;
    filename = btxname(path);
  }
  if (filename.empty()) return;
  texts_write(filename.c_str());
  if (journalstate == 1) writejournalline(kDisplaytextCode, "$s " + journalname(filename) + " ");
}

void CmdDisplaytext::show() {
  readcontrols();
  if (journalstate == 1) writejournalline(kDisplaytextCode, "$a " + std::to_string(groupid) + " ");
  const GraphicText* t = findtext(groupid);
  shown = t;
  char pos[80];
  if (t != nullptr) {
    text = t->text.substr(0, 239);
    active = t->active;
    coordmode = t->coordmode;
    fontslot = t->fontslot;
    if (coordmode == 1)
      std::snprintf(pos, sizeof pos, "%.2f %.2f %.2f", static_cast<double>(t->pos[0]),
                    static_cast<double>(t->pos[1]), static_cast<double>(t->pos[2]));
    else
      std::snprintf(pos, sizeof pos, "%d %d", static_cast<int32_t>(t->pos[0]),
                    static_cast<int32_t>(t->pos[1]));
    positiontext = std::string(pos).substr(0, 39);
  } else {
    text.clear();
    active = 0;
    positiontext.clear();
    fontslot = 2;
    coordmode = 0;
  }
  writecontrols();
}

void CmdDisplaytext::apply() {
  if (runmode != 0) return;
  readcontrols();
  if (text.empty()) return;
  float pos[3] = {};
  parsefloats(positiontext.c_str(), pos, 3);
  if (GraphicText* t = findtext(groupid)) {
    t->active = active;
    t->coordmode = coordmode;
    std::copy(pos, pos + 3, t->pos);
    t->fontslot = fontslot;
    t->text = text;
    t->length = static_cast<int32_t>(text.size());
  } else {
    addtext(groupid, coordmode, pos, fontslot, text.c_str(), active);
    refreshlist();
  }
  text.clear();
  positiontext.clear();
  groupid = maxtextid() + 1;
  writecontrols();
  refreshlist();
  replot();
}

void CmdDisplaytext::erase() {
  if (runmode != 0) return;
  readcontrols();
  if (groupid == 0) return;
  deletetext(groupid, 0);
  refreshlist();
  show();
  replot();
}

void CmdDisplaytext::activate() {
  readcontrols();
  if (GraphicText* t = findtext(groupid)) {
    t->active = active;
    replot();
  }
}

void CmdDisplaytext::setallactive() {
  setalltextsactive();
  if (journalstate == 1) writejournalline(kDisplaytextCode, "$e ");
}

void CmdDisplaytext::setallinactive() {
  setalltextsinactive();
  if (journalstate == 1) writejournalline(kDisplaytextCode, "$u ");
}

void CmdDisplaytext::eraseall() {
  refreshlist();
  text.clear();
  positiontext.clear();
  groupid = 0;
  writecontrols();
  erasealltexts();
  refreshlist();
  if (journalstate == 1) writejournalline(kDisplaytextCode, "$o ");
}

void CmdDisplaytext::replot() {
  if (!postscriptmode) deletelistsprefix("textgr_", 1, 0);
  replotalltexts();
}

void CmdDisplaytext::definefont() {
  if (runmode != 0) return;
  fontnested(dialog.get());
  replot();
}

void CmdDisplaytext::list() {
  std::string body;
  for (const GraphicText& t : textlist) {
    body += "Group ID: " + std::to_string(t.groupid) + "\r\n";
    body += t.text;
    body += "\r\n\r\n";
  }
  if (body.empty()) body = " ";
  char header[120];
  std::snprintf(header, sizeof header, loadtext(63748).c_str(), counttexts());
  showtextwindow(loadtext(63747).c_str(), header, body.c_str());
}

void CmdDisplaytext::help() { showhelp(222); }

void CmdDisplaytext::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), runmode, 1);
}

void resetgraphictexts() {
  delete displaytextcmd;
  displaytextcmd = nullptr;
  textlist.clear();
}
