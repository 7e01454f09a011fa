// Round-off among the values of a load is judged against the largest value: a fine mesh keeps
// every share, noise of the arithmetic is dropped, and a coarse model whose shares all lie
// above the rule of before (a share at most a thousandth of the sum of the shares carries
// nothing; components below a ten-thousandth of it are written as 0) keeps its forces bit
// for bit. The rule of before is kept here, as it was, to compare with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cpprout/loads/loadvector.h"
#include "cpprout/loads/roundoff.h"
#include "cpprout/loads/surfload.h"
#include "cpprout/model/state.h"
#include "support/property.h"

namespace {

// The shares of before: every share at most |S| / 1000 set to 0, the sum of the rest.
double dropbefore(std::vector<double>& values, size_t first) {
  double S = 0;
  for (size_t i = first; i < values.size(); ++i) S += values[i];
  double kept = 0;
  for (size_t i = first; i < values.size(); ++i) {
    if (std::fabs(values[i]) <= std::fabs(S) / 1000.0) values[i] = 0;
    kept += values[i];
  }
  return kept;
}

bool samebits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(LoadRoundOff, EveryShareOfAFineMeshIsKept) {
  // 10,000 equal shares: each a ten-thousandth of the sum. The rule of before left none.
  std::vector<double> fine(10001, 0.25);
  fine[0] = 0;
  std::vector<double> before = fine;
  EXPECT_EQ(dropbefore(before, 1), 0.0);
  EXPECT_DOUBLE_EQ(scaletototal(fine, 1, LoadTotal()), 2500.0);
  EXPECT_EQ(std::count(fine.begin() + 1, fine.end(), 0.25), 10000);
  // Noise beside the largest is dropped; a value just above it, and one that is not a
  // number, are not.
  std::vector<double> noisy = {0, 2.0, 1e-9, -2e-6, 3e-6, -1.9e-6};
  EXPECT_DOUBLE_EQ(scaletototal(noisy, 1, LoadTotal()), 2.0 + 3e-6);
  EXPECT_EQ(noisy, (std::vector<double>{0, 2.0, 0, 0, 3e-6, 0}));
  std::vector<double> nan = {0, 1.0, std::nan("")};
  EXPECT_TRUE(std::isnan(scaletototal(nan, 1, LoadTotal())));
  const std::vector<float> none;
  EXPECT_TRUE(LoadScale(none.begin(), none.end()).roundoff(0.0));
}

// Shares of a coarse model: each above a thousandth of their sum (of one sign, or of both
// with the sum at least a thousandth of the largest), from 2^-60 to 2^30 in size.
struct Shares {
  std::vector<double> values;  // 1-based
  bool mixed = false;
  int exponent = 0;
};
property::Generator<Shares> coarseshares() {
  using property::between;
  const rc::Gen<Shares> gen = rc::gen::exec([] {
    Shares s;
    const auto n = *between<size_t>(1, 60);
    s.values.assign(n + 1, 0.0);
    s.mixed = *rc::gen::arbitrary<bool>();
    s.exponent = *between(-60, 30);
    for (size_t i = 1; i <= n; ++i) {
      const double v = std::ldexp(*between(1000, 10000) / 7.0, s.exponent);
      s.values[i] = s.mixed && *rc::gen::arbitrary<bool>() ? -v : v;
    }
    return s;
  });
  return property::edged(gen, {{"one share", [](const Shares& s) { return s.values.size() == 2; }},
                               {"sixty shares", [](const Shares& s) { return s.values.size() == 61; }},
                               {"shares of both signs", [](const Shares& s) {
                                  return std::any_of(s.values.begin(), s.values.end(), [](double v) { return v < 0; });
                                }},
                               {"shares near 2^-60", [](const Shares& s) { return s.exponent < -55; }},
                               {"shares near 2^30", [](const Shares& s) { return s.exponent > 25; }}});
}

VORNIKA_PROPERTY(LoadRoundOff, SharesAboveTheRuleOfBeforeKeepTheirBits, 400, coarseshares(), (const Shares& s)) {
  const std::vector<double>& values = s.values;
  const size_t n = values.size() - 1;
  double S = 0, largest = 0;
  for (size_t i = 1; i <= n; ++i) {
    S += values[i];
    largest = std::max(largest, std::fabs(values[i]));
  }
  RC_PRE(std::fabs(S) >= 1e-3 * largest);
  for (size_t i = 1; i <= n; ++i) RC_PRE(std::fabs(values[i]) > std::fabs(S) / 1000.0);
  std::vector<double> before = values, now = values;
  const double keptbefore = dropbefore(before, 1), keptnow = scaletototal(now, 1, LoadTotal());
  RC_ASSERT(samebits(keptbefore, keptnow));
  for (size_t i = 0; i <= n; ++i) RC_ASSERT(samebits(before[i], now[i]));
}

// A coarse plate, through the conversion: nx x ny unit-ish quadrilaterals in a turned and
// tilted plane, a positive load.
struct Coarse {
  int32_t nx = 1, ny = 1;
  double w = 1, h = 1, tilt = 0, turn = 0;
  int32_t distribution = 0;
  std::array<float, 8> p{};
  float total = 0;
  std::array<float, 3> direction{0, 0, 1};
  std::vector<float> coords{0, 0, 0};
  std::vector<int32_t> rows;
  int32_t node(int32_t i, int32_t j) const { return 1 + i + (nx + 1) * j; }
  void build() {
    const double a = tilt * 3.14159265358979 / 180, b = turn * 3.14159265358979 / 180;
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) {
        const double x = w * i / nx, y = h * j / ny;
        coords.push_back(static_cast<float>(3 + x * std::cos(b) - y * std::sin(b) * std::cos(a)));
        coords.push_back(static_cast<float>(-1 + x * std::sin(b) + y * std::cos(b) * std::cos(a)));
        coords.push_back(static_cast<float>(2 + y * std::sin(a)));
      }
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        const int32_t r[8] = {static_cast<int32_t>(rows.size() / 8) + 1, 40, 0, 0,
                              node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)};
        rows.insert(rows.end(), r, r + 8);
      }
  }
  SurfLoadResult load(float total) const {
    SurfLoadParams s;
    s.systemnodes[0] = node(0, 0);
    s.systemnodes[1] = node(nx, 0);
    s.systemnodes[2] = node(0, ny);
    s.limits[1] = s.limits[3] = 1;
    std::copy(p.begin(), p.end(), s.p);
    std::copy(direction.begin(), direction.end(), s.direction);
    s.total = LoadTotal::typed(total);
    s.loadset = 3;
    SurfLoadOptions o;
    o.limitkind = 2;
    return surfload_to_nodes(coords.data(), (nx + 1) * (ny + 1), rows.data(), 8, nx * ny, nullptr, s, o);
  }
};

