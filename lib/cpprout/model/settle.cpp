#include "cpprout/model/settle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/macrocheck.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/outlinecross.h"
#include "cpprout/model/structure.h"

namespace {

// Points an outline holds at most (a polygon's 40 entries; a face of 4 corners with 8
// nodes on each edge): a longer one is not judged.
constexpr int32_t kMaxOutline = 48;

void sub(const double* a, const double* b, double* out) {
  for (int d = 0; d < 3; ++d) out[d] = a[d] - b[d];
}
void cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Twice the vector area of the closed outline (Newell's sum), taken about its first point.
void vectorarea(const double (*p)[3], int32_t k, double* n) {
  n[0] = n[1] = n[2] = 0;
  for (int32_t i = 1; i + 1 < k; ++i) {
    double u[3], v[3], c[3];
    sub(p[i], p[0], u);
    sub(p[i + 1], p[0], v);
    cross(u, v, c);
    for (int d = 0; d < 3; ++d) n[d] += c[d];
  }
}

// Whether the quadrilateral a b c d is plainly convex: its diagonals cross each other, each
// pair of opposite corners well apart on the two sides of the other diagonal (in the plane
// across the diagonals' normal). Such a face neither crosses nor touches itself: the common
// face is settled here, by a few products.
bool plainlyconvex(const float* a, const float* b, const float* c, const float* d) {
  const double d1[3] = {double{c[0]} - a[0], double{c[1]} - a[1], double{c[2]} - a[2]};
  const double d2[3] = {double{d[0]} - b[0], double{d[1]} - b[1], double{d[2]} - b[2]};
  double n[3], m1[3], m2[3];
  cross(d1, d2, n);
  cross(n, d1, m1);  // across diagonal a-c, in the plane
  cross(n, d2, m2);  // across diagonal b-d
  const double ab[3] = {double{b[0]} - a[0], double{b[1]} - a[1], double{b[2]} - a[2]};
  const double ad[3] = {double{d[0]} - a[0], double{d[1]} - a[1], double{d[2]} - a[2]};
  const double sb = dot(m1, ab), sd = dot(m1, ad);
  // a and c seen from b: c - b = d1 - ab, a - b = -ab.
  const double cb[3] = {d1[0] - ab[0], d1[1] - ab[1], d1[2] - ab[2]};
  const double sa = -dot(m2, ab), sc = dot(m2, cb);
  // Each corner farther than 1e-6 of its diagonal's length from the other diagonal.
  const double near1 = 1e-12 * dot(m1, m1) * dot(d1, d1), near2 = 1e-12 * dot(m2, m2) * dot(d2, d2);
  return sb * sd < 0 && sa * sc < 0 && sb * sb > near1 && sd * sd > near1 && sa * sa > near2 && sc * sc > near2;
}

// The mechanical types of lines that may join two nodes at one point: springs, dampers,
// gaps, viscous dampers, rigid bars, masses, constraints.
bool mayhavenolength(int32_t mech) {
  return (mech >= 103 && mech <= 106) || (mech >= 130 && mech <= 150) || (mech >= 201 && mech <= 211);
}

void first(int32_t (&to)[3], const int32_t* row) { std::copy(row, row + 3, to); }

}  // namespace

int32_t elementfaultmessage(ElementFault fault) {
  switch (fault) {
    case ElementFault::nonode: return 63426;
    case ElementFault::flat: return 65936;
    case ElementFault::crossing: return 65937;
    case ElementFault::none: break;
  }
  return 0;
}

const float* ElementRule::at(int32_t entry) const {
  return node1_ + 3 * (static_cast<size_t>(std::abs(entry)) - 1);
}

const ElementTypeRecord* ElementRule::record(int32_t type) {
  if (last_ == nullptr || last_->code != type) last_ = elemtyperecord(type);
  return last_;
}

struct ElementRule::Outline {
  double p[kMaxOutline][3];
  int32_t k = 0;
  bool full = false;
  void add(const float* q) {
    if (k == kMaxOutline) {
      full = true;
      return;
    }
    p[k][0] = q[0];
    p[k][1] = q[1];
    p[k][2] = q[2];
    ++k;
  }
};


bool ElementRule::linewithoutlength(const int32_t* row, int32_t slots) const {
  const int32_t first = std::abs(row[4]);
  if (first == std::abs(row[5])) return true;  // from a node to itself
  if (mayhavenolength(row[2])) return false;
  // Judged by its own size as a face or a solid is: its nodes are one point only where they
  // lie on one point, a line of any length has length.
  const float* a = at(first);
  for (int32_t w = 5; w < 4 + slots; ++w) {
    if (row[w] == 0) continue;
    const float* b = at(row[w]);
    if (b[0] != a[0] || b[1] != a[1] || b[2] != a[2]) return false;
  }
  return true;
}

void ElementRule::faceoutline(const int32_t* row, int32_t slots, int32_t type, int32_t from, int32_t to,
                        Outline& o) const {
  EdgeTable edges{};
  const int32_t n = elementedges(row, 4, 4 + slots, edges, type, 1);
  for (int32_t e = from; e < std::min(to, n); ++e)
    for (int32_t q = 1; q < edges[e][0]; ++q) o.add(at(edges[e][q]));
}

// The entries of a polygon up to the return to its first one; false with fewer than three.
bool ElementRule::polygonoutline(const int32_t* row, int32_t slots, Outline& o) const {
  for (int32_t w = 4; w < 4 + slots && row[w] != 0; ++w) {
    if (w > 4 && std::abs(row[w]) == std::abs(row[4])) break;
    o.add(at(row[w]));
  }
  return o.k >= 3;
}

bool ElementRule::flatface(const int32_t* row, int32_t slots, int32_t type) const {
  if (type == 105 || type == 400) {
    Outline o;
    return !polygonoutline(row, slots, o) || ononeline(o.p, o.k);
  }
  const int32_t corners = flatcornercount(type);
  if (corners < 3) return false;
  const float* c[8];
  for (int32_t k = 0; k < corners; ++k) c[k] = at(row[4 + k]);
  if (!flatelement(type, c)) return false;
  // A face drawn with nodes along its edges is flat only when its whole outline lies on one
  // line.
  const int32_t family = type / 10;
  if ((family != 3 && family != 4) || type % 10 != 5) return true;
  Outline o;
  faceoutline(row, slots, type, 0, kEdgeRows, o);
  return o.k < 3 || o.full || ononeline(o.p, o.k);
}

bool ElementRule::crosses(const int32_t* row, int32_t slots, int32_t type) const {
  const int32_t family = type / 10;
  if (type == 105 || type == 400) {
    Outline o;
    return polygonoutline(row, slots, o) && !o.full && outlinecrossesitself(o.p, o.k);
  }
  if (family != 3 && family != 4 && family != 6 && family != 8) return false;
  // Faces drawn with nodes along their edges (types ending in 5) by their whole outline;
  // the others by their corners (the mid-side nodes of a finite element bend its edges).
  const bool drawn = type % 10 == 5;
  const int32_t corners = family == 3 || family == 6 ? 3 : 4;
  const bool solid = family == 6 || family == 8;
  if (corners == 3 && !drawn) return false;  // three corners that are no line cross nothing
  for (int32_t face = 0; face < (solid ? 2 : 1); ++face) {
    Outline o;
    if (drawn) {
      faceoutline(row, slots, type, face * corners, (face + 1) * corners, o);
    } else {
      const int32_t* c = row + 4 + 4 * face;
      if (plainlyconvex(at(c[0]), at(c[1]), at(c[2]), at(c[3]))) continue;
      for (int32_t k = 0; k < 4; ++k) o.add(at(c[k]));
    }
    if (!o.full && outlinecrossesitself(o.p, o.k)) return true;
  }
  return false;
}

ElementFault ElementRule::fault(const int32_t* row, bool outline, int32_t* badnode) {
  const int32_t type = row[1];
  const ElementTypeRecord* t = record(type);
  if (t == nullptr) return ElementFault::none;
  const int32_t slots = std::min(t->nodeslots, stride_ - 4);
  // Corners: of a line its two ends; of the elements whose every node is a corner (the
  // nine- and sixteen-node quadrilaterals, the ten-node triangle) all of them.
  const int32_t corners = type < 20 ? 1 : type < 30 ? 2 : t->corners;
  // Every word of the row, its type's nodes or not, names a node or none (a line's
  // orientation node stands behind its two); a corner names one.
  const int32_t n = nodecount_, cornerend = 4 + std::min(corners, slots);
  for (int32_t w = 4; w < stride_; ++w) {
    const int32_t v = row[w];
    if (v > n || v < -n || (v == 0 && w < cornerend)) {
      if (badnode != nullptr) *badnode = v;
      return ElementFault::nonode;
    }
  }
  if (corners > slots) return ElementFault::none;  // a row too narrow for its type: not judged
  if (type >= 20 && type < 30) return linewithoutlength(row, slots) ? ElementFault::flat : ElementFault::none;
  if (type < 30) return ElementFault::none;
  if (flatface(row, slots, type)) return ElementFault::flat;
  return outline && crosses(row, slots, type) ? ElementFault::crossing : ElementFault::none;
}


bool outlinecrossesitself(const double (*p)[3], int32_t k) {
  // A point on its predecessor (the last on the first) adds no edge: the outline is judged
  // without it.
  if (k < 3) return false;
  const auto kept = std::make_unique<double[][3]>(static_cast<size_t>(k));
  const auto same = [](const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
  int32_t m = 0;
  for (int32_t i = 0; i < k; ++i)
    if (m == 0 || !same(kept[m - 1], p[i])) std::copy_n(p[i], 3, kept[m++]);
  while (m > 1 && same(kept[m - 1], kept[0])) --m;
  if (m < 3) return false;
  const double(*points)[3] = kept.get();
  // The plane: that of the first point, the second and the first point off their line; on
  // one line there is no plane to cross in.
  int32_t off = 2;
  while (off < m && collinear(points[0], points[1], points[off])) ++off;
  if (off == m) return false;
  // Seen along an axis the plane does not stand on (its normal has a part along it, exactly:
  // the triangle's projection along it has area), the nearest to the outline's normal among
  // them; the coordinates are taken as they are, so that no rounding moves a point across an
  // edge, and the crossing is decided exactly.
  double n[3];
  vectorarea(points, m, n);
  int32_t axis = -1;
  for (int32_t d = 0; d < 3; ++d) {
    const int32_t u = (d + 1) % 3, v = (d + 2) % 3;
    const double a[2] = {points[0][u], points[0][v]}, b[2] = {points[1][u], points[1][v]},
                 c[2] = {points[off][u], points[off][v]};
    if (orientation(a, b, c) == 0) continue;
    if (axis < 0 || std::fabs(n[d]) > std::fabs(n[axis])) axis = d;
  }
  std::vector<PlanePoint> flat(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) flat[static_cast<size_t>(i)] = {points[i][(axis + 1) % 3], points[i][(axis + 2) % 3]};
  return outlinemeet(flat) != Meet::apart;
}

std::vector<char> settlerows(const SettleRows& in, SettleReport& report) {
  const size_t stride = static_cast<size_t>(std::max(in.stride, 0));
  std::vector<char> drop(static_cast<size_t>(std::max(in.count, 0)), 0);
  if (stride < 5) return drop;
  ElementRule rule(in.node1, in.nodecount, in.stride);
  for (int32_t i = 0; i < in.count; ++i) {
    const int32_t* row = in.rows + static_cast<size_t>(i) * stride;
    const bool outline = in.walls == nullptr || static_cast<size_t>(i) >= in.walls->size() || (*in.walls)[i] == 0;
    int32_t badnode = 0;
    switch (rule.fault(row, outline, &badnode)) {
      case ElementFault::none: continue;
      case ElementFault::nonode: report.missingnode(row[0], badnode); break;
      case ElementFault::flat:
        if (report.flat++ == 0) first(report.firstflat, row);
        break;
      case ElementFault::crossing:
        if (report.crossing++ == 0) first(report.firstcrossing, row);
        break;
    }
    drop[static_cast<size_t>(i)] = 1;
  }
  if (!numberfromone(in.rows, in.count, in.stride, drop, report))
    renumberrepeatedids(in.rows, in.count, in.stride, drop, report);
  return drop;
}

bool numberfromone(int32_t* rows, int32_t count, int32_t stride, const std::vector<char>& drop,
                   SettleReport& report) {
  const size_t w = static_cast<size_t>(std::max(stride, 1));
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), drop.size());
  int32_t outofrange = 0, first = 0;
  for (size_t i = 0; i < n; ++i) {
    const int32_t id = rows[i * w];
    if (!drop[i] && (id <= 0 || id > kMaxElementId) && outofrange++ == 0) first = id;
  }
  if (outofrange == 0) return false;
  // Such an ID names no element a structure can hold: the file's numbering is given up as a
  // whole (as the append renumbers a structure whose smallest ID is not above the target's
  // largest, an empty target's being 0), so that the elements keep their order.
  int32_t next = 0;
  for (size_t i = 0; i < n; ++i)
    if (!drop[i]) rows[i * w] = ++next;
  if (report.outofrange == 0) report.firstoutofrange = first;
  report.outofrange += outofrange;
  report.numbered += next;
  report.numberedfrom = 1;
  return true;
}

