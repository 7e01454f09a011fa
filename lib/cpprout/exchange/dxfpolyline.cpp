#include "cpprout/exchange/dxfpolyline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>

#include "cpprout/framework/messages.h"
#include "cpprout/model/edgenodelists.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/settle.h"

namespace {

using Entries = std::vector<int32_t>;

const double kUp[3] = {0, 0, 1};

const float* pt(const float* points, int32_t i) { return points + 3 * static_cast<size_t>(i); }

float euclid(const float* a, const float* b) {
  const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Writes the entries into the row from word 4 on; false (the stats count it) when they do
// not fit.
bool writeentries(const Entries& e, int32_t* row, DxfReadStats& stats) {
  if (static_cast<int32_t>(e.size()) > kDxfMaxEntries) {
    ++stats.longoutlines;
    return false;
  }
  std::fill(row + 4, row + kDxfRowWidth, 0);
  std::copy(e.begin(), e.end(), row + 4);
  return true;
}

int32_t result(int32_t type, const Entries& e, int32_t* row, DxfReadStats& stats) {
  if (type <= 0 || !writeentries(e, row, stats)) return -1;
  row[1] = type;
  return type;
}

// The most points an outline takes with the points of its arcs (48 MB of them).
constexpr double kMostOutlinePoints = 1 << 22;
// The most intermediate nodes an edge of a type ending in 5 carries.
constexpr size_t kMaxEdgeNodes = 8;
// The words a row of types 35 and 45 has for its nodes (words 4..23): corners and edge lists.
constexpr int32_t kOutlineSlots = 20;

// Which points of a polyline's outline were drawn (1-based, by position): its vertices. The
// others are points the reader put on the arcs of bulges: they only fill the room an element
// leaves, and never take a vertex's place.
using Drawn = std::vector<char>;

Drawn alldrawn(int32_t n, const char* drawn) {
  Drawn d(static_cast<size_t>(n) + 1, 1);
  if (drawn)
    for (int32_t k = 1; k <= n; ++k) d[static_cast<size_t>(k)] = drawn[k] ? 1 : 0;
  return d;
}

// The entries of a run (in order) that a row keeps when it holds at most room of them: every
// one that must stay (a drawn vertex, a corner), and of the others as many as fit, evenly
// spread. False (kept untouched) when those that must stay do not fit.
bool thinrun(const Entries& run, const std::vector<char>& stays, size_t room, Entries& kept) {
  const size_t must = static_cast<size_t>(std::count(stays.begin(), stays.end(), 1));
  if (must > room) return false;
  const size_t others = run.size() - must, take = std::min(others, room - must);
  Entries out;
  size_t seen = 0, next = 1;  // the ordinal of the next other point to take
  const auto pick = [&](size_t j) { return j * (others + 1) / (take + 1); };
  for (size_t i = 0; i < run.size(); ++i) {
    if (stays[i]) {
      out.push_back(run[i]);
      continue;
    }
    ++seen;
    if (next <= take && seen == pick(next)) {
      out.push_back(run[i]);
      ++next;
    }
  }
  kept = std::move(out);
  return true;
}

// The corners in order with their edge lists (corner to next corner, the last edge back to
// point 1 = point n), leaving out the points skip marks (null: none). An edge keeps every
// drawn point and at most kMaxEdgeNodes; the lists take at most slots words with the corners
// (an edge without nodes takes one; slots 0: no limit), arc points going where they are
// densest. Drawn points that do not fit refuse the loop (counted as too long). The type:
// 30/40 without intermediate points, 32/42 with at most one per edge, else 35/45. orig maps
// loop positions to the numbers written.
int32_t edgeform(const std::vector<int32_t>& corners, int32_t n, const std::vector<char>* skip,
                 const std::vector<int32_t>& orig, const Drawn& drawn, int32_t slots, Entries& e,
                 DxfReadStats& stats) {
  const size_t nc = corners.size();
  std::vector<Entries> lists(nc);
  std::vector<std::vector<char>> stays(nc);
  std::vector<size_t> must(nc, 0), others(nc, 0), take(nc, 0);
  size_t words = 0;
  bool toolong = false;
  for (size_t i = 0; i < nc; ++i) {
    const int32_t from = corners[i];
    const int32_t to = i + 1 < nc ? corners[i + 1] : n;
    for (int32_t k = from + 1; k < to; ++k) {
      if (skip && (*skip)[static_cast<size_t>(k)]) continue;
      lists[i].push_back(k);
      stays[i].push_back(drawn[static_cast<size_t>(k)]);
      (drawn[static_cast<size_t>(k)] ? must[i] : others[i]) += 1;
    }
    words += std::max<size_t>(must[i], 1);
    toolong = toolong || must[i] > kMaxEdgeNodes;
  }
  const size_t room = slots > 0 ? static_cast<size_t>(slots) - std::min(nc, static_cast<size_t>(slots)) : SIZE_MAX;
  if (toolong || words > room) {
    ++stats.longoutlines;
    return -1;
  }
  // The arc points, one at a time, to the edge where they lie densest among those kept.
  for (size_t left = room - words;;) {
    size_t best = nc;
    double density = 0;
    for (size_t i = 0; i < nc; ++i) {
      const size_t now = must[i] + take[i];
      const size_t cost = now == 0 ? 0 : 1;
      if (take[i] >= others[i] || now >= kMaxEdgeNodes || cost > left) continue;
      const double d = static_cast<double>(others[i]) / static_cast<double>(take[i] + 1);
      if (best == nc || d > density) {
        best = i;
        density = d;
      }
    }
    if (best == nc) break;
    left -= must[best] + take[best] == 0 ? 0 : 1;
    ++take[best];
  }
  e.clear();
  for (int32_t c : corners) e.push_back(orig[static_cast<size_t>(c)]);
  size_t longest = 0;
  for (size_t i = 0; i < nc; ++i) {
    Entries list;
    thinrun(lists[i], stays[i], must[i] + take[i], list);
    for (int32_t& v : list) v = orig[static_cast<size_t>(v)];
    longest = std::max(longest, list.size());
    if (list.empty()) {
      e.push_back(0);
    } else {
      list.back() = -list.back();
      e.insert(e.end(), list.begin(), list.end());
    }
  }
  const bool quad = nc == 4;
  if (longest == 0) {
    e.resize(nc);
    return quad ? 40 : 30;
  }
  if (longest == 1) {
    for (int32_t& v : e) v = std::abs(v);
    return quad ? 42 : 32;
  }
  return quad ? 45 : 35;
}

// A polygon's node list 1, then the points of 2..n - 1 its entries name (a corner positive,
// another point negative), then 1: the points that are neither drawn nor corners go first
// when it holds more than a row takes. False (counted as too long) when the others alone do
// not fit.
bool polygonentries(Entries& e, const Drawn& drawn, DxfReadStats& stats) {
  Entries run(e.begin() + 1, e.end() - 1), kept;
  std::vector<char> stays;
  for (int32_t v : run) stays.push_back(v > 0 || drawn[static_cast<size_t>(std::abs(v))] ? 1 : 0);
  if (!thinrun(run, stays, kDxfMaxEntries - 2, kept)) {
    ++stats.longoutlines;
    return false;
  }
  e = {1};
  e.insert(e.end(), kept.begin(), kept.end());
  e.push_back(1);
  return true;
}

std::vector<int32_t> identity(int32_t n) {
  std::vector<int32_t> o(static_cast<size_t>(n) + 1);
  for (int32_t i = 0; i <= n; ++i) o[static_cast<size_t>(i)] = i;
  return o;
}

int32_t anglesof(const float* points, int32_t n, const DxfPolylineSettings& s, const Drawn& drawn, int32_t slots,
                 Entries& e, DxfReadStats& stats) {
  // Its drawn points, each a node of the element, are more than a row holds.
  if (std::count(drawn.begin() + 1, drawn.begin() + n, 1) > kDxfMaxEntries) {
    ++stats.longoutlines;
    return -1;
  }
  if (n <= 3) return -1;
  if (n == 4) {
    e = {1, 2, 3};
    return 30;
  }
  std::vector<float> q(points, points + 3 * (static_cast<size_t>(n) + 1));
  int32_t a = 0, b = 0, c = 0;
  flattenpoints(q.data(), n, a, b, c);
  // The angles inside the loop: a loop that runs clockwise in the plane it was flattened
  // into is mirrored there (the order of its points, and so the element, stays).
  double twice = 0;
  for (int32_t i = 1; i < n; ++i)
    twice += static_cast<double>(q[3 * i]) * q[3 * i + 4] - static_cast<double>(q[3 * i + 3]) * q[3 * i + 1];
  if (twice < 0)
    for (int32_t i = 1; i <= n; ++i) q[3 * static_cast<size_t>(i) + 1] = -q[3 * static_cast<size_t>(i) + 1];
  std::vector<float> lengths(static_cast<size_t>(n) + 1, 0.0f), angles(static_cast<size_t>(n) + 1, 0.0f);
  polylinelengths(q.data(), n, lengths.data(), 1);
  polygonangles(q.data(), n, lengths.data(), angles.data(), 1);
  const float threshold = s.cornerangle < 10 ? 135.0f : s.cornerangle;
  std::vector<char> corner(static_cast<size_t>(n) + 1, 0);
  corner[1] = 1;
  int32_t count = 1;
  for (int32_t k = 2; k < n; ++k)
    if (angles[static_cast<size_t>(k)] < threshold) {
      corner[static_cast<size_t>(k)] = 1;
      ++count;
    }
  if (count < 3) return -1;
  if (s.polygonkind == 1 && count > 4) {
    e = {1};
    for (int32_t k = 2; k < n; ++k) e.push_back(corner[static_cast<size_t>(k)] ? k : -k);
    e.push_back(1);
    return polygonentries(e, drawn, stats) ? 105 : -1;
  }
  while (count > 4) {
    int32_t best = 0;
    for (int32_t k = 2; k < n; ++k)
      if (corner[static_cast<size_t>(k)] && angles[static_cast<size_t>(k)] > 10 &&
          (best == 0 || angles[static_cast<size_t>(k)] > angles[static_cast<size_t>(best)]))
        best = k;
    if (best == 0) return -1;  // only sharp corners left: no element of four
    corner[static_cast<size_t>(best)] = 0;
    --count;
  }
  if (count == 4 && n == 5) {
    e = {1, 2, 3, 4};
    return 40;
  }
  std::vector<int32_t> corners;
  for (int32_t k = 1; k < n; ++k)
    if (corner[static_cast<size_t>(k)]) corners.push_back(k);
  return edgeform(corners, n, nullptr, identity(n), drawn, slots, e, stats);
}

int32_t lengthsof(const float* points, int32_t n, const DxfPolylineSettings& s, const Drawn& drawn, int32_t slots,
                  Entries& e, DxfReadStats& stats) {
  if (n < 6) return -1;
  const float ratio = s.lengthratio <= 0 ? 200.0f : s.lengthratio;
  std::vector<float> q(points, points + 3 * (static_cast<size_t>(n) + 1));
  std::vector<int32_t> orig = identity(n);
  Drawn d = drawn;
  // Only a straight drawn side (from a vertex to the next) marks a corner by its shortness:
  // the pieces of an arc are as short as its points are dense.
  const auto straight = [&d](int32_t k) { return d[static_cast<size_t>(k)] && d[static_cast<size_t>(k) + 1]; };
  std::vector<float> lengths;
  const auto measure = [&] {
    lengths.assign(static_cast<size_t>(n) + 1, 0.0f);
    for (int32_t k = 1; k < n; ++k) lengths[static_cast<size_t>(k)] = euclid(pt(q.data(), k), pt(q.data(), k + 1));
  };
  measure();
  float longest = 0;
  for (int32_t k = 1; k < n; ++k) longest = std::max(longest, lengths[static_cast<size_t>(k)]);
  const float threshold = longest / ratio;
  std::vector<char> corner;
  for (bool restart = true; restart;) {
    restart = false;
    corner.assign(static_cast<size_t>(n) + 1, 0);
    corner[1] = 1;
    for (int32_t k = 2; k < n; ++k) {
      if (lengths[static_cast<size_t>(k)] >= threshold || !straight(k)) continue;
      corner[static_cast<size_t>(k)] = 1;
      if (k + 1 < n && lengths[static_cast<size_t>(k + 1)] < threshold && straight(k + 1)) {
        // Three points close together: the middle one goes.
        q.erase(q.begin() + 3 * (k + 1), q.begin() + 3 * (k + 2));
        orig.erase(orig.begin() + k + 1);
        d.erase(d.begin() + k + 1);
        --n;
        measure();
        restart = true;
        break;
      }
    }
  }
  // The point after a corner that a short segment marks is its twin: left out.
  std::vector<int32_t> corners;
  std::vector<char> twin(static_cast<size_t>(n) + 1, 0);
  for (int32_t k = 1; k < n; ++k) {
    if (!corner[static_cast<size_t>(k)]) continue;
    corners.push_back(k);
    if (k >= 2) twin[static_cast<size_t>(k + 1)] = 1;
  }
  if (corners.size() < 3) return -1;
  if (corners.size() > 4 || s.polygonkind == 1) {
    e = {1};
    for (int32_t k = 2; k < n; ++k) {
      if (corner[static_cast<size_t>(k)]) e.push_back(orig[static_cast<size_t>(k)]);
      else if (!twin[static_cast<size_t>(k)]) e.push_back(-orig[static_cast<size_t>(k)]);
    }
    e.push_back(1);
    return polygonentries(e, drawn, stats) ? 105 : -1;
  }
  return edgeform(corners, n, &twin, orig, d, slots, e, stats);
}

// The edge lists of a classified loop, one per corner edge: its entries (made negative at
// the end when negative is set), at most 10 each; empty for plain types.
std::vector<Entries> looplists(int32_t type, const Entries& e, bool negative) {
  const int32_t corners = type / 10 == 4 ? 4 : 3;
  std::vector<Entries> lists(static_cast<size_t>(corners));
  const int32_t units = type % 10;
  if (units == 2) {
    for (int32_t i = 0; i < corners; ++i) {
      const int32_t v = e[static_cast<size_t>(corners + i)];
      if (v != 0) lists[static_cast<size_t>(i)] = {negative ? -std::abs(v) : std::abs(v)};
    }
  } else if (units == 5) {
    size_t p = static_cast<size_t>(corners);
    for (int32_t i = 0; i < corners && p < e.size(); ++i) {
      Entries& l = lists[static_cast<size_t>(i)];
      if (e[p] == 0) {
        ++p;
        continue;
      }
      while (p < e.size()) {
        const int32_t v = e[p++];
        if (l.size() < 10) l.push_back(std::abs(v));
        if (v < 0) break;
      }
      l.back() = -l.back();
    }
  }
  return lists;
}

void appendlist(Entries& e, const Entries& list) {
  if (list.empty()) e.push_back(0);
  else e.insert(e.end(), list.begin(), list.end());
}

// The closed outline of a loop k..p in the polyline's numbering.
struct Loop {
  int32_t first, last, type;
  Entries entries;
};

// The open polyline of n points as line elements, each from a drawn point to a later one:
// one element while it has at most kMaxEdgeNodes drawn points between its ends, else a
// chain of elements as even as the drawn points allow, each with at most that many. Its arc
// points fill the room its drawn points leave, evenly spread. An element with nothing
// between its ends is a line (20), with one point a three-node line (22), else type 25.
std::vector<DxfRowEntries> openline(int32_t n, const Drawn& drawn) {
  Entries ends;
  for (int32_t k = 1; k <= n; ++k)
    if (drawn[static_cast<size_t>(k)] || k == 1 || k == n) ends.push_back(k);
  const size_t steps = ends.size() - 1, pieces = (steps + kMaxEdgeNodes) / (kMaxEdgeNodes + 1);
  std::vector<DxfRowEntries> out;
  for (size_t p = 0; p < pieces; ++p) {
    const int32_t a = ends[p * steps / pieces], b = ends[(p + 1) * steps / pieces];
    Entries run, list;
    std::vector<char> stays;
    for (int32_t k = a + 1; k < b; ++k) {
      run.push_back(k);
      stays.push_back(drawn[static_cast<size_t>(k)]);
    }
    thinrun(run, stays, kMaxEdgeNodes, list);
    if (list.empty()) {
      out.push_back({20, {a, b}});
    } else if (list.size() == 1) {
      out.push_back({22, {a, b, list[0]}});
    } else {
      list.back() = -list.back();
      Entries e = {a, b};
      e.insert(e.end(), list.begin(), list.end());
      out.push_back({25, e});
    }
  }
  return out;
}

// A polygon-mesh grid point: row r and column c from 0, wrapping in closed directions.
struct Grid {
  int32_t m, n;
  int32_t at(int32_t r, int32_t c) const { return (r % m) * n + (c % n) + 1; }
};

void readpolyface(DxfReader& reader, const PolylineInfo& info, DxfEntity& ent, DxfReadStats& stats) {
  int32_t m = info.m, faces = info.n;
  if (faces == 0) m = faces = 500;
  const int32_t capacity = m + 5 > kDxfPointCapacity ? m + 10 : kDxfPointCapacity;
  const int32_t facecapacity = std::max(faces, 0) + 10;
  std::vector<std::array<int32_t, 4>> table;
  bool started = false;
  while (reader.nextdxfentity(true) == DxfStep::entity) {
    const ResultBuffer* chain = resbufchain();
    const ResultBuffer* f = findgroup(chain, 70);
    const int32_t flags = f ? f->value.i : 0;
    if (!started && flags == 192) {
      const ResultBuffer* p = findgroup(chain, 10);
      if (ent.npoints < capacity) {
        if (p) ent.addpoint(p->value.point[0], p->value.point[1], p->value.point[2]);
        else ent.addpoint(0, 0, 0);
      }
    } else if (flags == 128) {
      started = true;
      std::array<int32_t, 4> face{};
      for (int32_t k = 0; k < 4; ++k) {
        const ResultBuffer* g = findgroup(chain, 71 + k);
        face[static_cast<size_t>(k)] = g ? std::abs(static_cast<int32_t>(g->value.i)) : 0;
      }
      table.push_back(face);
      if (static_cast<int32_t>(table.size()) >= facecapacity) break;
    }
  }
  for (const auto& f : table) {
    // A face that names a vertex the mesh does not have is left out.
    bool valid = f[3] <= ent.npoints;
    for (int32_t k = 0; k < 3; ++k) valid = valid && f[static_cast<size_t>(k)] >= 1 && f[static_cast<size_t>(k)] <= ent.npoints;
    if (!valid) {
      ++stats.droppedfaces;
      continue;
    }
    int32_t* row = ent.row(ent.addrow());
    row[1] = f[3] == 0 ? 30 : 40;
    for (int32_t k = 0; k < 4; ++k) row[4 + k] = f[static_cast<size_t>(k)];
  }
}

// Vertices of a POLYLINE; bulges (when given) receives each one's bulge (group 42, 0
// without one), 1-based like the points.
void readpolylinevertices(DxfReader& reader, int32_t wanted, DxfEntity& ent, int64_t capacity,
                          std::vector<double>* bulges) {
  while (ent.npoints < capacity && reader.nextdxfentity(true) == DxfStep::entity) {
    const ResultBuffer* chain = resbufchain();
    const ResultBuffer* f = findgroup(chain, 70);
    if (wanted != 0 && f && f->value.i != wanted) continue;
    const ResultBuffer* p = findgroup(chain, 10);
    if (p) ent.addpoint(p->value.point[0], p->value.point[1], p->value.point[2]);
    else ent.addpoint(0, 0, 0);
    if (bulges) {
      const ResultBuffer* b = findgroup(chain, 42);
      bulges->push_back(b ? b->value.real : 0.0);
    }
  }
}

// The angle between two points of an arc that the arc segments of polylines take at most:
// small enough that the points along an arc stay below the corner angle and so become
// intermediate nodes of an edge, never corners. Degrees.
double arcstep(const DxfPolylineSettings& s) {
  const double threshold = s.cornerangle < 10 ? 135.0 : s.cornerangle;
  return std::clamp((180.0 - threshold) * 0.75, 2.0, 30.0);
}

// Whether the segment from a to b (chord long) with the bulge is an arc: its sagitta, the
// distance of the arc's middle from the chord (|bulge| x chord / 2), reaches the spacing of
// the floats that hold the points at the segment's size and place. A bulge below that is a
// straight side: the points of its arc would lie on the chord, and its centre, ever farther
// away as the bulge goes to zero, could no longer place them on the arc.
bool bowsout(double bulge, const float* a, const float* b, double chord) {
  const double size = std::max({chord, std::fabs(static_cast<double>(a[0])), std::fabs(static_cast<double>(a[1])),
                                std::fabs(static_cast<double>(b[0])), std::fabs(static_cast<double>(b[1]))});
  return std::fabs(bulge) * chord / 2 >= std::numeric_limits<float>::epsilon() * size;
}

// The points of the outline with its arc segments: a segment whose start vertex has a
// bulge b that bows out (bowsout) is the arc of included angle 4 atan(b) (counter-clockwise for b > 0) from
// it to the next vertex, and gets points along that arc at most arcstep apart. Of a closed
// outline the last vertex's bulge shapes the closing segment, which then ends at point 1
// again. Points in the polyline's own (object) coordinates; z goes linearly. drawn receives
// for every point (1-based) whether it is a vertex (or that closing point 1) or on an arc.
// False (ent as it was) when the outline would take more than kMostOutlinePoints points.
bool addarcpoints(DxfEntity& ent, const std::vector<double>& bulges, bool closed, double stepdegrees, Drawn& drawn) {
  const int32_t n = ent.npoints;
  drawn.assign(static_cast<size_t>(n) + 1, 1);
  // The points the arcs would take at most: a polyline of more is refused before they are
  // made (the vertices of a file can be many, and so can its arcs).
  const double step = stepdegrees * std::numbers::pi / 180;
  double most = n;
  bool any = false;
  for (int32_t i = 1; i <= n; ++i) {
    const double bulge = bulges[static_cast<size_t>(i)];
    any = any || bulge != 0;
    if (bulge != 0) most += std::ceil(4 * std::fabs(std::atan(bulge)) / step) + 1;
  }
  if (!any || n < 2) return true;
  if (most > kMostOutlinePoints) return false;
  // The closing segment exists when the last vertex does not lie on the first already.
  const float d12 = cityblock(ent.point(1), ent.point(2));
  const bool closing = closed && n >= 3 && d12 != 0 && cityblock(ent.point(n), ent.point(1)) > 0.01f * d12;
  const std::vector<float> old(ent.points);
  const auto P = [&old](int32_t i) { return old.data() + 3 * static_cast<size_t>(i); };
  ent.clear();
  drawn.assign(1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    ent.addpoint(P(i));
    drawn.push_back(1);
    const bool last = i == n;
    if (last && !closing) break;
    const float* a = P(i);
    const float* b = P(last ? 1 : i + 1);
    const double bulge = bulges[static_cast<size_t>(i)];
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double chord = std::hypot(dx, dy);
    if (chord > 0 && bowsout(bulge, a, b, chord)) {
      const double theta = 4 * std::atan(bulge);
      // Centre: from the chord's middle along its left normal by (c / 2) / tan(theta / 2).
      const double h = chord / 2 / std::tan(theta / 2);
      const double cx = (a[0] + b[0]) / 2.0 - dy / chord * h, cy = (a[1] + b[1]) / 2.0 + dx / chord * h;
      const double r = std::hypot(a[0] - cx, a[1] - cy), start = std::atan2(a[1] - cy, a[0] - cx);
      const int32_t pieces = std::max(2, static_cast<int32_t>(std::ceil(std::fabs(theta) / step - 1e-9)));
      for (int32_t k = 1; k < pieces; ++k) {
        const double t = static_cast<double>(k) / pieces, w = start + t * theta;
        const double x = cx + r * std::cos(w), y = cy + r * std::sin(w), z = a[2] + t * (b[2] - a[2]);
        if (std::isfinite(static_cast<float>(x)) && std::isfinite(static_cast<float>(y))) {
          ent.addpoint(x, y, z);
          drawn.push_back(0);
        }
      }
    }
    if (last) {
      ent.addpoint(P(1));
      drawn.push_back(1);
    }
  }
  return true;
}

// The sense of rotation of the closed loop 1..n (point n repeats point 1) seen from up:
// positive counter-clockwise, negative clockwise. It is the loop's area normal (Newell's
// sum) along up; a loop seen edge-on from there takes the largest component of its normal
// instead, so that loops in parallel planes always agree.
double loopsense(const float* points, int32_t n, const double* up) {
  double nrm[3] = {0, 0, 0};
  for (int32_t i = 1; i < n; ++i) {
    const float* p = pt(points, i);
    const float* q = pt(points, i + 1);
    nrm[0] += (static_cast<double>(p[1]) - q[1]) * (static_cast<double>(p[2]) + q[2]);
    nrm[1] += (static_cast<double>(p[2]) - q[2]) * (static_cast<double>(p[0]) + q[0]);
    nrm[2] += (static_cast<double>(p[0]) - q[0]) * (static_cast<double>(p[1]) + q[1]);
  }
  const double along = nrm[0] * up[0] + nrm[1] * up[1] + nrm[2] * up[2];
  const double size = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
  const double upsize = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
  if (std::fabs(along) > 1e-6 * size * upsize) return along;
  double largest = 0;
  for (double c : nrm)
    if (std::fabs(c) > std::fabs(largest)) largest = c;
  return largest;
}

// One closed loop (point n repeats point 1) classified by its corner angles or by its
// short segments. A loop drawn clockwise seen from up is taken the other way round from
// point 1 (1, n - 1, ..., 2, 1), so that its angles are the inner ones and its element
// runs counter-clockwise as every other; its entries keep the loop's own numbering.
int32_t classifyloop(const float* points, int32_t n, bool bylengths, const DxfPolylineSettings& s, const double* up,
                     const Drawn& drawn, int32_t slots, Entries& e, DxfReadStats& stats) {
  const auto classify = [&](const float* p, const Drawn& d) {
    return bylengths ? lengthsof(p, n, s, d, slots, e, stats) : anglesof(p, n, s, d, slots, e, stats);
  };
  if (loopsense(points, n, up) >= 0) return classify(points, drawn);
  const auto turned = [n](int32_t k) { return k == 1 || k == n ? k : n + 1 - k; };
  std::vector<float> r(3 * (static_cast<size_t>(n) + 1), 0.0f);
  Drawn rd(static_cast<size_t>(n) + 1, 0);
  for (int32_t k = 1; k <= n; ++k) {
    std::copy_n(pt(points, turned(k)), 3, r.data() + 3 * static_cast<size_t>(k));
    rd[static_cast<size_t>(k)] = drawn[static_cast<size_t>(turned(k))];
  }
  const int32_t type = classify(r.data(), rd);
  for (int32_t& v : e)
    if (v != 0) v = v > 0 ? turned(v) : -turned(-v);
  return type;
}

}  // namespace

PolylineInfo polylinekind(const ResultBuffer* chain) {
  PolylineInfo info;
  const ResultBuffer* head = findgroup(chain, 0);
  if (!head || !head->value.text) return info;
  const int32_t kind = dxfkindofname(head->value.text);
  if (kind != kDxfPolyline && kind != kDxfLwpolyline) return info;
  info.lwpolyline = kind == kDxfLwpolyline;
  if (const ResultBuffer* g = findgroup(chain, 70)) info.flags = g->value.i;
  // Flag 128 (linetype generation) says nothing about the shape.
  const int32_t f = info.flags & ~128;
  if (info.lwpolyline || f == 0 || f == 1) info.kind = 3;
  else if (f & 64) info.kind = 5;
  else if (f & 8) info.kind = 4;
  else if ((f & 4) && (f & 16)) info.kind = 2;
  else info.kind = 1;
  const int32_t mcode = info.kind == 2 ? 73 : 71;
  if (const ResultBuffer* g = findgroup(chain, mcode)) info.m = g->value.i;
  if (const ResultBuffer* g = findgroup(chain, mcode + 1)) info.n = g->value.i;
  if (const ResultBuffer* g = findgroup(chain, 38)) {
    info.haselevation = true;
    info.elevation = g->value.real;
  } else if (!info.lwpolyline && info.kind == 3) {
    // A 2D POLYLINE holds its elevation as the z of its own point.
    const ResultBuffer* p = findgroup(chain, 10);
    if (p && p->value.point[2] != 0) {
      info.haselevation = true;
      info.elevation = p->value.point[2];
    }
  }
  if (const ResultBuffer* g = findgroup(chain, 39)) info.thickness = g->value.real;
  if (const ResultBuffer* g = findgroup(chain, 210)) std::copy(g->value.point, g->value.point + 3, info.normal);
  return info;
}

int32_t readlwpolylinevertices(const ResultBuffer* chain, DxfEntity& ent, int32_t capacity,
                                std::vector<double>* bulges) {
  const ResultBuffer* count = findgroup(chain, 90);
  if (!count || count->value.count == 0) return 0;
  for (const ResultBuffer* g = chain; g; g = g->next) {
    if (g->code == 10) {
      if (ent.npoints >= capacity) break;
      ent.addpoint(g->value.point[0], g->value.point[1], g->value.point[2]);
      if (bulges) bulges->push_back(0.0);
    } else if (g->code == 42 && bulges && ent.npoints > 0) {
      bulges->back() = g->value.real;  // of the vertex before it
    }
  }
  return ent.npoints;
}

namespace {

// Whether the closed loop of points first..last (point last on point first) crosses or
// touches itself, judged by all its points: the points that become intermediate or mid-side
// nodes of an element draw its outline as much as its corners do.
bool drawnloopcrosses(const float* points, int32_t first, int32_t last) {
  const int32_t k = last - first;
  if (k < 3) return false;
  const auto loop = std::make_unique<double[][3]>(static_cast<size_t>(k));
  for (int32_t i = 0; i < k; ++i) std::copy_n(pt(points, first + i), 3, loop[i]);
  return outlinecrossesitself(loop.get(), k);
}

// The row of a loop that crosses or touches itself: the polygon of all its points, which
// the settling of the reading leaves out as such (every reading by one rule).
int32_t drawnloop(int32_t first, int32_t last, int32_t* row, DxfReadStats& stats) {
  Entries e;
  for (int32_t i = first; i < last; ++i) e.push_back(i);
  e.push_back(first);
  return result(105, e, row, stats);
}

}  // namespace

int32_t classifybyangles(const float* points, int32_t n, int32_t* row, const DxfPolylineSettings& settings,
                         DxfReadStats& stats, const double* up, const char* drawn) {
  Entries e;
  const int32_t type =
      classifyloop(points, n, false, settings, up ? up : kUp, alldrawn(n, drawn), kOutlineSlots, e, stats);
  return result(type, e, row, stats);
}

int32_t classifybylengths(const float* points, int32_t n, int32_t* row, const DxfPolylineSettings& settings,
                          DxfReadStats& stats, const double* up, const char* drawn) {
  Entries e;
  const int32_t type =
      classifyloop(points, n, true, settings, up ? up : kUp, alldrawn(n, drawn), kOutlineSlots, e, stats);
  return result(type, e, row, stats);
}

int32_t polylinetomacro(const float* points, int32_t n, int32_t* row, const DxfPolylineSettings& s,
                        DxfReadStats& stats, const double* up, const char* drawnpoints,
                        std::vector<DxfRowEntries>* more) {
  if (n < 2) return -1;
  if (!up) up = kUp;
  const Drawn drawn = alldrawn(n, drawnpoints);
  Entries e;
  const float c = cityblock(pt(points, 1), pt(points, n)), d = cityblock(pt(points, 1), pt(points, 2));
  if ((n == 4 || n == 5) && d / 30 > c) {
    // A closed outline of three or four corners is judged as every other before an element
    // is made of its angles: a bow tie has angles that fit a triangle with its mid-side node.
    if (drawnloopcrosses(points, 1, n)) return drawnloop(1, n, row, stats);
    return classifybyangles(points, n, row, s, stats, up, drawnpoints);
  }
  if (s.polygonkind == 2) {
    // Its points (but the last when it closes the outline on point 1), counter-clockwise and
    // closed by point 1; arc points make room for the drawn ones where a row would overflow.
    const int32_t last = n > 2 && c <= 0.01f * d ? n - 1 : n;
    if (last < 3) return -1;  // a polygon needs three corners before it closes
    Entries run, kept;
    std::vector<char> stays;
    for (int32_t k = 1; k <= last; ++k) {
      run.push_back(k);
      stays.push_back(k == 1 || drawn[static_cast<size_t>(k)] ? 1 : 0);
    }
    if (!thinrun(run, stays, kDxfMaxEntries - 1, kept)) {
      ++stats.longoutlines;
      return -1;
    }
    const int32_t k = static_cast<int32_t>(kept.size()) + 1;
    if (k < 4) return -1;
    std::vector<float> loop(3, 0.0f);
    for (int32_t v : kept) loop.insert(loop.end(), pt(points, v), pt(points, v) + 3);
    loop.insert(loop.end(), pt(points, 1), pt(points, 1) + 3);
    const bool turn = loopsense(loop.data(), k, up) < 0;
    e.push_back(1);
    for (int32_t i = 2; i < k; ++i) e.push_back(kept[static_cast<size_t>(turn ? k + 1 - i : i) - 1]);
    e.push_back(1);
    return result(400, e, row, stats);
  }
  const float ratio = s.lengthratio <= 0 ? 200.0f : s.lengthratio;
  // Uneven sides mark corners by their length: the drawn straight sides are judged (the
  // pieces of an arc are as short as its points are dense).
  float longest = 0, shortest = 1e30f;
  for (int32_t k = 1; k < n; ++k) {
    const float l = euclid(pt(points, k), pt(points, k + 1));
    longest = std::max(longest, l);
    if (drawn[static_cast<size_t>(k)] && drawn[static_cast<size_t>(k) + 1]) shortest = std::min(shortest, l);
  }
  const bool bylengths = longest / ratio > shortest;
  const float tolerance = longest / ratio;
  // Loops close at a drawn point (an arc may pass close to where it started).
  std::vector<Loop> loops;
  for (int32_t k = 1; k < n;) {
    int32_t p = 0;
    for (int32_t q = k + 1; q <= n && p == 0; ++q) {
      const float* a = pt(points, k);
      const float* b = pt(points, q);
      if (drawn[static_cast<size_t>(q)] && std::fabs(a[0] - b[0]) <= tolerance &&
          std::fabs(a[1] - b[1]) <= tolerance && std::fabs(a[2] - b[2]) <= tolerance)
        p = q;
    }
    if (p == 0) break;  // a part after the last loop that does not close is not read
    loops.push_back({k, p, 0, {}});
    k = p + 1;
  }
  // A loop of more drawn points than an element could hold even with every corner drawn twice
  // is refused before its shape is judged (which takes time growing with its square).
  for (const Loop& l : loops)
    if (std::count(drawn.begin() + l.first, drawn.begin() + l.last, 1) > 2 * kDxfMaxEntries) {
      ++stats.longoutlines;
      return -1;
    }
  if (loops.empty()) {
    std::vector<DxfRowEntries> pieces = openline(n, drawn);
    // A chain of elements needs a caller that takes them all.
    if (pieces.size() > 1 && !more) {
      ++stats.longoutlines;
      return -1;
    }
    if (more) more->assign(pieces.begin() + 1, pieces.end());
    return result(pieces[0].type, pieces[0].entries, row, stats);
  }
  // The faces: one loop, or the bottom and top of stacked ones (the loops between them
  // give the vertical edges their nodes).
  for (const Loop* l : {&loops.front(), &loops.back()})
    if (drawnloopcrosses(points, l->first, l->last)) return drawnloop(l->first, l->last, row, stats);
  for (Loop& l : loops) {
    const int32_t count = l.last - l.first + 1;
    const float* from = pt(points, l.first - 1);  // 1-based view of the loop
    const Drawn own(drawn.begin() + l.first - 1, drawn.begin() + l.last + 1);
    // One loop is the element: its lists take the words of its row; stacked loops give their
    // lists to a solid's row, which is judged whole.
    l.type = classifyloop(from, count, bylengths, s, up, own, loops.size() == 1 ? kOutlineSlots : 0, l.entries, stats);
    if (l.type <= 0) return -1;
    for (int32_t& v : l.entries)
      if (v != 0) v = v > 0 ? v + l.first - 1 : v - (l.first - 1);
  }
  if (loops.size() == 1) return result(loops[0].type, loops[0].entries, row, stats);
  // Stacked outlines of one solid.
  const int32_t family = loops[0].type / 10;
  if (family != 3 && family != 4) return -1;
  for (const Loop& l : loops)
    if (l.type / 10 != family) return -1;
  const int32_t corners = family == 4 ? 4 : 3;
  const Loop& bottom = loops.front();
  const Loop& top = loops.back();
  const bool plain = loops.size() == 2 && bottom.type % 10 == 0 && top.type % 10 == 0;
  const int32_t type = family == 4 ? (plain ? 80 : 85) : (plain ? 60 : 65);
  e.assign(bottom.entries.begin(), bottom.entries.begin() + corners);
  e.insert(e.end(), top.entries.begin(), top.entries.begin() + corners);
  if (!plain) {
    // The edge lists as a row of a solid stores them: bottom, vertical, top.
    for (const Entries& l : looplists(bottom.type, bottom.entries, true)) appendlist(e, l);
    for (int32_t j = 0; j < corners; ++j) {
      Entries vertical;
      for (size_t i = 1; i + 1 < loops.size(); ++i) vertical.push_back(loops[i].entries[static_cast<size_t>(j)]);
      if (!vertical.empty()) vertical.back() = -vertical.back();
      appendlist(e, vertical);
    }
    for (const Entries& l : looplists(top.type, top.entries, true)) appendlist(e, l);
  }
  return result(type, e, row, stats);
}

int32_t solidtemplate(const float* points, int32_t n, int32_t* row) {
  struct Template {
    int32_t n, a, b, type;
    std::initializer_list<int32_t> nodes;
  };
  static const Template templates[] = {
      {8, 4, 5, 60, {1, 2, 3, 5, 6, 7}},
      {10, 5, 6, 80, {1, 2, 3, 4, 6, 7, 8, 9}},
      {15, 7, 9, 62, {1, 3, 5, 9, 11, 13, 2, 4, 6, 8, 0, 0, 10, 12, 14}},
      {19, 9, 11, 82, {1, 3, 5, 7, 11, 13, 15, 17, 2, 4, 6, 8, 10, 0, 0, 0, 12, 14, 16, 18}},
      {29, 13, 17, 62, {1, 5, 9, 17, 21, 25, 3, 7, 11, 15, 0, 0, 19, 23, 27}},
      {37, 17, 21, 82, {1, 5, 9, 13, 21, 25, 29, 33, 3, 7, 11, 15, 19, 0, 0, 0, 23, 27, 31, 35}},
  };
  for (const Template& t : templates) {
    if (t.n != n) continue;
    const float d = cityblock(pt(points, 1), pt(points, 2)) / 200;
    if (cityblock(pt(points, 1), pt(points, t.a)) + cityblock(pt(points, t.b), pt(points, n)) > d) return 0;
    std::fill(row + 4, row + kDxfRowWidth, 0);
    std::copy(t.nodes.begin(), t.nodes.end(), row + 4);
    row[1] = t.type;
    return t.type;
  }
  return 0;
}

void takeverticalmids(StructureContainer& target, int32_t type, int32_t* row, DxfEntity& ent) {
  const int32_t need = type / 10 == 6 ? 2 : 3;
  StructureContainer& t = target;
  if (!t.hasrows() || t.elemcount < need) return;
  for (int32_t j = t.elemcount - need + 1; j <= t.elemcount; ++j)
    if (t.row(j)[1] < 20 || t.row(j)[1] > 29) return;
  int32_t mids[3] = {0, 0, 0};  // of the last line, the one before it, the third last
  for (int32_t i = 0; i < need; ++i) {
    const int32_t* line = t.row(t.elemcount - i);
    mids[i] = line[1] == 21 || line[1] == 22 ? line[6] : (t.rowwidth > 7 ? std::abs(line[7]) : 0);
  }
  for (int32_t i = 0; i < need; ++i) std::fill(t.editrow(t.elemcount - i), t.editrow(t.elemcount - i) + t.rowwidth, 0);
  t.elemcount -= need;
  if (type != 62 && type != 82) return;
  const int32_t first = type == 62 ? 4 + 6 + 3 : 4 + 8 + 4;  // word of the first vertical mid node
  for (int32_t i = 0; i < need; ++i) {
    const int32_t v = mids[i];
    if (v < 1 || v > t.nodecount) continue;
    row[first + 1 + i] = ent.addpoint(t.coord(v));
  }
}

int32_t extrudeoutline(DxfEntity& ent, int32_t* row, const double* n, double thickness, DxfReadStats& stats) {
  double d[3] = {n[0], n[1], n[2]};
  double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (l < 1e-5) {
    d[0] = d[1] = 0;
    d[2] = l = 1;
  }
  for (double& v : d) v = thickness * v / l;
  const auto moved = [&ent, &d](int32_t v) {
    if (v == 0) return 0;
    const float* p = ent.point(std::abs(v));
    const int32_t q = ent.addpoint(p[0] + d[0], p[1] + d[1], p[2] + d[2]);
    return v < 0 ? -q : q;
  };
  const int32_t type = row[1];
  Entries e;
  int32_t out = -1;
  switch (type) {
    case 105: {
      e.assign(row + 4, row + kDxfRowWidth);
      size_t close = 0;
      for (size_t w = 1; w < e.size() && close == 0; ++w)
        if (e[w] == e[0]) close = w;
      if (close == 0) return -1;
      e.resize(close + 1);
      e.push_back(moved(e[0]));
      out = 105;
      break;
    }
    case 20:
      e = {row[4], row[5], moved(row[5]), moved(row[4])};
      out = 40;
      break;
    case 22:
      e = {row[4], row[5], moved(row[5]), moved(row[4]), row[6], 0, moved(row[6]), 0};
      out = 42;
      break;
    case 30:
    case 40:
    case 32:
    case 42:
    case 35:
    case 45: {
      // The corners, then the moved corners; then the edges: bottom, top, vertical.
      const int32_t k = type / 10;
      const int32_t units = type % 10;
      Entries lists;  // of a type ending in 5: the edge lists as they stand
      for (int32_t w = 4 + k, i = 0; units == 5 && i < k && w < kDxfRowWidth; ++i) {
        if (row[w] == 0) {
          lists.push_back(row[w++]);
          continue;
        }
        while (w < kDxfRowWidth) {
          lists.push_back(row[w]);
          if (row[w++] < 0) break;
        }
      }
      e.assign(row + 4, row + 4 + k);
      for (int32_t i = 0; i < k; ++i) e.push_back(moved(row[4 + i]));
      if (units == 2) {
        // Mid nodes: the bottom ones stay, vertical edges have none, the top ones move.
        for (int32_t i = 0; i < k; ++i) e.push_back(row[4 + k + i]);
        for (int32_t i = 0; i < k; ++i) e.push_back(0);
        for (int32_t i = 0; i < k; ++i) e.push_back(moved(row[4 + k + i]));
      } else if (units == 5) {
        // Bottom lists, vertical edges without nodes, top lists (the row order of a solid).
        e.insert(e.end(), lists.begin(), lists.end());
        for (int32_t i = 0; i < k; ++i) e.push_back(0);
        for (int32_t v : lists) e.push_back(moved(v));
      }
      out = (k == 3 ? 60 : 80) + units;
      break;
    }
    case 25: {
      Entries list;
      for (int32_t w = 6; w < kDxfRowWidth && row[w] != 0; ++w) {
        list.push_back(std::abs(row[w]));
        if (row[w] < 0) break;
      }
      e = {row[4], row[5], moved(row[5]), moved(row[4])};
      Entries top;
      for (int32_t v : list) top.push_back(moved(v));
      std::reverse(top.begin(), top.end());
      if (!list.empty()) list.back() = -list.back();
      if (!top.empty()) top.back() = -top.back();
      appendlist(e, list);
      e.push_back(0);
      appendlist(e, top);
      e.push_back(0);
      out = 45;
      break;
    }
    default: return -1;
  }
  return result(out, e, row, stats);
}

int32_t meshtoelements(DxfEntity& ent, int32_t m, int32_t n, int32_t flags, const DxfPolylineSettings& s) {
  if (ent.npoints < 1 || m < 2 || n < 2 || static_cast<int64_t>(m) * n > ent.npoints) return 0;
  const bool closedn = flags & 32, closedm = flags & 1;
  const int32_t sn = n - 1 + (closedn ? 1 : 0), sm = m - 1 + (closedm ? 1 : 0);
  int32_t type = s.meshtype;
  if (type != 42 && type != 45) type = 40;
  const auto count = [type](int32_t wanted, int32_t segments, bool closed) {
    int32_t v = std::min(wanted, segments);
    if (v == 0) v = type == 40 ? segments : type == 42 ? segments / 2 : segments / 4;
    if (closed && v == 1) v = 2;
    return std::max(v, 1);
  };
  const int32_t nn = count(s.meshn, sn, closedn), nm = count(s.meshm, sm, closedm);
  const Grid g{m, n};
  const auto P = [&ent, &g](int32_t r, int32_t c) { return ent.point(g.at(r, c)); };
  const float tolerance = std::max(cityblock(P(m / 2 - 1, n / 2), P(m / 2, n / 2)),
                                   cityblock(P(0, n / 2 - 1), P(0, n / 2))) / 1000;
  const int32_t before = ent.nrows;
  for (int32_t t = 1; t <= nm; ++t) {
    const int32_t r0 = (t - 1) * sm / nm, r1 = t * sm / nm;
    for (int32_t a = 1; a <= nn; ++a) {
      const int32_t c0 = (a - 1) * sn / nn, c1 = a * sn / nn;
      // Corners and, per edge, its grid points from its start corner on.
      const int32_t rc[4][2] = {{r0, c0}, {r0, c1}, {r1, c1}, {r1, c0}};
      int32_t corner[4];
      for (int32_t k = 0; k < 4; ++k) corner[k] = g.at(rc[k][0], rc[k][1]);
      Entries lists[4];
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t* from = rc[k];
        const int32_t* to = rc[(k + 1) % 4];
        const int32_t dr = to[0] - from[0], dc = to[1] - from[1];
        const int32_t steps = std::abs(dr) + std::abs(dc);
        const auto at = [&](int32_t step) {
          return g.at(from[0] + (dr > 0 ? step : dr < 0 ? -step : 0), from[1] + (dc > 0 ? step : dc < 0 ? -step : 0));
        };
        Entries& l = lists[k];
        if (type == 42) {
          if (steps >= 2) l.push_back(at(steps / 2));
        } else if (type == 45) {
          if (steps > 4) l = {at(steps / 4), at(steps / 2), at(3 * steps / 4)};
          else
            for (int32_t q = 1; q < steps; ++q) l.push_back(at(q));
          if (!l.empty()) l.back() = -l.back();
        }
      }
      int32_t drop = -1;  // a corner that coincides with the next on the mesh border
      const bool border = (!closedm && (t == 1 || t == nm)) || (!closedn && (a == 1 || a == nn));
      if (border)
        for (int32_t k : {1, 2, 3, 0})
          if (cityblock(ent.point(corner[k]), ent.point(corner[(k + 1) % 4])) < tolerance) {
            drop = k;
            break;
          }
      Entries e;
      for (int32_t k = 0; k < 4; ++k)
        if (k != drop) e.push_back(corner[k]);
      for (int32_t k = 0; k < 4; ++k) {
        if (k == drop) continue;
        if (type == 42) e.push_back(lists[k].empty() ? 0 : lists[k][0]);
        else if (type == 45) appendlist(e, lists[k]);
      }
      int32_t* row = ent.row(ent.addrow());
      row[1] = drop >= 0 ? type - 10 : type;
      std::copy(e.begin(), e.end(), row + 4);
    }
  }
  thinedgenodes(ent.rows.data(), kDxfRowWidth, ent.nrows);
  return ent.nrows - before;
}

