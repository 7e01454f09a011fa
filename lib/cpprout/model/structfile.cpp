#include "cpprout/model/structfile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/services.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/post/services.h"
#include "cpprout/subdivision/refpoints.h"
#include "cpprout/subdivision/services.h"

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

}  // namespace

int32_t structblockio(int32_t mode, const char* name, int32_t* header, const StructBlocks& b) {
  if (!name || !header) return -1;
  if (mode == 0 || mode == 1) {
    header[10] = 1;
    header[11] = 2;
    const int32_t N = header[0], E = header[1], W = header[2], S = header[3], L = header[5],
                  NB = header[6];
    if (N <= 0 && E <= 0) return -2;
    if (!structheaderfits(header)) return -1;
    WordFileWriter w;
    if (!w.open(name)) return -1;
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
    return w.commit() ? 1 : -1;
  }
  if (mode != 2 && mode != 3) return -1;
  int32_t expected[kStructHeaderWords];
  std::copy(header, header + kStructHeaderWords, expected);
  std::fill(header, header + kStructHeaderWords, 0);
  WordFileReader r;
  if (!r.open(name)) return -1;
  if (!r.ints(header, kStructHeaderWords)) return -1;
  if (header[11] != 2) {
    warnbox("Version-Number is not correct: File can not be read");
    return -5;
  }
  if (header[10] != 1) {
    warnbox(loadtext(63530).c_str());
    return -5;
  }
  if (!structheaderfits(header)) return -1;
  if (structbodybytes(header) > r.remaining()) return -1;
  if (mode == 3) return 1;
  if (!sameheader(header, expected, kStructHeaderWords)) return -1;
  const int32_t N = header[0], E = header[1], W = header[2], S = header[3], L = header[5],
                NB = header[6];
  bool ok = true;
  if (N > 0) {
    ok = ok && r.ints(b.nodeids, static_cast<size_t>(N) + 1);
    ok = ok && r.floats(b.coords, 3 * (static_cast<size_t>(N) + 1));
  }
  if (E > 0 && W > 0) {
    ok = ok && r.ints(b.rows, (static_cast<size_t>(E) + 1) * static_cast<size_t>(W));
    ok = ok && r.ints(b.elemlayers, static_cast<size_t>(E) + 1);
    ok = ok && r.ints(b.elemcolours, static_cast<size_t>(E) + 1);
  }
  if (L > 0) {
    ok = ok && r.ints(b.layerids, static_cast<size_t>(L));
    ok = ok && r.ints(b.layercolours, static_cast<size_t>(L));
    if (NB > 0) ok = ok && r.bytes(b.layernames, static_cast<size_t>(NB));
  }
  if (S > 0) ok = ok && r.ints(b.coorblock, static_cast<size_t>(kCoordSystemWords) * (S + 1));
  return ok ? 1 : -1;
}

// --- Subdivision file --------------------------------------------------------------------------

