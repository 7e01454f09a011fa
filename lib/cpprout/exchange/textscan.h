// Reading the text files of the exchange formats (ASCII pair, Vertices/Faces, YUK): a
// buffered reader that hands out either whitespace-separated words or whole lines (their
// numbers are converted by the one number scanner, framework/numberscan.h). A word or
// line never grows without
// bound: what lies beyond the limits is dropped and counted, so a hostile file costs at
// most its own size in time and a fixed amount of memory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cpprout/framework/blockio.h"

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
// Opens a regular file for reading; null for an empty name or a file that does not open
// (why: cannotopen), or that is a folder, pipe or device (why: notregular, nothing read).
inline FilePtr openforreading(const std::string& name, FileResult& why) {
  why = FileResult::cannotopen;
  return FilePtr(name.empty() ? nullptr : openregularfile(name, why));
}

class TextScanner {
 public:
  // Longest word kept; a longer one is handed out cut (and can never read as a number).
  static constexpr size_t kMaxWord = 64;
  // The read-ahead is sized by the file (at most 64 KB) and not cleared: a short file is
  // not given a buffer to clear that it never fills.
  explicit TextScanner(std::FILE* file);
  // The next word (characters other than blank, tab, CR, LF, FF, VT); false at the end.
  bool word(std::string& out);
  // The next line without its line end (LF or CR-LF), cut to maxlength characters; false
  // at the end of the file.
  bool line(std::string& out, size_t maxlength);
  // Lines that were longer than the maxlength they were read with.
  int32_t cutlines() const { return cutlines_; }
  // The line (from 1) of the last word handed out, or of the last line.
  int32_t linenumber() const { return wordline_; }
  // Bytes of the file behind what was handed out (for the size rule of the counts).
  int64_t left() const;

 private:
  int get();   // the next character or EOF
  int peek();
  std::FILE* file_;
  size_t size_;  // of the read-ahead, before it
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  int32_t cutlines_ = 0;
  int32_t lines_ = 1;     // the line the read position stands in
  int32_t wordline_ = 0;
  int64_t filesize_ = 0;  // as the file was opened
  int64_t start_ = 0;     // where the reading began
  int64_t fetched_ = 0;   // bytes taken into the read-ahead
};

// The words of a line: split at blanks, tabs, CR and LF and, with commas set, at commas.
std::vector<std::string_view> splitwords(std::string_view line, bool commas);
