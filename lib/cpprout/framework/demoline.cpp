#include "cpprout/framework/demoline.h"

#include "cpprout/framework/journal.h"

DemoLineRead readdemoline(std::FILE* f, std::string& out) {
  if (!f) return DemoLineRead::end;
  // Bytes up to the line feed; beyond the limit only their number matters.
  constexpr size_t kKeep = kDemoLineSize + 1;
  std::string raw;
  size_t length = 0;
  bool any = false;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (raw.size() < kKeep) raw.push_back(static_cast<char>(c));
    ++length;
  }
  if (!any) return DemoLineRead::end;
  // A carriage return before the line feed belongs to the line end.
  if (length > 0 && length <= raw.size() && raw.back() == '\r') {
    raw.pop_back();
    --length;
  }
  if (length > static_cast<size_t>(kDemoLineSize) - 1) return DemoLineRead::toolong;
  while (!raw.empty() && raw.back() == '\r') raw.pop_back();
  out = raw;
  return out.find('\0') == std::string::npos ? DemoLineRead::line : DemoLineRead::zerobyte;
}
