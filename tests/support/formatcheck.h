// The conversions a printf format of the string table takes, for the tests that check each
// message text against the arguments its callers pass.
#pragma once
#include <string>

// The conversions of a format in order, one letter each ("dd" for two "%d"); "%%" is none.
inline std::string conversions(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '%') continue;
    if (k + 1 < text.size() && text[k + 1] == '%') {
      ++k;
      continue;
    }
    size_t j = k + 1;
    while (j < text.size() && std::string("0123456789.-+ #l").find(text[j]) != std::string::npos) ++j;
    if (j < text.size()) out += text[j];
    k = j;
  }
  return out;
}
