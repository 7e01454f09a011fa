#include "cpprout/model/structfile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/layers.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/settle.h"
#include "cpprout/model/state.h"
#include "cpprout/model/subdivrecord.h"

namespace {

using i128 = __int128;
constexpr int32_t kRefWords = kRefPointWords;

// Bytes a block of count words of width bytes needs; negative counts never get here.
i128 blockbytes(int64_t count, int64_t words, int64_t width = 4) {
  return static_cast<i128>(count) * words * width;
}

bool sameheader(const int32_t* a, const int32_t* b, int32_t n) {
  return std::equal(a, a + n, b);
}

// --- Structure file -------------------------------------------------------------------------

// Counts a structure header must keep before any block is sized from it.
bool structheaderfits(const int32_t* h) {
  const int32_t N = h[0], E = h[1], W = h[2], S = h[3], T = h[4], L = h[5], NB = h[6];
  if (N < 0 || E < 0 || S < 0 || T < 0 || L < 0 || NB < 0) return false;
  if (W < 0 || W > kFileRowWidthLimit) return false;
  if (E > 0 && W > 0 && W < 5) return false;  // a row holds ID, type, two words and nodes
  if (S > kFileCoorSystems || L > kFileLayers) return false;
  if (NB > L * kLayerNameBytes) return false;
  return true;
}

i128 structbodybytes(const int32_t* h) {
  const int64_t N = h[0], E = h[1], W = h[2], S = h[3], L = h[5], NB = h[6];
  i128 total = 0;
  if (N > 0) total += blockbytes(N + 1, 4);
  if (E > 0 && W > 0) total += blockbytes(E + 1, W + 2);
  if (L > 0) total += blockbytes(L, 2);
  if (L > 0 && NB > 0) total += NB;
  if (S > 0) total += blockbytes(S + 1, kCoordSystemWords);
  return total;
}

// Hands each block of the body with its size (words; bytes for the layer names) to read, in
// file order; false as soon as a read fails.
template <class Read>
bool readstructbody(const int32_t* header, Read&& read) {
  const int32_t N = header[0], E = header[1], W = header[2], S = header[3], L = header[5],
                NB = header[6];
  bool ok = true;
  if (N > 0) {
    ok = ok && read(StructBlock::nodeids, static_cast<size_t>(N) + 1);
    ok = ok && read(StructBlock::coords, 3 * (static_cast<size_t>(N) + 1));
  }
  if (E > 0 && W > 0) {
    ok = ok && read(StructBlock::rows, (static_cast<size_t>(E) + 1) * static_cast<size_t>(W));
    ok = ok && read(StructBlock::elemlayers, static_cast<size_t>(E) + 1);
    ok = ok && read(StructBlock::elemcolours, static_cast<size_t>(E) + 1);
  }
  if (L > 0) {
    ok = ok && read(StructBlock::layerids, static_cast<size_t>(L));
    ok = ok && read(StructBlock::layercolours, static_cast<size_t>(L));
    if (NB > 0) ok = ok && read(StructBlock::layernames, static_cast<size_t>(NB));
  }
  if (S > 0) ok = ok && read(StructBlock::coorblock, static_cast<size_t>(kCoordSystemWords) * (S + 1));
  return ok;
}

// The read modes of a structure file (2 the whole file: readstructblocks; 3 the header
// alone: structblockio) with each block of the body handed to read(reader, block, size) in
// file order.
template <class Read>
FileResult readstructfileblocks(int32_t mode, const char* name, int32_t* header, Read&& read) {
  int32_t expected[kStructHeaderWords];
  WordFileReader r;
  if (const FileResult opened = r.openheader(name, header, expected, kStructHeaderWords); opened != FileResult::ok)
    return opened;
  if (header[11] != 2) return FileResult::wrongversion;
  if (header[10] != 1) return FileResult::wrongkind;
  if (!structheaderfits(header)) return FileResult::damaged;
  if (structbodybytes(header) > r.remaining()) return FileResult::damaged;
  if (r.sparse()) return FileResult::toolarge;
  if (mode == 3) return FileResult::ok;
  if (!sameheader(header, expected, kStructHeaderWords)) return FileResult::damaged;
  const bool ok = readstructbody(header, [&r, &read](StructBlock block, size_t n) { return read(r, block, n); });
  return ok ? FileResult::ok : FileResult::damaged;
}

}  // namespace

