// The load sections of the transfer record, read from the saved load file: node loads and
// the node forces of converted element loads, element loads (in their NASTRAN forms while
// nastranmode is 1), restrictions merged into the node records, materials and properties.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cpprout/model/idmap.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/transfer.h"
#include "cpprout/loads/loadblockio.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/nodeloadglobal.h"
#include "cpprout/loads/state.h"
#include "cpprout/framework/blockio.h"

namespace {

// The blocks of a load file, read whole.
struct LoadFileData {
  // Some words are record counts that the builders below loop up to: h[0] node loads, h[4] element
  // load groups, h[8] restrictions, h[13] materials, h[14] properties.
  int32_t h[kLoadHeaderWords] = {};
  std::vector<int32_t> nodewords, nodelists, elemwords, elemlists, restrictwords, restrictlists;
  std::vector<int32_t> sectionwords, sectionlists;
  std::vector<float> nodevalues, elemvalues, itemwords, sectionvalues;
  std::vector<double> materials;
};

// ok; cannotopen when there is no load file; wrongversion or wrongkind; damaged.
FileResult readloadfile(const std::string& file, LoadFileData& d) {
  int32_t* h = d.h;
  LoadBlockRoom room;
  const FileResult head = readloadheader(file.c_str(), h, room);
  if (head == FileResult::wrongversion || head == FileResult::wrongkind) return head;
  // Any other header failure is told apart by whether the file exists, so a present but unreadable
  // file counts as damaged.
  if (head != FileResult::ok) return fileexists(file) ? FileResult::damaged : FileResult::cannotopen;
  if (!loadlayoutknown(h)) return FileResult::damaged;
  auto allot = [&room](LoadBlock block, auto& v) { resizefor(v, room.of(block)); };
  allot(LoadBlock::nodeloads, d.nodewords);
  allot(LoadBlock::nodelists, d.nodelists);
  allot(LoadBlock::nodevalues, d.nodevalues);
  allot(LoadBlock::elemloads, d.elemwords);
  allot(LoadBlock::elemlists, d.elemlists);
  allot(LoadBlock::elemvalues, d.elemvalues);
  allot(LoadBlock::elemitems, d.itemwords);
  allot(LoadBlock::restrictions, d.restrictwords);
  allot(LoadBlock::restrictlists, d.restrictlists);
  allot(LoadBlock::materials, d.materials);
  allot(LoadBlock::sections, d.sectionwords);
  allot(LoadBlock::sectionlists, d.sectionlists);
  allot(LoadBlock::sectionvalues, d.sectionvalues);
  // The pointers are taken only after every vector has its final size, because a later resize
  // could move the storage.
  LoadBlocks b;
  b.nodeloads = d.nodewords.data();
  b.nodelists = d.nodelists.data();
  b.nodevalues = d.nodevalues.data();
  b.elemloads = d.elemwords.data();
  b.elemlists = d.elemlists.data();
  b.elemvalues = d.elemvalues.data();
  b.elemitems = d.itemwords.data();
  b.restrictions = d.restrictwords.data();
  b.restrictlists = d.restrictlists.data();
  b.materials = d.materials.data();
  b.sections = d.sectionwords.data();
  b.sectionlists = d.sectionlists.data();
  b.sectionvalues = d.sectionvalues.data();
  // The header was accepted above, so whatever goes wrong here is put down to damage.
  return loadblockio(2, file.c_str(), h, b) == FileResult::ok ? FileResult::ok : FileResult::damaged;
}

// A stretch of a block named by a position and a count stored in the file: checked against
// the block, so that a damaged file never reads past it.
template <typename T>
bool stretch(const std::vector<T>& block, int64_t pos, int64_t n, std::vector<T>& out) {
  out.clear();
  // A zero count succeeds with an empty out whatever the position is; a negative count fails.
  if (n <= 0) return n == 0;
  // The sum is done in 64 bits, so a position of 2147483647 with a count of 10 gives 2147483657
  // and is refused instead of wrapping to a negative number.
  if (pos < 0 || pos + n > static_cast<int64_t>(block.size())) return false;
  out.assign(block.begin() + pos, block.begin() + pos + n);
  return true;
}

// The coordinate system of a node's load or restriction: the fixed system, or the node's own
// one (its ID plus the record's offset). False when the sum leaves the integer range, which
// only a damaged file gives.
bool nodesystem(int32_t id, int32_t offset, int32_t fixed, int32_t& system) {
  // An offset of 0 selects the fixed system; otherwise node 12 with offset 1000 gives system 1012.
  if (offset == 0) {
    system = fixed;
    return true;
  }
  return !__builtin_add_overflow(id, offset, &system);
}

// Local node numbers of the faces of the solids (1-based), 0-ended.
constexpr int kTetFaces[4][5] = {{3, 2, 1, 0}, {1, 2, 4, 0}, {2, 3, 4, 0}, {3, 1, 4, 0}};
// The row index plus one becomes the face number in a LoadEntry, so the order of the rows matters.
// The fifth column leaves room for the ending 0 after a four-node face.
constexpr int kWedgeFaces[5][5] = {
    {3, 2, 1, 0}, {1, 2, 5, 4, 0}, {2, 3, 6, 5, 0}, {3, 1, 4, 6, 0}, {4, 5, 6, 0}};
constexpr int kHexFaces[6][5] = {{4, 3, 2, 1, 0}, {1, 2, 6, 5, 0}, {2, 3, 7, 6, 0},
                                 {3, 4, 8, 7, 0}, {4, 1, 5, 8, 0}, {5, 6, 7, 8, 0}};

// One element load entry: element index (1-based), face number, up to four node indices.
struct LoadEntry {
  int32_t elem = 0;
  // Stays 0 for elements without solid faces and for entries taken from an element list.
  int32_t face = 0;
  int32_t nodes[4] = {};
  int32_t count = 0;
};

// The digits 1..6 of both numbers, each once, ascending.
int32_t digitunion(int32_t a, int32_t b) {
  bool has[7] = {};
  for (int32_t v : {a, b})
    for (v = std::abs(v); v > 0; v /= 10)
      if (v % 10 >= 1 && v % 10 <= 6) has[v % 10] = true;
  // Rebuilding from the flags sorts the digits and drops repeats: 135 and 12 give 1235.
  int32_t r = 0;
  for (int d = 1; d <= 6; ++d)
    if (has[d]) r = r * 10 + d;
  return r;
}

// Fills the load sections of one record from one load file. Both are held by reference, and the
// file data is first read in build(), so the object may be constructed while that data is still
// empty.
class LoadSections {
 public:
  LoadSections(TransferRecord& rec, const LoadFileData& d, int32_t transform)
      : rec_(rec), d_(d), transform_(transform) {}

