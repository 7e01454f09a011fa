// The result file (".pos") over generated result stores: every real it carries (each data
// set's values, and the smallest and largest value the reader kept) is the store's bit for
// bit, as read by a reader of the file's words of this test's own, and the program's reader
// gives the store back bit for bit. The file holds every float as its word: no value is out
// of its reach.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "cpprout/post/posfile.h"
#include "cpprout/post/poststore.h"
#include "post/resultfixture.h"
#include "support/edgereals.h"
#include "support/property.h"

namespace {

// A generated data set: its kind, values per entry and integration points, which entries
// have values, the values of every entry (entry 0 holds none) and the kept range.
struct SetCase {
  int32_t kind = 0, valuecount = 1, points = 0;
  std::vector<int32_t> present;
  std::vector<float> values;
  std::vector<float> range;
};

std::ostream& operator<<(std::ostream& os, const std::vector<SetCase>& sets) {
  char text[40];
  for (const SetCase& s : sets) {
    os << "kind " << s.kind << ", " << s.valuecount << " values, points " << s.points << ", range";
    for (const float v : s.range) std::snprintf(text, sizeof text, " %a", static_cast<double>(v)), os << text;
    os << ":";
    for (size_t k = 0; k < s.values.size(); ++k) {
      if (k % static_cast<size_t>(s.valuecount) == 0) os << (s.present[k / static_cast<size_t>(s.valuecount)] ? " |" : " -");
      std::snprintf(text, sizeof text, " %a", static_cast<double>(s.values[k]));
      os << text;
    }
    os << "\n";
  }
  return os;
}

// The store's structure: a plate of 2 x 1 quadrilaterals, 6 nodes and 2 elements.
constexpr int32_t kNodes = 6, kElements = 2;

// Node scalars and vectors (0, 1), element scalars, values and vectors (2, 3, 5, 7), values
// at integration points (20, 21), and further element values (30, 31).
struct KindCase {
  int32_t kind, valuecount, points;
};
rc::Gen<KindCase> kinds() {
  return rc::gen::oneOf(
      rc::gen::element(KindCase{0, 1, 0}, KindCase{1, 3, 0}, KindCase{2, 1, 0}, KindCase{5, 3, 0}, KindCase{7, 3, 0},
                       KindCase{30, 1, 0}, KindCase{31, 2, 0}),
      rc::gen::apply([](int32_t n) { return KindCase{3, n, 0}; }, property::between(1, 4)),
      rc::gen::apply([](int32_t n, int32_t p) { return KindCase{20, n, p < 2 ? 0 : p}; }, property::between(1, 4),
                     property::between(1, 6)),
      rc::gen::apply([](int32_t n) { return KindCase{21, 3 * n, 2}; }, property::between(1, 2)));
}

rc::Gen<SetCase> sets() {
  return rc::gen::mapcat(kinds(), [](KindCase k) {
    const int32_t entries = postkind(k.kind)->elementbased ? kElements : kNodes;
    const size_t n = static_cast<size_t>((entries + 1) * k.valuecount);
    return rc::gen::apply(
        [k, entries](std::vector<int32_t> present, std::vector<float> values, std::vector<float> range) {
          SetCase s{k.kind, k.valuecount, k.points, std::move(present), std::move(values), std::move(range)};
          s.present.insert(s.present.begin(), 0);
          std::fill_n(s.values.begin(), s.valuecount, 0.0f);  // entry 0 holds none
          (void)entries;
          return s;
        },
        rc::gen::container<std::vector<int32_t>>(static_cast<size_t>(entries), property::between(0, 1)),
        rc::gen::container<std::vector<float>>(n, edgereals::reals<float>()),
        rc::gen::container<std::vector<float>>(2, edgereals::reals<float>()));
  });
}

std::vector<float> floatsof(const std::vector<SetCase>& sets) {
  std::vector<float> out;
  for (const SetCase& s : sets) {
    out.insert(out.end(), s.values.begin() + s.valuecount, s.values.end());
    out.insert(out.end(), s.range.begin(), s.range.end());
  }
  return out;
}

property::Generator<std::vector<SetCase>> stores() {
  const auto gen = rc::gen::mapcat(property::between(1, 5), [](int n) {
    return rc::gen::container<std::vector<SetCase>>(static_cast<size_t>(n), sets());
  });
  using S = const std::vector<SetCase>&;
  std::vector<property::Edge<std::vector<SetCase>>> edges =
      edgereals::recordedges<std::vector<SetCase>, float>(floatsof);
  const auto anyset = [](bool (*on)(const SetCase&)) {
    return [on](S sets) { return std::any_of(sets.begin(), sets.end(), on); };
  };
  edges.insert(edges.end(), {{"a set of node values", anyset([](const SetCase& s) { return s.kind <= 1; })},
                             {"a set at integration points", anyset([](const SetCase& s) { return s.points > 0; })},
                             {"an entry without a value", anyset([](const SetCase& s) {
                                return std::count(s.present.begin() + 1, s.present.end(), 0) > 0;
                              })}});
  return property::edged(gen, edges);
}

// --- The file's words, read here ------------------------------------------------------------

// The reals of a result file: a header of 10 words (version, sets, slots, nodes, elements),
// the node IDs and the element IDs (index 0 included), per slot its kind, values per entry,
// points and load-case ID, per slot two floats of its range, per slot the bytes of its values,
// of its flags and of its title; then per set its title, its flags and its values.
struct FileSets {
  std::vector<std::vector<float>> values, ranges;
  std::vector<std::vector<int32_t>> present;
  bool whole = false;
};
FileSets readsets(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  size_t at = 0;
  bool ok = true;
  const auto word = [&]() {
    uint32_t w = 0;
    if (at + 4 > bytes.size()) return ok = false, w;
    for (size_t b = 0; b < 4; ++b) w |= uint32_t{bytes[at + b]} << (8 * b);
    at += 4;
    return w;
  };
  const auto integer = [&]() { return static_cast<int32_t>(word()); };
  const auto real = [&]() {
    const uint32_t w = word();
    float v;
    std::memcpy(&v, &w, 4);
    return v;
  };
  FileSets f;
  int32_t head[10];
  for (int32_t& h : head) h = integer();
  if (!ok || head[0] != 3) return f;
  const int32_t sets = head[1], slots = head[2];
  at += 4 * static_cast<size_t>(head[3] + 1 + head[4] + 1);
  std::vector<int32_t> slotwords(4 * static_cast<size_t>(slots));
  for (int32_t& w : slotwords) w = integer();
  std::vector<float> range(2 * static_cast<size_t>(slots));
  for (float& v : range) v = real();
  std::vector<int32_t> counts(3 * static_cast<size_t>(slots));
  for (int32_t& c : counts) c = integer();
  for (int32_t s = 0; s < sets && ok; ++s) {
    const size_t valuebytes = static_cast<size_t>(counts[static_cast<size_t>(s)]);
    const size_t flagbytes = static_cast<size_t>(counts[static_cast<size_t>(slots + s)]);
    at += static_cast<size_t>(counts[static_cast<size_t>(2 * slots + s)]);  // the title
    std::vector<int32_t> flags(flagbytes / 4);
    for (int32_t& v : flags) v = integer();
    std::vector<float> values(valuebytes / 4);
    for (float& v : values) v = real();
    f.present.push_back(flags);
    f.values.push_back(values);
    f.ranges.push_back({range[2 * static_cast<size_t>(s)], range[2 * static_cast<size_t>(s) + 1]});
  }
  f.whole = ok && at == bytes.size();
  return f;
}

bool samebits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), 4 * a.size()) == 0);
}

