// A result file cut anywhere in its records: a cut at a record's start or behind its last
// value reads the whole records before it (the last value as far as it stands), a cut
// anywhere else in a record refuses the file naming the line where it ends, the record's ID
// as it stands and the values before the end, and leaves the store as it was. What the
// cut leaves is worked out here from where the test put each ID and value into the text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "cpprout/post/poststore.h"
#include "cpprout/post/resultfile.h"
#include "post/resultfixture.h"
#include "support/property.h"

namespace {

// A plate of 3 x 3 quadrilaterals: 16 nodes, IDs 101 to 116. The file's first record, of
// the last node, is never cut (the records the cut falls in come behind it).
constexpr int32_t kNodes = 16;

struct CutCase {
  bool vectors = false;                      // kind 1 (three values a record), else kind 0
  std::vector<int32_t> nodes;                // the node (0-based) of each record, in file order
  std::vector<int32_t> thousandths;          // the values, three or one a record
  std::vector<int32_t> split;                // per record: 1 when its last value stands on a line of its own
  int32_t cutrecord = 0, cutoffset = 0;      // where the cut falls, taken modulo the records and their lengths
};

// Where the test put each part of a record into the text.
struct Span {
  size_t start = 0, idend = 0, end = 0;  // end: behind its line feed
  std::vector<size_t> valuestart, valueend;
};
struct Layout {
  std::string text;
  size_t header = 0;
  std::vector<Span> spans;
  size_t cut = 0;
};

int32_t perrecord(const CutCase& c) { return c.vectors ? 3 : 1; }

Layout layout(const CutCase& c) {
  Layout l;
  l.text = c.vectors ? "1 1 7\ndisplacement\n\n116 1.5 2.5 3.5\n" : "0 1 7\ntemperature\n\n116 1.5\n";
  l.header = l.text.size();
  const int32_t n = perrecord(c);
  for (size_t r = 0; r < c.nodes.size(); ++r) {
    Span s;
    s.start = l.text.size();
    l.text += std::to_string(101 + c.nodes[r]);
    s.idend = l.text.size();
    for (int32_t j = 0; j < n; ++j) {
      l.text += c.split[r] && j == n - 1 ? "\n" : " ";
      const int32_t v = c.thousandths[r * static_cast<size_t>(n) + static_cast<size_t>(j)];
      char word[32];
      std::snprintf(word, sizeof word, "%d.%03d", v / 1000, v % 1000);
      s.valuestart.push_back(l.text.size());
      l.text += word;
      s.valueend.push_back(l.text.size());
    }
    l.text += "\n";
    s.end = l.text.size();
    l.spans.push_back(s);
  }
  const size_t records = l.spans.size();
  const size_t k = static_cast<size_t>(c.cutrecord) % (records + 1);
  if (k == records) {
    l.cut = l.text.size();
  } else {
    const Span& s = l.spans[k];
    l.cut = s.start + static_cast<size_t>(c.cutoffset) % (s.end - s.start);
  }
  return l;
}

std::ostream& operator<<(std::ostream& os, const CutCase& c) {
  const Layout l = layout(c);
  return os << "file:\n" << l.text << "cut at byte " << l.cut << ", leaving:\n" << l.text.substr(0, l.cut) << "|\n";
}

// The record the cut falls in (its index), or the number of records when it falls at a
// record's start or the end.
size_t cutrecord(const Layout& l) {
  for (size_t k = 0; k < l.spans.size(); ++k)
    if (l.cut > l.spans[k].start && l.cut < l.spans[k].end) return k;
  return l.spans.size();
}

rc::Gen<CutCase> cuts() {
  return rc::gen::mapcat(rc::gen::pair(property::between(0, 1), property::between(1, 12)), [](std::pair<int, int> p) {
    const bool vectors = p.first == 1;
    const size_t records = static_cast<size_t>(p.second);
    return rc::gen::apply(
        [vectors](std::vector<int32_t> nodes, std::vector<int32_t> values, std::vector<int32_t> split, int32_t k,
                  int32_t offset) {
          CutCase c;
          c.vectors = vectors;
          // The nodes drawn, each once, in the order first drawn.
          for (size_t r = 0; r < nodes.size(); ++r) {
            if (std::find(c.nodes.begin(), c.nodes.end(), nodes[r]) != c.nodes.end()) continue;
            c.nodes.push_back(nodes[r]);
            const int32_t n = vectors ? 3 : 1;
            for (int32_t j = 0; j < n; ++j) c.thousandths.push_back(values[r * 3 + static_cast<size_t>(j)]);
            c.split.push_back(vectors ? split[r] : 0);
          }
          c.cutrecord = k;
          c.cutoffset = offset;
          return c;
        },
        rc::gen::container<std::vector<int32_t>>(records, property::between(0, kNodes - 2)),
        rc::gen::container<std::vector<int32_t>>(3 * records, property::between(0, 99999)),
        rc::gen::container<std::vector<int32_t>>(records, property::between(0, 1)), property::between(0, 12),
        property::between(0, 40));
  });
}

property::Generator<CutCase> cutfiles() {
  using C = const CutCase&;
  const auto inside = [](bool (*on)(const Layout&, const Span&)) {
    return [on](C c) {
      const Layout l = layout(c);
      const size_t k = cutrecord(l);
      return k < l.spans.size() && on(l, l.spans[k]);
    };
  };
  return property::edged(
      cuts(),
      {{"the whole file", [](C c) { return layout(c).cut == layout(c).text.size(); }},
       {"a cut behind the first record", [](C c) { return layout(c).cut == layout(c).header; }},
       {"a cut at the start of a later record",
        [](C c) {
          const Layout l = layout(c);
          return l.cut > l.header && l.cut < l.text.size() && cutrecord(l) == l.spans.size();
        }},
       {"a cut inside an ID", inside([](const Layout& l, const Span& s) { return l.cut < s.idend; })},
       {"a cut between the values of a record",
        inside([](const Layout& l, const Span& s) { return l.cut > s.valuestart[0] && l.cut <= s.valuestart.back(); })},
       {"a cut inside a record's last value",
        inside([](const Layout& l, const Span& s) { return l.cut > s.valuestart.back() && l.cut < s.valueend.back(); })},
       {"a cut behind the line break inside a record",
        inside([](const Layout& l, const Span& s) {
          return l.cut == s.valuestart.back() && l.text[l.cut - 1] == '\n';
        })}});
}

// A result-file fixture per case: the plate, with a data set of the file's load case stored.
class Cut : public ResultFileTest {
 public:
  void TestBody() override {}
  void begin() {
    SetUp();
    plate(3, 3);
  }
  void end() { TearDown(); }
  using ResultFileTest::write;
};

}  // namespace

