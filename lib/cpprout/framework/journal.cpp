#include "cpprout/framework/journal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <type_traits>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/demoline.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/sizerule.h"
#include "platform/application.h"
#include "platform/loops.h"

namespace {

bool wordboundary(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }


int hexvalue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Characters that journalname escapes; only these escapes are read back, so that a "%" of
// an older line followed by anything else keeps its meaning.
bool escaped(char c) { return c == '%' || c == '&' || c == '\t' || c == '\n' || c == '\r' || c == '_'; }

}  // namespace

DemoSession::DemoSession() = default;

DemoSession::~DemoSession() {
  if (playfile) std::fclose(playfile);
  closerecord();
}

void DemoSession::closerecord() {
  if (!recordfile) return;
  if (recordfile == recording.stream()) {
    if (!recording.commit()) reportfilefailure(recording.target(), FileResult::cannotwrite, recording.error());
  } else {
    std::fclose(recordfile);
  }
  recordfile = nullptr;
}

DemoSession& ensuredemosession() {
  if (!demosession) demosession = std::make_unique<DemoSession>();
  return *demosession;
}

int32_t opendemofile(std::string& name, int32_t forwrite) {
  DemoSession& demo = ensuredemosession();
  if (forwrite) {
    endrecording();
  } else if (demo.playfile) {
    std::fclose(demo.playfile);
    demo.playfile = nullptr;
  }
  if (name.find(".dem") == std::string::npos) {
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) shrinkfor(name, dot);
    name += ".dem";
  }
  if (forwrite) {
    // The recording goes beside the file and replaces it when it ends.
    if (!demo.recording.open(name)) return -1;
    demo.recordfile = demo.recording.stream();
  } else {
    FileResult opened;
    demo.playfile = openregularfile(name, opened);
    if (!demo.playfile) return opened == FileResult::notregular ? -2 : -1;
  }
  longdemodir(name);
  return 1;
}

void longdemodir(const std::string& name) {
  DemoSession& demo = ensuredemosession();
  const size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) {
    std::error_code ec;
    demo.demodir = std::filesystem::current_path(ec).string();
  } else {
    demo.demodir = name.substr(0, slash);
  }
}

void relativepath(std::string& name) {
  if (!demosession || demosession->demodir.empty()) return;
  const std::string& dir = demosession->demodir;
  // Only a whole directory counts: /work/demo must not match /work/demo2/x.
  if (name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0 && name[dir.size()] == '/')
    name = kDemoRelative + name.substr(dir.size() + 1);
}

void absolutepath(std::string& name) {
  if (!demosession || demosession->demodir.empty()) return;
  const std::string marker = kDemoRelative;
  std::string rest;
  if (name.compare(0, marker.size(), marker) == 0) {
    rest = name.substr(marker.size());
  } else if (!name.empty() && name[0] == '\\') {
    rest = name.substr(1);
    for (char& c : rest)
      if (c == '\\') c = '/';
  } else {
    return;
  }
  name = demosession->demodir + "/" + rest;
}

const char* playbackcaption(const char* german, const char* english) {
  if (!playing() || !demosession || demosession->captions != 1) return nullptr;
  const char* text = languageflag == 1 ? english : german;
  if (!text || std::strlen(text) <= 1) return nullptr;
  return text;
}

namespace {
// Appends one complete line to the record file (nothing when none is open).
void writerecordedline(const char* text) {
  if (!demosession || !demosession->recordfile || !text) return;
  DemoSession& demo = *demosession;
  if (std::fputs(text, demo.recordfile) >= 0 && std::fflush(demo.recordfile) == 0) return;
  // A line the demo file cannot take ends the recording at once; the old file stays.
  const int error = errno;
  if (demo.recordfile == demo.recording.stream()) {
    demo.recording.abandon();
    reportfilefailure(demo.recording.target(), FileResult::cannotwrite, error);
  } else {
    std::fclose(demo.recordfile);
  }
  demo.recordfile = nullptr;
  if (journalstate == JournalState::recording) journalstate = JournalState::idle;
}
}  // namespace

void writeversionline() { writerecordedline("#demovers 60\n"); }

void closerecording() {
  if (demosession) demosession->closerecord();
}

void endrecording() {
  if (!demosession) return;
  closerecording();
  if (journalstate == JournalState::recording) journalstate = JournalState::idle;
}

JournalFields& JournalFields::operator<<(const JournalFields& more) {
  append(more.start_);
  more_.insert(more_.end(), more.more_.begin(), more.more_.end());
  return *this;
}

