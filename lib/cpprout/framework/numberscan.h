// Numbers in text: the one scanner that dialog fields, journal lines and every reader of
// outside files convert their numbers with.
//
// A field that is a number is the whole number and nothing else. Text behind the number
// ("4.5abc", "1.0E", "90deg", "12x"), a second number ("1,5" in a field of one), a word, a
// sign alone and a value beyond the range of its type are no number: the caller refuses the
// field, names it and its value, and stores nothing. White space around the number is no
// part of it and is allowed. Everything is independent of the process locale.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

enum class NumberScan : uint8_t {
  ok,        // one number within its type
  blank,     // empty, or white space only
  nonumber,  // anything else: a word, text behind a number, two numbers, a sign alone
  range,     // a number beyond its type: an integer beyond int32, a real beyond float
             // (double), or one that is not finite ("inf", "infinity", "nan")
  decimalcomma,  // a list of reals whose numbers are separated by white space alone in one
                 // place and by a comma alone in another ("12,5 0 0", "210000 80000 0,3"):
                 // its commas may be decimal commas, and which numbers were meant is unknown
};

// The forms of reals.
enum class RealForm : uint8_t {
  // [+-] digits [. digits] [e|E [+-] digits], the point with digits on one side at least:
  // "1", "-1.5", ".5", "5.", "1.5e-3".
  decimal,
  // Fortran's too, as NASTRAN, PATRAN and fixed-column result files write them: the
  // exponent also with D or d ("1.5D-3"), or as its sign alone ("1.5-3", "1.5+3", "-1.-1").
  fortran,
};

// The whole text as a real within double (float); a value below the smallest reads as 0.
NumberScan scandouble(std::string_view text, double& value, RealForm form = RealForm::decimal);
NumberScan scanfloat(std::string_view text, float& value, RealForm form = RealForm::decimal);

// The whole text as a real of the form, read once for fields that hold either: integer
// tells whether it is written as an integer within int32 ([+-] digits), which whole then
// holds as well.
NumberScan scannumber(std::string_view text, double& value, RealForm form, int32_t& whole, bool& integer);

// The common number of the files, read quickly: [+-] digits [. digits], at most 15 digits.
struct PlainDecimal {
  uint64_t digits = 0;    // all of them, leading zeros included: below 1e15, an exact double
  int32_t count = 0;
  int32_t decimals = -1;  // digits behind the point; -1: no point
  bool negative = false;
};
// The digits from p on (up to stop) appended to mantissa; returns the first byte behind
// them. Eight bytes are looked at together where the text holds them (never beyond stop):
// the length of the run of digits comes from a mask of the bytes that are no digit, and
// the digits become their number in three multiplications.
inline const char* digitrun(const char* p, const char* stop, uint64_t& mantissa) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    static constexpr uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    while (stop - p >= 8) {
      uint64_t word = 0;
      std::memcpy(&word, p, 8);
      const uint64_t values = word ^ (kOnes * '0');  // a digit's byte is its value 0..9
      // Bit 7 of a byte: set when the byte is 10 or more (no carry crosses a byte).
      const uint64_t nodigit = (((values & (kOnes * 0x7f)) + kOnes * 0x76) | values) & (kOnes * 0x80);
      const int n = nodigit == 0 ? 8 : std::countr_zero(nodigit) / 8;
      if (n == 0) return p;
      // The n digits moved to the top bytes (leading zeros below them), then pairs, fours
      // and eights of digits combined.
      uint64_t v = (values << (8 * (8 - n))) & (kOnes * 0x0f);
      v = (v * 2561) >> 8;
      v = ((v & 0x00ff00ff00ff00ffu) * 6553601) >> 16;
      v = ((v & 0x0000ffff0000ffffu) * 42949672960001u) >> 32;
      mantissa = mantissa * kScale[n] + v;
      p += n;
      if (n < 8) return p;
    }
  }
  while (p < stop && (*p >= '0' && *p <= '9')) mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
  return p;
}

