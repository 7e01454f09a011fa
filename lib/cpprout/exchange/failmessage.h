// A failure of an exchange command said once: the string-table text of id formatted with
// the values (each must match a conversion of the text), shown in the message window and
// noted as a failure of the run.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"

template <class... Values>
void failmessage(int32_t id, Values... values) {
  char text[600];
  if constexpr (sizeof...(Values) == 0)
    std::snprintf(text, sizeof text, "%s", loadtext(id).c_str());
  else
    std::snprintf(text, sizeof text, loadtext(id).c_str(), values...);
  msgtext(text);
  noterunfailure(text);
}

// A replayed line that lacks its file name: refused with 64903 and the line.
inline void refusenamelessline(const char* line) {
  std::string text = line ? line : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  reportfailure(64903, text);
}
