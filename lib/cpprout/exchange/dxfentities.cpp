#include "cpprout/exchange/dxfentities.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpprout/editing/compressnodes.h"
#include "cpprout/exchange/dxfpolyline.h"
#include "cpprout/exchange/readmesh.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/appendstruct.h"
#include "cpprout/model/edgenodelists.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/macrocheck.h"
#include "cpprout/model/settle.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool getpoint(const ResultBuffer* chain, int32_t code, double* p) {
  const ResultBuffer* g = findgroup(chain, code);
  if (!g) return false;
  std::copy(g->value.point, g->value.point + 3, p);
  return true;
}

bool getreal(const ResultBuffer* chain, int32_t code, double& v) {
  const ResultBuffer* g = findgroup(chain, code);
  if (!g) return false;
  v = g->value.real;
  return true;
}

// The extrusion direction of a chain: group 210, (0, 0, 1) without it.
void extrusion(const ResultBuffer* chain, double* n) {
  if (!getpoint(chain, 210, n)) {
    n[0] = n[1] = 0;
    n[2] = 1;
  }
}

double length3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void normalise(double* v, double minimum) {
  const double l = length3(v);
  if (l >= minimum && l > 0)
    for (int k = 0; k < 3; ++k) v[k] /= l;
}

void cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

int32_t setrow(DxfEntity& ent, int32_t type, std::initializer_list<int32_t> nodes) {
  const int32_t j = ent.addrow();
  int32_t* row = ent.row(j);
  row[1] = type;
  int32_t w = 4;
  for (int32_t v : nodes) row[w++] = v;
  return j;
}

// The layer filter: a layer the list does not hold, or holds chosen. The position found
// last is tried first.
bool layerselected(const std::vector<DxfLayerEntry>& layers, const char* name, size_t& last) {
  if (last < layers.size() && layers[last].name == name) return layers[last].selected != 0;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) {
      last = i;
      return layers[i].selected != 0;
    }
  return true;
}

// The nodes a reading has made, found by their exact coordinates: a point written twice
// in the file (the shared corner of two faces) becomes one node at once. The merging at
// the end would join them all the same, to the first of them; this only spares it the work.
class ExactNodes {
 public:
  // The node at exactly that point, or 0.
  int32_t find(const StructureContainer& s, const float* p) const {
    if (slots.empty()) return 0;
    const size_t mask = slots.size() - 1;
    for (size_t k = hash(p) & mask;; k = (k + 1) & mask) {
      const int32_t v = slots[k];
      if (v == 0) return 0;
      if (std::memcmp(s.coord(v), p, 3 * sizeof(float)) == 0) return v;
    }
  }
  void insert(const StructureContainer& s, int32_t node) {
    if (2 * (count + 1) > slots.size()) {
      std::vector<int32_t> old;
      assignfor(old, heldcount(slots).max(ReservableCount::constant<512>()), 2, 0);
      old.swap(slots);
      for (int32_t v : old)
        if (v != 0) place(s, v);
    }
    place(s, node);
    ++count;
  }

 private:
  static size_t hash(const float* p) {
    uint32_t w[3];
    std::memcpy(w, p, sizeof w);
    uint64_t h = (uint64_t{w[0]} * 0x9E3779B97F4A7C15ull) ^ (uint64_t{w[1]} * 0xC2B2AE3D27D4EB4Full) ^
                 (uint64_t{w[2]} * 0x165667B19E3779F9ull);
    return static_cast<size_t>(h ^ (h >> 29));
  }
  void place(const StructureContainer& s, int32_t node) {
    const size_t mask = slots.size() - 1;
    size_t k = hash(s.coord(node)) & mask;
    while (slots[k] != 0) k = (k + 1) & mask;
    slots[k] = node;
  }
  std::vector<int32_t> slots;
  size_t count = 0;
};

