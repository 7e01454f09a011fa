#include "cpprout/exchange/textscan.h"

#include <algorithm>

#include "cpprout/framework/readahead.h"
#include "cpprout/framework/sizerule.h"

namespace {

// The most a scanner reads ahead: its buffer, whatever the file's size.
constexpr size_t kReadAhead = size_t{1} << 16;

bool isspacechar(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

TextScanner::TextScanner(std::FILE* file)
    : file_(file), size_(readaheadsize(file, kReadAhead)), filesize_(file ? openfilesize(file) : 0),
      start_(file ? std::ftell(file) : 0) {
  resizefor(buffer_, ReservableCount::upto<kReadAhead>(size_));
}

int64_t TextScanner::left() const {
  const int64_t taken = start_ + fetched_ - static_cast<int64_t>(end_ - pos_);
  return std::max<int64_t>(filesize_ - taken, 0);
}

int TextScanner::get() {
  const int c = peek();
  if (c != EOF) ++pos_;
  if (c == '\n') ++lines_;
  return c;
}

int TextScanner::peek() {
  if (pos_ == end_) {
    if (eof_ || !file_) return EOF;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    fetched_ += static_cast<int64_t>(end_);
    pos_ = 0;
    if (end_ == 0) {
      eof_ = true;
      return EOF;
    }
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextScanner::word(std::string& out) {
  out.clear();
  int c;
  while ((c = peek()) != EOF && isspacechar(c)) get();
  if (c == EOF) return false;
  wordline_ = lines_;
  while ((c = peek()) != EOF && !isspacechar(c)) {
    if (out.size() <= kMaxWord) out.push_back(static_cast<char>(c));
    get();
  }
  return true;
}

bool TextScanner::line(std::string& out, size_t maxlength) {
  out.clear();
  if (peek() == EOF) return false;
  wordline_ = lines_;
  bool cut = false;
  int c;
  while ((c = get()) != EOF && c != '\n') {
    if (out.size() < maxlength) out.push_back(static_cast<char>(c));
    else cut = true;
  }
  if (!out.empty() && out.back() == '\r' && !cut) out.pop_back();
  if (cut) ++cutlines_;
  return true;
}

std::vector<std::string_view> splitwords(std::string_view line, bool commas) {
  std::vector<std::string_view> words;
  size_t i = 0;
  const auto separator = [commas](char c) { return isspacechar(static_cast<unsigned char>(c)) || (commas && c == ','); };
  while (i < line.size()) {
    while (i < line.size() && separator(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !separator(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}
