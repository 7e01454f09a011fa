/*
 * Reads one replayed journal line in three steps. The constructor splits the line into words and
 * sorts them by group, the calling command declares through group() and its chained calls what
 * each group holds and which variables take it, and read() checks the words against these
 * declarations. Values are staged while checking and copied out once the whole line has passed, so
 * a refused line leaves the command's variables as they were. The words are views into the line
 * and the declarations keep addresses, so the line and the declared variables must live until
 * read() returns.
 */
#include "cpprout/framework/journalrecord.h"

#include <algorithm>
#include <cstdio>
#include <variant>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/state.h"

namespace {

constexpr int32_t kGroups = 10;          // 0 (the words before the first tag) and _1 .. _9
constexpr int32_t kStrayGroup = kGroups;  // where the words of "_0" go: no command declares it
// The texts of these ids are used as printf formats: the first takes a string, an integer and two
// strings, the other three take two strings each. A change to the table text must keep that order.
constexpr int32_t kCountRefused = 66170;
constexpr int32_t kGroupMissing = 66171;
constexpr int32_t kNoSuchGroup = 66172;
constexpr int32_t kGroupTwice = 66173;

// Blank, tab, line feed, vertical tab, form feed and carriage return, whatever the locale. A
// negative char fails both tests, so bytes above 127 stay part of a word.
bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Exactly two characters, so "_12" and a lone "_" are values and not tags.
bool tagword(std::string_view w) { return w.size() == 2 && w[0] == '_' && w[1] >= '0' && w[1] <= '9'; }

std::string groupname(int32_t n, const char* field) {
  std::string name = n == 0 ? std::string("the words before the first group") : "group _" + std::to_string(n);
  if (field != nullptr) name += std::string(" (") + field + ")";
  return name;
}

// The counts a group takes, as a refusal says them: "3", "3 or 5", "0 to 16".
std::string countsaid(const std::vector<int32_t>& counts) {
  std::string said;
  for (size_t k = 0; k < counts.size(); ++k) {
    // With 1, 3 and 5 this gives "1, 3 or 5": a comma between the counts and " or " before the
    // last one. The caller sorts them.
    if (k > 0) said += k + 1 == counts.size() ? " or " : ", ";
    said += std::to_string(counts[k]);
  }
  return said;
}

// Shows a finished text and counts it as a failure of the run. The refusals here carry strings,
// which refuse() with its integer arguments cannot format.
void refusetext(const char* text) {
  appendmessage(text);
  noterunfailure(text);
}

// A group that holds another count of values than its declaration takes.
void refusecount(const char* line, const std::string& what, int32_t held, const std::string& counts) {
  // snprintf cuts a longer message at the buffer's end.
  char text[900] = {};
  std::snprintf(text, sizeof text, loadtext(kCountRefused).c_str(), what.c_str(), static_cast<int>(held),
                counts.c_str(), quotedline(line).c_str());
  refusetext(text);
}

// A group that is missing, stands twice, or is declared by no one (id says which).
void refusegroup(const char* line, int32_t id, const std::string& what) {
  char text[900] = {};
  std::snprintf(text, sizeof text, loadtext(id).c_str(), what.c_str(), quotedline(line).c_str());
  refusetext(text);
}

}  // namespace

struct JournalRecord::Words {
  // The extra last place takes the words of "_0", so they cannot mix with the words before the
  // first tag.
  std::vector<std::string_view> groups[kGroups + 1];
  // Kept apart from the words because a tag with no words behind it is present all the same, which
  // differs from a missing group.
  bool present[kGroups + 1] = {};
  int32_t twice = -1;  // a group whose tag stands twice
};

// One value of a group: where it goes, and what it was read as until the line is taken.
struct Target {
  // The kind fixes the real type behind where and the alternative held in staged. stage() and
  // commit() must agree on it, or std::get throws.
  enum Kind { integer, single, real, text } kind;
  void* where;
  size_t size = 0;  // texts: the field's size
  std::variant<int32_t, float, double, std::string> staged{};
};

