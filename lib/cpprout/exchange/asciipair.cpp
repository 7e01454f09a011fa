#include "cpprout/exchange/asciipair.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cpprout/exchange/readmesh.h"
#include "cpprout/exchange/textscan.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/waitcursor.h"
#include "cpprout/model/appendstruct.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/settle.h"
#include "cpprout/model/state.h"
#include "cpprout/post/services.h"

namespace {

// Words of one element record as the reader collects it.
constexpr int32_t kRecordWords = 45;
constexpr int32_t kMinWidth = 5;
constexpr int32_t kProgressStep = 5000;
constexpr int32_t kPolygonEntries = 40;
// The first line holds a width only when it is short: it is looked at up to here.
constexpr size_t kFirstLine = 255;

bool ispolygon(int32_t code) { return code == 105 || code == 400; }

// The element records as read: each padded to at least the words its type is copied with
// (entries + 4), so that the row pointers handed on never reach past a record.
struct ElementRecords {
  std::vector<int32_t> words;
  std::vector<size_t> starts;
  int32_t width = 12;  // the row width the scratch structure gets
  int32_t count() const { return static_cast<int32_t>(starts.size()); }
};

// A word where a number stands that is none: the report names its line and the word.
FileResult nonumber(AsciiReadReport& report, int32_t line, std::string_view word, NumberScan why) {
  report.fault = AsciiFault::nonumber;
  report.line = line;
  report.word = std::string(word);
  report.why = why;
  return FileResult::damaged;
}

// What the next word holds where an integer stands.
enum class IntWord { read, end, none };
IntWord nextint(TextScanner& in, std::string& word, int32_t& v, NumberScan& why) {
  if (!in.word(word)) return IntWord::end;
  why = scanint(word, v);
  return why == NumberScan::ok ? IntWord::read : IntWord::none;
}

// Reads the width line, if any: 0 when the first line is element data (the reader is then
// started again from the beginning), -1 with the report filled when the width is refused.
int32_t readwidthline(std::FILE* f, TextScanner& in, AsciiReadReport& report) {
  std::string first;
  if (!in.line(first, kFirstLine)) return 0;
  int32_t values[1];
  const NumberList list = scanintlist(first, values, 1);
  if (list.status != NumberScan::ok) {
    nonumber(report, 1, list.word, list.status);
    return -1;
  }
  if (list.count == 1) {
    if (values[0] < kMinWidth || values[0] > kRecordWords) {
      report.fault = AsciiFault::badwidth;
      report.value = values[0];
      return -1;
    }
    return values[0];
  }
  std::rewind(f);
  in = TextScanner(f);
  return 0;
}

FileResult readelements(std::FILE* f, ElementRecords& out, AsciiReadReport& report) {
  TextScanner in(f);
  const int32_t width = readwidthline(f, in, report);
  if (width < 0) return FileResult::damaged;
  std::string word;
  NumberScan why = NumberScan::ok;
  // Every word is an integer: one that is none refuses the file.
  bool bad = false;
  const auto next = [&](int32_t& v) {
    const IntWord w = nextint(in, word, v, why);
    bad = w == IntWord::none;
    return w == IntWord::read;
  };
  int32_t row[kRecordWords];
  int32_t id = 0, code = 0;
  bool haveid = next(id);
  while (haveid) {
    if (abortflag) {
      report.fault = AsciiFault::aborted;
      return FileResult::refused;
    }
    if (!next(code)) {
      if (bad) break;
      report.fault = AsciiFault::incomplete;  // an ID alone at the end of the file
      report.element = out.count() + 1;
      return FileResult::damaged;
    }
    const int32_t element = out.count() + 1;
    const int32_t k = elemtypenodes(code);
    if (k == 0) {
      report.fault = AsciiFault::badtype;
      report.value = code;
      report.element = element;
      return FileResult::damaged;
    }
    std::fill(row, row + kRecordWords, 0);
    row[0] = id;
    row[1] = code;
    const int32_t entries = width > 0 ? width - 4 : k;
    const bool polygon = width == 0 && ispolygon(code);
    bool complete = next(row[2]) && next(row[3]);
    int32_t used = 4;
    for (int32_t q = 0; complete && q < entries; ++q) {
      complete = next(row[4 + q]);
      if (!complete) break;
      used = 5 + q;
      // The polygon is closed by the entry that repeats its first (an empty first entry
      // closes nothing: such a record, as it is written, holds all 40 entries).
      if (polygon && q > 0 && row[4] != 0 && row[4 + q] == row[4]) break;
    }
    if (bad) break;
    if (!complete) {
      report.fault = AsciiFault::incomplete;
      report.element = element;
      return FileResult::damaged;
    }
    const int32_t stored = std::max(used, k + 4);
    out.starts.push_back(out.words.size());
    out.words.insert(out.words.end(), row, row + stored);
    out.width = std::max({out.width, k + 4, elemrowlength(row, kRecordWords)});
    if (out.count() % kProgressStep == 0) msgidf(63272, out.count());
    haveid = next(id);
  }
  if (bad) return nonumber(report, in.linenumber(), word, why);
  report.elements = out.count();
  return FileResult::ok;
}

struct NodeRecords {
  std::vector<int32_t> ids;
  std::vector<float> coords;  // 3 per node, from node 1
};

FileResult readnodes(std::FILE* f, NodeRecords& out, AsciiReadReport& report) {
  TextScanner in(f);
  std::string word;
  while (true) {
    if (abortflag) {
      report.fault = AsciiFault::aborted;
      return FileResult::refused;
    }
    int32_t id = 0;
    NumberScan why = NumberScan::ok;
    const IntWord w = nextint(in, word, id, why);
    if (w == IntWord::end) break;
    if (w == IntWord::none) return nonumber(report, in.linenumber(), word, why);
    float xyz[3];
    bool whole = true;
    for (float& c : xyz) {
      if (!in.word(word)) {
        whole = false;
        break;
      }
      why = scanfloat(word, c);
      if (why == NumberScan::range) {
        report.fault = AsciiFault::badnode;
        report.node = static_cast<int32_t>(out.ids.size()) + 1;
        return FileResult::damaged;
      }
      if (why != NumberScan::ok) return nonumber(report, in.linenumber(), word, why);
    }
    if (!whole) break;  // a record that cannot be read whole ends the nodes
    out.ids.push_back(id);
    out.coords.insert(out.coords.end(), xyz, xyz + 3);
    const int32_t n = static_cast<int32_t>(out.ids.size());
    if (n % kProgressStep == 0) msgidf(63273, n);
  }
  report.nodes = static_cast<int32_t>(out.ids.size());
  return FileResult::ok;
}

// The node IDs the rows name that no node has, each counted once.
int32_t missingnodeids(const ReadMesh& mesh) {
  std::vector<int32_t> ids(mesh.nodeids);
  std::sort(ids.begin(), ids.end());
  std::vector<int32_t> missing;
  const size_t stride = static_cast<size_t>(mesh.stride);
  for (size_t w = 0; w < mesh.rows.size(); ++w) {
    const int32_t v = mesh.rows[w];
    if (w % stride < 4 || v == 0) continue;
    // The magnitude of INT32_MIN is no ID of a node either.
    const int64_t h = std::llabs(int64_t{v});
    if (h > INT32_MAX || !std::binary_search(ids.begin(), ids.end(), static_cast<int32_t>(h)))
      missing.push_back(static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX)));
  }
  std::sort(missing.begin(), missing.end());
  return static_cast<int32_t>(std::unique(missing.begin(), missing.end()) - missing.begin());
}

