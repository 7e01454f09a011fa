// One input for each reader of the project's own files, as the fuzz targets and the corpus
// replay test both run it: the bytes go through a file (the readers take one), the reader
// runs on a clean state, and whatever it accepted must keep the rules later code relies on.
// Each returns false on the first broken rule (the fuzz targets abort, the replay fails).
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/demoline.h"
#include "cpprout/framework/journal.h"
#include "cpprout/exchange/nastranread.h"
#include "cpprout/exchange/patranread.h"
#include "cpprout/exchange/patranwrite.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/programini.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/macrocheck.h"
#include "cpprout/model/settle.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "fuzzinput.h"
#include "macrostrip.h"
#include "cpprout/model/subdivrecord.h"
#include "platform/application.h"

namespace filefuzz {

// The fuzz targets run headless: messages to standard output, no box shown. The
// application keeps its argument count by reference: it gets one that lives as long.
inline void startheadless(int*, char***) {
  static int argc = 1;
  static char name[] = "filefuzz";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::initapplication(argc, argv);
  std::atexit([] { platform::exitapplication(); });  // before the libraries' own statics
  installcommandtable();  // as the program at start-up: journal lines name their commands
}

// Every row of a container keeps the row rule: a known type whose slots fit the width,
// every word from 4 on naming a node or empty; the edge walk stays inside the row.
inline bool rowsobeytherule(const StructureContainer& s) {
  if (s.elemcount <= 0) return true;
  if (!s.hasrows() || s.rowwidth < 5) return false;
  if (s.rowblock.size() < (static_cast<size_t>(s.elemcount) + 1) * s.rowwidth) return false;
  if (s.nodeids.size() < static_cast<size_t>(s.nodecount) + 1) return false;
  if (s.coords.size() < 3 * (static_cast<size_t>(s.nodecount) + 1)) return false;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    if (!elemtyperecord(row[1])) return false;
    if (row[1] <= 100 && elemtypenodes(row[1]) > s.rowwidth - 4) return false;
    for (int32_t k = 4; k < s.rowwidth; ++k)
      if (row[k] < -s.nodecount || row[k] > s.nodecount) return false;
    EdgeTable edges;
    const int32_t length = std::min(elemrowlength(row, s.rowwidth), s.rowwidth);
    if (row[1] > 100) polygon_edges(row, edges, length);
    else if (length > 4) elementedges(row, 4, length, edges, row[1], 0);
  }
  for (int32_t n = 1; n <= s.nodecount; ++n)
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(s.coord(n)[k])) return false;
  return true;
}

// A macro (type 1) or FE (type 2) structure file.
inline bool structurefile(const uint8_t* data, size_t size, int32_t type) {
  resetmodelstate();
  const std::string name = writeinput(data, size, type == 1 ? ".mes" : ".fes");
  bool ok = true;
  if (readstructfile(type, name.c_str(), 0, 0, 0, 0) == FileResult::ok)
    ok = rowsobeytherule(structbytype(type));
  resetmodelstate();
  resetmessages();
  return ok;
}

// A subdivision file into a small macro structure of two quadrilaterals; records for
// another number of elements are declined, as a headless run answers.
inline bool subdivisionfile(const uint8_t* data, size_t size) {
  macrostrip(1.0f);
  StructureContainer& m = macrostruct;
  const std::string name = writeinput(data, size, ".mut");
  LoadedDivision f;
  if (readdivisfile(name.c_str(), f) == FileResult::ok && f.header[0] == m.elemcount)
    installdivisfile(f, false);
  bool ok = m.elemcount == 2 && m.subdivrecords.size() >= 3 * static_cast<size_t>(kSubdivRecordWords);
  // Every count taken over is one that a writer could have written.
  for (int32_t i = 1; ok && i <= m.elemcount; ++i) ok = recordcountfault(m.subdivrecord(i), m.row(i)[1]).edge == 0;
  resetmodelstate();
  resetmessages();
  return ok;
}

