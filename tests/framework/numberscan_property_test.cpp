// The scanner's integers and reals, and the lengths of the numbers at the start of a text,
// against a reading of the same word computed here, over generated words of digits, signs,
// points, exponent letters, blanks, carriage returns and NULs.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "cpprout/framework/numberscan.h"
#include "support/property.h"

namespace {

// A word of the characters that make or nearly make numbers.
rc::Gen<std::string> numberishword() {
  static const std::string alphabet = std::string("0123456789+-.eEdD \t\rx") + '\0';
  return rc::gen::container<std::string>(rc::gen::elementOf(alphabet));
}

// A word near an integer: blanks, a sign, digits (up to twelve, leading zeros among them, or
// the ends of int32 and one beyond them) and perhaps a character behind them.
rc::Gen<std::string> nearinteger() {
  return rc::gen::apply(
      [](const std::string& before, const std::string& sign, const std::string& digits, const std::string& after) {
        return before + sign + digits + after;
      },
      rc::gen::element<std::string>("", " ", "\t"), rc::gen::element<std::string>("", "+", "-"),
      rc::gen::oneOf(rc::gen::mapcat(property::between<size_t>(0, 12),
                                     [](size_t n) {
                                       return rc::gen::container<std::string>(n, property::between('0', '9'));
                                     }),
                     rc::gen::element<std::string>("2147483647", "2147483648", "2147483649", "002147483647"),
                     rc::gen::element<std::string>("2147483647", "2147483648", "2147483649", "002147483647")),
      // Nothing behind the digits a third of the time: the ends of int32 and one beyond them
      // are each drawn a dozen times in a sample, not half a dozen.
      rc::gen::element<std::string>("", "", "", " ", "\r", std::string(1, '\0'), "x", ".", "e1"));
}

// The reading of an int32 field computed by hand: blanks around it, a sign, digits only,
// and the value compared as a decimal string with the limit.
NumberScan expectedint(std::string_view text, long long& value) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  size_t b = 0, e = text.size();
  while (b < e && space(text[b])) ++b;
  while (e > b && space(text[e - 1])) --e;
  if (b == e) return NumberScan::blank;
  std::string_view t = text.substr(b, e - b);
  const bool negative = t[0] == '-';
  if (t[0] == '-' || t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return NumberScan::nonumber;
  for (char c : t)
    if (c < '0' || c > '9') return NumberScan::nonumber;
  while (t.size() > 1 && t[0] == '0') t.remove_prefix(1);
  const std::string limit = negative ? "2147483648" : "2147483647";
  if (t.size() > limit.size() || (t.size() == limit.size() && t > limit)) return NumberScan::range;
  value = std::stoll(std::string(t));  // at most ten digits, checked above
  if (negative) value = -value;
  return NumberScan::ok;
}

// A word near a real: blanks, a sign, digits, a point, digits, an exponent letter, its sign
// and digits, each part perhaps missing, and perhaps a character behind them.
rc::Gen<std::string> nearreal() {
  const auto digits = [](size_t most) {
    return rc::gen::mapcat(property::between<size_t>(0, most), [](size_t n) {
      return rc::gen::container<std::string>(n, property::between('0', '9'));
    });
  };
  const std::string nul(1, '\0');
  return rc::gen::apply(
      [](const std::string& before, const std::string& sign, const std::string& whole, const std::string& point,
         const std::string& fraction, const std::string& letter, const std::string& expsign,
         const std::string& exponent, const std::string& after) {
        return before + sign + whole + point + fraction + letter + expsign + exponent + after;
      },
      rc::gen::element<std::string>("", "", " ", "\t", "\r"), rc::gen::element<std::string>("", "+", "-"),
      // The digits before and behind the point are often none, so that a point without digits
      // on one side of it is drawn in every sample, not once in a hundred.
      rc::gen::oneOf(rc::gen::just(std::string()), digits(22)), rc::gen::element<std::string>("", ".", "."),
      rc::gen::oneOf(rc::gen::just(std::string()), digits(22)),
      rc::gen::element<std::string>("", "e", "E", "d", "D"), rc::gen::element<std::string>("", "+", "-"), digits(4),
      rc::gen::element<std::string>("", "", " ", "\r", nul, "x", ".", "e", "-1", nul + "5", " 5"));
}

// A real near the ends of float's and double's ranges: a sign, a digit, a point, up to four
// digits and an exponent of either sign around 38, 45, 308 or 324, or far beyond them.
rc::Gen<std::string> nearends() {
  return rc::gen::apply(
      [](const std::string& sign, char lead, const std::string& fraction, const std::string& expsign,
         const std::string& exponent) { return sign + lead + "." + fraction + "e" + expsign + exponent; },
      rc::gen::element<std::string>("", "-"), property::between('1', '9'),
      rc::gen::mapcat(property::between<size_t>(0, 4),
                      [](size_t n) { return rc::gen::container<std::string>(n, property::between('0', '9')); }),
      rc::gen::element<std::string>("", "-"),
      rc::gen::element<std::string>("37", "38", "39", "44", "45", "46", "307", "308", "309", "323", "324", "325",
                                    "400", "999"));
}

// The pieces of a real at the start of a text as the grammar of the forms takes them: the
// length of the number (0: none begins there), and its text in C's form ("-1.5e-3") for
// the library's own conversion.
struct HandReal {
  size_t length = 0;
  std::string cform;
};
HandReal realbyhand(std::string_view t, RealForm form) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  HandReal r;
  size_t i = 0;
  std::string sign, whole, fraction;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) sign = t[i++];
  while (i < t.size() && digit(t[i])) whole += t[i++];
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && digit(t[i])) fraction += t[i++];
  }
  if (whole.empty() && fraction.empty()) return r;
  r.length = i;
  r.cform = sign + (whole.empty() ? "0" : whole) + "." + fraction;
  // The exponent: a letter with an optional sign, or in Fortran's form a sign alone; then
  // digits. Without its digits it is no part of the number.
  size_t e = i;
  std::string expsign;
  const bool letter = e < t.size() && (t[e] == 'e' || t[e] == 'E' ||
                                       (form == RealForm::fortran && (t[e] == 'd' || t[e] == 'D')));
  if (letter) ++e;
  if (e < t.size() && (t[e] == '+' || t[e] == '-') && (letter || form == RealForm::fortran)) expsign = t[e++];
  std::string exponent;
  while (e < t.size() && digit(t[e])) exponent += t[e++];
  if ((letter || !expsign.empty()) && !exponent.empty()) {
    r.length = e;
    r.cform += "e" + expsign + exponent;
  }
  return r;
}

