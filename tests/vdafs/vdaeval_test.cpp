#include <cmath>
#include <random>

#include "cpprout/vdafs/vdaeval.h"
#include "vdafixture.h"

namespace {

using EvalTest = VdaTest;

// Independent oracle: the power sum of one coordinate, term by term.
double powersum(const VdaPatch& p, int c, double s, double t) {
  double v = 0;
  for (int j = 0; j < p.q; ++j)
    for (int i = 0; i < p.p; ++i) v += p.coef[c * p.p * p.q + j * p.p + i] * std::pow(s, i) * std::pow(t, j);
  return v;
}

// Quarter circle of radius 1 from angle a to a + 90 degrees as a cubic (Bezier control
// points turned into the power basis) in x and z, and y = length * t.
VdaPatch quartercylinder(double a, double length) {
  const double k = 0.5522847498307936;
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(a + M_PI / 2), sb = std::sin(a + M_PI / 2);
  const double P[4][2] = {{ca, sa}, {ca - k * sa, sa + k * ca}, {cb + k * sb, sb - k * cb}, {cb, sb}};
  std::vector<double> blocks[2];
  for (int d = 0; d < 2; ++d) {
    const double a0 = P[0][d], a1 = 3 * (P[1][d] - P[0][d]), a2 = 3 * (P[0][d] - 2 * P[1][d] + P[2][d]),
                 a3 = P[3][d] - 3 * P[2][d] + 3 * P[1][d] - P[0][d];
    blocks[d] = {a0, a1, a2, a3, 0, 0, 0, 0};
  }
  return makepatch(4, 2, blocks[0], {0, 0, 0, 0, length, 0, 0, 0}, blocks[1]);
}

VdaSurf cylinder(double length) {
  VdaSurf s;
  s.m = 4;
  s.k = 1;
  s.ubreaks = {0, 1, 2, 3, 4};
  s.vbreaks = {0, 1};
  for (int q = 0; q < 4; ++q) s.patches.push_back(quartercylinder(q * M_PI / 2, length));
  return s;
}

TEST_F(EvalTest, HornerAndPatchAgreeWithPowerSums) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> any(-2, 2);
  std::vector<double> x(12), y(12), z(12);
  for (auto* v : {&x, &y, &z})
    for (double& c : *v) c = any(rng);
  const VdaPatch patch = makepatch(4, 3, x, y, z);
  for (int n = 0; n < 20; ++n) {
    const double s = any(rng) / 2 + 0.5, t = any(rng) / 2 + 0.5;
    for (int c = 0; c < 3; ++c) {
      const double* rows = patch.coef.data() + 12 * c;
      EXPECT_NEAR(evalpatch(rows, s, t, 4, 3), powersum(patch, c, s, t), 1e-12);
      // Partials against central differences.
      double d[2];
      patchpartials(rows, s, t, 4, 3, d);
      const double h = 1e-6;
      EXPECT_NEAR(d[0], (evalpatch(rows, s + h, t, 4, 3) - evalpatch(rows, s - h, t, 4, 3)) / (2 * h), 1e-6);
      EXPECT_NEAR(d[1], (evalpatch(rows, s, t + h, 4, 3) - evalpatch(rows, s, t - h, 4, 3)) / (2 * h), 1e-6);
    }
  }
  const double a[3] = {1, -2, 3};
  EXPECT_DOUBLE_EQ(evalpoly(a, 2.0, 2), 1 - 4 + 12);
  EXPECT_DOUBLE_EQ(evalpoly(a, 2.0, -1), 0.0);
  double d[2];
  patchpartials(patch.coef.data(), 0.3, 0.4, 1, 1, d);  // order 1 in both directions
  EXPECT_EQ(d[0], 0.0);
  EXPECT_EQ(d[1], 0.0);
}

