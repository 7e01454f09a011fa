#include "cpprout/exchange/patranread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cpprout/exchange/nastranread.h"
#include "cpprout/exchange/readmesh.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/structure.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// The first field of a data line that is no number, and why: its text and where it stands
// (0 for the integer columns of a header or an element, which are named by their line).
struct NumberFault {
  std::string word;
  NumberScan why = NumberScan::ok;
  int32_t field = 0;
  bool set(std::string_view w, NumberScan reason, int32_t in = 0) {
    if (why == NumberScan::ok) {
      word = std::string(w);
      why = reason;
      field = in;
    }
    return false;
  }
};

// A signed integer in columns [from, from + width) of the line; blank is 0. False (the
// fault noted) when the columns hold anything else.
bool intcolumn(const std::string& line, size_t from, size_t width, int32_t& out, NumberFault& fault) {
  out = 0;
  if (from >= line.size()) return true;
  const std::string_view text = std::string_view(line).substr(from, width);
  const NumberScan s = scanint(text, out);
  return s == NumberScan::ok || s == NumberScan::blank || fault.set(trimmednumber(text), s);
}

// The real fields of the data lines are 16 columns wide, five to a line.
constexpr size_t kRealColumns = 16;

// Up to n reals of a data line, each in its own 16 columns and in Fortran's forms
// ("-1.5000-01", "1.5D+2"); a blank field, or one the line does not reach, is 0. The
// columns alone divide the fields, so a field that fills all 16 of them ("-1000000.0000000"
// beside the next one) reads as well as one with blanks in front, and a field that is no
// number ("1.0E0-2", a word, a zero byte among its digits) never lends a part of itself to
// the next one. False (the field noted) when a field is no finite number.
bool reals(const std::string& line, double* out, int n, NumberFault& fault) {
  std::fill(out, out + n, 0.0);
  const std::string_view text = line;
  for (int k = 0; k < n; ++k) {
    const size_t from = kRealColumns * static_cast<size_t>(k);
    if (from >= text.size()) return true;
    const std::string_view field = text.substr(from, kRealColumns);
    const NumberScan s = scandouble(field, out[k], RealForm::fortran);
    if (s == NumberScan::blank) out[k] = 0.0;
    else if (s != NumberScan::ok) return fault.set(trimmednumber(field), s, k + 1);
  }
  return true;
}

bool fitsfloat(double v) { return std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()); }

// The fewest bytes of a node packet (header, coordinates, constraints) and of an element
// packet (header, its data line, a line of node IDs), line ends included.
constexpr int64_t kNodePacketBytes = 40;
constexpr int64_t kElementPacketBytes = 240;

struct PacketHeader {
  int32_t it = 0, id = 0, iv = 0, kc = 0, n[5] = {};
};

bool parseheader(const std::string& line, PacketHeader& h, NumberFault& fault) {
  int32_t* fields[8] = {&h.id, &h.iv, &h.kc, &h.n[0], &h.n[1], &h.n[2], &h.n[3], &h.n[4]};
  if (!intcolumn(line, 0, 2, h.it, fault)) return false;
  for (size_t k = 0; k < 8; ++k)
    if (!intcolumn(line, 2 + 8 * k, 8, *fields[k], fault)) return false;
  // The header's columns end there; anything behind them is no header.
  for (size_t c = 66; c < line.size(); ++c)
    if (!blank(line[c])) return false;
  return h.kc >= 0;
}

// What the reading found wrong besides damage, for the messages at the end.
struct PatranCounts {
  int32_t refused = 0, firstpacket = 0, firstid = 0;
  int32_t toolarge = 0, largeelem = 0, largeshape = 0, largenodes = 0;
  int32_t beforesummary = 0;
  bool summary = false;
  int32_t announced[2] = {};
  const char* ignoredwhat = nullptr;  // a count of the summary the file cannot hold
  AnnouncedCount ignoredcount;
  int64_t ignoredmost = 0;
  std::vector<int32_t> unknowntypes;
  int32_t loadpackets[2] = {};  // packets 6 (element loads) and 7 (node loads), not read
  NumberFault fault;  // a word that is no number made the file damaged
  void refuse(int32_t packet, int32_t id) {
    if (refused++ == 0) {
      firstpacket = packet;
      firstid = id;
    }
  }
};