  // Stops at the first section that finds the file damaged and returns false with the record
  // partly filled; the caller then has to clear it. nodeloads() runs before convertedforces()
  // because both append to the same vector and only the second one sets its count.
  bool build() {
    expandtransferrecord(rec_);  // element loads and properties go into the records
    // The ID tables are gathered only when there is a load file to resolve: a structure
    // written without loads does not pay for a pass over all its nodes and elements.
    assignfor(nodeids_, heldupto(rec_.nodes, rec_.nodecount).plus<1>(), 1, 0);
    // Slot 0 is a filler, so that position i in the table is the 1-based node index i.
    for (size_t i = 1; i < nodeids_.size(); ++i) nodeids_[i] = rec_.nodes[i - 1].id;
    assignfor(elemids_, heldupto(rec_.elements, rec_.elemcount).plus<1>(), 1, 0);
    for (size_t e = 1; e < elemids_.size(); ++e) elemids_[e] = rec_.elements[e - 1].id;
    return nodeloads() && convertedforces() && elementloads() && restrictions() && materials() &&
           properties();
  }
  // Counted per list entry, so one missing ID named by three lists adds 3.
  int32_t missingnodes = 0, missingelems = 0;
  bool systemsdiffer = false;  // a restriction not added: its node is held in another system

 private:
  // IDs to valid 1-based indices; invalid entries become 0 and are counted.
  void mapnodes(std::vector<int32_t>& list) {
    // When IDs and indices agree, the ID already is the index and the range check below is all
    // that is needed.
    if (rec_.nodeidsdiffer)
      idtoindex(list.data(), static_cast<int32_t>(list.size()), nodeids_.data(), rec_.nodecount, nodecache_);
    for (int32_t& v : list)
      if (v < 1 || v > rec_.nodecount) {
        ++missingnodes;
        v = 0;
      }
  }
  // With zeroisremoved an entry of 0 marks an element taken out of the list and is not counted as
  // missing.
  void mapelems(std::vector<int32_t>& list, bool zeroisremoved) {
    if (rec_.elemidsdiffer)
      idtoindex(list.data(), static_cast<int32_t>(list.size()), elemids_.data(), rec_.elemcount, elemcache_);
    for (int32_t& v : list)
      if (v < 1 || v > rec_.elemcount) {
        if (!(zeroisremoved && v == 0)) ++missingelems;
        v = 0;
      }
  }