TEST_F(EvalTest, AnalyticSurfaces) {
  // A bilinear unit square: the point at (0.25, 0.75).
  const VdaSurf square = unitsquare();
  const float uv[2] = {0.25f, 0.75f};
  float p[3];
  EXPECT_EQ(evalvdasurface(square, uv, 1, p), 1);
  EXPECT_FLOAT_EQ(p[0], 0.25f);
  EXPECT_FLOAT_EQ(p[1], 0.75f);
  EXPECT_FLOAT_EQ(p[2], 0.0f);

  // A plane in general position over breaks (2, 4) x (-1, 1): affine in the local pair.
  VdaSurf plane;
  plane.m = plane.k = 1;
  plane.ubreaks = {2, 4};
  plane.vbreaks = {-1, 1};
  plane.patches.push_back(makepatch(2, 2, {1, 2, 3, 0}, {-1, 0.5, 2, 0}, {4, -3, 1, 0}));
  // The parabolic cylinder z = x^2 (x = s, y = t) and its partials.
  VdaSurf para;
  para.m = para.k = 1;
  para.ubreaks = {0, 1};
  para.vbreaks = {0, 1};
  para.patches.push_back(makepatch(3, 2, {0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 0, 0, 0}));
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) {
      const float s = i / 10.0f, t = j / 10.0f;
      const float pu[2] = {2 + 2 * s, -1 + 2 * t};
      EXPECT_EQ(evalvdasurface(plane, pu, 1, p), 1);
      EXPECT_NEAR(p[0], 1 + 2 * s + 3 * t, 1e-5);
      EXPECT_NEAR(p[1], -1 + 0.5 * s + 2 * t, 1e-5);
      EXPECT_NEAR(p[2], 4 - 3 * s + t, 1e-5);
      const float pp[2] = {s, t};
      SurfaceJet jet;
      ASSERT_TRUE(evalvdasurfacejet(para, pp, jet));
      EXPECT_NEAR(jet.point[2], jet.point[0] * jet.point[0], 1e-6);
      EXPECT_NEAR(jet.dx[0], 1, 1e-12);
      EXPECT_NEAR(jet.dx[1], 0, 1e-12);
      EXPECT_NEAR(jet.dy[0], 0, 1e-12);
      EXPECT_NEAR(jet.dy[1], 1, 1e-12);
    }
}

// A cylinder of four cubic quarter patches: all pairs in one call, grouped per patch, agree
// with the term-by-term oracle and lie on the cylinder within the cubic's known error.
TEST_F(EvalTest, CylinderOfFourPatches) {
  const VdaSurf cyl = cylinder(3.0);
  std::vector<float> uv;
  for (int i = 0; i <= 40; ++i)
    for (int j = 0; j <= 4; ++j) {
      uv.push_back(i / 10.0f);
      uv.push_back(j / 4.0f);
    }
  const int32_t n = static_cast<int32_t>(uv.size() / 2);
  std::vector<float> pts(3 * n);
  EXPECT_EQ(evalvdasurface(cyl, uv.data(), n, pts.data()), n);
  for (int32_t k = 0; k < n; ++k) {
    const double u = uv[2 * k], v = uv[2 * k + 1];
    // Ties to the lower interval: u = 1 belongs to patch 0 at s = 1.
    const int patch = u <= 1 ? 0 : u <= 2 ? 1 : u <= 3 ? 2 : 3;
    const double s = u - patch;
    EXPECT_NEAR(pts[3 * k], powersum(cyl.patches[patch], 0, s, v), 1e-6);
    EXPECT_NEAR(pts[3 * k + 1], 3.0 * v, 1e-6);
    EXPECT_NEAR(std::hypot(pts[3 * k], pts[3 * k + 2]), 1.0, 3e-4);
  }
  float box[6];
  vdasurfbox(cyl, box);
  const float want[6] = {-1, 1, 0, 3, -1, 1};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(box[k], want[k], 1e-6) << k;
}