// Which nodes (1-based) the rows name.
std::vector<char> nodesused(const ReadMesh& mesh) {
  const int32_t n = mesh.nodecount();
  std::vector<char> used;
  assignfor(used, heldcount(mesh.nodeids).plus<1>(), 1, char{0});
  const size_t stride = static_cast<size_t>(mesh.stride);
  for (size_t w = 0; w < mesh.rows.size(); ++w) {
    if (w % stride < 4) continue;
    const int64_t v = std::llabs(int64_t{mesh.rows[w]});
    if (v >= 1 && v <= n) used[static_cast<size_t>(v)] = 1;
  }
  return used;
}

// Keeps the used nodes in their order, closing the gaps, and renumbers every node entry.
// Returns the number of nodes removed.
int32_t dropnodes(ReadMesh& mesh, const std::vector<char>& used) {
  const int32_t count = mesh.nodecount();
  std::vector<int32_t> newindex;
  assignfor(newindex, heldcount(mesh.nodeids).plus<1>(), 1, 0);
  int32_t n = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (!used[static_cast<size_t>(i)]) continue;
    newindex[static_cast<size_t>(i)] = ++n;
    if (n == i) continue;
    std::copy_n(mesh.coords.begin() + 3 * static_cast<ptrdiff_t>(i - 1), 3,
                mesh.coords.begin() + 3 * static_cast<ptrdiff_t>(n - 1));
    mesh.nodeids[static_cast<size_t>(n - 1)] = mesh.nodeids[static_cast<size_t>(i - 1)];
  }
  const int32_t removed = count - n;
  if (removed == 0) return 0;
  shrinkfor(mesh.nodeids, static_cast<size_t>(n));
  shrinkfor(mesh.coords, 3 * static_cast<size_t>(n));
  const size_t stride = static_cast<size_t>(mesh.stride);
  for (size_t w = 0; w < mesh.rows.size(); ++w) {
    const int32_t v = mesh.rows[w];
    if (w % stride < 4 || v == 0) continue;
    const int64_t old = std::llabs(int64_t{v});
    const int32_t now = old <= count ? newindex[static_cast<size_t>(old)] : 0;
    mesh.rows[w] = v < 0 ? -now : now;
  }
  return removed;
}

