// How a number that does not read is refused, the same way wherever it stands: in a dialog
// field, in a replayed journal line or in a line of a file. Each names where the number
// stands and the word as it was given, shows the text in the message window and notes a
// failure of the run (standard error and exit status 1 in a headless run).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cpprout/framework/numberscan.h"

// The text of a word that is no number (why nonumber) or lies beyond its type (range) in a
// dialog field named field.
std::string fieldnumbertext(std::string_view field, std::string_view word, NumberScan why);
void refusefieldnumber(std::string_view field, std::string_view word, NumberScan why);
// The same for a word of a replayed journal line; a word beyond its range is named as an
// integer beyond int32 when the field takes integers (integers), else as a value that is not
// a finite number.
void refuselinenumber(const char* line, std::string_view word, NumberScan why, bool integers = false);
// A number of a replayed line that is none of the values its field takes ("#changestruct _1
// 5": structures 1 and 2).
void refuselinevalue(const char* line, std::string_view word);
// A word of a file's line that is no number (why nonumber) or beyond its type (range).
struct FileNumberFault {
  int64_t line = 0;
  std::string word;
  NumberScan why = NumberScan::ok;
};
// The same for a word in a line (from 1) of a file, which is then not read.
std::string filenumbertext(const std::string& file, int64_t line, std::string_view word, NumberScan why);
void refusefilenumber(const std::string& file, int64_t line, std::string_view word, NumberScan why);
// The same for a field of a file with fields in columns: the field's number in its line
// (from 1) and its columns (width of them from the first, counted from 1).
std::string filefieldnumbertext(const std::string& file, int64_t line, int32_t field, int32_t first, int32_t width,
                                std::string_view word, NumberScan why);
// Every refusal shows a word as it stands, a zero byte in it as "<NUL>" (which would
// otherwise end the text of the message there).
