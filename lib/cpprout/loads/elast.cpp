/*
 * Stores, clears and reads back records of the shared table elemloadtab and turns their ID lists
 * into selections, number labels and pressure faces for plotting. storeelemload checks an entry,
 * picks the slot, fills the words and lets an assign function copy the IDs of the current
 * selection. The assign functions read the selection of currentstruct, whereas the plots work on
 * festruct. Lists hold IDs, so these readers first map them to positions and skip results outside
 * the structure.
 */
#include "cpprout/loads/elast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/loadplots.h"
#include "cpprout/loads/loadrecords.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

bool inrange(int32_t v, const int32_t (&range)[2], int32_t parts) {
  return parts == 0 || (v >= range[0] && v <= range[1]);
}

// The range of a range text: parts 0 (no range), 1 or 2 numbers.
int32_t readrange(const char* text, int32_t (&range)[2]) {
  // One number serves as both ends, so "7" gives 7 to 7. The ends are not sorted: "9 3" is a range
  // that no value meets.
  int32_t v[2] = {0, 0};
  const int32_t parts = text ? parseints(text, v, 2) : 0;
  range[0] = v[0];
  range[1] = parts >= 2 ? v[1] : v[0];
  return parts;
}

// Selected FE elements of the plotted set.
bool takespart(const StructureContainer& s, int32_t e) {
  // A selection array too short for the position counts as not selected, while an empty plotted
  // array sets no limit.
  if (e >= static_cast<int32_t>(s.elemselect.size()) || s.elemselect[e] <= 0) return false;
  if (plotparams.structtype != 2) return false;
  return plotparams.plotted.empty() ||
         (e < static_cast<int32_t>(plotparams.plotted.size()) && plotparams.plotted[e] > 0);
}

// Corner count of a type for elementsonnodes: the tens digit, every tetrahedron 4; at
// least 1, none for polygon macro elements.
int32_t cornercount(int32_t type) {
  // Type 85 gives 8 corners and type 5 gives 1. The seventies need their own line because the tens
  // digit would give 7. A result of 0 makes elementsonnodes pass the element over.
  if (type >= 100 || type < 1) return 0;
  if (type / 10 == 7) return 4;
  return std::max(type / 10, 1);
}

// Keeps word 10 equal to the list length, which must be read before the list is moved away.
void setidlist(int32_t record, std::vector<int32_t> ids, int32_t what) {
  ElementLoadTable& t = elemloadtab;
  t.records[record][16] = what;
  t.records[record][10] = static_cast<int32_t>(ids.size());
  t.idlists[record] = std::move(ids);
}

}  // namespace

// snprintf returns the length written, so 111 gives 3, 0 counts as one digit and a minus sign
// counts too.
int32_t digitcount(int32_t value) {
  char text[16];
  return std::snprintf(text, sizeof text, "%d", value);
}

// Leaves the count alone, so clearing a record in the middle makes a hole that firstfreeelemload
// can hand out again.
void clearelemload(int32_t record) {
  ElementLoadTable& t = elemloadtab;
  if (record < 1 || record > t.capacity) return;
  t.records[record] = {};
  t.values[record] = {};
  t.idlists[record].clear();
  t.forcelists[record].clear();
}

// With count 5 and word 0 of record 3 at zero the answer is 3. Without a hole the answer can lie
// beyond the capacity, so the caller must grow the table before writing.
int32_t firstfreeelemload() {
  const ElementLoadTable& t = elemloadtab;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r)
    if (t.records[r][0] == 0) return r;
  return t.count + 1;
}

std::vector<int32_t> usedelemloads() {
  std::vector<int32_t> out;
  const ElementLoadTable& t = elemloadtab;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r)
    if (t.records[r][11] == 0 && t.records[r][0] != 0) out.push_back(r);
  return out;
}

