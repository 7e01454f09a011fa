// One input of the result-file readers, as their fuzz targets and the corpus replay test run
// it, against a fixed FE structure of two 8-node quadrilaterals and a 6-node triangle (node
// IDs 1 to 16, element IDs 1 to 3). Whatever a reader accepts must keep the store's rules
// (arrays as long as the counts say, known kinds, finite values from a .pos file; the sets a
// multi-column file is split into each hold values, under load-case IDs no two of them
// share), and what is accepted must go through a .pos file and come back unchanged.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/arraydata.h"
#include "cpprout/post/posfile.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/resultfile.h"
#include "cpprout/post/state.h"
#include "fuzzinput.h"

namespace resultfuzz {

inline void smallstructure() {
  resetmodelstate();
  resetpoststate();
  createstruct(3, 24, 16, 2);
  StructureContainer& s = festruct;
  for (int32_t n = 1; n <= 16; ++n) {
    s.nodeids[n] = n;
    s.editcoord(n)[0] = static_cast<float>(n % 5);
    s.editcoord(n)[1] = static_cast<float>(n / 5);
  }
  s.nodecount = 16;
  const int32_t rows[3][10] = {{1, 42, 1, 2, 3, 4, 5, 6, 7, 8},
                               {2, 42, 2, 9, 10, 3, 11, 12, 13, 6},
                               {3, 32, 10, 14, 15, 16, 1, 2, 0, 0}};
  for (const auto& r : rows) {
    int32_t* row = s.editrow(++s.elemcount);
    row[0] = r[0];
    row[1] = r[1];
    for (int32_t k = 0; k < 8; ++k) row[4 + k] = r[2 + k];
    s.elemselect[s.elemcount] = 1;
  }
}

inline bool storekeepsitsrules() {
  const PostStore& st = poststore;
  if (!st.exists()) return st.sets.empty();
  if (st.setcount() > st.capacity || st.nodeids.size() != static_cast<size_t>(st.nodecount) + 1 ||
      st.elemids.size() != static_cast<size_t>(st.elemcount) + 1)
    return false;
  for (const ResultSet& s : st.sets) {
    const PostKind* k = postkind(s.kind);
    if (k == nullptr || s.kind == 8 || s.kind == 9 || s.kind == 11 || s.kind == 12 || s.kind == 14) return false;
    const size_t entries = static_cast<size_t>(resultentries(s)) + 1;
    if (s.present.size() != entries || s.values.size() != entries * static_cast<size_t>(s.valuecount)) return false;
    if (k->valuecount > 0 && s.valuecount != k->valuecount) return false;
  }
  return true;
}

// No two data sets share a load-case ID.
inline bool caseidsunique() {
  std::vector<int32_t> ids;
  for (const ResultSet& s : poststore.sets) ids.push_back(s.loadcase);
  std::sort(ids.begin(), ids.end());
  return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// The store through a .pos file and back: the same store.
inline bool posroundtrip() {
  if (!poststore.exists()) return true;
  const PostStore before = poststore;
  std::string name = filefuzz::writeinput(nullptr, 0, ".pos");
  if (post_write_pos(name) != FileResult::ok) return false;
  const bool same = post_read_pos(name).result == FileResult::ok && poststore == before;
  std::remove(name.c_str());
  return same;
}

// An ASCII result file (free or formatted), read as a replayed line reads it, over a data
// set stored before (of load case 1, which the file may name): a file that is not read
// leaves the store as it was.
inline bool resultfile(const uint8_t* data, size_t size) {
  smallstructure();
  const std::string set = "0 1 1\nt\n\n16 2.5\n";
  const std::string stored = filefuzz::writeinput(reinterpret_cast<const uint8_t*>(set.data()), set.size(), ".txt");
  bool ok = readresultfile(stored, 0, true).result == FileResult::ok;
  std::remove(stored.c_str());
  const PostStore before = poststore;
  const std::string name = filefuzz::writeinput(data, size, ".txt");
  const ResultFileRead r = readresultfile(name, 0, true);
  ok = ok && (r.result == FileResult::ok || poststore == before);
  ok = ok && storekeepsitsrules() && caseidsunique() && posroundtrip();
  // The data sets a multi-column file is split into each received values.
  for (int32_t k = 0; r.sets > 1 && k < r.sets; ++k) {
    const ResultSet& s = poststore.sets[static_cast<size_t>(r.index + k)];
    ok = ok && std::find(s.present.begin(), s.present.end(), 1) != s.present.end();
  }
  resetpoststate();
  resetmodelstate();
  resetmessages();
  return ok;
}

// A ".pos" file; whatever is read holds only finite values.
inline bool posfile(const uint8_t* data, size_t size) {
  smallstructure();
  const std::string name = filefuzz::writeinput(data, size, ".pos");
  bool ok = true;
  if (post_read_pos(name).result == FileResult::ok) {
    ok = storekeepsitsrules();
    for (const ResultSet& s : poststore.sets)
      for (float v : s.values) ok = ok && std::isfinite(v);
    ok = ok && posroundtrip();
  } else {
    ok = poststore.setcount() == 0 || poststore.sets.empty();
  }
  resetpoststate();
  resetmodelstate();
  resetmessages();
  return ok;
}

// An array file of the ArrayPlot page: what is read has the size it says (1..300 each way)
// and finite values; a refused file leaves the data as they were.
inline bool arrayfile(const uint8_t* data, size_t size) {
  const std::string name = filefuzz::writeinput(data, size, ".txt");
  ArrayData a{1, 1, {7.0f}};
  const ArrayData before = a;
  if (readarrayfile(name, a) != FileResult::ok) return a == before;
  bool ok = a.rows >= 1 && a.rows <= kArrayFileMaxSize && a.columns >= 1 && a.columns <= kArrayFileMaxSize &&
            a.values.size() == static_cast<size_t>(a.rows) * static_cast<size_t>(a.columns);
  for (float v : a.values) ok = ok && std::isfinite(v);
  return ok;
}

}  // namespace resultfuzz
