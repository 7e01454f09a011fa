// A replayed line is read once into the groups its command declares: the counts of every
// group are checked in one place, and a refused line changes nothing. The table shows each
// refusal; the property writes lines of generated layouts with the journal's own field
// builder, spoils some of them the ways lines are spoiled, and judges the reading by what
// the test put in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "support/property.h"

namespace {

class JournalRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearjournalrefusal();
    clearrunfailures();
  }
  void TearDown() override { clearjournalrefusal(); }
};

// A line of three groups: two ints and a real, a list of three reals, a file name.
struct Read {
  int32_t a = -1, b = -1;
  float f = -1;
  std::string vector = "keep", file = "keep";
  bool ok = false;
};
constexpr ListCount kVector{"Vector", 3, 3};

Read readline(const std::string& line) {
  Read r;
  JournalRecord record(line.c_str());
  record.group(1).values(r.a, r.b, r.f).orfirst(2).field("settings");
  record.group(2).list(r.vector, 40, kVector);
  record.group(3).name(r.file).required();
  r.ok = record.read();
  return r;
}

TEST_F(JournalRecordTest, CountsAreCheckedOnceAndARefusedLineChangesNothing) {
  const struct {
    const char* line;
    const char* said;  // null: read
  } cases[] = {
      {"#cmd _1 1 2 0.5 _2 0,0,1 _3 ./a ", nullptr},
      {"#cmd _1 1 2 _2 0,0,1 _3 ./a ", nullptr},  // an older line: f keeps its value
      {"#cmd _3 ./a ", nullptr},                  // optional groups missing
      {"#cmd _1 1 2 0.5 9 _2 0,0,1 _3 ./a ", "group _1 (settings) holds 4 values, but takes 2 or 3"},
      {"#cmd _1 1 _2 0,0,1 _3 ./a ", "group _1 (settings) holds 1 values, but takes 2 or 3"},
      {"#cmd _1 1 2 x _2 0,0,1 _3 ./a ", "\"x\" is no number"},
      {"#cmd _1 1.5 2 0 _2 0,0,1 _3 ./a ", "\"1.5\""},
      {"#cmd _1 1 2 0.5 _2 0,0,1,0 _3 ./a ", "Vector takes 3 numbers, but \"0,0,1,0\" holds 4"},
      {"#cmd _1 1 2 0.5 _2 0,1 _3 ./a ", "Vector takes 3 numbers, but \"0,1\" holds 2"},
      {"#cmd _1 1 2 0.5 _2 12,5 0 0 _3 ./a ", "a decimal comma?"},
      {"#cmd _1 1 2 0.5 _2 0,0,1 ", "group _3 is missing"},
      {"#cmd _1 1 2 0.5 _2 0,0,1 _3 ./a ./b ", "group _3 (a file name) holds 2 values, but takes 1"},
      {"#cmd _1 1 2 0.5 _2 0,0,1 _3 ./a _4 7 ", "group _4 is no group of this line"},
      {"#cmd 12 _1 1 2 0.5 _2 0,0,1 _3 ./a ", "the words before the first group is no group"},
      {"#cmd _1 1 2 0.5 _2 0,0,1 _3 ./a _1 3 4 ", "group _1 stands twice in the line"},
      {"#cmd _0 1 _3 ./a ", "group _0 is no group of this line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearjournalrefusal();
    resetmessages();
    const int32_t failures = runfailures();
    const Read r = readline(c.line);
    EXPECT_EQ(r.ok, c.said == nullptr);
    if (c.said == nullptr) {
      EXPECT_EQ(runfailures(), failures);
      EXPECT_FALSE(journalrefused(c.line));
      continue;
    }
    EXPECT_EQ(runfailures(), failures + 1) << messagewindowtext();
    EXPECT_NE(messagewindowtext().find(c.said), std::string::npos) << messagewindowtext();
    EXPECT_TRUE(journalrefused(c.line));
    // Nothing changed: every variable holds what it held before.
    EXPECT_EQ(r.a, -1);
    EXPECT_EQ(r.b, -1);
    EXPECT_EQ(r.f, -1.0f);
    EXPECT_EQ(r.vector, "keep");
    EXPECT_EQ(r.file, "keep");
  }
  const Read older = readline("#cmd _1 4 5 _3 ./a ");
  EXPECT_EQ(older.a, 4);
  EXPECT_EQ(older.b, 5);
  EXPECT_EQ(older.f, -1.0f);
  EXPECT_EQ(older.vector, "keep");
}

// A group whose count another group gives: the pairs of a division.
TEST_F(JournalRecordTest, ACountFromAnotherGroupIsTheCountHeld) {
  for (const auto& [line, ok] : std::vector<std::pair<std::string, bool>>{
           {"#d $g _1 2 5 _2 1 2 3 4 ", true}, {"#d $g _1 2 5 _2 1 2 3 ", false}, {"#d $g _1 1 5 _2 1 2 3 4 ", false}}) {
    SCOPED_TRACE(line);
    clearjournalrefusal();
    int32_t pairs = -1, m = -1;
    std::vector<int32_t> nodes{9};
    JournalRecord r(line.c_str());
    EXPECT_EQ(r.action(), 'g');
    r.group(1).values(pairs, m);
    r.group(2).ints(nodes, 1, 0, 2, 40);
    EXPECT_EQ(r.read(), ok);
    EXPECT_EQ(nodes, ok ? std::vector<int32_t>({1, 2, 3, 4}) : std::vector<int32_t>({9}));
    EXPECT_EQ(pairs, ok ? 2 : -1);
  }
}

// What a line's declarations depend on is peeked at first; lists of reals, counts in pairs and
// bounded from below, and escaped texts checked once decoded.
TEST_F(JournalRecordTest, PeekedCountsPairsAndTexts) {
  const struct {
    const char* line;
    bool ok;
  } cases[] = {{"#v 364 $s _1 3 _2 0.5 1 2.5 _3 1 2 3 4 _4 a%26b ", true},
               {"#v 364 $s _1 3 _2 0.5 1 _3 1 2 3 4 _4 a%26b ", false},   // two reals where _1 says three
               {"#v 364 $s _1 3 _2 0.5 1 2.5 _3 1 2 3 _4 a%26b ", false},  // no pairs
               {"#v 364 $s _1 3 _2 0.5 1 2.5 _3 _4 a%26b ", false},        // fewer than two
               {"#v 364 $s _1 3 _2 0.5 1 2.5 _3 1 2 _4 abcde%26 ", false},  // six characters, decoded
               {"#v 364 $s _1 3 _2 0.5 1 2.5 _3 1 2 _4 _ ", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearjournalrefusal();
    JournalRecord r(c.line);
    int32_t page = 0, count = 0;
    ASSERT_TRUE(r.peek(0, 0, page));
    EXPECT_EQ(page, 364);
    ASSERT_TRUE(r.peek(1, 0, count));
    EXPECT_FALSE(r.peek(4, 0, count));  // no integer there: nothing read
    EXPECT_EQ(count, 3);
    int32_t p = -1, n = -1;
    std::vector<float> reals{-1};
    std::vector<int32_t> pairs{-1};
    std::string text = "keep";
    r.group(0).values(p);
    r.group(1).values(n);
    r.group(2).floats(reals, count, count);
    r.group(3).ints(pairs, 2, 8).multipleof(2);
    r.group(4).text(text, 6);
    EXPECT_EQ(r.read(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(text, "keep");
      EXPECT_EQ(reals, std::vector<float>{-1});
      continue;
    }
    EXPECT_EQ(reals, (std::vector<float>{0.5f, 1, 2.5f}));
    EXPECT_EQ(text, std::string(c.line).find("_4 _") != std::string::npos ? "" : "a&b");
  }
}

// A list that takes three numbers or none.
TEST_F(JournalRecordTest, AListOfThreeOrNone) {
  constexpr ListCount kOrientation{"Orientation", 3, 3, true};
  for (const auto& [text, ok] : std::vector<std::pair<std::string, bool>>{{"", true}, {"0,0,1", true}, {"0,1", false}}) {
    clearjournalrefusal();
    resetmessages();
    EXPECT_EQ(listcount(text, kOrientation), ok) << text;
    if (!ok) {
      EXPECT_NE(messagewindowtext().find("Orientation takes 3 numbers or none, but \"0,1\" holds 2"), std::string::npos)
          << messagewindowtext();
    }
  }
}

// --- The property ----------------------------------------------------------------------------

// A group of a generated layout: values of the kinds in order, or a list of reals.
struct GroupSpec {
  std::vector<int> kinds;  // 0 int32, 1 float, 2 double; empty: a list of reals
  std::vector<double> values;
  bool required = false;
};
enum class Spoil { none, onemore, oneless, stray, twice, noword, missingrequired, toolong };
struct Case {
  std::vector<GroupSpec> groups;  // groups _1 .. _n
  Spoil spoil = Spoil::none;
  int32_t at = 0;  // the group spoiled
};

// The line the journal's field builder writes for the case, spoiled as it says.
std::string lineof(const Case& c) {
  JournalFields f("$s ");
  for (size_t g = 0; g < c.groups.size(); ++g) {
    const GroupSpec& s = c.groups[g];
    const bool spoiled = static_cast<int32_t>(g) == c.at;
    if (spoiled && c.spoil == Spoil::missingrequired) continue;
    f.group(static_cast<int32_t>(g) + 1);
    if (s.kinds.empty()) {
      std::vector<float> list;
      for (const double v : s.values) list.push_back(static_cast<float>(v));
      // Too long for its field: sixty numbers more.
      if (spoiled && c.spoil == Spoil::toolong) list.insert(list.end(), 60, 1.0f);
      f.list(list);
    } else {
      size_t n = s.kinds.size();
      if (spoiled && c.spoil == Spoil::oneless) --n;
      for (size_t k = 0; k < n; ++k) {
        if (s.kinds[k] == 0) f << static_cast<int32_t>(s.values[k]);
        else if (s.kinds[k] == 1) f << static_cast<float>(s.values[k]);
        else f << s.values[k];
      }
      if (spoiled && c.spoil == Spoil::onemore) f << 7;
      if (spoiled && c.spoil == Spoil::noword) f.word("x7");
    }
    if (spoiled && c.spoil == Spoil::twice) f.group(static_cast<int32_t>(g) + 1) << 1;
  }
  if (c.spoil == Spoil::stray) f.group(static_cast<int32_t>(c.groups.size()) + 1) << 1;
  return "#cmd " + f.text();
}

bool spoils(const Case& c) {
  if (c.spoil == Spoil::none) return false;
  const GroupSpec& s = c.groups[static_cast<size_t>(c.at)];
  switch (c.spoil) {
    case Spoil::onemore:
    case Spoil::oneless:
    case Spoil::noword: return !s.kinds.empty();
    case Spoil::missingrequired: return s.required;
    case Spoil::toolong: return s.kinds.empty();
    default: return true;
  }
}

rc::Gen<GroupSpec> groupspecs() {
  return rc::gen::mapcat(property::between(0, 5), [](int n) {
    return rc::gen::apply(
        [n](const std::vector<int>& kinds, const std::vector<double>& values, bool required) {
          GroupSpec s;
          if (n > 0) s.kinds = kinds;
          s.values = values;
          for (size_t k = 0; k < s.kinds.size(); ++k)
            if (s.kinds[k] == 0) s.values[k] = std::trunc(std::fmin(std::fmax(s.values[k], -2147483648.0), 2147483647.0));
          s.required = required;
          return s;
        },
        rc::gen::container<std::vector<int>>(static_cast<size_t>(std::max(n, 1)), property::between(0, 2)),
        rc::gen::container<std::vector<double>>(
            static_cast<size_t>(n > 0 ? n : 3),
            rc::gen::oneOf(rc::gen::element(0.0, -0.0, 1e-7, 0.2849004, -2147483648.0, 2147483647.0, 3e38),
                           rc::gen::map(property::between(-1000000, 1000000), [](int v) { return v / 1000.0; }))),
        rc::gen::arbitrary<bool>());
  });
}

property::Generator<Case> cases() {
  const rc::Gen<Case> gen = rc::gen::mapcat(property::between(1, 7), [](int groups) {
    return rc::gen::apply(
        [](std::vector<GroupSpec> specs, int spoil, int at) {
          Case c;
          c.groups = std::move(specs);
          c.spoil = static_cast<Spoil>(spoil);
          c.at = at % static_cast<int>(c.groups.size());
          return c;
        },
        rc::gen::container<std::vector<GroupSpec>>(static_cast<size_t>(groups), groupspecs()), property::between(0, 7),
        property::between(0, 6));
  });
  using C = const Case&;
  auto spoiledby = [](Spoil s) { return [s](C c) { return c.spoil == s && spoils(c); }; };
  return property::edged(gen, {{"a sound line", [](C c) { return c.spoil == Spoil::none; }},
                               {"a value more", spoiledby(Spoil::onemore)},
                               {"a value less", spoiledby(Spoil::oneless)},
                               {"a group no declaration names", spoiledby(Spoil::stray)},
                               {"a group twice", spoiledby(Spoil::twice)},
                               {"a word that is no number", spoiledby(Spoil::noword)},
                               {"a required group missing", spoiledby(Spoil::missingrequired)},
                               {"a list longer than its field", spoiledby(Spoil::toolong)},
                               {"seven groups", [](C c) { return c.groups.size() == 7; }},
                               {"a group of five values", [](C c) {
                                  for (const GroupSpec& s : c.groups)
                                    if (s.kinds.size() == 5) return true;
                                  return false;
                                }}});
}

}  // namespace

// A line is read when it holds what its layout declares, and then every value reads back as
// written; a line spoiled any way is refused, and then nothing changes.
VORNIKA_PROPERTY(JournalRecordProperty, LinesReadAsDeclaredOrChangeNothing, 300, cases(), (const Case& c)) {
  clearjournalrefusal();
  const std::string line = lineof(c);
  RC_LOG() << line << " spoiled " << static_cast<int>(c.spoil) << " at " << c.at << "\n";
  JournalRecord record(line.c_str());
  std::vector<std::vector<int32_t>> ints(c.groups.size(), std::vector<int32_t>(5, -77));
  std::vector<std::vector<float>> floats(c.groups.size(), std::vector<float>(5, -77.0f));
  std::vector<std::vector<double>> doubles(c.groups.size(), std::vector<double>(5, -77.0));
  std::vector<std::string> lists(c.groups.size(), "keep");
  for (size_t g = 0; g < c.groups.size(); ++g) {
    const GroupSpec& s = c.groups[g];
    JournalRecord::Group& group = record.group(static_cast<int32_t>(g) + 1);
    if (s.kinds.empty()) {
      group.list(lists[g], 60);
    } else {
      // One declaration per value, in order, each into the slot of its kind.
      for (size_t k = 0; k < s.kinds.size(); ++k) {
        if (s.kinds[k] == 0) group.values(ints[g][k]);
        else if (s.kinds[k] == 1) group.values(floats[g][k]);
        else group.values(doubles[g][k]);
      }
    }
    if (s.required) group.required();
  }
  const bool read = record.read();
  RC_ASSERT(read == !spoils(c));
  for (size_t g = 0; g < c.groups.size(); ++g) {
    const GroupSpec& s = c.groups[g];
    if (!read) {
      RC_ASSERT(lists[g] == "keep");
      for (size_t k = 0; k < 5; ++k) RC_ASSERT(ints[g][k] == -77 && floats[g][k] == -77.0f && doubles[g][k] == -77.0);
      continue;
    }
    // A group left out of the line keeps what its variables held.
    const bool missing = c.spoil == Spoil::missingrequired && static_cast<int32_t>(g) == c.at;
    if (s.kinds.empty()) {
      std::string list;
      for (const double v : s.values) list += (list.empty() ? "" : ",") + shortestreal(static_cast<float>(v));
      RC_ASSERT(lists[g] == (missing ? std::string("keep") : list));
      continue;
    }
    for (size_t k = 0; k < s.kinds.size() && missing; ++k) RC_ASSERT(ints[g][k] == -77 && floats[g][k] == -77.0f);
    for (size_t k = 0; k < s.kinds.size() && !missing; ++k) {
      if (s.kinds[k] == 0) RC_ASSERT(ints[g][k] == static_cast<int32_t>(s.values[k]));
      else if (s.kinds[k] == 1) RC_ASSERT(floats[g][k] == static_cast<float>(s.values[k]));
      else RC_ASSERT(doubles[g][k] == s.values[k]);
    }
  }
}