// A load file: every record's lists as long as its counts say.
inline bool loadfile(const uint8_t* data, size_t size) {
  resetloadstate();
  const std::string name = writeinput(data, size, ".lqd");
  bool ok = true;
  if (readloads(name.c_str()) == FileResult::ok) {
    const NodeLoadTable& nl = nodeloadtab;
    for (int32_t r = 1; r <= nl.count && ok; ++r)
      ok = static_cast<int64_t>(nl.nodelists[r].size()) == nl.records[r][1];
    const ElementLoadTable& el = elemloadtab;
    for (int32_t r = 1; r <= el.count && ok; ++r)
      ok = static_cast<int64_t>(el.idlists[r].size()) == el.records[r][10] &&
           static_cast<int64_t>(el.forcelists[r].size()) == el.records[r][12];
    const RestrictionTable& rt = restrictiontab;
    for (int32_t r = 1; r <= rt.count && ok; ++r)
      ok = static_cast<int64_t>(rt.nodelists[r].size()) == rt.records[r][6];
    // Every value taken is a number.
    const auto finite = [](const auto& values) {
      for (auto v : values)
        if (!std::isfinite(v)) return false;
      return true;
    };
    for (int32_t r = 1; r <= nl.count && ok; ++r) ok = finite(nl.values[r]);
    for (int32_t r = 1; r <= el.count && ok; ++r) {
      ok = finite(el.values[r]);
      for (const NodeForce& f : el.forcelists[r]) ok = ok && std::isfinite(f.nodeid) && finite(f.force);
    }
    for (int32_t r = 1; r <= crosssectiontab.count && ok; ++r) ok = finite(crosssectiontab.valuelists[r]);
    for (const auto& m : materialtab)
      if (m && ok) ok = std::isfinite((*m)[2]) && finite(std::vector<double>(m->begin() + 10, m->begin() + 10 + static_cast<int32_t>((*m)[2])));
  }
  resetloadstate();
  resetmessages();
  return ok;
}

// A ".btx" file: every text with a font slot 1..3, a finite position and at most 490 bytes.
inline bool textfile(const uint8_t* data, size_t size) {
  textlist.clear();
  const std::string name = writeinput(data, size, ".btx");
  texts_read(name.c_str());
  bool ok = true;
  for (const GraphicText& t : textlist) {
    ok = ok && t.fontslot >= 1 && t.fontslot <= 3 && t.text.size() <= kBtxTextSize;
    for (float p : t.pos) ok = ok && std::isfinite(p);
    std::string lines[kTextLines];
    ok = ok && splittextlines(t.text, lines, kTextLines) <= kTextLines;
  }
  textlist.clear();
  return ok;
}

// Demo lines: every line handed on fits the limit and holds no zero byte.
inline bool demolines(const uint8_t* data, size_t size) {
  const std::string name = writeinput(data, size, ".dem");
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return true;
  bool ok = true;
  std::string line;
  for (DemoLineRead r; (r = readdemoline(f, line)) != DemoLineRead::end && ok;)
    if (r == DemoLineRead::line || r == DemoLineRead::zerobyte)
      // A line read holds no zero byte; one that holds one is marked to be refused.
      ok = line.size() <= static_cast<size_t>(kDemoLineSize) - 1 &&
           (line.find('\0') == std::string::npos) == (r == DemoLineRead::line);
  std::fclose(f);
  return ok;
}

// Every defined coordinate system with finite points and unit axes.
inline bool coorsystemsarefinite() {
  for (const CoordSystem& cs : coorsystab.sys) {
    if (cs.number == 0) continue;
    const float* v[6] = {cs.p1, cs.p2, cs.p3, cs.e1, cs.e2, cs.e3};
    for (const float* p : v)
      for (int k = 0; k < 3; ++k)
        if (!std::isfinite(p[k])) return false;
    for (const float* e : {cs.e1, cs.e2, cs.e3})
      if (std::fabs(e[0] * e[0] + e[1] * e[1] + e[2] * e[2] - 1.0f) > 1e-3f) return false;
  }
  return true;
}

// A structure a foreign mesh became: every element ID once and within 1..kMaxElementId, every
// corner naming a node, no line from a node to itself, and nothing the settling of a
// reading would still leave out or renumber (it has passed it).
inline bool settledstructure(const StructureContainer& s) {
  std::vector<int32_t> ids;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    ids.push_back(row[0]);
    if (row[0] <= 0 || row[0] > kMaxElementId) return false;
    if (row[1] >= 20 && row[1] <= 29 && s.rowwidth >= 6 && std::abs(row[4]) == std::abs(row[5])) return false;
    const int32_t corners = std::min(row[1] > 100 ? 3 : familycorners(row[1]), s.rowwidth - 4);
    for (int32_t k = 0; k < corners; ++k)
      if (row[4 + k] == 0 || std::abs(static_cast<int64_t>(row[4 + k])) > s.nodecount) return false;
  }
  std::sort(ids.begin(), ids.end());
  if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) return false;
  if (!s.hasrows() || s.elemcount == 0) return true;
  std::vector<int32_t> rows(s.row(1), s.row(1) + static_cast<size_t>(s.elemcount) * s.rowwidth);
  SettleReport again;
  const SettleRows in{.rows = rows.data(), .count = s.elemcount, .stride = s.rowwidth, .node1 = s.coord(1),
                      .nodecount = s.nodecount};
  const std::vector<char> drop = settlerows(in, again);
  return std::find(drop.begin(), drop.end(), 1) == drop.end() && again.renumbered == 0 && again.numbered == 0;
}

