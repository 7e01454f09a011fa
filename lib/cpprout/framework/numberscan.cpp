#include "cpprout/framework/numberscan.h"

#include <algorithm>
#include <bit>
#include <cctype>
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
  bool point = false;        // a decimal point stands in the mantissa
  size_t mantissa = 0;       // where the digits begin (behind the sign)
  size_t mantissaend = 0;    // behind the digits and the point
  size_t exponent = 0;       // where the exponent's sign or digits begin (0: none)
  uint64_t digits = 0;       // the significant digits as a number (the first 19)
  int32_t significant = 0;   // their count, leading zeros not counted
  int64_t scale = 0;         // the power of ten of the last significant digit kept
  bool exact = true;         // digits and scale hold the value (no digit dropped)
  int64_t exponentvalue = 0;
};

// The end of the mantissa at i, and the exponent behind it: a letter (e, E; in the Fortran
// form also d, D) with an optional sign, or in the Fortran form a sign alone; then digits.
// Without digits it is no part of the number.
RealParts exponentpart(std::string_view t, size_t i, RealForm form, RealParts& r) {
  r.mantissaend = i;
  r.end = i;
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
    r.point = true;
    ++i;
    while (i < t.size() && isdigitchar(t[i])) digit(t[i++], true), ++count;
  }
  if (count == 0) return RealParts{};
  return exponentpart(t, i, form, r);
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

// The whole text as a plain decimal (plaindecimalat reads no byte beyond it).
bool plaindecimal(std::string_view t, PlainDecimal& d) {
  return plaindecimalat(t.data(), t.data() + t.size(), d) == t.data() + t.size();
}

template <typename T, typename Convert>
NumberScan scanreal(std::string_view text, T& value, RealForm form, Convert convert) {
  const std::string_view t = trimmednumber(text);
  if (t.empty()) return NumberScan::blank;
  if constexpr (std::is_same_v<T, float>) {
    // The library reads the decimal forms of floats correctly rounded: a finite value that
    // takes the whole text is the scanner's too (a sign "+", an exponent with D or with its
    // sign alone, and words such as "inf" are left to the grammar below).
    float v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec == std::errc() && res.ptr == t.data() + t.size() && std::isfinite(v) &&
        (std::isdigit(static_cast<unsigned char>(t.back())) || t.back() == '.')) {
      value = v;
      return NumberScan::ok;
    }
  } else if (PlainDecimal d; plaindecimal(t, d)) {
    value = plaindecimalvalue(d);
    return NumberScan::ok;
  }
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
  // A comma can be a decimal comma only where it stands alone between two digits of a word
  // (a run of the text without white space) that has no decimal point: "12,5" may be 12.5,
  // while in "0.1,0.9" the points are the decimals and the comma separates.
  auto decimallike = [text](size_t comma) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (comma == 0 || comma + 1 >= text.size() || !digit(text[comma - 1]) || !digit(text[comma + 1])) return false;
    size_t a = comma, b = comma + 1;
    while (a > 0 && !numberspace(text[a - 1])) --a;
    while (b < text.size() && !numberspace(text[b])) ++b;
    return text.substr(a, b - a).find('.') == std::string_view::npos;
  };
  // The separators between two numbers: one of white space alone, the first comma that may
  // be a decimal comma (where it stands: the number before it begins at commafrom).
  bool spaceonly = false;
  size_t commafrom = std::string_view::npos, commaend = 0;
  size_t previous = std::string_view::npos;  // where the number before begins
  while (i < text.size()) {
    const size_t run = i;
    bool comma = false, space = false;
    while (i < text.size() && separator(text[i])) {
      comma = comma || text[i] == ',';
      space = space || text[i] != ',';
      ++i;
    }
    const size_t from = i;
    while (i < text.size() && !separator(text[i])) ++i;
    if (i == from) break;
    if (previous != std::string_view::npos && run < from) {
      spaceonly = spaceonly || !comma;
      if (!space && from == run + 1 && commafrom == std::string_view::npos && decimallike(run)) {
        commafrom = previous;
        commaend = i;
      }
    }
    previous = from;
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
  if constexpr (std::is_floating_point_v<T>) {
    if (spaceonly && commafrom != std::string_view::npos) {
      list.status = NumberScan::decimalcomma;
      list.word = text.substr(commafrom, commaend - commafrom);
    }
  }
  return list;
}

