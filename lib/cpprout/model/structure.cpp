/*
 * Creates, grows, trims and releases the containers of one mesh each, hands out new element and
 * node IDs, and keeps the record of which structure is current. Growth and trimming build a new
 * row block first and then fit the per-element arrays to the same capacity, so that one index
 * serves them all. Changes are published by raising a container's revision, which caches compare
 * with the one they were built for. Switching the current structure sets the pointer and type,
 * then compares them with the last noted state and tells the other subsystems through the model
 * hooks.
 */
#include "cpprout/model/structure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <unistd.h>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/largepages.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/state.h"

StructureContainer& structbytype(int32_t type) {
  switch (type) {
    case 1: return macrostruct;
    case 2: return festruct;
    default: return scratchstruct;
  }
}

// Types 4 and 5 give null, which freestruct accepts silently; notestructchange relies on this when
// it releases 3 to 6 in one loop. Type 6 is reached only here: structbytype(6) gives the scratch
// structure.
StructureContainer* structforfree(int32_t type) {
  switch (type) {
    case 1: return &macrostruct;
    case 2: return &festruct;
    case 3: return &scratchstruct;
    case 6: return &auxstruct;
    default: return nullptr;
  }
}

std::vector<int32_t> newintarray(int32_t n) {
  const size_t count = static_cast<size_t>(std::max(n, 0));
  std::vector<int32_t> v;
  reservetofill(v, count);
  v.resize(count, 0);
  return v;
}

namespace {

// Folds other types to 3 so that freestruct and structbytype mean the same container. With 6 left
// as it is, a creation would release the auxiliary structure but fill the scratch one.
int32_t normaltype(int32_t type) { return (type == 1 || type == 2) ? type : 3; }

// Resizes a per-element (or per-node) array to n slots keeping slots 0..keep and zeroing
// the rest.
template <typename T>
void regrow(std::vector<T>& v, size_t n, int32_t keep) {
  // keep is the last index kept, hence the + 1 for slot 0. With n = 211 and keep = 10, slots 0 to
  // 10 stay and 11 to 210 become zero, even where old values stood.
  const size_t kept = std::min(v.size(), static_cast<size_t>(std::max(keep, 0)) + 1);
  v.resize(n);
  std::fill(v.begin() + static_cast<std::ptrdiff_t>(std::min(kept, n)), v.end(), T());
}

// Widest row in use: node entries of its type + 4, at least 8.
int32_t widestrow(const StructureContainer& s) {
  // Word 1 of a row is its element type. An element of 8 nodes needs 12 words; one of 4 nodes or
  // fewer leaves the minimum of 8.
  int32_t w = 8;
  for (int32_t i = 1; i <= s.elemcount; ++i) w = std::max(w, elemtypenodes(s.row(i)[1]) + 4);
  return w;
}

// A new zeroed row block of capacity + 1 rows of width words; used rows copy
// min(old, new width) words.
void rebuildrows(StructureContainer& s, int32_t capacity, int32_t width) {
  // Needs a container that has rows. Only the row block changes here: after a change of capacity
  // the caller must regrow the per-element arrays itself.
  std::vector<int32_t> block(static_cast<size_t>(capacity + 1) * width, 0);
  const int32_t copy = std::min(s.rowwidth, width);
  const int32_t rows = std::min(s.elemcount, capacity);
  if (width == s.rowwidth) {
    std::copy(s.rowblock.begin(),
              s.rowblock.begin() + static_cast<std::ptrdiff_t>(rows + 1) * width,
              block.begin());
  } else {
    // With another width each row starts elsewhere, so rows are copied one by one; words beyond
    // the old width stay zero.
    for (int32_t i = 1; i <= rows; ++i)
      std::copy(s.row(i), s.row(i) + copy, block.data() + static_cast<size_t>(i) * width);
  }
  // s.row() finds rows by the old width, so the block and rowwidth are replaced only after the
  // copying.
  s.rowblock = std::move(block);
  s.rowwidth = width;
  s.elemcapacity = capacity;
}

}  // namespace