// The entity's rows completed and appended to the target structure with the entity's
// points as its nodes (see readentities).
void keepentity(DxfEntity& ent, int32_t type, int64_t& runningid, const DxfReadOptions& o, int32_t layerid,
                int32_t colour, ExactNodes& nodes, std::vector<int32_t>& map, std::vector<int32_t>& wallids) {
  int32_t kept = 0;
  for (int32_t j = 1; j <= ent.nrows; ++j) {
    int32_t* row = ent.row(j);
    // Past the largest ID the row gets none (0): the settling numbers it with the free IDs.
    row[0] = runningid <= kMaxElementId ? static_cast<int32_t>(runningid) : 0;
    ++runningid;
    row[2] = o.mechid;
    row[3] = o.groupid;
    const int32_t code = row[1];
    if (code < 100 && code % 10 == 5 && checkedgenodes(row, kDxfRowWidth) != 0) continue;
    ++kept;
    if (kept != j) std::copy(row, row + kDxfRowWidth, ent.row(kept));
  }
  if (kept == 0) return;
  // A row whose edges all carry the same number of nodes becomes the plain type; every
  // edge is compared (a wedge or hexahedron with intermediate nodes on its vertical edges
  // only keeps them).
  std::vector<EdgeNodeList> lists;
  for (int32_t j = 1; j <= kept; ++j) {
    const int32_t n = buildedgenodelists(ent.row(j), kDxfRowWidth, lists);
    bool same = n > 0;
    for (int32_t e = 1; e < n && same; ++e) same = lists[static_cast<size_t>(e)][0] == lists[0][0];
    if (same) simplifyedgetypes(ent.row(j) - kDxfRowWidth, kDxfRowWidth, 1);
  }
  // Rows of types 35 and 45 are kept within the words their type has in a structure.
  thinedgenodes(ent.rows.data(), kDxfRowWidth, kept);
  // Rows as wide as their type's node slots, and as the words they use.
  int32_t width = 8;
  for (int32_t j = 1; j <= kept; ++j) {
    width = std::max(width, std::min(elemtypenodes(ent.row(j)[1]) + 4, kDxfRowWidth));
    for (int32_t w = kDxfRowWidth - 1; w >= width; --w)
      if (ent.row(j)[w] != 0) {
        width = w + 1;
        break;
      }
  }
  StructureContainer& s = structbytype(type);
  if (!s.hasrows()) {
    createstruct(std::max(2 * kept, 1000), width, std::max(2 * ent.npoints, 4000), type);
  } else if (s.elemcount + kept > s.elemcapacity || s.nodecount + ent.npoints > s.nodecapacity || width > s.rowwidth) {
    const int32_t elems = s.elemcount + kept > s.elemcapacity ? std::max(kept, s.elemcapacity) : 0;
    const int32_t nodes = s.nodecount + ent.npoints > s.nodecapacity ? std::max(ent.npoints, s.nodecapacity) : 0;
    reservestruct(type, elems, nodes, std::max(width, s.rowwidth));
  }
  assignfor(map, heldupto(ent.points, int64_t{ent.npoints} + 1), 1, 0);
  for (int32_t i = 1; i <= ent.npoints; ++i) {
    int32_t v = nodes.find(s, ent.point(i));
    if (v == 0) {
      v = ++s.nodecount;
      std::copy(ent.point(i), ent.point(i) + 3, s.editcoord(v));
      s.nodeids[static_cast<size_t>(v)] = v;
      nodes.insert(s, v);
    }
    map[static_cast<size_t>(i)] = v;
  }
  const int32_t words = std::min(s.rowwidth, kDxfRowWidth);
  for (int32_t j = 1; j <= kept; ++j) {
    const int32_t* in = ent.row(j);
    const int32_t e = ++s.elemcount;
    int32_t* out = s.editrow(e);
    std::copy(in, in + 4, out);
    for (int32_t w = 4; w < words; ++w) {
      const int32_t v = in[w];
      out[w] = v == 0 || std::abs(v) > ent.npoints ? 0 : v > 0 ? map[static_cast<size_t>(v)] : -map[static_cast<size_t>(-v)];
    }
    std::fill(out + words, out + s.rowwidth, 0);
    if (ent.walls) wallids.push_back(out[0]);
    s.elemlayer[static_cast<size_t>(e)] = layerid;
    s.elemcolor[static_cast<size_t>(e)] = colour;
    s.elemselect[static_cast<size_t>(e)] = 0;
  }
}