std::optional<StructRoom> structroom(const int32_t* h) {
  const int64_t body = static_cast<int64_t>(structbodybytes(h));
  const AnnouncedCount nodes(h[0]), elements(h[1]), width(h[2]), systems(h[3]);
  const bool rows = elements.atleast(1) && width.atleast(1);
  const std::optional<ReservableCount> n = reservablecount(nodes, 16, body);
  const std::optional<ReservableCount> w = rows ? reservablecount(width, 4, body) : ReservableCount::none();
  // A row takes its width and two words more.
  const std::optional<ReservableCount> e =
      !rows ? ReservableCount::none()
      : w   ? reservablecount(elements, 4 * (static_cast<int64_t>(w->value()) + 2), body)
            : std::nullopt;
  const std::optional<ReservableCount> c = reservablecount(systems, 4 * kCoordSystemWords, body);
  if (!n || !w || !e || !c) return std::nullopt;
  return StructRoom{*n, *e, *w, *c};
}

FileResult readstructblocks(const char* name, int32_t* header,
                            const std::function<bool(WordFileReader&, StructBlock, size_t)>& read) {
  if (!name || !header) return FileResult::cannotopen;
  return readstructfileblocks(2, name, header, read);
}

FileResult structblockio(int32_t mode, const char* name, int32_t* header, const StructBlocks& b) {
  if (!name || !header) return FileResult::cannotopen;
  if (mode == 0 || mode == 1) {
    header[10] = 1;
    header[11] = 2;
    const int32_t N = header[0], E = header[1], W = header[2], S = header[3], L = header[5],
                  NB = header[6];
    if (N <= 0 && E <= 0) return FileResult::empty;
    if (!structheaderfits(header)) return FileResult::damaged;
    WordFileWriter w;
    if (!w.open(name)) return FileResult::cannotopen;
    auto ints = [&w](const int32_t* p, size_t n) { p ? w.ints(p, n) : w.zeros(n); };
    w.ints(header, kStructHeaderWords);
    if (N > 0) {
      ints(b.nodeids, static_cast<size_t>(N) + 1);
      if (b.coords) w.floats(b.coords, 3 * (static_cast<size_t>(N) + 1));
      else w.zeros(3 * (static_cast<size_t>(N) + 1));
    }
    if (E > 0 && W > 0) {
      ints(b.rows, (static_cast<size_t>(E) + 1) * static_cast<size_t>(W));
      ints(b.elemlayers, static_cast<size_t>(E) + 1);
      ints(b.elemcolours, static_cast<size_t>(E) + 1);
    }
    if (L > 0) {
      ints(b.layerids, static_cast<size_t>(L));
      ints(b.layercolours, static_cast<size_t>(L));
      if (NB > 0) {
        if (b.layernames) w.bytes(b.layernames, static_cast<size_t>(NB));
        else w.zeros(static_cast<size_t>(NB) / 4);
      }
    }
    if (S > 0) ints(b.coorblock, static_cast<size_t>(kCoordSystemWords) * (S + 1));
    return w.commit() ? FileResult::ok : FileResult::cannotwrite;
  }
  if (mode != 3) return FileResult::refused;
  return readstructfileblocks(mode, name, header, [](WordFileReader&, StructBlock, size_t) { return false; });
}

// --- Subdivision file --------------------------------------------------------------------------

