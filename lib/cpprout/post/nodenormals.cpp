#include "cpprout/post/nodenormals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/leafroutines.h"
#include "cpprout/model/vec3.h"

namespace {

constexpr int32_t kMaxSlots = 40;


// Normal of the plane through corners a (at), b (next), c (previous), normalised.
void cornerplane(const float* coords, int32_t a, int32_t b, int32_t c, float* out) {
  int32_t normalise = 1;
  planenormal3(coords, a, b, c, 0, out, normalise);
}

// The flat corner normals of a triangle or quadrilateral.
void flatcorners(const float* coords, const int32_t* row, int32_t corners, float* table) {
  if (corners == 3) {
    float n[3];
    cornerplane(coords, std::abs(row[4]), std::abs(row[5]), std::abs(row[6]), n);
    for (int32_t k = 0; k < 3; ++k) std::copy(n, n + 3, table + 3 * k);
    return;
  }
  for (int32_t k = 0; k < 4; ++k)
    cornerplane(coords, std::abs(row[4 + k]), std::abs(row[4 + (k + 1) % 4]),
                std::abs(row[4 + (k + 3) % 4]), table + 3 * k);
}

// One side of a curved element: its tangents at both corners and, per intermediate node,
// its slot (0-based), its arc direction and status.
struct Side {
  float start[3] = {}, end[3] = {};
  int32_t count = 0;
  int32_t slot[10] = {};
  float vector[10][3] = {};
  int32_t status[10] = {};
};

// Corner normals from the side tangents, then the intermediate nodes of every side.
void finishcurved(const Side* sides, int32_t corners, float* table) {
  for (int32_t k = 0; k < corners; ++k) {
    const Side& here = sides[k];
    const Side& before = sides[(k + corners - 1) % corners];
    int32_t flag = 1;
    crossproduct(here.start, before.end, table + 3 * k, flag);
  }
  float r[3] = {0, 0, 0};
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t c = 0; c < 3; ++c) r[c] += table[3 * k + c];
  for (int32_t k = 0; k < corners; ++k) {
    const Side& side = sides[k];
    const float* a = table + 3 * k;
    const float* b = table + 3 * ((k + 1) % corners);
    const float mean[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    const float lm = len3(mean);
    for (int32_t i = 0; i < side.count; ++i) {
      float* out = table + 3 * side.slot[i];
      const float* v = side.vector[i];
      bool arc = side.status[i] == 0;
      if (arc && lm > 1e-10f) {
        // An arc that does not bulge across the surface says nothing of its normal.
        const float cosine = std::fabs(dot3(v, mean)) / (len3(v) * lm);
        arc = cosine >= 0.98480775f;  // 10 degrees
      }
      if (arc) {
        const float sign = dot3(v, r) < 0 ? -1.0f : 1.0f;
        for (int32_t c = 0; c < 3; ++c) out[c] = sign * v[c];
      } else {
        std::copy(mean, mean + 3, out);
      }
    }
  }
}

// Types 32 / 42 (and 31 / 41): one middle node per side in slot corners + k.
void midnodenormals(const float* coords, const int32_t* row, int32_t rowwidth, int32_t corners,
                    float* table) {
  Side sides[4];
  for (int32_t k = 0; k < corners; ++k) {
    Side& side = sides[k];
    const int32_t a = std::abs(row[4 + k]), b = std::abs(row[4 + (k + 1) % corners]);
    const int32_t w = 4 + corners + k;
    const int32_t m = w < rowwidth ? std::abs(row[w]) : 0;
    float t[6], v[9];
    int32_t status = 1;
    arcnormals(coords, a, b, m, t, v, status);
    std::copy(t, t + 3, side.start);
    std::copy(t + 3, t + 6, side.end);
    side.count = 1;
    side.slot[0] = corners + k;
    side.status[0] = m ? status : 1;
    std::copy(v + 6, v + 9, side.vector[0]);
  }
  finishcurved(sides, corners, table);
}

// Types 35 / 45: per side its intermediate nodes, the last negated, 0 for a side without.
void edgenodenormals(const float* coords, const int32_t* row, int32_t rowwidth, int32_t corners,
                     float* table) {
  Side sides[4];
  int32_t w = 4 + corners;
  const int32_t end = std::min(rowwidth, 4 + kMaxSlots);
  for (int32_t k = 0; k < corners; ++k) {
    Side& side = sides[k];
    const int32_t a = std::abs(row[4 + k]), b = std::abs(row[4 + (k + 1) % corners]);
    int32_t nodes[10];
    int32_t j = 0;
    if (w < end && row[w] == 0) {
      ++w;
    } else {
      // At most eight nodes are read per side, up to the negated last one.
      while (w < end && j < 8) {
        const int32_t v = row[w];
        if (v == 0) break;
        side.slot[j] = w - 4;
        nodes[j++] = std::abs(v);
        ++w;
        if (v < 0) break;
      }
    }
    side.count = j;
    float t[6], v[9];
    int32_t status = 1;
    if (j <= 1) {
      arcnormals(coords, a, b, j ? nodes[0] : 0, t, v, status);
      std::copy(t, t + 3, side.start);
      std::copy(t + 3, t + 6, side.end);
      if (j) {
        side.status[0] = status;
        std::copy(v + 6, v + 9, side.vector[0]);
      }
      continue;
    }
    for (int32_t i = 0; i < j; ++i) {
      const int32_t prev = i == 0 ? a : nodes[i - 1];
      const int32_t next = i == j - 1 ? b : nodes[i + 1];
      arcnormals(coords, prev, next, nodes[i], t, v, status);
      side.status[i] = status;
      std::copy(v + 6, v + 9, side.vector[i]);
      if (i == 0) std::copy(t, t + 3, side.start);
      if (i == j - 1) std::copy(t + 3, t + 6, side.end);
    }
  }
  finishcurved(sides, corners, table);
}

// Types without a rule of their own: flat corners, the other slots their mean.
void cornermean(const float* coords, const int32_t* row, int32_t rowwidth, int32_t corners,
                float* table) {
  flatcorners(coords, row, corners, table);
  float mean[3] = {0, 0, 0};
  for (int32_t k = 0; k < corners; ++k)
    for (int32_t c = 0; c < 3; ++c) mean[c] += table[3 * k + c] / static_cast<float>(corners);
  const int32_t slots = normalnodeslots(row[1], rowwidth);
  for (int32_t k = corners; k < slots; ++k) std::copy(mean, mean + 3, table + 3 * k);
}

}  // namespace