// Drops the rows of the scratch structure whose flag is set, keeping order, layers and
// colours; the number dropped.
int32_t droprows(StructureContainer& s, const std::vector<int32_t>& drop) {
  int32_t kept = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (drop[static_cast<size_t>(e)]) continue;
    ++kept;
    if (kept == e) continue;
    std::copy(s.row(e), s.row(e) + s.rowwidth, s.editrow(kept));
    s.elemlayer[kept] = s.elemlayer[e];
    s.elemcolor[kept] = s.elemcolor[e];
    s.elemselect[kept] = s.elemselect[e];
  }
  const int32_t dropped = s.elemcount - kept;
  s.elemcount = kept;
  return dropped;
}

// The first ID of the rows from..elemcount (in order) that is not among the IDs kept.
int32_t firstgone(const std::vector<int32_t>& before, const StructureContainer& s, int32_t from) {
  std::vector<int32_t> kept;
  for (int32_t e = from; e <= s.elemcount; ++e) kept.push_back(s.row(e)[0]);
  std::sort(kept.begin(), kept.end());
  for (const int32_t id : before)
    if (!std::binary_search(kept.begin(), kept.end(), id)) return id;
  return 0;
}

// Degenerate elements collapsed or deleted, coincident nodes merged (readentities, end):
// those whose corners came to lie on one node (a line of length 0, a point drawn twice) are
// counted in the report as elements without length, area or volume.
void finishtarget(int32_t type, float eps, SettleReport& report) {
  StructureContainer& s = structbytype(type);
  float e = eps;
  if (e <= 0) {
    std::vector<int32_t*> rows = rowpointers(s);
    std::vector<int32_t> flags;
    assignfor(flags, heldupto(s.rowblock, int64_t{s.elemcount} + 1), 1, 0);
    EdgeLengthScan scan{.rows = rows.data(), .rowwidth = s.rowwidth, .count = s.elemcount,
                        .coords = s.coords.data(), .nodecount = s.nodecount, .flags = flags.data()};
    const int32_t flagged = scanedgelengths(scan);
    if (scan.minlen < 1e30f) {
      e = scan.minlen / 1000;
    } else {
      // Nothing measured (only one-node elements): only what coincides within the
      // precision of the coordinates is merged.
      float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
      for (int32_t v = 1; v <= s.nodecount; ++v)
        for (int k = 0; k < 3; ++k) {
          lo[k] = std::min(lo[k], s.coord(v)[k]);
          hi[k] = std::max(hi[k], s.coord(v)[k]);
        }
      const float extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], 0.0f});
      e = extent > 0 ? extent * 1e-6f : 1e-6f;
    }
    if (flagged > 0) {
      e = scan.extent / 100000;
      std::vector<int32_t> drop;
      assignfor(drop, heldupto(s.rowblock, int64_t{s.elemcount} + 1), 1, 0);
      int32_t deleted = 0;
      for (int32_t i = 1; i <= s.elemcount; ++i) {
        if (flags[static_cast<size_t>(i)] <= 0) continue;
        int32_t* row = s.editrow(i);
        int32_t failed = 0;
        if (row[1] == 40) failed = collapsequad(row, s.coords.data(), e);
        else if (row[1] == 30) failed = collapsetriangle(row, s.coords.data(), e);
        if (failed) {
          drop[static_cast<size_t>(i)] = 1;
          ++deleted;
        }
      }
      if (deleted > 0) {
        droprows(s, drop);
        msgidf(63517, deleted, static_cast<double>(e));
      }
    }
  }
  // Merging nodes may leave elements on one node; so may the drawing itself (a line of
  // length 0 is one node from the start): such elements go whether or not anything merged.
  const int32_t before = s.elemcount;
  std::vector<int32_t> ids;
  for (int32_t i = 1; i <= s.elemcount; ++i) ids.push_back(s.row(i)[0]);
  if (s.elemcount > 0) compressnodes(type, e, kCompressTranslate, nullptr, 0);
  if (s.elemcount > 0) removecollapsedelements(type);
  if (s.elemcount == before) return;
  if (report.flat == 0) report.firstflat[0] = firstgone(ids, s, 1);
  report.flat += before - s.elemcount;
}