JournalFields& JournalFields::operator<<(int32_t value) {
  append(std::to_string(value));
  more_.push_back(' ');
  return *this;
}

JournalFields& JournalFields::operator<<(int64_t value) {
  append(std::to_string(value));
  more_.push_back(' ');
  return *this;
}

JournalFields& JournalFields::operator<<(float value) {
  char text[kShortestReal];
  append(std::string_view(text, static_cast<size_t>(shortestrealchars(value, text) - text)));
  more_.push_back(' ');
  return *this;
}

JournalFields& JournalFields::operator<<(double value) {
  char text[kShortestReal];
  append(std::string_view(text, static_cast<size_t>(shortestrealchars(value, text) - text)));
  more_.push_back(' ');
  return *this;
}

JournalFields& JournalFields::group(int32_t n) {
  const char tag[4] = {'_', static_cast<char>('0' + std::clamp(n, 1, 9)), ' ', '\0'};
  append(tag);
  return *this;
}

JournalFields& JournalFields::action(char a) {
  const char word[4] = {'$', a, ' ', '\0'};
  append(word);
  return *this;
}

namespace {
template <typename T>
void appendnumbers(std::vector<char>& out, const std::vector<T>& numbers) {
  char text[kShortestReal];
  for (size_t k = 0; k < numbers.size(); ++k) {
    if (k > 0) out.push_back(',');
    char* end = text;
    if constexpr (std::is_same_v<T, int32_t>) end = std::to_chars(text, text + sizeof text, numbers[k]).ptr;
    else end = shortestrealchars(numbers[k], text);
    out.insert(out.end(), text, end);
  }
  if (!numbers.empty()) out.push_back(' ');
}
}  // namespace

JournalFields& JournalFields::list(const std::vector<int32_t>& numbers) {
  appendnumbers(more_, numbers);
  return *this;
}
JournalFields& JournalFields::list(const std::vector<float>& numbers) {
  appendnumbers(more_, numbers);
  return *this;
}
JournalFields& JournalFields::list(const std::vector<double>& numbers) {
  appendnumbers(more_, numbers);
  return *this;
}

JournalFields& JournalFields::name(const std::string& file) {
  append(journalname(file));
  more_.push_back(' ');
  return *this;
}

JournalFields& JournalFields::word(const std::string& text, std::string_view alsoescaped) {
  for (const char c : encodejournalword(text)) {
    if (alsoescaped.find(c) == std::string_view::npos) {
      more_.push_back(c);
      continue;
    }
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
    append(hex);
  }
  more_.push_back(' ');
  return *this;
}

JournalFields& JournalFields::wordpieces(const std::string& text, size_t piece) {
  std::string word;
  for (const char c : encodejournalword(text)) {
    if (c == '_') word += "%5F";
    else word += c;
  }
  piece = std::max<size_t>(piece, 3);
  for (size_t i = 0; i < word.size();) {
    size_t n = std::min(piece, word.size() - i);
    if (i + n < word.size()) {
      if (word[i + n - 1] == '%') n -= 1;
      else if (word[i + n - 2] == '%') n -= 2;
    }
    append("\n ");
    append(std::string_view(word).substr(i, n));
    more_.push_back(' ');
    i += n;
  }
  return *this;
}

std::string JournalFields::text() const {
  std::string t = start_;
  t.append(more_.begin(), more_.end());
  return t;
}

void writejournalline(int32_t code, const JournalFields& fields) {
  if (journalstate != JournalState::recording || !demosession) return;
  const int32_t slot = commandslot(code);
  if (slot < 0) return;
  const CommandRecord& r = commandtable[slot];
  const std::string line = std::string("#") + r.keyword + " " + keepactionfields(r.actionfields, fields.text()) + "\n";
  writerecordedline(line.c_str());
}

namespace {

// The action letter of a "$" + letter word of the line's fields; 0 when there is none.
char actionof(const char* line) {
  if (!line) return 0;
  for (const char* p = std::strchr(line, '$'); p; p = std::strchr(p + 1, '$')) {
    const bool starts = p == line || p[-1] == ' ' || p[-1] == '\t';
    if (starts && p[1] && !wordboundary(p[1]) && wordboundary(p[2])) return p[1];
  }
  return 0;
}

// The groups an action keeps by a row's actionfields: per group number 1..9, -1 dropped,
// 0 whole, n its first n values. False when the row names no such action.
bool keptgroups(const char* keep, char action, int32_t (&groups)[10]) {
  std::fill(std::begin(groups), std::end(groups), -1);
  if (keep == nullptr || action == 0) return false;
  for (const char* p = keep; *p != '\0'; ++p) {
    const bool entry = (p == keep || p[-1] == ';') && p[0] == action && p[1] == ':';
    if (!entry) continue;
    for (p += 2; *p != '\0' && *p != ';';) {
      if (*p < '1' || *p > '9') {
        ++p;
        continue;
      }
      const int32_t group = *p++ - '0';
      int32_t first = 0;
      if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p) first = first * 10 + (*p - '0');
      groups[group] = std::max(first, 0);
    }
    return true;
  }
  return false;
}