// The derivatives of a SURF at a global pair are by the global parameters: on break
// intervals of widths 0.5, 2.5 (u) and 0.25, 1000 (v) they agree with central differences
// of the term-by-term oracle taken in u and v (the local pair worked out here), and on the
// unit intervals of the same patches they are the patch's own partials, bit for bit.
TEST_F(EvalTest, SurfaceDerivativesAreByTheGlobalParameters) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> any(-2, 2);
  auto randompatch = [&] {
    std::vector<double> c[3];
    for (auto& v : c) {
      v.resize(12);
      for (double& x : v) x = any(rng);
    }
    return makepatch(4, 3, c[0], c[1], c[2]);
  };
  VdaSurf wide;
  wide.m = wide.k = 2;
  wide.ubreaks = {0, 0.5, 3};
  wide.vbreaks = {10, 10.25, 1010.25};
  for (int k = 0; k < 4; ++k) wide.patches.push_back(randompatch());
  VdaSurf unit = wide;
  unit.ubreaks = {0, 1, 2};
  unit.vbreaks = {0, 1, 2};
  const auto oracle = [&](const VdaSurf& surf, int c, double u, double v) {
    const int i = u <= surf.ubreaks[1] ? 0 : 1, j = v <= surf.vbreaks[1] ? 0 : 1;
    const double s = (u - surf.ubreaks[i]) / (surf.ubreaks[i + 1] - surf.ubreaks[i]);
    const double t = (v - surf.vbreaks[j]) / (surf.vbreaks[j + 1] - surf.vbreaks[j]);
    return powersum(surf.patches[i + 2 * j], c, s, t);
  };
  for (const double fu : {0.1, 0.4, 0.6, 0.9})
    for (const double fv : {0.15, 0.35, 0.7}) {
      // The same fraction of the way through each interval pair on both surfaces.
      const int i = fu < 0.5 ? 0 : 1, j = fv < 0.5 ? 0 : 1;
      const double s = fu < 0.5 ? 2 * fu : 2 * fu - 1, t = fv < 0.5 ? 2 * fv : 2 * fv - 1;
      const double u = wide.ubreaks[i] + s * (wide.ubreaks[i + 1] - wide.ubreaks[i]);
      const double v = wide.vbreaks[j] + t * (wide.vbreaks[j + 1] - wide.vbreaks[j]);
      SCOPED_TRACE(testing::Message() << "u " << u << " v " << v);
      const float at[2] = {static_cast<float>(u), static_cast<float>(v)};
      SurfaceJet jet;
      ASSERT_TRUE(evalvdasurfacejet(wide, at, jet));
      const double hu = 1e-6 * (wide.ubreaks[i + 1] - wide.ubreaks[i]), hv = 1e-6 * (wide.vbreaks[j + 1] - wide.vbreaks[j]);
      const double U = at[0], V = at[1];
      for (int c = 0; c < 2; ++c) {
        const double du = (oracle(wide, c, U + hu, V) - oracle(wide, c, U - hu, V)) / (2 * hu);
        const double dv = (oracle(wide, c, U, V + hv) - oracle(wide, c, U, V - hv)) / (2 * hv);
        const double* got = c == 0 ? jet.dx : jet.dy;
        EXPECT_NEAR(got[0], du, 1e-5 * (1 + std::fabs(du))) << c;
        EXPECT_NEAR(got[1], dv, 1e-5 * (1 + std::fabs(dv))) << c;
        EXPECT_NEAR(jet.point[c], oracle(wide, c, U, V), 1e-5) << c;
      }
      // On unit intervals: the patch's partials at the local pair, unchanged.
      const float st[2] = {static_cast<float>(i + s), static_cast<float>(j + t)};
      SurfaceJet unitjet;
      ASSERT_TRUE(evalvdasurfacejet(unit, st, unitjet));
      const VdaPatch& patch = unit.patches[i + 2 * j];
      const float local[2] = {st[0] - static_cast<float>(i), st[1] - static_cast<float>(j)};
      double px[2], py[2];
      patchpartials(patch.coef.data(), local[0], local[1], patch.p, patch.q, px);
      patchpartials(patch.coef.data() + 12, local[0], local[1], patch.p, patch.q, py);
      EXPECT_EQ(unitjet.dx[0], px[0]);
      EXPECT_EQ(unitjet.dx[1], px[1]);
      EXPECT_EQ(unitjet.dy[0], py[0]);
      EXPECT_EQ(unitjet.dy[1], py[1]);
    }
}