void convertpolyline(DxfReader& reader, const ResultBuffer* chain, const DxfPolylineSettings& s, DxfEntity& ent,
                     StructureContainer& target, DxfReadStats& stats, int32_t badbefore) {
  const PolylineInfo info = polylinekind(chain);
  // Every vertex is read, so that none is left for the walk, but nothing is made of a
  // polyline with a value that does not read.
  const auto unread = [&reader, &ent, badbefore] {
    if (reader.badvalues == badbefore) return false;
    ent.clear();
    return true;
  };
  switch (info.kind) {
    case 0: return;
    case 5: {
      DxfReadStats faces;
      readpolyface(reader, info, ent, faces);
      if (!unread()) stats.droppedfaces += faces.droppedfaces;
      return;
    }
    case 1:
    case 2: {
      const int64_t grid = static_cast<int64_t>(info.m) * info.n;
      readpolylinevertices(reader, info.kind == 1 ? 64 : 72, ent, std::max<int64_t>(kDxfPointCapacity, grid + 10), nullptr);
      if (unread()) return;
      if (grid < 1 || info.m < 2 || info.n < 2) {
        ent.clear();
      } else if (ent.npoints < grid) {
        ++stats.shortmeshes;  // its elements would name vertices that are not there
        ent.clear();
      } else {
        meshtoelements(ent, info.m, info.n, info.flags, s);
      }
      return;
    }
    default: break;
  }
  std::vector<double> bulges{0.0};  // 1-based
  // Every vertex: one left out would be a drawn point lost (a long open polyline becomes a
  // chain of line elements; a closed one too long for an element is refused).
  constexpr int32_t every = std::numeric_limits<int32_t>::max();
  if (info.lwpolyline) readlwpolylinevertices(chain, ent, every, &bulges);
  else readpolylinevertices(reader, info.kind == 4 ? 32 : 0, ent, every, &bulges);
  if (unread()) return;
  if (info.lwpolyline) {
    // The count the record gives against the vertices it holds: a vertex group lost or
    // gained on the way leaves an outline of other corners, which is not to be read.
    const ResultBuffer* count = findgroup(chain, 90);
    int32_t held = 0;
    for (const ResultBuffer* g = chain; g; g = g->next) held += g->code == 10;
    const int32_t said = count ? count->value.count : 0;
    if (said != held) {
      stats.fault = {.kind = DxfFault::Kind::vertexcount, .line = reader.recordline(), .text = {}, .said = said, .held = held};
      ent.clear();
      return;
    }
  }
  if (ent.npoints < 2) {
    ent.clear();
    return;
  }
  Drawn drawn;
  if (!addarcpoints(ent, bulges, info.flags & 1, arcstep(s), drawn)) {
    ++stats.longoutlines;
    ent.clear();
    return;
  }
  if (info.kind == 3) {
    if (info.haselevation)
      for (int32_t i = 1; i <= ent.npoints; ++i) ent.point(i)[2] = static_cast<float>(info.elevation);
    if (info.normal[0] != 0 || info.normal[1] != 0 || info.normal[2] != 0)
      ocstoworld(info.normal, ent.points.data(), 1, ent.npoints, 1e-8);
  }
  if (info.flags & 1) {
    if (ent.npoints < 3) {
      ++stats.unshaped;  // an outline of two points encloses nothing
      ent.clear();
      return;
    }
    const float d12 = cityblock(ent.point(1), ent.point(2));
    if (d12 != 0 && cityblock(ent.point(ent.npoints), ent.point(1)) > 0.01f * d12) {
      const float p1[3] = {ent.point(1)[0], ent.point(1)[1], ent.point(1)[2]};
      ent.addpoint(p1);
      drawn.push_back(1);
    }
  }
  const int32_t n = ent.npoints;
  int32_t* row = ent.row(ent.addrow());
  int32_t type = 0;
  const int32_t toolong = stats.longoutlines;
  // The solid patterns are drawn point by point: an outline with arc points is none.
  const bool arcs = std::find(drawn.begin() + 1, drawn.end(), 0) != drawn.end();
  if ((s.polygonkind == 0 || s.polygonkind == 1) && !arcs &&
      (n == 8 || n == 10 || n == 15 || n == 19 || n == 29 || n == 37)) {
    type = solidtemplate(ent.points.data(), n, row);
    // A solid whose face crosses itself is left out (readentities): it takes no edges.
    if (type > 0 && !rowcrossesitself(row, ent.points.data(), ent.npoints)) takeverticalmids(target, type, row, ent);
  }
  if (type <= 0) {
    // An outline of a 2D polyline runs counter-clockwise in its own plane (about its
    // extrusion direction), so that a thickness extrudes it to its positive side.
    const bool ocs = info.kind == 3 && (info.normal[0] != 0 || info.normal[1] != 0 || info.normal[2] != 0);
    std::vector<DxfRowEntries> more;
    type = polylinetomacro(ent.points.data(), n, row, s, stats, ocs ? info.normal : kUp, drawn.data(), &more);
    // The rest of a chain of line elements (rows taken after the first is written: a new
    // row may move the rows).
    for (const DxfRowEntries& piece : more)
      if (type > 0) type = result(piece.type, piece.entries, ent.row(ent.addrow()), stats) > 0 ? type : -1;
    if (type > 0 && info.kind == 3 && info.thickness != 0) {
      // An open line extruded is a wall, not the outline of a face.
      ent.walls = type >= 20 && type < 30;
      for (int32_t j = 1; j <= ent.nrows && type > 0; ++j)
        if (extrudeoutline(ent, ent.row(j), info.normal, info.thickness, stats) <= 0) type = -1;
    }
  }
  if (type <= 0) {
    if (stats.longoutlines == toolong) ++stats.unshaped;  // too long an outline is said on its own
    ent.clear();
  }
}
