#include "cpprout/intersection/surfacecheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "cpprout/framework/cancelwindow.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/waitcursor.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/intersection/state.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/services.h"
#include "platform/loops.h"

namespace {

bool surfacetype(int32_t code) { return code == 30 || code == 40; }

int32_t corners(const int32_t* face) { return face[3] > 0 ? 4 : 3; }

uint64_t pairkey(int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// The edge table of the working faces: chains by the sum of the two node numbers.
void buildedges(DurchdrData& d) {
  d.edgeheads.assign(2 * static_cast<size_t>(d.nodecount) + 2, 0);
  d.edges.assign(3, 0);
  d.edgecount = 0;
  for (int32_t f = 0; f < d.facecount; ++f) {
    const int32_t* face = d.faces.data() + 5 * static_cast<size_t>(f);
    const int32_t n = corners(face);
    for (int32_t k = 0; k < n; ++k) {
      int32_t a = face[k], b = face[(k + 1) % n];
      if (a > b) std::swap(a, b);
      // The chain's last edge (0: the chain is empty) by number, not by address: the new
      // edge's words may move the table.
      int32_t last = 0, e = d.edgeheads[static_cast<size_t>(a + b)];
      while (e != 0) {
        const int32_t* words = d.edges.data() + 3 * static_cast<size_t>(e);
        if (words[0] == a && words[1] == b) break;
        last = e;
        e = words[2];
      }
      if (e != 0) continue;
      d.edges.insert(d.edges.end(), {a, b, 0});
      ++d.edgecount;
      if (last == 0) d.edgeheads[static_cast<size_t>(a + b)] = d.edgecount;
      else d.edges[3 * static_cast<size_t>(last) + 2] = d.edgecount;
    }
  }
}

// The faces of every edge, ascending, for the region search.
void buildedgefaces(DurchdrData& d) {
  std::vector<int32_t>& first = d.edgefacefirst;
  std::vector<int32_t>& list = d.edgefacelist;
  first.assign(static_cast<size_t>(d.edgecount) + 2, 0);
  int32_t e4[4];
  for (int32_t f = 0; f < d.facecount; ++f) {
    const int32_t n = faceedges(f, e4);
    for (int32_t k = 0; k < n; ++k) ++first[static_cast<size_t>(e4[k]) + 1];
  }
  for (size_t e = 1; e < first.size(); ++e) first[e] += first[e - 1];
  list.assign(static_cast<size_t>(first.back()), -1);
  std::vector<int32_t> fill(first.begin(), first.end() - 1);
  for (int32_t f = 0; f < d.facecount; ++f) {
    const int32_t n = faceedges(f, e4);
    for (int32_t k = 0; k < n; ++k) {
      // A face with one side twice (repeated corners) is listed once.
      int32_t& at = fill[e4[k]];
      if (at > first[e4[k]] && list[static_cast<size_t>(at) - 1] == f) continue;
      list[static_cast<size_t>(at++)] = f;
    }
  }
}

// e1 toward p2 from p1, e3 the normal of p1, p2, p3, e2 = e3 x e1: 1 when degenerate.
int32_t framefrom3(const float* p1, const float* p2, const float* p3, float* frame) {
  float d[3], w[3];
  for (int k = 0; k < 3; ++k) {
    d[k] = p2[k] - p1[k];
    w[k] = p3[k] - p1[k];
  }
  const float len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (len2 < 1e-4f) return 1;
  const float len = std::sqrt(len2);
  for (int k = 0; k < 3; ++k) frame[k] = d[k] / len;
  if (vectorcross(frame, w, frame + 6, 1) < 0.1f) return 1;
  vectorcross(frame + 6, frame, frame + 3, 1);
  return 0;
}

}  // namespace

// --- Preparation and release -------------------------------------------------------------

bool preparesurfacecheck() {
  if (currentstructtype != kFeStruct || currentstruct != &festruct) {
    msgid(63754);
    return false;
  }
  deletelistsprefix("durchdr", 1, 1);
  const StructureContainer& s = festruct;
  if (plotparams.plotted.empty()) return false;
  if (plotparams.structtype != 2) {
    msgid(63524);
    return false;
  }
  const int32_t n = s.hasrows() ? s.elemcount : 0;
  for (int32_t i = 1; i <= n; ++i)
    if (!surfacetype(s.row(i)[1])) {
      msgid(63756);
      return false;
    }
  DurchdrData& d = durchdrdata;
  d = DurchdrData{};
  const int32_t plottedcount = std::min<int32_t>(plotparams.elemcount, static_cast<int32_t>(plotparams.plotted.size()) - 1);
  auto plotted = [&](int32_t i) { return i <= plottedcount && plotparams.plotted[i] > 0; };
  std::vector<int32_t> used(static_cast<size_t>(s.nodecount) + 1, 0);
  bool all = true;
  for (int32_t i = 1; i <= n; ++i) {
    if (!plotted(i)) {
      all = false;
      continue;
    }
    const int32_t* row = s.row(i);
    const int32_t m = row[1] == 40 ? 4 : 3;
    bool valid = true;
    for (int32_t k = 0; k < m; ++k) valid = valid && row[4 + k] >= 1 && row[4 + k] <= s.nodecount;
    if (!valid) continue;  // a row naming no node cannot be checked
    for (int32_t k = 0; k < 4; ++k) d.faces.push_back(k < m ? row[4 + k] : 0);
    d.faces.push_back(i);
    for (int32_t k = 0; k < m; ++k) used[row[4 + k]] = 1;
    ++d.facecount;
  }
  if (all) {
    d.nodecount = s.nodecount;
    d.nodemap.resize(static_cast<size_t>(d.nodecount) + 1);
    for (int32_t v = 0; v <= d.nodecount; ++v) d.nodemap[v] = v;
  } else {
    d.nodemap.assign(1, 0);
    for (int32_t v = 1; v <= s.nodecount; ++v)
      if (used[v]) {
        d.nodemap.push_back(v);
        used[v] = ++d.nodecount;
      }
    for (int32_t f = 0; f < d.facecount; ++f)
      for (int32_t k = 0; k < 4; ++k) {
        int32_t& node = d.faces[5 * static_cast<size_t>(f) + k];
        if (node > 0) node = used[node];
      }
  }
  d.savedcoords.assign(3 * (static_cast<size_t>(d.nodecount) + 1), 0.0f);
  for (int32_t v = 1; v <= d.nodecount; ++v)
    for (int a = 0; a < 3; ++a) d.savedcoords[3 * static_cast<size_t>(v) + a] = s.coord(d.nodemap[v])[a];
  d.coords = d.savedcoords;
  buildedges(d);
  buildedgefaces(d);
  float smallest = 3.0e38f;
  for (int32_t e = 1; e <= d.edgecount; ++e) {
    const float* p = d.coords.data() + 3 * static_cast<size_t>(d.edges[3 * static_cast<size_t>(e)]);
    const float* q = d.coords.data() + 3 * static_cast<size_t>(d.edges[3 * static_cast<size_t>(e) + 1]);
    float l2 = 0.0f;
    for (int a = 0; a < 3; ++a) l2 += (q[a] - p[a]) * (q[a] - p[a]);
    smallest = std::min(smallest, l2);
  }
  if (d.edgecount > 0) msgidf(63773, static_cast<double>(std::sqrt(smallest)));
  return true;
}

void clearsurfacecheckdata() { durchdrdata = DurchdrData{}; }

void durchdr_run(int32_t op, const SurfaceCheckOptions& o, SurfaceCheckResults& r) {
  if (!preparesurfacecheck()) return;
  switch (op) {
    case 1: {
      int32_t picked[4] = {0, 0, 0, 0};
      const int32_t count = o.picknodes ? o.picknodes(picked, 4) : 0;
      edgesthroughrectangle(picked, count, o.mindistance);
      break;
    }
    case 10: findintersectionpoints(o, r); break;
    case 20: findendnodes(o.enddistance, r); break;
    case 30: checksurfaceheights(o.minheight); break;
    case 40: findsurfacesonsurfaces(o.mindistance); break;
    default: planeregion(o.pickface ? o.pickface() : 0, o.mindistance); break;
  }
}

// --- Geometry of the working copy --------------------------------------------------------

int32_t workingedge(int32_t a, int32_t b) {
  const DurchdrData& d = durchdrdata;
  if (a > b) std::swap(a, b);
  if (a < 1 || b > d.nodecount) return 0;
  for (int32_t e = d.edgeheads[static_cast<size_t>(a + b)]; e != 0; e = d.edges[3 * static_cast<size_t>(e) + 2])
    if (d.edges[3 * static_cast<size_t>(e)] == a && d.edges[3 * static_cast<size_t>(e) + 1] == b) return e;
  return 0;
}

int32_t faceedges(int32_t f, int32_t* out) {
  const int32_t* face = durchdrdata.faces.data() + 5 * static_cast<size_t>(f);
  const int32_t n = corners(face);
  for (int32_t k = 0; k < n; ++k) out[k] = workingedge(face[k], face[(k + 1) % n]);
  return n;
}

int32_t edgefaces(int32_t a, int32_t b, std::vector<int32_t>& out) {
  out.clear();
  const DurchdrData& d = durchdrdata;
  const int32_t e = workingedge(a, b);
  if (e == 0 || static_cast<size_t>(e) + 1 >= d.edgefacefirst.size()) return 0;
  for (int32_t k = d.edgefacefirst[e]; k < d.edgefacefirst[static_cast<size_t>(e) + 1]; ++k)
    if (d.edgefacelist[k] >= 0) out.push_back(d.edgefacelist[k]);
  return static_cast<int32_t>(out.size());
}

int32_t faceframe(int32_t f, const float* coords, float* box, float* origin, float* frame) {
  const int32_t* face = durchdrdata.faces.data() + 5 * static_cast<size_t>(f);
  const int32_t n = corners(face);
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = 3.0e38f;
    box[2 * a + 1] = -3.0e38f;
  }
  for (int32_t k = 0; k < n; ++k) {
    const float* p = coords + 3 * static_cast<size_t>(face[k]);
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::min(box[2 * a], p[a]);
      box[2 * a + 1] = std::max(box[2 * a + 1], p[a]);
    }
  }
  const float* p1 = coords + 3 * static_cast<size_t>(face[0]);
  for (int a = 0; a < 3; ++a) origin[a] = p1[a];
  return framefrom3(p1, coords + 3 * static_cast<size_t>(face[1]), coords + 3 * static_cast<size_t>(face[2]), frame);
}