// What one group was declared to hold. The kind selects which of the fields below count; each
// declaring call sets it, so the last one decides how read() treats the group.
struct JournalRecord::Group::Declared {
  enum Kind { none, values, ints, floats, list, name, words, text } kind = none;
  std::vector<Target> targets;
  std::vector<int32_t> counts;  // values: the counts a line may hold besides the full one
  int32_t only = -1;            // values: the one count the action's lines hold
  // ints
  std::vector<int32_t>* intsout = nullptr;
  // With fromgroup at -1 the count must lie in least..most. Otherwise word fromindex of that
  // group, times factor, gives the count, and most is its upper limit.
  int32_t fromgroup = -1, fromindex = 0, factor = 1, least = 0, most = 0, multiple = 1;
  std::vector<int32_t> stagedints;
  std::vector<float>* floatsout = nullptr;
  std::vector<float> stagedfloats;
  // list, name, words
  std::string* textout = nullptr;
  // Counted in characters without a terminating zero. text() and words() therefore take one off
  // the size they are given, while list() stores its limit unchanged.
  size_t maxlength = 0;
  bool integers = false;
  const ListCount* count = nullptr;
  std::string stagedtext;
  std::vector<std::string>* wordsout = nullptr;
  std::vector<std::string> stagedwords;
  bool required = false;
  const char* field = nullptr;
};

struct JournalRecord::Declarations {
  JournalRecord::Group::Declared groups[kGroups];
  bool declared[kGroups] = {};
};

// "#key $d _1 3 4 _2 5" gives the action 'd', the words "3" and "4" in group 1 and "5" in group 2.
// Nothing is refused here; repeated or stray tags are just recorded for read() to report. A null
// line counts as an empty one.
JournalRecord::JournalRecord(const char* line)
    : line_(line != nullptr ? line : ""), words_(std::make_unique<Words>()), declared_(std::make_unique<Declarations>()) {
  const char* p = line_;
  int32_t group = 0;
  bool first = true;
  while (*p != '\0') {
    while (*p != '\0' && blank(*p)) ++p;
    const char* from = p;
    while (*p != '\0' && !blank(*p)) ++p;
    // Reached when just blanks were left at the end of the line.
    if (p == from) break;
    const std::string_view w(from, static_cast<size_t>(p - from));
    // The keyword is skipped as the first word alone; a later word beginning with "#" is an
    // ordinary value.
    const bool keyword = first && w[0] == '#';
    first = false;
    if (keyword) continue;
    if (tagword(w)) {
      group = w[1] == '0' ? kStrayGroup : w[1] - '0';
      // Keeps the first repeated tag for the message. The words of both places land in the same
      // list, which is why read() must refuse such a line before it counts words.
      if (words_->present[group] && words_->twice < 0) words_->twice = group;
      words_->present[group] = true;
      continue;
    }
    // The first word of this shape is the action wherever it stands in the line; later ones are
    // ordinary words. A text that could look like this needs its "$" escaped when written.
    if (action_ == 0 && w.size() == 2 && w[0] == '$') {
      action_ = w[1];
      continue;
    }
    words_->groups[group].push_back(w);
    // Group 0 has no tag, so it is present through its words. The keyword and the action do not
    // count, and a line without other leading words needs no declaration of group 0.
    if (group == 0) words_->present[0] = true;
  }
}

JournalRecord::~JournalRecord() = default;

// True for a tag without words as well; a number outside 0..9 gives false.
bool JournalRecord::has(int32_t group) const { return group >= 0 && group < kGroups && words_->present[group]; }

// Looks at a value without declaring or refusing anything, so a command can choose its
// declarations by what the line holds. On a missing or unreadable word value stays unchanged.
bool JournalRecord::peek(int32_t group, int32_t index, int32_t& value) const {
  if (group < 0 || group >= kGroups || index < 0) return false;
  const auto& words = words_->groups[group];
  int32_t v = 0;
  if (static_cast<size_t>(index) >= words.size() || scanint(words[static_cast<size_t>(index)], v) != NumberScan::ok)
    return false;
  value = v;
  return true;
}

// A second call with the same number returns the same Group, so a declaration can be continued
// later. Calling it is enough to make the group permitted on the line; with nothing chained to it,
// its words pass unchecked.
JournalRecord::Group& JournalRecord::group(int32_t n) {
  n = std::clamp(n, 0, kGroups - 1);
  for (const auto& g : groups_)
    if (g->number_ == n) return *g;
  declared_->declared[n] = true;
  groups_.push_back(std::unique_ptr<Group>(new Group(*this, n)));
  return *groups_.back();
}

JournalRecord::Group::Declared& JournalRecord::Group::declared() { return record_.declared_->groups[number_]; }