FileResult divisblockio(int32_t mode, const char* name, int32_t* header, int32_t* records,
                        int32_t* refpointwords) {
  if (!name || !header) return FileResult::cannotopen;
  if (mode == 0 || mode == 1) {
    header[10] = 2;
    header[11] = 60;
    const int32_t R = header[0], P = header[2];
    if (R <= 0) return FileResult::empty;
    if (P < 0 || header[1] != 56 * P || !records) return FileResult::damaged;
    WordFileWriter w;
    if (!w.open(name)) return FileResult::cannotopen;
    w.ints(header, kDivisHeaderWords);
    w.ints(records, (static_cast<size_t>(R) + 1) * kSubdivRecordWords);
    if (header[1] > 0) {
      if (refpointwords) w.ints(refpointwords, static_cast<size_t>(P) * 14);
      else w.zeros(static_cast<size_t>(P) * 14);
    }
    return w.commit() ? FileResult::ok : FileResult::cannotwrite;
  }
  if (mode != 2 && mode != 3) return FileResult::refused;
  int32_t expected[kDivisHeaderWords];
  WordFileReader r;
  if (const FileResult opened = r.openheader(name, header, expected, kDivisHeaderWords); opened != FileResult::ok)
    return opened;
  if (header[11] <= 0) return FileResult::wrongversion;
  if (header[10] != 2) return FileResult::wrongkind;
  const int32_t R = header[0], P = header[2];
  // The block length word must agree with the record count it claims to measure.
  if (R < 0 || P < 0 || header[1] != 56 * static_cast<int64_t>(P)) return FileResult::damaged;
  i128 body = blockbytes(static_cast<int64_t>(R) + 1, kSubdivRecordWords);
  if (header[1] > 0) body += header[1];
  if (body > r.remaining()) return FileResult::damaged;
  if (mode == 3) return FileResult::ok;
  if (!sameheader(header, expected, kDivisHeaderWords)) return FileResult::damaged;
  if (!r.ints(records, (static_cast<size_t>(R) + 1) * kSubdivRecordWords)) return FileResult::damaged;
  if (header[1] > 0 && !r.ints(refpointwords, static_cast<size_t>(P) * 14)) return FileResult::damaged;
  return FileResult::ok;
}

// --- File names -------------------------------------------------------------------------------

std::string structfilename(const char* name, int32_t type, int32_t old) {
  static const char* const current[5] = {"", ".mes", ".fes", ".mut", ".lqd"};
  static const char* const oldnames[5] = {"", ".me", ".fe", ".mt", ".lqd"};
  if (!name || type < 1 || type > 4) return std::string();
  const char* ext = old ? oldnames[type] : current[type];
  // The name the user gave is the name of the file: an extension of the kind in other
  // letter case ("UP.FES") is kept as it stands.
  const std::string given = name;
  const size_t n = std::strlen(ext);
  const size_t slash = given.find_last_of("/\\");
  if (given.size() > n && (slash == std::string::npos || given.size() - n > slash + 1)) {
    bool same = true;
    for (size_t k = 0; k < n && same; ++k)
      same = std::tolower(static_cast<unsigned char>(given[given.size() - n + k])) == ext[k];
    if (same) return given;
  }
  return withextension(given, ext);
}

void titleimportedmodel(const std::string& file, int32_t type) {
  const std::string base = withextension(file, "");
  bool taken = base.size() < 2;
  for (int32_t kind = 1; kind <= 4 && !taken; ++kind) taken = fileexists(structfilename(base.c_str(), kind, 0));
  currentfile = taken ? std::string() : base;
  if (type == 1 || type == 2) loadedother[static_cast<size_t>(type)] = file;
}

// --- Subdivision file service -------------------------------------------------------------------

