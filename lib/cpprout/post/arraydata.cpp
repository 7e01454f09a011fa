#include "cpprout/post/arraydata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cpprout/framework/blockio.h"

FileResult readarrayfile(const std::string& name, ArrayData& out) {
  InputFile in;
  const FileResult opened = in.open(name);
  if (opened != FileResult::ok) return opened;
  std::FILE* f = in.stream();
  int32_t columns = 0, rows = 0;
  if (std::fscanf(f, "%d %d", &columns, &rows) != 2 || columns < 1 || columns > kArrayFileMaxSize || rows < 1 ||
      rows > kArrayFileMaxSize)
    return FileResult::wrongkind;
  ArrayData a;
  a.rows = rows;
  a.columns = columns;
  a.values.resize(static_cast<size_t>(rows) * columns);
  for (float& v : a.values)
    if (std::fscanf(f, "%f", &v) != 1 || !std::isfinite(v)) return FileResult::damaged;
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