// The order of the addvalue calls is the order of the words on the line: the first target takes
// the first word behind the tag.
void JournalRecord::Group::addvalue(int32_t& v) {
  declared().kind = Declared::values;
  declared().targets.push_back({Target::integer, &v});
}
void JournalRecord::Group::addvalue(float& v) {
  declared().kind = Declared::values;
  declared().targets.push_back({Target::single, &v});
}
void JournalRecord::Group::addvalue(double& v) {
  declared().kind = Declared::values;
  declared().targets.push_back({Target::real, &v});
}
void JournalRecord::Group::addvalue(const JournalText& t) {
  declared().kind = Declared::values;
  declared().targets.push_back({Target::text, &t.text, t.size});
}

// Permits a shorter group besides the full one. With five targets and orfirst(3) a line may hold 3
// or 5 words; with 3, the last two variables keep what they held.
JournalRecord::Group& JournalRecord::Group::orfirst(int32_t count) {
  declared().counts.push_back(count);
  return *this;
}

// Replaces the full count and those of orfirst by this single one. It must not exceed the number
// of declared values, because read() finds the target of a word by the word's index.
JournalRecord::Group& JournalRecord::Group::first(int32_t count) {
  declared().only = count;
  return *this;
}

// Ties the length of this group to a number elsewhere on the line: if word index of the named
// group is 4 and factor is 3, twelve integers are expected. When that word is missing or
// unreadable, 0 to most are accepted here.
JournalRecord::Group& JournalRecord::Group::ints(std::vector<int32_t>& out, int32_t group, int32_t index,
                                                 int32_t factor, int32_t most) {
  Declared& d = declared();
  d.kind = Declared::ints;
  d.intsout = &out;
  d.fromgroup = group;
  d.fromindex = index;
  d.factor = factor;
  d.most = most;
  return *this;
}

JournalRecord::Group& JournalRecord::Group::ints(std::vector<int32_t>& out, int32_t most) { return ints(out, 0, most); }

JournalRecord::Group& JournalRecord::Group::ints(std::vector<int32_t>& out, int32_t least, int32_t most) {
  Declared& d = declared();
  d.kind = Declared::ints;
  d.intsout = &out;
  d.least = least;
  d.most = most;
  return *this;
}

JournalRecord::Group& JournalRecord::Group::floats(std::vector<float>& out, int32_t least, int32_t most) {
  Declared& d = declared();
  d.kind = Declared::floats;
  d.floatsout = &out;
  d.least = least;
  d.most = most;
  return *this;
}

// A k of zero or less becomes 1, so that the remainder taken in read() cannot divide by zero. An
// empty group meets any multiple.
JournalRecord::Group& JournalRecord::Group::multipleof(int32_t k) {
  declared().multiple = k > 0 ? k : 1;
  return *this;
}

// size counts a terminating zero: a size of 20 takes 19 characters, measured after the escapes are
// decoded.
JournalRecord::Group& JournalRecord::Group::text(std::string& out, size_t size) {
  Declared& d = declared();
  d.kind = Declared::text;
  d.textout = &out;
  d.maxlength = size > 0 ? size - 1 : 0;
  return *this;
}

JournalRecord::Group& JournalRecord::Group::list(std::string& text, size_t maxlength, bool integers) {
  Declared& d = declared();
  d.kind = Declared::list;
  d.textout = &text;
  d.maxlength = maxlength;
  d.integers = integers;
  return *this;
}

// Sets up the plain list first and then adds the count rule. The ListCount is kept by address, so
// it must still exist when read() runs.
JournalRecord::Group& JournalRecord::Group::list(std::string& text, size_t maxlength, const ListCount& count,
                                                 bool integers) {
  list(text, maxlength, integers);
  declared().count = &count;
  return *this;
}

JournalRecord::Group& JournalRecord::Group::name(std::string& file) {
  Declared& d = declared();
  d.kind = Declared::name;
  d.textout = &file;
  return *this;
}

// The limit applies to each word by itself, not to the group as a whole.
JournalRecord::Group& JournalRecord::Group::words(std::vector<std::string>& out, size_t size) {
  Declared& d = declared();
  d.kind = Declared::words;
  d.wordsout = &out;
  d.maxlength = size > 0 ? size - 1 : 0;
  return *this;
}

// Without this an absent group is no error and its variables keep their values.
JournalRecord::Group& JournalRecord::Group::required() {
  declared().required = true;
  return *this;
}

JournalRecord::Group& JournalRecord::Group::field(const char* name) {
  declared().field = name;
  return *this;
}

