// Numbers in text: the one scanner that dialog fields, journal lines and every reader of
// outside files convert their numbers with.
//
// A field that is a number is the whole number and nothing else. Text behind the number
// ("4.5abc", "1.0E", "90deg", "12x"), a second number ("1,5" in a field of one), a word, a
// sign alone and a value beyond the range of its type are no number: the caller refuses the
// field, names it and its value, and stores nothing. White space around the number is no
// part of it and is allowed. Everything is independent of the process locale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class NumberScan : uint8_t {
  ok,        // one number within its type
  blank,     // empty, or white space only
  nonumber,  // anything else: a word, text behind a number, two numbers, a sign alone
  range,     // a number beyond its type: an integer beyond int32, a real beyond float
             // (double), or one that is not finite ("inf", "infinity", "nan")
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

// The whole text as an int32 ([+-] digits).
NumberScan scanint(std::string_view text, int32_t& value);
// The whole text as a real within double (float); a value below the smallest reads as 0.
NumberScan scandouble(std::string_view text, double& value, RealForm form = RealForm::decimal);
NumberScan scanfloat(std::string_view text, float& value, RealForm form = RealForm::decimal);

// The length of the real at the start of text (no white space skipped), 0 when none
// begins there: for numbers that stand close together in a file ("1.0E+00-1.5E-01" holds
// two) and for readers that check what follows a number themselves. The longest form is
// taken: "1.5-1" is one Fortran number, and "1.5E" is the number "1.5" followed by "E".
size_t realprefix(std::string_view text, RealForm form = RealForm::decimal);
// The same for an integer ([+-] digits).
size_t intprefix(std::string_view text);

// White space as the scanner sees it: blank, tab, line feed, carriage return, form feed
// and vertical tab.
bool numberspace(char c);
// The text without white space at either end.
std::string_view trimmednumber(std::string_view text);

// A list of numbers as typed into a field or written into one journal word: numbers
// separated by white space and commas (a run of them separates once). Every word is
// scanned, also beyond the n that out holds; count is the number of numbers in the list.
struct NumberList {
  int32_t count = 0;
  NumberScan status = NumberScan::ok;  // ok, or the first word that is no number (nonumber)
                                       // or beyond its type (range); count stops before it
  std::string_view word;               // that word
};
NumberList scanintlist(std::string_view text, int32_t* out, int32_t n);
NumberList scanfloatlist(std::string_view text, float* out, int32_t n);
NumberList scandoublelist(std::string_view text, double* out, int32_t n);
// Whether the text is a list of numbers of the kind (or blank): the list's status and word
// only, nothing stored.
NumberList checkintlist(std::string_view text);
NumberList checkreallist(std::string_view text);

// The text of a real that reads back as the same value: "%.Nf" with the given decimals
// where that does, else the shortest form that does ("7.85e-09"). Trailing zeros of the
// fraction are cut (the point stays, as in "2."); a value that is not finite gives "0".
std::string fieldtext(float value, int32_t decimals);
std::string fieldtext(double value, int32_t decimals);