// A NASTRAN bulk-data deck into the current (FE) structure: whatever is read keeps the
// row rule, and every element's entries name nodes.
inline bool nastrandeck(const uint8_t* data, size_t size) {
  resetmodelstate();
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  const std::string name = writeinput(data, size, ".dat");
  bool ok = true;
  if (readnastran(name) == FileResult::ok) ok = rowsobeytherule(festruct) && festruct.nodecount > 0;
  // Mid-side slots may be blank, corners never; element IDs end at kMaxElementId, and no
  // element lies on fewer nodes than its shape needs (a line two, a face or a solid three).
  for (int32_t e = 1; ok && e <= festruct.elemcount; ++e) {
    const int32_t* row = festruct.row(e);
    const int32_t corners = elemtyperecord(row[1])->corners;
    int32_t distinct = 0;
    for (int32_t k = 0; k < corners && ok; ++k) {
      ok = row[4 + k] > 0;
      distinct += std::find(row + 4, row + 4 + k, row[4 + k]) == row + 4 + k ? 1 : 0;
    }
    ok = ok && row[0] > 0 && row[0] <= kMaxElementId && distinct >= std::min(corners, 3);
  }
  ok = ok && settledstructure(festruct) && coorsystemsarefinite();
  resetmodelstate();
  resetmessages();
  return ok;
}

// A PATRAN neutral file into the FE structure: the record collected has every element's
// node references inside its node array, what is built keeps the row rule, and the record
// written back out reads again to the same counts.
inline bool patranfile(const uint8_t* data, size_t size) {
  resetmodelstate();
  const std::string name = writeinput(data, size, ".pat");
  bool ok = true;
  TransferRecord rec;
  SettleReport settled;
  if (readpatranrecord(name, rec, settled) == FileResult::ok) {
    ok = rec.nodecount == static_cast<int32_t>(rec.nodes.size()) &&
         rec.elemcount == static_cast<int32_t>(rec.elements.size());
    for (const TransferElement& e : rec.elements) {
      ok = ok && e.nodecount >= 0 && e.nodecount <= kTransferNodeSlots;
      for (int32_t k = 0; ok && k < e.nodecount; ++k) ok = e.nodes[k] >= 0 && e.nodes[k] <= rec.nodecount;
    }
    if (ok && !rec.nodes.empty()) {
      // No element kept: nothing read, the structure as it was.
      const bool none = patrantostructure(rec, settled, name) < 0;
      ok = none ? festruct.nodecount == 0 && festruct.elemcount == 0
                : rowsobeytherule(festruct) && settledstructure(festruct) && coorsystemsarefinite();
      const int32_t elems = festruct.elemcount, nodes = festruct.nodecount;
      const std::string again = name + ".out";
      rec.elemcount = static_cast<int32_t>(rec.elements.size());
      if (ok && writepatran(again, rec, "fuzz", 0, 0) == FileResult::ok) {
        resetmessages();
        ok = readpatran(again) == (none ? FileResult::empty : FileResult::ok) && festruct.elemcount == elems &&
             festruct.nodecount == nodes;
      }
      std::remove(again.c_str());
    }
  }
  resetmodelstate();
  resetmessages();
  return ok;
}

// Program ini lines: every slot read either fits the screen or is unset, every font line
// taken is in range, and what is written reads back unchanged. The first two bytes pick the
// screen (0: unknown), the rest is the file.
inline bool inilines(const uint8_t* data, size_t size) {
  int32_t screenw = 0, screenh = 0;
  if (size >= 2) {
    screenw = data[0] == 0 ? 0 : 400 + 16 * data[0];
    screenh = data[1] == 0 ? 0 : 300 + 16 * data[1];
    data += 2;
    size -= 2;
  }
  ProgramIni ini;
  for (IniFontSlot& f : ini.fonts) std::strcpy(f.face, "seed");
  const std::string text(reinterpret_cast<const char*>(data), size);
  parseprogramini(text, screenw, screenh, ini);
  for (int i = 1; i < 10; ++i) {
    const WindowSlot& s = ini.slots[i];
    if (s.x == 0 && s.y == 0 && s.width == 0 && s.height == 0) continue;
    if (s.width < kMinSlotSide || s.height < kMinSlotSide) return false;
    if (screenw > 0 && screenh > 0 &&
        (int64_t{s.x} < -kSlotScreenMargin || int64_t{s.y} < -kSlotScreenMargin ||
         int64_t{s.x} + s.width > int64_t{screenw} + kSlotScreenMargin ||
         int64_t{s.y} + s.height > int64_t{screenh} + kSlotScreenMargin))
      return false;
  }
  for (const IniFontSlot& f : ini.fonts) {
    const size_t n = strnlen(f.face, sizeof f.face);
    if (n == 0 || n >= sizeof f.face) return false;
    if (f.height < 0 || f.height > kMaxIniFontHeight || f.colour < 0 || f.colour > 0xFFFFFF) return false;
  }
  // Without a screen nothing is moved: the written text gives the same values again.
  ProgramIni back = ini;
  const std::string written = formatprogramini(ini);
  parseprogramini(written, 0, 0, back);
  return formatprogramini(back) == written;
}

}  // namespace filefuzz
