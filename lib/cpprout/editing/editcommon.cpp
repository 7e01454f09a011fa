#include "cpprout/editing/editcommon.h"

#include <algorithm>
#include <cstdio>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {
// Longest part of a line quoted in a refusal.
constexpr size_t kQuoted = 120;

std::string quoted(const char* line) {
  std::string t = line ? line : "";
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
  if (t.size() > kQuoted) t = t.substr(0, kQuoted) + "...";
  return t;
}
}  // namespace

void refuseunreadable(const char* line) { reportfailure(65011, quoted(line)); }
void refusetoolong(const char* line) { reportfailure(65010, quoted(line)); }

int32_t boundedjournaltext(const char* line, int32_t n, size_t maxlength, std::string& text) {
  text = journalfield(line, n, maxlength + 1);
  if (text.size() > maxlength) {
    text.clear();
    refusetoolong(line);
    return -1;
  }
  return text.empty() ? 0 : 1;
}

int32_t nextelementid(const StructureContainer& s) {
  int32_t largest = 0;
  if (s.hasrows())
    for (int32_t i = 1; i <= s.elemcount; ++i) largest = std::max(largest, s.row(i)[0]);
  return largest + 1;
}

std::string trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t\r\n");
  return text.substr(a, b - a + 1);
}

bool plottedtype(int32_t type) { return plotparams.structtype == type && !plotparams.plotted.empty(); }
