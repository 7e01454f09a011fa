// Reals in the fields of the exchange files as the tests judge them, apart from the
// program's writers and readers: a reader of a field's text into its exact decimal, the
// decimal nearest a value with a count of significant digits (the C library's printf, which
// rounds the exact binary value to nearest, ties to even), and what a field of a format's
// width holds.
//
// What the widths hold: a field holds a value when one of its texts reads back as the
// value, else it carries the text nearest the value. Near a value whose first significant
// digit stands at 10^x every text of the field is a decimal of at most the digits the tables
// below give for x; the nearest of them is the value rounded to that many digits.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fieldreals {

// A decimal: its significant digits (no zeros in front or at the end; "0" for zero), the
// power of ten of the first and the sign.
struct Decimal {
  std::string digits = "0";
  int exponent = 0;
  bool negative = false;
  bool operator==(const Decimal&) const = default;
};

inline std::string describe(const Decimal& d) {
  return std::string(d.negative ? "-" : "") + d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" +
         std::to_string(d.exponent);
}

// The decimal of printf's "%.*e" text.
inline Decimal fromexponentform(const char* text) {
  Decimal d;
  const char* p = text;
  if (*p == '-') d.negative = true, ++p;
  d.digits.clear();
  for (; *p != 'e' && *p != 0; ++p)
    if (*p != '.') d.digits += *p;
  d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The value rounded to digits significant digits (finite, not zero).
inline Decimal rounded(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
  return fromexponentform(buf);
}

// The power of ten of the value's first significant digit (finite, not zero): forty digits
// cannot all be nines for a double that is not a power of ten itself.
inline int leadingexponent(double v) { return rounded(v, 40).exponent; }

// Whether the value lies halfway between two decimals of digits significant digits (its
// exact digits behind them are a 5 alone); the other of the two is then the one printf did
// not give.
inline bool halfway(double v, int digits, Decimal& other) {
  static char buf[1100];
  std::snprintf(buf, sizeof buf, "%.*e", 800, v);  // every digit of a double
  const Decimal exact = fromexponentform(buf);
  if (static_cast<int>(exact.digits.size()) != digits + 1 || exact.digits.back() != '5') return false;
  // Truncated and the truncation plus one unit of the last digit kept.
  Decimal down = exact;
  down.digits.pop_back();
  Decimal up = down;
  int k = digits - 1;
  while (k >= 0 && up.digits[static_cast<size_t>(k)] == '9') up.digits[static_cast<size_t>(k--)] = '0';
  if (k < 0) {
    up.digits = "1" + up.digits;
    ++up.exponent;
  } else {
    ++up.digits[static_cast<size_t>(k)];
  }
  for (Decimal* d : {&down, &up}) {
    while (d->digits.size() > 1 && d->digits.back() == '0') d->digits.pop_back();
    if (d->digits.empty()) d->digits = "0";
  }
  const Decimal given = rounded(v, digits);
  other = given == down ? up : down;
  return true;
}

// A real field's text read as a decimal: an optional sign, digits with one decimal point
// (which every real of these formats carries), then an optional exponent written with a
// letter (E, e, D, d) and an optional sign, or with its sign alone; blanks around it. False
// for anything else, and for a text without a digit or without its point.
inline bool readdecimal(std::string_view text, Decimal& d) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t i = 0;
  d = Decimal{};
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
  std::string digits;
  int point = -1;
  for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      if (point >= 0) return false;
      point = static_cast<int>(digits.size());
    } else {
      digits += text[i];
    }
  }
  if (digits.empty() || point < 0) return false;
  int exponent = 0;
  if (i < text.size()) {
    if (std::strchr("EeDd", text[i])) ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) minus = text[i++] == '-';
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > 100000) return false;
    }
    if (minus) exponent = -exponent;
  }
  // The first significant digit and its power of ten.
  size_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  if (first == digits.size()) {
    d.digits = "0";
    d.exponent = 0;
    return true;
  }
  d.digits = digits.substr(first);
  d.exponent = point - static_cast<int>(first) - 1 + exponent;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return true;
}

// The decimal as the nearest double and float (the C library's reading).
inline double doubleof(const Decimal& d) {
  const std::string text = std::string(d.negative ? "-" : "") + d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" +
                           std::to_string(d.exponent);
  return std::strtod(text.c_str(), nullptr);
}
inline float floatof(const Decimal& d) {
  const std::string text = std::string(d.negative ? "-" : "") + d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" +
                           std::to_string(d.exponent);
  return std::strtof(text.c_str(), nullptr);
}

