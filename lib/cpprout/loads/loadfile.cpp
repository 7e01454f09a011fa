// The load file: the load tables written record by record with their lists concatenated
// per table, and read back into fresh tables that replace the old ones only once the whole
// file has been checked.
#include "cpprout/loads/loadfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadblockio.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"

namespace {

// Concatenates the first count entries of each record's list (bounded by the list) into
// block, storing each record's offset and (clamped) count into the record words.
template <typename Rec, typename T>
void concatenate(std::vector<Rec>& records, std::vector<std::vector<T>>& lists, int32_t count,
                 int32_t countword, int32_t offsetword, std::vector<T>& block) {
  // Slot 0 of a table is unused, so records run from 1 to count. The records are changed in place:
  // writing a file also leaves the clamped counts and the new offsets in the live tables.
  for (int32_t r = 1; r <= count; ++r) {
    Rec& rec = records[r];
    const std::vector<T>& list = lists[r];
    // A count word may disagree with its list. A record that claims 5 entries over a list of 3 is
    // stored with 3, and a negative count becomes 0, so the copy below stays inside the list.
    const int32_t n = std::clamp<int32_t>(rec[countword], 0, static_cast<int32_t>(list.size()));
    rec[countword] = n;
    // Taken before the insert, so it is the 0-based start of this record's stretch. Lists of 3 and
    // 2 entries get offsets 0 and 3, which is how cutlist reads them back.
    rec[offsetword] = static_cast<int32_t>(block.size());
    block.insert(block.end(), list.begin(), list.begin() + n);
  }
}

// Lays the records end to end without slot 0. It copies the words as they stand, so it has to run
// after concatenate has set counts and offsets.
template <typename Rec>
void flatten(const std::vector<Rec>& records, int32_t count, std::vector<int32_t>& out) {
  for (int32_t r = 1; r <= count; ++r) out.insert(out.end(), records[r].begin(), records[r].end());
}

// Cuts a concatenated block back into per-record lists; false when a record's stretch
// lies outside the block.
template <typename T>
bool cutlist(const std::vector<T>& block, int64_t offset, int64_t n, std::vector<T>& list) {
  // Both numbers come from the file as 32-bit words. Their sum is formed in 64 bits, so it cannot
  // overflow and slip past the bound. In a block of 10, offset 8 with 2 entries passes and with 3
  // fails; an empty stretch at offset 10 is accepted.
  if (n < 0 || offset < 0 || offset + n > static_cast<int64_t>(block.size())) return false;
  list.assign(block.begin() + offset, block.begin() + offset + n);
  return true;
}

}  // namespace

