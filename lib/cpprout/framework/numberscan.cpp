#include "cpprout/framework/numberscan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

namespace {

bool isdigitchar(char c) { return c >= '0' && c <= '9'; }
char lowerchar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsnocase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (lowerchar(text[i]) != lower[i]) return false;
  return true;
}

// The pieces of a real as the grammar takes them from the start of a text.
struct RealParts {
  size_t end = 0;            // behind the number; 0 when none begins there
  bool negative = false;
  bool plussign = false;     // a "+" in front (from_chars takes none)
  bool fortranexp = false;   // an exponent written with D or with its sign alone
  size_t mantissa = 0;       // where the digits begin (behind the sign)
  size_t mantissaend = 0;    // behind the digits and the point
  size_t exponent = 0;       // where the exponent's sign or digits begin (0: none)
  uint64_t digits = 0;       // the significant digits as a number (the first 19)
  int32_t significant = 0;   // their count, leading zeros not counted
  int64_t scale = 0;         // the power of ten of the last significant digit kept
  bool exact = true;         // digits and scale hold the value (no digit dropped)
  int64_t exponentvalue = 0;
};

// The real at the start of text (no white space skipped), with the power of ten of its
// digits for the quick conversion.
RealParts parsereal(std::string_view t, RealForm form) {
  RealParts r;
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    r.negative = t[i] == '-';
    r.plussign = t[i] == '+';
    ++i;
  }
  r.mantissa = i;
  int32_t count = 0;  // digits of the mantissa, zeros included
  auto digit = [&r](char c, bool fraction) {
    if (r.significant == 0 && c == '0') {
      if (fraction) --r.scale;
      return;
    }
    if (r.significant < 19) {
      r.digits = r.digits * 10 + static_cast<uint64_t>(c - '0');
      ++r.significant;
      if (fraction) --r.scale;
    } else {
      if (c != '0') r.exact = false;
      if (!fraction) ++r.scale;
    }
  };
  while (i < t.size() && isdigitchar(t[i])) digit(t[i++], false), ++count;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isdigitchar(t[i])) digit(t[i++], true), ++count;
  }
  if (count == 0) return RealParts{};
  r.mantissaend = i;
  r.end = i;
  // The exponent: a letter (e, E; in the Fortran form also d, D) with an optional sign, or
  // in the Fortran form a sign alone; then digits. Without digits it is no part of the number.
  size_t e = i;
  bool letter = false;
  if (e < t.size()) {
    const char c = lowerchar(t[e]);
    if (c == 'e' || (form == RealForm::fortran && c == 'd')) {
      letter = true;
      ++e;
    }
  }
  bool sign = false, minus = false;
  if (e < t.size() && (t[e] == '+' || t[e] == '-') && (letter || form == RealForm::fortran)) {
    sign = true;
    minus = t[e] == '-';
    ++e;
  }
  if ((letter || sign) && e < t.size() && isdigitchar(t[e])) {
    r.exponent = letter ? i + 1 : i;
    r.fortranexp = !letter || lowerchar(t[i]) == 'd';
    int64_t x = 0;
    while (e < t.size() && isdigitchar(t[e])) {
      if (x < 100000000) x = x * 10 + (t[e] - '0');
      ++e;
    }
    r.exponentvalue = minus ? -x : x;
    r.end = e;
  }
  return r;
}

constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr float kFloatPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The value of the parts through the library conversion: the mantissa as written and the
// exponent with an "e", which from_chars reads correctly rounded. False beyond the type's
// range; below its smallest the value is 0.
template <typename T>
bool slowvalue(std::string_view t, const RealParts& r, T& value) {
  std::string text(t.substr(r.mantissa, r.mantissaend - r.mantissa));
  if (r.exponent != 0) {
    char e[24];
    std::snprintf(e, sizeof e, "e%lld", static_cast<long long>(r.exponentvalue));
    text += e;
  }
  T v{};
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Beyond the range or below the smallest number: the power of ten of the first
    // significant digit tells which.
    if (r.significant == 0) {
      v = T{};
    } else {
      const int64_t magnitude = r.scale + r.significant + r.exponentvalue;
      if (magnitude > 0) return false;
      v = T{};
    }
  } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
    return false;
  }
  value = r.negative ? -v : v;
  return std::isfinite(value);
}

bool doublevalue(std::string_view t, const RealParts& r, double& value) {
  const int64_t scale = r.scale + r.exponentvalue;
  if (r.exact && r.significant <= 15 && (r.digits == 0 || (scale >= -22 && scale <= 22))) {
    // At most 15 digits and a power of ten up to 22 are exact doubles: their product or
    // quotient is the correctly rounded value.
    double v = static_cast<double>(r.digits);
    if (r.digits != 0) v = scale < 0 ? v / kPowers[-scale] : v * kPowers[scale];
    value = r.negative ? -v : v;
    return true;
  }
  return slowvalue(t, r, value);
}

