// A replayed journal line, read once into the groups its command declares.
//
//   JournalRecord r(line);
//   r.group(1).values(mode, coordsys, keep, first);      // "_1": exactly these four values
//   r.group(2).list(vector, kText, kVectorField);        // "_2": a list of reals, its count
//   r.group(3).name(file).required();                    // "_3": one file name, never missing
//   if (!r.read()) return;                               // refused: nothing has changed
//
// The line is split into its words once: the keyword, the words before the first group
// (group 0: a page number, "$x 3"), the action ("$" and a letter), and the words of each
// group "_1" .. "_9" (a tag counts only as a word of its own). The command then declares, per
// group, what it holds, and read() checks the whole line against the declarations in one
// place, typed lists by the same ListCount the dialog's field is checked with:
// - a group holds exactly the values declared (or one of the counts older lines wrote,
//   orfirst(), or the first values its action keeps, first()); more or fewer is refused
//   naming the group, its field and both counts;
// - every value is a whole number of its type, every list a list of numbers of its kind (a
//   decimal comma refused), no text longer than its field;
// - a required group is there; the line holds no group that no declaration names, and no
//   group twice.
// Only when every group passes do the variables take their values: a refused line changes
// nothing, and journalrefused holds for it. A group that is missing (and not required)
// leaves its variables as they are.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cpprout/framework/numlist.h"

// A word of a group as it stands (no escapes decoded), for a field of fewer than size
// characters.
struct JournalText {
  std::string& text;
  size_t size;
};

class JournalRecord {
 public:
  explicit JournalRecord(const char* line);
  JournalRecord(const JournalRecord&) = delete;
  JournalRecord& operator=(const JournalRecord&) = delete;
  ~JournalRecord();

  const char* line() const { return line_; }
  // The action letter of the "$" word, 0 when the line has none.
  char action() const { return action_; }
  // Whether the line holds the group (0: words before the first group).
  bool has(int32_t group) const;
  // The index-th word of the group (from 0) as an integer, before anything is declared: what
  // a line's declarations depend on (a page number, an action number, a count another group
  // holds). False, value kept, where no integer stands there; read() refuses such a word in
  // its own group.
  bool peek(int32_t group, int32_t index, int32_t& value) const;

  // What one group holds; each declaration returns the group for the next.
  class Group {
   public:
    // Values in this order, each a word of its own: int32_t, float, double, or a JournalText.
    template <typename... T>
    Group& values(T&&... targets) {
      static_assert(sizeof...(T) > 0, "a group of values holds one at least");
      (addvalue(std::forward<T>(targets)), ...);
      return *this;
    }
    // Lines may also hold only the first count values (lines of older versions): the others
    // keep what they hold.
    Group& orfirst(int32_t count);
    // The lines of this action hold only the first count values (the action keeps no more of
    // the group, CommandRecord::actionfields): no other count is taken.
    Group& first(int32_t count);
    // The count of values is the value at (group, index) times factor, up to most: a list of
    // that many integers into out (pairs of a division, positions of layers).
    Group& ints(std::vector<int32_t>& out, int32_t group, int32_t index, int32_t factor, int32_t most);
    // Up to most integers into out, however many the group holds (0 to most); least to most.
    Group& ints(std::vector<int32_t>& out, int32_t most);
    Group& ints(std::vector<int32_t>& out, int32_t least, int32_t most);
    // The same for reals, as floats.
    Group& floats(std::vector<float>& out, int32_t least, int32_t most);
    // The count of integers or reals is a multiple of k (pairs of parameters).
    Group& multipleof(int32_t k);
    // A list of numbers as its field holds it: the group's words joined by blanks, "_" alone
    // an empty list, at most maxlength characters, every word a list of reals (integers with
    // integers). With a count, the list holds what that field takes (listcount).
    Group& list(std::string& text, size_t maxlength, bool integers = false);
    Group& list(std::string& text, size_t maxlength, const ListCount& count, bool integers = false);
    // One file name (journalname's word, decoded and made absolute); a word beginning with
    // "_" or none gives "".
    Group& name(std::string& file);
    // Every word of the group as it stands, each shorter than size.
    Group& words(std::vector<std::string>& out, size_t size);
    // One text of a field of fewer than size characters, written as one escaped word
    // (JournalFields::word): decoded, then its length checked; "_" alone is the empty text.
    Group& text(std::string& out, size_t size);
    // A missing group refuses the line.
    Group& required();
    // How refusals name the group's field ("Force components"); without it, "group _n".
    Group& field(const char* name);

   private:
    friend class JournalRecord;
    struct Declared;
    Group(JournalRecord& record, int32_t number) : record_(record), number_(number) {}
    void addvalue(int32_t& v);
    void addvalue(float& v);
    void addvalue(double& v);
    void addvalue(const JournalText& t);
    void addvalue(JournalText&& t) { addvalue(static_cast<const JournalText&>(t)); }
    Declared& declared();
    JournalRecord& record_;
    int32_t number_;
  };
  // The declarations of group n (0..9); declared once per record.
  Group& group(int32_t n);
  // Checks the line against every declaration; true when the variables took their values,
  // false when the line was refused (one message, a failure of the run).
  [[nodiscard]] bool read();

 private:
  struct Words;
  struct Declarations;
  const char* line_;
  char action_ = 0;
  std::unique_ptr<Words> words_;
  std::unique_ptr<Declarations> declared_;
  std::vector<std::unique_ptr<Group>> groups_;
};