// The refusals come before the record is written, so a refused entry leaves existing records as
// they were. Fields of e may have changed by then, since flags, counts and index are written back
// as they are worked out.
ElemLoadStatus storeelemload(ElemLoadEntry& e, bool replace) {
  if (e.loadset < 1) return ElemLoadStatus::noloadset;
  // The journal line keeps the surface ID in one digit.
  if (e.loadtype == 1 && (e.surfaceid < 1 || e.surfaceid > 9)) return ElemLoadStatus::badsurface;
  // The limit keeps the packed journal word inside int32: the largest type with node selection and
  // surface 9 gives 21474835 x 100 + 19 = 2147483519.
  if (e.elemloadtype < 0 || e.elemloadtype > kMaxElemLoadType) return ElemLoadStatus::badtype;
  const int32_t L = digitcount(e.icomp);
  if (!e.eflag && !e.gflag) e.gflag = 1;
  float values[kElemLoadValues] = {};
  e.central = 0;
  e.noderelated = 0;
  e.counthint = false;
  if (e.eflag) {
    e.central = parsefloats(e.centraltext.c_str(), values, kElemLoadValues);
    if (e.central == 0) return ElemLoadStatus::novector;
    // A differing central count is only reported and does not stop the store. Types 10 to 14 are
    // exempt; for type 11, pressurefaces reads a code and positions from these values.
    e.counthint = e.central != L && (e.elemloadtype < 10 || e.elemloadtype > 14);
  }
  if (e.gflag) {
    // Node-related values follow directly after the central ones in the same array and get the
    // room that is left. elemloadtexts relies on this layout to split them again.
    e.noderelated = parsefloats(e.nodetext.c_str(), values + e.central, kElemLoadValues - e.central);
    if (e.noderelated == 0) return ElemLoadStatus::novector;
    // With NODE 1111 and ICOMP 11 exactly 4 x 2 = 8 values are required.
    if (e.noderelated != digitcount(e.nodeflags) * L) return ElemLoadStatus::wrongnodevalues;
  } else {
    e.nodeflags = 0;
  }
  if (currentstruct == nullptr) return ElemLoadStatus::nothingselected;
  const StructureContainer& s = *currentstruct;
  int32_t selected = 0;
  // Counted with the bounds the assign functions use and before the table is touched, so that an
  // entry without a selection does not become a record with an empty list.
  if (e.selectmode == 1) {
    for (int32_t i = 1; i <= s.nodecount && i < static_cast<int32_t>(s.nodeselect.size()); ++i)
      selected += s.nodeselect[i] > 0 ? 1 : 0;
  } else if (s.hasrows()) {
    for (int32_t i = 1; i <= s.elemcount && i < static_cast<int32_t>(s.elemselect.size()); ++i)
      selected += s.elemselect[i] > 0 ? 1 : 0;
  }
  if (selected == 0) return ElemLoadStatus::nothingselected;
  ElementLoadTable& t = elemloadtab;
  if (t.capacity == 0) createelemloads(10);
  // An index past the end is pulled back to the next slot: with count 3, index 9 becomes 4. Below
  // 1 the first free record is taken.
  if (e.index > t.count + 1) e.index = t.count + 1;
  if (e.index < 1) e.index = firstfreeelemload();
  if (e.index <= t.count) {
    const ElementLoad& old = t.records[e.index];
    // A surface load or pressure keeps its record, also one whose list is empty.
    if ((old[10] > 0 || old[0] != 0) && old[11] != 0) return ElemLoadStatus::otherkind;
    // Asks only when the record has IDs; one of this kind with an empty list is overwritten even
    // if replace is false.
    if (old[10] > 0) {
      if (!replace) return ElemLoadStatus::occupied;
      clearelemload(e.index);
    }
  }
  // Growth is asked for as soon as the index reaches the capacity, and once more if the index
  // still lies beyond it. The reference rec is taken afterwards, since growth could move the
  // records.
  if (e.index >= t.capacity) growelemloads(10);
  if (e.index > t.capacity) growelemloads(10);
  if (e.index > t.count) t.count = e.index;
  ElementLoad& rec = t.records[e.index];
  // Zeroing covers the words not set below. Word 11 must be 0, because that makes this a record of
  // kind 0. The assign call has to come later, as it writes words 10 and 16.
  rec = {};
  rec[0] = e.loadset;
  rec[1] = e.edgeid;
  rec[2] = e.surfaceid;
  rec[3] = e.icomp;
  rec[4] = e.eflag;
  rec[5] = e.nodeflags;
  rec[6] = e.central;
  rec[7] = e.noderelated;
  rec[8] = e.gflag;
  rec[9] = e.loadtype;
  rec[15] = e.elemloadtype;
  std::copy(values, values + kElemLoadValues, t.values[e.index].begin());
  // Needed for a reused slot with an empty ID list, which did not pass through clearelemload
  // above.
  t.forcelists[e.index].clear();
  if (e.selectmode == 1)
    assignloadnodes(e.index);
  else
    assignloadelements(e.index);
  return ElemLoadStatus::stored;
}

