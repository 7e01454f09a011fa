// The outline path of the hidden-surface library against the exact face-against-face
// subtraction (support/facesubtraction.h), face by source face, over a table of scenes:
// blocks of hexahedra, random boxes, faces crossing in the picture, faces passing through
// each other, faces seen edge-on, and the example structures.
//
// Both results are sampled on a grid of 400 points across the picture; at every sample the
// set of source faces whose pieces cover it must agree. Tolerance: samples within 16 grid
// units of a piece edge of either result are not compared, a unit being the picture's
// extent / 32000 (the largest unit of a group's integer grid; new points are rounded to
// whole units, found again within 4 units, and slivers thinner than 12 units dropped).
// Where faces pass through each other both results follow the line where their planes
// meet, under the same tolerance. Faces on the same corners are one face to the comparison:
// which of them shows is a tie. Where two faces lie on each other the outline path may
// still show both or neither over their overlap: such overlaps are compared apart and only
// reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cpprout/intersection/kvlview.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "model/modelfixture.h"
#include "support/facesubtraction.h"
#include "support/hiddenscenes.h"
#include "support/testpaths.h"

namespace {

using hiddenscenes::Scene;

double tolerance(const HiddenSurfaceOutput& o) {
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (int32_t k = 0; k < o.nodecount; ++k)
    for (int d = 0; d < 2; ++d) {
      lo[d] = std::min(lo[d], o.coords[3 * static_cast<size_t>(k) + d]);
      hi[d] = std::max(hi[d], o.coords[3 * static_cast<size_t>(k) + d]);
    }
  return 16.0 * std::max(hi[0] - lo[0], hi[1] - lo[1]) / 32000.0;
}

Scene randomboxes(uint32_t seed, int32_t count, int32_t split) {
  Scene s;
  s.name = "random boxes " + std::to_string(seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(0, 10), size(0.5, 3);
  std::vector<std::array<double, 6>> placed;
  for (int32_t tries = 0; static_cast<int32_t>(placed.size()) < count && tries < 10000; ++tries) {
    std::array<double, 6> b;
    for (int d = 0; d < 3; ++d) {
      b[d] = pos(rng);
      b[d + 3] = b[d] + size(rng);
    }
    bool apart = true;
    for (const auto& q : placed) {
      bool overlap = true;
      for (int d = 0; d < 3; ++d) overlap = overlap && b[d] < q[d + 3] && q[d] < b[d + 3];
      apart = apart && !overlap;
    }
    if (!apart) continue;
    placed.push_back(b);
    s.box(b.data(), b.data() + 3, split);
  }
  s.eye[0] = 2000;
  s.eye[1] = 3000 - 400 * static_cast<float>(seed % 5);
  s.eye[2] = 1500;
  return s;
}

// Tilted triangles and quadrilaterals in depth slabs of their own: faces cross in the
// picture but never pass through each other.
Scene slabs(uint32_t seed, int32_t n) {
  Scene s;
  s.name = "tilted faces in slabs " + std::to_string(seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(0, 1), ang(0, 6.2832), tilt(-1, 1);
  const double r = std::sqrt(4.0 / (n * 1.5));
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), rng);
  for (int32_t i = 0; i < n; ++i) {
    const double cx = pos(rng), cy = pos(rng), a = ang(rng), tx = tilt(rng), ty = tilt(rng);
    const double cz = double(order[static_cast<size_t>(i)]) / n;
    int32_t row[4] = {0, 0, 0, 0};
    for (int32_t k = 0; k < (i % 2 ? 4 : 3); ++k) {
      const double t = a + k * 6.2832 / (i % 2 ? 4 : 3), dx = r * std::cos(t), dy = r * std::sin(t);
      row[k] = s.node(cx + dx, cy + dy, cz + 0.2 / n * (tx * dx + ty * dy) / r);
    }
    s.face(row[0], row[1], row[2], row[3]);
  }
  s.eye[0] = 3;
  s.eye[1] = -2;
  s.eye[2] = 10;
  return s;
}

Scene shelltube(float ex, float ey, float ez) {
  Scene s;
  s.name = "open tube";
  const int32_t nu = 16, nv = 6;
  std::vector<int32_t> g;
  for (int32_t j = 0; j <= nv; ++j)
    for (int32_t i = 0; i < nu; ++i) {
      const double a = 6.2832 * i / nu;
      g.push_back(s.node(std::cos(a), std::sin(a), j * 0.5));
    }
  for (int32_t j = 0; j < nv; ++j)
    for (int32_t i = 0; i < nu; ++i) {
      const int32_t i1 = (i + 1) % nu;
      s.face(g[static_cast<size_t>(j * nu + i)], g[static_cast<size_t>(j * nu + i1)],
             g[static_cast<size_t>((j + 1) * nu + i1)], g[static_cast<size_t>((j + 1) * nu + i)]);
    }
  s.eye[0] = ex;
  s.eye[1] = ey;
  s.eye[2] = ez;
  return s;
}

// Shell plates meeting exactly: a 4 x 3 plate of quadrilaterals at z = 0, a plate of
// triangles passing up through it whose diagonals pierce it on its corners (and whose line
// through the plate runs along a side of the quadrilaterals), and a plate above crossing
// both, seen from above turned.
Scene meetingplates(float ex, float ey, float ez) {
  Scene s;
  s.name = "plates meeting on corners and sides";
  auto plate = [&s](int nx, int ny, auto at, bool triangles) {
    std::vector<int32_t> g;
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        const std::array<double, 3> p = at(i, j);
        g.push_back(s.node(p[0], p[1], p[2]));
      }
    auto n = [&](int i, int j) { return g[static_cast<size_t>(i + (nx + 1) * j)]; };
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        if (!triangles) {
          s.face(n(i, j), n(i + 1, j), n(i + 1, j + 1), n(i, j + 1));
          continue;
        }
        s.face(n(i, j), n(i + 1, j), n(i + 1, j + 1));
        s.face(n(i, j), n(i + 1, j + 1), n(i, j + 1));
      }
  };
  plate(4, 3, [](int i, int j) { return std::array<double, 3>{double(i), double(j), 0}; }, false);
  plate(3, 2, [](int i, int j) { return std::array<double, 3>{0.5 + i, 0.5 + j, -1 + 2.0 * i / 3}; }, true);
  plate(2, 4, [](int i, int j) { return std::array<double, 3>{1.2 + 0.8 * i, -0.5 + j, -0.5 + 0.75 * j}; }, false);
  s.eye[0] = ex;
  s.eye[1] = ey;
  s.eye[2] = ez;
  return s;
}