void tolocal(const float* point, const float* origin, const float* frame, float* local) {
  const float d[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
  for (int r = 0; r < 3; ++r) local[r] = frame[3 * r] * d[0] + frame[3 * r + 1] * d[1] + frame[3 * r + 2] * d[2];
}

int32_t edgeframe(const float* coords, int32_t a, int32_t b, float* origin, float* frame, float& length) {
  const float* pa = coords + 3 * static_cast<size_t>(a);
  const float* pb = coords + 3 * static_cast<size_t>(b);
  float d[3];
  for (int k = 0; k < 3; ++k) {
    origin[k] = pa[k];
    d[k] = pb[k] - pa[k];
  }
  const float len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (len2 < 1e-6f) return 1;
  length = std::sqrt(len2);
  for (int k = 0; k < 3; ++k) frame[k] = d[k] / length;
  // The auxiliary axis must stand off the edge: chosen by the size of the components (an
  // edge along -x would otherwise get the x axis and no frame).
  float aux[3] = {0, 0, 0};
  if (std::fabs(frame[0]) < 0.3f)
    aux[0] = 1;
  else if (std::fabs(frame[1]) < 0.3f)
    aux[1] = 1;
  else
    aux[2] = 1;
  vectorcross(frame, aux, frame + 6, 1);
  vectorcross(frame + 6, frame, frame + 3, 1);
  return 0;
}

void edgeboxes(std::vector<float>& boxes) {
  const DurchdrData& d = durchdrdata;
  boxes.assign(6 * (static_cast<size_t>(d.edgecount) + 1), 0.0f);
  for (int32_t e = 1; e <= d.edgecount; ++e) {
    const float* p = d.coords.data() + 3 * static_cast<size_t>(d.edges[3 * static_cast<size_t>(e)]);
    const float* q = d.coords.data() + 3 * static_cast<size_t>(d.edges[3 * static_cast<size_t>(e) + 1]);
    float* b = boxes.data() + 6 * static_cast<size_t>(e);
    for (int a = 0; a < 3; ++a) {
      b[2 * a] = std::min(p[a], q[a]);
      b[2 * a + 1] = std::max(p[a], q[a]);
    }
  }
}

int32_t elementswithedges(int32_t plottedonly, const std::vector<int32_t>& pairs, std::vector<int32_t>& flags) {
  const StructureContainer& s = festruct;
  const int32_t n = s.hasrows() ? s.elemcount : 0;
  flags.assign(static_cast<size_t>(n) + 1, 0);
  std::unordered_set<uint64_t> wanted;
  for (size_t k = 0; k + 1 < pairs.size(); k += 2) wanted.insert(pairkey(pairs[k], pairs[k + 1]));
  const int32_t plottedcount = std::min<int32_t>(plotparams.elemcount, static_cast<int32_t>(plotparams.plotted.size()) - 1);
  int32_t count = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t* row = s.row(i);
    if (!surfacetype(row[1])) continue;
    if (plottedonly && (plotparams.structtype != 2 || i > plottedcount || plotparams.plotted[i] <= 0)) continue;
    const int32_t m = row[1] == 40 ? 4 : 3;
    for (int32_t k = 0; k < m; ++k)
      if (wanted.count(pairkey(row[4 + k], row[4 + (k + 1) % m]))) {
        flags[i] = 1;
        ++count;
        break;
      }
  }
  return count;
}