// The reading of a whole field computed by hand: blanks around the number, the number as
// the grammar takes it and nothing else; its value by the C library from the C form.
template <typename T>
NumberScan expectedreal(std::string_view text, RealForm form, T& value) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  size_t b = 0, e = text.size();
  while (b < e && space(text[b])) ++b;
  while (e > b && space(text[e - 1])) --e;
  if (b == e) return NumberScan::blank;
  const HandReal r = realbyhand(text.substr(b, e - b), form);
  if (r.length == 0 || r.length != e - b) return NumberScan::nonumber;
  if constexpr (sizeof(T) == sizeof(float)) value = std::strtof(r.cform.c_str(), nullptr);
  else value = std::strtod(r.cform.c_str(), nullptr);
  return std::isinf(value) ? NumberScan::range : NumberScan::ok;
}

// The scanner's value against the one by hand: the same (both correctly rounded), or for a
// value below the smallest normal one, that or 0.
template <typename T>
bool samereal(T scanned, T expected) {
  if (std::fabs(expected) < std::numeric_limits<T>::min()) return scanned == expected || scanned == 0;
  return scanned == expected;
}

template <typename T>
void checkreal(const std::string& word, RealForm form) {
  T expected = 0, value = 0;
  const NumberScan verdict = expectedreal(word, form, expected);
  NumberScan scanned;
  if constexpr (sizeof(T) == sizeof(float)) scanned = scanfloat(word, value, form);
  else scanned = scandouble(word, value, form);
  RC_ASSERT(scanned == verdict);
  if (verdict == NumberScan::ok) RC_ASSERT(samereal(value, expected));
}