  // Expands each record into one load per listed node. w[4] and w[1] give the position and length
  // of the node list, w[2] and w[3] the fixed system and the offset; v holds three components and
  // then the scale.
  bool nodeloads() {
    const int32_t* h = d_.h;
    std::vector<int32_t> list;
    for (int32_t r = 0; r < h[0]; ++r) {
      // The row number is widened before the multiplication, so that a large record count cannot
      // overflow 32 bits.
      const int32_t* w = d_.nodewords.data() + static_cast<size_t>(r) * kNodeLoadWords;
      const float* v = d_.nodevalues.data() + static_cast<size_t>(r) * kNodeLoadValues;
      // The list is a copy, which lets mapnodes() overwrite IDs with indices while the file data
      // stays as read.
      if (!stretch(d_.nodelists, w[4], w[1], list)) return false;
      mapnodes(list);
      for (int32_t i : list) {
        if (i == 0) continue;
        const TransferNode& node = rec_.nodes[static_cast<size_t>(i - 1)];
        TransferNodeLoad l;
        l.node = node.id;
        l.loadset = w[0];
        if (!nodesystem(node.id, w[3], w[2], l.system)) return false;
        l.type = w[5];
        l.scale = v[3];
        std::copy_n(v, 3, l.comp);
        // The system becomes 0 only when the conversion reports success; otherwise the load keeps
        // its own system number.
        if (transform_ && l.system != 0 && nodeloadtoglobal(l.system, node.xyz, l.comp)) l.system = 0;
        rec_.nodeloads.push_back(l);
      }
    }
    return true;
  }

  // Appends the node forces stored with element load groups. Each item is four floats: a node ID
  // and three force components.
  bool convertedforces() {
    const int32_t* h = d_.h;
    std::vector<float> items;
    for (int32_t r = 0; r < h[4]; ++r) {
      const int32_t* w = d_.elemwords.data() + static_cast<size_t>(r) * kElemLoadWords;
      // A group with w[11] at 0 has no converted forces and is left to elementloads(), which in
      // turn skips groups where w[11] is positive.
      if (w[11] == 0) continue;
      // Position and count are in items, hence the factor 4: position 5 and count 2 cover the
      // floats 20 to 27.
      if (!stretch(d_.itemwords, 4 * static_cast<int64_t>(w[14]), 4 * static_cast<int64_t>(w[12]), items))
        return false;
      std::vector<int32_t> ids;
      resizefor(ids, heldcount(items, 4));
      for (size_t k = 0; k < ids.size(); ++k) {
        const float f = items[4 * k];
        // IDs are stored as floats here. Rounding turns 41.9999 into 42, and a NaN or a value too
        // large for the integer becomes -1, which can never be a node index.
        ids[k] = std::isfinite(f) && std::fabs(f) < 2.0e9f ? static_cast<int32_t>(std::lround(f)) : -1;
      }
      mapnodes(ids);
      for (size_t k = 0; k < ids.size(); ++k) {
        if (ids[k] == 0) continue;
        TransferNodeLoad l;
        l.node = rec_.nodes[static_cast<size_t>(ids[k] - 1)].id;
        l.loadset = w[0];
        l.system = 0;
        l.type = 0;
        l.scale = 1.0f;
        std::copy_n(items.data() + 4 * k + 1, 3, l.comp);
        rec_.nodeloads.push_back(l);
      }
    }
    // Set here for both sources together, since nodeloads() leaves the count alone.
    rec_.nodeloadcount = static_cast<int32_t>(rec_.nodeloads.size());
    return true;
  }