void ListLines::nodes(const int32_t* list, int32_t count, int32_t colour, int32_t width) {
  plotnodepolyline(festruct.coords.data(), list, count, open_ ? 0 : 1, colour, width, name_);
  open_ = true;
}

void ListLines::outline(int32_t i, int32_t colour, int32_t width) {
  const StructureContainer& s = festruct;
  if (i < 1 || i > s.elemcount) return;
  const int32_t* row = s.row(i);
  const int32_t m = row[1] == 40 ? 4 : 3;
  int32_t list[5];
  for (int32_t k = 0; k < m; ++k) {
    list[k] = row[4 + k];
    if (list[k] < 1 || list[k] > s.nodecount) return;
  }
  list[m] = list[0];
  nodes(list, m, colour, width);
}

void ListLines::segment(int32_t a, int32_t b, int32_t colour, int32_t width) {
  if (a < 1 || b < 1 || a > festruct.nodecount || b > festruct.nodecount) return;
  const int32_t list[2] = {a, b};
  nodes(list, 1, colour, width);
}

void ListLines::finish() {
  if (open_) plotnodepolyline(festruct.coords.data(), nullptr, 0, -1, 1, 1, name_);
  open_ = false;
}

void plotelementoutlines(const std::vector<int32_t>& elements, int32_t colour, const char* name) {
  ListLines lines(name);
  for (int32_t i : elements) lines.outline(i, colour, 3);
  lines.finish();
}