TEST_F(EvalTest, SurfaceBreaksClampingAndUntakenPairs) {
  // u intervals (0, 1) with x = s and (1, 2) with x = 10 + s: a shared break goes low.
  VdaSurf two;
  two.m = 2;
  two.k = 1;
  two.ubreaks = {0, 1, 2};
  two.vbreaks = {0, 1};
  two.patches.push_back(makepatch(2, 1, {0, 1}, {0, 0}, {0, 0}));
  two.patches.push_back(makepatch(2, 1, {10, 1}, {0, 0}, {0, 0}));
  const float uv[8] = {1, 0.5f, -3, 0.5f, 7, 0.5f, 1.5f, 0.5f};
  float p[12];
  EXPECT_EQ(evalvdasurface(two, uv, 4, p), 4);
  EXPECT_FLOAT_EQ(p[0], 1);     // (1, v) on the first interval at s = 1
  EXPECT_FLOAT_EQ(p[3], 0);     // clamped to U0
  EXPECT_FLOAT_EQ(p[6], 11);    // clamped to Um
  EXPECT_FLOAT_EQ(p[9], 10.5f);

  // Breaks that a float32 cannot hold: a pair handed in as the float of the end break is
  // still on the surface (x = s reaches 1 there).
  VdaSurf tenth = unitsquare();
  tenth.ubreaks = {0, 0.1};
  const float end[2] = {0.1f, 1.0f};
  EXPECT_EQ(evalvdasurface(tenth, end, 1, p), 1);
  EXPECT_FLOAT_EQ(p[0], 1.0f);
  SurfaceJet jet;
  EXPECT_TRUE(evalvdasurfacejet(tenth, end, jet));
  EXPECT_FLOAT_EQ(jet.point[0], 1.0f);
  const float outside[2] = {0.2f, 0.5f};
  jet.point[0] = 42;
  EXPECT_FALSE(evalvdasurfacejet(tenth, outside, jet));
  EXPECT_EQ(jet.point[0], 42);  // untouched

  // u breaks 2, 3, 0: the range is [0, 2], only (2, 3) is usable; pairs below 2 find no
  // patch and copy the point before them (the first one: the first evaluated point).
  VdaSurf odd = unitsquare();
  odd.m = 2;
  odd.ubreaks = {2, 3, 0};
  odd.patches.push_back(makepatch(2, 1, {5, 0}, {5, 0}, {5, 0}));
  const float pairs[8] = {1, 0.5f, 2, 0.25f, 1, 0.5f, 0.5f, 0.2f};
  EXPECT_EQ(evalvdasurface(odd, pairs, 4, p), 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(p[3 * k], 0.0f) << k;      // s = 0 at u = 2
    EXPECT_FLOAT_EQ(p[3 * k + 1], 0.25f) << k;  // all copy the one evaluated point
  }

  // A surface whose only u interval is narrower than 1e-8 evaluates nothing.
  VdaSurf narrow = unitsquare();
  narrow.ubreaks = {0, 1e-9};
  const float any[2] = {0, 0.5f};
  p[0] = p[1] = p[2] = 9;
  EXPECT_EQ(evalvdasurface(narrow, any, 1, p), 0);
  EXPECT_EQ(p[0], 0.0f);
}