bool grouptag(const std::string& word) { return word.size() == 2 && word[0] == '_' && word[1] >= '1' && word[1] <= '9'; }

}  // namespace

std::string keepactionfields(const char* keep, const std::string& fields) {
  int32_t groups[10];
  if (!keptgroups(keep, actionof(fields.c_str()), groups)) return fields;
  // The kept words, a piece per group (the words before the first group in the first).
  std::vector<std::string> pieces = {std::string()};
  int32_t group = 0, taken = 0;
  for (size_t at = 0; at < fields.size();) {
    at = fields.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) break;
    const size_t end = std::min(fields.find_first_of(" \t\r\n", at), fields.size());
    const std::string word = fields.substr(at, end - at);
    at = end;
    if (grouptag(word)) {
      group = word[1] - '0';
      taken = 0;
      if (groups[group] >= 0) pieces.push_back(word + " ");
    } else if (group == 0 || (groups[group] >= 0 && (groups[group] == 0 || taken++ < groups[group]))) {
      pieces.back() += word + " ";
    }
  }
  std::string text, physical = pieces[0];
  for (size_t k = 1; k < pieces.size(); ++k) {
    if (physical.size() + pieces[k].size() > 400) {
      text += physical + "\n";
      physical = " ";
    }
    physical += pieces[k];
  }
  return text + physical;
}

std::string encodejournalword(const std::string& text) {
  std::string word;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      word += '&';
    } else if (c == '%' || c == '&' || c == '\t' || c == '\n' || c == '\r' || (c == '_' && i == 0)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      word += hex;
    } else {
      word += c;
    }
  }
  return word;
}

std::string journalname(const std::string& name) {
  std::string path = name;
  relativepath(path);
  return encodejournalword(path);
}

std::string decodejournalword(const std::string& word) {
  std::string name;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == '&') {
      name += ' ';
      continue;
    }
    if (c == '%' && i + 2 < word.size() && hexvalue(word[i + 1]) >= 0 && hexvalue(word[i + 2]) >= 0) {
      const char decoded = static_cast<char>(hexvalue(word[i + 1]) * 16 + hexvalue(word[i + 2]));
      if (escaped(decoded)) {
        name += decoded;
        i += 2;
        continue;
      }
    }
    name += c;
  }
  return name;
}

bool journalrefused(const char* line) { return line != nullptr && !refusedline.empty() && refusedline == line; }

bool journalrange(const char* line, int32_t value, int32_t low, int32_t high) {
  if (value >= low && value <= high) return true;
  if (line != nullptr && refusedline != line) refuselinevalue(line, std::to_string(value));
  refusedline = line ? line : "";
  return false;
}

void clearjournalrefusal() { refusedline.clear(); }

bool readplayedline(std::string& line) {
  line.clear();
  if (!playing() || !demosession || !demosession->playfile) return false;
  const DemoLineRead r = readdemoline(demosession->playfile, line);
  if (r == DemoLineRead::zerobyte) {
    refusezerobyteline("being played", line);
    line.clear();
  }
  return r == DemoLineRead::line;
}

void stopdemoplayback() {
  if (!playing()) return;
  if (demosession) {
    demosession->stoprequested = 1;
    demosession->waitstate = 0;
    demosession->finishrequest = 1;
    demosession->timerdone = 1;
  }
  journalstate = JournalState::idle;
  platform::wake();
}

namespace {
// Headless runs: the text on standard error, without its carriage returns.
void printheadless(const std::string& text) {
  if (!platform::headless()) return;
  std::string t = text;
  for (size_t p; (p = t.find('\r')) != std::string::npos;) t.erase(p, 1);
  std::fprintf(stderr, "%s\n", t.c_str());
  std::fflush(stderr);
}
}  // namespace

void noterunfailure(const std::string& text) {
  ++runfailurecount;
  printheadless(text);
}

void noterunhint(const std::string& text) { printheadless(text); }