// Works from the top down so that the count can follow: with count 8, deleting 6 to 8 lowers it to
// 5, whereas deleting 3 to 5 leaves it at 8 with three holes. A nonzero last below first clears
// nothing.
int32_t deleteelemloads(int32_t first, int32_t last) {
  ElementLoadTable& t = elemloadtab;
  const int32_t count = std::min(t.count, t.capacity);
  if (first < 1 || first > count) return 0;
  const int32_t top = std::min(last == 0 ? first : last, count);
  int32_t cleared = 0;
  for (int32_t r = top; r >= first; --r) {
    clearelemload(r);
    if (r == t.count) --t.count;
    ++cleared;
  }
  return cleared;
}

void elemloadtexts(int32_t record, std::string& central, std::string& noderelated) {
  central.clear();
  noderelated.clear();
  const ElementLoadTable& t = elemloadtab;
  if (record < 1 || record > std::min(t.count, t.capacity)) return;
  const ElementLoad& rec = t.records[record];
  // The clamps keep both parts together inside the value array. With counts 4 and 8 the central
  // text takes values 0 to 3 and the node text values 4 to 11.
  const int32_t c = std::clamp(rec[6], 0, kElemLoadValues);
  const int32_t g = std::clamp(rec[7], 0, kElemLoadValues - c);
  for (int32_t k = 0; k < c; ++k) central += shownvalue(t.values[record][k], 0);
  for (int32_t k = 0; k < g; ++k) noderelated += shownvalue(t.values[record][c + k], 0);
}

// Stores the ID from word 0 of the element row, not the position. Without a structure or rows the
// list becomes empty. The record index is not checked, so the caller must pass an existing one.
int32_t assignloadelements(int32_t record) {
  std::vector<int32_t> ids;
  if (currentstruct != nullptr && currentstruct->hasrows()) {
    const StructureContainer& s = *currentstruct;
    for (int32_t i = 1; i <= s.elemcount && i < static_cast<int32_t>(s.elemselect.size()); ++i)
      if (s.elemselect[i] > 0) ids.push_back(s.row(i)[0]);
  }
  const int32_t n = static_cast<int32_t>(ids.size());
  setidlist(record, std::move(ids), 0);
  return n;
}

// The 1 put in word 16 makes recordidlabels and pressurefaces look the IDs up as nodes.
int32_t assignloadnodes(int32_t record) {
  std::vector<int32_t> ids;
  if (currentstruct != nullptr) {
    const StructureContainer& s = *currentstruct;
    for (int32_t i = 1; i <= s.nodecount && i < static_cast<int32_t>(s.nodeselect.size()); ++i)
      if (s.nodeselect[i] > 0) ids.push_back(s.nodeids[i]);
  }
  const int32_t n = static_cast<int32_t>(ids.size());
  setidlist(record, std::move(ids), 1);
  return n;
}