// Gathers each table into flat arrays, fills the header from their sizes and hands both to
// loadblockio. Each header count must describe the array it belongs to, because the layout sizes
// the blocks from the header alone.
FileResult writeloads(const char* name) {
  NodeLoadTable& nl = nodeloadtab;
  ElementLoadTable& el = elemloadtab;
  RestrictionTable& rt = restrictiontab;
  CrossSectionTable& cs = crosssectiontab;
  // The capacity is the highest record slot a table has, so a count above it is cut before it is
  // used as an index.
  const int32_t nn = std::min(nl.count, nl.capacity), ne = std::min(el.count, el.capacity);
  const int32_t nr = std::min(rt.count, rt.capacity), nc = std::min(cs.count, cs.capacity);

  std::vector<int32_t> nodelists, elemlists, restrictlists, sectionlists;
  std::vector<float> sectionvalues;
  std::vector<NodeForce> items;
  // The number pairs are the count word and the offset word of each list. readloads and
  // loadscontent use the same pairs, so a change here has to be made in all three. Element loads
  // and cross sections carry two lists each and therefore two pairs.
  concatenate(nl.records, nl.nodelists, nn, 1, 4, nodelists);
  concatenate(el.records, el.idlists, ne, 10, 13, elemlists);
  concatenate(el.records, el.forcelists, ne, 12, 14, items);
  concatenate(rt.records, rt.nodelists, nr, 6, 7, restrictlists);
  concatenate(cs.records, cs.elemlists, nc, 6, 7, sectionlists);
  concatenate(cs.records, cs.valuelists, nc, 3, 8, sectionvalues);

  std::vector<int32_t> nodewords, elemwords, restrictwords, sectionwords;
  flatten(nl.records, nn, nodewords);
  flatten(el.records, ne, elemwords);
  flatten(rt.records, nr, restrictwords);
  flatten(cs.records, nc, sectionwords);
  std::vector<float> nodevalues, elemvalues, itemwords;
  for (int32_t r = 1; r <= nn; ++r) nodevalues.insert(nodevalues.end(), nl.values[r].begin(), nl.values[r].end());
  for (int32_t r = 1; r <= ne; ++r) elemvalues.insert(elemvalues.end(), el.values[r].begin(), el.values[r].end());
  // The item block is plain floats, four per force, with the node ID stored as a float in front of
  // its three components. Header word 18 counts items, not floats: 5 items give 20 values.
  for (const NodeForce& f : items) itemwords.insert(itemwords.end(), {f.nodeid, f.force[0], f.force[1], f.force[2]});
  std::vector<double> materials;
  int32_t nm = 0;
  // Only defined materials are written, packed without their slot numbers. Materials in slots 0
  // and 3 come back from the file in slots 0 and 1.
  for (const auto& m : materialtab)
    if (m) {
      materials.insert(materials.end(), m->begin(), m->end());
      ++nm;
    }

  int32_t h[kLoadHeaderWords] = {};
  h[0] = nn;
  h[1] = static_cast<int32_t>(nodelists.size());
  h[2] = kNodeLoadWords;
  h[3] = kNodeLoadValues;
  h[4] = ne;
  h[5] = static_cast<int32_t>(elemlists.size());
  h[6] = kElemLoadWords;
  h[7] = kElemLoadValues;
  h[8] = nr;
  h[9] = static_cast<int32_t>(restrictlists.size());
  h[12] = kRestrictionWords;
  h[13] = nm;
  h[14] = nc;
  h[15] = static_cast<int32_t>(sectionlists.size());
  h[16] = kSectionWords;
  h[17] = static_cast<int32_t>(sectionvalues.size());
  h[18] = static_cast<int32_t>(items.size());
  LoadBlocks b;
  b.nodeloads = nodewords.data();
  b.nodelists = nodelists.data();
  b.nodevalues = nodevalues.data();
  b.elemloads = elemwords.data();
  b.elemlists = elemlists.data();
  b.elemvalues = elemvalues.data();
  b.elemitems = itemwords.data();
  b.restrictions = restrictwords.data();
  b.restrictlists = restrictlists.data();
  b.materials = materials.data();
  b.sections = sectionwords.data();
  b.sectionlists = sectionlists.data();
  b.sectionvalues = sectionvalues.data();
  const FileResult result = loadblockio(0, name, h, b);
  // The file is noted as held only after a successful write. The content value is taken from the
  // tables with their counts already clamped, which is what the file now contains.
  if (result == FileResult::ok) {
    noteheldfile(FileHolds(4, name, loadscontent(), false, loadrecordcount()));
  }
  return result;
}

namespace {

// A load file refused for anything but its version or kind is said here; those two are
// the command's to warn about.
FileResult refusedloads(FileResult r) {
  // Hands the result back unchanged, so a caller can report and return in one statement.
  if (r != FileResult::wrongversion && r != FileResult::wrongkind) msgid(63410);
  return r;
}

}  // namespace

