// Small pieces of the end-to-end tests: the dialog helpers (dialoghelpers.h), and
// containers filled by hand before a test writes them as the files a demo loads.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "cpprout/model/structure.h"
#include "support/dialoghelpers.h"

// Whether Ghostscript (gs) is installed, for the tests that render a page.
inline bool havegs() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

// How often what stands in text (overlapping matches count).
inline int countof(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Appends a node whose ID is its position; returns the position.
inline int32_t demonode(StructureContainer& s, float x, float y, float z = 0.0f) {
  const int32_t i = ++s.nodecount;
  s.nodeids[i] = i;
  s.coord(i)[0] = x;
  s.coord(i)[1] = y;
  s.coord(i)[2] = z;
  return i;
}

// Appends a selected element of layer 1 whose ID is its position; returns the position.
inline int32_t demoelement(StructureContainer& s, int32_t type, int32_t groupid,
                           std::initializer_list<int32_t> nodes) {
  const int32_t e = ++s.elemcount;
  int32_t* row = s.row(e);
  row[0] = e;
  row[1] = type;
  row[2] = 1;
  row[3] = groupid;
  int32_t w = 4;
  for (int32_t n : nodes) row[w++] = n;
  s.elemselect[e] = 1;
  return e;
}