// to_chars without a format gives the shortest digits that read back as the value, in fixed
// or exponent form, whichever is shorter; the scanner reads both.
template <typename T>
char* shortestcharsof(T value, char* out) {
  if (!std::isfinite(value)) {
    const char* word = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    const size_t n = std::strlen(word);
    std::memcpy(out, word, n);
    return out + n;
  }
  return std::to_chars(out, out + kShortestReal, value).ptr;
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
  return std::string(buf, shortestcharsof(value, buf));
}

}  // namespace

size_t intprefix(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t first = i;
  while (i < text.size() && isdigitchar(text[i])) ++i;
  return i == first ? 0 : i;
}

size_t realprefix(std::string_view text, RealForm form) { return parsereal(text, form).end; }

NumberScan scandouble(std::string_view text, double& value, RealForm form) {
  return scanreal(text, value, form, doublevalue);
}

NumberScan scannumber(std::string_view text, double& value, RealForm form, int32_t& whole, bool& integer) {
  integer = false;
  const std::string_view t = trimmednumber(text);
  if (t.empty()) return NumberScan::blank;
  if (PlainDecimal d; plaindecimal(t, d)) {
    value = plaindecimalvalue(d);
    const int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + (d.negative ? 1 : 0);
    if (d.decimals < 0 && static_cast<int64_t>(d.digits) <= limit) {
      whole = d.negative ? static_cast<int32_t>(-static_cast<int64_t>(d.digits)) : static_cast<int32_t>(d.digits);
      integer = true;
    }
    return NumberScan::ok;
  }
  const RealParts r = parsereal(t, form);
  if (r.end != t.size()) return nonfiniteword(t) ? NumberScan::range : NumberScan::nonumber;
  if (!r.point && r.exponent == 0 && r.significant <= 10) {
    // Digits alone: an integer when within int32 (the digits hold it whole, scale 0).
    const int64_t v = r.negative ? -static_cast<int64_t>(r.digits) : static_cast<int64_t>(r.digits);
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
      whole = static_cast<int32_t>(v);
      integer = true;
      value = static_cast<double>(v);
      return NumberScan::ok;
    }
  }
  double v = 0;
  if (!doublevalue(t, r, v)) return NumberScan::range;
  value = v;
  return NumberScan::ok;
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

char* shortestrealchars(float value, char* out) { return shortestcharsof(value, out); }
char* shortestexponentchars(float value, char* out) {
  return std::isfinite(value) ? std::to_chars(out, out + kShortestReal, value, std::chars_format::scientific).ptr
                              : shortestcharsof(value, out);
}
char* shortestexponentchars(double value, char* out) {
  return std::isfinite(value) ? std::to_chars(out, out + kShortestReal, value, std::chars_format::scientific).ptr
                              : shortestcharsof(value, out);
}

namespace {

// The digits of to_chars' exponent form ("-1.2500e-07"), the zeros at their end left out.
RealDigits digitsofexponentform(const char* text, const char* end) {
  RealDigits d;
  const char* p = text;
  if (p < end && *p == '-') d.negative = true, ++p;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.' && d.count < 17) d.digits[d.count++] = *p;
  if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.exponent);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

int32_t decimaldigits(int32_t v) {
  int32_t n = 1;
  for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
  return n;
}

// The characters of an exponent e (not 0).
int32_t exponentlength(int32_t e, ExponentSpelling spelling) {
  return spelling == ExponentSpelling::letter ? 2 + std::max(2, decimaldigits(e)) : 1 + decimaldigits(e);
}

char* exponenttext(int32_t e, ExponentSpelling spelling, char* out) {
  if (spelling == ExponentSpelling::letter) *out++ = 'e';
  *out++ = e < 0 ? '-' : '+';
  const int32_t a = e < 0 ? -e : e;
  if (spelling == ExponentSpelling::letter && a < 10) *out++ = '0';
  return std::to_chars(out, out + 8, a).ptr;
}

// The digits with the power of ten of the first as shift and no exponent: the point where
// it falls ("12.5", "125000.", ".00125", or with leadingzero "0.00125").
char* mantissatext(const RealDigits& d, int32_t shift, bool leadingzero, char* out) {
  const int32_t k = d.count;
  if (shift >= k - 1) {
    out = std::copy_n(d.digits, k, out);
    out = std::fill_n(out, shift - (k - 1), '0');
    *out++ = '.';
  } else if (shift >= 0) {
    out = std::copy_n(d.digits, shift + 1, out);
    *out++ = '.';
    out = std::copy_n(d.digits + shift + 1, k - shift - 1, out);
  } else {
    if (leadingzero) *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -shift - 1, '0');
    out = std::copy_n(d.digits, k, out);
  }
  return out;
}
int32_t mantissalength(int32_t k, int32_t shift) { return shift >= k - 1 ? shift + 2 : shift >= 0 ? k + 1 : k - shift; }