bool inrange(int32_t v, const AsciiIdRange& r) { return v >= r.from && v <= r.to; }

// Decimals of the node file for the largest absolute coordinate.
int32_t nodedecimals(float largest) {
  if (!(largest >= 10.0f)) return 8;
  return std::max(0, 7 - static_cast<int32_t>(std::floor(std::log10(static_cast<double>(largest)))));
}

void writetext(WordFileWriter& w, const std::string& text) { w.bytes(text.data(), text.size()); }

// The values of one element record as written: the row's words with node indices turned
// into node IDs; a polygon up to the entry that repeats its first, or all 40 entries.
void recordvalues(const StructureContainer& s, const int32_t* row, std::vector<int32_t>& out) {
  out.clear();
  const int32_t code = row[1];
  const int32_t k = elemtypenodes(code);
  int32_t entries = std::min(k + 4, s.rowwidth) - 4;
  std::vector<int32_t> nodes(row + 4, row + 4 + std::max(entries, 0));
  if (ispolygon(code)) {
    resizefor(nodes, ReservableCount::constant<kPolygonEntries>());
    entries = kPolygonEntries;
    for (int32_t q = 1; q < kPolygonEntries; ++q)
      if (nodes[0] != 0 && nodes[static_cast<size_t>(q)] == nodes[0]) {
        entries = q + 1;
        break;
      }
  }
  out.assign(row, row + 4);
  for (int32_t q = 0; q < entries; ++q) {
    const int32_t v = nodes[static_cast<size_t>(q)];
    const int64_t n = std::llabs(int64_t{v});
    const int32_t id = (n >= 1 && n <= s.nodecount) ? s.nodeids[static_cast<size_t>(n)] : 0;
    out.push_back(v < 0 ? -id : id);
  }
}

}  // namespace

