#include "cpprout/graphics/graphictexts.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "cpprout/framework/demosession.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/displaytext.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/framework/blockio.h"

namespace {

std::string listnameof(int32_t groupid) {
  char name[kListNameSize];
  std::snprintf(name, sizeof name, "textgr_%d", groupid);
  return name;
}

void putword(std::vector<unsigned char>& out, uint32_t w) {
  out.insert(out.end(), {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                         static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 24)});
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

// Positions far beyond any window or model are no place to draw (and no value to convert).
float boundedposition(float v) {
  if (!std::isfinite(v)) return 0.0f;
  return std::clamp(v, -1.0e9f, 1.0e9f);
}

// A record as every later use may trust it: font slot 1..3 and a finite position.
// An embedded zero ends the text as it always did.
void settext(GraphicText& t, int32_t groupid, int32_t coordmode, const float* pos,
             int32_t fontslot, const char* text, int32_t active) {
  t = GraphicText();
  t.groupid = groupid;
  t.coordmode = coordmode;
  if (pos != nullptr)
    for (int k = 0; k < 3; ++k) t.pos[k] = boundedposition(pos[k]);
  t.fontslot = std::clamp(fontslot, 1, 3);
  t.text = text != nullptr ? text : "";
  t.length = static_cast<int32_t>(t.text.size());
  t.active = active;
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
  settext(*t, groupid, coordmode, pos, fontslot, text, active);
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

namespace {

// The drawing primitive: lines drawn from the last up, the last one at the position.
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
    callfixedlist(kViewList);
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
  // An absolute text stands at a model point, which reaches GL through the far-point rule.
  const FarReach far = farreach();
  for (int32_t i = count - 1; i >= 0; --i) {
    if (lines[i].empty()) continue;
    const float at[3] = {x, y, absolute ? z : 0.0f};
    if (absolute)
      modelrasterpos(far, at);
    else
      flat::rasterpos(WindowPoint::pixel(at[0], at[1]));
    callglyphs(lines[i].data(), lines[i].size());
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

}  // namespace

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

FileResult loadtexts(const char* file) {
  if (postscriptmode) return FileResult::refused;
  const FileResult read = texts_read(file);
  deletelistsprefix("textgr_", 1, 0);
  replotalltexts();
  return read;
}

FileResult texts_write(const char* file) {
  if (textlist.empty()) return FileResult::empty;
  if (file == nullptr) return FileResult::cannotopen;
  // Written beside the target and renamed over it only once every byte reached the disk.
  WordFileWriter w;
  if (!w.open(file)) return FileResult::cannotopen;
  std::vector<unsigned char> entry;
  for (const GraphicText& t : textlist) {
    const std::size_t n = t.text.size();
    entry.clear();
    putword(entry, 0);
    putword(entry, static_cast<uint32_t>(t.groupid));
    putword(entry, static_cast<uint32_t>(t.active));
    putword(entry, static_cast<uint32_t>(t.coordmode));
    for (float p : t.pos) putword(entry, floatword(p));
    putword(entry, static_cast<uint32_t>(t.fontslot));
    putword(entry, static_cast<uint32_t>(n));
    putword(entry, 0);
    entry.insert(entry.end(), t.text.begin(), t.text.end());
    w.bytes(entry.data(), entry.size());
  }
  return w.commit() ? FileResult::ok : FileResult::cannotwrite;
}

FileResult texts_read(const char* file) {
  if (file == nullptr) return FileResult::cannotopen;
  // Only a regular file is read (a pipe or device would never end).
  InputFile input;
  if (const FileResult opened = input.open(file); opened != FileResult::ok) return opened;
  std::FILE* f = input.stream();
  // Group ID -> text, so that each entry finds the text it replaces at once (a file of
  // many texts loads in linear time).
  std::unordered_map<int32_t, GraphicText*> byid;
  for (GraphicText& t : textlist) byid.emplace(t.groupid, &t);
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
    const int32_t groupid = static_cast<int32_t>(getword(h + 4));
    GraphicText*& slot = byid[groupid];
    if (slot == nullptr) {
      textlist.emplace_back();
      slot = &textlist.back();
    }
    settext(*slot, groupid, static_cast<int32_t>(getword(h + 12)), pos,
            static_cast<int32_t>(getword(h + 28)), text, 0);
  }
  return FileResult::ok;
}

void showdialogtext(const char* text) {
  std::string line = text != nullptr ? text : "";
  drawtextlist("dlgbox_text", 2, 1, static_cast<float>(glwidth) * 0.05f,
               static_cast<float>(glheight) * 0.9f, 0.0f, &line, 0, 1);
}

void showcaption(const char* german, const char* english) {
  if (const char* text = playbackcaption(german, english)) showdialogtext(text);
}

void beginreplay(const char* german, const char* english, int32_t show, platform::Window* dialog) {
  showcaption(german, english);
  if (show && demosession) demosession->playbackdialog = dialog;
}

void resetgraphictexts() { graphicsstate.graphictexts = GraphicTexts{}; }