struct Case {
  Scene scene;
};

// Source faces on the same corners as an earlier face renamed to it.
void samecorners(const Scene& s, HiddenSurfaceOutput& o) {
  std::map<std::vector<int32_t>, int32_t> first;
  std::vector<int32_t> name(static_cast<size_t>(s.facecount()) + 1, 0);
  for (int32_t f = 0; f < s.facecount(); ++f) {
    std::vector<int32_t> c(s.faces.begin() + 4 * f, s.faces.begin() + 4 * f + 4);
    std::sort(c.begin(), c.end());
    name[static_cast<size_t>(f) + 1] = first.emplace(c, f + 1).first->second;
  }
  for (int32_t& f : o.sourcefaces) f = name[static_cast<size_t>(f)];
}

void check(const Case& c) {
  SCOPED_TRACE(c.scene.name);
  HiddenSurfaceOutput outline = c.scene.run(processgroup);
  HiddenSurfaceOutput exact = c.scene.run(subtractgroup);
  samecorners(c.scene, outline);
  samecorners(c.scene, exact);
  ASSERT_GT(exact.facecount, 0);
  const auto cmp = hiddenscenes::compare(outline, exact, tolerance(exact));
  EXPECT_GT(cmp.compared, 5000);
  EXPECT_EQ(cmp.differing, 0);
  for (const auto& [face, samples] : cmp.perface) ADD_FAILURE() << "source face " << face << ": " << samples << " samples";
  // No place of a face is covered twice (of two faces on the same corners only one shows).
  EXPECT_EQ(cmp.doubled[0], 0);
}

