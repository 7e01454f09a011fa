/*
 * Fills a box with hexahedra whose layers follow the flat surfaces lying inside it. mesh810 runs
 * the chain on the macro structure: find810element checks the element types, analyse810 turns the
 * surface positions into cuts and step counts per axis, and build810grid expands these into nodes
 * and rows that replace the FE structure. The cuts pass between the steps as a record in a
 * Grid810Store, looked up by the ID of the box, so analyse810 has to succeed before build810grid
 * can deliver anything. Refusals travel back as k810 codes, which message810 translates into
 * message numbers.
 */
#include "cpprout/subdivision/pattern810.h"

#include <algorithm>
#include <cmath>

#include "cpprout/model/coons.h"
#include "cpprout/model/structure.h"

namespace {

constexpr int32_t kBoxType = 80;
// Four leading words (ID at 0, type at 1, group at 3) and then up to eight node numbers.
constexpr int32_t kRowWidth = 12;

bool surfacetype(int32_t type) { return type == 40 || type == 400; }

// Smallest and largest coordinate per axis over the eight corners of the box row.
void boxlimits(const StructureContainer& s, const int32_t* row, float lo[3], float hi[3]) {
  for (int32_t a = 0; a < 3; ++a) {
    lo[a] = 1e30f;
    hi[a] = -1e30f;
  }
  for (int32_t k = 0; k < 8; ++k) {
    // The sign of a node entry is ignored; nodes are numbered from 1.
    const int32_t n = std::abs(row[4 + k]);
    if (n < 1 || n > s.nodecount) continue;
    for (int32_t a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], s.coord(n)[a]);
      hi[a] = std::max(hi[a], s.coord(n)[a]);
    }
  }
}

// Has to pass before the corners are used as coordinate indices, which analyse810 does without a
// further range test.
bool validnodes(const StructureContainer& s, const int32_t* row, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    const int32_t n = std::abs(row[4 + k]);
    if (n < 1 || n > s.nodecount) return false;
  }
  return true;
}

}  // namespace

int32_t message810(int32_t result) {
  switch (result) {
    case k810NotParallel: return 63783;
    case k810WrongType: return 63784;
    case k810SecondBox: return 63785;
    case k810NoBox: return 63786;
    case k810FlatBox: return 63790;
    case k810ShortSegment: return 63788;
    case k810WrongLength: return 63787;
    case k810Outside: return 63789;
    default: return 0;
  }
}

int32_t find810element(const StructureContainer& s, int32_t& status) {
  int32_t boxes = 0, others = 0, index = 0;
  for (int32_t e = 1; e <= s.elemcount && s.hasrows(); ++e) {
    const int32_t type = s.row(e)[1];
    if (type == kBoxType) {
      ++boxes;
      index = e;
    } else if (!surfacetype(type)) {
      ++others;
    }
  }
  // Several boxes are reported ahead of foreign element types, and these ahead of a missing box.
  // The index is meaningful only with status 0.
  status = boxes > 1 ? 63781 : others > 0 ? 63782 : boxes == 0 ? 63786 : 0;
  return index;
}

