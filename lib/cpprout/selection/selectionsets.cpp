#include "cpprout/selection/selectionsets.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/idmap.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/services.h"

// --- Set files ------------------------------------------------------------------------------

namespace {

constexpr const char* kSetHeader = "Element selection sets:";

int32_t setsize(const std::vector<int32_t>& set, int32_t elemcount) {
  const int32_t limit = std::min(static_cast<int32_t>(set.size()), std::max(elemcount, 0) + 1);
  int32_t n = 0;
  while (n < limit && set[n] >= 1) ++n;
  return n;
}

// One line of at most limit characters (as a fixed line buffer reads it); false at the end.
bool readline(std::istringstream& in, std::string& line, size_t limit) {
  if (!std::getline(in, line)) return false;
  shrinkfor(line, limit);
  return true;
}

}  // namespace

std::string selectionsetfilename(const std::string& name, int32_t type) {
  const char* ext = type == 1 ? ".ewm" : ".ewf";
  const size_t dot = name.rfind('.');
  // A dot inside a folder name is no extension.
  const size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
  const std::string extension = name.substr(dot);
  // ".EWF" is a set file as ".ewf" is: kept as the user wrote it.
  if (extension.size() >= 3 && std::tolower(static_cast<unsigned char>(extension[1])) == 'e' &&
      std::tolower(static_cast<unsigned char>(extension[2])) == 'w')
    return name;
  if (extension.size() == 4) return name.substr(0, dot) + ext;
  return name + ext;
}

std::string writeselectionsets(const StructureContainer& s, int32_t type) {
  std::string out = type == 1 ? "Element selection sets: Macro structure \n"
                              : "Element selection sets: FE structure \n";
  int32_t sizes[3];
  for (int k = 0; k < 3; ++k) sizes[k] = setsize(s.elemsets[k], s.elemcount);
  char buf[96];
  std::snprintf(buf, sizeof buf, " %d %d %d %d %d \n", type, s.elemcount, sizes[0], sizes[1],
                sizes[2]);
  out += buf;
  for (int k = 0; k < 3; ++k) {
    for (int32_t i = 0; i < sizes[k]; ++i) {
      std::snprintf(buf, sizeof buf, " %d", s.elemsets[k][i]);
      out += buf;
      // A break after the 21st, 41st, 61st ... ID unless it is the last one.
      if (i + 1 < sizes[k] && i >= 20 && (i - 20) % 20 == 0) out += '\n';
    }
    if (sizes[k] > 0) out += '\n';
  }
  return out;
}

FileResult readselectionsets(StructureContainer& s, int32_t type, const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!readline(in, line, 49) || line.compare(0, std::strlen(kSetHeader), kSetHeader) != 0)
    return FileResult::damaged;
  if (!readline(in, line, 49)) return FileResult::damaged;
  // The head: five integers (kind, element count and the three sets' sizes).
  int32_t heads[5] = {};
  const NumberList headlist = scanintlist(line, heads, 5);
  if (headlist.status != NumberScan::ok || headlist.count < 5) return FileResult::damaged;
  if (heads[0] != type) return FileResult::wrongkind;
  for (auto& set : s.elemsets) set.clear();
  // Room for the larger of the file's and the structure's element count, one zero after.
  // The file's counts (the element count and the sets' sizes) are cut by the size rule to
  // what the text can spell (an ID and a blank at least each), so a damaged count cannot
  // make a set larger than the file.
  const int64_t spelled = static_cast<int64_t>(text.size()) + 2;
  const ReservableCount filecount = fillablereserve(AnnouncedCount(heads[1]), 2, spelled);
  const ReservableCount room = filecount.max(heldupto(s.rowblock, s.elemcount));
  const int32_t capacity = static_cast<int32_t>(room.value());
  for (int k = 0; k < 3; ++k) {
    const long long wanted = static_cast<long long>(fillablereserve(AnnouncedCount(heads[2 + k]), 2, spelled).value());
    if (wanted == 0) continue;
    if (!readline(in, line, 259)) return FileResult::ok;
    std::vector<int32_t>& set = s.elemsets[k];
    assignfor(set, room.plus<1>(), 1, 0);
    int32_t stored = 0;
    long long read = 0;
    size_t pos = 0;
    bool end = false;
    while (read < wanted) {
      while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
      if (pos >= line.size()) {
        // The line is used up while IDs are still expected: they go on on the next line.
        if (!readline(in, line, 259)) {
          end = true;
          break;
        }
        pos = 0;
        continue;
      }
      // Each word is one ID; a word that is none makes the file damaged.
      size_t stop = pos;
      while (stop < line.size() && line[stop] != ' ' && line[stop] != '\t' && line[stop] != '\r') ++stop;
      int32_t v = 0;
      if (scanint(std::string_view(line).substr(pos, stop - pos), v) != NumberScan::ok) return FileResult::damaged;
      ++read;
      if (stored < capacity) set[stored++] = v;
      pos = stop;
    }
    if (end) return FileResult::ok;
  }
  return FileResult::ok;
}

FileResult selectionsetfile(int32_t type, int32_t direction, std::string& name) {
  name = selectionsetfilename(name, type);
  StructureContainer& s = selectioncontainer(type);
  if (direction == 1) {
    SafeFileWriter out;
    if (!out.open(name)) return FileResult::cannotopen;
    const std::string text = writeselectionsets(s, type);
    out.bytes(text.data(), text.size());
    return out.commit() ? FileResult::ok : FileResult::cannotwrite;
  }
  // Only a regular file is read, and only as much as three sets of the structure can fill
  // (a set holds at most one entry per element or node, each a number of a few characters).
  InputFile in;
  if (const FileResult opened = in.open(name); opened != FileResult::ok) return opened;
  const int64_t entries = 3 * (static_cast<int64_t>(std::max(s.elemcount, 0)) + std::max(s.nodecount, 0) + 2);
  const int64_t limit = (int64_t{1} << 20) + 64 * entries;
  if (in.size() > limit) return FileResult::toolarge;
  std::string text;
  resizefor(text, fillablereserve(AnnouncedCount(in.size()), 1, in.size()));
  shrinkfor(text, std::fread(text.data(), 1, text.size(), in.stream()));
  return readselectionsets(s, type, text);
}