// The subdivision file is read and checked whole before anything in memory changes.
FileResult readdivisfile(const char* name, LoadedDivision& f) {
  const StructureContainer& m = macrostruct;
  if (m.elemcount <= 0 || !m.hasrows()) return FileResult::refused;
  int32_t* header = f.header;
  f.file = name;
  FileResult result = divisblockio(3, name, header, nullptr, nullptr);
  // Refusals of the version or kind are the command's to warn about; anything else that
  // keeps the file out is said here.
  const auto failed = [name](FileResult r) {
    if (r != FileResult::wrongversion && r != FileResult::wrongkind) msgidf(64965, name);
    return r;
  };
  if (result != FileResult::ok) return failed(result);
  if (header[0] <= 0) return FileResult::empty;
  const int32_t R = header[0];
  // The records and the reference points, judged against the file's blocks (which divisblockio
  // found whole): 15 words a record, 14 a point.
  const int64_t body = static_cast<int64_t>(blockbytes(int64_t{R} + 1, kSubdivRecordWords)) + header[1];
  const std::optional<ReservableCount> records = reservablecount(AnnouncedCount(R), 4 * kSubdivRecordWords, body);
  const std::optional<ReservableCount> points = reservablecount(AnnouncedCount(header[2]), 4 * kRefWords, body);
  if (!records || !points) return failed(FileResult::damaged);
  try {
    assignfor(f.records, records->plus<10>(), kSubdivRecordWords, 0);  // ten spare records behind
    assignfor(f.refwords, *points, kRefWords, 0);
    f.refwords.push_back(0);
  } catch (const std::bad_alloc&) {
    return failed(FileResult::toolarge);
  }
  result = divisblockio(2, name, header, f.records.data(), f.refwords.data());
  if (result != FileResult::ok) return failed(result);
  // A count that no writer gives would be meshed into nothing or into a wrong mesh: the
  // file is refused, naming the first such count.
  std::unordered_map<int32_t, int32_t> typeofid;
  for (int32_t i = 1; i <= m.elemcount; ++i) typeofid.emplace(m.row(i)[0], m.row(i)[1]);
  for (int32_t k = 1; k <= R; ++k) {
    const int32_t* record = f.records.data() + static_cast<size_t>(k) * kSubdivRecordWords;
    const auto type = typeofid.find(record[0]);
    if (record[0] == 0 || type == typeofid.end()) continue;  // not taken over
    const RecordCountFault fault = recordcountfault(record, type->second);
    if (fault.edge == 0) continue;
    // Shown, and noted as a failure of the run: headless runs print it on standard error.
    char text[900];
    if (fault.thirddirection)
      std::snprintf(text, sizeof text, loadtext(65642).c_str(), name, record[0], fault.count, fault.limit);
    else
      std::snprintf(text, sizeof text, loadtext(65641).c_str(), name, record[0], fault.count, fault.edge,
                    fault.limit);
    appendmessage(text);
    noterunfailure(text);
    return FileResult::damaged;
  }
  return FileResult::ok;
}

void installdivisfile(const LoadedDivision& f, bool replace) {
  StructureContainer& m = macrostruct;
  const int32_t R = f.header[0], P = f.header[2];
  setrefpointsfromwords(f.refwords.data(), P);
  if (replace) m.subdivrecords.clear();
  relinksubdivrecords(f.records.data(), R);
  msgid(63390);
  // Records merged into those in memory are not what the file holds.
  if (replace) noteheldfile(FileHolds(3, f.file, structcontent(3), true, m.elemcount));
}

// --- Structure file services --------------------------------------------------------------------

