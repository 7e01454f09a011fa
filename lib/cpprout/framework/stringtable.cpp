#include "cpprout/framework/stringtable.h"

#include <charconv>
#include <unordered_map>
#include <utility>

#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/framework/state.h"
#include "platform/resources.h"

namespace {

struct Texts {
  std::string english;
  std::string german;
  bool hasgerman = false;
  MessageClass kind = MessageClass::plain;
};

std::unordered_map<int32_t, Texts> table;
bool loaded = false;

std::string unescape(std::string_view s) {
  std::string out;
  reservefor(out, heldcount(s));
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      switch (s[++i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += s[i]; break;
      }
    } else {
      out += s[i];
    }
  }
  return out;
}

void ensureloaded() {
  if (loaded) return;
  loaded = true;
  std::string contents;
  if (platform::readresource(":/strings/strings.txt", contents)) loadstringtable(contents);
}

}  // namespace

int32_t loadstringtable(const std::string& contents) {
  table.clear();
  loaded = true;
  int32_t count = 0;
  size_t pos = 0;
  MessageClass next = MessageClass::plain;  // the class a "#class" line gives the next text
  while (pos < contents.size()) {
    size_t end = contents.find('\n', pos);
    if (end == std::string::npos) end = contents.size();
    std::string_view line(contents.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "#class failure" || line == "#class hint") {
      next = line == "#class hint" ? MessageClass::hint : MessageClass::failure;
      continue;
    }
    if (line.empty() || line[0] == '#') {
      next = MessageClass::plain;  // a class stands right before its text
      continue;
    }
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    int32_t id = 0;
    if (scanint(line.substr(0, tab), id) != NumberScan::ok) continue;
    std::string_view rest = line.substr(tab + 1);
    Texts t;
    const size_t tab2 = rest.find('\t');
    t.english = unescape(rest.substr(0, tab2));
    if (tab2 != std::string_view::npos) {
      t.german = unescape(rest.substr(tab2 + 1));
      t.hasgerman = true;
    }
    t.kind = next;
    next = MessageClass::plain;
    table[id] = std::move(t);
    ++count;
  }
  return count;
}

MessageClass stringtableclass(int32_t id) {
  ensureloaded();
  auto it = table.find(id);
  return it == table.end() ? MessageClass::plain : it->second.kind;
}

const std::string* stringtabletext(int32_t id) {
  ensureloaded();
  auto it = table.find(id);
  if (it == table.end()) return nullptr;
  if (languageflag == 0 && it->second.hasgerman) return &it->second.german;
  return &it->second.english;
}