TEST_F(EvalTest, CurvesAndPatchLines) {
  // Three segments; the second starts away from where the first ends, so the shared
  // sample shows which one stands (the next segment's first point).
  VdaCurve c;
  c.n = 3;
  c.breaks = {0, 1, 2, 3};
  c.segments = {makesegment(2, {0, 1, 0, 0, 0, 0}), makesegment(2, {5, 1, 0, 1, 0, 0}),
                makesegment(3, {6, 0, 1, 1, 1, 0, 2, 0, 0})};
  std::vector<float> pts;
  ASSERT_EQ(samplevdacurve(c, pts, 3), 7);
  EXPECT_FLOAT_EQ(pts[0], 0);
  EXPECT_FLOAT_EQ(pts[3], 0.5f);
  EXPECT_FLOAT_EQ(pts[6], 5);  // 3rd point: start of segment 2
  EXPECT_FLOAT_EQ(pts[12], 6); // 5th point: start of segment 3
  EXPECT_FLOAT_EQ(pts[18], 7); // x = 6 + t^2 at t = 1
  EXPECT_FLOAT_EQ(pts[19], 2);
  EXPECT_FLOAT_EQ(pts[20], 2);
  EXPECT_EQ(samplevdacurve(c, pts, 0), 4);  // 0 means 2 per segment
  float box[6];
  vdacurvebox(c, box);
  const float want[6] = {0, 7, 0, 2, 0, 2};
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(box[k], want[k]) << k;

  const VdaSurf sq = unitsquare();
  float line[9];
  EXPECT_EQ(samplepatchline(sq.patches[0], line, 0.25f, 3, 1), 3);  // (k/2, 0.25)
  EXPECT_FLOAT_EQ(line[3], 0.5f);
  EXPECT_FLOAT_EQ(line[4], 0.25f);
  EXPECT_EQ(samplepatchline(sq.patches[0], line, 0.25f, 3, 0), 3);  // (0.25, k/2)
  EXPECT_FLOAT_EQ(line[6], 0.25f);
  EXPECT_FLOAT_EQ(line[7], 1.0f);
  EXPECT_EQ(samplepatchline(sq.patches[0], line, 0.25f, 0, 0), 0);
}