// Works in stages: header, array sizes, whole file, value checks, new tables, and last the
// replacement. Each refusal returns before the replacement, so the tables in memory keep their old
// contents when the file is turned down.
FileResult readloads(const char* name) {
  int32_t h[kLoadHeaderWords] = {};
  LoadBlockRoom room;
  FileResult result = readloadheader(name, h, room);
  if (result != FileResult::ok) return refusedloads(result);
  // The copies below step through the arrays with this program's own record widths, so a header
  // with other widths has to be refused before any array is sized or read.
  if (!loadlayoutknown(h)) return refusedloads(FileResult::damaged);
  // Every array sized as the layout sizes its block, judged against the file's bytes: no
  // count asks for more than the file holds.
  auto allot = [&room](LoadBlock block, auto& v) { resizefor(v, room.of(block)); };
  std::vector<int32_t> nodewords, nodelists, elemwords, elemlists, restrictwords, restrictlists;
  std::vector<int32_t> sectionwords, sectionlists;
  std::vector<float> nodevalues, elemvalues, itemwords, sectionvalues;
  std::vector<double> materials;
  try {
    allot(LoadBlock::nodeloads, nodewords);
    allot(LoadBlock::nodelists, nodelists);
    allot(LoadBlock::nodevalues, nodevalues);
    allot(LoadBlock::elemloads, elemwords);
    allot(LoadBlock::elemlists, elemlists);
    allot(LoadBlock::elemvalues, elemvalues);
    allot(LoadBlock::elemitems, itemwords);
    allot(LoadBlock::restrictions, restrictwords);
    allot(LoadBlock::restrictlists, restrictlists);
    allot(LoadBlock::materials, materials);
    allot(LoadBlock::sections, sectionwords);
    allot(LoadBlock::sectionlists, sectionlists);
    allot(LoadBlock::sectionvalues, sectionvalues);
  } catch (const std::bad_alloc&) {
    return refusedloads(FileResult::toolarge);
  }
  LoadBlocks b;
  b.nodeloads = nodewords.data();
  b.nodelists = nodelists.data();
  b.nodevalues = nodevalues.data();
  b.elemloads = elemwords.data();
  b.elemlists = elemlists.data();
  b.elemvalues = elemvalues.data();
  b.elemitems = itemwords.data();
  b.restrictions = restrictwords.data();
  b.restrictlists = restrictlists.data();
  b.materials = materials.data();
  b.sections = sectionwords.data();
  b.sectionlists = sectionlists.data();
  b.sectionvalues = sectionvalues.data();
  // The header read above goes in again and must equal the one now in the file. A file that
  // changed between the two calls is refused instead of being read into arrays sized for the
  // earlier one.
  result = loadblockio(2, name, h, b);
  if (result != FileResult::ok) return refusedloads(result);
  // Loads, forces, cross-section and material values must be numbers: a NaN or an infinity
  // would be plotted, summed and saved again as if it were a load.
  const auto finite = [](const auto& values) {
    return std::all_of(values.begin(), values.end(), [](auto v) { return std::isfinite(v); });
  };
  bool numbers = finite(nodevalues) && finite(elemvalues) && finite(itemwords) && finite(sectionvalues);
  for (int32_t m = 0; m < h[13] && numbers; ++m) {
    const double* r = materials.data() + static_cast<size_t>(m) * kMaterialDoubles;
    // Number, type and value count, then the values the count names.
    const double n = std::isfinite(r[2]) ? std::clamp(r[2], 0.0, 100.0) : 0.0;
    // The count is limited to 0..100 before the cast, which keeps the scan inside the 110 doubles
    // of a record. A count of 3 checks values 10 to 12; a count of 250 scans 100 values here and
    // is refused further down. Values beyond the count are not looked at.
    numbers = std::isfinite(r[0]) && std::isfinite(r[1]) && std::isfinite(r[2]) &&
              std::all_of(r + 10, r + 10 + static_cast<int32_t>(n), [](double v) { return std::isfinite(v); });
  }
  // This case has its own message with the file name, so it returns directly; going through
  // refusedloads would add message 63410 to it.
  if (!numbers) {
    char text[1400] = {};
    std::snprintf(text, sizeof text, loadtext(64966).c_str(), name);
    msgtext(text);
    return FileResult::damaged;
  }

  // New tables, built aside; every record's list must lie inside its block.
  NodeLoadTable nl;
  ElementLoadTable el;
  RestrictionTable rt;
  CrossSectionTable cs;
  bool ok = true;
  std::vector<NodeForce> items;
  resizefor(items, heldcount(itemwords, 4));
  for (size_t k = 0; k < items.size(); ++k)
    items[k] = NodeForce{itemwords[4 * k], {itemwords[4 * k + 1], itemwords[4 * k + 2], itemwords[4 * k + 3]}};
  // A table of the records the file announces (judged), 10 spare and slot 0.
  auto sized = [](auto& t, ReservableCount records, auto&... arrays) {
    // For 5 records the capacity is 15 and each array gets 16 slots, 0 to 15. The arrays of one
    // table thus share their size, and the capacity stays a valid index.
    t.count = static_cast<int32_t>(records.value());
    t.capacity = t.count + 10;
    resizefor(t.records, records.plus<11>());
    (resizefor(arrays, records.plus<11>()), ...);
  };
  // A table without records in the file is not built here and is later left alone in memory.
  if (h[0] > 0) {
    sized(nl, room.records(LoadBlock::nodeloads), nl.values, nl.nodelists);
    for (int32_t r = 1; r <= h[0] && ok; ++r) {
      // File rows start at 0 and table slots at 1: record 3 is copied from row 2. The record must
      // be copied before cutlist runs, as its offset and count are read from the copied words.
      std::copy_n(nodewords.data() + static_cast<size_t>(r - 1) * kNodeLoadWords, kNodeLoadWords, nl.records[r].begin());
      std::copy_n(nodevalues.data() + static_cast<size_t>(r - 1) * kNodeLoadValues, kNodeLoadValues, nl.values[r].begin());
      ok = cutlist(nodelists, nl.records[r][4], nl.records[r][1], nl.nodelists[r]);
    }
  }
  if (h[4] > 0) {
    sized(el, room.records(LoadBlock::elemloads), el.values, el.idlists, el.forcelists);
    for (int32_t r = 1; r <= h[4] && ok; ++r) {
      std::copy_n(elemwords.data() + static_cast<size_t>(r - 1) * kElemLoadWords, kElemLoadWords, el.records[r].begin());
      std::copy_n(elemvalues.data() + static_cast<size_t>(r - 1) * kElemLoadValues, kElemLoadValues, el.values[r].begin());
      const ElementLoad& rec = el.records[r];
      // Both lists must fit: IDs by words 13 and 10, forces by words 14 and 12. The first record
      // that fails ends the loop and refuses the whole file.
      ok = cutlist(elemlists, rec[13], rec[10], el.idlists[r]) &&
           cutlist(items, rec[14], rec[12], el.forcelists[r]);
    }
  }
  if (h[8] > 0) {
    sized(rt, room.records(LoadBlock::restrictions), rt.nodelists);
    for (int32_t r = 1; r <= h[8] && ok; ++r) {
      std::copy_n(restrictwords.data() + static_cast<size_t>(r - 1) * kRestrictionWords, kRestrictionWords, rt.records[r].begin());
      ok = cutlist(restrictlists, rt.records[r][7], rt.records[r][6], rt.nodelists[r]);
    }
  }
  if (h[14] > 0) {
    sized(cs, room.records(LoadBlock::sections), cs.valuelists, cs.elemlists);
    for (int32_t r = 1; r <= h[14] && ok; ++r) {
      std::copy_n(sectionwords.data() + static_cast<size_t>(r - 1) * kSectionWords, kSectionWords, cs.records[r].begin());
      const CrossSection& rec = cs.records[r];
      ok = cutlist(sectionlists, rec[7], rec[6], cs.elemlists[r]) &&
           cutlist(sectionvalues, rec[8], rec[3], cs.valuelists[r]);
    }
  }
  // The finite check above let any finite count through; here it must also lie in 0..100, the room
  // a record has behind its first 10 doubles.
  for (int32_t m = 0; m < h[13] && ok; ++m) {
    const double n = materials[static_cast<size_t>(m) * kMaterialDoubles + 2];
    ok = n >= 0.0 && n <= 100.0;  // the value count of a material record
  }
  if (!ok) return refusedloads(FileResult::damaged);

  // The file holds together: it replaces the tables it fills. What memory holds afterwards
  // is what the file holds unless a table the file leaves alone holds something.
  const bool whole = (h[0] > 0 || nodeloadtab.count <= 0) && (h[4] > 0 || elemloadtab.count <= 0) &&
                     (h[8] > 0 || restrictiontab.count <= 0) && (h[14] > 0 || crosssectiontab.count <= 0) &&
                     (h[13] > 0 || std::none_of(materialtab.begin(), materialtab.end(), [](const auto& m) { return m != nullptr; }));
  // Only tables with records in the file are replaced. If the file has no restrictions and memory
  // holds 4, those 4 stay, whole is false and the file is not noted as held. That test had to be
  // made before these moves, since it looks at the old counts.
  if (h[0] > 0) nodeloadtab = std::move(nl);
  if (h[4] > 0) elemloadtab = std::move(el);
  if (h[8] > 0) restrictiontab = std::move(rt);
  if (h[14] > 0) crosssectiontab = std::move(cs);
  if (h[13] > 0) {
    // Old materials are dropped first; otherwise those in slots beyond the file's count would
    // remain among the new ones.
    freematerials();
    for (int32_t m = 0; m < h[13]; ++m) {
      materialtab[static_cast<size_t>(m)] = std::make_unique<MaterialRecord>();
      std::copy_n(materials.data() + static_cast<size_t>(m) * kMaterialDoubles, kMaterialDoubles,
                  materialtab[static_cast<size_t>(m)]->begin());
    }
  }
  msgidf(63405, h[0], h[4], h[8], h[13], h[14]);
  if (whole) noteheldfile(FileHolds(4, name, loadscontent(), true, loadrecordcount()));
  return FileResult::ok;
}

