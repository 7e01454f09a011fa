// Array data of the ArrayPlot page: a table of rows x columns values, row after row, and
// the reader of array files.
//
// Array file: plain text, "<columns> <rows>" followed by rows x columns reals, row after
// row, in free format (any white space between them). Both dimensions lie in 1..300.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/framework/fileresult.h"
#include "cpprout/framework/numberrefusal.h"

inline constexpr int32_t kArrayMaxSize = 500;      // rows and columns of array data
inline constexpr int32_t kArrayFileMaxSize = 300;  // rows and columns of an array file

struct ArrayData {
  int32_t rows = 0;
  int32_t columns = 0;
  std::vector<float> values;  // rows x columns, row r at r * columns
  bool empty() const { return values.empty(); }
  float at(int32_t r, int32_t c) const { return values[static_cast<size_t>(r) * columns + c]; }
  float& at(int32_t r, int32_t c) { return values[static_cast<size_t>(r) * columns + c]; }
  bool operator==(const ArrayData&) const = default;
};

// Reads an array file into out (replaced only when the answer is ok). Answers: ok;
// cannotopen, notregular; wrongkind when the dimensions are missing or outside 1..300;
// damaged when a value is missing. A word that is no number (or one beyond its type: a
// dimension beyond int32, a value beyond float) is refused as wrongkind (a dimension) or
// damaged (a value), and fault, when given, names it.
FileResult readarrayfile(const std::string& name, ArrayData& out, FileNumberFault* fault = nullptr);

// Smallest and largest value, from 1e10 and -1e10.
void arrayrange(const ArrayData& a, float& smallest, float& largest);

// Decimals of the page's range label for a = max(|smallest|, |largest|): 0 from 100 on, 1
// from 10, 2 from 0.01, 5 from 0.001, 6 from 0.00001, else 7.
int32_t arrayrangedecimals(float smallest, float largest);
