/*
 * Turns a result text in fixed columns into record IDs and rows of floats. readresultstext takes
 * the three leading lines from TextLines, has headerints and parseformat interpret them, skips the
 * header lines and then calls readresultrecord until the text ends, a record is bad or the
 * capacity is reached. The reading position and the page counter carry over from one record to the
 * next, so records can only be read in sequence.
 */
#include "cpprout/post/formatreader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"

namespace {

constexpr int32_t kMaxFieldWidth = 98;
constexpr int32_t kMaxDigits = 11;
// More fields than this no record of a result file has; a list asking for them is refused
// before any memory is taken for them.
constexpr size_t kMaxFormatFields = 65536;
// Bounds the running column, so that the cast to int32 in parseformat keeps its value even after
// huge X repeats.
constexpr int64_t kMaxColumn = 10000000;

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The line is a view into the text, which must outlive it, and a carriage return before the feed
// stays in it. "a\n" gives one line, with no empty line after it.
bool TextLines::next(std::string_view& line, bool* hadend) {
  if (pos_ >= text_.size()) return false;
  const size_t end = text_.find('\n', pos_);
  const bool terminated = end != std::string_view::npos;
  const size_t stop = terminated ? end : text_.size();
  line = text_.substr(pos_, stop - pos_);
  pos_ = terminated ? end + 1 : text_.size();
  if (hadend) *hadend = terminated;
  ++line_;
  return true;
}

// Counts the line feeds and adds one for an unterminated last line: "a\nb" gives 2. The position
// does not move.
int64_t TextLines::remaininglines() const {
  if (pos_ >= text_.size()) return 0;
  const std::string_view rest = text_.substr(pos_);
  int64_t n = std::count(rest.begin(), rest.end(), '\n');
  if (rest.back() != '\n') ++n;
  return n;
}

FileResult readtextfile(const std::string& path, std::string& text) {
  // Only a regular file is read (a pipe or device would never end), and only as much as
  // memory may hold of it.
  return readwholefile(path, text, kMaxResultTextBytes);
}

// Digits after the 18th are counted but not added to the value, which therefore cannot overflow
// int64. parseformat refuses such numbers by their digit count.
int64_t readdigits(std::string_view text, int32_t& digits) {
  int64_t value = 0;
  digits = 0;
  while (static_cast<size_t>(digits) < text.size() && digit(text[static_cast<size_t>(digits)])) {
    if (digits < 18) value = value * 10 + (text[static_cast<size_t>(digits)] - '0');
    ++digits;
  }
  return value;
}

std::string_view formatlistof(std::string_view line) {
  size_t a = 0;
  while (a < line.size() && (line[a] == ' ' || line[a] == '\t')) ++a;
  size_t b = line.size();
  while (b > a && (line[b - 1] == '\r' || line[b - 1] == '\n')) --b;
  return line.substr(a, b - a);
}

// "(I8,3E12.4)" gives four fields at columns 0, 8, 20 and 32 with widths 8, 12, 12 and 12, perline
// {4} and the result 1. The format may be partly filled when -1 is returned.
int32_t parseformat(std::string_view text, ResultFormat& format) {
  format.fields.clear();
  format.perline.clear();
  size_t k = !text.empty() && text[0] == '(' ? 1 : 0;
  int64_t column = 0;
  int32_t online = 0;
  int32_t line = 0;
  while (k < text.size()) {
    const char c = text[k];
    if (c == ' ' || c == ',') {
      ++k;
      continue;
    }
    // Text behind the closing bracket is ignored, and a list without one simply ends with the
    // text. An inner "(" fails the letter test below, so groups are refused.
    if (c == ')') break;
    if (c == '/') {
      format.perline.push_back(online);
      online = 0;
      column = 0;
      ++line;
      ++k;
      continue;
    }
    int32_t nd = 0;
    int64_t repeat = readdigits(text.substr(k), nd);
    if (nd > kMaxDigits) return -1;
    k += static_cast<size_t>(nd);
    // A missing repeat counts as 1, while a written 0 stays 0 and adds no field or column.
    if (nd == 0) repeat = 1;
    if (k >= text.size()) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
    ++k;
    if (letter == 'X') {
      column += repeat;
      if (column > kMaxColumn) return -1;
      continue;
    }
    if (letter != 'E' && letter != 'F' && letter != 'I') return -1;
    int32_t wd = 0;
    const int64_t width = readdigits(text.substr(k), wd);
    if (wd > kMaxDigits || width == 0 || width > kMaxFieldWidth) return -1;
    k += static_cast<size_t>(wd);
    // The decimals are read past and not kept: a value is scanned from its own text, whatever the
    // list says about its point.
    if (k < text.size() && text[k] == '.') {
      ++k;
      int32_t dd = 0;
      readdigits(text.substr(k), dd);
      if (dd > kMaxDigits) return -1;
      k += static_cast<size_t>(dd);
    }
    // Tested before the loop, because a repeat of 11 digits would otherwise push fields until
    // memory ran out.
    if (format.fields.size() + static_cast<size_t>(repeat) > kMaxFormatFields) return -1;
    for (int64_t r = 0; r < repeat; ++r) {
      if (column + width > kMaxColumn) return -1;
      format.fields.push_back({line, static_cast<int32_t>(column), static_cast<int32_t>(width)});
      column += width;
      ++online;
    }
  }
  // Closes the last line, so even an empty list has one line. "(I8/)" gives perline {1, 0}: each
  // record then takes a second line that has no fields.
  format.perline.push_back(online);
  return format.lines();
}

int32_t headerints(std::string_view line, int32_t* values, int32_t max, NumberList* fault) {
  for (int32_t i = 0; i < max; ++i) values[i] = 0;
  const NumberList list = scanintlist(line, values, max);
  if (fault) *fault = list;
  if (list.status != NumberScan::ok) return -1;
  return std::min(list.count, max);
}

NumberScan resultvalue(std::string_view text, float& value) { return scanfloat(text, value, RealForm::fortran); }

int32_t readresultrecord(TextLines& text, const ResultFormat& format, float* buffer, int32_t buffersize,
                         int32_t pagelength, int32_t pagelines, int32_t& counter, RecordFault* fault) {
  std::fill(buffer, buffer + std::max(buffersize, 0), 0.0f);
  RecordFault none;
  RecordFault& why = fault ? *fault : none;
  // Clears the fault of an earlier call, so that a kind other than none belongs to this record.
  why = RecordFault();
  int32_t read = 0;
  size_t field = 0;
  std::string_view line;
  // A fault of the field ff in the line just read.
  const auto bad = [&](RecordFaultKind kind, const FormatField& ff, std::string_view word) {
    why.kind = kind;
    why.line = text.linenumber();
    why.first = ff.column + 1;
    why.last = ff.column + ff.width;
    const size_t from = std::min(word.find_first_not_of(' '), word.size());
    why.word = std::string(word.substr(from, word.find_last_not_of(' ') + 1 - std::min(from, word.size())).substr(0, 60));
    return -1;
  };
  for (int32_t l = 0; l < format.lines(); ++l) {
    // Tested before every line and not just before a record, so a page break may also fall between
    // two lines of one record.
    if (pagelines > 0 && counter == pagelength) {
      for (int32_t i = 0; i < pagelines; ++i)
        if (!text.next(line)) return 0;
      counter = 0;
    }
    bool hadend = false;
    if (!text.next(line, &hadend)) {
      // Running out of text before the first line is the normal end; after it, the record is
      // incomplete and thus bad.
      if (l == 0) return 0;
      why.kind = RecordFaultKind::endsinside;
      why.line = text.linenumber();
      why.id = format.lines();
      return -1;
    }
    ++counter;
    // The line feed counts as one column: a field at column 8 of width 12 needs 20, which 19
    // characters and a feed satisfy. The substr below is cut to the characters present.
    const int64_t length = static_cast<int64_t>(line.size()) + (hadend ? 1 : 0);
    for (int32_t f = 0; f < format.perline[static_cast<size_t>(l)]; ++f, ++field) {
      const FormatField& ff = format.fields[field];
      if (length < int64_t{ff.column} + ff.width) return bad(RecordFaultKind::shortline, ff, {});
      const size_t from = std::min(static_cast<size_t>(ff.column), line.size());
      const std::string_view s = line.substr(from, std::min(static_cast<size_t>(ff.width), line.size() - from));
      // The field is one number, the ID too (its integer part within int32).
      float v = 0;
      if (resultvalue(s, v) != NumberScan::ok) return bad(RecordFaultKind::notanumber, ff, s);
      // Applies to the first field only. The negated form refuses a NaN too, as both comparisons
      // are false for it.
      if (read == 0 && !(std::trunc(v) >= -2147483648.0f && std::trunc(v) <= 2147483647.0f))
        return bad(RecordFaultKind::idrange, ff, s);
      // Fields beyond the buffer are still checked and counted, just not stored.
      if (read < buffersize) buffer[read] = v;
      ++read;
    }
  }
  return read;
}

int32_t readresultstext(FormattedRecords& out, int32_t n, std::string_view text, int32_t capacity) {
  out = FormattedRecords();
  TextLines lines(text);
  std::string_view first, title, formatline;
  if (!lines.next(first) || !lines.next(title) || !lines.next(formatline)) return -1;
  int32_t header[7];
  if (headerints(first, header, 7) < 0) return -1;
  ResultFormat format;
  if (parseformat(formatlistof(formatline), format) < 0) {
    msgid(63643);
    return -1;
  }
  const int64_t fields = static_cast<int64_t>(format.fields.size());
  // For n = 6 the list should have 7 fields. 6 or 8 fields end the reading, while 5 or fewer go on
  // after the message.
  if (fields != int64_t{n} + 1) {
    msgid(63644);
    if (fields > int64_t{n} - 1) return -1;
  }
  std::string_view skipped;
  for (int32_t i = 0; i < header[4]; ++i)
    if (!lines.next(skipped)) return -1;
  int32_t pagelength = header[5], pagelines = header[6];
  // Without lines to skip there is no paging, so a negative count is brought to 0 as well.
  if (pagelines <= 0) pagelength = pagelines = 0;
  int32_t counter = 0;
  capacity = std::max(capacity, 0);
  // The clamp for the width below needs an upper bound that is not under 0.
  n = std::max(n, 0);
  // The arrays grow with the records found: the capacity only bounds them (a file of empty
  // lines asks for nothing). A record holds the values its fields read: room for n values
  // that the format does not read would be room for what no line of the file holds.
  out.width = static_cast<int32_t>(std::clamp<int64_t>(fields - 1, 0, n));
  out.recordlines = format.lines();
  std::vector<float> buffer;
  assignfor(buffer, fields > 0 ? heldcount(format.fields) : ReservableCount::constant<1>(), 1, 0.0f);
  const int32_t bsize = static_cast<int32_t>(buffer.size());
  int32_t last = 0;
  while (out.count < capacity) {
    last = readresultrecord(lines, format, buffer.data(), bsize, pagelength, pagelines, counter, &out.fault);
    if (last <= 0) break;
    // Its first line (a page break inside a record, which no writer makes, is not counted).
    out.lines.push_back(lines.linenumber() - format.lines() + 1);
    const float id = buffer[0];
    // As a float 2147483647 becomes 2147483648, which int32 cannot hold, so the clamp is done in
    // double before the cast.
    out.ids.push_back(static_cast<int32_t>(std::clamp(static_cast<double>(std::trunc(id)), -2147483648.0, 2147483647.0)));
    out.values.insert(out.values.end(), buffer.begin() + 1, buffer.begin() + 1 + out.width);
    ++out.count;
  }
  if (last > 0 && out.count == capacity) {
    // Another whole record behind the last one that fits: the caller says it was cut off.
    TextLines peek = lines;
    // The look ahead works on copies of the position and the counter and passes no fault, so a bad
    // record there leaves out.fault alone and truncated false.
    int32_t c = counter;
    out.truncated = readresultrecord(peek, format, buffer.data(), bsize, pagelength, pagelines, c) > 0;
  }
  // After a bad record the result is -1, but the records before it remain in out.
  return last < 0 ? -1 : out.count;
}