// The old content is released first, with its notices for types 1 and 2. hasrows() stays false
// until the caller appends the rows, although elemcapacity is already set.
void createstructunfilled(int32_t elemcapacity, int32_t rowwidth, int32_t nodecapacity, int32_t type) {
  type = normaltype(type);
  freestruct(type);
  StructureContainer& s = structbytype(type);
  s = StructureContainer();
  const int32_t cap = std::max(elemcapacity, 0);
  const int32_t ncap = std::max(nodecapacity, 0);
  s.rowwidth = std::max(rowwidth, 8);
  s.elemcapacity = cap;
  reservelarge(s.rowblock.edit(), static_cast<size_t>(cap + 1) * s.rowwidth);
  s.elemselect = newintarray(cap + 1);
  s.elemcolor = newintarray(cap + 1);
  s.elemlayer = newintarray(cap + 1);
  if (type == 1) s.subdivrecords = newintarray((cap + 1) * kSubdivRecordWords);
  s.nodecapacity = ncap;
  reservelarge(s.coords.edit(), 3 * static_cast<size_t>(ncap + 1));
  reservelarge(s.nodeids, static_cast<size_t>(ncap) + 1);
  s.nodeselect = newintarray(ncap + 1);
  raiserevision(s);
  // Taken after the raise, so that generation names this new container and not the one released
  // above.
  s.generation = s.revision();
}

void createstruct(int32_t elemcapacity, int32_t rowwidth, int32_t nodecapacity, int32_t type) {
  createstructunfilled(elemcapacity, rowwidth, nodecapacity, type);
  StructureContainer& s = structbytype(normaltype(type));
  // Fills the room reserved above. The capacities are read back from the container because
  // negative arguments were raised to 0 and narrow rows to 8 words.
  s.rowblock.assign(static_cast<size_t>(s.elemcapacity + 1) * s.rowwidth, 0);
  s.coords.assign(3 * static_cast<size_t>(s.nodecapacity + 1), 0.0f);
  s.nodeids = newintarray(s.nodecapacity + 1);
}

// moreelems and morenodes are added to the capacity, not compared with the free slots, so a caller
// passes what is lacking and not the total it needs.
void reservestruct(int32_t type, int32_t moreelems, int32_t morenodes, int32_t rowwidth) {
  StructureContainer& s = structbytype(type);
  int32_t a = std::max(moreelems, 0);
  int32_t b = std::max(morenodes, 0);
  int32_t w = rowwidth;
  if (s.hasrows() && a == 0 && b == 0 && w <= s.rowwidth) return;
  raiserevision(s);
  if (a > 0 && a < 200) a = 200;
  if (b > 0 && b < 800) b = 800;
  if (w < 8) w = 8;
  // Containers filled piece by piece grow here again and again: growing a large one by at
  // least half its size keeps the copying proportional to what is added.
  if (s.hasrows()) {
    // With capacity 1000 and 50 more asked for, a is first 200, then 500, and the capacity becomes
    // 1500.
    if (a > 0) a = std::max(a, s.elemcapacity / 2);
    if (b > 0) b = std::max(b, s.nodecapacity / 2);
  }
  if (!s.hasrows()) {
    // Without an element figure, one is estimated from the nodes: b = 1000 and w = 8 give 250
    // elements. The creation below replaces the whole container, so nodes held without rows are
    // not kept.
    if (a == 0) a = 2 * b / w;
    createstruct(std::max(a, 200), w, std::max(b, 600), type);
    return;
  }
  // Growth never narrows the rows; setrowwidth and compactstruct do that.
  w = std::max(w, s.rowwidth);
  if (a > 0 || w > s.rowwidth) rebuildrows(s, s.elemcapacity + a, w);
  if (a > 0) {
    // rebuildrows has already raised elemcapacity, so n is the new slot count including slot 0.
    const size_t n = static_cast<size_t>(s.elemcapacity) + 1;
    regrow(s.elemselect, n, s.elemcount);
    regrow(s.elemcolor, n, s.elemcount);
    regrow(s.elemlayer, n, s.elemcount);
    for (auto& set : s.elemsets)
      if (!set.empty()) regrow(set, n, s.elemcount);
    // Here keep counts words: with 10 elements it is 11 * 15 - 1 = 164, which keeps records 0 to
    // 10 whole.
    if (!s.subdivrecords.empty())
      regrow(s.subdivrecords, n * kSubdivRecordWords,
             (s.elemcount + 1) * kSubdivRecordWords - 1);
    s.elemwork.clear();
  }
  if (b > 0) {
    s.nodecapacity += b;
    const size_t n = static_cast<size_t>(s.nodecapacity) + 1;
    s.coords.resize(3 * n);
    s.nodeids.resize(n);
    // Node selections are lost whenever the node capacity changes.
    s.nodeselect = newintarray(static_cast<int32_t>(n));
    for (auto& set : s.nodesets)
      if (!set.empty()) regrow(set, n, s.nodecount);
  }
}

