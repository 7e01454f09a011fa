// Number lists as they appear in dialog fields and journal lines: reading and writing
// lists of ints and reals, choosing the decimals to print, and the small text rewrites
// the journal uses. Arrays here are plain 0-based pointers; every writer takes the size
// of its text buffer and never writes past it (the terminating zero included).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Decimals to print one value with: 1 for 0, integral values and magnitudes above 9999,
// else 2, 4 below 1, 6 below 0.01, 8 below 0.0001.
int32_t decimalsforvalue(float x);
// Decimals for a whole list: 0 when every value is integral (within 1e-7), else the
// decimals of the largest magnitude (raised by a thousandth).
int32_t decimalsforlist(const float* values, int32_t n);

// Read up to n numbers separated by blanks and commas into out (whose n slots are cleared
// first); the result is the count read. Each word is one whole number (the number scanner
// of numberscan.h): a word that is none ("abc", "12x") or lies beyond its type ends the
// list; parsefloats then shows message 63709 unless a journal is being played back. The
// fields and lines these texts come from refuse such words before a command acts.
int32_t parseints(const char* text, int32_t* out, int32_t n);
// Every number of a list as the scanner reads it, in the type the command reads the list as
// (what a journal line carries of the list: JournalFields::list); the numbers before the
// first word that is none (the fields and lines refuse such words before a command acts).
std::vector<int32_t> intlist(std::string_view text);
std::vector<float> floatlist(std::string_view text);
std::vector<double> doublelist(std::string_view text);
int32_t parsefloats(const char* text, float* out, int32_t n);
int32_t parsedoubles(const char* text, double* out, int32_t n);
// How many numbers a list field takes, declared once beside the field (a constant of its
// command) and checked by listcount wherever the field is used, typed or replayed: least to
// most numbers (least 0: at most most). Where fewer numbers are the field's own reading
// (a point of up to three numbers, a missing one 0), least says how few.
struct ListCount {
  const char* field;  // as refusals name it: the label of the field
  int32_t least;
  int32_t most;
  bool orempty = false;  // an empty field as well (nothing given: the field's default)
};
// Whether the list of numbers text holds as many numbers as its field takes. Otherwise the
// list is refused whole - the message names the field, the count it takes, the text and its
// count, and in a replay the line, which journalrefused then holds - and the result is
// false. A word that is no number is not judged here: the gate of the fields and the line's
// reading refuse it.
bool listcount(std::string_view text, const ListCount& count);
// The same for a list of a replayed line, which the refusal quotes.
bool listcount(std::string_view text, const ListCount& count, const char* line);
// Whether every number of a list (blanks, commas or other white space between them) is
// finite: false when a word is an infinite or undefined number ("inf", "nan", 1e999) or,
// with floatrange, one beyond the float range (1e39). Words that are no numbers at all are
// no concern here.
bool finitenumbers(const char* text, bool floatrange = true);
// Reads up to n blank-separated ints; the result is the count read (out is not cleared);
// the first word that is no integer ends the list.
int32_t scanints(const char* text, int32_t n, int32_t* out);

// Write "%d " per value into out (size bytes including the zero); stops once no more
// than 4 characters of the size remain or a value does not fit whole. Result: length.
int32_t formatints(char* out, int32_t size, const int32_t* values, int32_t n);
// Write the values with the decimals of the list, trailing zeros cut (an integral value
// among non-integral ones ends in a bare point), two blanks after each; a value those
// decimals would not give back is written as it reads back unchanged ("7.85e-09",
// fieldtext of numberscan.h). The first value that does not fit ends the list. Result:
// length.
int32_t formatfloats(char* out, int32_t size, const float* values, int32_t n);

// Append "%d " per value to the zero-terminated text of a buffer of size bytes; a value
// that does not fit whole ends the list. Result: length of the text.
int32_t appendints(char* text, int32_t size, int32_t n, const int32_t* values);
// Append "%.Nf " per value, N = decimalsforvalue(value), or fixeddecimals when it lies
// in 0..8. Bounded like appendints.
int32_t appendfloats(char* text, int32_t size, int32_t n, const float* values,
                     int32_t fixeddecimals);
// The same appends onto a growing string, for journal-line writers.
void appendints(std::string& text, int32_t n, const int32_t* values);
void appendfloats(std::string& text, int32_t n, const float* values, int32_t fixeddecimals);

// Rewrites a list in place: blanks after the first non-blank become commas and runs of
// separators collapse to one comma; leading blanks stay. Result: new length.
int32_t normalizelist(char* text);
// Blanks to "&" and back, for free texts inside journal lines. Result: length.
int32_t blankstoamp(char* text);
int32_t amptoblanks(char* text);

// A point typed as three numbers, or as one node ID whose coordinates are taken; the list is
// read whole, so that a text of two numbers, or of four, is neither form.
// coords is the 1-based node coordinate array (node i at 3i..3i+2), nodeids the 1-based
// node IDs of nodecount nodes; point receives 3 floats. Result 0, or 1 when the text is
// neither form or the node ID does not exist.
int32_t parsepoint(const char* text, const float* coords, const int32_t* nodeids,
                   int32_t nodecount, float* point);