// A word as an integer field by hand: its verdict, and its text without blanks.
struct HandInt {
  NumberScan verdict = NumberScan::blank;
  long long value = 0;
  std::string text;
};
HandInt intbyhand(const std::string& word) {
  HandInt h;
  h.verdict = expectedint(word, h.value);
  for (const char c : word)
    if (c != ' ' && c != '\t') h.text += c;
  return h;
}

// The words of the integer property and the edges they must reach: blanks alone, a sign
// alone, the ends of int32 and one beyond them, leading zeros, a NUL behind digits.
property::Generator<std::string> integerwords() {
  using W = const std::string&;
  return property::edged(
      rc::gen::oneOf(numberishword(), nearinteger()),
      {{"a blank word", [](W w) { return intbyhand(w).verdict == NumberScan::blank; }},
       {"a sign alone", [](W w) { return intbyhand(w).text == "-" || intbyhand(w).text == "+"; }},
       {"the largest int32", [](W w) { return intbyhand(w).verdict == NumberScan::ok && intbyhand(w).value == 2147483647; }},
       {"the smallest int32",
        [](W w) { return intbyhand(w).verdict == NumberScan::ok && intbyhand(w).value == -2147483647 - 1; }},
       {"one beyond the largest int32", [](W w) { return intbyhand(w).text == "2147483648"; }},
       {"one beyond the smallest int32", [](W w) { return intbyhand(w).text == "-2147483649"; }},
       {"a leading zero", [](W w) { return intbyhand(w).verdict == NumberScan::ok && intbyhand(w).text.find("0") == 0 && intbyhand(w).value != 0; }},
       {"a NUL behind digits", [](W w) { return w.size() > 1 && w.back() == '\0' && w[w.size() - 2] >= '0' && w[w.size() - 2] <= '9'; }}});
}


// Whether a word is read as a real of type T in form with the given verdict.
template <typename T>
bool realverdict(const std::string& word, RealForm form, NumberScan verdict, T* value = nullptr) {
  T v = 0;
  const bool same = expectedreal(word, form, v) == verdict;
  if (value != nullptr) *value = v;
  return same;
}