void compactstruct(int32_t type) {
  StructureContainer& s = structbytype(type);
  // Raised before the early returns, so caches count as outdated even when nothing is trimmed.
  raiserevision(s);
  if (s.elemcount < 400 && s.nodecount < 600) return;
  // Slack in either the elements or the nodes is enough to go on; each part is then judged again
  // by its own limit.
  if (s.elemcapacity <= s.elemcount + 200 && s.nodecapacity <= s.nodecount + 300) return;
  if (s.hasrows()) {
    // With 1000 elements, a capacity of 1150 only has its row width checked, while 1500 is rebuilt
    // at 1010 rows, which makes 1011 slots with slot 0.
    if (s.elemcapacity < s.elemcount + 200) {
      setrowwidth(type, 0);
    } else if (s.elemcapacity > s.elemcount + 100) {
      const int32_t width = std::min(widestrow(s), s.rowwidth);
      rebuildrows(s, s.elemcount + 10, width);
      const size_t n = static_cast<size_t>(s.elemcount) + 11;
      regrow(s.elemselect, n, s.elemcount);
      regrow(s.elemcolor, n, s.elemcount);
      regrow(s.elemlayer, n, s.elemcount);
      if (!s.subdivrecords.empty())
        regrow(s.subdivrecords, n * kSubdivRecordWords,
               (s.elemcount + 1) * kSubdivRecordWords - 1);
    }
  }
  if (s.nodecapacity > s.nodecount + 10) {
    const size_t n = static_cast<size_t>(s.nodecount) + 11;
    s.coords.resize(3 * n);
    s.coords.shrink_to_fit();
    s.nodeids.resize(n);
    s.nodeids.shrink_to_fit();
    s.nodecapacity = s.nodecount + 10;
    // Trimming the nodes drops the node selection, as growing them does.
    s.nodeselect = newintarray(static_cast<int32_t>(n));
  }
}

// A width below 1 asks for the narrowest rows that fit; a positive one can only widen them. Types
// outside 1 to 3 give 0.
int32_t setrowwidth(int32_t type, int32_t width) {
  if (type < 1 || type > 3) return 0;
  StructureContainer& s = structbytype(type);
  if (!s.hasrows() || s.elemcount <= 0) return s.rowwidth;
  if (width < 1) {
    // Narrowing copies the whole block, so rows of 9 to 12 words are left alone below 500
    // elements. Rows of 20 words whose widest element has 8 nodes shrink to 12.
    if (!(s.rowwidth > 8 && (s.rowwidth > 12 || s.elemcount >= 500))) return s.rowwidth;
    const int32_t target = widestrow(s);
    if (target >= s.rowwidth) return s.rowwidth;
    width = target;
  } else if (width <= s.rowwidth) {
    return s.rowwidth;
  }
  rebuildrows(s, s.elemcapacity, width);
  return s.rowwidth;
}

void freestruct(int32_t type) {
  StructureContainer* s = structforfree(type);
  if (!s) return;
  // The reference points go with the macro structure, even when its container is already empty.
  if (type == 1) freerefpoints();
  if (s->elemcapacity != 0 || s->nodecapacity != 0) {
    if (type == 6) {
      // The auxiliary structure refers to the nodes of the structure it was derived from;
      // its node words are not its own to release.
      std::vector<int32_t> ids = std::move(s->nodeids);
      std::vector<float> coords = std::move(s->coords);
      *s = StructureContainer();
      s->nodeids = std::move(ids);
      s->coords = std::move(coords);
    } else {
      *s = StructureContainer();
    }
    // The reset also cleared the revision, so a fresh one is needed: a cache of the old content
    // must not find its own number again.
    raiserevision(*s);
    s->generation = s->revision();
  }
  // Sent even when the container held nothing, so a listener must bear repeated releases.
  if (type == 1 || type == 2) modelhooks.structurechanged(StructureEvent::released, type);
}

