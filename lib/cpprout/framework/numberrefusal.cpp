/*
 * Turns a word refused as a number into one message from the string table, worded by where the
 * word stood: a dialog field, a journal line or a file. The NumberScan result picks the string id,
 * and the quoted parts are shortened before they are formatted in. The functions that return a
 * string only build the text; the others also pass it to refusetext, which shows it and notes a
 * failure of the run.
 */
#include "cpprout/framework/numberrefusal.h"

#include <algorithm>
#include <cstdio>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"

namespace {

// Longest part of a word or a name quoted in a refusal.
constexpr size_t kShown = 120;

std::string shown(std::string_view text) {
  std::string t;
  for (const char c : text.substr(0, kShown)) {
    // The result is formatted as a C string, so a raw zero byte would end the quote there.
    if (c == '\0') t += "<NUL>";
    else t += c;
  }
  if (text.size() > kShown) t += "...";
  return t;
}

// A word beyond its range that is an integer: its field takes int32 values; other words are
// reals beyond float, or not finite.
bool integerword(std::string_view word) {
  const std::string_view t = trimmednumber(word);
  return !t.empty() && intprefix(t) == t.size();
}

void refusetext(const char* text) {
  appendmessage(text);
  noterunfailure(text);
}

}  // namespace

std::string fieldnumbertext(std::string_view field, std::string_view word, NumberScan why) {
  char text[600] = {};
  const std::string f = shown(field), w = shown(word);
  // Each table text is a printf format, so its placeholders must match these arguments in number,
  // order and type. Only a range result reaches integerword; the text for reals takes one
  // argument, hence field and word joined.
  if (why == NumberScan::decimalcomma) std::snprintf(text, sizeof text, loadtext(65990).c_str(), f.c_str(), w.c_str());
  else if (why != NumberScan::range) std::snprintf(text, sizeof text, loadtext(65900).c_str(), f.c_str(), w.c_str());
  else if (integerword(word)) std::snprintf(text, sizeof text, loadtext(65901).c_str(), f.c_str(), w.c_str());
  else std::snprintf(text, sizeof text, loadtext(65220).c_str(), (f + ": " + w).c_str());
  return text;
}

void refusefieldnumber(std::string_view field, std::string_view word, NumberScan why) {
  refusetext(fieldnumbertext(field, word, why).c_str());
}

void refuselinenumber(const char* line, std::string_view word, NumberScan why, bool integers) {
  char text[600] = {};
  const std::string w = shown(word), l = quotedline(line);
  // Here the caller's flag, not the word's form, separates integers from reals out of range.
  if (why == NumberScan::decimalcomma) std::snprintf(text, sizeof text, loadtext(65991).c_str(), w.c_str(), l.c_str());
  else if (why != NumberScan::range) std::snprintf(text, sizeof text, loadtext(65902).c_str(), w.c_str(), l.c_str());
  else if (integers) std::snprintf(text, sizeof text, loadtext(65903).c_str(), w.c_str(), l.c_str());
  else std::snprintf(text, sizeof text, loadtext(65221).c_str(), l.c_str());
  refusetext(text);
}

void refuselinevalue(const char* line, std::string_view word) {
  char text[600] = {};
  const std::string w = shown(word), l = quotedline(line);
  std::snprintf(text, sizeof text, loadtext(65906).c_str(), w.c_str(), l.c_str());
  refusetext(text);
}

// Only range has its own text; a decimal comma shares the general one.
std::string filenumbertext(const std::string& file, int64_t line, std::string_view word, NumberScan why) {
  char text[900] = {};
  const std::string f = shown(file), w = shown(word);
  const int l = static_cast<int>(std::clamp<int64_t>(line, 0, INT32_MAX));
  std::snprintf(text, sizeof text, loadtext(why == NumberScan::range ? 65905 : 65904).c_str(), f.c_str(), l, w.c_str());
  return text;
}

void refusefilenumber(const std::string& file, int64_t line, std::string_view word, NumberScan why) {
  refusetext(filenumbertext(file, line, word, why).c_str());
}

std::string filefieldnumbertext(const std::string& file, int64_t line, int32_t field, int32_t first, int32_t width,
                                std::string_view word, NumberScan why) {
  char text[900] = {};
  const std::string f = shown(file), w = shown(word);
  const int l = static_cast<int>(std::clamp<int64_t>(line, 0, INT32_MAX));
  // The last position is inclusive: first 11 and width 10 give 11 and 20.
  std::snprintf(text, sizeof text, loadtext(why == NumberScan::range ? 65972 : 65971).c_str(), f.c_str(), l, field,
                first, first + width - 1, w.c_str());
  return text;
}