int32_t normalnodeslots(int32_t code, int32_t rowwidth) {
  const int32_t units = code % 10;
  const int32_t slots = units == 0 ? 4 : (units == 1 || units == 2 ? 8 : 20);
  return std::clamp(std::min(slots, rowwidth - 4), 0, kMaxSlots);
}

void arcnormals(const float* coords, int32_t a, int32_t b, int32_t c, float* tangents,
                float* vectors, int32_t& status) {
  float circle[5] = {};
  Circle3Points arc{.coords = coords, .i1 = a, .i2 = b, .i3 = c, .tolerance = 0.0001f,
                    .level = 2, .circle = circle, .tangents = tangents};
  circle3points(arc);
  const float radius = arc.radius;
  if (radius > 0) {
    status = 0;
    const int32_t p[3] = {a, b, c};
    for (int32_t k = 0; k < 3; ++k) {
      const float* q = coords + 3 * static_cast<size_t>(p[k]);
      float* v = vectors + 3 * k;
      for (int32_t d = 0; d < 3; ++d) v[d] = (q[d] - circle[d]) / radius;
    }
    return;
  }
  status = 1;
  for (int32_t k = 0; k < 3; ++k) {
    vectors[3 * k] = 1;
    vectors[3 * k + 1] = 0;
    vectors[3 * k + 2] = 0;
  }
}

