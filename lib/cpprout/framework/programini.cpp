#include "cpprout/framework/programini.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"

namespace {

bool isblank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A free-format integer: blanks skipped, then a word that is one whole integer within
// int32 (numberscan.h); the next read starts after the word. False for anything else (a
// word with text behind its digits too), and pos stays.
bool readint(std::string_view text, size_t& pos, int32_t& value) {
  size_t p = pos;
  while (p < text.size() && isblank(text[p])) ++p;
  size_t end = p;
  while (end < text.size() && !isblank(text[end])) ++end;
  if (end == p || scanint(text.substr(p, end - p), value) != NumberScan::ok) return false;
  pos = end;
  return true;
}

bool slotfits(const WindowSlot& s, int32_t screenw, int32_t screenh) {
  if (s.width < kMinSlotSide || s.height < kMinSlotSide) return false;
  if (screenw <= 0 || screenh <= 0) return true;
  const int64_t m = kSlotScreenMargin;
  const int64_t x = s.x, y = s.y, w = s.width, h = s.height;
  return x >= -m && y >= -m && x + w <= screenw + m && y + h <= screenh + m;
}

// One "#font face height colour" line into the slot; false leaves the slot alone.
bool readfontline(std::string_view line, IniFontSlot& font) {
  if (line.substr(0, 5) != "#font") return false;
  size_t pos = 0;
  auto word = [&line, &pos]() {
    while (pos < line.size() && isblank(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !isblank(line[pos])) ++pos;
    return line.substr(start, pos - start);
  };
  word();  // the keyword
  const std::string_view face = word();
  if (face.empty() || face.size() >= sizeof font.face) return false;
  if (face.find('\0') != std::string_view::npos) return false;
  int32_t height = 0, colour = 0;
  if (!readint(line, pos, height) || !readint(line, pos, colour)) return false;
  if (height < 0 || height > kMaxIniFontHeight || colour < 0 || colour > 0xFFFFFF) return false;
  std::memcpy(font.face, face.data(), face.size());
  font.face[face.size()] = '\0';
  for (char* p = font.face; *p; ++p)
    if (*p == '_') *p = ' ';
  font.height = height;
  font.colour = colour;
  return true;
}

// A "#language word" line: the word (letters only, 1..kMaxIniLanguage of them) into
// language; false for any other line. A line with an unusable word changes nothing.
bool readlanguageline(std::string_view line, std::string& language) {
  constexpr std::string_view key = "#language";
  if (line.substr(0, key.size()) != key) return false;
  size_t pos = key.size();
  if (pos < line.size() && !isblank(line[pos])) return false;
  while (pos < line.size() && isblank(line[pos])) ++pos;
  size_t end = pos;
  while (end < line.size() && ((line[end] >= 'a' && line[end] <= 'z') || (line[end] >= 'A' && line[end] <= 'Z'))) ++end;
  const std::string_view word = line.substr(pos, end - pos);
  size_t rest = end;
  while (rest < line.size() && isblank(line[rest])) ++rest;
  if (word.empty() || word.size() > kMaxIniLanguage || rest != line.size()) return true;
  language.assign(word);
  return true;
}

}  // namespace

void parseprogramini(std::string_view text, int32_t screenw, int32_t screenh, ProgramIni& ini) {
  size_t pos = 0;
  int32_t groups = 0;
  for (; groups < 10; ++groups) {
    int32_t v[4];
    size_t p = pos;
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) ok = readint(text, p, v[k]);
    pos = p;
    if (!ok) break;  // the group is left as it was
    ini.slots[groups] = WindowSlot{v[0], v[1], v[2], v[3]};
  }
  // A screen that became smaller since the file was written moves windows back onto it.
  WindowSlot* s = ini.slots;
  if (groups > 0 && screenw > 0 && s[0].width > screenw)
    for (int i = 1; i < groups; ++i)
      if (int64_t{s[i].x} + s[i].width > screenw) s[i].x = static_cast<int32_t>(std::max<int64_t>(int64_t{screenw} - s[i].width, INT32_MIN));
  if (groups > 0 && screenh > 0 && s[0].height > screenh)
    for (int i = 1; i < groups; ++i)
      if (int64_t{s[i].y} + s[i].height > screenh) s[i].y = static_cast<int32_t>(std::max<int64_t>(int64_t{screenh} - s[i].height, INT32_MIN));
  for (int i = 1; i < groups; ++i)
    if (!slotfits(s[i], screenw, screenh)) s[i] = WindowSlot{};
  // The rest of the line where the slots ended, then up to three font lines of at most 255
  // characters each (the rest of a longer line is no line of its own).
  const size_t eol = text.find('\n', pos);
  pos = eol == std::string_view::npos ? text.size() : eol + 1;
  for (int k = 0; pos < text.size(); ++k) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    if (line.size() > 255) line = line.substr(0, 255);
    if (!readlanguageline(line, ini.language) && k < 3) readfontline(line, ini.fonts[k]);
    pos = end + 1;
  }
}

int32_t languageofword(std::string_view word) { return word == "usa" ? 1 : 0; }

std::string formatprogramini(const ProgramIni& ini) {
  std::string text;
  char line[256];
  for (const WindowSlot& s : ini.slots) {
    std::snprintf(line, sizeof line, " %d  %d  %d  %d\n", s.x, s.y, s.width, s.height);
    text += line;
  }
  for (const IniFontSlot& font : ini.fonts) {
    std::string face(font.face, strnlen(font.face, sizeof font.face));
    if (face.empty()) face.push_back('-');
    for (char& ch : face)
      if (ch == ' ') ch = '_';
    std::snprintf(line, sizeof line, " %d %d\n", font.height, font.colour);
    text.append("#font ").append(face).append(line);
  }
  if (!ini.language.empty()) text.append("#language ").append(ini.language).append("\n");
  return text;
}

bool loadprogramini(const std::string& path, int32_t screenw, int32_t screenh, ProgramIni& ini) {
  InputFile f;
  if (f.open(path) != FileResult::ok) return false;
  std::string text;
  resizefor(text, ReservableCount::constant<kMaxIniFileSize>());
  shrinkfor(text, std::fread(text.data(), 1, text.size(), f.stream()));
  parseprogramini(text, screenw, screenh, ini);
  return true;
}

bool saveprogramini(const std::string& path, const ProgramIni& ini) {
  const std::string text = formatprogramini(ini);
  WordFileWriter w;
  if (!w.open(path)) return false;
  w.bytes(text.data(), text.size());
  return w.commit();
}