// Result 0 or a k810 code. The store is replaced only on success; a refusal leaves its previous
// content.
int32_t analyse810(const StructureContainer& s, float length, int32_t group, Grid810Store& store) {
  int32_t box = 0;
  for (int32_t e = 1; e <= s.elemcount && s.hasrows() && box == 0; ++e)
    if (s.row(e)[1] == kBoxType) box = e;
  if (box == 0) return k810NoBox;
  if (!validnodes(s, s.row(box), 8)) return k810NoBox;
  float lo[3], hi[3], extent[3];
  boxlimits(s, s.row(box), lo, hi);
  float largest = 0;
  for (int32_t a = 0; a < 3; ++a) {
    extent[a] = hi[a] - lo[a];
    if (extent[a] < 0.0001f) return k810FlatBox;
    largest = std::max(largest, extent[a]);
  }
  if (length > 0.001f && largest / length > 200) return k810WrongLength;
  // Relative to the longest edge: in a box 1000 long, corners up to 2 apart still count as level.
  const float tolerance = largest / 500;

  std::vector<float> cuts[3];
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    if (row[1] == kBoxType) {
      if (e != box) return k810SecondBox;
      continue;
    }
    // A group of 0 or less takes in the surfaces of every group.
    if (group > 0 && row[3] != group) continue;
    if (!surfacetype(row[1])) return k810WrongType;
    if (!validnodes(s, row, 4)) return k810NotParallel;
    const float* p1 = s.coord(std::abs(row[4]));
    // A surface is usable when its corners differ along exactly two axes; the third is the axis it
    // cuts. Corners (0,0,5), (4,0,5), (4,3,5), (0,3,5) vary in x and y, so 5 becomes a cut in z.
    int32_t varying = 0, fixed = -1;
    for (int32_t a = 0; a < 3; ++a) {
      bool varies = false;
      for (int32_t k = 1; k < 4; ++k) varies = varies || std::fabs(s.coord(std::abs(row[4 + k]))[a] - p1[a]) > tolerance;
      if (varies)
        ++varying;
      else
        fixed = a;
    }
    if (varying != 2) return k810NotParallel;
    cuts[fixed].push_back(p1[fixed]);
  }

  Grid810Record r;
  r.elemid = s.row(box)[0];
  std::vector<float> ends[3];
  for (int32_t a = 0; a < 3; ++a) {
    std::vector<float>& c = cuts[a];
    std::sort(c.begin(), c.end());
    // Once sorted, the first and last cut stand for all of them. This test is exact, without the
    // tolerance above.
    if (!c.empty() && (c.front() < lo[a] || c.back() > hi[a])) return k810Outside;
    // From here on cuts are fractions of the box edge, 0 to 1.
    for (float& v : c) v = (v - lo[a]) / extent[a];
    if (!c.empty() && c.front() < 0.01f) c.front() = 0;
    // A last cut within 1% of the far face is moved onto it, otherwise the face is added, so that
    // each axis ends at exactly 1.
    if (!c.empty() && std::fabs(c.back() - 1.0f) <= 0.01f)
      c.back() = 1.0f;
    else
      c.push_back(1.0f);
    ends[a] = c;
    r.segments[a] = static_cast<int32_t>(c.size());
  }
  const int32_t most = std::max({r.segments[0], r.segments[1], r.segments[2]});
  // Interleaved by axis: segment j of axis a is at 3 * j + a. The axis with the most segments sets
  // the size; entries past segments[a] stay zero and are not read.
  r.intermediates.assign(3 * static_cast<size_t>(most), 0);
  r.ends.assign(3 * static_cast<size_t>(most), 0.0f);
  for (int32_t a = 0; a < 3; ++a) {
    float start = 0;
    for (int32_t j = 0; j < r.segments[a]; ++j) {
      const float end = ends[a][j];
      const float l = (end - start) * extent[a];
      // Also ends the run for coinciding cuts, whose segment has length 0.
      if (l < 0.01f * length) return k810ShortSegment;
      int32_t n = 0;
      // Nodes between the segment ends. With length 2, a segment of 2.5 stays whole (limit 2.6),
      // 2.8 gets one node by the lower bound, and 7 gives 4 - 1 = 3 nodes, thus four elements of
      // 1.75.
      if (l > 1.3f * length) n = std::max(static_cast<int32_t>(l / length + 0.5f) - 1, 1);
      r.intermediates[3 * j + a] = n;
      r.ends[3 * j + a] = end;
      r.elems[a] += n + 1;
      start = end;
    }
  }
  r.arraylength = std::max({r.elems[0], r.elems[1], r.elems[2]}) + 2;
  store = Grid810Store();
  store.capacity = 2;
  store.records.push_back(std::move(r));
  return 0;
}

int32_t find810record(const Grid810Store& store, int32_t elemid) {
  for (size_t k = 0; k < store.records.size(); ++k)
    if (store.records[k].elemid == elemid) return static_cast<int32_t>(k);
  return -1;
}

// Expands the segments of one axis into node positions from 0 upwards, one more than there are
// steps. Ends 0.25 and 1 with 0 and 2 intermediate nodes give 0, 0.25, 0.5, 0.75, 1.
int32_t axispositions(std::vector<float>& positions, const int32_t* intermediates,
                      const float* ends, int32_t segments, int32_t axis) {
  positions.assign(1, 0.0f);
  float sum = 0, previous = 0;
  for (int32_t j = 0; j < segments; ++j) {
    const float end = ends[3 * j + axis];
    const int32_t steps = intermediates[3 * j + axis] + 1;
    const float step = (end - previous) / static_cast<float>(steps);
    for (int32_t k = 0; k < steps; ++k) {
      sum += step;
      positions.push_back(sum);
    }
    previous = end;
  }
  return static_cast<int32_t>(positions.size());
}

