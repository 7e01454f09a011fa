#include "cpprout/exchange/textscan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "cpprout/framework/readahead.h"

namespace {

bool isspacechar(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isdigitchar(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive comparison with a lower-case word.
bool equalsnocase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

TextScanner::TextScanner(std::FILE* file)
    : file_(file), size_(readaheadsize(file, size_t{1} << 16)), buffer_(new char[size_]),
      filesize_(file ? openfilesize(file) : 0), start_(file ? std::ftell(file) : 0) {}

int64_t TextScanner::left() const {
  const int64_t taken = start_ + fetched_ - static_cast<int64_t>(end_ - pos_);
  return std::max<int64_t>(filesize_ - taken, 0);
}

int TextScanner::get() {
  const int c = peek();
  if (c != EOF) ++pos_;
  return c;
}

int TextScanner::peek() {
  if (pos_ == end_) {
    if (eof_ || !file_) return EOF;
    end_ = std::fread(buffer_.get(), 1, size_, file_);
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
  while ((c = peek()) != EOF && !isspacechar(c)) {
    if (out.size() <= kMaxWord) out.push_back(static_cast<char>(c));
    get();
  }
  return true;
}

bool TextScanner::line(std::string& out, size_t maxlength) {
  out.clear();
  if (peek() == EOF) return false;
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

bool scanint32(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  size_t start = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    start = 1;
  }
  if (start == text.size()) return false;
  int64_t v = 0;
  for (size_t i = start; i < text.size(); ++i) {
    if (!isdigitchar(text[i])) return false;
    v = v * 10 + (text[i] - '0');
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(v);
  return true;
}

RealRead scanfloat32(std::string_view text, float& value) {
  if (text.empty()) return RealRead::none;
  std::string_view body = text;
  bool negative = false;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body.empty() || body[0] == '+' || body[0] == '-') return RealRead::none;
  if (equalsnocase(body, "inf") || equalsnocase(body, "infinity") || equalsnocase(body, "nan"))
    return RealRead::nonfinite;
  // Only the decimal forms: from_chars would also take "infinity" spelled otherwise, and
  // hexadecimal digits are not part of these formats.
  for (char c : body)
    if (!isdigitchar(c) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') return RealRead::none;
  double d = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), d, std::chars_format::general);
  if (end != body.data() + body.size()) return RealRead::none;
  if (ec == std::errc::result_out_of_range) {
    // Beyond double: infinite as "%f" makes it; below the smallest double: zero.
    bool tiny = false;
    for (size_t i = 0; i < body.size(); ++i)
      if ((body[i] == 'e' || body[i] == 'E') && i + 1 < body.size() && body[i + 1] == '-') tiny = true;
    if (!tiny) return RealRead::nonfinite;
    value = 0.0f;
    return RealRead::number;
  }
  if (ec != std::errc()) return RealRead::none;
  if (negative) d = -d;
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return RealRead::nonfinite;
  value = static_cast<float>(d);
  return RealRead::number;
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