TEST_F(EvalTest, CurvesOnSurfaces) {
  // Segment 1 u = -0.2 + 0.4 t, v = t; segment 2 u = 0.7, v = 0.3.
  VdaCons k;
  k.n = 2;
  k.breaks = {0, 1, 2};
  k.segments = {makesegment(2, {-0.2, 0.4, 0, 1}), makesegment(1, {0.7, 0.3})};
  float t0 = 0, uv[2];
  evalconssegment(k.segments[0], &t0, 1, uv);
  EXPECT_EQ(uv[0], 0.0f);  // -0.2 raised to 0
  const float at[3] = {1, 0.5f, 9};
  float out[6] = {0, 0, 0, 0, -5, -5};
  evalconsat(k, at, 3, out);
  EXPECT_FLOAT_EQ(out[0], 0.7f);  // the shared break: the later segment stands
  EXPECT_FLOAT_EQ(out[1], 0.3f);
  EXPECT_NEAR(out[2], 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(out[3], 0.5f);
  EXPECT_EQ(out[4], -5);  // outside every segment: unchanged
  std::vector<float> pairs, params;
  EXPECT_EQ(samplevdacons(k, 1, pairs, params), 0);
  ASSERT_EQ(samplevdacons(k, 3, pairs, params), 5);
  const float wantparams[5] = {0, 0.5f, 1, 1.5f, 2};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(params[i], wantparams[i]);
  EXPECT_FLOAT_EQ(pairs[4], 0.7f);  // shared sample from segment 2
}

TEST_F(EvalTest, IsoCrossings) {
  std::vector<float> r;
  VdaCons line;  // straight from (0, 0) to (1, 0) over parameters 2..4
  line.n = 1;
  line.breaks = {2, 4};
  line.segments = {makesegment(2, {0, 1, 0, 0})};
  const float w[3] = {0.5f, 0.0005f, 3};
  EXPECT_EQ(consisocrossings(line, w, 3, 0, r), 2);
  EXPECT_FLOAT_EQ(r[0], 3);
  EXPECT_FLOAT_EQ(r[1], 2);
  EXPECT_FLOAT_EQ(r[2], -1);  // unused results stay -1
  EXPECT_EQ(consisocrossings(line, w, 3, 1, r), 0);  // v is constant: skipped

  // u = t^2 on [0, 1]: bisection finds sqrt(w) within its stopping rule.
  VdaCons curved;
  curved.n = 1;
  curved.breaks = {0, 1};
  curved.segments = {makesegment(3, {0, 0, 1, 0, 1, 0})};
  const float w2[2] = {0.25f, 0.81f};
  ASSERT_EQ(consisocrossings(curved, w2, 2, 0, r), 2);
  EXPECT_NEAR(r[0], 0.5, 0.006);
  EXPECT_NEAR(r[1], 0.9, 0.006);

  // Two straight segments meeting at u = 0.5: the crossing at their shared break counts once.
  VdaCons bent;
  bent.n = 2;
  bent.breaks = {0, 1, 2};
  bent.segments = {makesegment(2, {0, 0.5, 0, 1}), makesegment(2, {0.5, 0.5, 1, 0})};
  const float half = 0.5f;
  ASSERT_EQ(consisocrossings(bent, &half, 1, 0, r), 1);
  EXPECT_FLOAT_EQ(r[0], 1);
}

TEST_F(EvalTest, EntityBoxesAndFraming) {
  float box[6] = {7, 7, 7, 7, 7, 7};
  vdaboundingbox(box, 0);  // empty store: untouched
  for (float b : box) EXPECT_EQ(b, 7);

  VdaCircle circle;
  const double cv[12] = {1, 2, 3, 2, 1, 0, 0, 0, 1, 0, 0, 360};
  std::copy(cv, cv + 12, circle.v);
  appendvdaentity(makeentity("C1", kVdaCircle, circle));
  appendvdaentity(makeentity("P1", kVdaPoint, VdaPoint{{10, 10, 10}}));
  appendvdaentity(makeentity("S1", kVdaSurf, unitsquare()));
  VdaFace face;
  face.surfname = "S1";
  appendvdaentity(makeentity("F1", kVdaFace, face));
  VdaCons cons;
  appendvdaentity(makeentity("K1", kVdaCons, cons));
  vdastore.table[5].box[0] = -100;  // CONS never take part and keep their box
  updatevdaboxes();
  const float cbox[6] = {-1, 3, 0, 4, 1, 5};
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(vdastore.table[1].box[k], cbox[k]);
  EXPECT_FLOAT_EQ(vdastore.table[1].label[0], 1);
  EXPECT_FLOAT_EQ(vdastore.table[1].label[1], 2);
  EXPECT_FLOAT_EQ(vdastore.table[1].label[2], 3);
  EXPECT_FLOAT_EQ(vdastore.table[3].label[0], 0.5f);
  EXPECT_EQ(vdastore.table[5].box[0], -100);
  const float all[6] = {-1, 10, 0, 10, 0, 10};
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(vdastore.box[k], all[k]);

  vdaboundingbox(box, 0);  // nothing selected: everything
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(box[k], all[k]);
  vdastore.table[2].selected = 1;  // the POINT alone
  vdaboundingbox(box, 0);
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(box[k], 10);
  vdastore.table[4].plotted = 1;  // a plotted FACE frames its surface
  vdaboundingbox(box, 1);
  const float sq[6] = {0, 1, 0, 1, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(box[k], sq[k]);
  vdastore.table[4].as<VdaFace>()->surfname = "gone";  // nothing contributes: the store's box
  vdaboundingbox(box, 1);
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(box[k], all[k]);
}

}  // namespace
