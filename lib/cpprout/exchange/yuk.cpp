#include "cpprout/exchange/yuk.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cpprout/exchange/textscan.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/model/structure.h"

namespace {

constexpr size_t kLineLength = 119;

// The numbers of a line after its first word: ints first, then reals; missing ones stay 0.
// A number glued to the first word counts as the first one. A word that is no number where
// a number stands (or one beyond its type) is given back with why, and the line is not read.
struct LineNumbers {
  int32_t ints[6] = {};
  float reals[3] = {};
};
NumberScan readnumbers(std::string_view line, bool commas, int32_t nints, int32_t nreals, LineNumbers& out,
                       std::string& bad) {
  std::vector<std::string_view> words = splitwords(line, commas);
  if (words.empty()) return NumberScan::ok;
  std::string_view first = words[0];
  size_t letters = 0;
  while (letters < first.size() && std::isalpha(static_cast<unsigned char>(first[letters]))) ++letters;
  words.erase(words.begin());
  if (letters > 0 && letters < first.size()) words.insert(words.begin(), first.substr(letters));
  const size_t n = std::min(words.size(), static_cast<size_t>(nints + nreals));
  for (size_t w = 0; w < n; ++w) {
    const NumberScan why = static_cast<int32_t>(w) < nints ? scanint(words[w], out.ints[w])
                                                            : scanfloat(words[w], out.reals[w - static_cast<size_t>(nints)]);
    if (why != NumberScan::ok) {
      bad = std::string(words[w]);
      return why;
    }
  }
  return NumberScan::ok;
}

FileResult commitfile(WordFileWriter& file, const std::string& text) {
  file.bytes(text.data(), text.size());
  return file.commit() ? FileResult::ok : FileResult::cannotwrite;
}

void append(std::string& text, const char* format, auto... values) {
  char line[200];
  std::snprintf(line, sizeof line, format, values...);
  text += line;
}

// Decimals of the surface script for the largest absolute coordinate.
int scriptdecimals(float largest) {
  if (largest > 10000.0f) return 0;
  if (largest > 100.0f) return 2;
  if (largest > 10.0f) return 3;
  return 5;
}

int32_t corner(const int32_t* row, int32_t k) { return std::abs(row[4 + k]); }

}  // namespace

FileResult writeyukmesh(const std::string& name, const StructureContainer& s) {
  WordFileWriter file;
  if (!file.open(name)) return FileResult::cannotopen;
  std::string text = "---- Beginning of node data.\n";
  for (int32_t n = 1; n <= s.nodecount; ++n) {
    const float* c = s.coord(n);
    append(text, "NODE%8d%8d%15.6e%15.6e%15.6e\n", s.nodeids[static_cast<size_t>(n)], 0,
           static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2]));
  }
  text += "---- Beginning of element data.\n";
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    append(text, "TRI%9d%8d%8d%8d%8d%8d\n", e, r[3], r[2], corner(r, 0), corner(r, 1), corner(r, 2));
  }
  text += "---- End of file.\nENDF\n";
  return commitfile(file, text);
}

