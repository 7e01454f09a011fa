// The scanner's integers against a reading of the same word computed here, over generated
// words of digits, signs, points, exponent letters, blanks, carriage returns and NULs.
#include <string>
#include <string_view>

#include "cpprout/framework/numberscan.h"
#include "support/property.h"

namespace {

// A word of the characters that make or nearly make numbers.
rc::Gen<std::string> numberishword() {
  static const std::string alphabet = std::string("0123456789+-.eEdD \t\rx") + '\0';
  return rc::gen::container<std::string>(rc::gen::elementOf(alphabet));
}

// A word near an integer: blanks, a sign, digits (up to twelve, leading zeros among them)
// and perhaps a character behind them.
rc::Gen<std::string> nearinteger() {
  return rc::gen::apply(
      [](const std::string& before, const std::string& sign, const std::string& digits, const std::string& after) {
        return before + sign + digits + after;
      },
      rc::gen::element<std::string>("", " ", "\t"), rc::gen::element<std::string>("", "+", "-"),
      rc::gen::mapcat(rc::gen::inRange<size_t>(0, 13),
                      [](size_t n) { return rc::gen::container<std::string>(n, rc::gen::inRange<char>('0', '9' + 1)); }),
      rc::gen::element<std::string>("", " ", "\r", std::string(1, '\0'), "x", ".", "e1"));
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

}  // namespace

VORNIKA_PROPERTY(NumberScanProperty, IntegersAsReadByHand, 2000, ()) {
  // Half the words are made near integers, the others of the characters around numbers.
  const std::string word = *rc::gen::oneOf(numberishword(), nearinteger());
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