class PacketReader {
 public:
  PacketReader(std::FILE* f, TransferRecord& rec, PatranCounts& counts, int64_t filesize)
      : in_(f), rec_(rec), counts_(counts), filesize_(filesize) {}
  // 0 read; otherwise the line number where the file is damaged.
  int64_t run();

 private:
  bool line(std::string& s) {
    if (left_ <= 0 || !in_.next(s)) return false;
    --left_;
    return true;
  }
  bool realline(double* out, int n) {
    std::string s;
    return line(s) && reals(s, out, n, counts_.fault);
  }
  // Room for the things a count of the summary announces, when the size rule lets it.
  template <typename T>
  void announce(std::vector<T>& v, AnnouncedCount count, int64_t bytesper, const char* what) {
    if (const std::optional<ReservableCount> room = reservablecount(count, bytesper, filesize_)) {
      reservefor(v, *room);
    } else if (count.atleast(1) && counts_.ignoredwhat == nullptr) {
      counts_.ignoredwhat = what;
      counts_.ignoredcount = count;
      counts_.ignoredmost = fillablecount(filesize_, bytesper);
    }
  }
  bool node(const PacketHeader& h);
  bool element(const PacketHeader& h);
  bool material(const PacketHeader& h);
  bool property(const PacketHeader& h);
  bool frame(const PacketHeader& h);

  NastranLines in_;
  TransferRecord& rec_;
  PatranCounts& counts_;
  int64_t filesize_;
  int64_t left_ = 0;  // data lines of the current packet not yet read
  std::vector<std::pair<int32_t, int32_t>> elemnodes_;  // per element: first slot, count (IDs)
};

bool PacketReader::node(const PacketHeader& h) {
  double x[3];
  std::string s;
  if (!realline(x, 3) || !line(s)) return false;  // the second line (constraints) is not used
  if (h.id <= 0 || !fitsfloat(x[0]) || !fitsfloat(x[1]) || !fitsfloat(x[2])) {
    counts_.refuse(1, h.id);
    return true;
  }
  TransferNode n;
  n.id = h.id;
  for (int k = 0; k < 3; ++k) n.xyz[k] = static_cast<float>(x[k]);
  rec_.nodes.push_back(n);
  return true;
}

bool PacketReader::element(const PacketHeader& h) {
  std::string s;
  int32_t count = 0, config = 0, property = 0;
  if (!line(s) || !intcolumn(s, 0, 8, count, counts_.fault) || !intcolumn(s, 8, 8, config, counts_.fault) ||
      !intcolumn(s, 16, 8, property, counts_.fault))
    return false;
  if (count < 0) return false;
  if (count > kTransferNodeSlots) {
    // More nodes than an element can have: its node lines are passed over with the packet.
    if (counts_.toolarge++ == 0) {
      counts_.largeelem = h.id;
      counts_.largeshape = h.iv;
      counts_.largenodes = count;
    }
    return true;
  }
  TransferElement e;
  e.id = h.id;
  e.shape = h.iv;
  e.nodecount = count;
  e.property = property;
  for (int32_t k = 0; k < count; k += 10) {
    if (!line(s)) return false;
    for (int32_t q = 0; q < 10 && k + q < count; ++q)
      if (!intcolumn(s, 8 * static_cast<size_t>(q), 8, e.nodes[k + q], counts_.fault)) return false;
  }
  if (h.id <= 0) {
    counts_.refuse(2, h.id);
    return true;
  }
  rec_.elements.push_back(e);
  return true;
}

bool PacketReader::material(const PacketHeader& h) {
  TransferMaterial m;
  m.number = h.id;
  m.type = h.iv;
  for (int r = 0; r < 20; ++r)
    if (!realline(m.values + 5 * r, 5)) return false;
  for (int k = 96; k < 100; ++k) m.values[k] = 0.0;
  rec_.materials.push_back(m);
  return true;
}

bool PacketReader::property(const PacketHeader& h) {
  const int32_t n = h.n[3];
  if (n < 0) return false;
  TransferProperty p;
  p.id = h.id;
  p.material = h.iv;
  p.type = h.n[2];
  p.valuecount = std::min(n, kTransferPropertyValues);
  p.family = h.n[0];
  p.nodesper = h.n[1];
  double v[5];
  for (int32_t k = 0; k < n; k += 5) {
    if (!realline(v, 5)) return false;
    for (int32_t q = 0; q < 5 && k + q < p.valuecount; ++q) p.values[k + q] = static_cast<float>(v[q]);
  }
  for (int32_t k = 0; k < p.valuecount; ++k)
    if (!std::isfinite(p.values[k])) p.values[k] = 0.0f;
  rec_.properties.push_back(p);
  return true;
}