FileResult writesurfacescript(const std::string& name, const StructureContainer& s) {
  // A number per node and node 0: the nodes the coordinates hold.
  std::vector<int32_t> number;
  assignfor(number, heldupto(s.coords, int64_t{std::max(s.nodecount, 0)} + 1), 1, 0);
  int32_t quads = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    if (r[1] != 40) continue;
    ++quads;
    for (int32_t k = 0; k < 4; ++k)
      if (corner(r, k) >= 1 && corner(r, k) <= s.nodecount) number[static_cast<size_t>(corner(r, k))] = 1;
  }
  if (quads == 0) return FileResult::empty;
  int32_t points = 0;
  float largest = 0.0f;
  for (int32_t n = 1; n <= s.nodecount; ++n) {
    if (!number[static_cast<size_t>(n)]) continue;
    number[static_cast<size_t>(n)] = ++points;
    for (int k = 0; k < 3; ++k) largest = std::max(largest, std::fabs(s.coord(n)[k]));
  }
  WordFileWriter file;
  if (!file.open(name)) return FileResult::cannotopen;
  const int d = scriptdecimals(largest);
  std::string text = "DR 20,42,10\n";
  for (int32_t n = 1; n <= s.nodecount; ++n) {
    if (!number[static_cast<size_t>(n)]) continue;
    const float* c = s.coord(n);
    append(text, "PN %d,%.*f,%.*f,%.*f\n", number[static_cast<size_t>(n)], d, static_cast<double>(c[0]), d,
           static_cast<double>(c[1]), d, static_cast<double>(c[2]));
  }
  int32_t position = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    if (r[1] != 40) continue;
    int32_t p[4];
    for (int32_t k = 0; k < 4; ++k)
      p[k] = corner(r, k) >= 1 && corner(r, k) <= s.nodecount ? number[static_cast<size_t>(corner(r, k))] : 0;
    append(text, "SN %d,%d,%d,%d,%d\n", r[0], p[0], p[1], p[2], p[3]);
    append(text, "AG GROUP.1  0  S %d\n", ++position);
    if (position == 1) text += "DC\nDM\nDS\n";
  }
  return commitfile(file, text);
}

FileResult readyukfile(const std::string& name, bool surface, ReadMesh& mesh, SettleReport& settled,
                       FileNumberFault& refused) {
  refused = FileNumberFault{};
  mesh = ReadMesh{};
  mesh.stride = 8;
  FileResult why;
  FilePtr file = openforreading(name, why);
  if (!file) return why;
  const char* nodekey = surface ? "PN" : "NODE";
  const char* elemkey = surface ? "SN" : "TRI";
  TextScanner in(file.get());
  std::string line;
  bool elements = false;
  int64_t number = 0;
  while (in.line(line, kLineLength)) {
    ++number;
    if (surface && line.size() > 1) std::replace(line.begin() + 1, line.end(), ',', ' ');
    LineNumbers v;
    const auto unreadable = [&](NumberScan scan) {
      if (scan == NumberScan::ok) return false;
      refused.line = number;
      refused.why = scan;
      return true;
    };
    if (line.find(nodekey) != std::string::npos) {
      if (unreadable(readnumbers(line, false, surface ? 1 : 2, 3, v, refused.word))) return FileResult::damaged;
      mesh.nodeids.push_back(v.ints[0]);
      mesh.coords.insert(mesh.coords.end(), v.reals, v.reals + 3);
    } else if (line.find(elemkey) != std::string::npos) {
      if (unreadable(readnumbers(line, false, surface ? 5 : 6, 0, v, refused.word))) return FileResult::damaged;
      int32_t row[8] = {v.ints[0], surface ? 40 : 30, 0, 0, 0, 0, 0, 0};
      if (surface) {
        std::copy(v.ints + 1, v.ints + 5, row + 4);
      } else {
        row[3] = v.ints[1];
        row[2] = v.ints[2];
        std::copy(v.ints + 3, v.ints + 6, row + 4);
      }
      mesh.rows.insert(mesh.rows.end(), row, row + 8);
      elements = true;
    }
  }
  if (mesh.nodecount() == 0 || !elements) return FileResult::empty;
  // Corners are positions among the node lines, known only once every line is read.
  const int32_t nodes = mesh.nodecount(), corners = surface ? 4 : 3;
  std::vector<char> drop;
  assignfor(drop, heldcount(mesh.rows, 8), 1, char{0});
  for (int32_t e = 0; e < mesh.elemcount(); ++e) {
    const int32_t* row = mesh.rows.data() + static_cast<size_t>(e) * 8;
    for (int32_t k = 0; k < corners && !drop[static_cast<size_t>(e)]; ++k)
      if (row[4 + k] < 1 || row[4 + k] > nodes) {
        settled.missingnode(row[0], row[4 + k]);
        drop[static_cast<size_t>(e)] = 1;
      }
  }
  shrinkfor(mesh.rows, 8 * static_cast<size_t>(keepunmarked(mesh.rows.data(), mesh.elemcount(), 8, drop)));
  return FileResult::ok;
}
