// The one number scanner: a field is a number only when it is the whole number, in the
// forms its format defines, within the range of its type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "cpprout/framework/numberscan.h"

namespace {

const char* name(NumberScan s) {
  switch (s) {
    case NumberScan::ok: return "ok";
    case NumberScan::blank: return "blank";
    case NumberScan::nonumber: return "nonumber";
    case NumberScan::range: return "range";
    case NumberScan::decimalcomma: return "decimalcomma";
  }
  return "?";
}

TEST(NumberScan, Integers) {
  struct Case {
    const char* text;
    NumberScan status;
    int32_t value;
  };
  const Case cases[] = {
      {"12", NumberScan::ok, 12},
      {"  -7\t", NumberScan::ok, -7},
      {"+3", NumberScan::ok, 3},
      {"0000000000000000042", NumberScan::ok, 42},
      {"2147483647", NumberScan::ok, 2147483647},
      {"-2147483648", NumberScan::ok, INT32_MIN},
      {"", NumberScan::blank, 0},
      {" \r\n", NumberScan::blank, 0},
      // Text behind the number, a second number, a word, a sign alone, a real.
      {"12x", NumberScan::nonumber, 0},
      {"1,5", NumberScan::nonumber, 0},
      {"1 5", NumberScan::nonumber, 0},
      {"abc", NumberScan::nonumber, 0},
      {"-", NumberScan::nonumber, 0},
      {"+-1", NumberScan::nonumber, 0},
      {"1.5", NumberScan::nonumber, 0},
      {"1e3", NumberScan::nonumber, 0},
      {"0x10", NumberScan::nonumber, 0},
      // Beyond int32: never its low 32 bits, never held at the limit.
      {"2147483648", NumberScan::range, 0},
      {"-2147483649", NumberScan::range, 0},
      {"4294967303", NumberScan::range, 0},
      {"99999999999999999999999", NumberScan::range, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    const NumberScan s = scanint(c.text, v);
    EXPECT_EQ(name(s), std::string(name(c.status))) << '"' << c.text << '"';
    if (c.status == NumberScan::ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(NumberScan, RealsInBothForms) {
  struct Case {
    const char* text;
    NumberScan decimal;  // as a decimal real
    NumberScan fortran;  // in the Fortran form
    double value;        // of the form that reads it
  };
  const NumberScan ok = NumberScan::ok, no = NumberScan::nonumber, range = NumberScan::range;
  const Case cases[] = {
      {"1.5", ok, ok, 1.5},
      {" -2.25e2 ", ok, ok, -225.0},
      {".5", ok, ok, 0.5},
      {"-.5E2", ok, ok, -50.0},
      {"5.", ok, ok, 5.0},
      {"+7", ok, ok, 7.0},
      {"1E+05", ok, ok, 1e5},
      // Fortran exponents: a D, or the sign alone.
      {"1.5D-3", no, ok, 1.5e-3},
      {"1.5d3", no, ok, 1.5e3},
      {"1.5-3", no, ok, 1.5e-3},
      {"1.5+3", no, ok, 1.5e3},
      {"-1.-1", no, ok, -0.1},
      {"-1.5000-01", no, ok, -0.15},
      {"2.0+1", no, ok, 20.0},
      // Junk behind the number, an exponent without digits, a second number, words.
      {"4.5abc", no, no, 0},
      {"1.0E", no, no, 0},
      {"1.0E+", no, no, 0},
      {"90deg", no, no, 0},
      {"2x", no, no, 0},
      {"1,5", no, no, 0},
      {"1.5 2", no, no, 0},
      {"1.5-1.5", no, no, 0},
      {".", no, no, 0},
      {"-", no, no, 0},
      {"e5", no, no, 0},
      {"0x1p3", no, no, 0},
      {"abc", no, no, 0},
      // Not finite, or beyond double.
      {"nan", range, range, 0},
      {"-Infinity", range, range, 0},
      {"1e999", range, range, 0},
      {"1+999", no, range, 0},
      {"1-999", no, ok, 0.0},
      // Below the smallest double: zero.
      {"1e-999", ok, ok, 0.0},
  };
  for (const Case& c : cases) {
    for (const RealForm form : {RealForm::decimal, RealForm::fortran}) {
      const NumberScan want = form == RealForm::decimal ? c.decimal : c.fortran;
      double v = -1;
      const NumberScan s = scandouble(c.text, v, form);
      EXPECT_EQ(name(s), std::string(name(want))) << '"' << c.text << "\" form " << static_cast<int>(form);
      if (want == NumberScan::ok) {
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
      }
    }
  }
}

// Floats are read correctly rounded to float, beyond the float range is no float, and the
// quick conversion agrees with the library's on random decimals.
TEST(NumberScan, FloatsAreCorrectlyRounded) {
  float f = 0;
  EXPECT_EQ(scanfloat("3.4028235e38", f), NumberScan::ok);
  EXPECT_EQ(f, std::numeric_limits<float>::max());
  EXPECT_EQ(scanfloat("1e39", f), NumberScan::range);
  EXPECT_EQ(scanfloat("-3.5e38", f), NumberScan::range);
  EXPECT_EQ(scanfloat("1e-50", f), NumberScan::ok);
  EXPECT_EQ(f, 0.0f);
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    char text[64];
    const int digits = 1 + static_cast<int>(random() % 18);
    std::snprintf(text, sizeof text, "%.*e", digits, std::ldexp(static_cast<double>(random() % 1000000007), static_cast<int>(random() % 120) - 60));
    float got = 0;
    double gotd = 0;
    ASSERT_EQ(scanfloat(text, got), NumberScan::ok) << text;
    ASSERT_EQ(scandouble(text, gotd), NumberScan::ok) << text;
    EXPECT_EQ(got, std::strtof(text, nullptr)) << text;
    EXPECT_EQ(gotd, std::strtod(text, nullptr)) << text;
  }
}

// The quick readings of the common forms give what the C library gives: plain decimals of
// up to 18 digits (with and without a point, a sign, leading zeros; the quick path takes 15)
// as doubles, floats and fields of both kinds, with the digits read eight at a time where
// the line goes on behind the field; a field that is no plain decimal is left to the
// grammar.
TEST(NumberScan, QuickFormsReadAsTheLibraryReads) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 18);
    std::string text = random() % 3 == 0 ? "-" : random() % 4 == 0 ? "+" : "";
    const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: none
    for (int k = 0; k < digits; ++k) {
      if (k == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (point == digits) text += '.';
    SCOPED_TRACE(text);
    double d = 0;
    float f = 0;
    ASSERT_EQ(scandouble(text, d), NumberScan::ok);
    ASSERT_EQ(scanfloat(text, f), NumberScan::ok);
    EXPECT_EQ(d, std::strtod(text.c_str(), nullptr));
    EXPECT_EQ(f, std::strtof(text.c_str(), nullptr));
    // As one field of either kind: the integer where it is written as one within int32.
    int32_t whole = 0, asint = 0;
    bool integer = false;
    double v = 0;
    ASSERT_EQ(scannumber(text, v, RealForm::fortran, whole, integer), NumberScan::ok);
    EXPECT_EQ(v, d);
    EXPECT_EQ(integer, scanint(text, asint) == NumberScan::ok);
    if (integer) {
      EXPECT_EQ(whole, asint);
    }
    // The plain reading of the field followed by more of its line.
    const std::string line = text + ",12345678,9";
    PlainDecimal p;
    const char* end = plaindecimalat(line.data(), line.data() + line.size(), p);
    if (digits > 15) {
      EXPECT_EQ(end, nullptr);
      continue;
    }
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end, line.data() + text.size());
    EXPECT_EQ(plaindecimalvalue(p), d);
  }
  // Not plain: the grammar reads them, or refuses them.
  PlainDecimal p;
  for (const char* t : {".", "-", "+.", "e5", "abc"}) EXPECT_EQ(plaindecimalat(t, t + std::strlen(t), p), nullptr) << t;
}

TEST(NumberScan, Prefixes) {
  EXPECT_EQ(realprefix("1.0E+00-1.5E-01", RealForm::fortran), 7u);
  EXPECT_EQ(realprefix("-1.5E-01 2", RealForm::fortran), 8u);
  EXPECT_EQ(realprefix("1.5-1", RealForm::fortran), 5u);
  EXPECT_EQ(realprefix("1.5-1", RealForm::decimal), 3u);
  EXPECT_EQ(realprefix("1.5E", RealForm::decimal), 3u);
  EXPECT_EQ(realprefix("abc", RealForm::decimal), 0u);
  EXPECT_EQ(realprefix(" 1", RealForm::decimal), 0u);
  EXPECT_EQ(intprefix("-12x"), 3u);
  EXPECT_EQ(intprefix("+"), 0u);
}

// Lists as typed into fields: every word is a number, or the list names the first that is
// not, and what was read before it is counted.
TEST(NumberScan, Lists) {
  struct Case {
    const char* text;
    NumberScan status;
    int32_t count;
    const char* word;
  };
  const Case cases[] = {
      {"210000,0.3, 7.85e-9", NumberScan::ok, 3, ""},
      {"  1 ,  2,,3 ,", NumberScan::ok, 3, ""},
      {"1\t2\r3 ", NumberScan::ok, 3, ""},
      // Blanks alone between two numbers and a comma alone between two others: the commas
      // may be decimal commas.
      {"  1  2,,3 ,", NumberScan::ok, 3, ""},  // two commas are no decimal comma
      {"12,5 0 0", NumberScan::decimalcomma, 4, "12,5"},
      {"210000 80000 0,3 7,85e-9", NumberScan::decimalcomma, 6, "0,3"},
      {"7,0,2\r5", NumberScan::decimalcomma, 4, "7,0"},
      {"", NumberScan::ok, 0, ""},
      {"210000,abc,0.3,7.85e-9", NumberScan::nonumber, 1, "abc"},
      {"5,abc,-2", NumberScan::nonumber, 1, "abc"},
      {"12x", NumberScan::nonumber, 0, "12x"},
      {"1 2 3 4 5 6 7 8 x", NumberScan::nonumber, 8, "x"},
      {"1 nan", NumberScan::range, 1, "nan"},
      {"1 1e39", NumberScan::range, 1, "1e39"},
  };
  for (const Case& c : cases) {
    float out[4] = {-1, -1, -1, -1};
    const NumberList l = scanfloatlist(c.text, out, 4);
    EXPECT_EQ(name(l.status), std::string(name(c.status))) << c.text;
    EXPECT_EQ(l.count, c.count) << c.text;
    EXPECT_EQ(std::string(l.word), c.word) << c.text;
  }
  int32_t ints[2] = {};
  NumberList l = scanintlist("7, 4294967298", ints, 2);
  EXPECT_EQ(l.status, NumberScan::range);
  EXPECT_EQ(ints[0], 7);
  l = scanintlist("3 4 5", ints, 2);
  EXPECT_EQ(l.status, NumberScan::ok);
  EXPECT_EQ(l.count, 3);  // every word is scanned, beyond what the array holds
  EXPECT_EQ(ints[1], 4);
  EXPECT_EQ(checkintlist("1 2.5").status, NumberScan::nonumber);
  EXPECT_EQ(checkreallist("1 2.5").status, NumberScan::ok);
}

// A value shown in a field reads back as the same value: with the decimals asked for where
// they hold it, else in the shortest form that does.
TEST(NumberScan, FieldTextReadsBackUnchanged) {
  EXPECT_EQ(fieldtext(1.5f, 2), "1.5");
  EXPECT_EQ(fieldtext(2.0f, 2), "2.");
  EXPECT_EQ(fieldtext(2.0f, 0), "2");
  EXPECT_EQ(fieldtext(7.85e-9f, 8), "7.85e-09");
  EXPECT_EQ(fieldtext(7.85e-9, 8), "7.85e-09");
  EXPECT_EQ(fieldtext(std::nanf(""), 2), "0");
  const float floats[] = {0.1f, 1.0f / 3.0f, 210000.0f, 1e-30f, 3.4e38f, -123.456f, 16777217.0f};
  for (const float v : floats)
    for (int32_t decimals = 0; decimals <= 8; ++decimals) {
      float back = 0;
      ASSERT_EQ(scanfloat(fieldtext(v, decimals), back), NumberScan::ok) << v;
      EXPECT_EQ(back, v) << fieldtext(v, decimals);
    }
  const double doubles[] = {0.1, 7.85e-9, 1.0 / 3.0, 210000.0, 1e-300};
  for (const double v : doubles) {
    double back = 0;
    ASSERT_EQ(scandouble(fieldtext(v, 4), back), NumberScan::ok) << v;
    EXPECT_EQ(back, v) << fieldtext(v, 4);
  }
}

// A real in a field of a fixed width: the shortest digits where they fit, else the value
// rounded to the most digits the width holds; the usual fixed or exponent form where it fits,
// the fewest characters where it does not; a decimal point always.
TEST(NumberScan, FieldRealsNearestTheValue) {
  const ExponentSpelling letter = ExponentSpelling::letter, sign = ExponentSpelling::signonly;
  const struct {
    double v;
    int32_t width;
    ExponentSpelling spelling;
    const char* text;
  } cases[] = {
      {210000, 15, letter, "210000.0"},       {0.3, 15, letter, "0.3"},         {7.85e-9, 15, letter, "7.85e-09"},
      {1e-7, 15, letter, "1.0e-07"},          {-0.0, 15, letter, "-0.0"},       {0.0, 4, sign, "0."},
      {1.0 / 3, 15, letter, ".33333333333333"}, {0.1 + 0.2, 15, letter, "0.3"},  // 0.30000000000000004: 17 digits
      {-1.0 / 3, 15, letter, "-.3333333333333"}, {1e300 / 3, 15, letter, "3.33333333e+299"},
      {2.5e-310, 15, letter, "2.5e-310"},      {123456789012.345, 15, letter, "123456789012.35"},
      {1.0 / 3, 8, sign, ".3333333"},          {1.0 / 3e10, 8, sign, "3.333-11"}, {1.0 / 3e9, 8, sign, ".33333-9"},
      {1.0 / 3e-12, 8, sign, "333.33+9"},     {1e20, 8, sign, "1.+20"},         {-1.0 / 3e30, 8, sign, "-3.33-31"},
      {1.5, 2, sign, "2."},                    {1.5, 1, sign, "2."},  // too narrow for any real: its one digit
  };
  for (const auto& c : cases) {
    char text[64];
    EXPECT_EQ(std::string(text, fieldrealchars(c.v, c.width, c.spelling, text)), c.text) << c.v << " in " << c.width;
  }
  // A float's own shortest digits where they fit (the double's would not).
  const RealDigits d = fielddigits(0.1f, 9, sign);
  EXPECT_EQ(std::string(d.digits, static_cast<size_t>(d.count)), "1");
  EXPECT_EQ(d.exponent, -1);
}

}  // namespace
