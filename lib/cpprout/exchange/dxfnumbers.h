// Numbers of DXF group pairs as "%d" and "%f" read them: leading blanks skipped, an
// optional sign, then as much of a number as there is. Reals are single precision; one
// that is not finite or lies beyond 1e20 in magnitude does not read, one too small for a
// float reads as 0.
#pragma once
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace dxfnumbers {
// The position after leading blanks and tabs.
inline size_t skipblanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}
}  // namespace dxfnumbers

// True (and value set) when the text begins with a number; beyond int32 it is limited to
// the int32 range.
inline bool scandxfint(std::string_view text, int32_t& value) {
  size_t i = dxfnumbers::skipblanks(text);
  if (i == text.size()) return false;
  bool minus = false;
  if (text[i] == '+' || text[i] == '-') minus = text[i++] == '-';
  const size_t first = i;
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (v <= INT32_MAX) v = 10 * v + (text[i] - '0');
  if (i == first) return false;
  if (minus) v = -v;
  value = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
  return true;
}

inline bool scandxffloat(std::string_view text, float& value) {
  size_t i = dxfnumbers::skipblanks(text);
  if (i == text.size()) return false;
  bool minus = false;
  if (text[i] == '+' || text[i] == '-') minus = text[i++] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return false;
  const char* const first = text.data() + i;
  const char* const last = text.data() + text.size();
  float v = 0.0f;
  const auto r = std::from_chars(first, last, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the float range, or below its smallest number: only the latter reads (as 0).
    long double wide = 0;
    const auto w = std::from_chars(first, last, wide);
    if (w.ec != std::errc{} || !(std::fabs(wide) < 1)) return false;
    v = 0.0f;
  } else if (r.ec != std::errc{} || r.ptr == first || !std::isfinite(v) || std::fabs(v) > 1e20f) {
    return false;
  }
  value = minus ? -v : v;
  return true;
}