void saveasset3(const std::vector<int32_t>& elements) {
  StructureContainer& s = festruct;
  if (static_cast<int32_t>(s.elemselect.size()) < s.elemcount + 1) s.elemselect.resize(static_cast<size_t>(s.elemcount) + 1, 0);
  const std::vector<int32_t> own = s.elemselect;
  std::fill(s.elemselect.begin(), s.elemselect.end(), 0);
  for (int32_t i : elements)
    if (i >= 1 && i <= s.elemcount) s.elemselect[i] = 1;
  saveselectionset(s, 0, 3);
  s.elemselect = own;
}

FaceScan::FaceScan(int32_t count) : count_(count), cancel_(count > 1000) {
  abortflag = 0;
  msgidf(63776, count);
  if (cancel_) {
    showcancel(0, 0);
    platform::drainmessages();
  }
  waitcursor(1);
}

bool FaceScan::next(int32_t f, int32_t found) const {
  if (f > 1 && (count_ - f) % 1000 == 0) msgidf(63777, count_ - f, found);
  if (f > 0 && f % 100 == 1) {
    platform::drainmessages();
    waitcursor(1);
  }
  return abortflag == 0;
}

void FaceScan::finish() const {
  if (cancel_) hidecancel();
  abortflag = 0;
  waitcursor(0);
}