int32_t divisblockio(int32_t mode, const char* name, int32_t* header, int32_t* records,
                     int32_t* refpointwords) {
  if (!name || !header) return -1;
  if (mode == 0 || mode == 1) {
    header[10] = 2;
    header[11] = 60;
    const int32_t R = header[0], P = header[2];
    if (R <= 0) return -2;
    if (P < 0 || header[1] != 56 * P || !records) return -1;
    WordFileWriter w;
    if (!w.open(name)) return -1;
    w.ints(header, kDivisHeaderWords);
    w.ints(records, (static_cast<size_t>(R) + 1) * kSubdivRecordWords);
    if (header[1] > 0) {
      if (refpointwords) w.ints(refpointwords, static_cast<size_t>(P) * 14);
      else w.zeros(static_cast<size_t>(P) * 14);
    }
    return w.commit() ? 1 : -1;
  }
  if (mode != 2 && mode != 3) return -1;
  int32_t expected[kDivisHeaderWords];
  std::copy(header, header + kDivisHeaderWords, expected);
  std::fill(header, header + kDivisHeaderWords, 0);
  WordFileReader r;
  if (!r.open(name)) return -1;
  if (!r.ints(header, kDivisHeaderWords)) return -1;
  const int32_t version = header[11];
  if (version <= 0) {
    warntext("Old Version of File can not be read");
    return -5;
  }
  if (header[10] != 2) {
    warntext("File does not containe division data");
    return -5;
  }
  const int32_t R = header[0], P = header[2];
  // The block length word must agree with the record count it claims to measure.
  if (R < 0 || P < 0 || header[1] != 56 * static_cast<int64_t>(P)) return -1;
  i128 body = blockbytes(static_cast<int64_t>(R) + 1, kSubdivRecordWords);
  if (header[1] > 0) body += header[1];
  if (body > r.remaining()) return -1;
  if (mode == 3) return 1;
  if (!sameheader(header, expected, kDivisHeaderWords)) return -1;
  if (version == 1) warnid(63713);
  if (!r.ints(records, (static_cast<size_t>(R) + 1) * kSubdivRecordWords)) return -1;
  if (header[1] > 0 && !r.ints(refpointwords, static_cast<size_t>(P) * 14)) return -1;
  return 1;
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

// --- Subdivision file service -------------------------------------------------------------------

namespace {

// The subdivision file is read and checked whole before anything in memory changes; with
// replace the macro structure's records are cleared before the loaded ones are linked in.
int32_t readdivisdata(const char* name, bool replace) {
  StructureContainer& m = macrostruct;
  if (m.elemcount <= 0 || !m.hasrows()) return 0;
  int32_t header[kDivisHeaderWords] = {};
  int32_t result = divisblockio(3, name, header, nullptr, nullptr);
  if (result == -1) msgidf(64965, name);
  if (result < 0 || header[0] <= 0) return 0;
  const int32_t R = header[0], P = header[2];
  std::vector<int32_t> records, refwords;
  try {
    records.assign((static_cast<size_t>(R) + 10) * kSubdivRecordWords, 0);
    refwords.assign(static_cast<size_t>(P) * kRefWords + 1, 0);
  } catch (const std::bad_alloc&) {
    msgidf(64965, name);
    return 0;
  }
  result = divisblockio(2, name, header, records.data(), refwords.data());
  if (result < 0) {
    if (result == -1) msgidf(64965, name);
    return 0;
  }
  if (R != m.elemcount) {
    char text[300];
    std::snprintf(text, sizeof text, loadtext(63245).c_str(), m.elemcount, R);
    if (asktext(text) != 6) return 0;
  }
  freerefpoints();
  if (P > 0) growrefpoints(P + 10);
  for (int32_t k = 0; k < P; ++k)
    refpointfromwords(refwords.data() + static_cast<size_t>(k) * kRefWords,
                      refpoints.records[static_cast<size_t>(k)]);
  refpoints.count = P;
  if (replace) m.subdivrecords.clear();
  relinksubdivrecords(records.data(), R);
  msgid(63390);
  m.subdivsaved = 1;
  return 1;
}

}  // namespace

int32_t readdivisfile(const char* name) { return readdivisdata(name, false); }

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
// is a damaged file.
bool rowsconsistent(LoadedStructure& f) {
  const int32_t N = f.header[0], E = f.header[1], W = f.header[2];
  auto names = [N](int64_t v) { return v >= -static_cast<int64_t>(N) && v <= N; };
  for (int32_t e = 1; e <= E; ++e) {
    int32_t* row = f.rows.data() + static_cast<size_t>(e) * W;
    if (!elemtyperecord(row[1])) return false;
    // A polygon row ends at its first empty entry (or at the row's end): its slots are the
    // words up to there, however wide the row.
    const int32_t slots = row[1] > 100 ? elemrowlength(row, W) - 4 : elemtypenodes(row[1]);
    if (slots > W - 4) return false;
    for (int32_t k = 0; k < slots; ++k)
      if (!names(row[4 + k])) return false;
    for (int32_t k = 4 + slots; k < W; ++k)
      if (!names(row[k])) row[k] = 0;
    if (f.elemcolours[static_cast<size_t>(e)] < 0 || f.elemcolours[static_cast<size_t>(e)] > 255) return false;
  }
  for (int32_t k = 0; k < f.header[5]; ++k)
    if (f.layercolours[k] < 0 || f.layercolours[k] > 255) return false;
  for (size_t k = 3; k < 3 * (static_cast<size_t>(N) + 1); ++k)
    if (!std::isfinite(f.coords[k])) return false;
  return true;
}

// Reads and checks the file; false on any refusal (messages of the block routine shown).
bool loadstructure(const std::string& name, LoadedStructure& f) {
  if (structblockio(3, name.c_str(), f.header, StructBlocks()) != 1) return false;
  const int32_t* h = f.header;
  const size_t N = static_cast<size_t>(h[0]), E = static_cast<size_t>(h[1]);
  const size_t W = static_cast<size_t>(h[2]), S = static_cast<size_t>(h[3]);
  // Arrays get the room of the container they go into: 10 spare slots as createstruct.
  f.nodeids.assign(N + 11, 0);
  f.coords.assign(3 * (N + 11), 0.0f);
  // Elements without a row width carry no blocks: their count sizes nothing.
  const bool rows = E > 0 && W > 0;
  const size_t E1 = rows ? E + 11 : 11;
  f.rows.assign(rows ? (E + 1) * W : 0, 0);
  f.elemlayers.assign(E1, 0);
  f.elemcolours.assign(E1, 0);
  f.coorblock.assign(kCoordSystemWords * (S + 1), 0);
  StructBlocks b;
  b.nodeids = f.nodeids.data();
  b.coords = f.coords.data();
  b.rows = rows ? f.rows.data() : nullptr;
  b.elemlayers = f.elemlayers.data();
  b.elemcolours = f.elemcolours.data();
  b.layerids = f.layerids;
  b.layercolours = f.layercolours;
  b.layernames = f.layernames;
  b.coorblock = f.coorblock.data();
  if (structblockio(2, name.c_str(), f.header, b) != 1) return false;
  if (!rows) f.header[1] = 0;  // elements without a row width carry no rows
  if (!rowsconsistent(f)) return false;
  for (int32_t k = 0; k < kFileLayers; ++k) f.layernames[(k + 1) * kLayerNameBytes - 1] = '\0';
  return true;
}

// Installs a checked file in the container of type (created anew).
void installstructure(LoadedStructure& f, int32_t type) {
  const int32_t N = f.header[0], E = f.header[1], W = std::max(f.header[2], 1);
  createstruct(0, W, 0, type);
  StructureContainer& s = structbytype(type);
  const int32_t width = s.rowwidth;  // at least 8
  s.elemcapacity = E + 10;
  if (width == W && !f.rows.empty()) {
    f.rows.resize(static_cast<size_t>(E + 11) * width, 0);
    s.rowblock = std::move(f.rows);
  } else {
    s.rowblock.assign(static_cast<size_t>(E + 11) * width, 0);
    for (int32_t e = 0; e <= E && !f.rows.empty(); ++e)
      std::copy_n(f.rows.data() + static_cast<size_t>(e) * W, W,
                  s.rowblock.data() + static_cast<size_t>(e) * width);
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

int32_t readstructure(int32_t type, const std::string& name, int32_t append, int32_t old,
                      int32_t groupswitch, int32_t groupid) {
  StructureContainer& target = structbytype(type);
  if (old) {
    // The old two-file format is recognised by its partner file but not read.
    const std::string partner = withextension(name, type == 1 ? ".mp" : ".fp");
    if (!fileexists(partner)) msgidf(63239, partner.c_str());
    return 0;
  }
  // The buffers are large (8000 bytes of layer names alone): kept off the stack.
  const auto f = std::make_unique<LoadedStructure>();
  bool loaded = false;
  try {
    loaded = loadstructure(name, *f);
  } catch (const std::bad_alloc&) {
    loaded = false;  // counts checked against the file size, yet more than memory holds
  }
  if (!loaded) {
    warnid(63417);
    return 0;
  }
  // Everything checked: from here on the file replaces (or joins) what is in memory.
  freestruct(6);
  clearpostdata();
  installstructure(*f, append ? 3 : type);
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
    for (int32_t e = m + 1; e <= target.elemcount; ++e) target.row(e)[3] = groupid;
  for (int32_t e = 1; e <= target.elemcount; ++e) target.elemselect[e] = 1;
  if (target.elemcount > 0 && target.nodecount > 0) {
    target.loaded = 1;
    target.saved = append ? 0 : 1;
    if (modelhooks.setwindowtitle) modelhooks.setwindowtitle();
    msgidf(63389, target.elemcount, target.nodecount);
    resetplotdata();
  }
  return 1;
}

}  // namespace

int32_t readstructfile(int32_t type, const char* name, int32_t append, int32_t old,
                       int32_t groupswitch, int32_t groupid) {
  if (type < 1 || type > 4 || !name) return 0;
  const std::string file = structfilename(name, type, old);
  if ((type == 1 || type == 2) && !append && structbytype(type).elemcount > 0 &&
      askid(63339) != 6)
    return 0;
  {
    std::FILE* probe = std::fopen(file.c_str(), "rb");
    if (!probe) {
      msgidf(63239, file.c_str());
      return 0;
    }
    std::fclose(probe);
  }
  if (type == 3) {
    const int32_t loaded = readdivisdata(file.c_str(), true);
    macrostruct.subdivsaved = 0;
    return loaded;
  }
  if (type == 4) {
    if (festruct.elemcount <= 0) return 0;
    return readloads(file.c_str()) > 0 ? 1 : 0;
  }
  return readstructure(type, file, append, old, groupswitch, groupid);
}

int32_t writestructfile(int32_t type, const char* name, int32_t oldext, int32_t silent) {
  (void)oldext;
  if (journalstate == 3 && currentfile.find("demo") != std::string::npos) return 0;
  if (!name || !*name || type < 1 || type > 4) return 0;
  const std::string file = structfilename(name, type, 0);
  StructureContainer& macro = macrostruct;
  if (type == 3 && (macro.elemcount <= 0 || macro.subdivrecords.empty())) return 0;
  if (fileexists(file) && journalstate < 2 && silent == 0 && askid(63539) != 6) return 0;

  if (type == 3) {
    int32_t header[kDivisHeaderWords] = {};
    header[0] = macro.elemcount;
    const int32_t P = std::max(refpoints.count, 0);
    header[1] = 56 * P;
    header[2] = P;
    std::vector<int32_t> refwords(static_cast<size_t>(P) * kRefWords + 1, 0);
    for (int32_t k = 0; k < P; ++k)
      refpointtowords(refpoints.records[static_cast<size_t>(k)],
                      refwords.data() + static_cast<size_t>(k) * kRefWords);
    if (divisblockio(0, file.c_str(), header, macro.subdivrecords.data(), refwords.data()) != 1) {
      msgidf(64961, file.c_str());
      return -1;
    }
    msgidf(64960, file.c_str());
    macro.subdivsaved = 1;
    return 1;
  }
  if (type == 4) {
    if (writeloads(file.c_str()) != 1) {
      msgidf(64962, file.c_str());
      return -1;
    }
    msgidf(63242, file.c_str());
    return 1;
  }

  StructureContainer& s = structbytype(type);
  setrowwidth(type, 0);
  packcoorsys();
  int32_t S = 0;
  for (int32_t k = 0; k < kCoorSysSlots; ++k)
    if (coorsystab.sys[k].number > 0) S = k + 1;
  std::vector<int32_t> layerids(static_cast<size_t>(kFileLayers) + 1), layercolours(layerids.size());
  std::vector<char> layernames(static_cast<size_t>(kFileLayers) * kLayerNameBytes + 1, 0);
  const int32_t L = definedlayers(layerids.data(), layercolours.data(), layernames.data(), kLayerNameBytes, kFileLayers);
  layerids.resize(static_cast<size_t>(L) + 1);
  layercolours.resize(layerids.size());
  layernames.resize(static_cast<size_t>(L) * kLayerNameBytes + 1);
  for (int32_t k = 0; k < L; ++k) layernames[static_cast<size_t>(k + 1) * kLayerNameBytes - 1] = '\0';
  int32_t header[kStructHeaderWords] = {};
  header[0] = s.nodecount;
  header[1] = s.hasrows() ? s.elemcount : 0;
  header[2] = s.rowwidth;
  header[3] = S;
  header[5] = L;
  header[6] = kLayerNameBytes * L;
  std::vector<int32_t> coorblock(static_cast<size_t>(kCoordSystemWords) * (S + 1), 0);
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
  const int32_t result = fits ? structblockio(0, file.c_str(), header, b) : -1;
  if (result != 1) {
    if (journalstate < 2) warnid(63418);
    return -1;
  }
  msgidf(63244, file.c_str());
  s.saved = 1;
  return 1;
}
