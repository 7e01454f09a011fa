#include "cpprout/framework/commandtable.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"

namespace {

// How the keyword at the start of text ends: 2 at a blank, "$", line end or the end of
// the text; 1 at a digit group that itself ends there; 0 when it does not end the word.
int32_t keywordend(const char* text, size_t length) {
  const char* p = text + length;
  auto boundary = [](char c) {
    return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '$';
  };
  if (boundary(*p)) return 2;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  return boundary(*p) ? 1 : 0;
}

}  // namespace

int32_t findcommand(const char* line) {
  if (!line) return -1;
  const char* hash = std::strchr(line, '#');
  if (!hash) return -1;
  const char* text = hash + 1;
  // A keyword that ends the word exactly wins over one that is followed by digits (a
  // page number written without a blank).
  int32_t withdigits = -1;
  for (int32_t i = 0; i < kCommandSlots; ++i) {
    const CommandRecord& r = commandtable[i];
    if (!r.keyword) break;
    const size_t n = std::strlen(r.keyword);
    if (std::strncmp(text, r.keyword, n) != 0) continue;
    const int32_t end = keywordend(text, n);
    if (end == 2) return i;
    if (end == 1 && withdigits < 0) withdigits = i;
  }
  return withdigits;
}

const char* commandname(int32_t code) {
  const int32_t slot = commandslot(code);
  return slot < 0 ? nullptr : commandtable[slot].keyword;
}

bool commandbuilt(int32_t slot) {
  if (slot < 0 || slot >= kCommandSlots || commandtable[slot].code == 0) return false;
  return commandtable[slot].handler != nullptr;
}

int32_t commandslot(int32_t code) {
  for (int32_t i = 0; i < kCommandSlots; ++i)
    if (commandtable[i].code != 0 && commandtable[i].code == code) return i;
  return -1;
}

void clearplayedmarks() {
  for (int32_t& m : playedmarks) m = 0;
}

bool commandplayed(int32_t slot) { return slot >= 0 && slot < kCommandSlots && playedmarks[slot] != 0; }

void markplayed(int32_t slot) {
  if (slot >= 0 && slot < kCommandSlots) playedmarks[slot] = 1;
}

int32_t commandnotavailable(int32_t code) {
  const char* name = commandname(code);
  msgidf(64900, name ? name : "?");
  // A played line that cannot run is a failure of the run (headless: standard error and
  // exit status 1), not a silent success.
  if (playing()) {
    char text[200];
    std::snprintf(text, sizeof text, loadtext(64900).c_str(), name ? name : "?");
    noterunfailure(text);
  }
  return 0;
}
