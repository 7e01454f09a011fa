#include "cpprout/exchange/dxfreader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "cpprout/exchange/state.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/readahead.h"
#include "cpprout/framework/sizerule.h"

namespace {

// The numbers of group pairs: the whole value line is the number (blanks around it
// allowed). A real is single precision and no larger than 1e20 in magnitude.
bool dxfint(std::string_view text, int32_t& value) { return scanint(text, value) == NumberScan::ok; }
bool dxffloat(std::string_view text, float& value) {
  float v = 0.0f;
  if (scanfloat(text, v) != NumberScan::ok || std::fabs(v) > 1e20f) return false;
  value = v;
  return true;
}

// The group code ranges of the format, inclusive.
constexpr int32_t kCodeRanges[][2] = {{0, 79},    {90, 102},  {105, 105}, {110, 149},   {160, 179},
                                      {210, 239}, {270, 481}, {999, 999}, {1000, 1071}};

constexpr size_t kReadAhead = size_t{1} << 20;
constexpr size_t kValueChars = kDxfLineSize - 1;

const char* const kPresetNames[kDxfReportedPresets] = {"VIEWPORT", "TEXT",       "ENDSEC", "SECTION",
                                                       "DICTIONARY", "MLINESTYLE", "SEQEND"};

bool contains(std::string_view text, const char* what) { return text.find(what) != std::string_view::npos; }

// The line names the record word: it begins with the word and no letter follows it (so
// "TABLE" is not "TABLES").
bool isname(std::string_view text, const char* word) {
  const size_t n = std::strlen(word);
  if (text.compare(0, n, word) != 0) return false;
  return text.size() == n || !std::isalpha(static_cast<unsigned char>(text[n]));
}

// The groups each record keeps.
struct RecordGroups {
  const char* name;
  int32_t kind;                 // of the chain
  bool layer;                   // group 8 starts the chain (else the head comes first)
  std::initializer_list<int16_t> points, reals, shorts, counts = {};  // counts: int32
};
const RecordGroups kRecords[] = {
    {"POLYLINE", kDxfPolyline, true, {10, 210}, {38, 39}, {62, 66, 70, 71, 72, 73, 74, 75}},
    {"VERTEX", kDxfVertex, false, {10}, {42}, {62, 70, 71, 72, 73, 74}},
    {"ARC", kDxfArc, true, {10, 210}, {38, 39, 40, 50, 51}, {62}},
    {"POINT", kDxfPoint, true, {10, 210}, {38, 39}, {62}},
    {"LINE", kDxfLine, true, {10, 11, 210}, {38, 39}, {62}},
    {"CIRCLE", kDxfCircle, true, {10, 210}, {38, 39, 40}, {62}},
    {"SOLID", kDxfSolid, true, {10, 11, 12, 13, 210}, {38, 39}, {62}},
    {"TRACE", kDxfSolid, true, {10, 11, 12, 13, 210}, {38, 39}, {62}},
    {"3DFACE", kDxf3dface, true, {10, 11, 12, 13}, {}, {62, 70}},
    {"LWPOLYLINE", kDxfLwpolyline, true, {10, 210}, {38, 39, 42}, {70}, {90}},
};

bool among(std::initializer_list<int16_t> codes, int32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

bool isdxfgroupcode(int32_t code) {
  for (const auto& r : kCodeRanges)
    if (code >= r[0] && code <= r[1]) return true;
  return false;
}

bool scandxfgroupcode(std::string_view text, int32_t& code) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  if (b == e) return false;
  int32_t v = 0;
  for (size_t k = b; k < e; ++k) {
    const char c = text[k];
    if (c < '0' || c > '9') return false;
    v = std::min(v * 10 + (c - '0'), 100000);  // far beyond every code, and no overflow
  }
  if (!isdxfgroupcode(v)) return false;
  code = v;
  return true;
}

void DxfNameList::reset() { names.assign(kPresetNames, kPresetNames + kDxfReportedPresets); }

bool DxfNameList::contains(const char* name) const {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool DxfNameList::add(const char* name) {
  if (contains(name) || static_cast<int32_t>(names.size()) >= kDxfReportedCapacity) return false;
  names.emplace_back(name);
  return true;
}

void reportunreadname(DxfNameList* list, const char* name) {
  if (list && list->add(name)) msgidf(63400, name);
}

DxfReader::DxfReader() = default;
DxfReader::~DxfReader() { closedxf(); }

bool DxfReader::opendxf(const std::string& path) {
  closedxf();
  if (path.empty()) return false;
  // Only a regular file is read (a pipe or device would never end).
  FileResult opened;
  file = openregularfile(path, opened);
  if (!file) return false;
  const size_t wanted = readaheadsize(file, kReadAhead);
  if (buffersize < wanted) {
    buffer = arrayfor<char>(ReservableCount::upto<kReadAhead>(wanted));
    buffersize = wanted;
  }
  begin = end = 0;
  eof = false;
  line = {};
  pendingcode = false;
  layer[0] = '\0';
  badvalues = badcode = 0;
  lines = namedline = 0;
  broken = {};
  return true;
}

void DxfReader::closedxf() {
  if (!file) return;
  std::fclose(file);
  file = nullptr;
  begin = end = 0;
  freeresbufpool();
}

void DxfReader::setline(const char* p, size_t n) {
  // A carriage return ends the text; trailing blanks are no part of a value.
  size_t k = 0;
  while (k < n && p[k] != '\r') ++k;
  while (k > 0 && (p[k - 1] == ' ' || p[k - 1] == '\t')) --k;
  line = std::string_view(p, std::min(k, kValueChars));
}

bool DxfReader::readline() {
  line = {};
  if (!file) return false;
  for (;;) {
    char* const b = buffer.get();
    const char* p = b + begin;
    const char* const e = b + end;
    const char* q = p;
    while (q < e && *q != '\n') ++q;
    if (q < e) {
      begin = static_cast<size_t>(q - b) + 1;
      setline(p, static_cast<size_t>(q - p));
      ++lines;
      return true;
    }
    if (eof) {
      if (p == e) return false;
      begin = end;
      setline(p, static_cast<size_t>(e - p));
      ++lines;
      return true;
    }
    const size_t rest = static_cast<size_t>(e - p);
    if (rest == buffersize) {
      // A line longer than the read-ahead: its start is kept, the rest up to its end dropped.
      spill.assign(p, std::min(rest, kValueChars));
      begin = end = 0;
      for (;;) {
        const size_t got = std::fread(b, 1, buffersize, file);
        if (got == 0) {
          eof = true;
          break;
        }
        const char* nl = static_cast<const char*>(std::memchr(b, '\n', got));
        if (nl) {
          begin = static_cast<size_t>(nl - b) + 1;
          end = got;
          break;
        }
      }
      setline(spill.data(), spill.size());
      ++lines;
      return true;
    }
    std::memmove(b, p, rest);
    begin = 0;
    end = rest;
    const size_t got = std::fread(b + end, 1, buffersize - end, file);
    if (got == 0) eof = true;
    end += got;
  }
}

bool DxfReader::readcode(int32_t& code) {
  if (pendingcode) {
    // The code line a shorter point left: it passed here when it was read.
    pendingcode = false;
    code = pendingvalue;
    return true;
  }
  if (broken || !readline()) return false;
  if (scandxfgroupcode(line, code)) return true;
  // No group code (empty, blank, signed, a real, a byte among the digits, a number the
  // format has no group for): which of the lines after it are codes is not known, so the
  // file ends here for every walk. Blanks that are the file's last line end it as its end
  // does: nothing follows them that could be misread.
  const int64_t at = lines;
  std::string text(line);
  const bool last = text.find_first_not_of(" \t") == std::string::npos && !readline();
  line = {};
  if (!last) broken = {.line = at, .text = std::move(text)};
  return false;
}

bool DxfReader::readpair(int32_t& code) { return readcode(code) && readline(); }

bool DxfReader::findtable() {
  while (readline()) {
    if (contains(line, "EOF")) return false;
    if (isname(line, "TABLE")) return true;
  }
  return false;
}

bool DxfReader::nextdxfrecord() {
  for (;;) {
    int32_t code = 0;
    if (!readpair(code)) {
      line = {};
      return false;
    }
    if (code == 0) break;
  }
  return !(contains(line, "EOF") || line.empty());
}

int32_t DxfReader::readdxfpoint(int32_t xcode, float* point) {
  point[0] = point[1] = point[2] = 0.0f;
  int32_t unread = dxffloat(line, point[0]) ? 0 : xcode;
  int32_t code = 0;
  for (int32_t axis = 1; axis <= 2; ++axis) {
    if (!readcode(code)) return unread;
    // Only the point's own Y and Z groups belong to it (a 210 after a vertex is the next
    // group, not the vertex's z).
    if (code != xcode + 10 * axis) {
      pendingcode = true;  // a shorter point: the code line is the next group's
      pendingvalue = code;
      return unread;
    }
    if (!readline()) return unread;
    if (!dxffloat(line, point[axis]) && unread == 0) unread = code;
  }
  return unread;
}

void DxfReader::notebad(int32_t code) {
  if (badvalues < std::numeric_limits<int32_t>::max()) ++badvalues;
  badcode = code;
}

void DxfReader::setlayer() {
  const size_t b = line.find_first_not_of(" \t");
  size_t n = 0;
  if (b != std::string_view::npos) {
    const size_t e = line.find_first_of(" \t", b);
    n = std::min((e == std::string_view::npos ? line.size() : e) - b, static_cast<size_t>(kDxfNameSize - 1));
    std::memcpy(layer, line.data() + b, n);
  }
  layer[n] = '\0';
}

void DxfReader::readrecord(int32_t kind, int32_t recordtype) {
  const RecordGroups& g = kRecords[recordtype];
  if (!g.layer) appendentity(kind, layer);  // a VERTEX belongs to its polyline's layer
  int32_t code = 0;
  float point[3];
  for (;;) {
    if (!readpair(code)) {
      line = {};  // the end of the file ends the record
      return;
    }
    if (code == 0) return;
    if (code == 8) {
      if (g.layer) {
        setlayer();
        appendentity(kind, layer);
      }
      continue;
    }
    const bool head = resbufpool.used > 0;  // groups before the head are not kept
    // A value that does not read is noted only for a group the chain keeps.
    if (among(g.points, code)) {
      const int32_t unread = readdxfpoint(code, point);
      if (head && unread != 0) notebad(unread);
      if (head) appendpoint(static_cast<int16_t>(code), point);
    } else if (among(g.reals, code)) {
      float v = 0.0f;
      if (head && !dxffloat(line, v)) notebad(code);
      if (head) appendreal(static_cast<int16_t>(code), v);
    } else if (among(g.shorts, code)) {
      int32_t v = 0;
      const bool read = dxfint(line, v);
      const int32_t lo = std::numeric_limits<int16_t>::min(), hi = std::numeric_limits<int16_t>::max();
      if (head && (!read || v < lo || v > hi)) notebad(code);
      v = std::clamp<int32_t>(v, lo, hi);
      if (head) appendshort(static_cast<int16_t>(code), static_cast<int16_t>(v));
    } else if (among(g.counts, code)) {
      int32_t v = 0;
      if (head && !dxfint(line, v)) notebad(code);
      if (head) appendcount(static_cast<int16_t>(code), v);
    }
  }
}

DxfStep DxfReader::nextdxfentity(bool onlyvertex) {
  initresbufpool(100);
  while (!contains(line, "EOF") && !line.empty()) {
    if (onlyvertex && !contains(line, "VERTEX")) return DxfStep::none;
    // The section of the entities ends here: what follows (objects, classes) is no entity.
    if (line == "ENDSEC") return DxfStep::end;
    if (line == "INSERT" && !insertasked) {
      insertasked = 1;
      if (continueafterinsert && !continueafterinsert()) return DxfStep::end;
    }
    int32_t found = -1;
    for (int32_t r = 0; r < static_cast<int32_t>(std::size(kRecords)) && found < 0; ++r)
      if (line == kRecords[r].name) found = r;
    if (found >= 0) {
      namedline = lines;
      readrecord(kRecords[found].kind, found);
      return DxfStep::entity;
    }
    if (line != "ENTITIES") reportunreadname(reported, std::string(line).c_str());
    initresbufpool(100);
    if (!nextdxfrecord()) return DxfStep::none;
  }
  return DxfStep::end;
}

bool DxfReader::finddxfentities(const std::string& path) {
  if (path.empty() || !opendxf(path)) return false;
  while (nextdxfrecord()) {
    if (!isname(line, "SECTION")) continue;
    int32_t code = 0;
    if (!readpair(code)) break;
    if (code == 2 && isname(line, "ENTITIES")) return true;
  }
  closedxf();
  return false;
}

std::vector<DxfLayer> readdxflayers(const std::string& path, int32_t capacity) {
  std::vector<DxfLayer> layers;
  DxfReader r;
  if (!r.opendxf(path)) return layers;
  if (!r.findtable()) return layers;
  bool have = r.nextdxfrecord();
  while (have) {
    const std::string_view name = r.currentline();
    if (contains(name, "EOF") || isname(name, "SECTION") || isname(name, "ENTITIES")) break;
    if (!isname(name, "LAYER")) {
      have = r.nextdxfrecord();
      continue;
    }
    // The pairs of one LAYER record, up to the group 0 that begins the next record.
    DxfLayer layer;
    int32_t code = 0;
    have = false;
    while (r.readpair(code)) {
      if (code == 0) {
        have = !(contains(r.currentline(), "EOF") || r.currentline().empty());
        break;
      }
      if (code == 2) {
        r.setlayer();
        layer.name = r.layername();
      } else if (code == 62) {
        int32_t c = layer.colour;
        if (dxfint(r.currentline(), c)) layer.colour = c == std::numeric_limits<int32_t>::min() ? 1 : std::abs(c);
      }
    }
    // A record without a name cannot be chosen: it is not listed.
    if (!layer.name.empty() && static_cast<int32_t>(layers.size()) < capacity) layers.push_back(layer);
  }
  return layers;
}

DxfLayerless whydxfhasnolayers(const std::string& path, int& error, DxfNoCode* nocode) {
  error = 0;
  FileResult opened;
  std::FILE* f = path.empty() ? nullptr : openregularfile(path, opened);
  if (!f) {
    error = path.empty() ? ENOENT : errno;
    return !path.empty() && opened == FileResult::notregular ? DxfLayerless::notregular : DxfLayerless::cannotopen;
  }
  const bool empty = std::fgetc(f) == EOF;
  std::fclose(f);
  if (empty) return DxfLayerless::empty;
  DxfReader r;
  if (r.finddxfentities(path)) return DxfLayerless::nolayers;
  // A file whose first line is no code is none of the format (binary, or not a drawing).
  if (!r.nocode() || r.nocode().line == 1) return DxfLayerless::nodrawing;
  if (nocode) *nocode = r.nocode();
  return DxfLayerless::nocode;
}