// The old selection is dropped first, so an unknown record or an empty list leaves nothing
// selected. Word 16 is not looked at: node IDs would be read as element IDs, so the caller has to
// choose by selection mode, as showvalues does.
int32_t selectrecordelements(int32_t record, int32_t table) {
  StructureContainer& s = festruct;
  std::fill(s.elemselect.begin(), s.elemselect.end(), 0);
  std::vector<int32_t> ids;
  if (table == 1) {
    const ElementLoadTable& t = elemloadtab;
    if (record >= 1 && record <= std::min(t.count, t.capacity)) {
      ids = t.idlists[record];
      ids.resize(std::min<size_t>(ids.size(), static_cast<size_t>(std::max(t.records[record][10], 0))));
    }
  } else {
    const CrossSectionTable& t = crosssectiontab;
    if (record >= 1 && record <= std::min(t.count, t.capacity)) {
      ids = t.elemlists[record];
      ids.resize(std::min<size_t>(ids.size(), static_cast<size_t>(std::max(t.records[record][6], 0))));
    }
  }
  if (ids.empty() || !s.hasrows()) return 0;
  IdLookupCache cache;
  mapfeelemids(ids.data(), static_cast<int32_t>(ids.size()), cache);
  if (static_cast<int32_t>(s.elemselect.size()) < s.elemcount + 1)
    s.elemselect.resize(static_cast<size_t>(s.elemcount) + 1, 0);
  int32_t n = 0;
  // Requiring a zero selection keeps a duplicate ID from being counted twice.
  for (int32_t e : ids)
    if (e >= 1 && e <= s.elemcount && s.elemselect[e] == 0) {
      s.elemselect[e] = 1;
      ++n;
    }
  return n;
}

// Marks the given nodes in an array by position, so that an element needs one lookup per corner
// however long the node list is. Nodes of the row beyond the corners are not tested.
std::vector<int32_t> elementsonnodes(const int32_t* nodeids, int32_t count) {
  std::vector<int32_t> out;
  const StructureContainer& s = festruct;
  if (count <= 0 || !s.hasrows()) return out;
  std::vector<int32_t> positions(nodeids, nodeids + count);
  IdLookupCache cache;
  mapfenodeids(positions.data(), count, cache);
  std::vector<char> listed(static_cast<size_t>(std::max(s.nodecount, 0)) + 1, 0);
  for (int32_t v : positions)
    if (v >= 1 && v <= s.nodecount) listed[static_cast<size_t>(v)] = 1;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    const int32_t corners = std::min(cornercount(row[1]), s.rowwidth - 4);
    if (corners < 1) continue;
    bool all = true;
    for (int32_t k = 0; k < corners && all; ++k) {
      const int32_t v = std::abs(row[4 + k]);
      all = v >= 1 && v <= s.nodecount && listed[static_cast<size_t>(v)];
    }
    if (all) out.push_back(row[0]);
  }
  return out;
}

// Walks the records in ascending order, so a later write replaces an earlier one. Entry 0 of the
// result is unused, and a kind not handled here gives zeros throughout.
std::vector<int32_t> recordidlabels(int32_t kind, int32_t loadset, const char* rangetext) {
  StructureContainer& s = festruct;
  std::vector<int32_t> labels(static_cast<size_t>(std::max(s.elemcount, 0)) + 1, 0);
  if (!s.hasrows()) return labels;
  int32_t range[2];
  const int32_t parts = readrange(rangetext, range);
  std::vector<int32_t> ids;
  IdLookupCache cache;
  // Takes its list by value because the mapping overwrites IDs with positions, and the table must
  // keep its IDs.
  auto label = [&](std::vector<int32_t> list, int32_t value) {
    mapfeelemids(list.data(), static_cast<int32_t>(list.size()), cache);
    for (int32_t e : list)
      if (e >= 1 && e <= s.elemcount) labels[static_cast<size_t>(e)] = value;
  };
  if (kind == 2) {
    const ElementLoadTable& t = elemloadtab;
    for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r) {
      const ElementLoad& rec = t.records[r];
      if (!inrange(r, range, parts) || (loadset != 0 && rec[0] != loadset)) continue;
      const int32_t n = std::clamp<int32_t>(rec[10], 0, static_cast<int32_t>(t.idlists[r].size()));
      if (n == 0) continue;
      if (rec[16] == 0)
        label(std::vector<int32_t>(t.idlists[r].begin(), t.idlists[r].begin() + n), r);
      else
        label(elementsonnodes(t.idlists[r].data(), n), r);
    }
  } else if (kind == 3 || kind == 7 || kind == 8) {
    const CrossSectionTable& t = crosssectiontab;
    for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r) {
      const CrossSection& rec = t.records[r];
      if (rec[0] == 0) continue;
      if (!inrange(kind == 3 ? r : rec[0], range, parts)) continue;
      if ((kind == 7 && rec[2] > 1000) || (kind == 8 && rec[2] < 1000)) continue;
      const int32_t n = std::clamp<int32_t>(rec[6], 0, static_cast<int32_t>(t.elemlists[r].size()));
      label(std::vector<int32_t>(t.elemlists[r].begin(), t.elemlists[r].begin() + n), kind == 3 ? rec[0] : rec[2]);
    }
  }
  // Masking comes after the labelling, so which record wins does not depend on what is selected or
  // plotted.
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (!takespart(s, e)) labels[static_cast<size_t>(e)] = 0;
  return labels;
}