namespace {

// A record as the file keeps it: its count word cut to its list as the writer cuts it, its
// offset words (which the writer sets) left out.
template <typename Rec, typename T>
void hashrecord(ContentHash& h, Rec rec, const std::vector<T>& list, int32_t countword, int32_t offsetword) {
  // The record is a copy, so hashing does not touch the tables. Clearing the offset makes the
  // value the same before and after a write, which changes the offsets in memory.
  rec[countword] = std::clamp<int32_t>(rec[countword], 0, static_cast<int32_t>(list.size()));
  rec[offsetword] = 0;
  h.ints(rec.data(), rec.size());
}

void hashlist(ContentHash& h, const std::vector<int32_t>& list, int32_t n) {
  h.ints(list.data(), static_cast<size_t>(std::clamp<int32_t>(n, 0, static_cast<int32_t>(list.size()))));
}
void hashlist(ContentHash& h, const std::vector<float>& list, int32_t n) {
  h.floats(list.data(), static_cast<size_t>(std::clamp<int32_t>(n, 0, static_cast<int32_t>(list.size()))));
}
// Hashes each force as the same four floats the writer stores, in the same order.
void hashlist(ContentHash& h, const std::vector<NodeForce>& list, int32_t n) {
  const int32_t m = std::clamp<int32_t>(n, 0, static_cast<int32_t>(list.size()));
  for (int32_t k = 0; k < m; ++k) {
    h.floats(&list[static_cast<size_t>(k)].nodeid, 1);
    h.floats(list[static_cast<size_t>(k)].force, 3);
  }
}

}  // namespace