bool PacketReader::frame(const PacketHeader& h) {
  double v[20];
  for (int r = 0; r < 4; ++r)
    if (!realline(v + 5 * r, 5)) return false;
  TransferCoordSystem c;
  c.number = h.id;
  c.kind = h.iv;
  for (int k = 0; k < 9; ++k)
    if (!fitsfloat(v[k])) {
      counts_.refuse(5, h.id);
      return true;
    }
  for (int k = 0; k < 3; ++k) {
    c.origin[k] = static_cast<float>(v[k]);
    c.axis[k] = static_cast<float>(v[3 + k]);
    c.plane[k] = static_cast<float>(v[6 + k]);
  }
  rec_.coorsystems.push_back(c);
  return true;
}

int64_t PacketReader::run() {
  std::string s;
  for (;;) {
    left_ = 1;
    if (!line(s)) return 0;
    if (std::all_of(s.begin(), s.end(), blank)) continue;
    PacketHeader h;
    if (!parseheader(s, h, counts_.fault)) return in_.linenumber();
    if (h.it == 99) return 0;
    // Every data line has a line end: no packet can hold more lines than the file has bytes.
    if (!countfits(h.kc, 1, filesize_)) return in_.linenumber();
    left_ = h.kc;
    if (!counts_.summary && h.it >= 1 && h.it <= 5) ++counts_.beforesummary;
    bool ok = true;
    switch (h.it) {
      case 25:
        break;
      case 26: {
        counts_.summary = true;
        counts_.announced[0] = h.n[0];
        counts_.announced[1] = h.n[1];
        // The announced counts only reserve room, and only through the size rule: a node
        // packet takes 40 bytes at least, an element packet 240. A count the file cannot
        // hold reserves nothing (said at the end); the packets are read as they come.
        announce(rec_.nodes, AnnouncedCount(h.n[0]), kNodePacketBytes, "the count of nodes");
        announce(rec_.elements, AnnouncedCount(h.n[1]), kElementPacketBytes, "the count of elements");
        break;
      }
      case 1: ok = node(h); break;
      case 2: ok = element(h); break;
      case 3: ok = material(h); break;
      case 4: ok = property(h); break;
      case 5: ok = frame(h); break;
      case 6:
      case 7: ++counts_.loadpackets[h.it - 6]; break;  // the loads the writer writes: said at the end
      default:
        if (std::find(counts_.unknowntypes.begin(), counts_.unknowntypes.end(), h.it) == counts_.unknowntypes.end()) {
          counts_.unknowntypes.push_back(h.it);
          char text[200];
          std::snprintf(text, sizeof text, loadtext(63584).c_str(), h.it);
          hintleftout(text);
        }
        break;
    }
    // A number that does not read stands in the line just read; otherwise the file ended.
    if (!ok) return in_.linenumber() + (counts_.fault.why != NumberScan::ok ? 0 : 1);
    while (left_ > 0)
      if (!line(s)) return in_.linenumber() + 1;  // the file ends inside the packet
  }
}


}  // namespace