void showValue(const Coarse& c, std::ostream& os) {
  os.precision(17);
  os << c.nx << " x " << c.ny << " faces of " << c.w << " x " << c.h << ", tilt " << c.tilt << " turn " << c.turn
     << ", distribution " << c.distribution << " p";
  for (float v : c.p) os << " " << v;
  os << " total " << c.total << " direction " << c.direction[0] << " " << c.direction[1] << " " << c.direction[2];
}

// The forces of before from the nodal values of the conversion (steps after the
// integration, as they were): small values dropped against the sum, rescaled, turned into
// global components, components below a ten-thousandth of the sum written as 0.
std::vector<SurfLoadEntry> forcesbefore(std::vector<double> v, const Coarse& c) {
  const int32_t n = static_cast<int32_t>(v.size()) - 1;
  double S = 0;
  for (int32_t i = 1; i <= n; ++i) S += v[static_cast<size_t>(i)];
  double kept = 0;
  for (int32_t i = 1; i <= n; ++i) {
    double& x = v[static_cast<size_t>(i)];
    if (std::fabs(x) <= std::fabs(S) / 1000.0) x = 0;
    kept += x;
  }
  const double T = std::fabs(c.total);
  if (T > 0)
    for (double& x : v) x *= T / kept;
  const double sum = std::fabs(T > 0 ? T : kept);
  const double t = sum / 10000.0;
  std::vector<SurfLoadEntry> out;
  for (int32_t i = 1; i <= n; ++i) {
    const double x = v[static_cast<size_t>(i)];
    if (std::fabs(x) < sum / 1000.0) continue;
    float vec[3] = {static_cast<float>(x * c.direction[0]), static_cast<float>(x * c.direction[1]),
                    static_cast<float>(x * c.direction[2])};
    int32_t error = 0;
    transformloadvector(c.coords.data() + 3 * i, vec, -99, 0, error);
    if (std::fabs(vec[0]) + std::fabs(vec[1]) + std::fabs(vec[2]) < t) continue;
    SurfLoadEntry e;
    e.node = i;
    e.loadset = 3;
    for (int32_t k = 0; k < 3; ++k) e.force[k] = std::fabs(vec[k]) < t ? 0.0f : vec[k];
    out.push_back(e);
  }
  return out;
}