  // The entries of one element-load group.
  std::vector<LoadEntry> entries(const int32_t* w, std::vector<int32_t>& list) {
    // With w[16] set the list names nodes, and an element or solid face is loaded when all its
    // nodes are listed; otherwise the list names the elements themselves. In both cases the list
    // is overwritten with indices.
    std::vector<LoadEntry> out;
    if (w[16] != 0) {
      mapnodes(list);
      // One flag per node index makes each membership test below a single lookup, which matters
      // because all elements are scanned.
      std::vector<char> marked;
      assignfor(marked, heldupto(rec_.nodes, rec_.nodecount).plus<1>(), 1, char{0});
      for (int32_t i : list)
        if (i > 0 && static_cast<size_t>(i) < marked.size()) marked[static_cast<size_t>(i)] = 1;
      // The range is checked because an element's node entry may be 0 or lie outside the record.
      auto on = [&marked](int32_t n) { return n >= 1 && static_cast<size_t>(n) < marked.size() && marked[static_cast<size_t>(n)]; };
      for (int32_t e = 1; e <= rec_.elemcount; ++e) {
        const TransferElement& t = rec_.elements[static_cast<size_t>(e - 1)];
        // For these shapes the shape number is also the node count, so a 4 needs all four of its
        // nodes listed. The face stays 0.
        if (t.shape >= 2 && t.shape <= 4) {
          LoadEntry en;
          en.elem = e;
          en.count = t.shape;
          bool all = true;
          for (int k = 0; k < t.shape; ++k) {
            en.nodes[k] = t.nodes[k];
            all = all && on(t.nodes[k]);
          }
          if (all) out.push_back(en);
          continue;
        }
        // A shape with no face table keeps nfaces at 0 and yields no entry.
        const int(*faces)[5] = nullptr;
        int nfaces = 0;
        if (t.shape == 5) faces = kTetFaces, nfaces = 4;
        if (t.shape == 7) faces = kWedgeFaces, nfaces = 5;
        if (t.shape == 8) faces = kHexFaces, nfaces = 6;
        // One solid can give several entries: a shape 8 with all eight nodes listed gives all six
        // faces, while one with only its local nodes 5 to 8 listed gives face 6 alone.
        for (int f = 0; f < nfaces; ++f) {
          LoadEntry en;
          en.elem = e;
          en.face = f + 1;
          bool all = true;
          for (int k = 0; k < 4 && faces[f][k] != 0; ++k) {
            // The tables are 1-based and the node array is 0-based: face 2 of the tetrahedron, {1,
            // 2, 4}, reads the array positions 0, 1 and 3.
            en.nodes[k] = t.nodes[faces[f][k] - 1];
            en.count = k + 1;
            all = all && on(en.nodes[k]);
          }
          if (all) out.push_back(en);
        }
      }
    } else {
      mapelems(list, false);
      for (int32_t e : list) {
        if (e == 0) continue;
        const TransferElement& t = rec_.elements[static_cast<size_t>(e - 1)];
        if (t.shape == 0) continue;  // a type the record does not carry
        LoadEntry en;
        en.elem = e;
        // An entry has room for four nodes, so of a larger shape only the first four are taken.
        en.count = std::min(t.shape, 4);
        std::copy_n(t.nodes, en.count, en.nodes);
        out.push_back(en);
      }
    }
    return out;
  }

