// A journal line spoiled the ways an edited or damaged line is: one group with a value more or
// one less, or a group that no command reads. Each comes with what its refusal must say: the
// group, and both counts (or that the line holds no such group).
#pragma once
#include <sstream>
#include <string>
#include <vector>

struct SpoiledLine {
  std::string what;   // "a value more in _3"
  std::string line;   // the spoiled line, "\n" at its end
  std::string group;  // "group _3"
  std::string said;   // "holds 5 values, but takes 4"
};

// The line (one physical line, words separated by blanks) with group g spoiled: a value "7"
// more at the group's end, the group's last value left out (unless it holds none), and the
// line with a group "_9 1" more (the only one when the line holds no group g). takes is the
// count the group takes as a refusal says it ("4", "5 or 7").
inline std::vector<SpoiledLine> spoiledlines(const std::string& line, int g, const std::string& takes) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  const std::string tag = "_" + std::to_string(g);
  auto istag = [](const std::string& w) { return w.size() == 2 && w[0] == '_' && w[1] >= '0' && w[1] <= '9'; };
  size_t at = 0;
  while (at < words.size() && words[at] != tag) ++at;
  size_t end = at + 1;
  while (end < words.size() && !istag(words[end])) ++end;
  int held = static_cast<int>(end - at - 1);
  const auto join = [](const std::vector<std::string>& w) {
    std::string text;
    for (const std::string& word : w) text += word + " ";
    return text + "\n";
  };
  std::vector<SpoiledLine> out;
  const std::string group = "group " + tag;
  if (at == words.size()) held = -1;
  std::vector<std::string> more = words;
  if (held >= 0) {
    more.insert(more.begin() + static_cast<std::ptrdiff_t>(end), "7");
    out.push_back({"a value more in " + tag, join(more), group,
                   "holds " + std::to_string(held + 1) + " values, but takes " + takes});
  }
  if (held > 0) {
    std::vector<std::string> less = words;
    less.erase(less.begin() + static_cast<std::ptrdiff_t>(end) - 1);
    out.push_back({"a value less in " + tag, join(less), group,
                   "holds " + std::to_string(held - 1) + " values, but takes " + takes});
  }
  std::vector<std::string> stray = words;
  stray.insert(stray.end(), {"_9", "1"});
  out.push_back({"a group no command reads", join(stray), "group _9", "is no group of this line"});
  return out;
}

// Whether one of the texts says both parts.
inline bool saysboth(const std::vector<std::string>& texts, const std::string& a, const std::string& b) {
  for (const std::string& t : texts)
    if (t.find(a) != std::string::npos && t.find(b) != std::string::npos) return true;
  return false;
}