int32_t runfailures() { return runfailurecount; }

void clearrunfailures() { runfailurecount = 0; }

std::string messagetextf(int32_t id, int32_t a, int32_t b, int32_t c) {
  char text[600] = {};
  std::snprintf(text, sizeof text, loadtext(id).c_str(), static_cast<int>(a), static_cast<int>(b),
                static_cast<int>(c));
  return text;
}

void refuse(int32_t id, int32_t a, int32_t b, int32_t c) {
  const std::string text = messagetextf(id, a, b, c);
  if (text.empty()) {
    noterunfailure("refused (" + std::to_string(id) + ")");
    return;
  }
  msgtext(text.c_str());
  noterunfailure(text);
}

void hint(int32_t id, int32_t a, int32_t b) {
  const std::string text = messagetextf(id, a, b);
  if (text.empty()) return;
  msgtext(text.c_str());
  noterunhint(text);
}

void reportfailure(int32_t id, const std::string& arg) {
  char text[600] = {};
  std::snprintf(text, sizeof text, loadtext(id).c_str(), arg.c_str());
  appendmessage(text);
  noterunfailure(text);
}

void reporthint(int32_t id, const std::string& arg) {
  char text[600] = {};
  std::snprintf(text, sizeof text, loadtext(id).c_str(), arg.c_str());
  appendmessage(text);
  noterunhint(text);
}

namespace {
// Longest part of a line quoted in a refusal.
constexpr size_t kQuoted = 120;
}  // namespace

std::string quotedline(const char* line) {
  std::string t = line ? line : "";
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
  if (t.size() > kQuoted) t = t.substr(0, kQuoted) + "...";
  // A carriage return inside the line is shown, as the line's own words hold it.
  for (size_t p; (p = t.find('\r')) != std::string::npos;) t.replace(p, 1, "<CR>");
  return t;
}

void refusezerobyteline(const std::string& demofile, const std::string& line) {
  std::string shown;
  for (const char c : line.substr(0, kQuoted)) {
    if (c == '\0') shown += "<NUL>";
    else shown += c;
  }
  if (line.size() > kQuoted) shown += "...";
  char text[900] = {};
  std::snprintf(text, sizeof text, loadtext(65973).c_str(), demofile.c_str(), shown.c_str());
  appendmessage(text);
  noterunfailure(text);
}

void refuseunreadable(const char* line) {
  // A line whose number was refused as it was read is refused once.
  if (journalrefused(line)) return;
  reportfailure(finitenumbers(line, true) ? 65011 : 65221, quotedline(line));
}

void refusetoolong(const char* line) { reportfailure(65010, quotedline(line)); }

void refusenothingtoundo(const char* line) { reportfailure(65792, quotedline(line)); }

bool finitefields(std::initializer_list<float> values, std::initializer_list<std::string_view> texts) {
  for (const float v : values)
    if (!std::isfinite(v)) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
      reportfailure(65220, text);
      return false;
    }
  for (const std::string_view t : texts) {
    const NumberList list = checkreallist(t);
    if (list.status == NumberScan::ok) continue;
    if (!replayedline.empty()) refuselinenumber(replayedline.c_str(), list.word, list.status);
    else refusefieldnumber("the values", list.word, list.status);
    return false;
  }
  return true;
}

std::string filetoolargetext(const std::string& name, int64_t limit) {
  char text[900] = {};
  InputFile f;
  const bool sparse = f.open(name) == FileResult::ok && f.sparse();
  const auto mb = [](int64_t bytes) { return static_cast<int32_t>(std::min<int64_t>(bytes >> 20, INT32_MAX)); };
  if (sparse) std::snprintf(text, sizeof text, loadtext(64988).c_str(), name.c_str(), mb(f.size()));
  else std::snprintf(text, sizeof text, loadtext(64987).c_str(), name.c_str(), mb(limit));
  return text;
}

void reportfiletoolarge(const std::string& name, int64_t limit) {
  const std::string text = filetoolargetext(name, limit);
  appendmessage(text.c_str());
  noterunfailure(text);
}

void reportfilefailure(const std::string& name, FileResult result, int error) {
  char text[900] = {};
  if (result == FileResult::notregular) {
    std::snprintf(text, sizeof text, loadtext(64984).c_str(), name.c_str());
  } else {
    const std::string reason = filefailure(error != 0 ? error : EIO);
    std::snprintf(text, sizeof text, loadtext(64985).c_str(), name.c_str(), reason.c_str());
  }
  appendmessage(text);
  noterunfailure(text);
}