FileResult readfilepair(const std::string& name, ReadMesh& mesh, AsciiReadReport& report) {
  report = AsciiReadReport{};
  mesh = ReadMesh();
  const std::string efe = withextension(name, ".efe");
  const std::string efp = withextension(name, ".efp");
  FileResult why;
  FilePtr elemfile = openforreading(name.empty() ? std::string() : efe, why);
  if (!elemfile) {
    report.fault = why == FileResult::notregular ? AsciiFault::notregular : AsciiFault::cannotopen;
    report.file = efe;
    return why;
  }
  FilePtr nodefile = openforreading(efp, why);
  if (!nodefile) {
    report.fault = why == FileResult::notregular ? AsciiFault::notregular : AsciiFault::cannotopen;
    report.file = efp;
    return why;
  }
  // A file of holes would be walked for minutes to find nothing.
  for (const auto& [file, path] : {std::pair{elemfile.get(), efe}, std::pair{nodefile.get(), efp}})
    if (sparsefile(file)) {
      report.fault = AsciiFault::toolarge;
      report.file = path;
      return FileResult::toolarge;
    }
  const int32_t cursor = waitcursor(1);
  struct CursorBack {
    int32_t before;
    ~CursorBack() {
      if (!before) waitcursor(0);
    }
  } cursorback{cursor};

  abortflag = 0;
  ElementRecords elements;
  FileResult result = readelements(elemfile.get(), elements, report);
  if (report.fault == AsciiFault::nonumber) report.file = efe;
  if (result != FileResult::ok) return result;
  if (elements.count() == 0) {
    report.fault = AsciiFault::noelements;
    report.file = efe;
    return FileResult::empty;
  }
  abortflag = 0;
  NodeRecords nodes;
  result = readnodes(nodefile.get(), nodes, report);
  if (report.fault == AsciiFault::nonumber) report.file = efp;
  if (result != FileResult::ok) return result;
  const int32_t nodecount = static_cast<int32_t>(nodes.ids.size());
  if (nodecount == 0) {
    report.fault = AsciiFault::nonodes;
    report.file = efp;
    return FileResult::empty;
  }

  // The rows as the types have them (their node entries still node IDs), each as wide as
  // the widest.
  const int32_t n = elements.count();
  mesh.stride = elements.width;
  reservefor(mesh.rows, heldcount(elements.starts), static_cast<size_t>(mesh.stride));  // records read, not announced
  for (int32_t e = 0; e < n; ++e) {
    const size_t start = elements.starts[static_cast<size_t>(e)];
    const size_t end = e + 1 < n ? elements.starts[static_cast<size_t>(e) + 1] : elements.words.size();
    const int32_t* row = elements.words.data() + start;
    const size_t words = std::min<size_t>({static_cast<size_t>(elemtypenodes(row[1]) + 4), end - start,
                                           static_cast<size_t>(mesh.stride)});
    mesh.rows.insert(mesh.rows.end(), row, row + words);
    for (size_t k = words; k < static_cast<size_t>(mesh.stride); ++k) mesh.rows.push_back(0);
  }
  mesh.nodeids = std::move(nodes.ids);
  mesh.coords = std::move(nodes.coords);

  // Every node ID the rows name must be in the node file; the rows are then given node
  // positions (and, unless the IDs are 1..N in order, the nodes no element uses go).
  report.value = missingnodeids(mesh);
  if (report.value > 0) {
    report.fault = AsciiFault::missingnodes;
    mesh = ReadMesh();
    return FileResult::damaged;
  }
  resolvenodeids(mesh, report.resolved, true);
  const std::vector<char> used = nodesused(mesh);
  report.isolated = static_cast<int32_t>(std::count(used.begin() + 1, used.end(), 0));
  return FileResult::ok;
}