// With an empty table it returns before the list is deleted, so earlier numbers stay. Sizes 1 to 3
// give fonts 0 to 2; others are clamped to that range.
void plotrecordids(int32_t kind, int32_t size, int32_t loadset, const char* rangetext) {
  const int32_t records = kind == 2 ? elemloadtab.count : crosssectiontab.count;
  if (records <= 0) return;
  StructureContainer& s = festruct;
  const std::vector<int32_t> labels = recordidlabels(kind, loadset, rangetext);
  deletelists("m_num", 1, 0);
  currentfont = std::clamp(size - 1, 0, 2);
  const float* centres = elementcenters(s, 2);
  plotnumbers({.points = centres, .count = s.elemcount, .ivalues = labels.data(), .nonzero = 1, .name = "m_num"});
}

// Records with node IDs scan the structure for faces whose corners are all listed; records with
// element IDs give at most one face per element. holds marks elements that already have a face,
// while got and counter also note later records, so multiple can count an element for which no
// second face is added.
PressureFaces pressurefaces(int32_t loadset, const char* rangetext) {
  PressureFaces out;
  const ElementLoadTable& t = elemloadtab;
  const StructureContainer& s = festruct;
  if (t.count <= 0 || !s.hasrows()) return out;
  int32_t range[2];
  const int32_t parts = readrange(rangetext, range);
  // Entries are corner numbers from 1, so corner c is found in word 3 + c of the row. A 0 stands
  // for the missing fourth corner of a triangle.
  static const int32_t kHexa[6][4] = {{4, 3, 2, 1}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}};
  static const int32_t kWedge[5][4] = {{3, 2, 1, 0}, {1, 2, 5, 4}, {2, 3, 6, 5}, {3, 1, 4, 6}, {4, 5, 6, 0}};
  static const int32_t kTetra[4][4] = {{3, 2, 1, 0}, {1, 2, 4, 0}, {2, 3, 4, 0}, {3, 1, 4, 0}};
  const size_t capacity = static_cast<size_t>(std::max(s.elemcount, 0));
  std::vector<int32_t> counter(capacity + 1, 0);
  std::vector<char> holds(capacity + 1, 0);
  // The total is limited to the number of elements. When a face is refused, the element is not
  // marked as holding one.
  auto addface = [&](std::array<int32_t, 4> f) {
    if (out.faces.size() >= capacity) return false;
    out.faces.push_back(f);
    return true;
  };
  // The load positions of a beam face in percent of its length.
  auto beamface = [&](int32_t r, int32_t e) {
    const int32_t* row = s.row(e);
    const int32_t a = std::abs(row[4]), b = std::abs(row[5]);
    const auto& v = t.values[r];
    // Codes 2 and 4 use both positions as fractions of the beam length; with other codes they are
    // divided by the length. On a beam of length 4, positions 1 and 3 become 0.25 and 0.75, stored
    // as -25 and -75.
    float f3 = v[3], f5 = v[5];
    const int32_t code = static_cast<int32_t>(v[2]);
    if (code != 2 && code != 4) {
      const float* p = s.coord(a);
      const float* q = s.coord(b);
      const float l = std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]);
      f3 = l < 1e-8f ? 0.0f : f3 / l;
      f5 = l < 1e-8f ? 0.0f : f5 / l;
    }
    // An end of 0 falls back to the start, and a stretch without extent is widened: 50 and 50
    // become 50 and 53. The start is at least 1 because its negated value must be below zero to
    // tell a beam load from a surface face.
    int32_t rr = static_cast<int32_t>(f3 * 100.0f), qq = static_cast<int32_t>(f5 * 100.0f);
    if (qq == 0) qq = rr;
    if (rr < 1) rr = 1;
    if (qq > 100) qq = 100;
    if (rr >= qq) qq = rr + 3;
    return std::array<int32_t, 4>{a, b, -rr, -qq};
  };
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r) {
    const ElementLoad& rec = t.records[r];
    const int32_t type = rec[15];
    if (type < 10 || type > 14) continue;
    if (loadset != 0 && rec[0] != loadset) continue;
    if (!inrange(r, range, parts)) continue;
    const int32_t n = std::clamp<int32_t>(rec[10], 0, static_cast<int32_t>(t.idlists[r].size()));
    if (n == 0) continue;
    std::vector<int32_t> ids(t.idlists[r].begin(), t.idlists[r].begin() + n);
    std::vector<char> got(capacity + 1, 0);  // elements this record gave a face
    if (rec[16] >= 1) {
      IdLookupCache cache;
      mapfenodeids(ids.data(), n, cache);
      std::vector<char> listed(static_cast<size_t>(std::max(s.nodecount, 0)) + 1, 0);
      for (int32_t v : ids)
        if (v >= 1 && v <= s.nodecount) listed[static_cast<size_t>(v)] = 1;
      auto islisted = [&](int32_t v) { v = std::abs(v); return v >= 1 && v <= s.nodecount && listed[static_cast<size_t>(v)]; };
      for (int32_t e = 1; e <= s.elemcount; ++e) {
        if (!takespart(s, e)) continue;
        const int32_t* row = s.row(e);
        const int32_t et = row[1];
        if (et >= 20 && et <= 29) {
          if (type != 11 || !islisted(row[4]) || !islisted(row[5])) continue;
          // Set before holds is tested, so a second record on the same element is counted even
          // though its face is not added.
          got[static_cast<size_t>(e)] = 1;
          if (!holds[static_cast<size_t>(e)] && addface(beamface(r, e))) holds[static_cast<size_t>(e)] = 1;
        } else if (et >= 30 && et <= 49) {
          const int32_t corners = et / 10;
          bool all = type != 11;
          for (int32_t k = 0; k < corners && all; ++k) all = islisted(row[4 + k]);
          if (!all) continue;
          got[static_cast<size_t>(e)] = 1;
          if (!holds[static_cast<size_t>(e)] &&
              addface({std::abs(row[4]), std::abs(row[5]), std::abs(row[6]), corners == 4 ? std::abs(row[7]) : 0}))
            holds[static_cast<size_t>(e)] = 1;
        } else if (et >= 60 && et < 90 && type != 11) {
          const int32_t family = et / 10;
          const int32_t (*table)[4] = family == 8 ? kHexa : family == 6 ? kWedge : kTetra;
          const int32_t facecount = family == 8 ? 6 : family == 6 ? 5 : 4;
          // holds is not tested here: a solid can receive several faces from one record, and
          // further records add theirs too.
          for (int32_t f = 0; f < facecount; ++f) {
            std::array<int32_t, 4> face{0, 0, 0, 0};
            bool all = true;
            for (int32_t k = 0; k < 4 && all; ++k) {
              if (table[f][k] == 0) continue;
              face[static_cast<size_t>(k)] = std::abs(row[3 + table[f][k]]);
              all = islisted(face[static_cast<size_t>(k)]);
            }
            if (!all) continue;
            got[static_cast<size_t>(e)] = 1;
            if (addface(face)) holds[static_cast<size_t>(e)] = 1;
          }
        }
      }
    } else {
      IdLookupCache cache;
      mapfeelemids(ids.data(), n, cache);
      for (int32_t e : ids) {
        if (e < 1 || e > s.elemcount || !takespart(s, e)) continue;
        const int32_t* row = s.row(e);
        const int32_t et = row[1];
        if (et < 20) continue;
        const bool beam = et >= 20 && et <= 29;
        if (beam != (type == 11)) continue;
        got[static_cast<size_t>(e)] = 1;
        if (holds[static_cast<size_t>(e)]) continue;
        std::array<int32_t, 4> face{0, 0, 0, 0};
        if (beam) {
          face = beamface(r, e);
        } else {
          const int32_t family = et / 10;
          // The list names no face, so the first corners of the row are used: four for families 4
          // and 8, otherwise three.
          const int32_t corners = family == 4 || family == 8 ? 4 : 3;
          for (int32_t k = 0; k < corners; ++k) face[static_cast<size_t>(k)] = std::abs(row[4 + k]);
        }
        if (addface(face)) holds[static_cast<size_t>(e)] = 1;
      }
    }
    for (size_t e = 1; e <= capacity; ++e) counter[e] += got[e];
  }
  for (size_t e = 1; e <= capacity; ++e) out.multiple += counter[e] > 1 ? 1 : 0;
  return out;
}