// The words of the real property and the edges they must reach: beyond double's range and
// beyond float's alone, below float's normals, digits that underflow to zero, more digits
// than a double holds, Fortran's exponent letter and its exponent by a sign alone, a point
// without digits on one side, a NUL inside, blanks alone.
property::Generator<std::string> realwords() {
  using W = const std::string&;
  const auto digitsbefore = [](W w, size_t least) {
    const size_t b = w.find_first_of("0123456789");
    return b != std::string::npos && w.find_first_not_of("0123456789", b) - b >= least;
  };
  return property::edged(
      rc::gen::oneOf(numberishword(), nearreal(), nearreal(), nearends()),
      {{"beyond double's range", [](W w) { return realverdict<double>(w, RealForm::decimal, NumberScan::range); }},
       {"beyond float's range alone",
        [](W w) {
          return realverdict<float>(w, RealForm::decimal, NumberScan::range) &&
                 realverdict<double>(w, RealForm::decimal, NumberScan::ok);
        }},
       {"below float's smallest normal, not zero",
        [](W w) {
          double v = 0;
          return realverdict<double>(w, RealForm::decimal, NumberScan::ok, &v) && v != 0 && std::fabs(v) < FLT_MIN;
        }},
       {"digits that underflow to zero",
        [](W w) {
          double v = 1;
          const HandReal r = realbyhand(w, RealForm::decimal);
          return realverdict<double>(w, RealForm::decimal, NumberScan::ok, &v) && v == 0 &&
                 r.cform.find_first_of("123456789") < r.cform.find('e');
        }},
       {"more digits than a double holds",
        [=](W w) { return realverdict<double>(w, RealForm::decimal, NumberScan::ok) && digitsbefore(w, 18); }},
       {"Fortran's exponent letter D",
        [](W w) {
          return realverdict<double>(w, RealForm::fortran, NumberScan::ok) && w.find_first_of("dD") != std::string::npos;
        }},
       {"Fortran's exponent by its sign alone",
        [](W w) {
          return realverdict<double>(w, RealForm::fortran, NumberScan::ok) &&
                 realverdict<double>(w, RealForm::decimal, NumberScan::nonumber) &&
                 w.find_first_of("eEdD") == std::string::npos;
        }},
       {"a point without digits before it",
        [](W w) { return realverdict<double>(w, RealForm::decimal, NumberScan::ok) && w.find_first_of("0123456789.") < w.size() && w[w.find_first_of("0123456789.")] == '.'; }},
       {"a point without digits behind it",
        [](W w) {
          const size_t point = w.find('.');
          return realverdict<double>(w, RealForm::decimal, NumberScan::ok) && point != std::string::npos && point > 0 &&
                 w[point - 1] >= '0' && w[point - 1] <= '9' && (point + 1 == w.size() || w[point + 1] < '0' || w[point + 1] > '9');
        }},
       {"a NUL inside the word", [](W w) { return w.find('\0') + 1 < w.size(); }},
       {"a blank word", [](W w) { return realverdict<double>(w, RealForm::decimal, NumberScan::blank); }}});
}

// The words of the prefix property and the edges they must reach: a number shorter than its
// word, a word beginning with no number, an exponent letter without its digits, a sign
// before the digits of an integer.
property::Generator<std::string> prefixwords() {
  using W = const std::string&;
  return property::edged(
      rc::gen::oneOf(numberishword(), nearreal(), nearinteger()),
      {{"a number shorter than its word",
        [](W w) {
          const size_t n = realbyhand(w, RealForm::decimal).length;
          return n > 0 && n < w.size();
        }},
       {"a word beginning with no number", [](W w) { return !w.empty() && realbyhand(w, RealForm::fortran).length == 0; }},
       {"an exponent letter without its digits",
        [](W w) {
          const size_t n = realbyhand(w, RealForm::decimal).length;
          return n > 0 && n < w.size() && (w[n] == 'e' || w[n] == 'E') && (n + 1 == w.size() || w[n + 1] < '0' || w[n + 1] > '9');
        }},
       {"a signed integer", [](W w) { return w.size() > 1 && (w[0] == '-' || w[0] == '+') && w[1] >= '0' && w[1] <= '9'; }}});
}

}  // namespace

// Half the words are made near integers, the others of the characters around numbers.
VORNIKA_PROPERTY(NumberScanProperty, IntegersAsReadByHand, 2000, integerwords(), (const std::string& word)) {
  long long expected = 0;
  const NumberScan verdict = expectedint(word, expected);
  int32_t value = 0;
  const NumberScan scanned = scanint(word, value);
  RC_ASSERT(scanned == verdict);
  if (verdict == NumberScan::ok) RC_ASSERT(static_cast<long long>(value) == expected);
}

TEST(NumberScanProperty, NulInsideANumberIsNoNumber) {
  int32_t value = 0;
  EXPECT_EQ(scanint(std::string_view("2\0" "5", 3), value), NumberScan::nonumber);
  EXPECT_EQ(scanint(std::string_view("25\0", 3), value), NumberScan::nonumber);
}

