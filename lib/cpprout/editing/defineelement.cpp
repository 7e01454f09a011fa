/*
 * Turns one list of node numbers into an element row and stores it in the macro, FE or scratch
 * structure, over the element with the same ID or as a new last row. A polygon of three or four
 * corners is first rewritten as a plain element. The checks come before the first change, so a
 * refused list leaves the structure as it was. Rows and nodes count from 1, with slot 0 unused.
 * The stored element is then drawn alone into a display list numbered by its row.
 */
#include "cpprout/editing/defineelement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/model/appendstruct.h"
#include "cpprout/model/edgenodelists.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/settle.h"
#include "cpprout/model/structure.h"

// Type 82 has 20 node entries, of which the first 8 are corners that must name a node; the other
// 12 may be 0. The zero slot at the end is no type, and finddefinable answers null for it.
const DefinableType definabletypes[kDefinableSlots] = {
    {40, 4, 4},   {42, 8, 4},   {45, 40, 4},  {30, 3, 3},   {32, 6, 3},  {35, 40, 3},  {105, 40, 3},
    {60, 6, 6},   {62, 15, 6},  {80, 8, 8},   {82, 20, 8},  {20, 2, 2},  {1, 1, 1},    {70, 4, 4},
    {72, 10, 4},  {65, 40, 6},  {85, 40, 8},  {75, 40, 4},  {400, 40, 3}, {0, 0, 0},
};

namespace {

StructureContainer& containerof(int32_t structtype) {
  if (structtype == 1) return macrostruct;
  if (structtype == 2) return festruct;
  return scratchstruct;
}

int32_t refusal(DefineElement& a, int32_t id, int32_t value) {
  a.message = id;
  a.messagevalue = value;
  msgidf(id, static_cast<int>(value));
  return kDefineError;
}

// The entries of a polygon of three or four corners as a plain element row (corners, then
// the intermediate nodes edge by edge); type receives 30/32/35 or 40/42/45.
std::vector<int32_t> polygonasplain(const int32_t* nums, int32_t close, int32_t corners, int32_t longest,
                                    int32_t& type) {
  // The list 1 -5 2 3 1 has three corners and at most one node on an edge, so it becomes type 32
  // with the entries 1 2 3 5 0 0. With 1 -5 -6 2 3 1 the longest edge has two, which gives type 35
  // and 1 2 3 5 -6 0 0.
  type = corners * 10 + (longest == 1 ? 2 : longest > 1 ? 5 : 0);
  std::vector<int32_t> out{nums[0]};
  for (int32_t k = 1; k < close; ++k)
    if (nums[k] > 0) out.push_back(nums[k]);
  std::vector<int32_t> run;
  // The lambda holds type by value, so the type must be final before this point. An edge without
  // intermediate nodes writes a 0, which keeps the edges after it in their places.
  const auto flush = [&out, &run, type] {
    if (run.empty()) {
      out.push_back(0);
      return;
    }
    for (const int32_t v : run) out.push_back(std::abs(v));
    if (type % 10 == 5) out.back() = -out.back();
    run.clear();
  };
  // The loop includes close, so that the edge from the last corner back to the first is written
  // too.
  for (int32_t k = 1; k <= close; ++k) {
    if (k == close || nums[k] > 0) flush();
    else run.push_back(nums[k]);
  }
  return out;
}

// The fault of a row of width words (node entries as positions in the structure's nodes)
// by the rule every reading settles its rows by.
ElementFault judgedrow(const StructureContainer& s, const int32_t* row, int32_t width, int32_t* badnode = nullptr) {
  if (s.coords.size() < 3 * (static_cast<size_t>(std::max(s.nodecount, 0)) + 1)) return ElementFault::none;
  ElementRule rule(s.coords.data() + 3, s.nodecount, width);
  return rule.fault(row, true, badnode);
}

}  // namespace

const DefinableType* finddefinable(int32_t type) {
  for (const DefinableType& d : definabletypes)
    if (d.type == type) return d.type == 0 ? nullptr : &d;
  return nullptr;
}

// Compares the IDs row by row, so of several elements with the same ID the lowest row is returned.
int32_t findelementid(int32_t structtype, int32_t id) {
  const StructureContainer& s = containerof(structtype);
  if (!s.hasrows()) return 0;
  for (int32_t i = 1; i <= s.elemcount; ++i)
    if (s.row(i)[0] == id) return i;
  return 0;
}