bool floatvalue(std::string_view t, const RealParts& r, float& value) {
  const int64_t scale = r.scale + r.exponentvalue;
  if (r.exact && r.significant <= 7 && (r.digits == 0 || (scale >= -10 && scale <= 10))) {
    // The same for floats: at most 7 digits and a power of ten up to 10 are exact.
    float v = static_cast<float>(r.digits);
    if (r.digits != 0) v = scale < 0 ? v / kFloatPowers[-scale] : v * kFloatPowers[scale];
    value = r.negative ? -v : v;
    return true;
  }
  return slowvalue(t, r, value);
}

// "inf", "infinity" and "nan" with an optional sign: what the C conversions read as values
// that are not finite.
bool nonfiniteword(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  return equalsnocase(t, "inf") || equalsnocase(t, "infinity") || equalsnocase(t, "nan");
}

template <typename T, typename Convert>
NumberScan scanreal(std::string_view text, T& value, RealForm form, Convert convert) {
  const std::string_view t = trimmednumber(text);
  if (t.empty()) return NumberScan::blank;
  const RealParts r = parsereal(t, form);
  if (r.end != t.size()) return nonfiniteword(t) ? NumberScan::range : NumberScan::nonumber;
  T v{};
  if (!convert(t, r, v)) return NumberScan::range;
  value = v;
  return NumberScan::ok;
}

template <typename T, typename Scan>
NumberList scanlist(std::string_view text, T* out, int32_t n, Scan scan) {
  NumberList list;
  size_t i = 0;
  auto separator = [](char c) { return c == ',' || numberspace(c); };
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    const size_t from = i;
    while (i < text.size() && !separator(text[i])) ++i;
    if (i == from) break;
    const std::string_view word = text.substr(from, i - from);
    T v{};
    const NumberScan s = scan(word, v);
    if (s != NumberScan::ok) {
      list.status = s;
      list.word = word;
      return list;
    }
    if (out != nullptr && list.count < n) out[list.count] = v;
    if (list.count < std::numeric_limits<int32_t>::max()) ++list.count;
  }
  return list;
}

template <typename T>
std::string shortestfieldtext(T value, int32_t decimals) {
  if (!std::isfinite(value)) return "0";
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(std::clamp(decimals, 0, 30)), static_cast<double>(value));
  std::string text = buf;
  if (text.find('.') != std::string::npos)
    while (text.back() == '0') text.pop_back();
  T back{};
  if (scanreal(text, back, RealForm::decimal, [](std::string_view t, const RealParts& r, T& v) {
        if constexpr (std::is_same_v<T, float>) return floatvalue(t, r, v);
        else return doublevalue(t, r, v);
      }) == NumberScan::ok &&
      back == value)
    return text;
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace

bool numberspace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmednumber(std::string_view text) {
  while (!text.empty() && numberspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && numberspace(text.back())) text.remove_suffix(1);
  return text;
}

size_t intprefix(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t first = i;
  while (i < text.size() && isdigitchar(text[i])) ++i;
  return i == first ? 0 : i;
}

size_t realprefix(std::string_view text, RealForm form) { return parsereal(text, form).end; }

NumberScan scanint(std::string_view text, int32_t& value) {
  const std::string_view t = trimmednumber(text);
  if (t.empty()) return NumberScan::blank;
  if (intprefix(t) != t.size()) return NumberScan::nonumber;
  const bool negative = t[0] == '-';
  int64_t v = 0;
  for (size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0; i < t.size(); ++i) {
    v = v * 10 + (t[i] - '0');
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return NumberScan::range;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return NumberScan::range;
  value = static_cast<int32_t>(v);
  return NumberScan::ok;
}

NumberScan scandouble(std::string_view text, double& value, RealForm form) {
  return scanreal(text, value, form, doublevalue);
}

NumberScan scanfloat(std::string_view text, float& value, RealForm form) {
  return scanreal(text, value, form, floatvalue);
}

NumberList scanintlist(std::string_view text, int32_t* out, int32_t n) {
  return scanlist(text, out, n, [](std::string_view w, int32_t& v) { return scanint(w, v); });
}

NumberList scanfloatlist(std::string_view text, float* out, int32_t n) {
  return scanlist(text, out, n, [](std::string_view w, float& v) { return scanfloat(w, v); });
}

NumberList scandoublelist(std::string_view text, double* out, int32_t n) {
  return scanlist(text, out, n, [](std::string_view w, double& v) { return scandouble(w, v); });
}

NumberList checkintlist(std::string_view text) { return scanintlist(text, nullptr, 0); }
NumberList checkreallist(std::string_view text) { return scanfloatlist(text, nullptr, 0); }

std::string fieldtext(float value, int32_t decimals) { return shortestfieldtext(value, decimals); }
std::string fieldtext(double value, int32_t decimals) { return shortestfieldtext(value, decimals); }