FileResult readpatranrecord(const std::string& filename, TransferRecord& rec, SettleReport& settled) {
  freetransferrecord(rec);
  // Only a regular file is read (a pipe or device would never end).
  InputFile input;
  if (const FileResult opened = input.open(filename); opened != FileResult::ok) {
    if (opened == FileResult::notregular) reportfilefailure(filename, opened, 0);
    else msgidf(63239, filename.c_str());
    return opened;
  }
  PatranCounts counts;
  PacketReader reader(input.stream(), rec, counts, input.size());
  const int64_t damaged = reader.run();
  input.close();
  const std::string shown = filename.size() > 200 ? filename.substr(0, 200) : filename;
  if (damaged != 0) {
    freetransferrecord(rec);
    if (counts.fault.why != NumberScan::ok) {
      // The word that is no number reaches a headless run's standard error as well.
      const std::string text =
          counts.fault.field > 0
              ? filefieldnumbertext(shown, damaged, counts.fault.field,
                                    static_cast<int32_t>(kRealColumns) * (counts.fault.field - 1) + 1,
                                    static_cast<int32_t>(kRealColumns), counts.fault.word, counts.fault.why)
              : filenumbertext(shown, damaged, counts.fault.word, counts.fault.why);
      msgtext(text.c_str());
      noterunhint(text);
    } else {
      msgidf(64925, shown.c_str(), static_cast<int>(std::min<int64_t>(damaged, std::numeric_limits<int>::max())));
    }
    return FileResult::damaged;
  }
  // Element node IDs to node indices through the node IDs (the first definition of an ID).
  std::vector<std::pair<int32_t, int32_t>> ids;
  reservefor(ids, heldcount(rec.nodes));
  for (size_t k = 0; k < rec.nodes.size(); ++k) ids.emplace_back(rec.nodes[k].id, static_cast<int32_t>(k + 1));
  std::sort(ids.begin(), ids.end());
  int32_t unknown = 0;
  size_t kept = 0;
  for (size_t e = 0; e < rec.elements.size(); ++e) {
    TransferElement& t = rec.elements[e];
    bool good = true;
    for (int32_t k = 0; k < t.nodecount && good; ++k) {
      if (t.nodes[k] == 0) continue;
      const auto it = std::lower_bound(ids.begin(), ids.end(), std::make_pair(t.nodes[k], 0));
      if (it != ids.end() && it->first == t.nodes[k]) {
        t.nodes[k] = it->second;
      } else {
        settled.missingnode(t.id, t.nodes[k]);
        ++unknown;
        good = false;
      }
    }
    if (good) rec.elements[kept++] = t;
  }
  shrinkfor(rec.elements, kept);
  rec.nodecount = static_cast<int32_t>(rec.nodes.size());
  rec.elemcount = static_cast<int32_t>(rec.elements.size());
  rec.materialcount = static_cast<int32_t>(rec.materials.size());
  rec.propertycount = static_cast<int32_t>(rec.properties.size());
  rec.coorsyscount = static_cast<int32_t>(rec.coorsystems.size());

  // The loads are not read: the reading takes the structure (the rest of the file).
  for (int k = 0; k < 2; ++k) {
    if (counts.loadpackets[k] == 0) continue;
    char text[300];
    std::snprintf(text, sizeof text, loadtext(65834).c_str(), counts.loadpackets[k], 6 + k,
                  k == 0 ? "element loads" : "node loads");
    hintleftout(text);
  }
  // What is left out of the structure is said as the NASTRAN reader says it: also on
  // standard error.
  char text[300];
  if (counts.refused > 0) {
    std::snprintf(text, sizeof text, loadtext(64924).c_str(), counts.refused, counts.firstpacket, counts.firstid);
    hintleftout(text);
  }
  if (counts.toolarge > 0) {
    std::snprintf(text, sizeof text, loadtext(64926).c_str(), counts.toolarge, counts.largeshape, counts.largenodes,
                  counts.largeelem);
    hintleftout(text);
  }
  if (counts.ignoredwhat != nullptr)
    hintleftout(countignoredtext(shown, counts.ignoredwhat, counts.ignoredcount, counts.ignoredmost).c_str());
  if (counts.beforesummary > 0) msgidf(64929, counts.beforesummary);
  const int32_t held[2] = {rec.nodecount, rec.elemcount + unknown + counts.toolarge};
  if (counts.summary && (held[0] != counts.announced[0] || held[1] != counts.announced[1]))
    msgidf(64928, counts.announced[0], counts.announced[1], held[0], held[1]);
  return FileResult::ok;
}