int32_t defineelement(DefineElement& a) {
  a.message = 0;
  a.messagevalue = 0;
  StructureContainer& s = containerof(a.structtype);
  if (a.type == 0) return refusal(a, 63422, 0);
  // The top IDs stay free: the IDs of new elements and the deletion marks must fit; IDs start
  // at 1, as every reading numbers them.
  if (a.id < 1) return refusal(a, 65012, a.id);
  if (a.id > kMaxElementId) return refusal(a, 65222, a.id);
  const int32_t found = findelementid(a.structtype, a.id);
  // No message is set here, which lets the caller tell an ID in use from a fault in the input.
  if (found > 0 && !a.replace) return kDefineRefused;

  // Numbers that were not given stay 0. The search for a polygon's closing corner relies on that:
  // its first corner is not 0, so the unused rest never matches.
  int32_t nums[kDefineNodes] = {};
  int32_t n = 0;
  if (a.text != nullptr) {
    n = parseints(a.text, nums, kDefineNodes);
  } else if (a.nodes != nullptr) {
    n = std::clamp(a.count, 0, kDefineNodes);
    std::copy(a.nodes, a.nodes + n, nums);
  }
  if (n <= 0) return refusal(a, 63427, 0);
  const DefinableType* d = finddefinable(a.type);
  if (d == nullptr) return refusal(a, 63422, a.type);
  if (n < d->corners) return refusal(a, 63427, 0);

  int32_t type = a.type;
  int32_t corners = d->corners;
  std::vector<int32_t> entries(nums, nums + n);
  if (type == 105 || type == 400) {
    const int32_t first = nums[0];
    if (first == 0) return refusal(a, 63426, 0);
    // count is the number of corners and longest the most intermediate nodes on one edge. The
    // closing corner ends a run as well, so the last edge is measured too: 1 2 3 -7 1 gives count
    // 3, longest 1 and close 4.
    int32_t count = 1, run = 0, longest = 0, close = -1;
    for (int32_t k = 1; k < kDefineNodes; ++k) {
      if (nums[k] == first || nums[k] > 0) {
        longest = std::max(longest, run);
        run = 0;
      }
      if (nums[k] == first) {
        close = k;
        break;
      }
      if (nums[k] > 0) ++count;
      else ++run;
    }
    if (close < 0) return refusal(a, 63433, 0);
    if (type == 400)
      for (int32_t k = 1; k + 1 <= close; ++k)
        if (nums[k] < 0 && nums[k + 1] < 0) return refusal(a, 63708, 0);
    // The polygon as drawn, intermediate nodes and all: a plain element made of it must
    // not hide an outline that crosses or touches itself in its mid-side nodes.
    std::vector<int32_t> polygon{a.id, type, a.mechtype, a.group};
    polygon.insert(polygon.end(), nums, nums + close + 1);
    const ElementFault fault = judgedrow(s, polygon.data(), static_cast<int32_t>(polygon.size()));
    if (fault == ElementFault::flat || fault == ElementFault::crossing)
      return refusal(a, elementfaultmessage(fault), a.id);
    if (count == 3 || count == 4) {
      entries = polygonasplain(nums, close, count, longest, type);
      corners = count;
    } else {
      corners = 1;  // the other corners are the positive entries
    }
  }
  // Types below 100 have a fixed number of entries: missing ones are filled with 0, surplus ones
  // are cut off.
  if (type < 100) entries.resize(static_cast<size_t>(elemtypenodes(type)), 0);
  const int32_t count = static_cast<int32_t>(entries.size());
  for (int32_t k = 0; k < count; ++k) {
    const int32_t v = entries[static_cast<size_t>(k)];
    // A corner must name a node: an entry 0 would make an element with node 0.
    if (std::abs(v) > s.nodecount || (k < corners && v == 0)) return refusal(a, 63426, v);
  }
  int32_t row[4 + kDefineNodes] = {a.id, type, a.mechtype, a.group};
  std::copy(entries.begin(), entries.end(), row + 4);
  if (type % 10 == 5 && checkedgenodes(row, count + 4) != 0) {
    a.message = 63663;
    return kDefineError;
  }
  // What a reading of a file would leave out is not defined either.
  int32_t badnode = 0;
  // The row is judged in its final form, after a polygon's change of type and the filling up with
  // zeros.
  if (const ElementFault fault = judgedrow(s, row, count + 4, &badnode); fault != ElementFault::none)
    return refusal(a, elementfaultmessage(fault), fault == ElementFault::nonode ? badnode : a.id);
  if (found == 0) {
    if (appendnewelement(a.structtype, type, a.id, a.group, a.mechtype, row + 4) == 0)
      return refusal(a, 63422, type);
  } else {
    // The rows are widened before r is fetched, so that r has room for count + 4 words.
    if (count + 4 > s.rowwidth) setrowwidth(a.structtype, count + 4);
    int32_t* r = s.editrow(found);
    // The whole row is cleared first: when a type 40 replaces a type 82, the old entries 5 to 20
    // would otherwise stay behind the four new ones.
    std::fill(r, r + s.rowwidth, 0);
    std::copy(row, row + 4 + count, r);
    char name[24];
    std::snprintf(name, sizeof name, "eltemp%d", found);
    plotelementrange(a.structtype, name, found, found, 3, nullptr);
  }
  return found == 0 ? kDefineAppended : kDefineReplaced;
}

