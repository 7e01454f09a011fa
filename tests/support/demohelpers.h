// Small pieces of the end-to-end tests: the dialog helpers (dialoghelpers.h), and
// containers filled by hand before a test writes them as the files a demo loads.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "cpprout/editing/projectdata.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/services.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "support/dialoghelpers.h"
#include "support/meshfixtures.h"
#include "support/testpaths.h"

// Whether Ghostscript (gs) is installed, for the tests that render a page.
inline bool havegs() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

// Plays a demo file in folder as "vornika <file>" does without a desktop, its standard
// output and error into out.txt and err.txt there; the exit status.
inline int playheadless(const std::string& folder, const std::string& demofile) {
  const std::string cmd = "cd \"" + folder + "\" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen " +
                          std::string(VORNIKA_BINARY_DIR) + "/app/vornika " + demofile + " >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How often what stands in text (overlapping matches count).
inline int countof(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A PostScript page as text without its creation time and the date printed on the page
// (the date option), the places in which two runs that draw the same may differ.
inline std::string undatedpostscript(const std::string& text) {
  std::string t = text;
  const std::size_t at = t.find("%%CreationDate: ");
  if (at != std::string::npos) t.erase(at, t.find('\n', at) - at);
  static const std::regex printed(R"(\([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]{2} [0-9:]{8} [0-9]{4}\))");
  return std::regex_replace(t, printed, "(DATE)");
}

// A block of nx x ny x nz unit hexahedra from the origin (mechanical type 1, all selected)
// written as the FE structure file at path; the FE structure is released again. Whether
// the file was written.
inline bool writehexablock(const std::string& path, int32_t nx, int32_t ny, int32_t nz) {
  createstruct(nx * ny * nz + 1, 20, (nx + 1) * (ny + 1) * (nz + 1) + 1, 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, nx, ny, nz);
  meshfixtures::addgridhexas(s, nx, ny, nz, first, [&s](int32_t e) {
    s.editrow(e)[2] = 1;
    s.elemselect[e] = 1;
  });
  const bool written = writestructfile(2, path.c_str(), 0, true) == FileResult::ok;
  freestruct(2);
  return written;
}

// Saves every kind of project data that memory holds into files under base, as a save
// does: the exit then has nothing to ask about (a test on a real display, where a question
// would wait for a user, ends without one).
inline void savedforexit(const std::string& base) {
  if (macrostruct.elemcount > 0) writestructfile(1, base.c_str(), 0, true);
  if (festruct.elemcount > 0) writestructfile(2, base.c_str(), 0, true);
  if (hassubdivisions()) writestructfile(3, base.c_str(), 0, true);
  if (datatosave(4)) writeloadfile(base.c_str(), true);
}

// Appends a node whose ID is its position; returns the position.
inline int32_t demonode(StructureContainer& s, float x, float y, float z = 0.0f) {
  const int32_t i = ++s.nodecount;
  s.nodeids[i] = i;
  s.editcoord(i)[0] = x;
  s.editcoord(i)[1] = y;
  s.editcoord(i)[2] = z;
  return i;
}

// Appends a selected element of layer 1 whose ID is its position; returns the position.
inline int32_t demoelement(StructureContainer& s, int32_t type, int32_t groupid,
                           std::initializer_list<int32_t> nodes) {
  const int32_t e = ++s.elemcount;
  int32_t* row = s.editrow(e);
  row[0] = e;
  row[1] = type;
  row[2] = 1;
  row[3] = groupid;
  int32_t w = 4;
  for (int32_t n : nodes) row[w++] = n;
  s.elemselect[e] = 1;
  return e;
}

// The IDs of element set n (1 to 3) of a structure, up to the 0 that ends them.
inline std::vector<int32_t> setids(const StructureContainer& s, int32_t n) {
  std::vector<int32_t> ids;
  for (int32_t id : s.elemsets[n - 1]) {
    if (id == 0) break;
    ids.push_back(id);
  }
  return ids;
}

// The plane faults the element checks look for, in a fresh FE structure (room for 20
// elements and 60 nodes), all selected: a strip of three unit quads whose third runs
// clockwise (elements 1-3), a rhombus of 45/135 degrees (4, group 2) and two triangles on
// the same corners (5, 6, group 3).
inline StructureContainer& elementcheckfaults() {
  freestruct(2);
  createstruct(20, 12, 60, 2);
  StructureContainer& s = festruct;
  meshfixtures::addstrip(s, 3, [&s](int32_t e) { s.elemselect[e] = 1; });
  std::swap(s.editrow(3)[5], s.editrow(3)[7]);
  const float h = 0.70710678f;
  demoelement(s, 40, 2, {demonode(s, 5, 0), demonode(s, 6, 0), demonode(s, 6 + h, h), demonode(s, 5 + h, h)});
  const int32_t a = demonode(s, 8, 0), b = demonode(s, 9, 0), c = demonode(s, 8, 1);
  demoelement(s, 30, 3, {a, b, c});
  demoelement(s, 30, 3, {b, c, a});
  return s;
}