namespace {

// Whether a list of the line is a list of numbers (integers only with integers); otherwise
// the line is refused naming the word that is none.
bool numberlistword(const char* line, std::string_view text, bool integers) {
  // The check uses the type the command will read the list as, so "1.5" can pass as a real but not
  // in an integer list.
  const NumberList list = integers ? checkintlist(text) : checkreallist(text);
  if (list.status == NumberScan::ok) return true;
  refuselinenumber(line, list.word, list.status, integers);
  return false;
}

// A word as the value of a target, staged; false (and the line refused) when it is none.
bool stage(const char* line, std::string_view w, Target& t) {
  NumberScan s = NumberScan::ok;
  switch (t.kind) {
    case Target::integer: {
      int32_t v = 0;
      s = scanint(w, v);
      t.staged = v;
      break;
    }
    case Target::single: {
      float v = 0;
      s = scanfloat(w, v);
      t.staged = v;
      break;
    }
    case Target::real: {
      double v = 0;
      s = scandouble(w, v);
      t.staged = v;
      break;
    }
    case Target::text:
      // The word is measured and stored as it stands on the line, escapes included, unlike a group
      // declared with text().
      if (w.size() + 1 > t.size) {
        refusetoolong(line);
        return false;
      }
      t.staged = std::string(w);
      return true;
  }
  if (s == NumberScan::ok) return true;
  refuselinenumber(line, w, s, t.kind == Target::integer);
  return false;
}

void commit(Target& t) {
  switch (t.kind) {
    case Target::integer: *static_cast<int32_t*>(t.where) = std::get<int32_t>(t.staged); break;
    case Target::single: *static_cast<float*>(t.where) = std::get<float>(t.staged); break;
    case Target::real: *static_cast<double*>(t.where) = std::get<double>(t.staged); break;
    case Target::text: *static_cast<std::string*>(t.where) = std::get<std::string>(t.staged); break;
  }
}

}  // namespace