class CoarseModels : public ::testing::Test {
 protected:
  void SetUp() override { resetmodelstate(); }
  void TearDown() override { resetmodelstate(); }
};

// Coarse models whose shares all lie above the rule of before, and whose force components
// are 0 or above its limit: the same forces, bit for bit.
// Coarse plates of 1 to 36 faces, along the global axes or turned and tilted, constant,
// bilinear and quadratic loads of one sign, with and without a total, directions along and
// across the plate.
property::Generator<Coarse> coarseplates() {
  using property::between;
  const rc::Gen<Coarse> gen = rc::gen::exec([] {
    Coarse c;
    c.nx = *between(1, 6);
    c.ny = *between(1, 6);
    c.w = *rc::gen::element(1.0, 4.0, 250.0);
    c.h = c.w * *rc::gen::element(0.5, 1.0, 3.0);
    c.tilt = *rc::gen::element(0.0, 0.0, 30.0, 90.0);
    c.turn = *rc::gen::element(0.0, 0.0, 45.0, 120.0);
    c.distribution = *between(0, 2);
    const int32_t given = c.distribution == 0 ? 1 : c.distribution == 1 ? 4 : 8;
    for (int32_t k = 0; k < given; ++k) c.p[static_cast<size_t>(k)] = static_cast<float>(*between(1, 100)) / 10;
    c.total = *rc::gen::element(0.0f, 0.0f, 10.0f, 1234.5f);
    c.direction = *rc::gen::element(std::array<float, 3>{0, 0, 1}, std::array<float, 3>{1, 0, 0},
                                    std::array<float, 3>{0, -2, 1}, std::array<float, 3>{1, 1, 1});
    c.build();
    return c;
  });
  return property::edged(
      gen, {{"one face", [](const Coarse& c) { return c.nx * c.ny == 1; }},
            {"36 faces", [](const Coarse& c) { return c.nx * c.ny == 36; }},
            {"a plate turned and tilted", [](const Coarse& c) { return c.tilt != 0 && c.turn != 0; }},
            {"a quadratic load", [](const Coarse& c) { return c.distribution == 2; }},
            {"a typed total", [](const Coarse& c) { return c.total != 0; }},
            {"a direction in the plate", [](const Coarse& c) { return c.direction[2] == 0; }}});
}

// Coarse models whose shares all lie above the rule of before, and whose force components
// are 0 or above its limit: the same forces, bit for bit.
TEST_F(CoarseModels, KeepTheirForcesBitForBit) {
  property::check(
      coarseplates(),
      [](const Coarse& c) {
        // The integrated values, untouched (no total, nothing dropped).
        const SurfLoadResult raw = c.load(0);
        RC_ASSERT(raw.status == SurfLoadStatus::done);
        double S = 0, largest = 0;
        for (double v : raw.values) S += v, largest = std::max(largest, std::fabs(v));
        for (double v : raw.values) RC_PRE(v == 0 || std::fabs(v) > std::fabs(S) / 1000.0);
        // The limits of before are parts of the sum: they mean something only where the sum
        // measures the shares. Where shares of both signs cancel (a quadratic load whose
        // corners pull against its mid-points) the sum is the arithmetic's noise and the rule
        // of before kept the noise of the frame's turn as force components
        // (ACancellingLoadDropsTheNoiseOfItsTurn). Of this property: loads whose component
        // limit of before, |S| / 10000, is no smaller than the round-off dropped now, a
        // millionth of the largest component (at most the largest share times |direction|).
        const double d = std::sqrt(double{c.direction[0]} * c.direction[0] + double{c.direction[1]} * c.direction[1] +
                                   double{c.direction[2]} * c.direction[2]);
        RC_PRE(std::fabs(S) / 10000.0 >= 2e-6 * largest * d);
        const SurfLoadResult now = c.load(c.total);
        const std::vector<SurfLoadEntry> before = forcesbefore(raw.values, c);
        // Components neither 0 nor above the limit of before are what the rule of before got
        // wrong: those models are not of this property.
        const double limit = (c.total > 0 ? c.total : std::fabs(S)) / 10000.0;
        for (const SurfLoadEntry& e : now.entries)
          for (const float f : e.force) RC_PRE(f == 0 || std::fabs(f) >= limit);
        RC_ASSERT(now.entries.size() == before.size());
        for (size_t k = 0; k < before.size(); ++k) {
          RC_ASSERT(now.entries[k].node == before[k].node);
          for (int32_t d = 0; d < 3; ++d) RC_ASSERT(std::memcmp(&now.entries[k].force[d], &before[k].force[d], sizeof(float)) == 0);
        }
      },
      200);
}

