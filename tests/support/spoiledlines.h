// A journal line spoiled the ways an edited or damaged line is: one group with a value more
// or one less, a list one number longer than its field takes, or a group that no command
// reads. Each comes with what its refusal must say: the group, and both counts (or that the
// line holds no such group).
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The words of a line; blanks and line feeds part them.
inline std::vector<std::string> wordsof(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Whether a word is the tag of a group ("_0" to "_9").
inline bool istag(const std::string& w) { return w.size() == 2 && w[0] == '_' && w[1] >= '0' && w[1] <= '9'; }

// What a refusal of a count says: "group _1 (field) holds 4 values, but takes 3"; group 0
// is the words before the first group.
inline std::string countsaid(int n, const std::string& field, int held, const std::string& takes) {
  const std::string group = n == 0 ? "the words before the first group" : "group _" + std::to_string(n);
  return group + (field.empty() ? "" : " (" + field + ")") + " holds " + std::to_string(held) +
         " values, but takes " + takes;
}

// How many of the texts say every part (each text all of them).
inline int countsaying(const std::vector<std::string>& texts, const std::vector<std::string>& parts) {
  int n = 0;
  for (const std::string& t : texts) {
    bool all = true;
    for (const std::string& p : parts) all = all && t.find(p) != std::string::npos;
    n += all ? 1 : 0;
  }
  return n;
}

// Whether one of the texts says both parts.
inline bool saysboth(const std::vector<std::string>& texts, const std::string& a, const std::string& b) {
  return countsaying(texts, {a, b}) > 0;
}

struct SpoiledLine {
  std::string what;               // "a value more in _3"
  std::string line;               // the spoiled line, " \n" at its end
  std::vector<std::string> said;  // what its refusal says, every part in one message
};

// A group of a line to spoil, and what its refusals say of it.
struct LineGroup {
  std::string line;   // as its writer gives it, its words parted by blanks
  int n;              // the group _n; 0 the words behind the keyword before the first group
  std::string takes;  // the count the group takes as a refusal says it ("4", "5 or 7", "0 to 11")
  // The group's field as a refusal names it ("" when it names none); unset, the refusal is
  // looked for by the group and the counts apart.
  std::optional<std::string> field = std::nullopt;
  std::string spoils = "mls";  // a value "7" more at its end (m), its last value left out (l),
                               // a group "_9 1" more on the line (s)
};

namespace spoiled {
// An action ("$s"): no value of the words before the first group.
inline bool isaction(const std::string& w) { return w.starts_with('$') || w.starts_with('\xa7'); }

// Where group n's words stand in words, [from, to), and how many values they hold; from is
// 0 when the line has no group n.
struct Place {
  size_t from = 0, to = 0;
  int held = 0;
};
inline Place groupwords(const std::vector<std::string>& words, int n) {
  Place p;
  for (size_t k = 1; k < words.size() && p.from == 0; ++k)
    if (n == 0 || words[k] == "_" + std::to_string(n)) p.from = n == 0 ? k : k + 1;
  if (p.from == 0) return p;
  for (p.to = p.from; p.to < words.size() && !istag(words[p.to]); ++p.to)
    if (n > 0 || !isaction(words[p.to])) ++p.held;
  return p;
}

inline std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += w + " ";
  return text + "\n";
}

inline std::string tagof(int n) { return n == 0 ? std::string("before the groups") : "in _" + std::to_string(n); }
}  // namespace spoiled

// The line spoiled in group g as g.spoils asks; the spoiled groups' lines are one physical
// line, the stray group stands behind the line as it is given.
inline std::vector<SpoiledLine> spoiledlines(const LineGroup& g) {
  std::vector<std::string> words = wordsof(g.line);
  const auto [from, to, held] = spoiled::groupwords(words, g.n);
  const auto said = [&g](int count) {
    if (g.field) return std::vector<std::string>{countsaid(g.n, *g.field, count, g.takes)};
    const std::string group = g.n == 0 ? "the words before the first group" : "group _" + std::to_string(g.n);
    return std::vector<std::string>{group, "holds " + std::to_string(count) + " values, but takes " + g.takes};
  };
  const auto at = [](std::vector<std::string>& w, size_t k) { return w.begin() + static_cast<std::ptrdiff_t>(k); };
  std::vector<SpoiledLine> out;
  const bool more = g.spoils.find('m') != std::string::npos, less = g.spoils.find('l') != std::string::npos;
  if ((more || less) && from == 0) ADD_FAILURE() << g.line << " has no group " << g.n;
  if (more && from > 0) {
    std::vector<std::string> w = words;
    w.insert(at(w, to), "7");
    out.push_back({"a value more " + spoiled::tagof(g.n), spoiled::joined(w), said(held + 1)});
  }
  if (less && from > 0 && held == 0) ADD_FAILURE() << g.line << " holds no value in group " << g.n << " to leave out";
  if (less && held > 0) {
    std::vector<std::string> w = words;
    size_t last = to - 1;
    while (g.n == 0 && spoiled::isaction(w[last])) --last;  // an action is no value of group 0
    w.erase(at(w, last));
    out.push_back({"a value less " + spoiled::tagof(g.n), spoiled::joined(w), said(held - 1)});
  }
  if (g.spoils.find('s') != std::string::npos)
    out.push_back({"a group no command reads", g.line + " _9 1 \n", {"group _9 is no group of this line"}});
  return out;
}

// The line with the words of group n one list of most + 1 numbers, where its field (as the
// refusal names it) takes at most most.
inline SpoiledLine longlist(const std::string& line, int n, const std::string& field, int most) {
  std::vector<std::string> words = wordsof(line);
  const auto [from, to, held] = spoiled::groupwords(words, n);
  if (from == 0) ADD_FAILURE() << line << " has no group " << n;
  std::string list = "1";
  for (int k = 0; k < most; ++k) list += ",1";
  if (from > 0) {
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(from), words.begin() + static_cast<std::ptrdiff_t>(to));
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(from), list);
  }
  return {"a list of " + std::to_string(most + 1) + " numbers " + spoiled::tagof(n), spoiled::joined(words),
          {field + " takes at most " + std::to_string(most) + " numbers"}};
}