void renumberrepeatedids(int32_t* rows, int32_t count, int32_t stride, std::vector<char>& drop,
                         SettleReport& report) {
  const size_t w = static_cast<size_t>(std::max(stride, 1));
  const auto id = [rows, w](size_t i) { return rows[i * w]; };
  // The common file: IDs rising, none repeated.
  bool rising = true;
  int32_t previous = 0;
  bool any = false;
  for (size_t i = 0; i < static_cast<size_t>(std::max(count, 0)) && rising; ++i) {
    if (drop[i]) continue;
    rising = !any || id(i) > previous;
    previous = id(i);
    any = true;
  }
  if (rising) return;
  std::vector<std::pair<int32_t, size_t>> ids;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    if (!drop[i]) ids.emplace_back(id(i), i);
  std::sort(ids.begin(), ids.end());
  std::vector<size_t> repeated;  // rows, in order
  for (size_t k = 1; k < ids.size(); ++k)
    if (ids[k].first == ids[k - 1].first) repeated.push_back(ids[k].second);
  if (repeated.empty()) return;
  std::sort(repeated.begin(), repeated.end());
  // Above every ID of the rows, those left out among them: a record of a result file for
  // an element left out must not land on a renumbered one.
  int32_t largest = ids.back().first;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) largest = std::max(largest, id(i));
  int64_t next = static_cast<int64_t>(largest) + 1;
  report.firstnewid = static_cast<int32_t>(std::min<int64_t>(next, kMaxElementId));
  for (const size_t i : repeated) {
    int32_t* row = rows + i * w;
    if (report.repeatedids.size() < SettleReport::kMaxNamed) report.repeatedids.push_back(row[0]);
    if (next > kMaxElementId) {
      ++report.unnumbered;
      drop[i] = 1;
      continue;
    }
    row[0] = static_cast<int32_t>(next++);
    ++report.renumbered;
  }
}