int32_t patrantostructure(const TransferRecord& rec, SettleReport& settled, const std::string& source) {
  const int32_t n = static_cast<int32_t>(rec.nodes.size());
  if (n == 0) {
    saysettled(settled, source);
    return -1;
  }
  ReadMesh mesh;
  int32_t widest = 0;
  for (const TransferElement& e : rec.elements) widest = std::max(widest, std::clamp(e.nodecount, 0, kTransferNodeSlots));
  mesh.stride = 4 + std::max(widest, 1);
  reservefor(mesh.nodeids, heldcount(rec.nodes));
  reservefor(mesh.coords, heldcount(rec.nodes), 3);
  for (const TransferNode& t : rec.nodes) {
    mesh.nodeids.push_back(t.id);
    mesh.coords.insert(mesh.coords.end(), t.xyz, t.xyz + 3);
  }
  int32_t dropped = 0, firstdropped = 0, dropshape = 0, dropcount = 0;
  int32_t widestkept = 0;
  for (const TransferElement& e : rec.elements) {
    const int32_t count = std::clamp(e.nodecount, 0, kTransferNodeSlots);
    const int32_t code = count == e.nodecount ? transfertypecode(e.shape, count) : 0;
    if (code == 0 || e.id <= 0) {
      if (dropped++ == 0) {
        firstdropped = e.id;
        dropshape = e.shape;
        dropcount = e.nodecount;
      }
      continue;
    }
    std::vector<int32_t> row;
    assignfor(row, ReservableCount::upto<4 + static_cast<size_t>(kTransferNodeSlots)>(static_cast<size_t>(mesh.stride)), 1, 0);
    row[0] = e.id;
    row[1] = code;
    row[2] = 1;
    row[3] = 1;
    bool good = true;
    for (int32_t k = 0; k < count && good; ++k) {
      const int32_t i = e.nodes[k];
      if (i == 0) continue;
      if (i < 1 || i > n) {
        settled.missingnode(e.id, i);
        good = false;
      } else {
        row[4 + static_cast<size_t>(k)] = rec.nodes[static_cast<size_t>(i - 1)].id;
      }
    }
    if (!good) continue;
    widestkept = std::max(widestkept, count);
    mesh.rows.insert(mesh.rows.end(), row.begin(), row.end());
  }
  ReadMeshReport report;
  report.settled = settled;
  SettledMesh read = resolvereadmesh(std::move(mesh), report, {.type = 2});
  char text[400];
  if (dropped > 0) {
    std::snprintf(text, sizeof text, loadtext(64926).c_str(), dropped, dropshape, dropcount, firstdropped);
    hintleftout(text);
  }
  sayduplicatenodes(report);
  saysettled(report.settled, source);
  // A file that keeps no element makes no model: the one in memory stays.
  if (read.elemcount() == 0) return -1;
  storereadmesh(std::move(read), widestkept + 6);

  // Coordinate frames: the k-th record into slot k.
  clearcoorsystab();
  const size_t frames = std::min(rec.coorsystems.size(), static_cast<size_t>(kCoorUserSlots));
  for (size_t k = 0; k < frames; ++k) {
    const TransferCoordSystem& c = rec.coorsystems[k];
    if (c.number <= 0 || c.kind < 1 || c.kind > 3) continue;
    float z[3], ca[3], y[3], x[3];
    for (int q = 0; q < 3; ++q) {
      z[q] = c.axis[q] - c.origin[q];
      ca[q] = c.plane[q] - c.origin[q];
    }
    auto unit = [](float* v) {
      const double len = std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                                   static_cast<double>(v[2]) * v[2]);
      if (!(len >= 1e-5) || !std::isfinite(len)) return false;
      for (int q = 0; q < 3; ++q) v[q] = static_cast<float>(v[q] / len);
      return true;
    };
    if (!unit(z)) continue;
    y[0] = z[1] * ca[2] - z[2] * ca[1];
    y[1] = z[2] * ca[0] - z[0] * ca[2];
    y[2] = z[0] * ca[1] - z[1] * ca[0];
    if (!unit(y)) continue;
    x[0] = y[1] * z[2] - y[2] * z[1];
    x[1] = y[2] * z[0] - y[0] * z[2];
    x[2] = y[0] * z[1] - y[1] * z[0];
    if (!unit(x)) continue;
    CoordSystem& cs = coorsystab.sys[k];
    cs = CoordSystem();
    cs.number = c.number;
    cs.kind = c.kind;
    for (int q = 0; q < 3; ++q) {
      cs.p1[q] = c.origin[q];
      cs.p2[q] = c.origin[q] + x[q];
      cs.p3[q] = c.origin[q] + y[q];
      cs.e1[q] = x[q];
      cs.e2[q] = y[q];
      cs.e3[q] = z[q];
    }
  }
  return structbytype(2).elemcount;
}

FileResult readpatran(const std::string& filename) {
  TransferRecord rec;
  SettleReport settled;
  const FileResult status = readpatranrecord(filename, rec, settled);
  if (status != FileResult::ok) return status;
  const std::string shown = filename.size() > 200 ? filename.substr(0, 200) : filename;
  const bool nodes = !rec.nodes.empty();
  const int32_t built = patrantostructure(rec, settled, shown);
  freetransferrecord(rec);
  if (built < 0) {
    if (nodes) refuseemptyread(shown);
    else msgidf(64938, shown.c_str());
    return FileResult::empty;
  }
  return FileResult::ok;
}