// Without elements the result is smallest 10000000 and largest 0; smallest above largest marks
// that case.
void getelemidrange(const StructureContainer& s, int32_t& smallest, int32_t& largest) {
  smallest = 10000000;
  largest = 0;
  if (!s.hasrows()) return;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    const int32_t id = s.row(i)[0];
    smallest = std::min(smallest, id);
    largest = std::max(largest, id);
  }
}

namespace {

void releasenormals(StructureContainer& s) {
  s.facenormals.clear();
  s.nodenormals.clear();
  s.facecornerentry.clear();
  s.cornernormals.clear();
  s.normalangle = 0;
}

// True when the container had outer faces (and they were released).
bool releasefaces(StructureContainer& s) {
  if (s.facecount <= 0) return false;
  s.facekeyselect.clear();
  s.elemfirstface.clear();
  s.elemfacecount.clear();
  s.faceelem.clear();
  s.facepointnums.clear();
  s.faceedgecodes.clear();
  s.facekeycount = 0;
  s.facecount = 0;
  s.facecapacity = 0;
  s.facepoints = 0;
  return true;
}

}  // namespace

uint64_t newstructrevision() { return ++structrevisions; }

void raiserevision(StructureContainer& s) { s.markedrevision = newstructrevision(); }

// The selection flags copied at build time are not compared here; a caller whose faces depend on
// the selection must check facekeyselect itself.
bool facesvalid(const StructureContainer& s) {
  return s.facecount > 0 && s.facerevision == s.revision() && s.facekeycount == s.elemcount;
}

// The points must cover the node slots that will be read, three floats each with slot 0 first,
// since coord() checks no bounds. After the swap saved_ holds the originals.
MovedCoordinates::MovedCoordinates(StructureContainer& s, std::vector<float> points)
    : s_(s), saved_(std::move(points)) {
  s_.coords.swap(saved_);
}

// Puts the original array back at its original size, so the node capacity must not change during
// the object's life, and the container must outlive it.
MovedCoordinates::~MovedCoordinates() { s_.coords.swap(saved_); }

void freesurfacenormals() {
  for (int32_t type : {2, 1}) {
    StructureContainer& s = structbytype(type);
    if (s.elemcount > 0) releasenormals(s);
  }
}

void freesurfacedata() {
  freesurfacenormals();
  for (int32_t type : {2, 1}) {
    StructureContainer& s = structbytype(type);
    // The approximation points of the faces were stored behind the nodes: give that room
    // back once the faces are gone.
    if (releasefaces(s) && s.nodecapacity > s.nodecount + 800) compactstruct(type);
  }
  if (auxstruct.elemcount > 0) freestruct(6);
}

// Negated IDs lie below 0 and do not raise the largest. With largest 2147483640, a count of 6
// gives 2147483641, since the last ID just fits; a count of 7 gives 0. The sum is formed in 64
// bits so that it cannot wrap.
int32_t firstnewelementid(const StructureContainer& s, int64_t count, int32_t replaced) {
  int32_t largest = 0;
  if (replaced < 1) {
    int32_t smallest = 0;
    getelemidrange(s, smallest, largest);
  } else if (s.hasrows()) {
    for (int32_t i = 1; i <= s.elemcount; ++i)
      if (i != replaced) largest = std::max(largest, s.row(i)[0]);
  }
  const int64_t first = int64_t{std::max(largest, 0)} + 1;
  if (count < 1) count = 1;
  return first + count - 1 <= kMaxElementId ? static_cast<int32_t>(first) : 0;
}

int32_t firstnewnodeid(const StructureContainer& s, int64_t count) {
  int32_t largest = 0;
  // An absent ID array makes n -1, the loop is skipped and the first ID is 1.
  const auto n = static_cast<int32_t>(std::min<int64_t>(s.nodecount, static_cast<int64_t>(s.nodeids.size()) - 1));
  for (int32_t v = 1; v <= n; ++v) largest = std::max(largest, s.nodeids[v]);
  const int64_t first = int64_t{largest} + 1;
  if (count < 1) count = 1;
  return first + count - 1 <= kMaxNodeId ? static_cast<int32_t>(first) : 0;
}