int32_t keepunmarked(int32_t* rows, int32_t count, int32_t stride, const std::vector<char>& drop) {
  const size_t w = static_cast<size_t>(std::max(stride, 0));
  size_t kept = 0;
  for (size_t i = 0; i < static_cast<size_t>(std::max(count, 0)); ++i) {
    if (drop[i]) continue;
    if (kept != i) std::copy_n(rows + i * w, w, rows + kept * w);
    ++kept;
  }
  return static_cast<int32_t>(kept);
}

void hintleftout(const char* text) {
  msgtext(text);
  noterunhint(text);
}

namespace {

std::string shortsource(const std::string& source) { return source.size() > 300 ? source.substr(0, 300) : source; }

std::string repeatedlist(const SettleReport& r) {
  std::string ids;
  for (const int32_t id : r.repeatedids) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
  if (r.renumbered + r.unnumbered > static_cast<int32_t>(r.repeatedids.size())) ids += ", ...";
  return ids;
}

// The families of elements left out, as the parts of one message.
std::string elementparts(const SettleReport& r, SettleNamer namer) {
  const auto name = [namer](const int32_t* f) { return namer ? namer(f[1], f[2]) : std::string("element"); };
  std::string parts;
  char piece[600];
  const auto add = [&parts, &piece] { parts += (parts.empty() ? "" : "; ") + std::string(piece); };
  if (r.nonode > 0) {
    std::snprintf(piece, sizeof piece, loadtext(65922).c_str(), r.nonode, r.nonodeelem, r.nonodenode);
    add();
  }
  if (r.flat > 0) {
    std::snprintf(piece, sizeof piece, loadtext(65923).c_str(), r.flat, name(r.firstflat).c_str(), r.firstflat[0]);
    add();
  }
  if (r.crossing > 0) {
    std::snprintf(piece, sizeof piece, loadtext(65924).c_str(), r.crossing, name(r.firstcrossing).c_str(),
                  r.firstcrossing[0]);
    add();
  }
  if (r.unnumbered > 0) {
    std::snprintf(piece, sizeof piece, loadtext(65925).c_str(), r.unnumbered, repeatedlist(r).c_str());
    add();
  }
  return parts;
}

}  // namespace