// The shortest spelling: shift -2 stands for fixed point, else the power of ten of the
// mantissa's first digit (-1 to k - 1, where the mantissa takes its fewest characters).
struct Spelt {
  int32_t shift = -2;
  int32_t length = 0;
};
Spelt shortestspelling(const RealDigits& d, ExponentSpelling spelling) {
  const int32_t k = d.count;
  Spelt best{-2, mantissalength(k, d.exponent)};
  for (int32_t shift : {0, -1})
    if (shift <= k - 1 && d.exponent != shift && k + 1 + exponentlength(d.exponent - shift, spelling) < best.length)
      best = {shift, k + 1 + exponentlength(d.exponent - shift, spelling)};
  for (int32_t shift = 1; shift <= k - 1; ++shift)
    if (d.exponent != shift && k + 1 + exponentlength(d.exponent - shift, spelling) < best.length)
      best = {shift, k + 1 + exponentlength(d.exponent - shift, spelling)};
  best.length += d.negative ? 1 : 0;
  return best;
}

template <typename T>
RealDigits nearestfielddigits(T value, int32_t width, ExponentSpelling spelling) {
  char buf[64];
  RealDigits d;
  if (value == 0) {
    d.count = 1;
    d.digits[0] = '0';
    d.negative = std::signbit(value);
    return d;
  }
  d = digitsofexponentform(buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr);
  if (fewestrealchars(d, spelling) <= width) return d;
  // A text of n significant digits takes n + 1 characters at least (the point). Fewer digits
  // never take more characters: the first count that fits gives the nearest value.
  for (int32_t n = std::clamp(width - 1, 1, 17); n >= 1; --n) {
    const char* end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::scientific, n - 1).ptr;
    d = digitsofexponentform(buf, end);
    if (fewestrealchars(d, spelling) <= width) break;
  }
  return d;
}

}  // namespace

RealDigits fielddigits(double value, int32_t width, ExponentSpelling spelling) {
  return nearestfielddigits(value, width, spelling);
}
RealDigits fielddigits(float value, int32_t width, ExponentSpelling spelling) {
  return nearestfielddigits(value, width, spelling);
}

int32_t fewestrealchars(const RealDigits& d, ExponentSpelling spelling) { return shortestspelling(d, spelling).length; }

char* realdigitschars(const RealDigits& d, int32_t width, ExponentSpelling spelling, char* out) {
  const int32_t sign = d.negative ? 1 : 0, k = d.count;
  if (d.negative) *out++ = '-';
  const bool letter = spelling == ExponentSpelling::letter;
  // The two usual forms, the shorter where it fits.
  const int32_t fixed = sign + mantissalength(k, d.exponent) + (d.exponent < 0 ? 1 : 0);
  const int32_t normal = d.exponent == 0 ? fixed + 1 : sign + std::max(k, 1) + 1 + exponentlength(d.exponent, spelling);
  if (std::min(fixed, normal) <= width) {
    char* const start = out;
    if (fixed <= normal) {
      out = mantissatext(d, d.exponent, true, out);
    } else {
      out = mantissatext(d, 0, true, out);
      if (letter && k == 1 && normal < width) *out++ = '0';
      return exponenttext(d.exponent, spelling, out);
    }
    if (letter && out[-1] == '.' && sign + (out - start) < width) *out++ = '0';
    return out;
  }
  const Spelt s = shortestspelling(d, spelling);
  if (s.shift == -2) return mantissatext(d, d.exponent, false, out);
  out = mantissatext(d, s.shift, false, out);
  return exponenttext(d.exponent - s.shift, spelling, out);
}

char* fieldrealchars(double value, int32_t width, ExponentSpelling spelling, char* out) {
  if (!std::isfinite(value)) return shortestcharsof(value, out);
  return realdigitschars(fielddigits(value, width, spelling), width, spelling, out);
}
char* shortestrealchars(double value, char* out) { return shortestcharsof(value, out); }

std::string shortestreal(float value) {
  char buf[kShortestReal];
  return std::string(buf, shortestcharsof(value, buf));
}

std::string shortestreal(double value) {
  char buf[kShortestReal];
  return std::string(buf, shortestcharsof(value, buf));
}