// The plain decimal at p, reading no byte at or beyond stop (the digits are taken eight at
// a time where stop leaves room): the end of the number, or null where none of this form
// (or one of more digits) begins. What follows the number is the caller's to judge; where
// it is the end of the field, the number reads as scannumber reads the field.
[[gnu::always_inline]] inline const char* plaindecimalat(const char* p, const char* stop, PlainDecimal& d) {
  d = PlainDecimal{};
  if (p < stop && (*p == '+' || *p == '-')) {
    d.negative = *p == '-';
    ++p;
  }
  const char* const whole = p;
  p = digitrun(p, stop, d.digits);
  ptrdiff_t count = p - whole;
  if (p < stop && *p == '.') {
    const char* const fraction = ++p;
    // Digits beyond the nineteenth wrap the number: such a run is refused below anyway.
    p = digitrun(fraction, stop, d.digits);
    d.decimals = static_cast<int32_t>(p - fraction);
    count += p - fraction;
  }
  if (count == 0 || count > 15) return nullptr;
  d.count = static_cast<int32_t>(count);
  return p;
}

// Its value as a double, correctly rounded: the digits are an exact double, and so is the
// power of ten they are divided by.
inline double plaindecimalvalue(const PlainDecimal& d) {
  constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  double v = static_cast<double>(d.digits);
  if (d.decimals > 0 && d.digits != 0) v /= kTens[d.decimals];
  return d.negative ? -v : v;
}

// The length of the real at the start of text (no white space skipped), 0 when none
// begins there: for numbers that stand close together in a file ("1.0E+00-1.5E-01" holds
// two) and for readers that check what follows a number themselves. The longest form is
// taken: "1.5-1" is one Fortran number, and "1.5E" is the number "1.5" followed by "E".
size_t realprefix(std::string_view text, RealForm form = RealForm::decimal);
// The same for an integer ([+-] digits).
size_t intprefix(std::string_view text);

// White space as the scanner sees it: blank, tab, line feed, carriage return, form feed
// and vertical tab.
inline bool numberspace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// The text without white space at either end.
inline std::string_view trimmednumber(std::string_view text) {
  while (!text.empty() && numberspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && numberspace(text.back())) text.remove_suffix(1);
  return text;
}

// The whole text as an int32 ([+-] digits).
inline NumberScan scanint(std::string_view text, int32_t& value) {
  const std::string_view t = trimmednumber(text);
  if (t.empty()) return NumberScan::blank;
  const bool negative = t[0] == '-';
  size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == t.size()) return NumberScan::nonumber;
  // One pass: every character a digit (else no number); ten digits at most fit the
  // accumulator (leading zeros not counted), more are beyond the range once they are all
  // digits.
  while (i + 1 < t.size() && t[i] == '0') ++i;
  const size_t digits = t.size() - i;
  uint64_t v = 0;
  for (; i < t.size(); ++i) {
    const unsigned d = static_cast<unsigned char>(t[i]) - static_cast<unsigned>('0');
    if (d > 9) return NumberScan::nonumber;
    if (digits <= 10) v = v * 10 + d;
  }
  const uint64_t limit = uint64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0);
  if (digits > 10 || v > limit) return NumberScan::range;
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
  return NumberScan::ok;
}

// A list of numbers as typed into a field or written into one journal word: numbers
// separated by white space and commas (a run of them separates once; blanks, tabs, line
// feeds and carriage returns alike). Every word is scanned, also beyond the n that out
// holds; count is the number of numbers in the list. A list of reals that separates numbers
// by white space alone in one place and, in another, by a comma that may be a decimal comma
// is refused (decimalcomma), as "12,5 0 0" may mean 12.5, 0, 0. A comma may be a decimal
// comma only where it stands alone between two digits of a word without a decimal point:
// "0.1,0.1 0.9,0.1" is four numbers, the points being their decimals.
struct NumberList {
  int32_t count = 0;
  NumberScan status = NumberScan::ok;  // ok, or the first word that is no number (nonumber)
                                       // or beyond its type (range); count stops before it;
                                       // or decimalcomma, with every number counted
  std::string_view word;               // that word; for decimalcomma the two numbers around
                                       // the first comma that may be one ("12,5")
};
NumberList scanintlist(std::string_view text, int32_t* out, int32_t n);
NumberList scanfloatlist(std::string_view text, float* out, int32_t n);
NumberList scandoublelist(std::string_view text, double* out, int32_t n);
// Whether the text is a list of numbers of the kind (or blank): the list's status and word
// only, nothing stored.
NumberList checkintlist(std::string_view text);
NumberList checkreallist(std::string_view text);