TEST(OutlinePath, AgreesWithTheExactSubtractionFaceByFace) {
  std::vector<Case> cases;
  cases.push_back({hiddenscenes::block(20)});
  for (int32_t n : {2, 5}) {
    Scene s = hiddenscenes::block(n);
    s.groupsize = 20;  // split lines through the block's faces
    s.name += " in groups of 20";
    cases.push_back({s});
  }
  cases.push_back({randomboxes(11, 14, 2)});
  cases.push_back({randomboxes(4, 14, 1)});
  {
    Scene s = randomboxes(7, 14, 3);
    s.groupsize = 30;
    cases.push_back({s});
  }
  cases.push_back({slabs(3, 80)});
  cases.push_back({slabs(9, 300)});
  {
    Scene s;
    s.name = "block face-on: its sides are edge-on";
    s.hexblock(4, 3, 2);
    s.eye[0] = 1.5f;
    s.eye[1] = 1;
    s.eye[2] = 1000;
    cases.push_back({s});
  }
  {
    Scene s;
    s.name = "block seen along x";
    s.hexblock(3, 2, 2);
    s.eye[0] = 1000;
    s.eye[1] = 0;
    s.eye[2] = 0;
    cases.push_back({s});
  }
  cases.push_back({meetingplates(600, -1100, 2000)});
  cases.push_back({meetingplates(-300, 200, 1500)});
  cases.push_back({shelltube(800, -300, 900)});
  cases.push_back({shelltube(-200, 900, 100)});
  // Faces passing through each other: random tilted faces, and a beam through a box.
  for (uint32_t seed : {7u, 19u})
    cases.push_back({hiddenscenes::randomfaces(seed == 7 ? 300 : 80, seed)});
  {
    Scene s;
    s.name = "beam through a box";
    const double lo[3] = {0, 0, 0}, hi[3] = {2, 2, 2}, blo[3] = {1.2, 0.5, 0.5}, bhi[3] = {3.1, 1.5, 1.5};
    s.box(lo, hi, 2);
    s.box(blo, bhi, 1);
    s.eye[0] = 7000;
    s.eye[1] = 3000;
    s.eye[2] = 5000;
    cases.push_back({s});
  }
  for (const Case& c : cases) check(c);
}

// A fragment clearly behind a single convex face is clipped by that face's sides instead of
// walked along its boundary: face by face the same visible region as the walk, in fewer
// fragments (so the clip was taken), and no place of a face covered twice.
TEST(OutlinePath, ConvexClipAgreesWithTheBoundaryWalk) {
  const GroupStep walkonly = [](const GroupData& d, GroupResult& r) {
    GroupData e = d;
    e.clipconvex = 0;
    processgroup(e, r);
  };
  for (const Scene& s : {slabs(3, 80), slabs(9, 300), hiddenscenes::randomfaces(400, 5),
                         hiddenscenes::randomfaces(2000, 8)}) {
    SCOPED_TRACE(s.name + " " + std::to_string(s.facecount()));
    const HiddenSurfaceOutput clipped = s.run(processgroup), walked = s.run(walkonly);
    EXPECT_LT(clipped.work, walked.work);
    const auto cmp = hiddenscenes::compare(clipped, walked, tolerance(walked));
    EXPECT_GT(cmp.compared, 5000);
    EXPECT_EQ(cmp.differing, 0);
    EXPECT_EQ(cmp.doubled[0], 0);
  }
}