// Checks in a fixed order: repeated tags, groups nobody declared, then each declared group in
// rising number. The first problem ends the check, so a line gets one refusal. True means the
// variables of all present groups were set.
bool JournalRecord::read() {
  const Words& w = *words_;
  const char* line = line_;
  // Marks this line as the refused one; the paths below go through here after their message is
  // given.
  auto refused = [line]() {
    refusedline = line;
    return false;
  };
  // A line refused earlier stays refused, without a second message.
  if (journalrefused(line)) return false;
  if (w.twice >= 0) {
    refusegroup(line, kGroupTwice, groupname(w.twice, nullptr));
    return refused();
  }
  // Runs one place past the declarable groups to catch "_0". The test n < kGroups must come before
  // the lookup, since declared has no place for it.
  for (int32_t n = 0; n <= kGroups; ++n) {
    if (!w.present[n] || (n < kGroups && declared_->declared[n])) continue;
    refusegroup(line, kNoSuchGroup, n == kStrayGroup ? std::string("group _0") : groupname(n, nullptr));
    return refused();
  }
  for (int32_t n = 0; n < kGroups; ++n) {
    if (!declared_->declared[n]) continue;
    Group::Declared& d = declared_->groups[n];
    const std::vector<std::string_view>& words = w.groups[n];
    if (!w.present[n]) {
      if (!d.required) continue;
      refusegroup(line, kGroupMissing, groupname(n, d.field));
      return refused();
    }
    const int32_t held = static_cast<int32_t>(words.size());
    switch (d.kind) {
      case Group::Declared::none: break;
      case Group::Declared::values: {
        // Five targets with orfirst(3) give the list 5, 3, which is sorted before the message so
        // that it reads "3 or 5".
        std::vector<int32_t> counts{static_cast<int32_t>(d.targets.size())};
        counts.insert(counts.end(), d.counts.begin(), d.counts.end());
        if (d.only >= 0) counts = {d.only};
        if (std::find(counts.begin(), counts.end(), held) == counts.end()) {
          std::sort(counts.begin(), counts.end());
          refusecount(line, groupname(n, d.field), held, countsaid(counts));
          return refused();
        }
        // Goes by the words held, so targets beyond a shorter permitted count are neither staged
        // nor committed.
        for (int32_t k = 0; k < held; ++k)
          if (!stage(line, words[static_cast<size_t>(k)], d.targets[static_cast<size_t>(k)])) return refused();
        break;
      }
      case Group::Declared::ints:
      case Group::Declared::floats: {
        int32_t least = d.least, most = d.most;
        if (d.fromgroup >= 0 && d.fromgroup < kGroups) {
          // The count another group gives; one that does not read is refused with that group.
          const auto& from = w.groups[d.fromgroup];
          int32_t given = 0;
          if (static_cast<size_t>(d.fromindex) < from.size() &&
              scanint(from[static_cast<size_t>(d.fromindex)], given) == NumberScan::ok) {
            // Multiplied in 64 bits and limited before narrowing, so a huge count on the line
            // cannot overflow. With factor 3 and most 100, a given 4 asks for 12 words, 50 for 100
            // and -2 for none.
            const int64_t wanted = static_cast<int64_t>(given) * d.factor;
            least = most = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, d.most));
          }
        }
        if (held < least || held > most || held % d.multiple != 0) {
          // Reads "12" for a fixed count and, for a range in pairs, "0 to 16, a multiple of 2".
          std::string takes = least == most ? std::to_string(most) : std::to_string(least) + " to " + std::to_string(most);
          if (d.multiple > 1) takes += ", a multiple of " + std::to_string(d.multiple);
          refusecount(line, groupname(n, d.field), held, takes);
          return refused();
        }
        const bool integers = d.kind == Group::Declared::ints;
        // Sizes the staging vector of the declared type and empties the other one.
        d.stagedints.assign(integers ? static_cast<size_t>(held) : 0, 0);
        d.stagedfloats.assign(integers ? 0 : static_cast<size_t>(held), 0.0f);
        for (int32_t k = 0; k < held; ++k) {
          const std::string_view word = words[static_cast<size_t>(k)];
          const NumberScan s = integers ? scanint(word, d.stagedints[static_cast<size_t>(k)])
                                        : scanfloat(word, d.stagedfloats[static_cast<size_t>(k)]);
          if (s != NumberScan::ok) {
            refuselinenumber(line, word, s, integers);
            return refused();
          }
        }
        break;
      }
      case Group::Declared::text: {
        if (held > 1) {
          refusecount(line, groupname(n, d.field), held, "1");
          return refused();
        }
        // A lone "_" stands for an empty text, as does a tag with nothing behind it. A real
        // leading "_" is written as "%5F", so the two cannot be confused.
        std::string text = held == 1 && words[0] != "_" ? decodejournalword(std::string(words[0])) : std::string();
        if (text.size() > d.maxlength) {
          refusetoolong(line);
          return refused();
        }
        d.stagedtext = text;
        break;
      }
      case Group::Declared::list: {
        std::string text;
        // A list may stand as several words; they are joined again with single blanks before the
        // length and the numbers are checked.
        for (const std::string_view word : words) {
          if (!text.empty()) text += ' ';
          text += word;
        }
        if (text == "_") text.clear();
        if (text.size() > d.maxlength) {
          refusetoolong(line);
          return refused();
        }
        if (!numberlistword(line, text, d.integers)) return refused();
        if (d.count != nullptr && !listcount(text, *d.count, line)) return refused();
        d.stagedtext = text;
        break;
      }
      case Group::Declared::name: {
        if (held > 1) {
          refusecount(line, groupname(n, d.field ? d.field : "a file name"), held, "1");
          return refused();
        }
        std::string file;
        // A word beginning with "_" means no file, because journalname escapes a real leading
        // underscore. Decoding comes before absolutepath, which then works on the real characters
        // of the name.
        if (held == 1 && words[0][0] != '_') {
          file = decodejournalword(std::string(words[0]));
          absolutepath(file);
        }
        d.stagedtext = file;
        break;
      }
      case Group::Declared::words: {
        d.stagedwords.clear();
        for (const std::string_view word : words) {
          if (word.size() > d.maxlength) {
            refusetoolong(line);
            return refused();
          }
          // Kept undecoded; a command that expects escaped text has to decode it itself.
          d.stagedwords.emplace_back(word);
        }
        break;
      }
    }
  }
  // Every group passed: the variables take what the line holds.
  for (int32_t n = 0; n < kGroups; ++n) {
    // No refusal is possible from here on, which is what makes the line take effect whole or not
    // at all. Absent groups are skipped, so their variables are not cleared.
    if (!declared_->declared[n] || !w.present[n]) continue;
    Group::Declared& d = declared_->groups[n];
    switch (d.kind) {
      case Group::Declared::none: break;
      case Group::Declared::values:
        for (size_t k = 0; k < w.groups[n].size(); ++k) commit(d.targets[k]);
        break;
      // The whole vector is replaced, so values it held before are gone even when the group came
      // without words.
      case Group::Declared::ints: *d.intsout = d.stagedints; break;
      case Group::Declared::floats: *d.floatsout = d.stagedfloats; break;
      case Group::Declared::list:
      case Group::Declared::name:
      case Group::Declared::text: *d.textout = d.stagedtext; break;
      case Group::Declared::words: *d.wordsout = d.stagedwords; break;
    }
  }
  return true;
}