void grid810(std::vector<float>& coords, std::vector<int32_t>& rows, const std::vector<float>& x,
             const std::vector<float>& y, const std::vector<float>& z) {
  const int32_t nx = static_cast<int32_t>(x.size()), ny = static_cast<int32_t>(y.size()),
                nz = static_cast<int32_t>(z.size());
  // Entry 0 of both arrays stays zero, because nodes and elements count from 1. Node numbers run
  // fastest along x, then y, then z.
  coords.assign(3 * (static_cast<size_t>(nx) * ny * nz + 1), 0.0f);
  for (int32_t i = 0; i < nz; ++i)
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t k = 0; k < nx; ++k) {
        float* p = coords.data() + 3 * static_cast<size_t>(k + nx * j + nx * ny * i + 1);
        p[0] = x[k];
        p[1] = y[j];
        p[2] = z[i];
      }
  // An axis with fewer than two positions yields no elements.
  const int32_t elems = std::max(nx - 1, 0) * std::max(ny - 1, 0) * std::max(nz - 1, 0);
  rows.assign(static_cast<size_t>(elems + 1) * kRowWidth, 0);
  for (int32_t i = 0; i + 1 < nz; ++i)
    for (int32_t j = 0; j + 1 < ny; ++j)
      for (int32_t k = 0; k + 1 < nx; ++k) {
        const int32_t number = k + (nx - 1) * (j + i * (ny - 1)) + 1;
        // First corner of the cell. With 3 x 3 nodes per layer, k = 1, j = 1, i = 0 is element 4
        // with a = 5: nodes 5, 6, 9, 8 below and 14, 15, 18, 17 above.
        const int32_t a = k + nx * j + nx * ny * i + 1, layer = nx * ny;
        int32_t* row = rows.data() + static_cast<size_t>(number) * kRowWidth;
        const int32_t nodes[8] = {a, a + 1, a + 1 + nx, a + nx, a + layer, a + 1 + layer, a + 1 + nx + layer,
                                  a + nx + layer};
        row[0] = number;
        row[1] = kBoxType;
        std::copy(nodes, nodes + 8, row + 4);
      }
}

// Result: the number of elements, 0 when the store has no record for elemid. The corners are
// 1-based, in the node order of a grid810 row.
int32_t build810grid(const Grid810Store& store, int32_t elemid, const float* corners,
                     std::vector<float>& coords, std::vector<int32_t>& rows, int32_t& nodecount) {
  nodecount = 0;
  const int32_t k = find810record(store, elemid);
  if (k < 0) return 0;
  const Grid810Record& r = store.records[static_cast<size_t>(k)];
  std::vector<float> axes[3];
  for (int32_t a = 0; a < 3; ++a) axispositions(axes[a], r.intermediates.data(), r.ends.data(), r.segments[a], a);
  grid810(coords, rows, axes[0], axes[1], axes[2]);
  nodecount = static_cast<int32_t>(coords.size() / 3) - 1;
  const int32_t local[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  trilinearpoints(corners, local, coords.data(), nodecount);
  return static_cast<int32_t>(rows.size() / kRowWidth) - 1;
}

// Result: the number of elements made; on a refusal 0, with the message number in status.
int32_t mesh810(float length, int32_t group, Grid810Store& store, int32_t& status) {
  const StructureContainer& m = macrostruct;
  const int32_t box = find810element(m, status);
  if (status != 0) return 0;
  const int32_t result = analyse810(m, length, group, store);
  status = message810(result);
  if (result != 0) return 0;
  const Grid810Record& r = store.records.front();
  const int32_t elems = r.elems[0] * r.elems[1] * r.elems[2];
  const int32_t nodes = (r.elems[0] + 1) * (r.elems[1] + 1) * (r.elems[2] + 1);
  float lo[3], hi[3];
  boxlimits(m, m.row(box), lo, hi);
  float corners[27];
  // Corners come from the box limits, not from the row's nodes, since the cuts were measured along
  // x, y and z from the lower limits. The order in which the row lists its nodes therefore has no
  // influence.
  const int32_t high[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int32_t c = 0; c < 8; ++c)
    for (int32_t a = 0; a < 3; ++a) corners[3 * (c + 1) + a] = high[c][a] ? hi[a] : lo[a];
  std::vector<float> coords;
  std::vector<int32_t> rows;
  int32_t nodecount = 0;
  // Compared before createstruct, so that a grid differing from the analysed counts leaves the FE
  // structure alone.
  if (build810grid(store, m.row(box)[0], corners, coords, rows, nodecount) != elems || nodecount != nodes)
    return 0;
  // One extra row and node make room for the unused entry 0, which the copies below bring along.
  createstruct(elems + 1, kRowWidth, nodes + 1, 2);
  StructureContainer& f = festruct;
  std::copy(rows.begin(), rows.end(), f.rowblock.edit().begin());
  std::copy(coords.begin(), coords.end(), f.coords.edit().begin());
  for (int32_t i = 1; i <= nodes; ++i) f.nodeids[i] = i;
  f.elemcount = elems;
  f.nodecount = nodes;
  return elems;
}