// The comparison sees a dropped cut: one face given back whole where the outline path cut
// it, or one of its pieces left out.
TEST(OutlinePath, TheComparisonCatchesADroppedCut) {
  const Scene s = randomboxes(11, 14, 2);
  const HiddenSurfaceOutput outline = s.run(processgroup);
  const HiddenSurfaceOutput exact = s.run(subtractgroup);
  ASSERT_EQ(hiddenscenes::compare(outline, exact, tolerance(exact)).differing, 0);
  // The face cut into the most pieces (one group: only the cutting divides a face).
  std::map<int32_t, int32_t> cutpieces;
  for (int32_t i = 0; i < outline.facecount; ++i) ++cutpieces[outline.sourcefaces[static_cast<size_t>(i)]];
  int32_t face = 0, most = 0;
  for (const auto& [f, n] : cutpieces)
    if (n > most) {
      most = n;
      face = f;
    }
  ASSERT_GT(most, 1);
  // The whole face in the view coordinates of the run.
  std::vector<float> view(3, 0.0f);
  view.insert(view.end(), s.coords.begin(), s.coords.end());
  std::vector<int32_t> used(view.size() / 3, 0);
  for (int32_t n : s.faces) used[static_cast<size_t>(n)] = n > 0;
  kvlviewsetup(view.data(), static_cast<int32_t>(s.coords.size() / 3), s.eye, 0, used.data());
  HiddenSurfaceOutput whole = outline, fewer = outline;
  auto keep = [&](HiddenSurfaceOutput& o, auto pred) {
    HiddenSurfaceOutput r = o;
    r.faces.clear();
    r.sourcefaces.clear();
    for (int32_t i = 0; i < o.facecount; ++i)
      if (pred(i)) {
        r.faces.insert(r.faces.end(), o.faces.begin() + 4 * i, o.faces.begin() + 4 * i + 4);
        r.sourcefaces.push_back(o.sourcefaces[static_cast<size_t>(i)]);
      }
    r.facecount = static_cast<int32_t>(r.sourcefaces.size());
    o = r;
  };
  keep(whole, [&](int32_t i) { return outline.sourcefaces[static_cast<size_t>(i)] != face; });
  int32_t row[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    const int32_t n = s.faces[4 * static_cast<size_t>(face - 1) + k];
    if (n == 0) continue;
    whole.coords.insert(whole.coords.end(), view.begin() + 3 * n, view.begin() + 3 * n + 3);
    row[k] = ++whole.nodecount;
  }
  whole.faces.insert(whole.faces.end(), row, row + 4);
  whole.sourcefaces.push_back(face);
  ++whole.facecount;
  EXPECT_GT(hiddenscenes::compare(whole, exact, tolerance(exact)).differing, 100);
  bool dropped = false;
  keep(fewer, [&](int32_t i) {
    if (dropped || outline.sourcefaces[static_cast<size_t>(i)] != face) return true;
    dropped = true;
    return false;
  });
  EXPECT_GT(hiddenscenes::compare(fewer, exact, tolerance(exact)).differing, 0);
}

// The example structures of examples/ as the pictures show them: solids by their outer
// faces, shells by their elements, seen from the views of the demos and from general ones.
class OutlinePathExamples : public ModelTest {};