// The shortest text that reads back (scanfloat, scandouble) as exactly the value: the one
// way a real is put into a journal line, and the text of the writers where their fields
// have room for it. The digits are the fewest that give the value back ("0.2849004",
// "1e-07", "3.1415925", "20", "-0"); negative zero keeps its sign. A value that is not
// finite has no such text: it gives "nan" or "inf" with its sign, which no reader takes.
std::string shortestreal(float value);
std::string shortestreal(double value);
// The same written at out, which has room for kShortestReal characters; returns its end.
inline constexpr size_t kShortestReal = 32;
char* shortestrealchars(float value, char* out);
char* shortestrealchars(double value, char* out);
// The fewest digits that read back as the value, in the exponent form ("-1.06063604e-01",
// "2.5e-07"): for the writers of fields in columns. The exponent has two digits at least.
char* shortestexponentchars(float value, char* out);
char* shortestexponentchars(double value, char* out);

// Reals in fields of a fixed width, which cannot hold every value: the text of at most the
// width that is nearest the value.
//
// The digits of a real: its significant digits without the zeros at their end ("25" for
// 2.5, 0.25 and 2500), the power of ten of the first and the sign. Zero is the digit "0".
struct RealDigits {
  char digits[17] = {};
  int32_t count = 0;
  int32_t exponent = 0;
  bool negative = false;
};
// How a field spells the exponent: with its letter and at least two digits, as C writes it
// ("2.5e-07"), or by its sign alone, as NASTRAN and Fortran's readers take it ("2.5-7",
// "1.+10"). Either way the text holds a decimal point: a Fortran reader takes digits without
// one as an integer its format scales ("210000" read as 2.1e-4 by a format of 9 decimals).
enum class ExponentSpelling : uint8_t { letter, signonly };
// The real nearest the value that a text of at most width characters holds: the shortest
// digits that read back as the value (as a float for a float) where they fit, else the value
// rounded, to nearest and ties to even, to the most significant digits that fit. A value
// held so reads back as itself; every other is the nearest the width allows. Only for
// finite values.
RealDigits fielddigits(double value, int32_t width, ExponentSpelling spelling);
RealDigits fielddigits(float value, int32_t width, ExponentSpelling spelling);
// The fewest characters the digits take as a real.
int32_t fewestrealchars(const RealDigits& d, ExponentSpelling spelling);
// The digits as a real of at most width characters where fewestrealchars allows: fixed point
// ("0.0125", "210000.") or a normalised mantissa with its exponent ("1.5e-07", "1.5-7"),
// whichever is shorter (fixed point at a tie; with the letter a digit behind a point that
// would end the mantissa where the width has room: "210000.0", "1.0e-07"); where neither
// fits, the fewest characters: without the zero in front of the point (".0125") or with the
// point moved in the mantissa (".12345-9", "12345.+6"). out has room for the width and for
// kShortestReal characters; returns its end.
char* realdigitschars(const RealDigits& d, int32_t width, ExponentSpelling spelling, char* out);
// The two at once: the text of the real nearest the value that width characters hold (a
// value that is not finite gives "nan" or "inf" with its sign, as shortestreal does).
char* fieldrealchars(double value, int32_t width, ExponentSpelling spelling, char* out);

// The text of a real that reads back as the same value: "%.Nf" with the given decimals
// where that does, else the shortest form that does ("7.85e-09"). Trailing zeros of the
// fraction are cut (the point stays, as in "2."); a value that is not finite gives "0".
std::string fieldtext(float value, int32_t decimals);
std::string fieldtext(double value, int32_t decimals);