namespace {

// A structure file read whole and checked, not yet installed in any container.
struct LoadedStructure {
  int32_t header[kStructHeaderWords] = {};
  std::vector<int32_t> nodeids, rows, elemlayers, elemcolours;
  std::vector<float> coords;
  int32_t layerids[kFileLayers] = {};
  int32_t layercolours[kFileLayers] = {};
  char layernames[kFileLayers * kLayerNameBytes] = {};
  std::vector<int32_t> coorblock;
};

// The rule every row of a file must keep before anything uses it: its type code is in the
// type table, the row width holds the type's node slots (a polygon's up to its first empty
// entry), and every node slot is empty (0) or names a node of the file (1..N, negative with
// a flag). Words past the slots carry nothing a kernel may use: entries there that name no
// node are cleared. Colours must index the palette and coordinates be finite; anything else
// is a damaged file. The checks of the large blocks run on each piece as it is read (while
// it is in the cache), the rest once the whole file is read.
bool rowconsistent(int32_t* row, int32_t N, int32_t W) {
  auto names = [N](int64_t v) { return v >= -static_cast<int64_t>(N) && v <= N; };
  if (!elemtyperecord(row[1])) return false;
  // A polygon row ends at its first empty entry (or at the row's end): its slots are the
  // words up to there, however wide the row.
  const int32_t slots = row[1] > 100 ? elemrowlength(row, W) - 4 : elemtypenodes(row[1]);
  if (slots > W - 4) return false;
  for (int32_t k = 0; k < slots; ++k)
    if (!names(row[4 + k])) return false;
  for (int32_t k = 4 + slots; k < W; ++k)
    if (!names(row[k])) row[k] = 0;
  return true;
}

bool restconsistent(const LoadedStructure& f) {
  const int32_t E = f.header[1];
  for (int32_t e = 1; e <= E; ++e)
    if (f.elemcolours[static_cast<size_t>(e)] < 0 || f.elemcolours[static_cast<size_t>(e)] > 255) return false;
  for (int32_t k = 0; k < f.header[5]; ++k)
    if (f.layercolours[k] < 0 || f.layercolours[k] > 255) return false;
  return true;
}

// Reads and checks the file: ok, or why it is refused.
FileResult loadstructure(const std::string& name, LoadedStructure& f) {
  const FileResult head = structblockio(3, name.c_str(), f.header, StructBlocks());
  if (head != FileResult::ok) return head;
  const int32_t* h = f.header;
  const std::optional<StructRoom> room = structroom(h);
  if (!room) return FileResult::damaged;
  const size_t W = room->width.value();
  // Arrays get the room of the container they go into: 10 spare slots as createstruct. The
  // large blocks are appended as they are read, so their fresh memory is written once and
  // never zeroed first; the spare slots are zero.
  const ReservableCount nodeslots = room->nodes.plus<11>(), elemslots = room->elements.plus<11>();
  reservetofillfor(f.nodeids, nodeslots);
  reservetofillfor(f.coords, nodeslots, 3);
  const bool rows = room->elements.value() > 0;
  if (rows) reservetofillfor(f.rows, elemslots, W);  // installing the block then neither moves nor copies it
  reservefor(f.elemlayers, elemslots);
  reservefor(f.elemcolours, elemslots);
  assignfor(f.coorblock, room->systems.plus<1>(), kCoordSystemWords, 0);  // the table's head first
  // A block is appended a piece at a time (whole rows for the rows), and each piece is
  // checked as soon as it is in place: check(first, count) gets its words' place in v.
  auto append = [](WordFileReader& r, auto& v, size_t n, ReservableCount units, auto&& check) {
    const size_t unit = std::max<size_t>(units.value(), 1);
    const size_t piece = std::max(size_t{1}, (size_t{1} << 14) / unit) * unit;
    using T = typename std::remove_reference_t<decltype(v)>::value_type;
    std::vector<T> chunk;
    resizefor(chunk, units.max(ReservableCount::constant<size_t{1} << 14>()));
    T* words = chunk.data();
    for (size_t k = 0; k < n; k += piece) {
      const size_t m = std::min(piece, n - k);
      bool ok;
      if constexpr (std::is_same_v<T, float>) ok = r.floats(words, m);
      else ok = r.ints(words, m);
      if (!ok) return false;
      v.insert(v.end(), words, words + m);
      if (!check(v.size() - m, m)) return false;
    }
    return true;
  };
  const auto anywords = [](size_t, size_t) { return true; };
  // Coordinates past node 0 are finite.
  const auto finite = [&f](size_t first, size_t count) {
    for (size_t k = std::max(first, size_t{3}); k < first + count; ++k)
      if (!std::isfinite(f.coords[k])) return false;
    return true;
  };
  // Each row past row 0 keeps the rule of rowconsistent.
  const auto rowsfit = [&f, filenodes = h[0], width = h[2]](size_t first, size_t count) {
    const size_t w = static_cast<size_t>(width);
    for (size_t e = std::max(first / w, size_t{1}); e < (first + count) / w; ++e)
      if (!rowconsistent(f.rows.data() + e * w, filenodes, width)) return false;
    return true;
  };
  // A piece that breaks the rule stops the read as a short block does: the file is damaged.
  const FileResult whole = readstructfileblocks(2, name.c_str(), f.header, [&](WordFileReader& r, StructBlock block, size_t n) {
    switch (block) {
      case StructBlock::nodeids: return append(r, f.nodeids, n, ReservableCount::constant<1>(), anywords);
      case StructBlock::coords: return append(r, f.coords, n, ReservableCount::constant<1>(), finite);
      case StructBlock::rows: return append(r, f.rows, n, room->width, rowsfit);
      case StructBlock::elemlayers: return append(r, f.elemlayers, n, ReservableCount::constant<1>(), anywords);
      case StructBlock::elemcolours: return append(r, f.elemcolours, n, ReservableCount::constant<1>(), anywords);
      case StructBlock::layerids: return r.ints(f.layerids, n);
      case StructBlock::layercolours: return r.ints(f.layercolours, n);
      case StructBlock::layernames: return r.bytes(f.layernames, n);
      case StructBlock::coorblock: return r.ints(f.coorblock.data(), n);
    }
    return false;
  });
  if (whole != FileResult::ok) return whole;
  resizefor(f.nodeids, nodeslots);
  resizefor(f.coords, nodeslots, 3);
  resizefor(f.elemlayers, elemslots);
  resizefor(f.elemcolours, elemslots);
  if (!rows) f.header[1] = 0;  // elements without a row width carry no rows
  if (!restconsistent(f)) return FileResult::damaged;
  for (int32_t k = 0; k < kFileLayers; ++k) f.layernames[(k + 1) * kLayerNameBytes - 1] = '\0';
  return FileResult::ok;
}

// Installs a checked file in the container of type (created anew).
void installstructure(LoadedStructure& f, int32_t type) {
  const int32_t N = f.header[0], E = f.header[1], W = std::max(f.header[2], 1);
  createstruct(0, W, 0, type);
  StructureContainer& s = structbytype(type);
  const int32_t width = s.rowwidth;  // at least 8
  s.elemcapacity = E + 10;
  // The rows get the slots the colours have (E + 11).
  const ReservableCount elemslots = heldcount(f.elemcolours);
  if (width == W && !f.rows.empty()) {
    resizefor(f.rows, elemslots, static_cast<size_t>(width));
    s.rowblock = std::move(f.rows);
  } else {
    assignfor(s.rowblock, elemslots, static_cast<size_t>(width), 0);
    for (int32_t e = 0; e <= E && !f.rows.empty(); ++e)
      std::copy_n(f.rows.data() + static_cast<size_t>(e) * W, W,
                  s.rowblock.edit().data() + static_cast<size_t>(e) * width);
  }
  s.elemselect = newintarray(E + 11);
  s.elemcolor = std::move(f.elemcolours);
  s.elemlayer = std::move(f.elemlayers);
  if (type == 1) s.subdivrecords = newintarray((E + 11) * kSubdivRecordWords);
  s.nodecapacity = N + 10;
  s.nodeids = std::move(f.nodeids);
  s.coords = std::move(f.coords);
  s.nodeselect = newintarray(N + 11);
  s.elemcount = E;
  s.nodecount = N;
}

// Merges the file's coordinate systems by number; returns how many found no room.
int32_t mergecoorsystems(const LoadedStructure& f) {
  const int32_t S = f.header[3];
  for (int32_t k = 0; k < S; ++k) {
    CoordSystem cs;
    coorsysfromwords(f.coorblock.data() + 11 + static_cast<size_t>(k) * kCoordSystemWords, cs);
    if (cs.number <= 0) continue;
    int32_t slot = coorsysslot(cs.number);
    for (int32_t q = 0; q < kCoorUserSlots && slot < 0; ++q)
      if (coorsystab.sys[q].number <= 0) slot = q;
    if (slot < 0) {
      int32_t dropped = 0;
      for (int32_t q = k; q < S; ++q)
        if (f.coorblock[11 + static_cast<size_t>(q) * kCoordSystemWords] > 0) ++dropped;
      return dropped;
    }
    coorsystab.sys[slot] = cs;
  }
  return 0;
}

FileResult readstructure(int32_t type, const std::string& name, int32_t append, int32_t old,
                         int32_t groupswitch, int32_t groupid) {
  StructureContainer& target = structbytype(type);
  if (old) {
    // The old two-file format is recognised by its partner file but not read.
    const std::string partner = withextension(name, type == 1 ? ".mp" : ".fp");
    if (!fileexists(partner)) msgidf(63239, partner.c_str());
    return FileResult::refused;
  }
  // The buffers are large (8000 bytes of layer names alone): kept off the stack.
  const auto f = std::make_unique<LoadedStructure>();
  FileResult loaded = FileResult::ok;
  try {
    loaded = loadstructure(name, *f);
  } catch (const std::bad_alloc&) {
    loaded = FileResult::toolarge;  // counts checked against the file size, yet more than memory holds
  }
  // The file was there a moment ago: one that cannot be opened now counts as damaged.
  if (loaded == FileResult::cannotopen) loaded = FileResult::damaged;
  if (loaded != FileResult::ok) return loaded;
  // Everything checked: from here on the file replaces (or joins) what is in memory (the
  // command releases the results of the structure that goes).
  // An element ID no element may have (0 or below, or beyond the largest; files written
  // before the writers refused them) is numbered as every reading numbers it: the file's
  // elements anew from 1 in their order, and the run is told.
  SettleReport ids;
  if (const int32_t E = f->header[1], W = std::max(f->header[2], 1); E > 0 && f->rows.size() >= static_cast<size_t>(E + 1) * W) {
    std::vector<char> keepall;  // no element left out: every one is numbered
    assignfor(keepall, heldupto(f->rows, E), 1, char{0});
    numberfromone(f->rows.data() + W, E, W, keepall, ids);
  }
  freestruct(6);
  installstructure(*f, append ? 3 : type);
  saysettled(ids, name);
  const int32_t dropped = mergecoorsystems(*f);
  if (dropped > 0) msgidf(64964, dropped);
  for (int32_t k = 0; k < f->header[5]; ++k) {
    const int32_t id = f->layerids[k];
    if ((type == 1 && id >= 100) || (type == 2 && id < 100)) continue;
    definelayer(id, f->layercolours[k], f->layernames + k * kLayerNameBytes, 1);
  }
  int32_t m = 0;
  if (append) {
    m = target.elemcount;
    copystruct(type, 3, 0.0f);
  }
  if (groupswitch > 0)
    for (int32_t e = m + 1; e <= target.elemcount; ++e) target.editrow(e)[3] = groupid;
  for (int32_t e = 1; e <= target.elemcount; ++e) target.elemselect[e] = 1;
  if (target.elemcount > 0 && target.nodecount > 0) {
    target.loaded = 1;
    modelhooks.structurechanged(StructureEvent::contentchanged, type);
    msgidf(63389, target.elemcount, target.nodecount);
  }
  return FileResult::ok;
}

}  // namespace