std::vector<std::string> settledtexts(const SettleReport& r, const std::string& source, SettleNamer namer) {
  const std::string shown = shortsource(source);
  std::vector<std::string> texts;
  char text[1600];
  if (r.elementsleftout() > 0) {
    std::snprintf(text, sizeof text, loadtext(65921).c_str(), shown.c_str(), r.elementsleftout(),
                  elementparts(r, namer).c_str());
    texts.emplace_back(text);
  }
  if (r.outofrange > 0) {
    std::snprintf(text, sizeof text, loadtext(66240).c_str(), r.outofrange, r.firstoutofrange, r.numbered,
                  r.numberedfrom);
    texts.emplace_back(text);
  }
  if (r.renumbered > 0) {
    std::snprintf(text, sizeof text, loadtext(65832).c_str(), r.renumbered, repeatedlist(r).c_str(), r.firstnewid);
    texts.emplace_back(text);
  }
  if (r.recordsleftout() > 0) {
    std::string parts;
    char piece[400];
    if (r.unknownrecords > 0) {
      std::snprintf(piece, sizeof piece, loadtext(65927).c_str(), r.unknownrecords, r.firstunknownid);
      parts = piece;
    }
    if (r.repeatedrecords > 0) {
      std::snprintf(piece, sizeof piece, loadtext(65928).c_str(), r.repeatedrecords, r.firstrepeatedid);
      parts += (parts.empty() ? "" : "; ") + std::string(piece);
    }
    std::snprintf(text, sizeof text, loadtext(65926).c_str(), shown.c_str(), r.recordsleftout(), parts.c_str());
    texts.emplace_back(text);
  }
  return texts;
}

void saysettled(const SettleReport& r, const std::string& source, SettleNamer namer) {
  for (const std::string& text : settledtexts(r, source, namer)) hintleftout(text.c_str());
}

void refuseemptyread(const std::string& source) {
  char text[600];
  std::snprintf(text, sizeof text, loadtext(65929).c_str(), shortsource(source).c_str());
  msgtext(text);
  noterunfailure(text);
}
