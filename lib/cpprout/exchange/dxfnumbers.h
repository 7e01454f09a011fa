// Numbers of DXF group pairs as "%d" and "%f" read them: leading blanks skipped, an
// optional sign, then as much of a number as there is. Reals are single precision; one
// that is not finite or lies beyond 1e20 in magnitude does not read.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

// True (and value set) when the text begins with a number.
inline bool scandxfint(std::string_view text, int32_t& value) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  bool minus = false;
  if (text[i] == '+' || text[i] == '-') minus = text[i++] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return false;
  int64_t v = 0;
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    value = minus ? INT32_MIN : INT32_MAX;
    return true;
  }
  if (r.ec != std::errc{} || r.ptr == text.data() + i) return false;
  if (minus) v = -v;
  value = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
  return true;
}

inline bool scandxffloat(std::string_view text, float& value) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  bool minus = false;
  if (text[i] == '+' || text[i] == '-') minus = text[i++] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return false;
  float v = 0.0f;
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
  if (r.ec != std::errc{} || r.ptr == text.data() + i || !std::isfinite(v) || std::fabs(v) > 1e20f) return false;
  value = minus ? -v : v;
  return true;
}