TEST_F(OutlinePathExamples, AgreeWithTheExactSubtraction) {
  // checks.fes holds two triangles on the same corners (seen steeply from the third eye);
  // kvl.fes two cubes passing through each other.
  const char* const examples[] = {"block", "shell", "plate", "surfaces", "checks", "kvl"};
  const float eyes[][3] = {{3000, 2000, 1500}, {-1000, 2500, 800}, {200, -3000, -1500}, {0, 0, 1000}};
  for (const char* file : examples) {
    const std::string path = std::string(VORNIKA_SOURCE_DIR) + "/examples/" + file + ".fes";
    ASSERT_EQ(readstructfile(2, path.c_str(), 0, 0, 0, 0), FileResult::ok) << path;
    Scene base;
    for (int32_t v = 1; v <= festruct.nodecount; ++v) {
      const float* c = festruct.coord(v);
      base.node(c[0], c[1], c[2]);
    }
    std::vector<std::array<int32_t, 8>> hexes;
    for (int32_t e = 1; e <= festruct.elemcount; ++e) {
      const int32_t* r = festruct.row(e);
      if (r[1] / 10 == 8) {
        std::array<int32_t, 8> h;
        for (int k = 0; k < 8; ++k) h[static_cast<size_t>(k)] = r[4 + k];
        hexes.push_back(h);
      } else if (r[1] / 10 == 4) {
        base.face(r[4], r[5], r[6], r[7]);
      } else if (r[1] / 10 == 3) {
        base.face(r[4], r[5], r[6]);
      }
    }
    base.outerhexfaces(hexes);
    ASSERT_GT(base.facecount(), 1) << file;
    for (const auto& e : eyes) {
      Scene s = base;
      s.name = std::string(file) + " from " + std::to_string(e[0]) + " " + std::to_string(e[1]) + " " +
               std::to_string(e[2]);
      std::copy(e, e + 3, s.eye);
      check({s});
    }
    freestruct(2);
  }
}

// The exact division of faces that pass through each other counts as the cutting's work:
// a fan of faces through one axis compares every two faces and divides every face by every
// other, so its work grows with the square of the faces while its pieces stay few. The run's
// work limit follows its faces (a few seconds per thousand faces), the fragments a group
// holds at once are bounded apart: a run past either stops with that limit's status and no
// result, and a fan that can be drawn in a few seconds per thousand faces is not refused
// (the fan of 1,000 faces passing through each other, about 2 s, was refused by a limit of
// work capped at 20 million whatever the faces). The fan's result stays that of the exact
// subtraction.
GroupData limited;
void limitedstep(const GroupData& d, GroupResult& r) {
  GroupData low = d;
  low.worklimit = std::min(low.worklimit, limited.worklimit);
  low.fragmentlimit = std::min(low.fragmentlimit, limited.fragmentlimit);
  processgroup(low, r);
}

TEST(OutlinePath, PassingFacesCountAsWorkOfTheCutting) {
  const int32_t n = 120;
  const Scene fan = hiddenscenes::fan(n);
  const HiddenSurfaceOutput out = fan.run(processgroup);
  ASSERT_EQ(out.status, kHiddenDone);
  EXPECT_GE(out.work, int64_t{n} * (n - 1) / 2) << "the pairs of passing faces are not counted";
  const HiddenSurfaceOutput exact = fan.run(subtractgroup);
  EXPECT_EQ(hiddenscenes::compare(out, exact, tolerance(exact)).differing, 0);
  // Under a limit of a tenth of that work, or of a few fragments held, the run stops with no
  // result and the status of the limit.
  const struct {
    int64_t work, fragments;
    int32_t status;
  } limits[] = {{out.work / 10, INT64_MAX, kHiddenTooMuchWork}, {INT64_MAX, 50, kHiddenTooManyPieces}};
  for (const auto& l : limits) {
    limited.worklimit = l.work;
    limited.fragmentlimit = l.fragments;
    const HiddenSurfaceOutput stopped = fan.run(limitedstep);
    EXPECT_EQ(stopped.status, l.status);
    EXPECT_EQ(stopped.facecount, 0);
  }
  // The run's limit grows with the faces, the fan's work with their square (its work per
  // pair stays near that of this fan up to 3,000 faces): fans of 1,000 and 2,000 faces, drawn
  // in a few seconds per thousand faces, stay under it, one of 3,000 does not.
  const double perpair = static_cast<double>(out.work) / (n * (n - 1) / 2.0);
  for (const auto& [faces, drawn] : {std::pair{1000, true}, std::pair{2000, true}, std::pair{3000, false}})
    EXPECT_EQ(static_cast<double>(runworklimit(faces)) > perpair * faces * (faces - 1) / 2, drawn) << faces;
}

}  // namespace

