/*
 * Computes the visible parts of a mesh: the usable faces are copied into the module-level record
 * kvlrun, the nodes go to view coordinates, the picture is halved into groups, and each group in
 * turn is handed to a step function. makegroupdata numbers a group's nodes locally and scales them
 * to integers; the step's result is scaled back and appended, its node numbers shifted past those
 * of earlier groups. The allowances for pairs and work belong to the whole run, so they shrink
 * from group to group. kvlrun is emptied on success, on a limit and on lack of memory alike.
 */
#include "cpprout/intersection/kvl000.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "cpprout/intersection/convexclip.h"
#include "cpprout/intersection/kvlgroups.h"
#include "cpprout/intersection/kvlview.h"
#include "cpprout/intersection/state.h"

// The divisions are whole-number ones: 1,000,000 faces with size 0 give 1,000,000 / 2000 = 500,
// above 400, so the size becomes 1,000,000 / 400 = 2500.
int32_t effectivegroupsize(int32_t groupsize, int32_t facecount) {
  int32_t g = groupsize > 0 ? groupsize : 2000;
  if (facecount / g > 400) g = facecount / 400;
  return g;
}

namespace {

// Integer points, faces and scale of group g (run face numbers in its list). map holds a
// zero per run node and is given back so; used collects the group's nodes.
void makegroupdata(const FaceGroup& g, GroupData& d, float tolerance, std::vector<int32_t>& map,
                   std::vector<int32_t>& used) {
  const KvlRun& r = kvlrun;
  used.clear();
  for (int32_t i = 0; i < g.count; ++i) {
    const int32_t* row = r.faces.data() + 5 * static_cast<size_t>(g.list[i]);
    // A fourth corner of 0 marks a triangle and is passed over; the mark in map lets a node shared
    // by several faces into the list once.
    for (int k = 0; k < 4; ++k)
      if (row[k] > 0 && !map[row[k]]) {
        map[row[k]] = 1;
        used.push_back(row[k]);
      }
  }
  // The group's points in increasing node order: sorted where the group holds few of the
  // run's nodes, else read off the map.
  if (used.size() * 16 < static_cast<size_t>(r.nodecount)) {
    std::sort(used.begin(), used.end());
  } else {
    used.clear();
    for (int32_t k = 1; k <= r.nodecount; ++k)
      if (map[k]) used.push_back(k);
  }
  // From here map holds local point numbers instead of marks. They start at 1, so that 0 can go on
  // meaning "no corner".
  int32_t m = 0;
  double dmin = 1e10, dmax = -1e10;
  for (int32_t k : used) {
    map[k] = ++m;
    const double z = r.coords[3 * static_cast<size_t>(k) + 2];
    dmin = std::min(dmin, z);
    dmax = std::max(dmax, z);
  }
  // The x and y extents are those of the group's rectangle; the depth extent is that of its
  // points.
  const double lo[3] = {g.xmin, g.ymin, dmin}, hi[3] = {g.xmax, g.ymax, dmax};
  double E = 0;
  for (int a = 0; a < 3; ++a) E = std::max(E, hi[a] - lo[a]);
  // An axis longer than 1/32 of the longest extent E is stretched to 32000 units, -16000 to 16000.
  // A flatter one takes the fixed factor 1024000 / E, which meets 32000 / e at the threshold, so
  // tiny differences are not blown up to full range: with E = 10 and e = 0.1 the axis spans 10240
  // units. E = 0 would divide by zero, hence scale 1.
  for (int a = 0; a < 3; ++a) {
    const double e = hi[a] - lo[a];
    d.centre[a] = (lo[a] + hi[a]) / 2;
    if (E <= 0)
      d.scale[a] = 1;
    else
      d.scale[a] = e > E * 0.03125 ? 32000.0 / e : 1024000.0 / E;
  }
  d.pointcount = m;
  d.points.assign(static_cast<size_t>(m) + 1, GroupPoint{});
  for (int32_t k : used) {
    const float* c = r.coords.data() + 3 * static_cast<size_t>(k);
    GroupPoint& p = d.points[map[k]];
    // The casts cut toward zero, so a point moves by less than one unit toward the centre.
    p.x = static_cast<int32_t>((c[0] - d.centre[0]) * d.scale[0]);
    p.y = static_cast<int32_t>((c[1] - d.centre[1]) * d.scale[1]);
    p.depth = static_cast<int32_t>((c[2] - d.centre[2]) * d.scale[2]);
  }
  d.rect[0] = static_cast<int32_t>((g.xmin - d.centre[0]) * d.scale[0]);
  d.rect[1] = static_cast<int32_t>((g.xmax - d.centre[0]) * d.scale[0]);
  d.rect[2] = static_cast<int32_t>((g.ymin - d.centre[1]) * d.scale[1]);
  d.rect[3] = static_cast<int32_t>((g.ymax - d.centre[1]) * d.scale[1]);
  // The tolerance is a length in view coordinates; the smaller of the x and y scales turns it into
  // units, with kClipSliverRatio as the floor.
  d.sliverratio = std::max<int32_t>(
      kClipSliverRatio, static_cast<int32_t>(std::min(d.scale[0], d.scale[1]) * tolerance));
  d.facecount = g.count;
  d.faces.resize(4 * static_cast<size_t>(g.count));
  d.codes.resize(4 * static_cast<size_t>(g.count));
  d.sources.resize(g.count);
  for (int32_t i = 0; i < g.count; ++i) {
    const int32_t f = g.list[i];
    const int32_t* row = r.faces.data() + 5 * static_cast<size_t>(f);
    for (int k = 0; k < 4; ++k) {
      d.faces[4 * i + k] = row[k] > 0 ? map[row[k]] : 0;
      d.codes[4 * i + k] = r.codes[4 * static_cast<size_t>(f) + k];
    }
    d.sources[i] = row[4];
  }
  // Resetting just the entries this group set restores the all-zero map without walking every node
  // of the run.
  for (int32_t k : used) map[k] = 0;
}

void run(HiddenSurfaceInput& in, HiddenSurfaceOutput& out, GroupStep step) {
  out = HiddenSurfaceOutput{};
  KvlRun& r = kvlrun;
  r = KvlRun{};
  const int32_t nf = std::max(in.facecount, 0), nn = std::max(in.nodecount, 0);
  r.groupsize = effectivegroupsize(in.groupsize, nf);
  // Row 0 of each table stays unused because faces and nodes count from 1; node 1 therefore starts
  // at coords[3].
  r.facecapacity = 2 * nf + 1;
  r.faces.assign(5 * (static_cast<size_t>(r.facecapacity) + 1), 0);
  r.codes.assign(4 * (static_cast<size_t>(r.facecapacity) + 1), 0);
  r.nodecapacity = 2 * nn + 2;
  r.coords.assign(3 * (static_cast<size_t>(r.nodecapacity) + 2), 0.0f);
  r.splitheads.assign(4 * static_cast<size_t>(nn) + 4 + 2 * static_cast<size_t>(r.nodecapacity), 0);
  r.splitcapacity = std::max(nf, 1);
  r.splitentries.assign(4 * (static_cast<size_t>(r.splitcapacity) + 1), 0);
  r.nodecount = nn;
  if (nn > 0 && in.coords) std::copy(in.coords, in.coords + 3 * static_cast<size_t>(nn), r.coords.begin() + 3);
  // Faces; a face naming a node outside 1..nodecount, with fewer than three nodes or with a
  // coordinate that is not a number or beyond 1e18 is left out (it cannot be drawn).
  auto usable = [&](int32_t node) {
    const float* c = r.coords.data() + 3 * static_cast<size_t>(node);
    for (int a = 0; a < 3; ++a)
      if (!std::isfinite(c[a]) || std::fabs(c[a]) > 1e18f) return false;
    return true;
  };
  int32_t count = 0;
  for (int32_t f = 0; f < nf && in.faces; ++f) {
    const int32_t* src = in.faces + 4 * static_cast<size_t>(f);
    bool ok = true;
    // The range tests stand before usable(), which would otherwise read coordinates outside the
    // table.
    for (int k = 0; k < 4; ++k)
      if (src[k] < 0 || src[k] > nn || (k < 3 && src[k] == 0) || (src[k] > 0 && !usable(src[k])))
        ok = false;
    if (!ok) continue;
    ++count;
    int32_t* row = r.faces.data() + 5 * static_cast<size_t>(count);
    for (int k = 0; k < 4; ++k) {
      row[k] = src[k];
      r.codes[4 * static_cast<size_t>(count) + k] = in.edgecodes ? in.edgecodes[4 * static_cast<size_t>(f) + k] : 0;
    }
    // The input number travels with the face through culling and cutting, so that the values of
    // the source face can be found at the end.
    row[4] = f + 1;
  }
  r.facecount = count;
  // Unused nodes (possibly not numbers) do not move the view centre.
  std::vector<int32_t> used(static_cast<size_t>(nn) + 1, 0);
  for (int32_t f = 1; f <= count; ++f)
    for (int k = 0; k < 4; ++k) used[r.faces[5 * static_cast<size_t>(f) + k]] = 1;
  // The empty fourth corner of triangles has marked entry 0, which is no node.
  used[0] = 0;
  const int32_t viewmade =
      count > 0 ? kvlviewsetup(r.coords.data(), nn, in.eye, in.perspective, used.data()) : 0;
  // Needs the view coordinates made above, and adds nodes where it cuts faces; nodemap below is
  // sized from the node count after it.
  buildgroups(in.tolerance);

  std::vector<float> coords;
  std::vector<int32_t> faces, codes, sources;
  GroupData data;
  GroupResult res;
  std::vector<int32_t> nodemap(static_cast<size_t>(r.nodecount) + 10, 0), groupnodes;
  // What the run may still spend (kvl000.h); a group that reaches a limit ends the run.
  int64_t pairsleft = runpairlimit(count), workleft = runworklimit(count);
  for (int32_t gi = 0; gi < r.groupcount; ++gi) {
    FaceGroup& g = r.groups[gi];
    if (g.count <= 0) continue;
    data = GroupData{};
    makegroupdata(g, data, in.tolerance, nodemap, groupnodes);
    data.penetration = kvlpenetrationpoints;
    // The group's faces are copied into data by now, so its list is released before the
    // memory-hungry step.
    g.list.clear();
    g.list.shrink_to_fit();
    g.count = 0;
    // Example: 50,000 faces allow the run 10 million pairs. After a group that used 5 million, the
    // next may use 5 million, less than the 8 million of kGroupPairLimit, and the run's limit is
    // the one reported if it is reached.
    data.pairlimit = std::min(kGroupPairLimit, pairsleft);
    // Fragments are counted as held at once, so this limit is the same for each group and is not
    // reduced by earlier ones.
    data.fragmentlimit = runfragmentlimit(count);
    data.worklimit = workleft;
    res = GroupResult{};
    step(data, res);
    if (res.status != kHiddenDone) {
      r = KvlRun{};
      out = HiddenSurfaceOutput{};
      out.status = res.status;
      // The limit that held: the group's own, or what the run had left of its own.
      if (res.status == kHiddenTooManyPairs)
        out.limit = data.pairlimit == kGroupPairLimit ? kGroupPairLimit : runpairlimit(count);
      else
        out.limit = res.status == kHiddenTooMuchWork ? runworklimit(count) : runfragmentlimit(count);
      return;
    }
    pairsleft -= res.pairs;
    workleft -= res.work;
    out.work += res.work;
    out.pairs += res.pairs;
    // Points of the result count from 0 within the group, nodes of the output from 1: after 10
    // earlier nodes, point 0 becomes node 0 + 10 + 1 = 11. An absent corner, -1, becomes 0.
    const int32_t base = static_cast<int32_t>(coords.size() / 3);
    const size_t np = res.points.size() / 3;
    for (size_t k = 0; k < np; ++k)
      for (int a = 0; a < 3; ++a)
        coords.push_back(static_cast<float>(res.points[3 * k + a] / data.scale[a] + data.centre[a]));
    const size_t nfc = res.sources.size();
    for (size_t i = 0; i < nfc; ++i) {
      for (int k = 0; k < 4; ++k) {
        const int32_t p = res.faces[4 * i + k];
        faces.push_back(p >= 0 ? base + p + 1 : 0);
        codes.push_back(res.codes[4 * i + k]);
      }
      sources.push_back(res.sources[i]);
    }
    // Crossing points of the group as point faces after its pieces: no edges, source 0.
    for (int32_t p : res.penetration) {
      const int32_t face[4] = {base + p + 1, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        faces.push_back(face[k]);
        codes.push_back(0);
      }
      sources.push_back(0);
    }
  }
  r = KvlRun{};
  // The counts are taken before the vectors are moved out below.
  out.nodecount = static_cast<int32_t>(coords.size() / 3);
  out.facecount = static_cast<int32_t>(sources.size());
  // viewtransform works on a 1-based array, so the coordinates are shifted up by one node for the
  // call and back afterwards.
  if (viewmade && in.keepview == 0 && out.nodecount > 0) {
    std::vector<float> tmp(3 * (static_cast<size_t>(out.nodecount) + 1));
    std::copy(coords.begin(), coords.end(), tmp.begin() + 3);
    viewtransform(tmp.data(), tmp.data(), out.nodecount);
    std::copy(tmp.begin() + 3, tmp.end(), coords.begin());
  }
  out.coords = std::move(coords);
  out.faces = std::move(faces);
  if (in.edgecodes) out.edgecodes = std::move(codes);
  if (in.facevalues) {
    out.facevalues.resize(sources.size());
    // Point faces have source 0 and get the value 0. This loop reads sources, which is why that
    // vector is moved out last.
    for (size_t i = 0; i < sources.size(); ++i)
      out.facevalues[i] = sources[i] > 0 && sources[i] <= nf ? in.facevalues[sources[i] - 1] : 0;
  }
  out.sourcefaces = std::move(sources);
}

// What the run holds goes with it; the caller learns why there is nothing.
void nomemory(HiddenSurfaceOutput& out) {
  kvlrun = KvlRun{};
  out = HiddenSurfaceOutput{};
  out.status = kHiddenNoMemory;
}

}  // namespace

void kvl000(HiddenSurfaceInput& in, HiddenSurfaceOutput& out) { kvl000(in, out, processgroup); }

// A vector throws bad_alloc when memory fails and length_error when the size asked for is beyond
// its maximum; both end as kHiddenNoMemory with an empty result.
void kvl000(HiddenSurfaceInput& in, HiddenSurfaceOutput& out, GroupStep step) {
  try {
    run(in, out, step);
  } catch (const std::bad_alloc&) {
    nomemory(out);
  } catch (const std::length_error&) {
    nomemory(out);
  }
}