int32_t settleisolatednodes(ReadMesh& mesh, bool remove) {
  const std::vector<char> used = nodesused(mesh);
  const int32_t isolated = static_cast<int32_t>(std::count(used.begin() + 1, used.end(), 0));
  if (isolated == 0) return 0;
  if (remove) {
    dropnodes(mesh, used);
    msgidf(63659, isolated);
    return isolated;
  }
  int32_t largestid = 0, largestgroup = 0, largestmech = 0;
  const size_t stride = static_cast<size_t>(mesh.stride);
  for (size_t at = 0; at + stride <= mesh.rows.size(); at += stride) {
    largestid = std::max(largestid, mesh.rows[at]);
    largestmech = std::max(largestmech, mesh.rows[at + 2]);
    largestgroup = std::max(largestgroup, mesh.rows[at + 3]);
  }
  // IDs at the top of the range are not counted past it (the append renumbers clashes).
  largestid = std::min(largestid, INT32_MAX - isolated);
  largestmech = std::min(largestmech, INT32_MAX - 1);
  largestgroup = std::min(largestgroup, INT32_MAX - 1);
  for (int32_t i = 1; i <= mesh.nodecount(); ++i) {
    if (used[static_cast<size_t>(i)]) continue;
    const size_t at = mesh.rows.size();
    for (size_t k = 0; k < stride; ++k) mesh.rows.push_back(0);
    mesh.rows[at] = ++largestid;
    mesh.rows[at + 1] = 1;
    mesh.rows[at + 2] = largestmech + 1;
    mesh.rows[at + 3] = largestgroup + 1;
    mesh.rows[at + 4] = i;
  }
  return isolated;
}

int32_t keepidranges(ReadMesh& mesh, const AsciiIdRange ranges[kAsciiRanges]) {
  AsciiIdRange r[kAsciiRanges];
  bool active = false;
  for (int32_t k = 0; k < kAsciiRanges; ++k) {
    r[k] = ranges[k];
    if (r[k].to < r[k].from) r[k].to = r[k].from;
    active = active || r[k].from != 0;
  }
  if (!active) return mesh.elemcount();
  // Element ID, type code, group ID, mechanical type ID: row words 0, 1, 3, 2.
  static constexpr int32_t kWord[kAsciiRanges] = {0, 1, 3, 2};
  const int32_t before = mesh.elemcount();
  std::vector<char> drop;
  assignfor(drop, heldcount(mesh.rows, static_cast<size_t>(mesh.stride)), 1, char{0});
  for (int32_t e = 0; e < before; ++e) {
    const int32_t* row = mesh.rows.data() + static_cast<size_t>(e) * mesh.stride;
    bool match = false;
    for (int32_t k = 0; k < kAsciiRanges && !match; ++k) match = r[k].from != 0 && inrange(row[kWord[k]], r[k]);
    drop[static_cast<size_t>(e)] = match ? 0 : 1;
  }
  const int32_t kept = keepunmarked(mesh.rows.data(), before, mesh.stride, drop);
  shrinkfor(mesh.rows, static_cast<size_t>(kept) * static_cast<size_t>(mesh.stride));
  msgidf(63274, before, kept);
  dropnodes(mesh, nodesused(mesh));
  return kept;
}

int32_t appendasciimesh(ReadMesh&& mesh, const AsciiAppend& a, SettleReport& settled) {
  const int32_t target = a.target == 1 ? 1 : 2;
  // As appendstructure takes a pair: merged within the tolerance its edges give, clashing
  // IDs renumbered, the file's node IDs kept; judged once merged.
  const MeshPlace place{.type = target, .append = !a.replace, .merge = true, .renumber = true, .keepnodeids = true};
  SettledMesh read = settlereadmesh(std::move(mesh), settled, place);
  if (read.elemcount() == 0) return -1;
  if (a.replace) freestruct(target);
  StructureContainer& t = structbytype(target);
  const int32_t first = t.hasrows() ? t.elemcount + 1 : 1;
  if (!storereadmesh(std::move(read))) return -1;
  clearpostdata();
  compactstruct(target);
  if (a.newgroup)
    for (int32_t e = first; e <= t.elemcount; ++e) t.editrow(e)[3] = a.group;
  msgidf(63531, t.elemcount);
  return t.elemcount;
}