// Geometry is collected first and drawn afterwards, beam loads in one call and then the polygons
// into the same open list. An empty table returns early and leaves an existing list in place.
void plotpressureloads(int32_t colour, int32_t loadset, const char* rangetext) {
  if (elemloadtab.count <= 0) return;
  const PressureFaces p = pressurefaces(loadset, rangetext);
  const StructureContainer& s = festruct;
  const int32_t c = std::max(colour, 2);
  std::vector<float> segments(6, 0.0f);  // segment 0 unused
  std::vector<std::vector<float>> polygons;
  for (const auto& f : p.faces) {
    if (f[2] < 0) {
      const float* a = s.coord(f[0]);
      const float* b = s.coord(f[1]);
      const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      if (std::hypot(d[0], d[1], d[2]) < 1e-8f) continue;
      // Turns the negated percentages back into fractions: -25 and -75 give the points at 0.25 and
      // 0.75 between the end nodes.
      const float from = -f[2] / 100.0f, to = -f[3] / 100.0f;
      for (int k = 0; k < 3; ++k) segments.push_back(a[k] + from * d[k]);
      for (int k = 0; k < 3; ++k) segments.push_back(a[k] + to * d[k]);
      continue;
    }
    std::vector<float> points;
    for (int32_t k = 0; k < (f[3] > 0 ? 4 : 3); ++k)
      for (int d = 0; d < 3; ++d) points.push_back(s.coord(f[static_cast<size_t>(k)])[d]);
    polygons.push_back(std::move(points));
  }
  deletelists("m_ellast", 1, 0);
  drawcolour = c;
  const int32_t beams = static_cast<int32_t>(segments.size() / 6) - 1;
  if (beams > 0) {
    // Opens the list (view first) and draws the beam loads with their width.
    setlistname("m_ellast");
    plotsegments({.points = segments.data(), .first = 1, .last = beams, .markercolour = 0, .width = 3, .mode = 1});
    setlistname("");
  } else {
    // Without beam loads no plotsegments call opens the list, so it is opened here before the
    // polygons are added.
    beginplotlist("m_ellast");
  }
  for (const auto& points : polygons)
    stipplepolygon(points.data(), static_cast<int32_t>(points.size() / 3), 1, c);
  endplotlist();
  if (p.multiple > 0) msgidf(63634, p.multiple);
}