// nodes must hold as many words as the type has entries; defineelement passes a row filled up with
// zeros. The arrays given to appendelementrows count from 1, so slot 0 of each is only a filler.
int32_t appendnewelement(int32_t structtype, int32_t type, int32_t id, int32_t group,
                         int32_t mechtype, const int32_t* nodes) {
  const DefinableType* d = finddefinable(type);
  if (d == nullptr || nodes == nullptr) return 0;
  int32_t row[4 + kDefineNodes] = {id, type, mechtype, group};
  std::copy(nodes, nodes + d->entries, row + 4);
  const int32_t* rows[2] = {nullptr, row};
  const int32_t layers[2] = {0, 0};
  // Colour 1, the drawing colour: the highlight of a new element is drawn apart.
  const int32_t colours[2] = {0, 1};
  appendelementrows(structtype, rows, d->entries + 4, 1, layers, colours);
  StructureContainer& s = containerof(structtype);
  const int32_t index = s.elemcount;
  // The picture follows the structure that grows.
  if ((structtype == 1 || structtype == 2) && plotparams.structtype != structtype) plotallelements(structtype);
  char name[24];
  std::snprintf(name, sizeof name, "eltemp%d", index);
  plotelementrange(structtype, name, index, index, 3, nullptr);
  // Set after the plot, which lengthens elemselect when it is too short for the new index.
  s.elemselect[index] = 1;
  return index;
}

// colours, when given, must hold the element count plus one values, however short the range is.
// The old list is deleted before the structure is tested, so an empty structure leaves no outdated
// picture.
void plotelementrange(int32_t structtype, const char* name, int32_t first, int32_t last,
                      int32_t colour, const int32_t* colours) {
  deletelists(name, 1, 1);
  StructureContainer& s = containerof(structtype);
  if (!s.hasrows() || s.elemcount <= 0) return;
  first = std::max(first, 1);
  last = std::min(last, s.elemcount);
  const int32_t n = s.elemcount;
  std::vector<int32_t> selection(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = first; i <= last; ++i) selection[static_cast<size_t>(i)] = 1;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(static_cast<size_t>(n) + 1, 0);
  // The swap puts the range in place as the selection and keeps the old one in the local vector;
  // the same swap at the end brings it back. A return added between the two would lose the user's
  // selection.
  std::swap_ranges(selection.begin(), selection.end(), s.elemselect.begin());
  std::vector<int32_t> elementcolours;
  if (colours != nullptr) elementcolours.assign(colours, colours + n + 1);
  const bool bycolour = colours != nullptr;
  if (bycolour) s.elemcolor.swap(elementcolours);
  {
    PlotParamsGuard restore;
    plotparams.structtype = structtype;
    plotparams.elemlayer = 0;
    setplotlistname(plotparams, name);
    plotparams.colormode = bycolour ? kColorFromElement : kColorIndex;
    plotparams.colorindex = colour;
    plotparams.style = kStyleEdges;
    plotparams.samepicture = 1;
    plotparams.towindow = 1;
    plotelements();
  }
  if (bycolour) s.elemcolor.swap(elementcolours);
  std::swap_ranges(selection.begin(), selection.end(), s.elemselect.begin());
}