void sayleftout(const DxfReadStats& st) {
  char text[400];
  if (st.badnumbers > 0) {
    const char* name = st.badkind >= 0 ? dxfkindnames[st.badkind] : "?";
    std::snprintf(text, sizeof text, loadtext(65052).c_str(), st.badnumbers, name, st.badcode);
    hintleftout(text);
  }
  if (st.droppedfaces > 0) hint(64880, st.droppedfaces);
  if (st.shortmeshes > 0) hint(64881, st.shortmeshes);
  if (st.longoutlines > 0) hint(64882, st.longoutlines, kDxfMaxEntries);
  if (st.unshaped > 0) hint(64884, st.unshaped);
}

// What a line holds, as a message quotes it: printable characters as they are, others by
// their code, at most 40 of them.
std::string quoted(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size() && k < 40; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    }
  }
  if (text.size() > 40) out += "...";
  return out;
}

}  // namespace

std::string dxffaulttext(const DxfFault& fault, const std::string& source) {
  char text[2000] = {};
  const long long line = fault.line;
  if (fault.kind == DxfFault::Kind::nocode)
    std::snprintf(text, sizeof text, loadtext(66150).c_str(), source.c_str(), line, quoted(fault.text).c_str());
  else if (fault.kind == DxfFault::Kind::vertexcount)
    std::snprintf(text, sizeof text, loadtext(66157).c_str(), source.c_str(), line, fault.said, fault.held);
  return text;
}

// --- Entity and target -----------------------------------------------------------------

int32_t DxfEntity::addpoint(const float* p) {
  points.insert(points.end(), p, p + 3);
  return ++npoints;
}