FileResult openstructfile(int32_t type, const char* name, int32_t old, std::string& file) {
  if (type < 1 || type > 4 || !name) return FileResult::refused;
  file = structfilename(name, type, old);
  FileResult opened;
  std::FILE* probe = openregularfile(file, opened);
  if (!probe) {
    if (opened == FileResult::notregular) reportfilefailure(file, opened, 0);
    else msgidf(63239, file.c_str());
    return opened;
  }
  std::fclose(probe);
  return FileResult::ok;
}

FileResult readstructfile(int32_t type, const char* name, int32_t append, int32_t old,
                          int32_t groupswitch, int32_t groupid) {
  std::string file;
  const FileResult opened = openstructfile(type, name, old, file);
  if (opened != FileResult::ok) return opened;
  if (type == 3) {
    LoadedDivision f;
    FileResult loaded = readdivisfile(file.c_str(), f);
    // Records for other elements than the macro structure holds are the user's call.
    if (loaded == FileResult::ok && f.header[0] != macrostruct.elemcount) loaded = FileResult::refused;
    if (loaded == FileResult::ok) installdivisfile(f, true);
    return loaded;
  }
  if (type == 4) return FileResult::refused;  // the loads' own: loads/loadfile.h
  const FileResult read = readstructure(type, file, append, old, groupswitch, groupid);
  // A structure appended to the one in memory is not what the file holds.
  if (read == FileResult::ok && !append)
    noteheldfile(FileHolds(type, file, structcontent(type), true, structbytype(type).elemcount));
  return read;
}