uint64_t loadscontent() {
  ContentHash h;
  h.word(4);
  const NodeLoadTable& nl = nodeloadtab;
  const int32_t nn = std::min(nl.count, nl.capacity);
  // Each count goes in ahead of its records, which marks where one table ends and the next begins.
  // A negative count is hashed as 0 and its loop does not run.
  h.word(static_cast<uint32_t>(std::max(nn, 0)));
  for (int32_t r = 1; r <= nn; ++r) {
    hashrecord(h, nl.records[r], nl.nodelists[r], 1, 4);
    hashlist(h, nl.nodelists[r], nl.records[r][1]);
    h.floats(nl.values[r].data(), kNodeLoadValues);
  }
  const ElementLoadTable& el = elemloadtab;
  const int32_t ne = std::min(el.count, el.capacity);
  h.word(static_cast<uint32_t>(std::max(ne, 0)));
  for (int32_t r = 1; r <= ne; ++r) {
    // hashrecord settles one count and offset pair, but an element load has two. The force pair,
    // words 12 and 14, is settled in this copy first and the ID pair by the call.
    ElementLoad rec = el.records[r];
    rec[12] = std::clamp<int32_t>(rec[12], 0, static_cast<int32_t>(el.forcelists[r].size()));
    rec[14] = 0;
    hashrecord(h, rec, el.idlists[r], 10, 13);
    hashlist(h, el.idlists[r], el.records[r][10]);
    hashlist(h, el.forcelists[r], el.records[r][12]);
    h.floats(el.values[r].data(), kElemLoadValues);
  }
  const RestrictionTable& rt = restrictiontab;
  const int32_t nr = std::min(rt.count, rt.capacity);
  h.word(static_cast<uint32_t>(std::max(nr, 0)));
  for (int32_t r = 1; r <= nr; ++r) {
    hashrecord(h, rt.records[r], rt.nodelists[r], 6, 7);
    hashlist(h, rt.nodelists[r], rt.records[r][6]);
  }
  const CrossSectionTable& cs = crosssectiontab;
  const int32_t nc = std::min(cs.count, cs.capacity);
  h.word(static_cast<uint32_t>(std::max(nc, 0)));
  for (int32_t r = 1; r <= nc; ++r) {
    // Same as for element loads: the value pair, words 3 and 8, is settled here, the element pair
    // by hashrecord.
    CrossSection rec = cs.records[r];
    rec[3] = std::clamp<int32_t>(rec[3], 0, static_cast<int32_t>(cs.valuelists[r].size()));
    rec[8] = 0;
    hashrecord(h, rec, cs.elemlists[r], 6, 7);
    hashlist(h, cs.elemlists[r], cs.records[r][6]);
    hashlist(h, cs.valuelists[r], cs.records[r][3]);
  }
  // Empty slots are skipped without a mark, as in the file, so materials that move to lower slots
  // on reading still give the same value.
  for (const auto& m : materialtab)
    if (m) h.doubles(m->data(), kMaterialDoubles);
  return h.value();
}