// A result-file fixture per case: a plate of 2 x 1 quadrilaterals as the FE structure.
class Store : public ResultFileTest {
 public:
  void TestBody() override {}
  void begin() {
    SetUp();
    plate(2, 1);
  }
  void end() { TearDown(); }
  std::string file(const char* leaf) const { return (folder / leaf).string(); }
};

}  // namespace

VORNIKA_PROPERTY(PosFileReals, EveryRealReadsBackBitForBit, 60, stores(), (const std::vector<SetCase>& cases)) {
  Store t;
  t.begin();
  for (size_t k = 0; k < cases.size(); ++k) {
    const SetCase& c = cases[k];
    const int32_t index = post_add_case(c.kind, c.valuecount, static_cast<int32_t>(k + 1), "set\n", c.points);
    RC_ASSERT(index >= 0);
    ResultSet& set = poststore.sets[static_cast<size_t>(index)];
    RC_ASSERT(set.values.size() == c.values.size());
    set.present = c.present;
    set.values = c.values;
    set.range[0] = c.range[0];
    set.range[1] = c.range[1];
  }
  std::string name = t.file("results.pos");
  const FileResult written = post_write_pos(name);
  const FileSets file = readsets(name);
  const PostStore before = poststore;
  const FileResult read = post_read_pos(name).result;
  const PostStore after = poststore;
  t.end();
  RC_ASSERT(written == FileResult::ok);
  RC_ASSERT(file.whole);
  RC_ASSERT(file.values.size() == cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    if (!samebits(file.values[k], cases[k].values)) RC_FAIL("the file's values of set " + std::to_string(k + 1) + " differ");
    if (!samebits(file.ranges[k], cases[k].range)) RC_FAIL("the file's range of set " + std::to_string(k + 1) + " differs");
    RC_ASSERT(file.present[k] == cases[k].present);
  }
  RC_ASSERT(read == FileResult::ok);
  RC_ASSERT(after.sets.size() == before.sets.size());
  for (size_t k = 0; k < before.sets.size(); ++k) {
    if (!samebits(after.sets[k].values, before.sets[k].values)) RC_FAIL("set " + std::to_string(k + 1) + " read back differs");
    RC_ASSERT(std::memcmp(after.sets[k].range, before.sets[k].range, sizeof before.sets[k].range) == 0);
  }
}
