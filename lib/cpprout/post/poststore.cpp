#include "cpprout/post/poststore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cpprout/graphics/services.h"
#include "cpprout/model/idmap.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/state.h"

namespace {

// The kinds table: the store holds all but the file-only kinds 8, 9, 11, 12 and 14.
constexpr PostKind kPostKinds[] = {
    {0, 0, 0, 1},  {1, 0, 1, 3},  {2, 1, 0, 1},  {3, 1, 0, 0},  {4, 1, 0, 0},
    {5, 1, 1, 3},  {7, 1, 1, 3},  {8, 0, 0, 0},  {9, 1, 0, 0},  {11, 0, 1, 0},
    {12, 1, 1, 0}, {14, 1, 1, 0}, {20, 1, 0, 0}, {21, 1, 1, 0}, {22, 1, 1, 0},
    {30, 1, 0, 1}, {31, 1, 0, 2}, {32, 1, 0, 0}, {33, 1, 0, 0}};

constexpr int32_t kGrowth = 10;

}  // namespace

const PostKind* postkind(int32_t kind) {
  for (const PostKind& k : kPostKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

bool storedkind(int32_t kind) {
  return postkind(kind) != nullptr && kind != 8 && kind != 9 && kind != 11 && kind != 12 && kind != 14;
}

int32_t resultentries(const ResultSet& set) {
  return std::max(set.elementbased ? poststore.elemcount : poststore.nodecount, 0);
}

namespace {

// The new empty store, taking over the two ID arrays (index 0 included).
void makestore(int32_t nodecount, std::vector<int32_t>&& nodeids, int32_t elemcount, std::vector<int32_t>&& elemids) {
  if (poststore.exists()) clearpostdata();
  PostStore s;
  s.capacity = kGrowth;
  s.nodecount = std::max(nodecount, 0);
  s.elemcount = std::max(elemcount, 0);
  s.nodeids = std::move(nodeids);
  s.elemids = std::move(elemids);
  s.sets.reserve(kGrowth);
  poststore = std::move(s);
}

// The element IDs of the rows (index 0 holds 0); ordered tells whether they ascend. The
// rows of a large structure lie far beyond the caches: one pass reads them once.
std::vector<int32_t> rowids(const StructureContainer& fe, bool& ordered) {
  std::vector<int32_t> ids(static_cast<size_t>(fe.elemcount) + 1, 0);
  ordered = true;
  for (int32_t e = 1; e <= fe.elemcount; ++e) {
    const int32_t id = fe.row(e)[0];
    ids[static_cast<size_t>(e)] = id;
    ordered = ordered && (e == 1 || id >= ids[static_cast<size_t>(e) - 1]);
  }
  return ids;
}

}  // namespace

void createpoststore() {
  StructureContainer& fe = festruct;
  if (fe.elemcount < 1 || !fe.hasrows()) return;
  bool elemsordered = true, nodesordered = true;
  std::vector<int32_t> elemids = rowids(fe, elemsordered);
  for (int32_t n = 2; n <= fe.nodecount && nodesordered; ++n)
    nodesordered = fe.nodeids[static_cast<size_t>(n)] >= fe.nodeids[static_cast<size_t>(n - 1)];
  if (!elemsordered) {
    sortelemsbyid(2);
    elemids = rowids(fe, elemsordered);
  }
  if (!nodesordered) sortnodesbyid(2);
  if (!elemsordered || !nodesordered) {
    // What was derived from the old order goes: the faces and the plotted set.
    freesurfacedata();
    dropplottedset();
  }
  std::vector<int32_t> nodeids(static_cast<size_t>(fe.nodecount) + 1, 0);
  for (int32_t n = 1; n <= fe.nodecount && n < static_cast<int32_t>(fe.nodeids.size()); ++n)
    nodeids[static_cast<size_t>(n)] = fe.nodeids[static_cast<size_t>(n)];
  makestore(fe.nodecount, std::move(nodeids), fe.elemcount, std::move(elemids));
  resetscalarfield();
}

void growpoststore() {
  poststore.capacity += kGrowth;
  // The slots the ".pos" file records grow by ten; the memory behind them at least doubles,
  // so that n sets added move each set a bounded number of times, not n / 10 times.
  const size_t wanted = static_cast<size_t>(poststore.capacity);
  if (poststore.sets.capacity() < wanted) poststore.sets.reserve(std::max(wanted, 2 * poststore.sets.capacity()));
}

std::string ResultSet::title() const {
  const size_t end = name.find_last_not_of("\r\n");
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

int32_t post_add_case(int32_t kind, int32_t valuecount, int32_t caseid, const std::string& title,
                      int32_t points) {
  if (!poststore.exists()) createpoststore();
  if (!poststore.exists()) return -1;
  const PostKind* k = postkind(kind);
  if (k == nullptr) return -1;
  if (poststore.setcount() >= poststore.capacity) growpoststore();
  ResultSet set;
  set.kind = kind;
  set.vectorflag = k->vectorflag;
  set.elementbased = k->elementbased;
  set.valuecount = std::max(valuecount, 0);
  set.points = points;
  set.loadcase = caseid;
  set.name = title;
  const size_t entries = static_cast<size_t>(resultentries(set)) + 1;
  set.present.assign(entries, 0);
  set.values.assign(entries * static_cast<size_t>(set.valuecount), 0.0f);
  poststore.sets.push_back(std::move(set));
  return poststore.setcount() - 1;
}

int32_t postidtoindex(int32_t elementbased, int32_t id) {
  const std::vector<int32_t>& ids = elementbased ? poststore.elemids : poststore.nodeids;
  const int32_t size = elementbased ? poststore.elemcount : poststore.nodecount;
  if (id == 0 || size < 1 || static_cast<int32_t>(ids.size()) <= size) return -1;
  int32_t index = id;
  idtoindex(&index, 1, ids.data(), size);
  return index >= 1 ? index : -1;
}

int32_t findcaseid(int32_t caseid) {
  for (int32_t s = 0; s < poststore.setcount(); ++s)
    if (poststore.sets[static_cast<size_t>(s)].loadcase == caseid) return s;
  return -1;
}

int32_t checkcaseid(int32_t caseid, bool overwrite) {
  const int32_t s = findcaseid(caseid);
  if (s < 0) return 0;
  if (!overwrite) return 1;
  deleteresultset(s);
  return 0;
}

void deleteresultset(int32_t index) {
  if (index < 0 || index >= poststore.setcount()) return;
  poststore.sets.erase(poststore.sets.begin() + index);
}

void resultminmax(int32_t index, float& smallest, float& largest) {
  smallest = largest = 0;
  if (index < 0 || index >= poststore.setcount()) return;
  smallest = 1e10f;
  largest = -1e10f;
  const ResultSet& set = poststore.sets[static_cast<size_t>(index)];
  const int32_t n = set.valuecount;
  const int32_t entries = resultentries(set);
  auto take = [&](float v) {
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
  };
  const bool twovalues = set.kind == 6 || set.kind == 7 || set.kind == 13 || set.kind == 14;
  for (int32_t e = 1; e <= entries; ++e) {
    if (!set.given(e)) continue;
    if (set.vectorflag == 0) {
      for (int32_t i = 0; i < n; ++i) take(set.value(e, i));
    } else if (twovalues) {
      take(set.value(e, 0));
      take(set.value(e, 1));
    } else {
      // The length in double: the squares of components beyond 1.8e19 pass the float range.
      const double x = set.value(e, 0), y = set.value(e, 1), z = set.value(e, 2);
      take(static_cast<float>(std::sqrt(x * x + y * y + z * z)));
    }
  }
}

int32_t largestcaseid() {
  int32_t largest = 0;
  for (const ResultSet& s : poststore.sets)
    if (s.loadcase > largest) largest = s.loadcase;
  return largest;
}

int32_t nextcaseid() {
  const int32_t largest = largestcaseid();
  return largest == std::numeric_limits<int32_t>::max() ? 0 : largest + 1;
}