VORNIKA_PROPERTY(NumberScanProperty, RealsAsReadByHand, 1500, realwords(), (const std::string& word)) {
  for (const RealForm form : {RealForm::decimal, RealForm::fortran}) {
    checkreal<double>(word, form);
    checkreal<float>(word, form);
  }
}

VORNIKA_PROPERTY(NumberScanProperty, PrefixesAsReadByHand, 1500, prefixwords(), (const std::string& word)) {
  for (const RealForm form : {RealForm::decimal, RealForm::fortran})
    RC_ASSERT(realprefix(word, form) == realbyhand(word, form).length);
  size_t digits = (!word.empty() && (word[0] == '+' || word[0] == '-')) ? 1 : 0;
  const size_t first = digits;
  while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
  RC_ASSERT(intprefix(word) == (digits == first ? 0 : digits));
}

// Words the properties must always meet, whatever the seed: the Fortran forms, words with
// a zero byte in or behind them, and values at the ends of the types.
TEST(NumberScanProperty, RealFixtures) {
  const std::string nul(1, '\0');
  for (const std::string& word :
       {std::string("1.5D-3"), std::string("-1.-1"), std::string("2.0+1"), std::string("1.0E0-2"),
        std::string("1.0-2-3"), "2" + nul + "5", "25" + nul, nul + "25", std::string(" 1.5e3\r"),
        std::string("3.4028235e38"), std::string("3.4028236e38"), std::string("1e-46"), std::string("1.7976931348623157e308"),
        std::string("1e309"), std::string("4.9e-324"), std::string("1e-400"), std::string(".5"), std::string("5."),
        std::string("."), std::string("+"), std::string("-e5"), std::string("1e"), std::string("1d5"),
        std::string("123456789012345678901234.5e-3")}) {
    SCOPED_TRACE(word);
    for (const RealForm form : {RealForm::decimal, RealForm::fortran}) {
      double expected = 0, value = 0;
      const NumberScan verdict = expectedreal(word, form, expected);
      ASSERT_EQ(scandouble(word, value, form), verdict);
      if (verdict == NumberScan::ok) {
        EXPECT_TRUE(samereal(value, expected)) << value << " " << expected;
      }
      float fexpected = 0, fvalue = 0;
      const NumberScan fverdict = expectedreal(word, form, fexpected);
      ASSERT_EQ(scanfloat(word, fvalue, form), fverdict);
      if (fverdict == NumberScan::ok) {
        EXPECT_TRUE(samereal(fvalue, fexpected)) << fvalue << " " << fexpected;
      }
    }
  }
  // The reading by hand itself, on words whose answer is known.
  double v = 0;
  EXPECT_EQ(expectedreal("1.5D-3", RealForm::fortran, v), NumberScan::ok);
  EXPECT_EQ(v, 1.5e-3);
  EXPECT_EQ(expectedreal("1.5D-3", RealForm::decimal, v), NumberScan::nonumber);
  EXPECT_EQ(expectedreal("1.0E0-2", RealForm::fortran, v), NumberScan::nonumber);
  EXPECT_EQ(expectedreal("2" + nul + "5", RealForm::fortran, v), NumberScan::nonumber);
  EXPECT_EQ(expectedreal("1e309", RealForm::decimal, v), NumberScan::range);
  EXPECT_EQ(realbyhand("1.0E+00-1.5E-01", RealForm::fortran).length, 7u);
  EXPECT_EQ(realbyhand("1.5E", RealForm::fortran).length, 3u);
}