// A quadratic load of positive values whose integral is negative (the corners outweigh the
// mid-points), with a total typed: the values add up to the total whatever the signs of the
// pressures, as by the rule of before (total / sum), bit for bit; the forces add up to the
// total along the load's direction.
TEST_F(CoarseModels, NegativeIntegralUnderATotalAddsUpToTheTotal) {
  Coarse c;
  c.w = 1, c.h = 0.5, c.tilt = 30, c.turn = 120, c.distribution = 2;
  c.p = {0.1f, 0.1f, 5.5f, 9.1f, 0.1f, 0.1f, 0.1f, 0.1f};
  c.total = 10;
  c.build();
  const SurfLoadResult raw = c.load(0);
  ASSERT_EQ(raw.status, SurfLoadStatus::done);
  double S = 0;
  for (double v : raw.values) S += v;
  ASSERT_LT(S, 0);
  const double a = 30 * 3.14159265358979 / 180, b = 120 * 3.14159265358979 / 180;
  const double n[3] = {std::sin(b) * std::sin(a), -std::cos(b) * std::sin(a), std::cos(a)};
  // A negative total typed is taken by its size.
  for (const float typed : {10.0f, -10.0f}) {
    SCOPED_TRACE(typed);
    const SurfLoadResult now = c.load(typed);
    const std::vector<SurfLoadEntry> before = forcesbefore(raw.values, c);
    ASSERT_EQ(now.entries.size(), before.size());
    double along = 0;  // along the plate's normal, the load's direction
    for (size_t k = 0; k < before.size(); ++k) {
      EXPECT_EQ(now.entries[k].node, before[k].node);
      for (int32_t d = 0; d < 3; ++d) {
        EXPECT_EQ(std::memcmp(&now.entries[k].force[d], &before[k].force[d], sizeof(float)), 0) << k << " " << d;
        along += now.entries[k].force[d] * n[d];
      }
    }
    EXPECT_NEAR(along, 10, 1e-4);
  }
}

// A quadratic load whose shares of both signs cancel (their sum -3.6e-15, no total) on a
// plate turned by 45 degrees, pushed along (1, 1, 1): the turn takes the direction's x
// component to 0, and the frame's arithmetic leaves a noise of half a unit in the last place
// there. The rule of before kept it, its limit a ten-thousandth of a sum that is itself
// noise; the forces now keep 0 there and every other component bit for bit.
TEST_F(CoarseModels, ACancellingLoadDropsTheNoiseOfItsTurn) {
  Coarse c;
  c.w = 4, c.h = 12, c.turn = 45, c.distribution = 2;
  c.p = {8.5f, 1.8f, 9.9f, 7.8f, 2.5f, 0.6f, 3.1f, 0.8f};
  c.direction = {1, 1, 1};
  c.build();
  const SurfLoadResult raw = c.load(0);
  ASSERT_EQ(raw.status, SurfLoadStatus::done);
  double S = 0, largest = 0;
  for (double v : raw.values) S += v, largest = std::max(largest, std::fabs(v));
  ASSERT_LT(std::fabs(S), 1e-12 * largest);
  const SurfLoadResult now = c.load(0);
  const std::vector<SurfLoadEntry> before = forcesbefore(raw.values, c);
  ASSERT_EQ(now.entries.size(), 4u);
  ASSERT_EQ(before.size(), 4u);
  int noise = 0;
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(now.entries[k].node, before[k].node);
    // Along x: exactly 0 now; before, 0 or the noise of the turn, far below a millionth of
    // the largest share.
    EXPECT_EQ(now.entries[k].force[0], 0.0f) << k;
    EXPECT_LE(std::fabs(before[k].force[0]), 1e-6 * largest) << k;
    noise += before[k].force[0] != 0;
    for (int32_t d = 1; d < 3; ++d)
      EXPECT_EQ(std::memcmp(&now.entries[k].force[d], &before[k].force[d], sizeof(float)), 0) << k << " " << d;
  }
  EXPECT_GT(noise, 0);  // the rule of before did keep noise here
}

}  // namespace