FileResult ascii_write(const std::string& name, int32_t type, std::string& written,
                       std::string& failedfile, ElementKinds& leftout) {
  leftout = ElementKinds{};
  StructureContainer& s = structbytype(type == 1 ? 1 : 2);
  int32_t selected = 0;
  if (s.hasrows())
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      if (s.elemselect[static_cast<size_t>(e)] <= 0) continue;
      ++selected;
      // A record is as long as its type's node entries: a type without them has none.
      const int32_t* row = s.row(e);
      if (elemtypenodes(row[1]) == 0) leftout.add(row[0], row[1], row[2], LeftOutWhy::notcarried);
      else if (row[0] <= 0) leftout.add(row[0], row[1], row[2], LeftOutWhy::noid);
    }
  if (selected == 0) return FileResult::empty;
  if (!leftout.empty()) return FileResult::refused;
  const bool all = selected == s.elemcount;
  // The nodes written: every node when every element goes, else those the selected
  // elements refer to, in node order.
  std::vector<char> nodes;
  assignfor(nodes, heldupto(s.coords, int64_t{std::max(s.nodecount, 0)} + 1), 1, static_cast<char>(all ? 1 : 0));
  nodes[0] = 0;
  if (!all)
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      if (s.elemselect[static_cast<size_t>(e)] <= 0) continue;
      const int32_t* row = s.row(e);
      for (int32_t w = 4; w < s.rowwidth; ++w) {
        const int64_t n = std::llabs(int64_t{row[w]});
        if (n >= 1 && n <= s.nodecount) nodes[static_cast<size_t>(n)] = 1;
      }
    }

  const std::string efe = withextension(name, ".efe");
  const std::string efp = withextension(name, ".efp");
  WordFileWriter elemfile, nodefile;
  if (!elemfile.open(efe)) {
    failedfile = efe;
    return FileResult::cannotopen;
  }
  if (!nodefile.open(efp)) {
    failedfile = efp;
    return FileResult::cannotopen;
  }
  std::string text;
  std::vector<int32_t> values;
  char field[24];
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    if (s.elemselect[static_cast<size_t>(e)] <= 0) continue;
    recordvalues(s, row, values);
    for (size_t j = 1; j <= values.size(); ++j) {
      std::snprintf(field, sizeof field, "%8d%c", values[j - 1], j % 8 == 0 ? '\n' : ' ');
      text += field;
    }
    if (values.size() % 8 != 0) text += '\n';
    if (text.size() > (1u << 16)) {
      writetext(elemfile, text);
      text.clear();
    }
  }
  writetext(elemfile, text);
  text.clear();

  float largest = 0.0f;
  for (int32_t n = 1; n <= s.nodecount; ++n)
    if (nodes[static_cast<size_t>(n)])
      for (int k = 0; k < 3; ++k) largest = std::max(largest, std::fabs(s.coord(n)[k]));
  const int decimals = nodedecimals(largest);
  char line[160];
  for (int32_t n = 1; n <= s.nodecount; ++n) {
    if (!nodes[static_cast<size_t>(n)]) continue;
    const float* c = s.coord(n);
    std::snprintf(line, sizeof line, "%9d %12.*f %12.*f %12.*f\n", s.nodeids[static_cast<size_t>(n)], decimals,
                  static_cast<double>(c[0]), decimals, static_cast<double>(c[1]), decimals,
                  static_cast<double>(c[2]));
    text += line;
    if (text.size() > (1u << 16)) {
      writetext(nodefile, text);
      text.clear();
    }
  }
  writetext(nodefile, text);
  // The pair goes in place together or not at all: an element file beside the old node
  // file would name nodes that file does not hold.
  SafeFileWriter* const pair[2] = {&elemfile, &nodefile};
  if (const int failed = SafeFileWriter::commitall(pair, 2); failed >= 0) {
    failedfile = failed == 0 ? efe : efp;
    return FileResult::cannotwrite;
  }
  if (all)
    for (int32_t n = 1; n <= s.nodecount; ++n) s.nodeselect[static_cast<size_t>(n)] = 1;
  written = efp;
  return FileResult::ok;
}