  // Writes one record per entry, except for the NASTRAN kinds 11 and 12, which pack many elements
  // into one record.
  bool elementloads() {
    const int32_t* h = d_.h;
    std::vector<int32_t> list;
    for (int32_t r = 0; r < h[4]; ++r) {
      const int32_t* w = d_.elemwords.data() + static_cast<size_t>(r) * kElemLoadWords;
      const float* v = d_.elemvalues.data() + static_cast<size_t>(r) * kElemLoadValues;
      if (w[11] > 0) continue;
      const int32_t kind = w[15];
      // In nastranmode only the kinds 10 to 14 are carried over; the other groups are dropped
      // without being counted.
      if (nastranmode && (kind < 10 || kind > 14)) continue;
      if (!stretch(d_.elemlists, w[13], w[10], list)) return false;
      const std::vector<LoadEntry> en = entries(w, list);
      TransferElemLoad base;
      base.loadset = w[0];
      base.choice = nastranmode ? 1 : (w[9] == 0 ? 0 : 1);
      base.kind = kind;
      base.word4 = w[4];
      base.word8 = w[8];
      base.icomp = w[3];
      base.node = w[5];
      // The choice set above decides which of the two stored face numbers applies to the group.
      base.face = base.choice ? w[2] : w[1];
      // These records hold the load values followed by element indices, 31 numbers at most in both
      // kinds: 6 values and 25 elements, or 1 value and 30 elements. A group of 60 elements of
      // kind 11 becomes three records with 25, 25 and 10 elements.
      if (nastranmode && (kind == 11 || kind == 12)) {
        const size_t per = kind == 11 ? 25 : 30;
        const int32_t nvalues = kind == 11 ? 6 : 1;
        // For a group given by nodes the elements may be loaded on different faces, so a shared
        // record carries no face number.
        if (w[16] != 0) base.face = 0;
        for (size_t k = 0; k < en.size(); k += per) {
          TransferElemLoad l = base;
          std::copy_n(v, nvalues, l.values);
          const size_t end = std::min(en.size(), k + per);
          for (size_t q = k; q < end; ++q) l.values[nvalues + (q - k)] = static_cast<float>(en[q].elem);
          rec_.elemloads.push_back(l);
        }
        continue;
      }
      // The two counts are added in 64 bits and clamped, so the copy stays inside l.values even
      // when a damaged file holds huge or negative counts. 2 and 3 give 5 values.
      const int32_t nv = static_cast<int32_t>(std::clamp<int64_t>(int64_t{w[6]} + w[7], 0, kTransferLoadValues));
      for (const LoadEntry& e : en) {
        TransferElemLoad l = base;
        // The element's ID goes into the record here, whereas the packed records above store
        // indices.
        l.element = rec_.elements[static_cast<size_t>(e.elem - 1)].id;
        if (w[16] != 0) l.face = e.face;
        l.valuecount = nv;
        std::copy_n(v, nv, l.values);
        if (nastranmode) {
          // Kind 10 keeps only its first value; the next four places take the entry's node
          // indices, with 0 where it has fewer than four.
          if (kind == 10) {
            std::fill(l.values + 1, l.values + kTransferLoadValues, 0.0f);
            for (int k = 0; k < 4; ++k) l.values[1 + k] = static_cast<float>(e.nodes[k]);
          } else {
            // The remaining kinds, 13 and 14, name the first node and, for four nodes, the one
            // diagonally opposite: nodes 7, 8, 9, 10 give 7 and 9. With fewer nodes the second
            // place is 0.
            l.values[4] = static_cast<float>(e.nodes[0]);
            l.values[5] = e.count >= 4 ? static_cast<float>(e.nodes[2]) : 0.0f;
          }
        }
        rec_.elemloads.push_back(l);
      }
    }
    rec_.elemloadcount = static_cast<int32_t>(rec_.elemloads.size());
    return true;
  }

  // Merges the restrictions into the node records, so a node named by several records ends up with
  // one combined set of digits.
  bool restrictions() {
    const int32_t* h = d_.h;
    std::vector<int32_t> list;
    for (int32_t r = 0; r < h[8]; ++r) {
      const int32_t* w = d_.restrictwords.data() + static_cast<size_t>(r) * kRestrictionWords;
      if (!stretch(d_.restrictlists, w[7], w[6], list)) return false;
      mapnodes(list);
      for (int32_t i : list) {
        if (i == 0) continue;
        TransferNode& n = rec_.nodes[static_cast<size_t>(i - 1)];
        int32_t system = 0;
        if (!nodesystem(n.id, w[5], w[4], system)) return false;
        n.freed = w[0];
        // No digits yet means that this is the node's first restriction, and it fixes the system.
        // Later ones are added only in the same system: 123 followed by 35 gives 1235, while 35 in
        // another system leaves 123 and sets systemsdiffer.
        if (n.dofs == 0) {
          n.dofs = w[3];
          n.system = system;
        } else if (n.system == system) {
          n.dofs = digitunion(n.dofs, w[3]);
        } else {
          systemsdiffer = true;
        }
        // Like freed above, the type is taken from the latest record, even when its digits were
        // not added.
        n.type = restrictiontype(w[1]);
      }
    }
    return true;
  }

