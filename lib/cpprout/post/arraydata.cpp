#include "cpprout/post/arraydata.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"

namespace {

// The words of an array file one by one, with the line each stands in; a word is cut
// behind 64 characters (and then reads as no number).
class ArrayWords {
 public:
  explicit ArrayWords(std::FILE* f) : f_(f) {}
  bool next(std::string& word) {
    word.clear();
    int c = std::getc(f_);
    while (c != EOF && std::isspace(c)) {
      if (c == '\n') ++line_;
      c = std::getc(f_);
    }
    if (c == EOF) return false;
    wordline_ = line_;
    while (c != EOF && !std::isspace(c)) {
      if (word.size() <= 64) word.push_back(static_cast<char>(c));
      c = std::getc(f_);
    }
    if (c == '\n') ++line_;
    return true;
  }
  int32_t line() const { return wordline_; }

 private:
  std::FILE* f_;
  int32_t line_ = 1;
  int32_t wordline_ = 1;
};

}  // namespace

FileResult readarrayfile(const std::string& name, ArrayData& out, FileNumberFault* fault) {
  InputFile in;
  const FileResult opened = in.open(name);
  if (opened != FileResult::ok) return opened;
  ArrayWords words(in.stream());
  std::string word;
  // Every word read is one number, else the file is refused at it.
  const auto refused = [&](NumberScan why, FileResult result) {
    if (fault) *fault = FileNumberFault{words.line(), word, why};
    return result;
  };
  int32_t dims[2] = {0, 0};
  for (int32_t& d : dims) {
    if (!words.next(word)) return FileResult::wrongkind;
    if (const NumberScan why = scanint(word, d); why != NumberScan::ok) return refused(why, FileResult::wrongkind);
  }
  const int32_t columns = dims[0], rows = dims[1];
  if (columns < 1 || columns > kArrayFileMaxSize || rows < 1 || rows > kArrayFileMaxSize) return FileResult::wrongkind;
  ArrayData a;
  a.rows = rows;
  a.columns = columns;
  // The values grow as they are read: room for no more than the file can spell.
  const int64_t values = int64_t{rows} * columns;
  reservefor(a.values, fillablereserve(AnnouncedCount(values), kTextNumberBytes, openfilesize(in.stream())));
  for (int64_t k = 0; k < values; ++k) {
    float v = 0;
    if (!words.next(word)) return FileResult::damaged;
    if (const NumberScan why = scanfloat(word, v); why != NumberScan::ok) return refused(why, FileResult::damaged);
    a.values.push_back(v);
  }
  out = std::move(a);
  return FileResult::ok;
}

void arrayrange(const ArrayData& a, float& smallest, float& largest) {
  smallest = 1e10f;
  largest = -1e10f;
  for (float v : a.values) {
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
  }
}

int32_t arrayrangedecimals(float smallest, float largest) {
  const float a = std::max(std::fabs(smallest), std::fabs(largest));
  if (a >= 100) return 0;
  if (a >= 10) return 1;
  if (a >= 0.01f) return 2;
  if (a >= 0.001f) return 5;
  if (a >= 0.00001f) return 6;
  return 7;
}