int32_t DxfEntity::addpoint(double x, double y, double z) {
  const float p[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  return addpoint(p);
}

int32_t DxfEntity::addrow() {
  if (rows.empty()) appendfor(rows, ReservableCount::constant<1>(), kDxfRowWidth, 0);
  appendfor(rows, ReservableCount::constant<1>(), kDxfRowWidth, 0);
  return ++nrows;
}

void DxfEntity::clear() {
  resizefor(points, ReservableCount::constant<1>(), 3);
  npoints = 0;
  rows.clear();
  nrows = 0;
  walls = false;
}

// --- Chains ----------------------------------------------------------------------------

const ResultBuffer* findgroup(const ResultBuffer* start, int32_t code) {
  for (const ResultBuffer* g = start; g; g = g->next)
    if (g->code == code) return g;
  return nullptr;
}

const char* entitylayer(const ResultBuffer* chain) {
  const ResultBuffer* g = chain ? findgroup(chain->next, 8) : nullptr;
  return g && g->value.text && g->value.text[0] ? g->value.text : "0";
}

int32_t entitykind(const ResultBuffer* chain, int32_t& colour) {
  const ResultBuffer* head = findgroup(chain, 0);
  if (!head || !head->value.text) return -1;
  const int32_t kind = dxfkindofname(head->value.text);
  if (kind < 0) return -1;
  const ResultBuffer* c = findgroup(head, 62);
  colour = c ? c->value.i : 1;
  return kind;
}

bool rowcrossesitself(const int32_t* row, const float* points, int32_t npoints) {
  SettleReport report;
  // The settle step may renumber or mark the row it is given: it gets a copy.
  std::array<int32_t, kDxfRowWidth> copy{};
  std::copy_n(row, kDxfRowWidth, copy.data());
  const SettleRows one{.rows = copy.data(), .count = 1, .stride = kDxfRowWidth, .node1 = points + 3,
                       .nodecount = npoints};
  // A row of one entity has its own ID and repeats none: only its shape can leave it out.
  return settlerows(one, report)[0] != 0 && report.crossing > 0;
}

float cityblock(const float* a, const float* b) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

void ocstoworld(const double* n, float* points, int32_t first, int32_t last, double minaxis) {
  double az[3] = {n[0], n[1], n[2]};
  normalise(az, minaxis);
  const double wy[3] = {0, 1, 0}, wz[3] = {0, 0, 1};
  double ax[3], ay[3];
  if (std::fabs(az[0]) < 1.0 / 64 && std::fabs(az[1]) < 1.0 / 64) cross(wy, az, ax);
  else cross(wz, az, ax);
  normalise(ax, minaxis);
  cross(az, ax, ay);
  normalise(ay, minaxis);
  for (int32_t i = first; i <= last; ++i) {
    float* p = points + 3 * static_cast<size_t>(i);
    const double x = p[0], y = p[1], z = p[2];
    for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(x * ax[k] + y * ay[k] + z * az[k]);
  }
}

// --- Converters --------------------------------------------------------------------------

void convertpoint(const ResultBuffer* chain, DxfEntity& ent) {
  double p[3];
  if (!getpoint(chain, 10, p)) return;
  ent.addpoint(p[0], p[1], p[2]);
  setrow(ent, 1, {1});
}

void convertline(const ResultBuffer* chain, DxfEntity& ent) {
  double p[2][3];
  if (!getpoint(chain, 10, p[0]) || !getpoint(chain, 11, p[1])) return;
  double elevation = 0;
  if (getreal(chain, 38, elevation)) p[0][2] = p[1][2] = elevation;
  ent.addpoint(p[0][0], p[0][1], p[0][2]);
  ent.addpoint(p[1][0], p[1][1], p[1][2]);
  double t = 0;
  if (!getreal(chain, 39, t) || t == 0) {
    setrow(ent, 20, {1, 2});
    return;
  }
  double n[3];
  extrusion(chain, n);
  const double l = length3(n);
  double d[3];
  for (int k = 0; k < 3; ++k) d[k] = l > 0.001 ? t * n[k] / l : t * n[k];
  ent.addpoint(p[1][0] + d[0], p[1][1] + d[1], p[1][2] + d[2]);
  ent.addpoint(p[0][0] + d[0], p[0][1] + d[1], p[0][2] + d[2]);
  setrow(ent, 40, {1, 2, 3, 4});
  ent.walls = true;
}

void convertsolid(const ResultBuffer* chain, DxfEntity& ent) {
  double p[4][3] = {};
  // Three corners at least; a fourth that is missing is the third, as the format has it.
  if (!getpoint(chain, 10, p[0]) || !getpoint(chain, 11, p[1]) || !getpoint(chain, 12, p[2])) return;
  if (!getpoint(chain, 13, p[3])) std::copy(p[2], p[2] + 3, p[3]);
  double elevation = 0;
  if (getreal(chain, 38, elevation))
    for (auto& q : p) q[2] = elevation;
  for (const auto& q : p) ent.addpoint(q[0], q[1], q[2]);
  double t = 0;
  if (!getreal(chain, 39, t) || t == 0) {
    setrow(ent, 40, {1, 2, 4, 3});
    return;
  }
  double n[3];
  extrusion(chain, n);
  double l = length3(n);
  if (l <= 0) {  // no direction: along z
    n[0] = n[1] = 0;
    n[2] = l = 1;
  }
  for (const auto& q : p) ent.addpoint(q[0] + t * n[0] / l, q[1] + t * n[1] / l, q[2] + t * n[2] / l);
  setrow(ent, 80, {1, 2, 4, 3, 5, 6, 8, 7});
}

void convert3dface(const ResultBuffer* chain, DxfEntity& ent) {
  for (const ResultBuffer* g = chain; g && ent.npoints < 4; g = g->next)
    if (g->code >= 10 && g->code <= 13) ent.addpoint(g->value.point[0], g->value.point[1], g->value.point[2]);
  if (ent.npoints < 3) {
    ent.clear();
    return;
  }
  if (ent.npoints == 4 && cityblock(ent.point(4), ent.point(3)) >= cityblock(ent.point(1), ent.point(3)) / 10000)
    setrow(ent, 40, {1, 2, 3, 4});
  else
    setrow(ent, 30, {1, 2, 3});
}

void convertarc(const ResultBuffer* chain, bool circle, DxfEntity& ent) {
  double r = 0, a = 0, b = 0, elevation = 0, t = 0, centre[3] = {0, 0, 0}, n[3];
  getreal(chain, 40, r);
  getpoint(chain, 10, centre);
  extrusion(chain, n);
  const bool haselevation = getreal(chain, 38, elevation);
  getreal(chain, 39, t);
  int32_t m = 4;
  if (circle) {
    for (int32_t k = 0; k < 4; ++k) ent.addpoint(r * std::cos(k * kPi / 2), r * std::sin(k * kPi / 2), 0);
  } else {
    getreal(chain, 50, a);
    getreal(chain, 51, b);
    a *= kPi / 180;
    b *= kPi / 180;
    if (a > b) a -= 2 * kPi;
    // A half circle stays one element: rounding of the angles does not make it two.
    m = b - a > kPi + 1e-7 ? 5 : 3;
    for (int32_t k = 0; k < m; ++k) {
      const double w = a + k * (b - a) / (m - 1);
      ent.addpoint(r * std::cos(w), r * std::sin(w), 0);
    }
  }
  for (int32_t i = 1; i <= m; ++i) {
    float* p = ent.point(i);
    if (haselevation) p[2] = static_cast<float>(elevation);
    for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(p[k] + centre[k]);
  }
  if (t != 0)
    for (int32_t i = 1; i <= m; ++i) {
      const float* p = ent.point(i);
      ent.addpoint(p[0], p[1], p[2] + t);
    }
  ocstoworld(n, ent.points.data(), 1, ent.npoints, 0);
  const int32_t second = circle ? 1 : 5;
  if (t == 0) {
    setrow(ent, 22, {1, 3, 2});
    if (m > 3) setrow(ent, 22, {3, second, 4});
    return;
  }
  setrow(ent, 42, {1, 3, m + 3, m + 1, 2, 0, m + 2, 0});
  if (m > 3) setrow(ent, 42, {3, second, m + second, m + 3, 4, 0, m + 4, 0});
  ent.walls = true;
}

// --- The reading --------------------------------------------------------------------------

int32_t readentities(DxfReadOptions& o) {
  DxfReader& reader = *o.reader;
  StructureContainer& t = structbytype(o.target);
  int64_t runningid = o.firstid;
  if (t.hasrows() && t.elemcount > 0) {
    int32_t smallest = 0, largest = 0;
    getelemidrange(t, smallest, largest);
    runningid = std::max<int64_t>(runningid, int64_t{largest} + 1);
  }
  o.aborted = 0;
  o.stats = DxfReadStats{};
  bool everylayer = true;
  if (o.layers)
    for (const DxfLayerEntry& l : *o.layers) everylayer = everylayer && l.selected;
  size_t lastlayer = 0;
  DxfEntity ent;
  ExactNodes nodes;
  std::vector<int32_t> map, wallids;
  const int32_t elemsbefore = t.hasrows() ? t.elemcount : 0, nodesbefore = t.hasrows() ? t.nodecount : 0;
  int32_t reportedcount = elemsbefore;
  for (int64_t i = 0;; ++i) {
    if (i > 1 && i % 250 == 1) {
      const int32_t count = t.hasrows() ? t.elemcount : 0;
      if (count > reportedcount) {
        msgidf(63577, static_cast<int>(std::min<int64_t>(i - 1, INT32_MAX)), count);
        reportedcount = count;
      }
      if (o.drain) o.drain();
    }
    if (abortflag) {
      msgid(63300);
      o.aborted = 1;
      break;
    }
    const int32_t badbefore = reader.badvalues;
    const DxfStep step = reader.nextdxfentity(false);
    // A code line that holds no group code ended the walk: the entity it cut is not
    // converted, and nothing else either.
    if (reader.nocode()) break;
    if (step == DxfStep::none) continue;
    if (step == DxfStep::end) break;
    const ResultBuffer* chain = resbufchain();
    if (!chain) continue;
    const char* layername = entitylayer(chain);
    if (!everylayer && !layerselected(*o.layers, layername, lastlayer)) continue;
    int32_t slot = findlayername(layername);
    if (slot < 0) slot = definelayer(0, 1, layername, 0);
    const int32_t layerid = layertab[slot].id;
    int32_t colour = layertab[slot].colour;
    int32_t number = 1;
    const int32_t kind = entitykind(chain, number);
    if (kind < 0) {
      const ResultBuffer* head = findgroup(chain, 0);
      if (head && head->value.text) reportunreadname(reader.reported, head->value.text);
      continue;
    }
    const int32_t c = number == 7 ? 1 : number + 1;
    if (c >= 1 && c <= 255) colour = c;
    if (o.selectionmode == 2 && std::strncmp(dxfkindnames[kind], o.typetext.c_str(), o.typetext.size()) != 0) continue;
    ent.clear();
    if (kind != kDxfVertex) ++o.stats.entities;  // a VERTEX here is one outside its polyline
    bool converted = true;
    switch (kind) {
      case kDxfPolyline:
      case kDxfLwpolyline: convertpolyline(reader, chain, o.polyline, ent, t, o.stats, badbefore); break;
      case kDxf3dface: convert3dface(chain, ent); break;
      case kDxfLine: convertline(chain, ent); break;
      case kDxfPoint: convertpoint(chain, ent); break;
      case kDxfCircle: convertarc(chain, true, ent); break;
      case kDxfArc: convertarc(chain, false, ent); break;
      case kDxfSolid:
      case kDxfTrace: convertsolid(chain, ent); break;
      default:
        converted = false;
        reportunreadname(reader.reported, dxfkindnames[kind]);
        break;
    }
    if (reader.nocode() || o.stats.fault) break;
    // An entity with a value that did not read is left out whole: no coordinate or size of
    // it is taken as 0 in silence.
    if (converted && reader.badvalues != badbefore) {
      if (o.stats.badnumbers++ == 0) {
        o.stats.badkind = kind;
        o.stats.badcode = reader.badcode;
      }
      continue;
    }
    if (ent.nrows > 0 && ent.npoints > 0)
      keepentity(ent, o.target, runningid, o, layerid, colour, nodes, map, wallids);
  }
  freeresbufpool();
  if (reader.nocode()) o.stats.fault = {.kind = DxfFault::Kind::nocode, .line = reader.nocode().line,
                                        .text = reader.nocode().text};
  if (o.stats.fault) {
    // Nothing of a broken drawing: the target as it was before.
    if (t.hasrows()) {
      t.elemcount = elemsbefore;
      t.nodecount = nodesbefore;
    }
    return 0;
  }
  sayleftout(o.stats);

  if (!t.hasrows() || t.elemcount == elemsbefore) return 0;
  finishtarget(o.target, o.eps, o.stats.settled);
  o.walls = wallids;
  // What the reading made, settled for its place: merged there first, then judged.
  ReadMesh mesh = takereadmesh(o.target, elemsbefore + 1);
  std::sort(wallids.begin(), wallids.end());
  for (int32_t i = 0; i < mesh.elemcount(); ++i)
    mesh.walls.push_back(std::binary_search(wallids.begin(), wallids.end(), mesh.rows[static_cast<size_t>(i * mesh.stride)]) ? 1 : 0);
  SettledMesh read = settlereadmesh(std::move(mesh), o.stats.settled, o.place);
  saysettled(o.stats.settled, o.source);
  msgidf(63518, read.nodecount(), read.elemcount());
  const int32_t count = read.elemcount();
  o.read.emplace(std::move(read));
  return count;
}