bool projectfilewritable(const char* name) {
  return !(journalstate == JournalState::continuous && currentfile.find("demo") != std::string::npos) && name && *name;
}

FileResult writestructfile(int32_t type, const char* name, int32_t oldext, bool overwrite) {
  (void)oldext;
  if (!projectfilewritable(name) || type < 1 || type > 3) return FileResult::refused;
  const std::string file = structfilename(name, type, 0);
  StructureContainer& macro = macrostruct;
  if (type == 3 && (macro.elemcount <= 0 || macro.subdivrecords.empty())) return FileResult::empty;
  if (!overwrite && fileexists(file)) return FileResult::exists;

  if (type == 3) {
    int32_t header[kDivisHeaderWords] = {};
    header[0] = macro.elemcount;
    const int32_t P = refpointcount();
    header[1] = 56 * P;
    header[2] = P;
    std::vector<int32_t> refwords;
    assignfor(refwords, heldupto(refpoints.records, P), kRefWords, 0);
    refwords.push_back(0);
    refpointstowords(refwords.data());
    if (divisblockio(0, file.c_str(), header, macro.subdivrecords.data(), refwords.data()) != FileResult::ok) {
      msgidf(64961, file.c_str());
      return FileResult::cannotwrite;
    }
    msgidf(64960, file.c_str());
    noteheldfile(FileHolds(3, file, structcontent(3), false, macro.elemcount));
    return FileResult::ok;
  }
  StructureContainer& s = structbytype(type);
  setrowwidth(type, 0);
  packcoorsys();
  int32_t S = 0;
  for (int32_t k = 0; k < kCoorSysSlots; ++k)
    if (coorsystab.sys[k].number > 0) S = k + 1;
  constexpr ReservableCount kLayerSlots = ReservableCount::constant<static_cast<size_t>(kFileLayers) + 1>();
  std::vector<int32_t> layerids, layercolours;
  std::vector<char> layernames;
  resizefor(layerids, kLayerSlots);
  resizefor(layercolours, kLayerSlots);
  resizefor(layernames, kLayerSlots, kLayerNameBytes);
  const int32_t L = definedlayers(layerids.data(), layercolours.data(), layernames.data(), kLayerNameBytes, kFileLayers);
  shrinkfor(layerids, static_cast<size_t>(L) + 1);
  shrinkfor(layercolours, layerids.size());
  shrinkfor(layernames, static_cast<size_t>(L) * kLayerNameBytes + 1);
  for (int32_t k = 0; k < L; ++k) layernames[static_cast<size_t>(k + 1) * kLayerNameBytes - 1] = '\0';
  int32_t header[kStructHeaderWords] = {};
  header[0] = s.nodecount;
  header[1] = s.hasrows() ? s.elemcount : 0;
  header[2] = s.rowwidth;
  header[3] = S;
  header[5] = L;
  header[6] = kLayerNameBytes * L;
  std::vector<int32_t> coorblock;
  assignfor(coorblock, ReservableCount::upto<static_cast<size_t>(kCoorSysSlots) + 1>(static_cast<size_t>(S) + 1),
            kCoordSystemWords, 0);
  coorblock[0] = kCoorSysSlots;
  for (int32_t k = 0; k < S; ++k)
    coorsystowords(coorsystab.sys[k], coorblock.data() + 11 + static_cast<size_t>(k) * kCoordSystemWords);
  // The container's arrays must hold what the header announces.
  const size_t N1 = static_cast<size_t>(std::max(s.nodecount, 0)) + 1;
  const size_t E1 = static_cast<size_t>(std::max(header[1], 0)) + 1;
  bool fits = s.nodeids.size() >= N1 && s.coords.size() >= 3 * N1;
  if (header[1] > 0)
    fits = fits && s.rowblock.size() >= E1 * s.rowwidth && s.elemlayer.size() >= E1 &&
           s.elemcolor.size() >= E1;
  StructBlocks b;
  b.nodeids = s.nodeids.empty() ? nullptr : s.nodeids.data();
  b.coords = s.coords.empty() ? nullptr : s.coords.data();
  b.rows = s.rowblock.empty() ? nullptr : s.rowblock.data();
  b.elemlayers = s.elemlayer.empty() ? nullptr : s.elemlayer.data();
  b.elemcolours = s.elemcolor.empty() ? nullptr : s.elemcolor.data();
  b.layerids = layerids.data();
  b.layercolours = layercolours.data();
  b.layernames = layernames.data();
  b.coorblock = coorblock.data();
  if (!fits || structblockio(0, file.c_str(), header, b) != FileResult::ok) return FileResult::cannotwrite;
  msgidf(63244, file.c_str());
  noteheldfile(FileHolds(type, file, structcontent(type), false, s.elemcount));
  return FileResult::ok;
}