  bool materials() {
    for (int32_t m = 0; m < d_.h[13]; ++m) {
      const double* v = d_.materials.data() + static_cast<size_t>(m) * kMaterialDoubles;
      TransferMaterial t;
      // Casting a double outside the integer range is undefined in C++, so such values and NaN
      // become 0 first.
      auto truncated = [](double x) {
        return std::isfinite(x) && std::fabs(x) < 2.0e9 ? static_cast<int32_t>(x) : 0;
      };
      t.number = truncated(v[0]);
      t.type = truncated(v[1]);
      // The values start at the tenth double of the record, counted from 0, so at most
      // kMaterialDoubles - 10 of them can follow.
      const int32_t n = std::clamp(truncated(v[2]), 0, kMaterialDoubles - 10);
      std::copy_n(v + 10, n, t.values);
      rec_.materials.push_back(t);
    }
    rec_.materialcount = static_cast<int32_t>(rec_.materials.size());
    return true;
  }

  bool properties() {
    std::vector<int32_t> list;
    std::vector<float> values;
    for (int32_t r = 0; r < d_.h[14]; ++r) {
      const int32_t* w = d_.sectionwords.data() + static_cast<size_t>(r) * kSectionWords;
      // The stored count is checked against the file block here; the clamp below then limits it to
      // what a TransferProperty can hold.
      if (!stretch(d_.sectionvalues, w[8], w[3], values)) return false;
      TransferProperty p;
      p.id = w[0];
      p.material = w[1];
      p.type = w[2];
      p.valuecount = std::clamp(w[3], 0, kTransferPropertyValues);
      p.family = w[4];
      p.nodesper = w[5];
      std::copy_n(values.data(), p.valuecount, p.values);
      rec_.properties.push_back(p);
      if (!stretch(d_.sectionlists, w[7], w[6], list)) return false;
      mapelems(list, true);
      for (int32_t e : list) {
        if (e == 0) continue;
        TransferElement& t = rec_.elements[static_cast<size_t>(e - 1)];
        // In nastranmode a type below 1000 is noted as the element's section instead of its
        // property. When two records name the same element for the same field, the later one wins.
        if (nastranmode && p.type < 1000) t.section = p.id;
        else t.property = p.id;
      }
    }
    rec_.propertycount = static_cast<int32_t>(rec_.properties.size());
    return true;
  }

  TransferRecord& rec_;
  const LoadFileData& d_;
  int32_t transform_;
  std::vector<int32_t> nodeids_, elemids_;
  // Kept as members so that the successive idtoindex() calls for one table share a cache.
  IdPairCache nodecache_, elemcache_;
};

// Puts the record back to its state without loads. It runs before reading and again after a
// failure, and keeps the nodes and elements themselves.
void clearloadsections(TransferRecord& rec) {
  rec.materials.clear();
  rec.properties.clear();
  rec.nodeloads.clear();
  rec.elemloads.clear();
  rec.materialcount = rec.propertycount = rec.nodeloadcount = rec.elemloadcount = 0;
  for (TransferNode& n : rec.nodes) {
    // These are the values of an unrestricted node; restrictions() relies on dofs being 0 to
    // recognise a first restriction.
    n.freed = 6;
    n.system = n.dofs = 0;
    n.type = 'G';
  }
  for (TransferElement& e : rec.elements) e.property = e.section = 0;
}

}  // namespace

// Replaces the load sections of rec with those of the named load file and returns the same result
// that it stores in the report. IDs that were not found do not make it fail, so a caller has to
// look at the missing counts even after ok.
FileResult getdata_loads(const char* name, TransferRecord& rec, int32_t transform) {
  clearloadsections(rec);
  TransferLoadReport& report = rec.loadreport;
  report = TransferLoadReport{};
  if (!name) return report.result = FileResult::refused;
  const auto d = std::make_unique<LoadFileData>();
  LoadSections sections(rec, *d, transform);
  FileResult status = FileResult::ok;
  // Covers both reading and building, since the sizes of both come from the file and either may
  // run out of memory.
  try {
    status = readloadfile(withextension(name, ".lqd"), *d);
    if (status == FileResult::ok && !sections.build()) status = FileResult::damaged;
  } catch (const std::bad_alloc&) {
    status = FileResult::toolarge;
  }
  report.systemsdiffer = sections.systemsdiffer;
  if (status != FileResult::ok) {
    // A failure partway leaves no half-filled sections behind.
    clearloadsections(rec);
    return report.result = status;
  }
  report.missingnodes = sections.missingnodes;
  report.missingelems = sections.missingelems;
  return report.result = FileResult::ok;
}