void elementnodenormals(const float* coords, const int32_t* row, int32_t rowwidth, float* table) {
  std::fill(table, table + 3 * kMaxSlots, 0.0f);
  const int32_t code = row[1];
  if (code < 30 || code > 49 || rowwidth < 8) return;
  const int32_t corners = code < 40 ? 3 : 4;
  switch (code % 10) {
    case 0:
      flatcorners(coords, row, corners, table);
      return;
    case 1:
    case 2:
      if (rowwidth >= 4 + 2 * corners) midnodenormals(coords, row, rowwidth, corners, table);
      else flatcorners(coords, row, corners, table);
      return;
    case 3: {
      int32_t work[4 + kMaxSlots] = {};
      const int32_t width = std::min(rowwidth, 4 + kMaxSlots);
      std::copy(row, row + width, work);
      toedgenodeform(work, width);
      edgenodenormals(coords, work, width, corners, table);
      return;
    }
    case 5:
      edgenodenormals(coords, row, rowwidth, corners, table);
      return;
    default:
      cornermean(coords, row, rowwidth, corners, table);
      return;
  }
}

void surfacenodenormals(const SurfaceNodeNormals& args) {
  const float* coords = args.coords;
  const int32_t *rows = args.rows, *elemflags = args.elemflags, *nodeflags = args.nodeflags;
  const int32_t nodecount = args.nodecount, rowwidth = args.rowwidth, elemcount = args.elemcount;
  const int32_t useelemflags = args.useelemflags, usenodeflags = args.usenodeflags;
  float* normals = args.normals;
  int32_t* marks = args.marks;
  std::fill(marks, marks + nodecount + 1, 0);
  std::fill(normals, normals + 3 * (static_cast<size_t>(nodecount) + 1), 0.0f);
  const bool elemmask = useelemflags >= 1 && elemflags;
  const bool nodemask = usenodeflags >= 1 && nodeflags;
  auto takespart = [&](int32_t i, const int32_t* row) {
    return (!elemmask || elemflags[i] >= 1) && row[1] >= 30 && row[1] <= 49;
  };
  auto nodeof = [&](int32_t v) {
    const int32_t n = std::abs(v);
    return n >= 1 && n <= nodecount ? n : 0;
  };
  for (int32_t i = 1; i <= elemcount; ++i) {
    const int32_t* row = rows + static_cast<size_t>(i) * rowwidth;
    if (!takespart(i, row)) continue;
    const int32_t slots = normalnodeslots(row[1], rowwidth);
    for (int32_t k = 0; k < slots; ++k) {
      const int32_t n = nodeof(row[4 + k]);
      if (n && (!nodemask || nodeflags[n] >= 1)) marks[n] = n;
    }
  }
  float table[3 * kMaxSlots];
  int32_t work[4 + kMaxSlots];
  for (int32_t i = 1; i <= elemcount; ++i) {
    const int32_t* row = rows + static_cast<size_t>(i) * rowwidth;
    if (!takespart(i, row)) continue;
    if (nodemask) {
      bool any = false;
      for (int32_t w = 4; w < rowwidth && !any; ++w) {
        const int32_t n = nodeof(row[w]);
        any = n && marks[n] != 0;
      }
      if (!any) continue;
    }
    // Every node an element names must exist before its coordinates are read.
    bool valid = true;
    const int32_t slots = normalnodeslots(row[1], rowwidth);
    for (int32_t k = 0; k < slots && valid; ++k) valid = std::abs(row[4 + k]) <= nodecount;
    const int32_t corners = row[1] < 40 ? 3 : 4;
    for (int32_t k = 0; k < corners && valid; ++k) valid = nodeof(row[4 + k]) != 0;
    if (!valid) continue;
    elementnodenormals(coords, row, rowwidth, table);
    const int32_t* slotrow = row;
    int32_t slotcount = slots;
    if (row[1] % 10 == 3) {
      const int32_t width = std::min(rowwidth, 4 + kMaxSlots);
      std::copy(row, row + width, work);
      toedgenodeform(work, width);
      slotrow = work;
      slotcount = normalnodeslots(work[1], width);
    }
    for (int32_t k = 0; k < slotcount; ++k) {
      const int32_t n = nodeof(slotrow[4 + k]);
      if (!n) continue;
      for (int32_t c = 0; c < 3; ++c) normals[3 * n + c] += table[3 * k + c];
    }
  }
  for (int32_t n = 1; n <= nodecount; ++n) {
    if (!marks[n]) continue;
    float* v = normals + 3 * n;
    const float l = len3(v);
    if (l >= 1e-10f)
      for (int32_t c = 0; c < 3; ++c) v[c] /= l;
  }
}
