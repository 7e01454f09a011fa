#include "cpprout/post/resultfile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "cpprout/model/idmap.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/model/settle.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/state.h"
#include "cpprout/post/formatreader.h"
#include "cpprout/post/postmessages.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/resultreport.h"
#include "cpprout/post/state.h"

namespace {

// The most values per element the element types ask for (their node slots, 40 at most).
constexpr size_t kMostValuesPerElement = 64;

constexpr int32_t kProgressStep = 10000;
// Columns a multi-column file may split into data sets.
constexpr int32_t kMaxColumnSets = 10000;

bool spaceordelim(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\f'; }

// The next blank-separated word of line from pos on (a tab is part of a word); empty at the
// end of the line.
std::string_view nextword(std::string_view line, size_t& pos) {
  while (pos < line.size() && spaceordelim(line[pos])) ++pos;
  const size_t start = pos;
  while (pos < line.size() && !spaceordelim(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

// One free-format record read, or the end of the records, or a record that cannot be read.
struct FreeRecord {
  enum Step { record, end, fault } step = end;
  int32_t id = 0;
  RecordsEnd why = RecordsEnd::file;  // end: what ended the records
  bool bad = false;                   // a value or the ID is no number or beyond its type
  std::string badword;                // the first word at fault
};

// One free-format record: its ID and n values. A bad record's values are still counted so
// that the next record starts where it should. The file ending inside the record, and a
// record whose values run into a line that holds more than they take (a value of the record
// is missing, and the line is the next record's), are faults: fault says which and where.
FreeRecord readfreerecord(TextLines& text, float* values, int32_t n, RecordFault& fault) {
  FreeRecord r;
  std::string_view line;
  if (!text.next(line)) return r;
  const int32_t first = text.linenumber();
  size_t pos = 0;
  while (pos < line.size() && (spaceordelim(line[pos]) || line[pos] == '\t' || line[pos] == '\v')) ++pos;
  r.why = pos == line.size() ? RecordsEnd::emptyline : RecordsEnd::noid;
  if (!beginswithid(line)) return r;
  const std::string_view idword = nextword(line, pos);
  // The ID is an integer within int32: text behind its digits, or more digits than int32
  // holds, make the record bad (an ID of 0 or below ends the records).
  int32_t id = 0;
  const NumberScan idread = scanint(idword, id);
  r.why = RecordsEnd::nonpositive;
  if (idread == NumberScan::ok && id <= 0) return r;
  r.step = FreeRecord::record;
  r.id = idread == NumberScan::ok ? id : 1;
  if (idread != NumberScan::ok) {
    r.bad = true;
    r.badword = std::string(idword);
  }
  for (int32_t count = 0; count < n; ++count) {
    std::string_view word = nextword(line, pos);
    while (word.empty()) {
      if (!text.next(line)) {
        fault = {RecordFaultKind::endsinside, text.linenumber(), r.id, first, 0, count, n, std::string()};
        r.step = FreeRecord::fault;
        return r;
      }
      pos = 0;
      word = nextword(line, pos);
    }
    float v = 0;
    if (resultvalue(word, v) == NumberScan::ok) {
      values[count] = v;
    } else if (!r.bad) {
      r.bad = true;
      r.badword = std::string(word);
    }
  }
  // Values past the last on the record's own line are ignored; on a line it runs into, they
  // are the start of the next record.
  if (text.linenumber() > first) {
    int32_t more = 0;
    while (!nextword(line, pos).empty()) ++more;
    if (more > 0) {
      fault = {RecordFaultKind::missing, text.linenumber(), r.id, first, 0, more, n, std::string()};
      r.step = FreeRecord::fault;
    }
  }
  return r;
}

// Values read from a file before they go into the store: width values per entry. Dense,
// the table holds entries 1.. with a flag each (the single data set takes it over whole);
// listed, it holds the records in file order (a later record of an entry wins), so that a
// file split into many data sets takes memory in proportion to what it holds.
struct RecordTable {
  int32_t entries = 0;
  int32_t width = 0;
  bool listed = false;
  std::vector<float> values;
  std::vector<int32_t> present;  // dense: per entry; listed: the entry of each record
  int32_t stored = 0;
  int32_t skipped = 0;     // records refused for a value that is no number
  int32_t firstbad = 0;    // line of the first of them
  std::string firstbadword;  // its word that is no number
  int32_t overlong = 0;    // records refused for a vector longer than a float holds
  int32_t firstoverlong = 0;  // ID of the first of them
  std::vector<std::string> hints;  // what the reading left out, as shown
  SettleReport settled;            // records naming no entry, or repeating an earlier one's ID
  ResultReading reading;           // what the reading met, against the file and the structure
  std::vector<char> seen;          // listed: the entries that hold a record
  // slots: the entries and entry 0 (the store's IDs of them); w: the values per record.
  void make(ReservableCount slots, ReservableCount w, bool list) {
    entries = static_cast<int32_t>(slots.value()) - 1;
    width = static_cast<int32_t>(w.value());
    listed = list;
    values.clear();
    present.clear();
    seen.clear();
    if (listed) {
      assignfor(seen, slots, 1, char{0});
      return;
    }
    assignfor(values, slots, w.value(), 0.0f);
    assignfor(present, slots, 1, 0);
  }
  // Whether a record of id may go to entry e (-1: none): the entry exists, and no earlier
  // record of the file went to it (the first record of an ID stands). Counted when not.
  bool takes(int32_t e, int32_t id) {
    if (e < 0) {
      if (settled.unknownrecords++ == 0) settled.firstunknownid = id;
      return false;
    }
    if (listed ? seen[static_cast<size_t>(e)] != 0 : present[static_cast<size_t>(e)] != 0) {
      if (settled.repeatedrecords++ == 0) settled.firstrepeatedid = id;
      return false;
    }
    return true;
  }
  // The first n (at most width) of the values v go to entry e.
  void put(int32_t e, const float* v, int32_t n) {
    const size_t w = static_cast<size_t>(width);
    if (listed) {
      seen[static_cast<size_t>(e)] = 1;
      present.push_back(e);
      const size_t m = std::min(static_cast<size_t>(std::max(n, 0)), w);
      values.insert(values.end(), v, v + m);
      for (size_t k = m; k < w; ++k) values.push_back(0.0f);
      return;
    }
    present[static_cast<size_t>(e)] = 1;
    std::copy(v, v + n, values.data() + static_cast<size_t>(e) * w);
  }
};

// The store's ID copy of the entries.
struct EntryIds {
  const int32_t* ids;
  int32_t size;
  IdPairCache cache;
  explicit EntryIds(bool elements)
      : ids(elements ? poststore.elemids.data() : poststore.nodeids.data()),
        size(elements ? poststore.elemcount : poststore.nodecount) {}
  int32_t index(int32_t id) {
    if (size < 1) return -1;
    int32_t i = id;
    idtoindex(&i, 1, ids, size, cache);
    return i >= 1 && i <= size ? i : -1;
  }
};

// Whether the values (n, in threes) hold a vector longer than the largest float: its length
// could not be the range of a data set, nor go into a ".pos" file and come back.
bool overlongvector(const float* v, int32_t n) {
  for (int32_t i = 0; i + 2 < n; i += 3) {
    const double x = v[i], y = v[i + 1], z = v[i + 2];
    if (!(std::sqrt(x * x + y * y + z * z) <= std::numeric_limits<float>::max())) return true;
  }
  return false;
}

// A record of a vector kind is refused for a vector too long: true when it is (counted).
bool refusedoverlong(RecordTable& t, bool vector, const float* v, int32_t n, int32_t id) {
  if (!vector || !overlongvector(v, n)) return false;
  if (t.overlong++ == 0) t.firstoverlong = id;
  return true;
}

void stored(RecordTable& t) {
  ++t.stored;
  if (t.stored % kProgressStep == 0) msgidf(63559, t.stored);
}

// Free-format records: filen values per record go to the first filen of the table's width.
// False (fault set) on a record that cannot be read.
bool readfreerecords(TextLines& text, RecordTable& t, ReservableCount valuesper, bool elements, bool vector,
                     RecordFault& fault) {
  EntryIds map(elements);
  const int32_t filen = static_cast<int32_t>(valuesper.value());
  std::vector<float> values;
  resizefor(values, valuesper);
  if (values.empty()) values.push_back(0.0f);
  for (;;) {
    const int32_t line = text.linenumber() + 1;
    const FreeRecord r = readfreerecord(text, values.data(), filen, fault);
    if (r.step == FreeRecord::fault) return false;
    if (r.step == FreeRecord::end) {
      if (r.why != RecordsEnd::file) notedend(t.reading, r.why, text.linenumber(), text);
      return true;
    }
    ++t.reading.met;
    if (r.bad) {
      if (t.skipped++ == 0) {
        t.firstbad = line;
        t.firstbadword = r.badword;
      }
      continue;
    }
    if (refusedoverlong(t, vector, values.data(), filen, r.id)) continue;
    const int32_t e = map.index(r.id);
    if (!t.takes(e, r.id)) continue;
    t.put(e, values.data(), filen);
    stored(t);
  }
}

// What the reading left out: shown, and kept for the command (a hint on standard error).
void reportskipped(RecordTable& t, const std::string& path) {
  if (t.skipped > 0) t.hints.push_back(shownmessage(64990, t.skipped, t.firstbad, t.firstbadword.substr(0, 60).c_str()));
  if (t.overlong > 0) t.hints.push_back(shownmessage(64996, t.overlong, t.firstoverlong));
  for (const std::string& text : settledtexts(t.settled, path)) {
    msgtext(text.c_str());
    t.hints.push_back(text);
  }
}

// The formatted records of the whole text into the table; false when none could be read
// (fault set for a record that cannot be read, else message 63470 shown). A record with an
// ID of 0 or below ends the records, or with skipnonpositive is passed over.
bool readformattedrecords(std::string_view text, RecordTable& t, ReservableCount valuesper, int32_t capacity,
                          bool elements, bool skipnonpositive, bool vector, RecordFault& fault) {
  const int32_t filen = static_cast<int32_t>(valuesper.value());
  FormattedRecords recs;
  const int32_t count = readresultstext(recs, filen, text, capacity);
  if (count < 0 && recs.fault.kind != RecordFaultKind::none) {
    fault = recs.fault;
    return false;
  }
  if (count <= 0) {
    msgid(63470);
    return false;
  }
  if (recs.truncated) t.hints.push_back(shownmessage(64991, count));
  EntryIds map(elements);
  // One record's filen values: those its fields read, 0 beyond them.
  std::vector<float> row;
  resizefor(row, valuesper);
  if (row.empty()) row.push_back(0.0f);
  const float* const values = row.data();
  const size_t width = static_cast<size_t>(recs.width);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t id = recs.ids[static_cast<size_t>(k)];
    if (id <= 0) {
      if (skipnonpositive) continue;
      // The lines behind the record that ends them are not read; the records among them
      // are counted by their IDs.
      const int32_t line = recs.lines[static_cast<size_t>(k)];
      TextLines rest(text);
      std::string_view skipped;
      while (rest.linenumber() < line + recs.recordlines - 1 && rest.next(skipped)) {
      }
      notedend(t.reading, RecordsEnd::nonpositive, line, rest);
      t.reading.idsbehind = 0;
      for (int32_t j = k + 1; j < count; ++j) t.reading.idsbehind += recs.ids[static_cast<size_t>(j)] > 0 ? 1 : 0;
      break;
    }
    ++t.reading.met;
    const auto held = recs.values.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(k) * width);
    std::copy(held, held + static_cast<std::ptrdiff_t>(width), row.begin());
    if (refusedoverlong(t, vector, values, filen, id)) continue;
    const int32_t e = map.index(id);
    if (!t.takes(e, id)) continue;
    t.put(e, values, filen);
    if (skipnonpositive) stored(t);
    else ++t.stored;
  }
  return true;
}

void equalcheck(int32_t index) {
  const ResultSet& s = poststore.sets[static_cast<size_t>(index)];
  const float lo = s.range[0], hi = s.range[1];
  if ((std::fabs(hi) + std::fabs(lo)) / 1000.0f > hi - lo) msgid(63471);
}

void storerange(int32_t index) {
  ResultSet& s = poststore.sets[static_cast<size_t>(index)];
  resultminmax(index, s.range[0], s.range[1]);
}

// Kinds 8, 9, 11, 12 and 14: one data set per column (scalars) or per three columns
// (vectors) of the records read (a listed table), load-case IDs from the given one on. The
// caller has made sure that records were stored (no data set is made without values) and
// that the IDs are free and within int32.
ResultFileRead readresultcolumns(const RecordTable& t, const PostKind& pk, int32_t n, int32_t caseid,
                                 const std::string& title) {
  ResultFileRead r;
  r.caseid = caseid;
  const bool vector = pk.vectorflag != 0;
  const int32_t sets = vector ? n / 3 : n;
  const int32_t width = vector ? 3 : 1;
  int32_t target = 0;
  switch (pk.kind) {
    case 8: target = 0; break;
    case 9: target = 2; break;
    case 11: target = 1; break;
    case 12: target = 5; break;
    default: target = 7; break;
  }
  const size_t records = t.present.size();
  for (int32_t k = 0; k < sets; ++k) {
    const int32_t index = post_add_case(target, width, caseid + k, title, 0);
    if (index < 0) break;
    if (r.index < 0) r.index = index;
    ++r.sets;
    ResultSet& s = poststore.sets[static_cast<size_t>(index)];
    for (size_t i = 0; i < records; ++i) {
      const size_t e = static_cast<size_t>(t.present[i]);
      s.present[e] = 1;
      const float* from = t.values.data() + i * static_cast<size_t>(t.width) + static_cast<size_t>(k * width);
      std::copy(from, from + width, s.values.data() + e * static_cast<size_t>(width));
    }
    if (vector) {
      storerange(index);
      equalcheck(index);
    }
  }
  r.records = t.stored;
  r.hints = t.hints;
  for (std::string& h : reportreading(t.reading)) r.hints.push_back(std::move(h));
  return r;
}

// Refuses a file with its message (shown already, or shown here with the arguments).
ResultFileRead refused(FileResult why, int32_t id, const std::string& text) {
  ResultFileRead r;
  r.result = why;
  r.messageid = id;
  r.message = text;
  return r;
}
template <typename... A>
ResultFileRead refusal(FileResult why, int32_t id, A... args) {
  return refused(why, id, shownmessage(id, args...));
}

// The records read, set against the file and the structure (the reading's report filled
// in): a refusal where they are no data set of this structure, or none (what was left out
// shown as hints) where they are stored.
std::optional<ResultFileRead> judged(RecordTable& t, const std::string& path, bool elements, int32_t entries) {
  ResultReading& reading = t.reading;
  reading.file = path;
  reading.elements = elements;
  reading.entries = entries;
  reading.stored = t.stored;
  reading.unknown = t.settled.unknownrecords;
  reading.firstunknown = t.settled.firstunknownid;
  reading.named = t.stored + t.settled.repeatedrecords;
  // Most records naming nothing of the structure: a file of another mesh.
  if (std::string shown = anothermesh(reading); !shown.empty()) return refused(FileResult::wrongkind, 66312, shown);
  reportskipped(t, path);
  // A data set exists for the values it receives: none, none made (the store as it was).
  if (t.stored == 0) {
    if (std::string early = endedearly(reading); !early.empty()) t.hints.push_back(early);
    ResultFileRead r = refusal(FileResult::empty, 64995, path.c_str());
    r.hints = std::move(t.hints);
    return r;
  }
  return std::nullopt;
}

// 0 when no data set holds one of the count load-case IDs from id on. Otherwise 1, or with
// overwrite 0 once the sets that hold them are deleted.
int32_t checkcaseids(int32_t id, int64_t count, bool overwrite) {
  bool held = false;
  for (int64_t k = 0; k < count && !held; ++k) held = findcaseid(static_cast<int32_t>(id + k)) >= 0;
  if (!held) return 0;
  if (!overwrite) return 1;
  for (int64_t k = 0; k < count; ++k) checkcaseid(static_cast<int32_t>(id + k), true);
  return 0;
}

}  // namespace

int32_t checkvaluesperelement(int32_t n, int32_t kind) {
  const StructureContainer& fe = festruct;
  int32_t largest = 0, volume = 0;
  for (int32_t e = 1; e <= fe.elemcount && fe.hasrows(); ++e) {
    const int32_t code = fe.row(e)[1];
    largest = std::max(largest, elemtypenodes(code));
    const int32_t family = (code / 10) % 10;
    if (family >= 6 && family <= 8) volume = std::max(volume, family);
  }
  const int32_t faces = volume == 8 ? 6 : (volume == 7 ? 4 : (volume == 6 ? 5 : 0));
  if (kind == 4 && n != faces) msgid(63475);
  if (kind == 3 && n > largest) msgid(63475);
  return largest;
}

void interpolatemidside(float* values, int32_t valuesperentry, int32_t elemcount) {
  struct Pairs {
    int32_t type;
    int32_t count;
    int32_t p[12][3];
  };
  static constexpr Pairs kTables[] = {
      {32, 3, {{4, 1, 2}, {5, 2, 3}, {6, 3, 1}}},
      {42, 4, {{5, 1, 2}, {6, 2, 3}, {7, 3, 4}, {8, 4, 1}}},
      {62, 9, {{7, 1, 2}, {8, 2, 3}, {9, 3, 1}, {10, 1, 4}, {11, 2, 5}, {12, 3, 6}, {13, 4, 5}, {14, 5, 6}, {15, 6, 4}}},
      {72, 6, {{5, 1, 2}, {6, 2, 3}, {7, 3, 1}, {8, 1, 4}, {9, 2, 4}, {10, 3, 4}}},
      {82, 12, {{9, 1, 2}, {10, 2, 3}, {11, 3, 4}, {12, 4, 1}, {13, 1, 5}, {14, 2, 6}, {15, 3, 7}, {16, 4, 8},
                {17, 5, 6}, {18, 6, 7}, {19, 7, 8}, {20, 8, 5}}}};
  const StructureContainer& fe = festruct;
  const int32_t elems = std::min(elemcount, fe.hasrows() ? fe.elemcount : 0);
  for (int32_t e = 1; e <= elems; ++e) {
    const int32_t type = fe.row(e)[1];
    for (const Pairs& t : kTables) {
      if (t.type != type) continue;
      float* v = values + static_cast<size_t>(e) * static_cast<size_t>(valuesperentry) - 1;  // 1-based
      for (int32_t k = 0; k < t.count; ++k)
        if (t.p[k][0] <= valuesperentry) v[t.p[k][0]] = (v[t.p[k][1]] + v[t.p[k][2]]) / 2.0f;
    }
  }
}

namespace {

// The points per element side of the grid kinds (20 to 22) against the FE structure's
// elements: a refusal where they do not fit (a family beyond quadrilaterals, too few or too
// many points, fewer values than the points of a quadrilateral need).
std::optional<ResultFileRead> gridpointsrefused(int32_t points, int32_t n) {
  const StructureContainer& fe = festruct;
  bool triangles = false, quads = false;
  for (int32_t e = 1; e <= fe.elemcount && fe.hasrows(); ++e) {
    const int32_t family = (fe.row(e)[1] / 10) % 10;
    if (family > 4) return refusal(FileResult::refused, 63610);
    triangles = triangles || family == 3;
    quads = quads || family == 4;
  }
  if (triangles && (points < 2 || points > 4)) return refusal(FileResult::refused, 63611, 4);
  if (quads && (points < 2 || points > 6)) return refusal(FileResult::refused, 63611, 6);
  if (quads && n < points * points) return refusal(FileResult::refused, 63612);
  return std::nullopt;
}

}  // namespace

ResultFileRead readresultfile(const std::string& path, int32_t caseid, bool overwrite) {
  if (!poststore.exists()) createpoststore();
  if (!poststore.exists()) return refused(FileResult::refused, 0, "");
  return post_read_ascii(path, caseid, overwrite);
}

ResultFileRead post_read_ascii(const std::string& path, int32_t caseid, bool overwrite) {
  std::string text;
  if (const FileResult fr = readtextfile(path, text); fr != FileResult::ok) {
    const int error = errno;  // of the attempt to open: nothing ran since
    if (fr == FileResult::notregular) return refusal(fr, 64984, path.c_str());
    if (fr == FileResult::toolarge) {
      const std::string shown = filetoolargetext(path, kMaxResultTextBytes);
      msgtext(shown.c_str());
      return refused(fr, 64987, shown);
    }
    if (fr == FileResult::cannotopen) return refused(fr, 66317, resultopenfailure(path, error));
    return refusal(fr, 63470);
  }
  // A file of nothing but blanks holds no header and no record: named as one without values.
  if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos) return refusal(FileResult::empty, 64995, path.c_str());
  TextLines lines(text);
  std::string_view first;
  int32_t header[7];
  NumberList fault;
  const int32_t given = lines.next(first) ? headerints(first, header, 7, &fault) : 0;
  if (given < 0) {
    // A word of the first line that is no integer, or a load-case ID beyond int32: named.
    const std::string shown = filenumbertext(path, 1, fault.word, fault.status);
    msgtext(shown.c_str());
    return refused(FileResult::damaged, fault.status == NumberScan::range ? 65905 : 65904, shown);
  }
  if (given < 3) return refusal(FileResult::damaged, 63466);
  const int32_t kind = header[0];
  int32_t n = header[1];
  int32_t id = header[2];
  int32_t points = 0;
  if (kind >= 20 && kind <= 22) {
    points = header[3] != 0 ? header[3] : static_cast<int32_t>(std::sqrt(static_cast<double>(std::max(n, 0))));
    if (std::optional<ResultFileRead> r = gridpointsrefused(points, n)) return *r;
  }
  int32_t stored = n;  // values per entry in the store (kind 3 may raise it)
  bool raised = false;
  if (kind == 3 || kind == 4) {
    const int32_t m = checkvaluesperelement(n, kind);
    if (kind == 3 && m > n) {
      stored = m;
      raised = true;
    }
    if (kind == 4 && m < n) return refused(FileResult::refused, 63475, loadtext(63475));
  }
  const PostKind* pk = postkind(kind);
  if (pk == nullptr) {
    return refusal(FileResult::refused, 64993, kind);
  }
  if (caseid > 0) id = caseid;
  std::string_view titleline, formatline;
  bool formatend = false;
  bool titleend = false;
  lines.next(titleline, &titleend);
  const bool hasthird = lines.next(formatline, &formatend);
  // The title is the line as read with its line end (one line feed, a carriage return
  // before it being part of the end): so the ".pos" file keeps it.
  std::string title(titleline);
  while (!title.empty() && title.back() == '\r') title.pop_back();
  if (titleend) title += '\n';
  const bool formatted =
      hasthird && formatline.size() + (formatend ? 1 : 0) > 3 &&
      formatline.find_first_not_of(" \t\r\n") != std::string_view::npos;
  if (pk->vectorflag) {
    n = static_cast<int32_t>(std::min<int64_t>(int64_t{n} * 3, INT32_MAX));
    stored = n;
  }
  if (pk->valuecount > 0 && n != pk->valuecount) {
    return refusal(FileResult::refused, 63469);
  }
  // The values of a record take some bytes each (a number and its blank; a column of a
  // fixed format at least): a count the rest of the file cannot hold is no count of it, and
  // no memory is taken for it.
  const size_t body = std::min(text.size(), lines.offset());
  const int64_t rest = static_cast<int64_t>(text.size() - body);
  const int64_t per = formatted ? 1 : kTextNumberBytes;
  // A file without a record holds no values, whatever its header counts.
  if (text.find_first_not_of(" \t\r\n", body) == std::string::npos)
    return refusal(FileResult::empty, 64995, path.c_str());
  const std::optional<ReservableCount> valuesper = reservablecount(AnnouncedCount(n), per, rest);
  if (!valuesper) {
    const std::string shown = counttoolargetext(path, "the values per record", AnnouncedCount(n), fillablecount(rest, per));
    msgtext(shown.c_str());
    return refused(FileResult::toolarge, 65920, shown);
  }
  const bool columns = kind == 8 || kind == 9 || kind == 11 || kind == 12 || kind == 14;
  const int64_t entries = pk->elementbased ? poststore.elemcount : poststore.nodecount;
  // What the new data sets take: each its values and a flag per entry.
  const int64_t sets = columns ? (pk->vectorflag ? n / 3 : n) : 1;
  if (n < 0 || stored < 0 || (entries + 1) * (std::max(stored, 1) + sets) > kMaxResultValues ||
      sets > kMaxColumnSets) {
    return refusal(FileResult::toolarge, 64994, stored, static_cast<int32_t>(entries));
  }
  // Each data set takes the next load-case ID: the last of them stays within int32.
  if (id > std::numeric_limits<int32_t>::max() - (sets - 1))
    return refusal(FileResult::refused, 65055, static_cast<int32_t>(sets), id);
  if (formatted) {
    ResultFormat format;
    if (parseformat(formatlistof(formatline), format) < 0) {
      return refusal(FileResult::damaged, 63643);
    }
  }
  // Every record is read before anything of the store changes.
  RecordTable t;
  // A record's width: the values per record as judged, or the values per element of the
  // structure's element types where they raise it (a few dozen at most).
  if (raised && static_cast<size_t>(stored) > kMostValuesPerElement) return refused(FileResult::refused, 63475, loadtext(63475));
  const ReservableCount width =
      columns || !raised ? *valuesper : ReservableCount::upto<kMostValuesPerElement>(static_cast<size_t>(stored));
  t.make(heldcount(pk->elementbased ? poststore.elemids : poststore.nodeids), width, columns);
  const bool elements = pk->elementbased != 0;
  RecordFault bad;
  bool read = true;
  if (formatted) {
    // A record takes at least one line: the lines behind the header bound the records; the
    // columns of a multi-column file go into one entry each.
    const int64_t capacity =
        columns ? entries + 1 : std::min<int64_t>(lines.remaininglines() + 1, INT32_MAX);
    read = readformattedrecords(text, t, *valuesper, static_cast<int32_t>(capacity), elements, columns,
                                pk->vectorflag != 0, bad);
    if (!read && bad.kind == RecordFaultKind::none) return refused(FileResult::damaged, 63470, loadtext(63470));
  } else {
    read = readfreerecords(lines, t, *valuesper, elements, pk->vectorflag != 0, bad);
  }
  // A record that cannot be read: the whole file is refused, whatever stands before it.
  if (!read) return refused(FileResult::damaged, recordfaultmessage(bad), recordfailure(path, bad));
  if (std::optional<ResultFileRead> r = judged(t, path, elements, static_cast<int32_t>(entries))) return *r;
  if (checkcaseids(id, sets, overwrite) != 0) {
    ResultFileRead r = refused(FileResult::exists, 0, "");
    r.caseid = id;
    return r;
  }
  if (columns) return readresultcolumns(t, *pk, n, id, title);
  ResultFileRead r;
  r.caseid = id;
  r.index = post_add_case(kind, stored, id, title, points);
  if (r.index < 0) return refused(FileResult::refused, 0, "");
  r.sets = 1;
  r.records = t.stored;
  r.hints = std::move(t.hints);
  ResultSet& s = poststore.sets[static_cast<size_t>(r.index)];
  s.values = std::move(t.values);
  s.present = std::move(t.present);
  if (raised) interpolatemidside(s.values.data(), stored, poststore.elemcount);
  storerange(r.index);
  for (std::string& h : reportreading(t.reading)) r.hints.push_back(std::move(h));
  equalcheck(r.index);
  return r;
}