VORNIKA_PROPERTY(ResultFileCut, ReadsTheWholeRecordsBeforeTheCutOrRefusesTheFile, 80, cutfiles(), (const CutCase& c)) {
  const Layout l = layout(c);
  const std::string cuttext = l.text.substr(0, l.cut);
  const int32_t n = perrecord(c);
  Cut t;
  t.begin();
  const std::string path = t.write("cut.txt", cuttext);
  const ResultFileRead first =
      readresultfile(t.write("whole.txt", c.vectors ? "1 1 7\nd\n\n116 9 9 9\n" : "0 1 7\nt\n\n116 9\n"), 0, true);
  const PostStore before = poststore;
  const ResultFileRead r = readresultfile(path, 0, true);
  const PostStore after = poststore;
  t.end();
  RC_ASSERT(first.result == FileResult::ok);
  const size_t k = cutrecord(l);
  const bool incomplete = k < l.spans.size() && l.cut <= l.spans[k].valuestart.back();
  if (incomplete) {
    // The line the file ends in, the ID as it stands, the values wholly or partly before the end.
    const Span& s = l.spans[k];
    const int64_t line = std::count(cuttext.begin(), cuttext.end(), '\n') + (cuttext.back() == '\n' ? 0 : 1);
    int32_t before_end = 0;
    for (const size_t v : s.valuestart) before_end += v < l.cut ? 1 : 0;
    const std::string id = cuttext.substr(s.start, std::min(s.idend, l.cut) - s.start);
    const std::string said = ", line " + std::to_string(line) + ": the file ends inside the record of ID " + id + " (" +
                             std::to_string(before_end) + " of its " + std::to_string(n) + " values";
    RC_ASSERT(r.result == FileResult::damaged);
    if (r.message.find(said) == std::string::npos) RC_FAIL(r.message + "\nwanted: " + said);
    RC_ASSERT(after == before);
    return;
  }
  // The records before the cut, and the one it falls behind the last value of.
  size_t whole = k < l.spans.size() ? 1 : 0;
  for (const Span& span : l.spans) whole += span.end <= l.cut ? 1 : 0;
  RC_ASSERT(r.result == FileResult::ok);
  RC_ASSERT(r.records == static_cast<int32_t>(whole) + 1);
  RC_ASSERT(after.setcount() == 1);
  const ResultSet& s = after.sets[0];
  RC_ASSERT(s.loadcase == 7);
  std::vector<int32_t> present(kNodes + 1, 0);
  present[kNodes] = 1;
  RC_ASSERT(s.value(kNodes, 0) == 1.5f);
  for (size_t rec = 0; rec < whole; ++rec) {
    const int32_t node = c.nodes[rec] + 1;  // the plate's nodes lie in ID order
    present[static_cast<size_t>(node)] = 1;
    for (int32_t j = 0; j < n; ++j) {
      const size_t from = l.spans[rec].valuestart[static_cast<size_t>(j)];
      const size_t to = std::min(l.spans[rec].valueend[static_cast<size_t>(j)], l.cut);
      const float wanted = std::strtof(cuttext.substr(from, to - from).c_str(), nullptr);
      RC_ASSERT(s.value(node, j) == wanted);
    }
  }
  RC_ASSERT(s.present == present);
}