namespace {

// A list of numbers as a user types it: the numbers (a sign, digits, a decimal point on
// either side of them or none, an exponent) and the separators between them.
struct TypedNumbers {
  std::vector<std::string> numbers;
  std::vector<std::string> separators;  // one fewer than numbers
  std::string text() const {
    std::string t;
    for (size_t k = 0; k < numbers.size(); ++k) t += (k > 0 ? separators[k - 1] : "") + numbers[k];
    return t;
  }
};

bool whitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool startsdigit(const std::string& n) { return !n.empty() && n.front() >= '0' && n.front() <= '9'; }
bool endsdigit(const std::string& n) { return !n.empty() && n.back() >= '0' && n.back() <= '9'; }

// The first separator that is a comma that may be a decimal comma, read by hand: a comma
// alone between two digits, in a run of numbers joined without white space none of which
// has a point; -1 when none is.
int firstdecimallike(const TypedNumbers& t) {
  for (size_t k = 0; k + 1 < t.numbers.size(); ++k) {
    if (t.separators[k] != "," || !endsdigit(t.numbers[k]) || !startsdigit(t.numbers[k + 1])) continue;
    // The word: the numbers joined to this pair by separators without white space.
    size_t a = k, b = k + 1;
    auto joined = [&t](size_t s) {
      for (const char c : t.separators[s])
        if (whitespace(c)) return false;
      return true;
    };
    while (a > 0 && joined(a - 1)) --a;
    while (b + 1 < t.numbers.size() && joined(b)) ++b;
    bool point = false;
    for (size_t i = a; i <= b; ++i) point = point || t.numbers[i].find('.') != std::string::npos;
    if (!point) return static_cast<int>(k);
  }
  return -1;
}

bool blanksalone(const TypedNumbers& t) {
  for (const std::string& s : t.separators)
    if (s.find(',') == std::string::npos) return true;
  return false;
}

rc::Gen<std::string> typednumber() {
  return rc::gen::apply(
      [](const std::string& sign, const std::string& whole, int pointkind, const std::string& decimals,
         const std::string& exponent) {
        // 0 no point, 1 digits on both sides, 2 a point behind the digits, 3 before them.
        std::string n = sign;
        if (pointkind == 0) n += whole;
        if (pointkind == 1) n += whole + "." + decimals;
        if (pointkind == 2) n += whole + ".";
        if (pointkind == 3) n += "." + decimals;
        return n + exponent;
      },
      rc::gen::element<std::string>("", "", "-", "+"),
      rc::gen::mapcat(property::between<size_t>(1, 4),
                      [](size_t n) { return rc::gen::container<std::string>(n, property::between('0', '9')); }),
      property::between(0, 3),
      rc::gen::mapcat(property::between<size_t>(1, 3),
                      [](size_t n) { return rc::gen::container<std::string>(n, property::between('0', '9')); }),
      rc::gen::element<std::string>("", "", "", "e-3", "E2"));
}

property::Generator<TypedNumbers> typedlists() {
  // A list of every separator, and one of commas alone (a comma in every separator, where a
  // comma between two numbers without points may be a decimal comma: rare among the others).
  const auto lists = [](rc::Gen<std::string> separator) {
    return rc::gen::mapcat(property::between<size_t>(1, 7), [separator](size_t n) {
      return rc::gen::apply(
          [](std::vector<std::string> numbers, std::vector<std::string> separators) {
            return TypedNumbers{std::move(numbers), std::move(separators)};
          },
          rc::gen::container<std::vector<std::string>>(n, typednumber()),
          rc::gen::container<std::vector<std::string>>(n - 1, separator));
    });
  };
  const rc::Gen<TypedNumbers> gen = rc::gen::weightedOneOf<TypedNumbers>(
      {{4, lists(rc::gen::element<std::string>(",", ",", ",", " ", " ", "\t", "\r", ", ", " ,", ",,", "  "))},
       {1, lists(rc::gen::element<std::string>(",", ",", ",", ", ", " ,", ",,"))}});
  using T = const TypedNumbers&;
  return property::edged(
      gen, {{"a comma that may be a decimal comma beside a blank: refused",
             [](T t) { return firstdecimallike(t) >= 0 && blanksalone(t); }},
            {"a comma between numbers with points beside a blank: taken",
             [](T t) {
               for (size_t k = 0; k + 1 < t.numbers.size(); ++k)
                 if (t.separators[k] == "," && endsdigit(t.numbers[k]) && startsdigit(t.numbers[k + 1]) &&
                     (t.numbers[k].find('.') != std::string::npos || t.numbers[k + 1].find('.') != std::string::npos) &&
                     firstdecimallike(t) < 0 && blanksalone(t))
                   return true;
               return false;
             }},
            {"a comma before a sign beside a blank: taken",
             [](T t) {
               for (size_t k = 0; k + 1 < t.numbers.size(); ++k)
                 if (t.separators[k] == "," && !startsdigit(t.numbers[k + 1]) && firstdecimallike(t) < 0 &&
                     blanksalone(t))
                   return true;
               return false;
             }},
            {"commas alone that may be decimal commas, no blank: taken",
             [](T t) { return firstdecimallike(t) >= 0 && !blanksalone(t); }},
            {"a carriage return between two numbers",
             [](T t) {
               for (const std::string& s : t.separators)
                 if (s == "\r") return true;
               return false;
             }},
            {"a point behind the digits and one before them",
             [](T t) {
               bool behind = false, before = false;
               for (const std::string& n : t.numbers) {
                 const size_t p = n.find('.');
                 if (p == std::string::npos) continue;
                 behind = behind || p + 1 == n.size() || n[p + 1] < '0' || n[p + 1] > '9';
                 before = before || p == 0 || n[p - 1] < '0' || n[p - 1] > '9';
               }
               return behind && before;
             }},
            {"one number alone", [](T t) { return t.numbers.size() == 1; }},
            {"seven numbers", [](T t) { return t.numbers.size() == 7; }}});
}

}  // namespace