bool structurecanhold(const StructureContainer& s, int64_t nodes, int64_t elements) {
  const int64_t limit = std::numeric_limits<int32_t>::max() - 1;
  // Without rows the counts are taken as 0, because reservestruct then creates the container anew.
  const int64_t nodecount = s.hasrows() ? s.nodecount : 0, elemcount = s.hasrows() ? s.elemcount : 0;
  if (nodes < 0 || elements < 0 || nodecount + nodes > limit || elemcount + elements > limit) return false;
  // Coordinates, ID and flag per node; row, flag, colour and layer per element; twice over,
  // as a growth holds the old arrays beside the new ones.
  const int64_t width = std::max<int64_t>(s.hasrows() ? s.rowwidth : 8, 8);
  // A million nodes and a million elements in rows of 8 words take 20 and 44 million bytes,
  // doubled to 128 million.
  const double bytes = 2.0 * (static_cast<double>(nodecount + nodes) * 20.0 +
                              static_cast<double>(elemcount + elements) * static_cast<double>(4 * width + 12));
  const long pages = sysconf(_SC_PHYS_PAGES), pagesize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pagesize <= 0) return true;  // no figure to judge by: the allocation decides
  return bytes <= static_cast<double>(pages) * static_cast<double>(pagesize);
}

// An edit that leaves both type and element count as noted sends nothing from here.
void notestructchange() {
  if (!currentstruct) return;
  coornodecount = currentstruct->nodecount;
  const int32_t type = currentstructtype;
  const int32_t count = currentstruct->elemcount;
  // The first structure noted is no change of type, so nothing is released for it.
  if (notedstructtype == 0) notedstructtype = type;
  if (type != notedstructtype || count != notedelemcount) {
    modelhooks.structurechanged(StructureEvent::contentchanged, type);
    modelhooks.structurechanged(StructureEvent::countchanged, type);
    notedelemcount = count;
  }
  // The scratch and auxiliary structures served the former current structure and go before
  // typechanged is sent.
  if (type != notedstructtype) {
    for (int32_t t = 3; t <= 6; ++t) freestruct(t);
    modelhooks.structurechanged(StructureEvent::typechanged, type);
  }
  notedstructtype = type;
}

void changestruct(const char* line, int32_t /*show*/) {
  int32_t type;
  if (line) {
    type = 0;
    // Structure 1 (macro) or 2 (FE), or 0 as a recording writes it when none was current
    // yet (the macro structure): any other number, or a word, changes nothing. "_2 1" marks
    // the first line of a recording begun on an empty program (its caller's concern).
    int32_t start = 0;
    JournalRecord r(line);
    r.group(1).values(type).field("structure");
    r.group(2).values(start).field("start mark");
    if (!r.read() || r.action() != 0) {
      if (!journalrefused(line)) refuseunreadable(line);
      return;
    }
    if (!journalrange(line, type, kNoStruct, kFeStruct)) return;
  } else {
    type = currentstructtype == kMacroStruct ? kFeStruct : kMacroStruct;  // toggles; no structure yet (0) gives the macro one
  }
  // Type 0 also selects the macro structure. Pointer and type are set together before
  // notestructchange, which reads both.
  currentstructtype = type == kFeStruct ? kFeStruct : kMacroStruct;
  currentstruct = currentstructtype == kFeStruct ? &festruct : &macrostruct;
  notestructchange();
  // The drawing layer fits the view, prepares the plot dialog and drops the quick view's
  // copy of the plotted set.
  modelhooks.structurechanged(StructureEvent::madecurrent, currentstructtype);
  journalcurrentstruct();
}

// With the FE structure current the field is "_1 2", which changestruct reads back as group 1.
void journalcurrentstruct() {
  if (journalstate == JournalState::recording)
    modelhooks.journalline(53, JournalFields("_1 ") << static_cast<int32_t>(currentstructtype));
}

void initcurrentstruct() {
  currentstruct = &macrostruct;
  currentstructtype = kNoStruct;
  notedstructtype = 0;
  notedelemcount = 0;
}
