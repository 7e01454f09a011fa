// Result text files in fixed columns: a FORTRAN-style format list ("(I8,3E12.4)", "/" for
// a new line of the record, "X" to skip columns) read into field columns and widths, and
// the records of such a file read into IDs and rows of values.
//
// File layout (what this reader sees): line 1 holds up to seven integers ("%d"; missing
// ones count 0): kind, values per entry, load-case ID, points per direction (the caller's),
// then the number of header lines after line 3, the page length in data lines and the
// number of lines at each page break (paging off unless the seventh is above 0). Line 2 is
// the title, line 3 the format list. A record is field 1, the ID (a float's integer part),
// and fields 2 .. T, values 1 .. T - 1, on as many lines as the list has.
//
// A field must lie within its line, the line end counted; it holds one number (decimal or
// Fortran form, integers too); a field with no number (all blank), text behind the number
// and a value beyond the float range are bad, and so is an ID beyond int32. Whole lines are read, however
// long. Widths above 98 columns and numbers of 12 or more digits in a format list make it
// uninterpretable.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cpprout/framework/fileresult.h"
#include "cpprout/framework/numberscan.h"

// A text file held in memory, read line by line.
class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  // The next line without its line feed; hadend tells whether it had one. False at the end.
  bool next(std::string_view& line, bool* hadend = nullptr);
  // Lines still to read.
  int64_t remaininglines() const;
  size_t offset() const { return pos_; }
  // The number of lines read so far.
  int32_t linenumber() const { return line_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int32_t line_ = 0;
};

// The longest result text a reader takes (it holds the whole text in memory).
inline constexpr int64_t kMaxResultTextBytes = int64_t{1} << 30;
// Reads a whole file: ok, cannotopen, notregular, or toolarge beyond kMaxResultTextBytes or
// for a sparse file.
FileResult readtextfile(const std::string& path, std::string& text);

// One field of a parsed format list: its line (0-based) within the record, start column
// and width.
struct FormatField {
  int32_t line = 0;
  int32_t column = 0;
  int32_t width = 0;
};
struct ResultFormat {
  std::vector<FormatField> fields;  // in order: the ID, then the values
  std::vector<int32_t> perline;     // fields on each line of a record
  int32_t lines() const { return static_cast<int32_t>(perline.size()); }
};
// Parses a format list (an opening "(" first is skipped; ")" ends it): the number of lines
// per record, or -1 for a list that cannot be interpreted.
int32_t parseformat(std::string_view text, ResultFormat& format);
// The decimal number of the digits at the start of text (0 when there is none); digits
// receives how many there were.
int64_t readdigits(std::string_view text, int32_t& digits);
// The format list of a third line: without leading blanks and line end.
std::string_view formatlistof(std::string_view line);

// The integers of a header line: up to max into values (the rest 0); the number read, or -1
// when a word of the line is no integer or lies beyond int32 (fault, when given, names it).
int32_t headerints(std::string_view line, int32_t* values, int32_t max, NumberList* fault = nullptr);

// Why a record of a result file cannot be read, and where: the reading fails on it whole.
enum class RecordFaultKind {
  none,
  endsinside,  // the file ends inside a record: count of its values stand before the end
  missing,     // a free record's values run into a line that holds more (count): a value is missing
  shortline,   // a line ends before the field in columns from .. to
  notanumber,  // the field in columns from .. to (word) holds no number
  idrange,     // the ID field (word) lies beyond int32
};
struct RecordFault {
  RecordFaultKind kind = RecordFaultKind::none;
  int32_t line = 0;   // the line at fault
  int32_t id = 0;     // the record's ID (free format), or its lines (fixed columns, endsinside)
  int32_t first = 0;  // free: the line the record begins on; fixed: the field's first column (1-based)
  int32_t last = 0;   // fixed: the field's last column
  int32_t count = 0;  // endsinside: values before the end; missing: words left on the line
  int32_t wanted = 0; // endsinside (free): the values the record takes
  std::string word;   // the field's text
};

// The records of a formatted result file (its text, in memory) read into ids (one per record, at most capacity)
// and values (width per record: the first n values, as far as the format's fields reach;
// the values beyond them read as 0 and are not held), in memory in proportion to the
// records found and the fields their format reads, whatever n the file announces. Returns the number of records read, or -1 (a bad record,
// the end of the file inside a record, a list that cannot be interpreted (message 63643),
// or a list of n or more than n + 1 fields (message 63644); lists of fewer fields show
// 63644 and read the missing values as 0). When more records follow than the capacity
// holds, the first capacity are read and truncated is set.
struct FormattedRecords {
  std::vector<int32_t> ids;
  std::vector<float> values;
  int32_t width = 0;  // values held per record: at most n, and at most the fields after the ID
  int32_t count = 0;
  bool truncated = false;
  std::vector<int32_t> lines;  // the line each record begins on
  int32_t recordlines = 0;     // the lines of a record
  RecordFault fault;           // why the reading failed on a record (none: it did not)
};
int32_t readresultstext(FormattedRecords& out, int32_t n, std::string_view text, int32_t capacity);

// Reads one record (the fields of all its lines) into buffer (n values, zeroed first; the
// fields in order: ID, values). Paging: when pagelines is above 0 and counter equals
// pagelength, pagelines lines are skipped first and counter restarts. Returns the fields
// read, 0 at the end of the file before the record (or when a page break cannot be
// skipped), -1 for a bad record (fault, when given, says why and where).
int32_t readresultrecord(TextLines& text, const ResultFormat& format, float* buffer, int32_t buffersize,
                         int32_t pagelength, int32_t pagelines, int32_t& counter, RecordFault* fault = nullptr);

// A value of a result file: the whole text (blanks around it allowed) one number in the
// decimal or Fortran form ("0.15E-02", "0.1500-100"), within float.
NumberScan resultvalue(std::string_view text, float& value);