// A typed list reads as its numbers, each read by hand, or is refused as a possible decimal
// comma exactly where a comma stands alone between digits of a word without a point and a
// blank separates two other numbers.
VORNIKA_PROPERTY(NumberScanProperty, TypedListsAsReadByHand, 1500, typedlists(), (const TypedNumbers& t)) {
  const std::string text = t.text();
  float out[8] = {};
  const NumberList list = scanfloatlist(text, out, 8);
  RC_ASSERT(list.count == static_cast<int32_t>(t.numbers.size()));
  const int comma = firstdecimallike(t);
  if (comma >= 0 && blanksalone(t)) {
    RC_ASSERT(list.status == NumberScan::decimalcomma);
    RC_ASSERT(std::string(list.word) == t.numbers[comma] + "," + t.numbers[comma + 1]);
    return;
  }
  RC_ASSERT(list.status == NumberScan::ok);
  for (size_t k = 0; k < t.numbers.size(); ++k) {
    std::string n = t.numbers[k];
    if (n[0] == '+') n.erase(0, 1);
    float expected = 0;
    const auto r = std::from_chars(n.data(), n.data() + n.size(), expected);
    RC_ASSERT(r.ec == std::errc{});
    RC_ASSERT(r.ptr == n.data() + n.size());
    RC_ASSERT(out[k] == expected);
  }
}

// The lists of the users' cases: a polygon typed as pairs with their decimal points, and the
// commas that may be decimal commas beside blanks.
TEST(NumberScanProperty, TypedListFixtures) {
  struct Case {
    const char* text;
    NumberScan status;
    int32_t count;
  };
  const Case cases[] = {{"0.1,0.1 0.9,0.1 0.5,0.9", NumberScan::ok, 6},
                        {"1,2.5 3", NumberScan::ok, 3},
                        {"1,-5 2", NumberScan::ok, 3},
                        {"-1,5 2", NumberScan::decimalcomma, 3},
                        {"12,5 0 0", NumberScan::decimalcomma, 4},
                        {"7,0,2\r5", NumberScan::decimalcomma, 4},
                        {"1,2", NumberScan::ok, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(scanfloatlist(c.text, nullptr, 0).status, c.status) << c.text;
    EXPECT_EQ(scanfloatlist(c.text, nullptr, 0).count, c.count) << c.text;
  }
}