// The significant digits a NASTRAN real field of 8 characters holds (a decimal point always,
// the exponent as its sign and digits alone) for a first digit at 10^x. A positive value:
// 7 from 0.1 to below 1e7 ("1234567.", ".1234567"); 6 from 0.01 (".0123456"); 5 down to
// 1e-10 (".12345-9") and up to below 1e14 ("12345.+9"); 4 while the exponent takes two
// digits ("1.234-50", ".1234-99", "1234.+99"); 3 with three. A negative value keeps one
// digit fewer, its ranges one power of ten narrower at the top ("-123456.", "-1234.+9").
inline int nastranholds(bool negative, int x) {
  if (!negative) {
    if (x >= -1 && x <= 6) return 7;
    if (x == -2) return 6;
    if (x >= -10 && x <= 13) return 5;
    if (x >= -100 && x <= 102) return 4;
    return 3;
  }
  if (x >= -1 && x <= 5) return 6;
  if (x == -2) return 5;
  if (x >= -10 && x <= 12) return 4;
  if (x >= -100 && x <= 101) return 3;
  return 2;
}

// The significant digits a PATRAN real field holds: 16 columns with a blank before the
// value (15 characters), a decimal point always, the exponent with its letter and two digits
// at least. A positive value: 14 from 0.1 to below 1e14 ("12345678901234.",
// ".12345678901234"); one fewer for every further zero behind the point down to 10 at 1e-5
// (".0000123456789"); 10 while the exponent takes two digits ("1.234567890e-50"); 9 with
// three. A negative value keeps one digit fewer, its ranges one power of ten narrower at the
// top.
inline int patranholds(bool negative, int x) {
  const int sign = negative ? 1 : 0;
  if (x >= -1 && x <= 13 - sign) return 14 - sign;
  if (x >= -4 && x <= -2) return 15 + x - sign;
  if (x >= -100 && x <= 108 - sign) return 10 - sign;
  return 9 - sign;
}

// What a field must carry for a value (finite): the decimal nearest the value that the
// field holds, whether it reads back as the value itself (as a float for a float), and the
// other decimal as near where the value lies halfway between two.
struct Expected {
  Decimal nearest;
  bool held = false;
  bool tie = false;
  Decimal other;
};
template <typename T, typename Holds>
Expected expectedfield(T value, Holds holds) {
  Expected e;
  if (value == 0) {
    e.nearest.negative = std::signbit(value);
    e.held = true;
    return e;
  }
  const double v = static_cast<double>(value);
  const int digits = holds(v < 0, leadingexponent(v));
  e.nearest = rounded(v, digits);
  if constexpr (sizeof(T) == sizeof(float)) {
    const float back = floatof(e.nearest);
    e.held = std::memcmp(&back, &value, sizeof back) == 0;
  } else {
    const double back = doubleof(e.nearest);
    e.held = std::memcmp(&back, &value, sizeof back) == 0;
  }
  // A value halfway between two decimals is none of them.
  if (!e.held) e.tie = halfway(v, digits, e.other);
  return e;
}

// Whether the written text carries the value as the field must: where the field holds the
// value, a text that reads back as the value bit for bit; else the decimal nearest the value
// that the field holds (either of the two at a tie). Empty when it does, else what is wrong.
template <typename T, typename Holds>
std::string judgefield(std::string_view text, T value, Holds holds) {
  Decimal got;
  if (!readdecimal(text, got)) return "no real of the format: \"" + std::string(text) + "\"";
  const Expected e = expectedfield(value, holds);
  char shown[64];
  std::snprintf(shown, sizeof shown, "%a (%.17g)", static_cast<double>(value), static_cast<double>(value));
  if (e.held) {
    T back;
    if constexpr (sizeof(T) == sizeof(float)) back = floatof(got);
    else back = doubleof(got);
    if (std::memcmp(&back, &value, sizeof back) != 0)
      return "\"" + std::string(text) + "\" for " + shown + " does not read back bit for bit, which " +
             describe(e.nearest) + " does";
  } else if (!(got == e.nearest) && !(e.tie && got == e.other)) {
    return "\"" + std::string(text) + "\" for " + shown + ": the nearest the field holds is " + describe(e.nearest);
  }
  return {};
}

}  // namespace fieldreals