int32_t loadrecordcount() {
  int32_t n = std::max(nodeloadtab.count, 0) + std::max(elemloadtab.count, 0) + std::max(restrictiontab.count, 0) +
              std::max(crosssectiontab.count, 0);
  for (const auto& m : materialtab) n += m ? 1 : 0;
  return n;
}

// The result is one total over three node checks and two element checks; it does not tell which
// table an ID came from.
int32_t missingloadids() {
  return checkassignednodes(1, false) + checkassignednodes(2, false) + checkassignednodes(3, false) +
         checkassignedelems(1, false) + checkassignedelems(2, false);
}

FileResult readloadfile(const char* name, int32_t old) {
  std::string file;
  // Opening comes before the structure check, so a file that cannot be opened is reported as such
  // even when no elements are loaded. The call also fills in the file name that readloads gets.
  const FileResult opened = openstructfile(4, name, old, file);
  if (opened != FileResult::ok) return opened;
  if (festruct.elemcount <= 0) return FileResult::refused;
  return readloads(file.c_str());
}

FileResult writeloadfile(const char* name, bool overwrite) {
  if (!projectfilewritable(name)) return FileResult::refused;
  const std::string file = structfilename(name, 4, 0);
  // Returns before anything is written, so the caller can ask and call again with overwrite set.
  if (!overwrite && fileexists(file)) return FileResult::exists;
  // Whatever the cause, a failed write is returned as cannotwrite.
  if (writeloads(file.c_str()) != FileResult::ok) {
    msgidf(64962, file.c_str());
    return FileResult::cannotwrite;
  }
  msgidf(63242, file.c_str());
  return FileResult::ok;
}
